#pragma once
// The result card of a challenge trial: the wave reached, kills and orbs counting up
// from zero, the rank medal of the trial with its damage bonus, and a pulsing aura
// after a rank-up or a new best. Buttons lead back to the trials or replay.
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/LevelEndRewardsInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class ChallengeSummaryDialogView final : public BaseDialogView {
public:
    static std::string ResolveActualRankLocalizationKey(RankType rank);
    static std::string ResolveElementWordKey(std::string_view prefix);
    static engine::Color ResolveSchoolGlowColor(std::string_view prefix);
    // The grey medal of a trial without a rank: the word "fire" or "death", else the prefix.
    static std::string GrayMedalSpriteName(std::string_view prefix);
    // The medal's scale at share a of the count-up: 0.82 up to 1.09 by 0.65, then back to 1.
    static float MedalScale(float a);

    engine::Ref<engine::Text> waveNumberBannerText;
    engine::Ref<engine::Text> summaryLabelText;
    engine::Ref<engine::Text> monstersKilledLabelText, monstersKilledValueText;
    engine::Ref<engine::Text> orbsSpentLabelText, orbsSpentValueText;
    engine::Ref<engine::Text> orbsFoundLabelText, orbsFoundValueText;
    engine::Ref<engine::Image> rankMedalImage;
    engine::Ref<engine::Text> rankTitleText;
    engine::Ref<engine::Text> rankBonusDescText;
    engine::Ref<TmvButton> btnChallenges, btnReplay;
    engine::Ref<engine::Image> medalAuraGlowImage;

    bool IsAnimating() const { return _animating; }
    bool PromotedOrRecord() const { return _promotedOrRecord; }

    void Awake() override;
    void Update() override;

protected:
    void OnShow(const std::any& payload) override;
    void OnHide() override;

private:
    void ApplyInterpolatedValues(float t);
    void ApplyRankMedal(RankType rank);
    void EnsureMedalAuraGlow();
    void EnforceBannerAndIconAspectSafety();
    void SetMedalScale(float s);

    std::string _challengeId;
    std::string _prefix = "f";
    bool _animating = false;
    float _elapsed = 0.f;
    bool _promotedOrRecord = false;
    std::string _wavePrefix;
    int _wave = 0, _kills = 0, _orbsSpent = 0, _orbsFound = 0;
    float _phase = 0.f;
};

}  // namespace gv
