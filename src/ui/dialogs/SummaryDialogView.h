#pragma once
// The result card of a campaign battle: victory or defeat banner, the statistics and
// orb balance counting up from zero (a press shows the final values at once), the
// experience bar filling, a level-up callout, and buttons to the map, a replay or
// the skills (which open over the world map once it has loaded).
#include <memory>
#include <string>

#include "core/Enums.h"
#include "core/LevelEndRewardsInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class SummaryDialogView final : public BaseDialogView {
public:
    static constexpr engine::Color VictoryGlow{1.f, 0.784f, 0.341f, 0.28f};
    static constexpr engine::Color DefeatGlow{0.847f, 0.282f, 0.282f, 0.22f};

    struct Targets {
        int kills = 0, towersLost = 0, orbsSpent = 0, orbsFound = 0, orbsReward = 0, netOrbs = 0, exp = 0;
    };
    // Negative figures count as 0; the net balance may be negative.
    static Targets ComputeTargets(const LevelEndRewardsInfo& info);
    // Where the experience bar starts: 0 after a level-up, else a quarter below the target.
    static float ExpBarStart(float target, bool leveledUp);
    // The banner's scale at share a of the count-up: 0.94 up to 1.05 at the middle, then back to 1.
    static float BannerScale(float a);

    engine::Ref<engine::Image> headerBannerImage;
    std::shared_ptr<engine::Sprite> victoryBannerSprite;
    std::shared_ptr<engine::Sprite> defeatBannerSprite;
    engine::Ref<engine::Text> headerTitleText;
    engine::Ref<engine::Text> summaryLabelText;
    engine::Ref<engine::Image> monsterIconImage, towerIconImage;
    engine::Ref<engine::Text> monstersKilledLabelText, monstersKilledValueText;
    engine::Ref<engine::Text> towersLostLabelText, towersLostValueText;
    engine::Ref<engine::Text> orbsSpentLabelText, orbsSpentValueText;
    engine::Ref<engine::Text> orbsFoundLabelText, orbsFoundValueText;
    engine::Ref<engine::Text> orbsRewardLabelText, orbsRewardValueText;
    engine::Ref<engine::Text> orbsTotalLabelText, orbsTotalValueText;
    engine::Ref<engine::Image> dividerTopImage, dividerTotalImage;
    engine::Ref<engine::Text> expLabelText, expValueText;
    engine::Ref<engine::Image> expProgressFillImage;
    engine::Ref<engine::Text> levelUpCalloutText;
    engine::Ref<engine::Image> celebrationBurstImage;
    engine::Ref<TmvButton> btnMap, btnReplay, btnSkills;

    bool IsAnimating() const { return _animating; }
    const Targets& CurrentTargets() const { return _targets; }

    void Awake() override;
    void Update() override;

protected:
    void OnShow(const std::any& payload) override;
    void OnHide() override;

private:
    void ApplyInterpolatedValues(float t);
    void ApplyActIcons(const std::string& levelId);
    void EnforceChildIconAspectSafety();
    void ConfigureCelebrationOverlays();
    void EnsureRuntimeCelebrationElements();
    void SetBannerScale(float s);

    std::string _levelId;
    GameMode _mode = GameMode::Normal;
    bool _animating = false;
    float _elapsed = 0.f;
    bool _victory = false;
    bool _leveledUp = false;
    int _newHeroLevel = 0;
    Targets _targets;
    float _expStart = 0.f;
    float _expTarget = 0.f;
    float _phase = 0.f;
};

}  // namespace gv
