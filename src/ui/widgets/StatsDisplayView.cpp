/*
 * Shows the hero's level, orbs and experience from the progress service. Orb, level-up and
 * language events all lead to Refresh, which writes the texts at once but normally sets only a
 * target for the experience bar; Update then moves the bar there in unscaled time. ApplyBarLayout
 * runs again with every Refresh and whenever the plus button is shown or hidden.
 */
#include "ui/widgets/StatsDisplayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/ILocalizationService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

// Gives null for a missing component or one whose transform is not a RectTransform, so callers
// test the result.
engine::RectTransform* RectOf(engine::Component* c) {
    return c == nullptr ? nullptr : dynamic_cast<engine::RectTransform*>(c->GetTransform());
}

engine::RectTransform* ParentRect(engine::Component* c) {
    if (c == nullptr) return nullptr;
    engine::GameObject* parent = c->GetGameObject()->Parent();
    return parent == nullptr ? nullptr : dynamic_cast<engine::RectTransform*>(parent->GetTransform());
}

// A bar (parent of one ledger line) at the ledger's width, sliced when its art has borders.
void LayoutBar(engine::RectTransform* bar) {
    if (bar == nullptr) return;
    bar->SetSizeDelta({StatsDisplayView::BarWidth, StatsDisplayView::BarHeight});
    engine::Image* image = bar->GetGameObject()->GetComponent<engine::Image>();
    if (image != nullptr && UiVisualGuard::HasBorder(image->sprite.get())) UiVisualGuard::EnforceSlicedPanel(image);
}

void StyleLine(engine::Text* line) {
    line->alignment = engine::TextAnchor::MiddleLeft;
    line->fontSize = 26;
    // With wrapping off, a long translation shrinks from 26 down to 18 to fit its bar.
    line->resizeTextForBestFit = true;
    line->resizeTextMinSize = 18;
    line->resizeTextMaxSize = 26;
    line->wrap = false;
}

// The fallback covers only a missing service; whatever the service returns for the key is used as
// it is.
std::string Localized(ILocalizationService* localization, const char* key, const char* fallback) {
    return localization != nullptr ? localization->Get(key) : std::string(fallback);
}

}  // namespace

float StatsDisplayView::StepFill(float fill, float target, float dt) {
    const float gap = target - fill;
    if (std::fabs(gap) <= 0.001f) return fill;
    const float step = FillSpeedPerSecond * std::max(dt, 0.f);
    if (std::fabs(gap) <= step) return target;
    return fill + (gap > 0.f ? step : -step);
}

// White at the full flash time, fading evenly to gold at zero; halfway through it is an equal mix.
engine::Color StatsDisplayView::FlashColor(float timer) {
    const float t = std::clamp(timer / LevelUpFlashSeconds, 0.f, 1.f);
    const engine::Color g = GameConstants::ColorGold, w = engine::Color::White();
    return {g.r + (w.r - g.r) * t, g.g + (w.g - g.g) * t, g.b + (w.b - g.b) * t, g.a + (w.a - g.a) * t};
}

void StatsDisplayView::Awake() {
    if (engine::Image* fill = expProgressFill.Get()) {
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        fill->fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
    }
    if (TmvButton* plus = btnPlusOrbs.Get()) {
        plus->SetBlinkEnabled(true);
        plus->SetOnClick([this] { OnPlusClicked(); });
    }
    ApplyLedgerBackdrop();
    ApplyBarLayout();
}

void StatsDisplayView::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &StatsDisplayView::OnOrbsChanged));
    GameEventBus::Subscribe(MakeHandler(this, &StatsDisplayView::OnHeroLevelUp));
    GameEventBus::Subscribe(MakeHandler(this, &StatsDisplayView::OnLanguageChanged));
    // Catches up on changes that happened while the view was disabled and not subscribed.
    Refresh();
}

// Has to mirror OnEnable: a handler added there and not removed here would go on being called
// while the view is disabled.
void StatsDisplayView::OnDisable() {
    GameEventBus::Unsubscribe(MakeHandler(this, &StatsDisplayView::OnOrbsChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &StatsDisplayView::OnHeroLevelUp));
    GameEventBus::Unsubscribe(MakeHandler(this, &StatsDisplayView::OnLanguageChanged));
}

void StatsDisplayView::SetPlusButtonVisible(bool visible) {
    showPlusButton = visible;
    if (TmvButton* plus = btnPlusOrbs.Get()) plus->GetGameObject()->SetActive(visible);
    // The orbs line's right inset depends on showPlusButton, so the layout follows the new value.
    ApplyBarLayout();
}

void StatsDisplayView::Refresh() {
    ApplyBarLayout();
    if (TmvButton* plus = btnPlusOrbs.Get()) {
        plus->GetGameObject()->SetActive(showPlusButton);
        plus->SetBlinkEnabled(showPlusButton);
    }
    IProgressService* progress = ServiceLocator::TryGet<IProgressService>();
    // Layout and button are already up to date here. The first-fill flag also stays unset, so the
    // bar still jumps to its value once a service exists.
    if (progress == nullptr) return;
    ILocalizationService* localization = ServiceLocator::TryGet<ILocalizationService>();
    if (engine::Text* level = levelText.Get()) {
        level->text = Localized(localization, "level", "Level") + " " + std::to_string(progress->HeroLevel());
        level->color = GameConstants::ColorGold;
    }
    if (engine::Text* orbs = orbsText.Get()) {
        orbs->text = Localized(localization, "orbs", "Orbs") + " " + std::to_string(progress->Orbs());
        orbs->color = GameConstants::ColorGold;
    }
    if (engine::Image* fill = expProgressFill.Get()) {
        _targetFillAmount = std::clamp(progress->GetExpBarProgress(), 0.f, 1.f);
        // The first value is set directly, so the bar does not creep up from its initial fill;
        // later values are left to Update.
        if (!_hasInitializedFill) {
            fill->SetFillAmount(_targetFillAmount);
            _hasInitializedFill = true;
        }
    }
}

void StatsDisplayView::Update() {
    const float dt = std::max(engine::Time::UnscaledDeltaTime(), 0.f);
    if (engine::Image* fill = expProgressFill.Get(); fill != nullptr && _hasInitializedFill)
        fill->SetFillAmount(StepFill(fill->fillAmount, _targetFillAmount, dt));
    if (_levelUpFlashTimer > 0.f) {
        // The timer runs down only while there is a label to colour. Its last step reaches exactly
        // zero, which leaves the label in the same gold that Refresh uses.
        if (engine::Text* level = levelText.Get()) {
            _levelUpFlashTimer = std::max(0.f, _levelUpFlashTimer - dt);
            level->color = FlashColor(_levelUpFlashTimer);
        }
    }
}

// Writes fixed sizes and insets and adds nothing to earlier ones, so it can be repeated on each
// Refresh.
void StatsDisplayView::ApplyBarLayout() {
    // Tall enough for two bars, one for the level and one for the orbs.
    if (engine::RectTransform* own = RectOf(this)) own->SetSizeDelta({BarWidth, BarHeight * 2.f});
    if (engine::Text* level = levelText.Get()) {
        engine::RectTransform* bar = ParentRect(level);
        LayoutBar(bar);
        if (engine::Image* fill = expProgressFill.Get())
            if (engine::RectTransform* frt = fill->rectTransform()) frt->Stretch(20.f, 8.f, 20.f, 8.f);
        if (engine::RectTransform* lrt = level->rectTransform()) lrt->Stretch(36.f, 4.f, 36.f, 4.f);
        StyleLine(level);
    }
    if (engine::Text* orbs = orbsText.Get()) {
        LayoutBar(ParentRect(orbs));
        if (engine::RectTransform* ort = orbs->rectTransform())
            ort->Stretch(TextLeftPadding, 5.f, OrbsRightInset(showPlusButton), 3.f);
        StyleLine(orbs);
    }
    if (TmvButton* plus = btnPlusOrbs.Get()) {
        if (engine::RectTransform* prt = RectOf(plus)) {
            prt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            prt->SetPivot({0.5f, 0.5f});
            prt->SetSizeDelta({PlusButtonWidth, PlusButtonWidth});
            prt->SetAnchoredPosition({PlusButtonOffsetX, 0.f});
        }
        UiVisualGuard::EnforceAspectSafe(plus->BackgroundImage(), false, false);
    }
}

void StatsDisplayView::ApplyLedgerBackdrop() {
    engine::Image* backing = ledgerBackingImage.Get();
    if (backing == nullptr) return;
    auto art = UiVisualGuard::TryResolveSprite(ServiceLocator::TryGet<SpriteRegistrySO>(), {"ui_ledger_pill_9slice"});
    // Only art with borders can be sliced. Otherwise a generated plaque is used and tinted slate,
    // while the real art gets white so that its own colours show.
    if (art && UiVisualGuard::HasBorder(art.get())) {
        UiVisualGuard::EnforceSlicedPanel(backing, art);
        backing->color = engine::Color::White();
    } else {
        UiVisualGuard::EnforceSlicedPanel(backing, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
        backing->color = UiVisualGuard::PaletteSlateBg;
    }
    backing->raycastTarget = false;
}

void StatsDisplayView::OnOrbsChanged(const OrbsChangedEvent&) { Refresh(); }
void StatsDisplayView::OnLanguageChanged(const LanguageChangedEvent&) { Refresh(); }

void StatsDisplayView::OnHeroLevelUp(const HeroLevelUpEvent&) {
    _levelUpFlashTimer = LevelUpFlashSeconds;
    // Empties the bar so that it fills from zero toward the new level's progress, not backwards
    // from the old value. Refresh sets that target and paints the level gold; the flash colour
    // takes over in the next Update.
    if (engine::Image* fill = expProgressFill.Get()) fill->SetFillAmount(0.f);
    Refresh();
}

void StatsDisplayView::OnPlusClicked() {
    IScreenRouter* router = ServiceLocator::TryGet<IScreenRouter>();
    if (router == nullptr) return;
    // Dialogs are closed before the move so that none stays open over the shop.
    router->CloseAllDialogs();
    router->GoTo(ScreenId::Shop);
}

}  // namespace gv
