#pragma once
// The combat screen's side of the school medallions: finds or makes the bar under the
// playfield, keeps it in step with every school change of the battle, and turns taps into
// school requests, ignoring them while the battle is paused.
#include <functional>
#include <optional>

#include "core/Enums.h"
#include "core/GameEvents.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace gv {

class CombatSchoolMedallionBar;
class SpriteRegistrySO;

class CombatSchoolMedallionBinding {
public:
    struct Hooks {
        // True while the player paused or a dialog pauses the battle.
        std::function<bool()> isPaused;
        // Asks the battle's spell caster to switch; true when it accepted.
        std::function<bool(MagicSchool)> trySelectSchool;
    };

    CombatSchoolMedallionBinding() = default;
    CombatSchoolMedallionBinding(const CombatSchoolMedallionBinding&) = delete;
    CombatSchoolMedallionBinding& operator=(const CombatSchoolMedallionBinding&) = delete;
    ~CombatSchoolMedallionBinding();

    // Finds the child "SchoolMedallionBar" of the container or makes it (first child),
    // initialises it, subscribes the taps and draws the given state (none: the bar keeps its own).
    CombatSchoolMedallionBar* Bind(engine::RectTransform* playfieldContainer, const SpriteRegistrySO* sprites, Hooks hooks,
                                   std::optional<CombatSchoolChangedEvent> initialState);
    // The same for a bar the scene already holds.
    CombatSchoolMedallionBar* BindBar(CombatSchoolMedallionBar* bar, const SpriteRegistrySO* sprites, Hooks hooks,
                                      std::optional<CombatSchoolChangedEvent> initialState);
    void Unbind();

    CombatSchoolMedallionBar* Bar() const { return _bar.Get(); }
    bool IsBound() const { return _subscribed; }
    void HandleSchoolTapped(MagicSchool school);
    // Draws a state on the bar and remembers it as the one shown.
    void ApplyState(const CombatSchoolChangedEvent& e);
    // The state last drawn (only the school and the three availabilities count).
    const CombatSchoolChangedEvent& State() const { return _state; }

private:
    void OnSchoolChanged(const CombatSchoolChangedEvent& e) { ApplyState(e); }

    engine::Ref<CombatSchoolMedallionBar> _bar;
    engine::SubscriptionToken _tapToken{};
    bool _subscribed = false;
    Hooks _hooks;
    CombatSchoolChangedEvent _state;
};

}  // namespace gv
