/*
 * Ties one medallion bar to the battle in both directions. Bind finds or creates the bar and
 * passes it to BindBar, which builds it and subscribes to its taps and to the school changes on
 * the event bus. _state holds the last state applied, and taps are compared with it. Unbind drops
 * both subscriptions and runs before a new binding and on destruction, since both handlers point
 * to this object.
 */
#include "ui/widgets/CombatSchoolMedallionBinding.h"

#include "core/GameEventBus.h"
#include "engine/core/GameObject.h"
#include "ui/widgets/CombatSchoolMedallionBar.h"

namespace gv {

CombatSchoolMedallionBinding::~CombatSchoolMedallionBinding() { Unbind(); }

CombatSchoolMedallionBar* CombatSchoolMedallionBinding::Bind(engine::RectTransform* playfieldContainer,
                                                             const SpriteRegistrySO* sprites, Hooks hooks,
                                                             std::optional<CombatSchoolChangedEvent> initialState) {
    Unbind();
    if (playfieldContainer == nullptr) return nullptr;
    engine::GameObject* container = playfieldContainer->GetGameObject();
    CombatSchoolMedallionBar* bar = nullptr;
    if (engine::GameObject* found = container->FindChild("SchoolMedallionBar"))
        bar = found->GetComponent<CombatSchoolMedallionBar>();
    // Also reached when a child of that name exists but lacks the bar component; a second object
    // is then created.
    if (bar == nullptr) {
        engine::RectTransform* rt = engine::CreateUiObject("SchoolMedallionBar", playfieldContainer);
        rt->GetGameObject()->SetAsFirstSibling();
        bar = rt->GetGameObject()->AddComponent<CombatSchoolMedallionBar>();
    }
    return BindBar(bar, sprites, std::move(hooks), initialState);
}

CombatSchoolMedallionBar* CombatSchoolMedallionBinding::BindBar(CombatSchoolMedallionBar* bar,
                                                                const SpriteRegistrySO* sprites, Hooks hooks,
                                                                std::optional<CombatSchoolChangedEvent> initialState) {
    Unbind();
    if (bar == nullptr) return nullptr;
    _bar = bar;
    _hooks = std::move(hooks);
    bar->Initialize(sprites);
    _tapToken = bar->OnSchoolTapped.Subscribe([this](MagicSchool school) { HandleSchoolTapped(school); });
    GameEventBus::Subscribe(MakeHandler(this, &CombatSchoolMedallionBinding::OnSchoolChanged));
    _subscribed = true;
    if (initialState) ApplyState(*initialState);
    return bar;
}

void CombatSchoolMedallionBinding::Unbind() {
    if (!_subscribed) return;
    _subscribed = false;
    GameEventBus::Unsubscribe(MakeHandler(this, &CombatSchoolMedallionBinding::OnSchoolChanged));
    // The bar may have been destroyed before the binding, so the reference is checked first.
    if (CombatSchoolMedallionBar* bar = _bar.Get()) bar->OnSchoolTapped.Unsubscribe(_tapToken);
    _bar = nullptr;
}

void CombatSchoolMedallionBinding::ApplyState(const CombatSchoolChangedEvent& e) {
    _state = e;
    if (CombatSchoolMedallionBar* bar = _bar.Get())
        bar->ApplyState(e.ActiveSchool, e.FireUnlocked, e.IceUnlocked, e.DeathUnlocked);
}

// A paused battle drops the tap before anything is published. Otherwise the request goes out even
// for the school already active, while the hook is asked just for a different one.
void CombatSchoolMedallionBinding::HandleSchoolTapped(MagicSchool school) {
    if (_hooks.isPaused && _hooks.isPaused()) return;
    GameEventBus::Publish(CombatSchoolSelectRequestedEvent{school});
    if (school == _state.ActiveSchool || !_hooks.trySelectSchool || !_hooks.trySelectSchool(school)) return;
    // Copying the state keeps the three unlock flags. The accepted school is drawn at once,
    // without waiting for a change event.
    CombatSchoolChangedEvent next = _state;
    next.ActiveSchool = school;
    ApplyState(next);
}

}  // namespace gv
