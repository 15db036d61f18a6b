/*
 * Checks the hazard view first through its static arc, shadow, colour and altar formulas, then on
 * views made from the prefab catalog and set up by ConfigureHazard. Poses, statue alpha, school
 * switches and splashes are then pushed into a view, and the results are read back from its body,
 * overlay, shadow and light. Sheet art has to be in the registry before the call that looks it up,
 * so those tests add their entry first. Time passes in a view only through StepAnimationTick,
 * which lets a test count exact ticks. Positions are in pixels of a 480 by 800 field, so the
 * normalized point (0.5, 0.5) is (240, 400).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatViewTestSupport.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/ContactShadowBinder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"

namespace gv::test {
namespace {

// The size values fit 1 / (1 - h / 2): height 1 gives 2 and height 1.9 gives 1 / 0.05 = 20. From
// there the factor is held at 20, so heights at or past 2, where the divisor would reach zero or
// turn negative, stay finite.
TEST(ChallengeHazardRules, LavaBallArc) {
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcSizeFactor(0.f), 1.f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcSizeFactor(1.f), 2.f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcSizeFactor(1.9f), 20.f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcSizeFactor(2.5f), 20.f);
    // A lift of 1 is 0.7071 of the field: 800 * 0.7071 = 565.69 upwards and, for the sideways
    // throw, 480 * 0.7071 = 339.41 across. The vertical flag removes only the x part.
    const auto up = ChallengeHazardView::ArcLift(1.f, true);
    EXPECT_FLOAT_EQ(up.x, 0.f);
    EXPECT_NEAR(up.y, 565.69f, 0.01f);
    const auto side = ChallengeHazardView::ArcLift(1.f, false);
    EXPECT_NEAR(side.x, 339.41f, 0.01f);
    EXPECT_NEAR(side.y, 565.69f, 0.01f);
    // A height below zero is treated as the ground, so a ball that has just passed its landing
    // point does not sink.
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcLift(-1.f, false).y, 0.f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcShadowAlpha(0.f), 0.55f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcShadowAlpha(1.f), 0.24f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcShadowScale(0.f), 0.82f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::ArcShadowScale(3.f), 0.46f);
}

TEST(ChallengeHazardRules, SchoolColoursAndAltar) {
    EXPECT_EQ(ChallengeHazardView::ResolveSchoolLightColor(MagicSchool::Ice), engine::Color(0.17f, 0.9f, 1.f, 1.f));
    EXPECT_EQ(ChallengeHazardView::ResolveSchoolLightColor(MagicSchool::Death), engine::Color(0.75f, 0.45f, 1.f, 1.f));
    EXPECT_EQ(ChallengeHazardView::ResolveSchoolLightColor(MagicSchool::Passive), engine::Color(1.f, 0.58f, 0.18f, 1.f));
    EXPECT_FLOAT_EQ(ChallengeHazardView::AltarOverlaySize(0.f, 1.f), 1.14f * 135.f);
    // The second argument is the switch pulse: a full pulse adds 1.10 to the resting 1.05. The
    // first is the spin angle, which makes the light breathe, adding 0.12 at 30 degrees.
    EXPECT_FLOAT_EQ(ChallengeHazardView::AltarLightIntensity(0.f, 0.f), 1.05f);
    EXPECT_FLOAT_EQ(ChallengeHazardView::AltarLightIntensity(0.f, 1.f), 2.15f);
    EXPECT_NEAR(ChallengeHazardView::AltarLightIntensity(30.f, 0.f), 1.17f, 1e-5f);
}

class ChallengeHazardViewTest : public CombatViewTest {
protected:
    // Goes from kind to view by way of the catalog template's name. A kind without a template
    // gives null.
    ChallengeHazardView* MakeHazard(ChallengeHazardKind kind) {
        const auto* tmpl = catalog.GetChallengeHazardPrefab(kind);
        return tmpl ? Make<ChallengeHazardView>(tmpl->name) : nullptr;
    }
};

TEST_F(ChallengeHazardViewTest, LavaBallFliesAboveItsShadow) {
    AddEntry(registry, "ch_f_lava_ball", 4);
    auto* view = MakeHazard(ChallengeHazardKind::LavaBall);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->useCombatLitShader);
    EXPECT_EQ(view->mainRenderer->sharedMaterial(), nullptr);
    view->ConfigureHazard(&registry, ChallengeHazardKind::LavaBall, 240.f, 400.f, 50.f, 50.f, MagicSchool::Fire, 0);
    EXPECT_TRUE(view->drawOnTop);
    EXPECT_TRUE(view->sheetAnimator->IsPlaying());
    ASSERT_NE(view->HazardLight(), nullptr);
    EXPECT_EQ(view->HazardLight()->GetGameObject()->Name(), "HazardPointLight2D");
    EXPECT_FLOAT_EQ(view->HazardLight()->pointLightOuterRadius, 95.f);
    EXPECT_FLOAT_EQ(view->HazardLight()->pointLightInnerRadius, 0.22f * 95.f);
    EXPECT_FLOAT_EQ(view->HazardLight()->falloffIntensity, 0.65f);
    auto* shadow = view->shadowRenderer.Get();
    ASSERT_TRUE(shadow->Enabled());
    EXPECT_EQ(shadow->sprite, ContactShadowBinder::GetOrCreateEllipticalShadowSprite(nullptr));

    // With a sprite as large as the 50 pixel hazard, the body's local scale equals the arc size
    // factor, so 1 and 2 can be read off directly below.
    view->mainRenderer->sprite = SizedSprite(50.f, 50.f);
    view->SetParabolicPoseNormalized(0.5f, 0.5f, 0.f, 50.f, 50.f, true);
    EXPECT_FLOAT_EQ(view->mainRenderer->GetTransform()->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(shadow->color.a, 0.55f);
    // The shared shadow sprite counts as 128 pixels wide: 0.82 * 50 = 41 pixels, a local scale of
    // about 0.32.
    EXPECT_NEAR(shadow->GetTransform()->LocalScale().x * 128.f, 0.82f * 50.f, 1e-3f);
    EXPECT_EQ(view->BaseSortingOrder(), 16000);

    // The same ground point, now in pixels and at height 1. Body and light rise together while the
    // shadow stays at the root and grows fainter.
    view->SetParabolicPose(240.f, 400.f, 1.f, 50.f, 50.f, true);
    const auto body = view->mainRenderer->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(body.x, 0.f);
    EXPECT_NEAR(body.y, 565.69f, 0.01f);
    EXPECT_FLOAT_EQ(view->mainRenderer->GetTransform()->LocalScale().x, 2.f);
    EXPECT_NEAR(shadow->color.a, 0.24f, 1e-6f);
    EXPECT_EQ(shadow->GetTransform()->LocalPosition(), engine::Vec3(0.f, 0.f, 0.f));
    EXPECT_NEAR(view->HazardLight()->GetTransform()->LocalPosition().y, 565.69f, 0.01f);
    EXPECT_EQ(view->BaseSortingOrder(), 16000);  // sorts by its ground point
}

TEST_F(ChallengeHazardViewTest, DeathStatueFadesWithItsModel) {
    AddEntry(registry, "ch_d_necr_scull", 6);
    auto* view = MakeHazard(ChallengeHazardKind::DeathStatue);
    view->ConfigureHazard(&registry, ChallengeHazardKind::DeathStatue, 240.f, 600.f, 60.f, 120.f, MagicSchool::Fire, 0);
    // A statue starts hidden: the skull's animation already runs, but its renderer waits for an
    // alpha above the cutoff.
    EXPECT_FALSE(view->mainRenderer->Enabled());
    EXPECT_FALSE(view->OverlayRenderer()->Enabled());
    EXPECT_TRUE(view->OverlayAnimator()->IsPlaying());
    view->SetStatueAlpha(0.5f);
    EXPECT_TRUE(view->OverlayRenderer()->Enabled());
    EXPECT_FLOAT_EQ(view->OverlayAnimator()->baseColor.a, 0.5f);
    EXPECT_TRUE(view->HazardLight()->Enabled());
    // Intensity follows alpha: 0.5 gives 0.725, half of 1.45.
    EXPECT_FLOAT_EQ(view->HazardLight()->intensity, 0.725f);
    // The light has a higher cutoff than the skull. At 0.015 the light is already off and the
    // skull still drawn; at 0.0005 both are gone.
    view->SetStatueAlpha(0.015f);
    EXPECT_TRUE(view->OverlayRenderer()->Enabled());
    EXPECT_FALSE(view->HazardLight()->Enabled());
    view->SetStatueAlpha(0.0005f);
    EXPECT_FALSE(view->OverlayRenderer()->Enabled());
    // The skull is laid out at its own size and sorts above the body.
    view->SetWorldTransform(240.f, 600.f, 60.f, 120.f, 0.f, false, false);
    EXPECT_EQ(view->OverlayRenderer()->sortingOrder, view->BaseSortingOrder() + 2);
    EXPECT_EQ(view->OverlayRenderer()->sortingLayerName(), "Entities");
}

TEST_F(ChallengeHazardViewTest, AltarSpinsAndFlaresOnASwitch) {
    AddEntry(registry, "ch_u_shift_ice", 5);
    auto* view = MakeHazard(ChallengeHazardKind::MagicSchoolSwitcher);
    view->ConfigureHazard(&registry, ChallengeHazardKind::MagicSchoolSwitcher, 240.f, 500.f, 135.f, 135.f,
                          MagicSchool::Fire, 3);
    EXPECT_EQ(view->AppliedSwitchSerial(), 3);
    EXPECT_FLOAT_EQ(view->SwitchPulse(), 1.f);
    // The new serial, 4 after 3, marks this as a fresh switch. The overlay takes the five frames
    // registered for ice and plays them once instead of looping.
    view->SetActiveSchool(MagicSchool::Ice, &registry, 4);
    EXPECT_EQ(view->ActiveSchool(), MagicSchool::Ice);
    EXPECT_EQ(view->HazardLight()->color, engine::Color(0.17f, 0.9f, 1.f, 1.f));
    EXPECT_EQ(view->OverlayAnimator()->FrameCount(), 5);
    EXPECT_EQ(view->OverlayAnimator()->PlayMode(), SpriteSheetPlayMode::OnceWithCallback);
    int ticks = 0;
    // The cap of 100 ends the loop if the pulse never runs out. 29 ticks fit a fall of 0.035 a
    // tick: 28 ticks leave 0.02 and the next one uses it up.
    while (view->SwitchPulse() > 0.f && ticks < 100) {
        view->StepAnimationTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 29);
    EXPECT_NEAR(view->AltarSpinDeg(), 29 * 0.65f, 1e-3f);
    EXPECT_FLOAT_EQ(view->OverlayRenderer()->GetTransform()->LocalRotation(), -view->AltarSpinDeg());
    EXPECT_NEAR(view->HazardLight()->intensity, ChallengeHazardView::AltarLightIntensity(view->AltarSpinDeg(), 0.f),
                1e-5f);
    // 29 + 525 = 554 ticks at 0.65 degrees make 360.1, so the angle has wrapped round to about
    // 0.1.
    for (int i = 0; i < 525; ++i) view->StepAnimationTick();
    EXPECT_LT(view->AltarSpinDeg(), 1.f);  // one full turn in about 554 ticks
}

TEST_F(ChallengeHazardViewTest, SchoolOnlyMattersToTheAltarAndCallbacksAlwaysCome) {
    auto* view = MakeHazard(ChallengeHazardKind::LavaBall);
    view->ConfigureHazard(&registry, ChallengeHazardKind::LavaBall, 240.f, 400.f, 50.f, 50.f, MagicSchool::Fire, 0);
    const auto color = view->HazardLight()->color;
    // School and serial are recorded for every kind, but a lava ball's light keeps its colour and
    // no pulse starts.
    view->SetActiveSchool(MagicSchool::Death, &registry, 7);
    EXPECT_EQ(view->ActiveSchool(), MagicSchool::Death);
    EXPECT_EQ(view->AppliedSwitchSerial(), 7);
    EXPECT_EQ(view->HazardLight()->color, color);
    EXPECT_FLOAT_EQ(view->SwitchPulse(), 0.f);

    // No splash art: the waiting caller is still told at once.
    int called = 0;
    view->TriggerImpactSplash(&registry, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(view->IsPlayingSplash());
    // Returning to the pool switches off the light and the overlay, so neither shows on a view
    // that is waiting for reuse.
    view->ResetForPool();
    EXPECT_FALSE(view->HazardLight()->Enabled());
    EXPECT_FALSE(view->OverlayRenderer()->Enabled());
}

TEST_F(ChallengeHazardViewTest, SplashPlaysOnTheEffectsLayerUntilItsClipEnds) {
    AddEntry(registry, "ch_i_splash", 3);
    auto* view = MakeHazard(ChallengeHazardKind::IceBall);
    view->ConfigureHazard(&registry, ChallengeHazardKind::IceBall, 240.f, 400.f, 50.f, 50.f, MagicSchool::Fire, 0);
    int called = 0;
    view->TriggerImpactSplash(&registry, [&] { ++called; });
    EXPECT_TRUE(view->IsPlayingSplash());
    EXPECT_FALSE(view->mainRenderer->Enabled());
    // Sorting is refreshed after the splash has begun, because the layer depends on it: a playing
    // splash draws on Effects, while the statue's skull uses Entities.
    view->UpdateSortingOrder(400.f);
    EXPECT_EQ(view->OverlayRenderer()->sortingLayerName(), "Effects");
    // Nine ticks are enough for the three frames. The count of exactly one also shows that ticks
    // after the clip's end do not call back again.
    for (int i = 0; i < 9; ++i) view->StepAnimationTick();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(view->IsPlayingSplash());
}

}  // namespace
}  // namespace gv::test
