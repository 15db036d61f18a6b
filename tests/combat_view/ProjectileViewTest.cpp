/*
 * Checks how a projectile view picks its art, follows its path and draws its shadow and trail.
 * Static rules come first, then views from the catalog prefab are configured and posed.
 * ConfigureProjectile sets kind, clip, size and shadow, a pose call places the view, and
 * StepAnimationTick uses up the launch offset, whose change shows at the next pose call. The trail
 * takes its points from the pose calls, so its test depends on their order and distance.
 */
#include <gtest/gtest.h>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "combat_view/ProjectileView.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

TEST(ProjectileRules, KindsShadowsAndBlend) {
    EXPECT_EQ(ProjectileView::GetSpriteKey(ProjectileKind::SlowShoot), "point_blue");
    EXPECT_EQ(ProjectileView::GetSpriteKey(ProjectileKind::Fireball), "fireball");
    // A number cast to the enum with no art of its own gets the fireball key, so the key is not
    // left empty.
    EXPECT_EQ(ProjectileView::GetSpriteKey(static_cast<ProjectileKind>(12)), "fireball");
    EXPECT_EQ(ProjectileView::GetSpriteKey(ProjectileKind::ChallengeIce), "ch_i_ice_ball");
    for (auto k : {ProjectileKind::MageShoot, ProjectileKind::ChallengeLava, ProjectileKind::ChallengeIce})
        EXPECT_TRUE(ProjectileView::UsesGroundShadow(k));
    for (auto k : {ProjectileKind::WhispShoot, ProjectileKind::SlowShoot, ProjectileKind::Fireball})
        EXPECT_FALSE(ProjectileView::UsesGroundShadow(k));
    // Ticks left over total ticks: 9 of 18 leaves half the offset.
    EXPECT_FLOAT_EQ(ProjectileView::MuzzleBlendFactor(18, 18), 1.f);
    EXPECT_FLOAT_EQ(ProjectileView::MuzzleBlendFactor(9, 18), 0.5f);
    EXPECT_FLOAT_EQ(ProjectileView::MuzzleBlendFactor(0, 18), 0.f);
    // The values fit 2 / (2 - depth) with a cap of 20: 1.8 gives 2 / 0.2 = 10, while 1.95 would
    // give 40 and is cut. The cap keeps the scale finite as depth nears 2.
    EXPECT_FLOAT_EQ(ProjectileView::DepthScale(1.95f), 20.f);
    EXPECT_FLOAT_EQ(ProjectileView::DepthScale(1.8f), 10.f);
    EXPECT_FLOAT_EQ(ProjectileView::DepthScale(0.f), 1.f);
    // Alpha falls by 0.66 per unit of height, so 0.25 gives 0.55 - 0.165 = 0.385. It reaches 0.22
    // at half height and stays there.
    EXPECT_FLOAT_EQ(ProjectileView::ParabolicShadowAlpha(0.f), 0.55f);
    EXPECT_FLOAT_EQ(ProjectileView::ParabolicShadowAlpha(0.25f), 0.385f);
    EXPECT_FLOAT_EQ(ProjectileView::ParabolicShadowAlpha(0.5f), 0.22f);
    EXPECT_FLOAT_EQ(ProjectileView::ParabolicShadowAlpha(1.5f), 0.22f);
    // The lift runs at 45 degrees over a 480-wide field; the vertical-only switch drops the x
    // part.
    EXPECT_NEAR(ProjectileView::ParabolicLift(0.5f, false).x, 0.5f * 0.7071068f * 480.f, 1e-3f);
    EXPECT_FLOAT_EQ(ProjectileView::ParabolicLift(0.5f, true).x, 0.f);
}

class ProjectileViewTest : public CombatViewTest {
protected:
    ProjectileView* MakeShot() { return Make<ProjectileView>(catalog.spellProjectilePrefab); }
};

TEST_F(ProjectileViewTest, ConfigurePicksTheClipAndShadow) {
    AddEntry(registry, "mage_shoot", 4);
    AddEntry(registry, "point_blue", 1);
    auto* shot = MakeShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->mainRenderer->sharedMaterial(), nullptr);  // keeps its template's material
    // A frame length of 0 ticks is raised to 1, and the four-frame entry makes the clip play.
    shot->ConfigureProjectile(&registry, ProjectileKind::MageShoot, 30.f, 30.f, 0, false);
    EXPECT_TRUE(shot->drawOnTop);
    EXPECT_EQ(shot->animFrameTicks, 1);
    EXPECT_TRUE(shot->sheetAnimator->IsPlaying());
    EXPECT_EQ(shot->sheetAnimator->ticksPerFrame, 1);
    EXPECT_TRUE(shot->shadowRenderer->Enabled());
    EXPECT_EQ(shot->shadowRenderer->sprite, ContactShadowBinder::GetOrCreateEllipticalShadowSprite(nullptr));

    // A single frame leaves nothing to animate. The same view is reused here, so the clip and
    // shadow of the earlier kind must be switched off again.
    shot->ConfigureProjectile(&registry, ProjectileKind::SlowShoot, 20.f, 20.f, 2, false);
    EXPECT_FALSE(shot->sheetAnimator->IsPlaying());
    EXPECT_FALSE(shot->shadowRenderer->Enabled());
    // The last argument turns the shadow on for a kind that has none by its own rule.
    shot->ConfigureProjectile(&registry, ProjectileKind::SlowShoot, 20.f, 20.f, 2, true);
    EXPECT_TRUE(shot->shadowRenderer->Enabled());

    // No registry: kind, size and shadow switch change, the sprite stays.
    shot->mainRenderer->sprite = SizedSprite(4.f, 4.f);
    auto keep = shot->mainRenderer->sprite;
    shot->ConfigureProjectile(nullptr, ProjectileKind::WhispShoot, 12.f, 14.f, 2, false);
    EXPECT_EQ(shot->Kind(), ProjectileKind::WhispShoot);
    EXPECT_EQ(shot->mainRenderer->sprite, keep);
    EXPECT_FLOAT_EQ(shot->LogicalHeight(), 14.f);
    // The trail depends on the kind and not on the art, so it is on even without a registry.
    ASSERT_NE(shot->WhispTrail(), nullptr);
    EXPECT_TRUE(shot->WhispTrail()->Enabled());
}

TEST_F(ProjectileViewTest, MuzzleOffsetFadesOntoThePath) {
    auto* shot = MakeShot();
    shot->ConfigureProjectile(&registry, ProjectileKind::LichShoot, 20.f, 20.f, 2, false);
    shot->SetLaunchMuzzleOffset({18.f, -36.f}, 18);
    shot->SetPlanarPose(100.f, 200.f, 20.f, 20.f, 0.f);
    EXPECT_EQ(shot->GetTransform()->Position(), engine::Vec3(118.f, 164.f, 0.f));
    // The step takes one tick off the count and the next pose call applies it: 18 x 17 / 18 = 17.
    shot->StepAnimationTick();
    shot->SetPlanarPose(100.f, 200.f, 20.f, 20.f, 0.f);
    EXPECT_NEAR(shot->GetTransform()->Position().x, 100.f + 17.f, 1e-4f);
    // With the step above, these 17 use up the 18 ticks, so the view sits exactly on the path.
    for (int i = 0; i < 17; ++i) shot->StepAnimationTick();
    shot->SetPlanarPose(100.f, 200.f, 20.f, 20.f, 0.f);
    EXPECT_EQ(shot->GetTransform()->Position(), engine::Vec3(100.f, 200.f, 0.f));

    // Zero blend ticks count as one: drawn once, gone after the next step.
    shot->SetLaunchMuzzleOffset({10.f, 0.f}, 0);
    shot->SetPlanarPose(100.f, 200.f, 20.f, 20.f, 0.f);
    EXPECT_FLOAT_EQ(shot->GetTransform()->Position().x, 110.f);
    shot->StepAnimationTick();
    shot->SetPlanarPose(100.f, 200.f, 20.f, 20.f, 0.f);
    EXPECT_FLOAT_EQ(shot->GetTransform()->Position().x, 100.f);
}

TEST_F(ProjectileViewTest, ParabolicPoseLiftsTheSpriteAndSortsByTheGround) {
    auto* shot = MakeShot();
    shot->mainRenderer->sprite = SizedSprite(20.f, 20.f);
    shot->ConfigureProjectile(&registry, ProjectileKind::MageShoot, 20.f, 20.f, 2, false);
    shot->SetLaunchMuzzleOffset({6.f, 0.f}, 2);
    // Ground coordinates are fractions of the 480 x 800 field: 0.5 and 0.25 give 240 and 200. The
    // height moves the sprite's own transform, so the root stays on the ground.
    shot->SetParabolicPoseNormalized(0.5f, 0.25f, 1.f, 20.f, 20.f, 30.f, true);
    EXPECT_EQ(shot->GetTransform()->Position(), engine::Vec3(240.f, 200.f, 0.f));
    const auto body = shot->mainRenderer->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(body.x, 6.f);  // vertical only: the ground x plus the blended offset
    EXPECT_NEAR(body.y, 0.7071068f * 800.f, 1e-3f);
    EXPECT_FLOAT_EQ(shot->mainRenderer->GetTransform()->LocalRotation(), 30.f);
    // DepthScale(1) is 2 / (2 - 1) = 2, and the 20-pixel sprite already fits the requested 20.
    EXPECT_FLOAT_EQ(shot->mainRenderer->GetTransform()->LocalScale().x, 2.f);
    EXPECT_FLOAT_EQ(shot->CurrentHeightNorm(), 1.f);
    EXPECT_NEAR(shot->shadowRenderer->color.a, 0.22f, 1e-6f);
    EXPECT_EQ(shot->shadowRenderer->GetTransform()->LocalPosition(), engine::Vec3(0.f, 0.f, 0.f));
    // Scale times 128 is the shadow's drawn width: 15 at full height, three quarters of the
    // projectile's 20.
    EXPECT_NEAR(shot->shadowRenderer->GetTransform()->LocalScale().x * 128.f, 15.f, 1e-3f);
    // Sorting uses the ground y of 200 and not the lifted sprite's y of about 766, so height does
    // not change the drawing order.
    EXPECT_EQ(shot->BaseSortingOrder(), EntityViewBase::ComputeBaseSortingOrder(200.f, true));

    // A planar pose clears the height left by the arc, which also brings the shadow back to its
    // ground alpha.
    shot->SetPlanarPose(240.f, 200.f, 20.f, 20.f, 0.f);
    EXPECT_FLOAT_EQ(shot->CurrentHeightNorm(), 0.f);
    EXPECT_FLOAT_EQ(shot->shadowRenderer->color.a, 0.55f);
}

TEST_F(ProjectileViewTest, WhispTrailGrowsWithMovementUpToSeven) {
    auto* shot = MakeShot();
    shot->ConfigureProjectile(&registry, ProjectileKind::WhispShoot, 12.f, 12.f, 2, false);
    auto* trail = shot->WhispTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->sortingLayerName(), "Effects");
    EXPECT_EQ(trail->sortingOrder, 14);
    EXPECT_FLOAT_EQ(trail->startWidth, 10.5f);
    EXPECT_FLOAT_EQ(trail->endWidth, 1.5f);
    ASSERT_NE(trail->sharedMaterial(), nullptr);
    EXPECT_EQ(trail->sharedMaterial()->blendMode, engine::BlendMode::Additive);

    // The first pose seeds two points behind the head, 14 pixels apart, so there is a line to draw
    // before the shot has moved.
    shot->SetPlanarPose(100.f, 100.f, 12.f, 12.f, 0.f);
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->positions[1], engine::Vec3(86.f, 100.f, 0.f));
    EXPECT_EQ(trail->positions[2], engine::Vec3(72.f, 100.f, 0.f));
    shot->SetPlanarPose(101.f, 100.f, 12.f, 12.f, 0.f);  // under 2 pixels: the head follows
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->positions[0], engine::Vec3(101.f, 100.f, 0.f));
    // Each move of 5 pixels passes the 2-pixel limit and adds a point. Three plus six would be
    // nine; the cap of seven drops the two oldest and leaves 131, 126 and so on down to 101.
    for (int i = 1; i <= 6; ++i) shot->SetPlanarPose(101.f + 5.f * static_cast<float>(i), 100.f, 12.f, 12.f, 0.f);
    EXPECT_EQ(trail->positionCount(), 7);
    EXPECT_EQ(trail->positions[0], engine::Vec3(131.f, 100.f, 0.f));
    EXPECT_EQ(trail->positions[6], engine::Vec3(101.f, 100.f, 0.f));  // the seeded tail has dropped out
    // Head to tail colours.
    const auto head = trail->colorGradient.Evaluate(0.f);
    const auto tail = trail->colorGradient.Evaluate(1.f);
    EXPECT_NEAR(head.a, 0.88f, 1e-6f);
    EXPECT_FLOAT_EQ(tail.a, 0.f);
    EXPECT_EQ(tail.r, 1.f);
    // A middle key keeps the trail visible for longer: a straight fade from 0.88 to 0 would give
    // 0.484 here.
    EXPECT_NEAR(trail->colorGradient.Evaluate(0.45f).a, 0.58f, 1e-6f);

    // The points must go before the view is reused, or the next shot's trail would start from the
    // old path. The trail object itself is kept, so the pointer is still used below.
    shot->ResetForPool();
    EXPECT_FALSE(trail->Enabled());
    EXPECT_EQ(trail->positionCount(), 0);
    // Other kinds take no samples.
    shot->ConfigureProjectile(&registry, ProjectileKind::Fireball, 12.f, 12.f, 2, false);
    shot->SetPlanarPose(10.f, 10.f, 12.f, 12.f, 0.f);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_FALSE(trail->Enabled());
}

}  // namespace
}  // namespace gv::test
