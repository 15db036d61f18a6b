/*
 * Turns a battle's result into a card whose figures count up and whose banner swells and settles.
 * Awake wires the buttons once, and OnShow then stores the result, fills in texts and art, works
 * out the end values and starts the count. Update advances that count by real time and writes each
 * step through ApplyInterpolatedValues, then keeps the glow and the level-up callout pulsing. The
 * flags for victory and level-up set in OnShow steer both the overlays and the pulse, so they must
 * be stored before the overlays are configured.
 */
#include "ui/dialogs/SummaryDialogView.h"

#include <algorithm>
#include <cmath>

#include "core/GameConstants.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelEntry.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/BattleStartGate.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/ResultCountUp.h"

namespace gv {
namespace {

using Count = ResultCountUp;

// Accepts null, so callers can pass an unset reference's pointer directly. Depth scale stays 1.
void SetScale(engine::Component* c, float s) {
    if (c != nullptr) c->GetTransform()->SetLocalScale({s, s, 1.f});
}

}  // namespace

// The net figure is built from the clamped values, so it agrees with the rows shown above it. With
// 12 found, 20 as reward and 40 spent it is -8; a spent figure of -5 would count as 0 and leave
// 32.
SummaryDialogView::Targets SummaryDialogView::ComputeTargets(const LevelEndRewardsInfo& info) {
    Targets t;
    t.kills = std::max(0, info.stats.monstersKilled);
    t.towersLost = std::max(0, info.stats.towersLost);
    t.orbsSpent = std::max(0, info.stats.orbsSpent);
    t.orbsFound = std::max(0, info.droppedOrbs);
    t.orbsReward = std::max(0, info.firstClearOrbs);
    t.netOrbs = t.orbsFound + t.orbsReward - t.orbsSpent;
    t.exp = std::max(0, info.expGained);
    return t;
}

// A target of 0.6 starts at 0.35, and a target of 0.1 starts at 0 because the start cannot go
// below empty.
float SummaryDialogView::ExpBarStart(float target, bool leveledUp) {
    return leveledUp ? 0.f : std::max(0.f, target - 0.25f);
}

// Two straight ramps that meet at 1.05. A share of 0.25 gives 0.995 and 0.75 gives 1.025. Shares
// above 1 stay at 1, but those below 0 are not limited here; Update passes a clamped share.
float SummaryDialogView::BannerScale(float a) {
    if (a < 0.5f) return 0.94f + (1.05f - 0.94f) * (2.f * a);
    return 1.05f + (1.f - 1.05f) * std::min(1.f, 2.f * (a - 0.5f));
}

// The handlers read _levelId and _mode when pressed, not when wired, so setting them once here
// serves every later result.
void SummaryDialogView::Awake() {
    fadeInOnShow = true;
    if (TmvButton* map = btnMap.Get()) {
        map->SetCtaBreathingEnabled(true);
        map->SetOnClick([this] {
            CloseAllModals();
            if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) router->GoTo(ScreenId::WorldMap);
        });
    }
    if (TmvButton* replay = btnReplay.Get())
        replay->SetOnClick([this] {
            // A level that can no longer make a battle keeps the card up under the refusal,
            // so the way back stays open.
            if (!_levelId.empty() && !BattleStartGate::TryStartBattle(_levelId, _mode)) return;
            // Reached when the battle has started, and also when the level id is empty, since the
            // start attempt is then skipped.
            CloseAllModals();
        });
    // The router holds the skills request while the world map loads and opens it on
    // that scene's stack.
    if (TmvButton* skills = btnSkills.Get())
        skills->SetOnClick([this] {
            CloseAllModals();
            if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) {
                router->GoTo(ScreenId::WorldMap);
                router->OpenDialog(DialogId::Skills);
            }
        });
}

// Prepares the card for one result. The stored flags come first because the banner, glow, bar
// start and overlays read them, and the count starts last, once its targets are known.
void SummaryDialogView::OnShow(const std::any& payload) {
    // The pointer form of any_cast gives null for an empty or different payload instead of
    // throwing. The card then shows a default-constructed result.
    const auto* given = std::any_cast<LevelEndRewardsInfo>(&payload);
    const LevelEndRewardsInfo info = given != nullptr ? *given : LevelEndRewardsInfo{};
    _levelId = info.levelId;
    _mode = info.gameMode;
    _victory = info.victory;
    _newHeroLevel = info.newHeroLevel;
    // Going from level 4 to 5 counts, 5 to 5 does not. The second test rejects a rise that ends at
    // 0, such as -1 to 0.
    _leveledUp = info.newHeroLevel > info.previousHeroLevel && info.newHeroLevel > 0;
    _phase = 0.f;

    if (const auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>()) {
        // Looked up just while the field is empty, so a sprite assigned beforehand is kept and a
        // found one is reused on the next show.
        if (!victoryBannerSprite) victoryBannerSprite = UiVisualGuard::TryResolveSprite(sprites, {"header_victory"});
        if (!defeatBannerSprite) defeatBannerSprite = UiVisualGuard::TryResolveSprite(sprites, {"header_defeat"});
    }
    if (engine::Image* banner = headerBannerImage.Get()) {
        banner->sprite = _victory ? victoryBannerSprite : defeatBannerSprite;
        UiVisualGuard::EnforceAspectSafe(banner, false, false);
    }
    Count::SetColoredText(headerTitleText.Get(), GameConstants::ColorWhite,
                          ResolveLocalized("", _victory ? "victory" : "defeat"));
    if (NineSliceDialogFrame* frame = DialogFrame()) frame->SetAmbientGlowColor(_victory ? VictoryGlow : DefeatGlow);
    // The icons get their sprites before the pass below, which decides by each image's current
    // sprite and size.
    ApplyActIcons(_levelId);
    EnforceChildIconAspectSafety();

    Count::SetGoldText(summaryLabelText.Get(), ResolveLocalized("", "summary"));
    Count::SetGoldText(monstersKilledLabelText.Get(), ResolveLocalized("", "monstersKilled"));
    Count::SetGoldText(towersLostLabelText.Get(), ResolveLocalized("", "towersLost"));
    Count::SetGoldText(orbsSpentLabelText.Get(), ResolveLocalized("", "orbs_spent"));
    Count::SetGoldText(orbsFoundLabelText.Get(), ResolveLocalized("", "orbs_found"));
    Count::SetGoldText(orbsRewardLabelText.Get(), ResolveLocalized("", "orbs_reward"));
    Count::SetGoldText(orbsTotalLabelText.Get(), ResolveLocalized("", "total"));
    for (engine::Image* rule : {dividerTopImage.Get(), dividerTotalImage.Get()})
        if (rule != nullptr) rule->color = GameConstants::ColorGold;
    Count::SetColoredText(expLabelText.Get(), GameConstants::ColorNavy, ResolveLocalized("", "Exp"));
    if (TmvButton* map = btnMap.Get()) map->SetText(ResolveLocalized("", "map"));
    if (TmvButton* replay = btnReplay.Get()) replay->SetText(ResolveLocalized("", "fight"));
    if (TmvButton* skills = btnSkills.Get()) skills->SetText(ResolveLocalized("", "skills"));

    _targets = ComputeTargets(info);
    const auto* progress = ServiceLocator::TryGet<IProgressService>();
    // The bar ends at the hero's current progress, held within 0 to 1. Without a progress service
    // it stays empty.
    _expTarget = progress != nullptr ? std::clamp(progress->GetExpBarProgress(), 0.f, 1.f) : 0.f;
    _expStart = ExpBarStart(_expTarget, _leveledUp);

    ConfigureCelebrationOverlays();
    _elapsed = 0.f;
    _animating = true;
    // Writes the starting figures at once, so values from an earlier result are not left on the
    // card until the first Update.
    ApplyInterpolatedValues(0.f);
}

// Hiding during the count could leave the banner between 0.94 and 1.05, so its scale is put back
// to 1.
void SummaryDialogView::OnHide() {
    _animating = false;
    SetBannerScale(1.f);
}

// Writes every counted figure for share t of the way to its target. The net total is interpolated
// from its own target, not summed from the other rows. For the bar, a start of 0.35 and a target
// of 0.6 at t = 0.5 give a fill of 0.475.
void SummaryDialogView::ApplyInterpolatedValues(float t) {
    const auto at = [t](int target) { return Count::Interpolate(target, t); };
    Count::SetGoldText(monstersKilledValueText.Get(), std::to_string(at(_targets.kills)));
    Count::SetGoldText(towersLostValueText.Get(), std::to_string(at(_targets.towersLost)));
    Count::Apply(orbsSpentValueText.Get(), Count::Spent(at(_targets.orbsSpent)));
    Count::Apply(orbsFoundValueText.Get(), Count::Gained(at(_targets.orbsFound)));
    Count::Apply(orbsRewardValueText.Get(), Count::Gained(at(_targets.orbsReward)));
    Count::Apply(orbsTotalValueText.Get(), Count::Net(at(_targets.netOrbs)));
    Count::SetColoredText(expValueText.Get(), GameConstants::ColorNavy, "+" + std::to_string(at(_targets.exp)));
    if (engine::Image* fill = expProgressFillImage.Get())
        fill->SetFillAmount(_expStart + std::clamp(t, 0.f, 1.f) * (_expTarget - _expStart));
}

void SummaryDialogView::Update() {
    // Unscaled time keeps the card moving even when game time is slowed or stopped.
    const float dt = engine::Time::UnscaledDeltaTime();
    if (_animating) {
        // A press moves the clock to the end, so the finishing branch below runs in this same
        // frame.
        if (Count::PrimaryPointerPressedThisFrame()) _elapsed = Count::CountUpDuration;
        else _elapsed += dt;
        // The linear share drives the banner and the end test, while the figures follow the eased
        // value.
        const float a = std::clamp(_elapsed / Count::CountUpDuration, 0.f, 1.f);
        ApplyInterpolatedValues(Count::Ease(_elapsed));
        SetBannerScale(BannerScale(a));
        if (a >= 1.f) {
            _animating = false;
            // Writes the figures once more at exactly 1, so the end state does not depend on how
            // the easing finishes.
            ApplyInterpolatedValues(1.f);
            SetBannerScale(1.f);
        }
    }
    // A defeat without a new level has no overlay to animate. This comes after the count, which
    // runs for every result.
    if (!_victory && !_leveledUp) return;
    // Three radians per second make one glow pulse last about 2.1 seconds. The callout multiplies
    // the phase by 1.4 and takes about 1.5.
    _phase += dt * 3.f;
    if (engine::Image* burst = celebrationBurstImage.Get(); burst != nullptr && burst->GetGameObject()->ActiveSelf()) {
        // The glow's size swings between 0.86 and 1.02.
        SetScale(burst, 0.94f + 0.08f * std::sin(_phase));
        // After a level-up the opacity moves between 0.14 and 0.42, otherwise between 0.08 and
        // 0.20. Neither range reaches zero, so the glow never vanishes completely.
        const float alpha = _leveledUp ? 0.28f + 0.14f * std::sin(_phase) : 0.14f + 0.06f * std::sin(_phase);
        burst->color = burst->color.WithAlpha(alpha);
    }
    if (engine::Text* callout = levelUpCalloutText.Get(); callout != nullptr && callout->GetGameObject()->ActiveSelf())
        SetScale(callout, 1.f + 0.04f * std::sin(1.4f * _phase));
}

void SummaryDialogView::SetBannerScale(float s) { SetScale(headerBannerImage.Get(), s); }

// Picks the monster and tower pictures by the level's biome. An unknown level or absent database
// counts as biome 1, and values other than 2 and 3 use the same pair as 1. Without a sprite
// registry the icons stay as they are.
void SummaryDialogView::ApplyActIcons(const std::string& levelId) {
    const auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    if (sprites == nullptr) return;
    const auto* levels = ServiceLocator::TryGet<LevelDatabaseSO>();
    const auto entry = levels != nullptr ? levels->Get(levelId) : nullptr;
    const int biome = entry ? entry->biomeType : 1;
    const char* monster = biome == 2 ? "scorpion_a_mv_f" : biome == 3 ? "simple_v_mv_f" : "orc_h_mv_f";
    const char* tower = biome == 2 ? "a_tower_small" : biome == 3 ? "v_tower_small" : "h_tower";
    if (engine::Image* icon = monsterIconImage.Get()) {
        // A failed lookup leaves the previous sprite in place instead of blanking the icon.
        if (auto sprite = UiSpriteResolver::Resolve(sprites->GetFrame(monster, 0))) icon->sprite = sprite;
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
    }
    if (engine::Image* icon = towerIconImage.Get()) {
        if (auto sprite = UiSpriteResolver::Resolve(sprites->GetSprite(tower))) icon->sprite = sprite;
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
    }
}

// Goes through the images under the frame's content and picks a treatment for each by type, border
// and size. Without a frame or content viewport it does nothing.
void SummaryDialogView::EnforceChildIconAspectSafety() {
    NineSliceDialogFrame* frame = DialogFrame();
    engine::RectTransform* content = frame != nullptr ? frame->ContentViewport() : nullptr;
    if (content == nullptr) return;
    for (engine::Image* image : content->GetGameObject()->GetComponentsInChildren<engine::Image>(true)) {
        // The dividers and the experience fill are drawn stretched, so they are left out by
        // identity, whatever their type or sprite.
        if (image == dividerTopImage.Get() || image == dividerTotalImage.Get() || image == expProgressFillImage.Get())
            continue;
        if (image->type == engine::Image::Type::Sliced || image->type == engine::Image::Type::Filled) continue;
        // The border test comes before the size test, so a small bordered image is treated as a
        // panel and not as an icon.
        if (UiVisualGuard::HasBorder(image->sprite.get())) {
            UiVisualGuard::EnforceSlicedPanel(image);
            continue;
        }
        const engine::Vec2 size = engine::RectTransform::Of(image->GetGameObject())->Size();
        // Both sides must be above 1 and at most 128. The 34 by 34 row icons qualify; the 330 by
        // 132 banner does not and is handled in OnShow.
        if (size.x > 1.f && size.y > 1.f && size.x <= 128.f && size.y <= 128.f)
            UiVisualGuard::EnforceAspectSafe(image, false, false);
    }
}

// Creates the glow and the callout when their references are unset, so repeated shows reuse the
// same objects. Each needs its neighbour and that neighbour's parent to exist, and is skipped
// otherwise.
void SummaryDialogView::EnsureRuntimeCelebrationElements() {
    engine::Image* banner = headerBannerImage.Get();
    if (celebrationBurstImage == nullptr && banner != nullptr && banner->GetGameObject()->Parent() != nullptr) {
        auto* bannerRect = engine::RectTransform::Of(banner->GetGameObject());
        engine::RectTransform* rt = engine::CreateUiObject("CelebrationGlowBurst", banner->GetGameObject()->Parent());
        // Taking over the banner's index places the glow just ahead of the banner among its
        // siblings.
        rt->GetGameObject()->SetSiblingIndex(banner->GetGameObject()->SiblingIndex());
        rt->SetAnchors(bannerRect->anchorMin(), bannerRect->anchorMax());
        rt->SetAnchoredPosition(bannerRect->anchoredPosition());
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({360.f, 180.f});
        auto* burst = rt->GetGameObject()->AddComponent<engine::Image>();
        burst->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
        burst->preserveAspect = true;
        // The glow is larger than the banner and purely decorative, so it must not catch presses.
        burst->raycastTarget = false;
        celebrationBurstImage = burst;
    }
    engine::Text* expValue = expValueText.Get();
    if (levelUpCalloutText == nullptr && expValue != nullptr && expValue->GetGameObject()->Parent() != nullptr) {
        engine::RectTransform* rt = engine::CreateUiObject("LevelUpCalloutBadge", expValue->GetGameObject()->Parent());
        // Anchored to the parent's top centre with its own pivot at the bottom, the callout stands
        // 4 above the parent that holds the experience value.
        rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        rt->SetPivot({0.5f, 0.f});
        rt->SetAnchoredPosition({0.f, 4.f});
        rt->SetSizeDelta({280.f, 28.f});
        auto* callout = rt->GetGameObject()->AddComponent<engine::Text>();
        // The font comes from the card's title if there is one, else from the experience value,
        // which was checked above.
        const engine::Text* fontFrom = headerTitleText != nullptr ? headerTitleText.Get() : expValue;
        callout->fontName = fontFrom->fontName;
        callout->fontSize = 22;
        callout->alignment = engine::TextAnchor::MiddleCenter;
        callout->wrap = false;
        callout->raycastTarget = false;
        levelUpCalloutText = callout;
    }
}

// Runs on each show and sets the active state both ways, because the overlays outlive a single
// result and might still be on from the last one.
void SummaryDialogView::ConfigureCelebrationOverlays() {
    EnsureRuntimeCelebrationElements();
    if (engine::Image* burst = celebrationBurstImage.Get()) {
        burst->GetGameObject()->SetActive(_victory || _leveledUp);
        // This is the opening opacity; Update replaces it with the pulsing value while the glow is
        // active.
        burst->color = UiVisualGuard::PaletteWarmGold.WithAlpha(_leveledUp ? 0.34f : 0.18f);
    }
    if (engine::Text* callout = levelUpCalloutText.Get()) {
        callout->GetGameObject()->SetActive(_leveledUp);
        std::string word = ResolveLocalized("", "level_up");
        // An empty result or the bare key means no translation was found, so a fixed English text
        // is used. For level 5 the callout then reads "LEVEL UP! Lv.5".
        if (word.empty() || word == "level_up") word = "LEVEL UP!";
        Count::SetColoredText(callout, UiVisualGuard::PaletteWarmGold, word + " Lv." + std::to_string(_newHeroLevel));
    }
}

}  // namespace gv
