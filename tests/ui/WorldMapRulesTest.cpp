/*
 * Checks the rule functions of the world map and trials screens by calling them as static
 * functions with plain numbers, so no screen, canvas or service is built. The map tests go from
 * node state, scale and framing to the timed curves for beacons, ripples and the swap pulse. The
 * icon tests first clean single pixels, then whole sprites, where the cleaned copies share one
 * runtime texture that the caller holds and releases together with them. The last test covers the
 * text rules of the trials screen. Expected values are mostly written as the formula that yields
 * them, so a changed constant shows up here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "ui/screens/ChallengesScreen.h"
#include "ui/screens/WorldMapScreen.h"

namespace gv {
namespace {

TEST(WorldMapRulesTest, TerritoryStateCompletedWinsOverAvailable) {
    struct Case {
        bool completed, available;
        TerritoryState expected;
    };
    // All four combinations are listed. The last one, completed but not available, is the one that
    // shows completion is tested first.
    for (const Case& c : {Case{false, false, TerritoryState::Locked}, Case{false, true, TerritoryState::Available},
                          Case{true, true, TerritoryState::Completed}, Case{true, false, TerritoryState::Completed}}) {
        EXPECT_EQ(WorldMapScreen::ClassifyTerritory(c.completed, c.available), c.expected);
    }
}

TEST(WorldMapRulesTest, UniformScaleMakesTheLargerSideSpanTheTarget) {
    auto texture = std::make_shared<engine::Texture>(128, 64);
    // 128 x 64 pixels at 2 pixels per unit give 64 x 32 units. The width is the larger side, so a
    // target of 152 needs a scale of 152 / 64 = 2.375.
    auto sprite = engine::Sprite::Create(texture, {0, 0, 128, 64}, {0.5f, 0.5f}, 2.f);  // 64 x 32 units
    EXPECT_FLOAT_EQ(WorldMapScreen::ComputeUniformWorldScale(sprite.get(), 64.f), 1.f);
    EXPECT_FLOAT_EQ(WorldMapScreen::ComputeUniformWorldScale(sprite.get(), 152.f), 152.f / 64.f);
    // Without a sprite or with a target of zero there is nothing to divide, and the neutral scale
    // 1 comes back.
    EXPECT_FLOAT_EQ(WorldMapScreen::ComputeUniformWorldScale(nullptr, 64.f), 1.f);
    EXPECT_FLOAT_EQ(WorldMapScreen::ComputeUniformWorldScale(sprite.get(), 0.f), 1.f);
}

TEST(WorldMapRulesTest, ArrowTipLandsJustBelowRightOfTheTarget) {
    // y grows upwards on the map: for a size of 88 the arrow stands 26 to the right of the target
    // and 26 below it.
    const engine::Vec2 p = WorldMapScreen::ComputeFtueArrowPosition({100.f, 200.f}, 88.f);
    EXPECT_FLOAT_EQ(p.x, 126.f);
    EXPECT_FLOAT_EQ(p.y, 174.f);
}

TEST(WorldMapRulesTest, ViewportIs800HighAndFollowsTheAspect) {
    // The height is fixed at 800 and the width follows from it: 800 * 1080 / 1920 = 450.
    const engine::Vec2 v = WorldMapScreen::ComputeViewportSize(1080, 1920);
    EXPECT_FLOAT_EQ(v.x, 450.f);
    EXPECT_FLOAT_EQ(v.y, 800.f);
    // A height of zero has no aspect ratio, so the width falls back to 480.
    EXPECT_FLOAT_EQ(WorldMapScreen::ComputeViewportSize(100, 0).x, 480.f);
}

// A 480 x 800 view at scale 1 on a 2048 map; a 156 x 56 button in the bottom-left corner.
TEST(WorldMapRulesTest, TheOpeningViewSlidesTheLeastThatFreesEveryMarkerFromTheButtons) {
    const engine::Vec2 view{480.f, 800.f}, map{2048.f, 2048.f};
    const std::vector<engine::Rect> buttons{{14.f, 16.f, 156.f, 56.f}};
    const engine::Vec2 target{1000.f, 1000.f};
    // The frame is named by its lower left corner: the target minus half the view, 1000 - 240 =
    // 760 and 1000 - 400 = 600.
    const engine::Vec2 centred{760.f, 600.f};
    auto frame = [&](std::vector<engine::Vec2> markers) {
        return WorldMapScreen::FrameClearOfButtons(target, markers, 64.f, buttons, view, 1.f, map);
    };
    // Nothing under the button: centred on the target, as before.
    EXPECT_EQ(frame({target, {1500.f, 1500.f}}), centred);
    // A badge 60 px up from the screen's bottom-left corner: one step of 64 down clears it
    // (the badge then sits 124 px up, its bottom edge above the button's top at 72).
    const engine::Vec2 slid = frame({target, centred + engine::Vec2{80.f, 60.f}});
    EXPECT_EQ(slid, (engine::Vec2{760.f, 536.f}));
    // At the map's bottom the camera cannot go lower; a step sideways leaves the badge under the
    // button, a step up moves it out below the button's lower edge.
    const engine::Vec2 low{1000.f, 300.f};
    // Centring on y 300 would put the view at -100, so it is held at 0 and the badge covers y 8 to
    // 72. With the view at 64 the badge ends at y 8, under the button's lower edge at 16.
    EXPECT_EQ(WorldMapScreen::FrameClearOfButtons(low, {low, {840.f, 40.f}}, 64.f, buttons, view, 1.f, map),
              (engine::Vec2{760.f, 64.f}));
    // The target itself is one of the markers: it is never framed under the button either.
    const engine::Vec2 corner{100.f, 60.f};
    // Centring would give (-140, -340), which is held at (0, 0). The marker then covers x 68 to
    // 132 and y 28 to 92, and a step of 64 right, up or both still leaves it touching the button,
    // so the unslid view is returned.
    const engine::Vec2 shown = WorldMapScreen::FrameClearOfButtons(corner, {corner}, 64.f, buttons, view, 1.f, map);
    EXPECT_EQ(shown, (engine::Vec2{0.f, 0.f})) << "no slide frees a marker that the map's corner pins there";
}

TEST(WorldMapRulesTest, BeaconsBreatheOutOfStepAndRipplesFadeInThenOut) {
    // Phase 0 at t 0: fully exhaled; the next beacon (phase 0.85) already part way in.
    EXPECT_FLOAT_EQ(WorldMapScreen::EvaluateAvailableNodeBreathFactor(0.f, 0.f), 0.f);
    EXPECT_NEAR(WorldMapScreen::EvaluateAvailableNodeBreathFactor(0.f, 0.85f), 0.5f - 0.5f * std::cos(0.85f), 1e-6);
    // Half a breath: time times speed reaches pi, the cosine is -1, the factor is 1 and the scale
    // is at its largest.
    const float full = 3.14159265f / WorldMapScreen::NodeBreathSpeed;
    EXPECT_NEAR(WorldMapScreen::EvaluateAvailableNodeBreathScale(full, 0.f), 1.1f, 1e-5);

    // The phase grows by 0.55 a second and keeps only its fraction: after 2 seconds 1.1 becomes
    // 0.1.
    EXPECT_NEAR(WorldMapScreen::EvaluateRipplePhase(1.f, 0.f), 0.55f, 1e-6);
    EXPECT_NEAR(WorldMapScreen::EvaluateRipplePhase(2.f, 0.f), 0.1f, 1e-5);  // wraps
    EXPECT_FLOAT_EQ(WorldMapScreen::EvaluateRippleScaleFactor(0.f), 1.f);
    // 0.875 is 1 - 0.5 cubed: the ring grows fast at first and slows towards its full size.
    EXPECT_NEAR(WorldMapScreen::EvaluateRippleScaleFactor(0.5f), 1.f + 0.6f * 0.875f, 1e-6);
    EXPECT_FLOAT_EQ(WorldMapScreen::EvaluateRippleAlpha(0.f), 0.f);
    // The alpha is a ramp up to phase 0.12 times a fade of (1 - phase) to the power 1.5. At 0.06
    // the ramp is half done, which gives about 0.34; at 0.12 it is complete, which gives about
    // 0.62.
    EXPECT_NEAR(WorldMapScreen::EvaluateRippleAlpha(0.06f), 0.75f * 0.5f * std::pow(0.94f, 1.5f), 1e-6);
    EXPECT_NEAR(WorldMapScreen::EvaluateRippleAlpha(0.12f), 0.75f * std::pow(0.88f, 1.5f), 1e-6);
}

TEST(WorldMapRulesTest, SwapPulseHalfWayScalesAndTurns) {
    EXPECT_NEAR(WorldMapScreen::EvaluateSwapPulseScale(0.5f), 1.14f, 1e-6);
    // The turn runs from 180 degrees down to 0 with the cube of what is left: 180 * 0.5 cubed =
    // 22.5.
    EXPECT_NEAR(WorldMapScreen::EvaluateSwapPulseRotation(0.5f), 22.5f, 1e-4);
    EXPECT_FLOAT_EQ(WorldMapScreen::EvaluateSwapPulseRotation(0.f), 180.f);
    EXPECT_FLOAT_EQ(WorldMapScreen::EvaluateSwapPulseRotation(1.f), 0.f);
}

TEST(WorldMapRulesTest, IconCleanUpClearsDarkFringeOnly) {
    struct Case {
        std::array<uint8_t, 4> in;
        uint8_t alpha;
    };
    // Brightness is the largest channel, not the average: {20, 0, 0} counts as 20, so (20 - 14) /
    // (26 - 14) = 0.5 of its alpha 150 remains. The position (10, 10) used below lies off the
    // seams, so only the fringe rule acts.
    const Case cases[] = {
        {{5, 5, 5, 200}, 200},    // opaque dark stays
        {{10, 10, 10, 120}, 0},   // dark half-transparent goes
        {{20, 0, 0, 150}, 75},    // half way between 14 and 26
        {{27, 0, 0, 100}, 100},   // bright enough
        {{10, 0, 0, 161}, 161},   // opaque enough
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4> px = c.in;
        WorldMapScreen::CleanModeIconPixel(px.data(), 10, 10, 64, 64);
        // The casts make the message print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(px[3], c.alpha) << int(c.in[0]) << "," << int(c.in[3]);
    }
    // Seams: the bottom row and the right column of every 64 x 64 cell.
    for (auto [x, y] : {std::pair{5, 0}, std::pair{5, 64}, std::pair{5, 128}, std::pair{63, 5}, std::pair{127, 5}}) {
        std::array<uint8_t, 4> px{255, 255, 255, 255};
        WorldMapScreen::CleanModeIconPixel(px.data(), x, y, 64, 64);
        EXPECT_EQ(px[3], 0) << x << "," << y;
        // Only alpha is cleared; the colour channels stay as they were.
        EXPECT_EQ(px[0], 255);
    }
    // Column 62 and row 1 are the nearest neighbours of the seams, which guards against clearing
    // one line too many.
    std::array<uint8_t, 4> inner{255, 255, 255, 255};
    WorldMapScreen::CleanModeIconPixel(inner.data(), 62, 1, 64, 64);
    EXPECT_EQ(inner[3], 255);
}

TEST(WorldMapRulesTest, ModeFrameAdvanceKeepsTheRemainder) {
    float acc = 0.f;
    // A frame lasts 1/12 second: 0.2 holds two of them and leaves about 0.033 in the accumulator.
    // The next 0.1 raises that to 0.133, enough for one more frame, and frame 7 of 8 wraps to 0.
    EXPECT_EQ(WorldMapScreen::AdvanceModeFrame(0, 8, acc, 0.2f), 2);
    EXPECT_NEAR(acc, 0.2f - 2.f / 12.f, 1e-6);
    EXPECT_EQ(WorldMapScreen::AdvanceModeFrame(7, 8, acc, 0.1f), 0);  // wraps
    float single = 0.f;
    EXPECT_EQ(WorldMapScreen::AdvanceModeFrame(0, 1, single, 5.f), 0);  // one frame never animates
}

TEST(WorldMapRulesTest, CleanedSpritesAreInsetCopiesOnOneRuntimeTexture) {
    auto sheet = std::make_shared<engine::Texture>(128, 64, "icons");
    // Opaque white is untouched by the fringe rule, so a zero alpha in the copy can only come from
    // the seams.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) sheet->SetPixel(x, y, {1.f, 1.f, 1.f, 1.f});
    std::vector<std::shared_ptr<engine::Sprite>> frames = {
        engine::Sprite::Create(sheet, {0, 0, 64, 64}), engine::Sprite::Create(sheet, {64, 0, 64, 64}), nullptr};
    std::shared_ptr<engine::Texture> runtime;
    auto cleaned = WorldMapScreen::CreateCleanedModeSprites(frames, runtime);
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->Name(), "icons_CleanedRuntime");
    ASSERT_EQ(cleaned.size(), 3u);
    // A null frame keeps its place as null, so indices still match the source list.
    EXPECT_EQ(cleaned[2], nullptr);
    EXPECT_EQ(cleaned[1]->texture(), runtime);
    // The second cell starts at x 64. Its rectangle loses 1 on the left and 2 on the right, 64 - 3
    // = 61, which keeps the seam column 127 out; starting at y 2 keeps out the seam row 0.
    EXPECT_FLOAT_EQ(cleaned[1]->rect().x, 65.f);
    EXPECT_FLOAT_EQ(cleaned[1]->rect().y, 2.f);
    EXPECT_FLOAT_EQ(cleaned[1]->rect().width, 61.f);
    EXPECT_EQ(runtime->GetPixel(63, 10).a, 0.f);  // seam column
    EXPECT_EQ(runtime->GetPixel(10, 0).a, 0.f);   // seam row
    EXPECT_EQ(runtime->GetPixel(10, 10).a, 1.f);
    EXPECT_EQ(sheet->GetPixel(63, 10).a, 1.f);    // the source is untouched

    // Both arguments are cleared in place: the list keeps its length but its entries become null.
    WorldMapScreen::DisposeCleanedSprites(cleaned, runtime);
    EXPECT_EQ(runtime, nullptr);
    EXPECT_EQ(cleaned[0], nullptr);

    // Tiny frames keep their rectangle; no frames, no texture.
    auto tiny = std::make_shared<engine::Texture>(6, 6);
    std::shared_ptr<engine::Texture> tinyRuntime;
    auto tinyCleaned = WorldMapScreen::CreateCleanedModeSprites({engine::Sprite::Create(tiny, {0, 0, 6, 6})}, tinyRuntime);
    EXPECT_FLOAT_EQ(tinyCleaned[0]->rect().width, 6.f);
    std::shared_ptr<engine::Texture> none;
    EXPECT_TRUE(WorldMapScreen::CreateCleanedModeSprites({}, none).empty());
    EXPECT_EQ(none, nullptr);
}

TEST(ChallengesRulesTest, TitlesNamesAndLineBreaks) {
    // The suffix 2 selects the advanced title, and an id that is not recognised comes back
    // unchanged as its own key.
    EXPECT_EQ(ChallengesScreen::ResolveTrialCardTitleKey("ch_f_2"), "S_fire_adv");
    EXPECT_EQ(ChallengesScreen::ResolveTrialCardTitleKey("ch_u"), "S_ultimate");
    EXPECT_EQ(ChallengesScreen::ResolveTrialCardTitleKey("other"), "other");
    // The break replaces the space before the last word; the ch_u title stays on one line.
    EXPECT_EQ(ChallengesScreen::FormatTrialCardTitle("ch_i_1", "Trial of Ice"), "Trial of\nIce");
    EXPECT_EQ(ChallengesScreen::FormatTrialCardTitle("ch_u", "Trial of All"), "Trial of All");
    EXPECT_EQ(ChallengesScreen::FormatTrialCardTitle("ch_i_1", ""), "");
    // A shortened name is 19 letters plus three dots, 22 in all, so a name of exactly 22 is left
    // whole. The header is tighter: 12 letters plus the dots.
    EXPECT_EQ(ChallengesScreen::FormatCardScoreName(std::string(25, 'a')), std::string(19, 'a') + "...");
    EXPECT_EQ(ChallengesScreen::FormatCardScoreName(std::string(22, 'b')), std::string(22, 'b'));
    EXPECT_EQ(ChallengesScreen::FormatHeaderName(std::string(16, 'c')), std::string(12, 'c') + "...");
    EXPECT_EQ(ChallengesScreen::ResolveTrialsHeaderTitle(nullptr), "Arcane Trials");
}

}  // namespace
}  // namespace gv
