/*
 * Checks the scale animations of UI panels, first as pure curves and then as a component that
 * plays them. The curves take a normalised time, a phase or a time step and need no scene; the
 * component runs them over frames on a target's local scale. Pop-in, spring press and breathing
 * share that scale, so the tests also cover which one goes first, how a snap or a deactivation
 * ends them and what scale is left behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "ui/UiPolishAnimator.h"

namespace gv {
namespace {

using A = UiPolishAnimator;

TEST(UiPolishCurvesTest, EasingCurvesAtTheirKeyPoints) {
    // The easing curves clamp time to 0..1, so -2 gives the start and 3 the end. The spring rises
    // to its peak at 0.45 along EaseOutCubic: at half that time, 0.225, the scale is 0.94 + 0.09 *
    // 0.875 = 1.01875.
    struct Case {
        // GlideValue closes a share of the gap, 1 - exp(-rate * step), so a step of 0.1 at rate 10
        // moves from 0 to about 6.32 of 10. A gap of 0.04 snaps to the target, and a zero or
        // negative step changes nothing.
        float got, want;
    } cases[] = {
        {A::EaseOutCubic(0.f), 0.f},          {A::EaseOutCubic(0.5f), 0.875f},
        {A::EaseOutCubic(1.f), 1.f},          {A::EaseOutCubic(-2.f), 0.f},
        {A::EaseOutCubic(3.f), 1.f},          {A::EaseOutBack(0.f, 1.35f), 0.f},
        {A::EaseOutBack(1.f, 1.35f), 1.f},    {A::EaseOutBack(0.5f, 1.70158f), 1.0876975f},
        {A::EaseOutBack(7.f, 1.35f), 1.f},    {A::EvaluateSpringRebound(0.f, 0.94f, 1.03f), 0.94f},
        {A::EvaluateSpringRebound(0.45f, 0.94f, 1.03f), 1.03f},
        {A::EvaluateSpringRebound(1.f, 0.94f, 1.03f), 1.f},
        {A::EvaluateSpringRebound(0.225f, 0.94f, 1.03f), 0.94f + 0.09f * 0.875f},
        {A::EvaluateSpringRebound(-1.f, 0.94f, 1.03f), 0.94f},
        {A::EvaluateBreathingScale(0.f, 0.028f), 1.f},
        {A::EvaluateBreathingScale(1.5707964f, 0.028f), 1.028f},
        {A::EvaluateBreathingScale(-1.5707964f, 0.028f), 0.972f},
        {A::EvaluateShimmerAlpha(0.f, 0.2f, 0.8f), 0.5f},
        {A::EvaluateShimmerAlpha(1.5707964f, 0.2f, 0.8f), 0.8f},
        {A::EvaluateShimmerAlpha(-1.5707964f, 0.2f, 0.8f), 0.2f},
        {A::GlideValue(10.f, 10.04f, 0.016f, 8.f), 10.04f},
        {A::GlideValue(0.f, 10.f, 0.f, 8.f), 0.f},
        {A::GlideValue(0.f, 10.f, -1.f, 8.f), 0.f},
        {A::GlideValue(0.f, 10.f, 0.1f, 10.f), 10.f * (1.f - std::exp(-1.f))},
        {A::GlideValue(0.f, 10.f, 100.f, 10.f), 10.f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(cases[i].got, cases[i].want, 1e-5f) << "case " << i;
}

TEST(UiPolishCurvesTest, DialogPopInOvershootsSlightlyAroundTwoThirdsOfItsTime) {
    float peak = 0.f, peakT = 0.f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.f;
        const float s = A::EvaluateModalPopIn(t, 0.9f);
        if (s > peak) peak = s, peakT = t;
    }
    // Of the 0.1 between 0.9 and 1, the curve overshoots by about 6.6 per cent, hence a peak of
    // 1.0066.
    EXPECT_NEAR(peak, 1.0066f, 0.0005f);
    EXPECT_NEAR(peakT, 0.62f, 0.02f);
    EXPECT_FLOAT_EQ(A::EvaluateModalPopIn(1.f, 0.9f), 1.f);
}

class UiPolishAnimatorTest : public test::GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = PixelCanvas();
        target = test::Box(canvas->rectTransform(), 0, 0, 100, 100, "Panel");
        animator = A::GetOrAdd(target->GetGameObject());
    }
    float ScaleY() const { return target->LocalScale().y; }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* target = nullptr;
    UiPolishAnimator* animator = nullptr;
};

TEST_F(UiPolishAnimatorTest, GetOrAddReusesTheComponentAndIgnoresNoObject) {
    EXPECT_EQ(A::GetOrAdd(target->GetGameObject()), animator);
    EXPECT_EQ(A::GetOrAdd(nullptr), nullptr);
}

TEST_F(UiPolishAnimatorTest, PopInStartsAtItsScaleAndEndsAtExactlyOne) {
    animator->PlayModalPopIn(target, 0.22f, 0.9f);
    EXPECT_FLOAT_EQ(ScaleY(), 0.9f);
    EXPECT_TRUE(animator->IsAnimating());
    Frame(7, 0.02);  // 0.14 s
    EXPECT_GT(ScaleY(), 0.9f);
    Frame(5, 0.02);  // past 0.22 s
    EXPECT_FALSE(animator->IsAnimating());
    EXPECT_FLOAT_EQ(ScaleY(), 1.f);
}

TEST_F(UiPolishAnimatorTest, PopInClampsItsDurationAndStartScale) {
    // Both arguments are out of range and get raised: the duration to 0.04 s, the start scale to
    // 0.5.
    animator->PlayModalPopIn(target, 0.f, 0.2f);
    EXPECT_FLOAT_EQ(ScaleY(), 0.5f);
    Frame(1, 0.03);
    EXPECT_TRUE(animator->IsAnimating());
    Frame(1, 0.011);  // 0.041 s > 0.04 s
    EXPECT_FALSE(animator->IsAnimating());
}

TEST_F(UiPolishAnimatorTest, ALongFrameAdvancesOnlyFiftyMilliseconds) {
    animator->PlayModalPopIn(target, 0.22f, 0.9f);
    Frame(1, 0.5);
    // Counted in full, 0.5 s would have ended the 0.22 s pop-in.
    EXPECT_TRUE(animator->IsAnimating());
    EXPECT_NEAR(ScaleY(), A::EvaluateModalPopIn(0.05f / 0.22f, 0.9f), 1e-5f);
}

TEST_F(UiPolishAnimatorTest, SnapDuringPopInStopsAtOnce) {
    animator->PlayModalPopIn(target, 0.22f, 0.9f);
    Frame(1, 0.02);
    animator->SnapScale(1.f);
    EXPECT_FALSE(animator->IsAnimating());
    EXPECT_FLOAT_EQ(ScaleY(), 1.f);
    // Further frames show that the cancelled pop-in does not write the scale again.
    Frame(3, 0.02);
    EXPECT_FLOAT_EQ(ScaleY(), 1.f);
}

TEST_F(UiPolishAnimatorTest, SpringPressHoldsThenReboundsWithFlipKept) {
    // The flip is a negative x scale; with the last argument true, press and rebound keep that
    // sign while y stays positive.
    target->SetLocalScale({-1.f, 1.f, 1.f});
    animator->PlaySpringPress(true, target, true);
    EXPECT_FLOAT_EQ(target->LocalScale().x, -0.94f);
    EXPECT_FLOAT_EQ(ScaleY(), 0.94f);
    animator->PlaySpringPress(false, target, true);
    Frame(4, 0.02);  // 0.08 s of 0.18: t = 0.444, just before the peak
    EXPECT_NEAR(ScaleY(), A::EvaluateSpringRebound(0.08f / 0.18f, 0.94f, 1.03f), 1e-4f);
    EXPECT_LT(target->LocalScale().x, 0.f);
    Frame(6, 0.02);
    EXPECT_FLOAT_EQ(target->LocalScale().x, -1.f);
    EXPECT_FALSE(animator->IsAnimating());
}

TEST_F(UiPolishAnimatorTest, BreathingClampsAndWaitsForAnimationsAndStopsWhenDisabled) {
    animator->SetBreathingPulse(true, 0.5f, 0.f);  // amplitude 0.08, speed 0.2
    animator->PlayModalPopIn(target, 0.22f, 0.9f);
    Frame(1, 0.05);
    EXPECT_LT(ScaleY(), 1.f);  // the pop-in runs, not the breathing
    Frame(5, 0.05);
    EXPECT_FALSE(animator->IsAnimating());
    const float before = ScaleY();
    // At speed 0.2 this half second adds about 0.1 rad, well before the first crest, so the scale
    // is still rising.
    Frame(10, 0.05);
    EXPECT_GT(ScaleY(), before);
    EXPECT_LE(ScaleY(), 1.08f);
    target->GetGameObject()->SetActive(false);
    // Deactivation must put the scale back to 1, or the object would stay at whatever size the
    // breathing had reached.
    EXPECT_FLOAT_EQ(ScaleY(), 1.f);
    target->GetGameObject()->SetActive(true);
    animator->SetBreathingPulse(false);
    EXPECT_FLOAT_EQ(ScaleY(), 1.f);
}

}  // namespace
}  // namespace gv
