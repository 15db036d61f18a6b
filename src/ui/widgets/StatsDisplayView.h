#pragma once
// The hero ledger: hero level over an experience bar, the orb balance below it, and a
// blinking plus button that leads to the shop. Keeps itself current through the event bus;
// the bar glides on unscaled time and a level-up empties it and flashes the level line.
#include "core/GameEvents.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gv {

class TmvButton;

class StatsDisplayView : public engine::Component {
public:
    static constexpr float BarWidth = 448.f;
    static constexpr float BarHeight = 52.f;
    static constexpr float PlusButtonOffsetX = 186.f;
    static constexpr float PlusButtonWidth = 46.f;
    static constexpr float TextLeftPadding = 74.f;
    static constexpr float FillSpeedPerSecond = 1.8f;
    static constexpr float LevelUpFlashSeconds = 0.65f;

    engine::Ref<engine::Image> expProgressFill;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> orbsText;
    engine::Ref<TmvButton> btnPlusOrbs;
    bool showPlusButton = true;
    engine::Ref<engine::Image> ledgerBackingImage;

    void SetPlusButtonVisible(bool visible);
    void Refresh();

    // One frame of the bar's glide toward its target.
    static float StepFill(float fill, float target, float dt);
    // The level line's colour with `timer` seconds of flash left (white fading to gold).
    static engine::Color FlashColor(float timer);
    // The orbs line's right inset.
    static float OrbsRightInset(bool plusVisible) { return plusVisible ? 78.f : 28.f; }

    float FillTarget() const { return _targetFillAmount; }
    float LevelUpFlashTimer() const { return _levelUpFlashTimer; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyBarLayout();
    void ApplyLedgerBackdrop();
    void OnOrbsChanged(const OrbsChangedEvent& e);
    void OnHeroLevelUp(const HeroLevelUpEvent& e);
    void OnLanguageChanged(const LanguageChangedEvent& e);
    void OnPlusClicked();

    float _targetFillAmount = 0.f;
    bool _hasInitializedFill = false;
    float _levelUpFlashTimer = 0.f;
};

}  // namespace gv
