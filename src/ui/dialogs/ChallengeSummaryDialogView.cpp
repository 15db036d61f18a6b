/*
 * Shows the result of a finished trial and animates it. OnShow copies the payload into fields,
 * sets the fixed texts and the medal, and starts the count-up. Update then raises the numbers and
 * scales the medal until the time is up or the pointer is pressed, and afterwards lets the glow
 * pulse if the run brought a promotion or a record. The school prefix, kept in a field, picks the
 * medal art, the glow colour and the element word.
 */
#include "ui/dialogs/ChallengeSummaryDialogView.h"

#include <algorithm>
#include <cmath>

#include "core/GameConstants.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/BattleStartGate.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/ChallengeDetailsDialogView.h"
#include "ui/dialogs/ResultCountUp.h"

namespace gv {
namespace {

using Count = ResultCountUp;

}  // namespace

std::string ChallengeSummaryDialogView::ResolveActualRankLocalizationKey(RankType rank) {
    switch (rank) {
        case RankType::R1_Disciple: return "r_disciple";
        case RankType::R2_Adept: return "r_adept";
        case RankType::R3_Wizzard: return "r_wizzard";
        case RankType::R4_Archimage: return "r_archimage";
        // Other values have no title; ApplyRankMedal hides the title for rank 0 and does not ask
        // for a key then.
        default: return "";
    }
}

std::string ChallengeSummaryDialogView::ResolveElementWordKey(std::string_view prefix) {
    if (prefix == "f") return "fire";
    if (prefix == "i") return "ice";
    if (prefix == "d") return "death";
    return "all";
}

engine::Color ChallengeSummaryDialogView::ResolveSchoolGlowColor(std::string_view prefix) {
    return ChallengeDetailsDialogView::SchoolAccent(prefix);
}

// The grey medal's name differs from the earned ones: "f" and "d" become whole words, as in
// "rang_fire_gray", while other prefixes go in unchanged, as in "rang_u_gray".
std::string ChallengeSummaryDialogView::GrayMedalSpriteName(std::string_view prefix) {
    const std::string word = prefix == "f" ? "fire" : prefix == "d" ? "death" : std::string(prefix);
    return "rang_" + word + "_gray";
}

// Grows from 0.82 to 1.09 over the first 65 percent, then settles back to 1, which gives a small
// overshoot. Halfway up, at a = 0.325, the scale is 0.955. Both branches meet at 1.09, so there is
// no jump.
float ChallengeSummaryDialogView::MedalScale(float a) {
    if (a < 0.65f) return 0.82f + (1.09f - 0.82f) * (a / 0.65f);
    return 1.09f + (1.f - 1.09f) * std::min(1.f, (a - 0.65f) / 0.35f);
}

void ChallengeSummaryDialogView::Awake() {
    fadeInOnShow = true;
    if (TmvButton* back = btnChallenges.Get())
        back->SetOnClick([this] {
            CloseAllModals();
            if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) router->GoTo(ScreenId::Challenges);
        });
    if (TmvButton* replay = btnReplay.Get()) {
        replay->SetCtaBreathingEnabled(true);
        // With an empty id no battle is attempted and the click just closes the card.
        replay->SetOnClick([this] {
            // A level that can no longer make a battle keeps the card up under the refusal,
            // so the way back stays open.
            if (!_challengeId.empty() && !BattleStartGate::TryStartBattle(_challengeId, GameMode::Normal)) return;
            CloseAllModals();
        });
    }
}

void ChallengeSummaryDialogView::OnShow(const std::any& payload) {
    const auto* given = std::any_cast<LevelEndRewardsInfo>(&payload);
    // A missing or foreign payload turns into a default result, so the card still opens.
    const LevelEndRewardsInfo info = given != nullptr ? *given : LevelEndRewardsInfo{};
    _challengeId = info.levelId;
    _prefix = ChallengeDetailsDialogView::ResolveChallengeSchoolPrefix(_challengeId);
    _wavePrefix = ResolveLocalized("", "wave");
    // Negative counts are raised to 0, so the count-up never runs below zero.
    _wave = std::max(0, info.stats.waveNum);
    _kills = std::max(0, info.stats.monstersKilled);
    _orbsSpent = std::max(0, info.stats.orbsSpent);
    _orbsFound = std::max(0, info.droppedOrbs);
    // Must be set, like the prefix, before ApplyRankMedal, which reads both. Update uses it later
    // to decide whether the glow pulses.
    _promotedOrRecord = info.newRank > info.previousRank || info.isNewHighScore;
    _phase = 0.f;

    Count::SetGoldText(summaryLabelText.Get(), ResolveLocalized("", "summary"));
    Count::SetGoldText(monstersKilledLabelText.Get(), ResolveLocalized("", "monstersKilled"));
    Count::SetGoldText(orbsSpentLabelText.Get(), ResolveLocalized("", "orbs_spent"));
    Count::SetGoldText(orbsFoundLabelText.Get(), ResolveLocalized("", "orbs_found"));
    if (NineSliceDialogFrame* frame = DialogFrame())
        frame->SetAmbientGlowColor(ResolveSchoolGlowColor(_prefix).WithAlpha(0.24f));
    ApplyRankMedal(info.newRank);
    EnforceBannerAndIconAspectSafety();
    if (TmvButton* back = btnChallenges.Get()) back->SetText(ResolveLocalized("", "challenges"));
    if (TmvButton* replay = btnReplay.Get()) replay->SetText(ResolveLocalized("", "fight"));
    _elapsed = 0.f;
    _animating = true;
    // Draws the starting values at once, so numbers from an earlier show do not flash up before
    // the first Update.
    ApplyInterpolatedValues(0.f);
}

void ChallengeSummaryDialogView::OnHide() {
    _animating = false;
    // The card can be hidden in the middle of the animation, which would leave the medal at an odd
    // size.
    SetMedalScale(1.f);
}

void ChallengeSummaryDialogView::ApplyInterpolatedValues(float t) {
    Count::SetColoredText(waveNumberBannerText.Get(), GameConstants::ColorWhite,
                          _wavePrefix + " " + std::to_string(Count::Interpolate(_wave, t)));
    Count::SetGoldText(monstersKilledValueText.Get(), std::to_string(Count::Interpolate(_kills, t)));
    Count::Apply(orbsSpentValueText.Get(), Count::Spent(Count::Interpolate(_orbsSpent, t)));
    Count::Apply(orbsFoundValueText.Get(), Count::Gained(Count::Interpolate(_orbsFound, t)));
}

void ChallengeSummaryDialogView::ApplyRankMedal(RankType rank) {
    const int r = static_cast<int>(rank);
    const auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    if (engine::Image* medal = rankMedalImage.Get(); medal != nullptr && sprites != nullptr) {
        const std::string name = r > 0 ? "rang_" + _prefix + "_" + std::to_string(r) : GrayMedalSpriteName(_prefix);
        medal->sprite = UiVisualGuard::TryResolveSprite(sprites, {name});
        medal->SetEnabled(medal->sprite != nullptr);
        UiVisualGuard::EnforceAspectSafe(medal, false, false);
    }
    EnsureMedalAuraGlow();
    if (engine::Image* aura = medalAuraGlowImage.Get()) {
        // The glow belongs to an earned rank. Update checks this active state, so a card without a
        // rank has no pulse either.
        aura->GetGameObject()->SetActive(r > 0);
        aura->color = ResolveSchoolGlowColor(_prefix).WithAlpha(_promotedOrRecord ? 0.34f : 0.2f);
        aura->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
    }
    if (r <= 0) {
        if (engine::Text* title = rankTitleText.Get()) title->GetGameObject()->SetActive(false);
        Count::SetGoldText(rankBonusDescText.Get(), ResolveLocalized("", "get_higher_score"));
        return;
    }
    if (engine::Text* title = rankTitleText.Get()) {
        // An earlier show without a rank may have switched the title off.
        title->GetGameObject()->SetActive(true);
        Count::SetGoldText(title, ResolveLocalized("", ResolveActualRankLocalizationKey(rank)));
    }
    const std::string element = ResolveLocalized("", ResolveElementWordKey(_prefix));
    Count::SetGoldText(rankBonusDescText.Get(),
                       ResolveLocalized("", "your_dmg_incr",
                                        {FormatArg(element), FormatArg(ChallengeDetailsDialogView::RankBonusPercent(r))}));
}

// Creates the glow once, as a sibling of the medal. It does nothing if the glow exists already or
// the medal has no parent to hold it.
void ChallengeSummaryDialogView::EnsureMedalAuraGlow() {
    engine::Image* medal = rankMedalImage.Get();
    if (medalAuraGlowImage != nullptr || medal == nullptr || medal->GetGameObject()->Parent() == nullptr) return;
    auto* medalRect = engine::RectTransform::Of(medal->GetGameObject());
    engine::RectTransform* rt = engine::CreateUiObject("RankMedalAuraGlow", medal->GetGameObject()->Parent());
    // Taking the medal's place in the sibling order puts the glow ahead of it, so the medal is
    // drawn on top.
    rt->GetGameObject()->SetSiblingIndex(medal->GetGameObject()->SiblingIndex());
    rt->SetAnchors(medalRect->anchorMin(), medalRect->anchorMax());
    rt->SetAnchoredPosition(medalRect->anchoredPosition());
    rt->SetPivot({0.5f, 0.5f});
    const engine::Vec2 size = medalRect->Size();
    // The glow is a square 1.35 times the medal's longer side, counted as at least 160. A 124
    // medal gives 1.35 * 160 = 216.
    const float side = 1.35f * std::max({size.x, size.y, 160.f});
    rt->SetSizeDelta({side, side});
    auto* aura = rt->GetGameObject()->AddComponent<engine::Image>();
    aura->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
    aura->preserveAspect = true;
    aura->raycastTarget = false;
    medalAuraGlowImage = aura;
}

void ChallengeSummaryDialogView::EnforceBannerAndIconAspectSafety() {
    engine::Text* wave = waveNumberBannerText.Get();
    engine::GameObject* parent = wave != nullptr ? wave->GetGameObject()->Parent() : nullptr;
    engine::Image* banner = parent != nullptr ? parent->GetComponent<engine::Image>() : nullptr;
    // A sliced banner is meant to stretch, so the aspect rule applies only to other image types.
    if (banner != nullptr && banner->type != engine::Image::Type::Sliced) UiVisualGuard::EnforceAspectSafe(banner, false, false);
}

void ChallengeSummaryDialogView::SetMedalScale(float s) {
    if (engine::Image* medal = rankMedalImage.Get()) medal->GetTransform()->SetLocalScale({s, s, 1.f});
}

void ChallengeSummaryDialogView::Update() {
    // Unscaled time keeps the card moving even when game time is slowed or paused.
    const float dt = engine::Time::UnscaledDeltaTime();
    if (_animating) {
        // A press jumps to the end, and the code below then finishes in this same frame.
        if (Count::PrimaryPointerPressedThisFrame()) _elapsed = Count::CountUpDuration;
        else _elapsed += dt;
        const float a = std::clamp(_elapsed / Count::CountUpDuration, 0.f, 1.f);
        ApplyInterpolatedValues(Count::Ease(_elapsed));
        if (rankMedalImage != nullptr && rankMedalImage->Enabled()) SetMedalScale(MedalScale(a));
        if (a >= 1.f) {
            _animating = false;
            // Writes the exact final numbers, whatever the easing returned for the last step.
            ApplyInterpolatedValues(1.f);
            SetMedalScale(1.f);
        }
        // The pulse waits for the count-up to finish.
        return;
    }
    engine::Image* aura = medalAuraGlowImage.Get();
    if (!_promotedOrRecord || aura == nullptr || !aura->GetGameObject()->ActiveSelf()) return;
    _phase += dt * 2.8f;
    // The scale swings between 0.86 and 1.02 and the alpha between 0.12 and 0.36, in step; at 2.8
    // radians a second one cycle takes about 2.2 seconds.
    const float s = 0.94f + 0.08f * std::sin(_phase);
    aura->GetTransform()->SetLocalScale({s, s, 1.f});
    aura->color = aura->color.WithAlpha(0.24f + 0.12f * std::sin(_phase));
}

}  // namespace gv
