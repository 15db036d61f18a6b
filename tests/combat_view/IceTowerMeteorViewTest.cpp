/*
 * Checks the ice tower and meteor views in two layers: plain tests pin the static formulas, then
 * fixture tests drive pooled views through configure, step and reset and expect the same numbers
 * on lights, shadows and renderers. The tower's light and body scale both follow a fire pulse that
 * decays with each animation tick. The meteor's shadow follows its height, while sorting follows
 * the impact point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatViewTestSupport.h"
#include "combat_view/ContactShadowBinder.h"
#include "combat_view/IceTowerView.h"
#include "combat_view/MeteorView.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv::test {
namespace {

TEST(IceTowerRules, LightPulseAndApex) {
    // The sum is 0.5, a sine breath worth up to 0.18, and 0.45 times the pulse. At tick 1 with
    // pulse 0.77 that is 0.5 + 0.098 + 0.347, about 0.945, which the rounded check below still
    // accepts.
    EXPECT_NEAR(IceTowerView::ApexLightIntensity(1, 0.77f), 0.5f + 0.18f * (0.5f + 0.5f * std::sin(0.09f)) + 0.45f * 0.77f,
                1e-6f);
    EXPECT_NEAR(IceTowerView::ApexLightIntensity(1, 0.77f), 0.94f, 0.005f);
    EXPECT_NEAR(IceTowerView::ApexLightIntensity(0, 0.f), 0.59f, 1e-6f);
    EXPECT_FLOAT_EQ(IceTowerView::ApexHeight(60.f), 32.f);
    // 43.2 is 0.36 of 120, but the same share of 60 would be 21.6, so the 32 above shows that a
    // short tower does not shrink in proportion.
    EXPECT_NEAR(IceTowerView::ApexHeight(120.f), 43.2f, 1e-4f);
    float pulse = 1.f;
    int ticks = 0;
    // A fall of 0.08 a tick leaves 0.04 after twelve ticks, so the thirteenth brings the pulse to
    // rest.
    while (pulse > 0.001f) {
        pulse = IceTowerView::DecayFirePulse(pulse);
        ++ticks;
    }
    EXPECT_EQ(ticks, 13);
    // A zero as the second argument must not be divided by: 0.5 for 3000 means that a total of
    // 6000 stands in.
    EXPECT_FLOAT_EQ(IceTowerView::LifetimeRatio(3000, 0), 0.5f);
    EXPECT_FLOAT_EQ(IceTowerView::LifetimeRatio(600, 1200), 0.5f);
}

class IceTowerViewTest : public CombatViewTest {};

TEST_F(IceTowerViewTest, ArrivesFlaringThenBreathesAndFlaresOnEachShot) {
    auto* tower = Make<IceTowerView>(catalog.iceTowerPrefab);
    ASSERT_NE(tower, nullptr);
    AddEntry(registry, "ulti1_slow", 6);
    tower->mainRenderer->sprite = SizedSprite(60.f, 60.f);
    tower->ConfigureIceTower(&registry, 200.f, 300.f, 60.f, 60.f);
    EXPECT_TRUE(tower->sheetAnimator->IsPlaying());
    EXPECT_EQ(tower->sheetAnimator->PlayMode(), SpriteSheetPlayMode::OnceWithCallback);
    auto* light = tower->ApexLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetGameObject()->Name(), "IceTowerApexLight2D");
    // Until the first tick the light holds a fixed 0.62. The breathing formula, which would give
    // about 0.97 for a pulse of 0.85, takes over once the tower steps.
    EXPECT_FLOAT_EQ(light->intensity, 0.62f);
    EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 68.f);
    EXPECT_EQ(light->color, IceTowerView::CryoGlowColor);
    EXPECT_FLOAT_EQ(light->GetTransform()->LocalPosition().y, 32.f);
    EXPECT_FLOAT_EQ(tower->FirePulse(), 0.85f);
    EXPECT_FLOAT_EQ(tower->RimBaseStrength(), 0.45f);
    ASSERT_NE(tower->ContactShadow(), nullptr);
    EXPECT_EQ(tower->ContactShadow()->Profile(), ContactShadowProfile::IceTower);

    tower->StepAnimationTick();
    EXPECT_NEAR(tower->FirePulse(), 0.77f, 1e-5f);
    EXPECT_NEAR(light->intensity, IceTowerView::ApexLightIntensity(1, 0.77f), 1e-5f);
    EXPECT_NEAR(tower->mainRenderer->GetTransform()->LocalScale().x, 1.f + 0.06f * 0.77f, 1e-4f);

    tower->TriggerFirePulse();
    for (int i = 0; i < 13; ++i) tower->StepAnimationTick();
    EXPECT_FLOAT_EQ(tower->FirePulse(), 0.f);
    EXPECT_NEAR(tower->mainRenderer->GetTransform()->LocalScale().x, 1.f, 1e-5f);
    EXPECT_EQ(tower->GetCrystalApexWorldPos(), engine::Vec2(200.f, 332.f));

    tower->SetLifetimeRatio(0.5f);
    EXPECT_FLOAT_EQ(tower->LastHpNormalized, 0.5f);
    tower->ResetForPool();
    EXPECT_FALSE(light->Enabled());
    // The light pointer taken before the reset is still read here, so pooling has to switch the
    // light off and keep it, and configuring again has to enable it and recompute its height.
    tower->ConfigureIceTower(&registry, 200.f, 300.f, 60.f, 120.f);
    EXPECT_TRUE(light->Enabled());
    EXPECT_NEAR(light->GetTransform()->LocalPosition().y, 43.2f, 1e-4f);
}

TEST(MeteorRules, ShadowGrowsAndDarkensAsItFalls) {
    struct Case {
        float height, diameter, alpha;
    };
    // The diameter grows by a ratio: at half height it is 62.32, the geometric mean of 40 and
    // 97.09, while alpha is the plain midpoint 0.565. Heights 1.7 and -0.4 are clamped to 1 and 0.
    const Case cases[] = {{1.f, 40.f, 0.28f}, {0.5f, 62.32f, 0.565f}, {0.f, 97.09f, 0.85f},
                          {1.7f, 40.f, 0.28f}, {-0.4f, 97.09f, 0.85f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MeteorView::ShadowDiameter(c.height), c.diameter, 0.01f) << c.height;
        EXPECT_NEAR(MeteorView::ShadowAlpha(c.height, 0.28f, 0.85f), c.alpha, 1e-5f) << c.height;
    }
}

class MeteorViewTest : public CombatViewTest {};

TEST_F(MeteorViewTest, TheShadowWaitsAtTheImpactPointAndSortsThere) {
    auto* meteor = Make<MeteorView>(catalog.meteorPrefab);
    ASSERT_NE(meteor, nullptr);
    EXPECT_TRUE(meteor->drawOnTop);
    EXPECT_EQ(meteor->sortingLayerName, "Effects");
    EXPECT_FALSE(meteor->useCombatLitShader);
    EXPECT_FALSE(meteor->sheetAnimator->autoStepEachFrame);
    meteor->ConfigureMeteor(&registry, 48.f, 48.f);
    auto* shadow = meteor->ShadowRenderer();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->Enabled());
    EXPECT_EQ(shadow->sprite.get(), ContactShadowBinder::GetOrCreateEllipticalShadowSprite(nullptr).get());

    // High above the top of the field, still sorted by where it will land.
    meteor->SetMeteorPoseNormalized(0.5f, 1.3f, 0.25f, 0.5f, 0.5f, 48.f, 48.f, 30.f);
    // Normalized positions scale by a 480 by 800 field and are not clamped: 0.5 * 480 = 240 and
    // 1.3 * 800 = 1040.
    EXPECT_EQ(meteor->GetTransform()->Position(), engine::Vec3(240.f, 1040.f, 0.f));
    EXPECT_FLOAT_EQ(meteor->HeightNormalized01(), 0.5f);
    const engine::Vec3 at = shadow->GetTransform()->Position();
    EXPECT_FLOAT_EQ(at.x, 120.f);
    EXPECT_FLOAT_EQ(at.y, 400.f);
    EXPECT_NEAR(shadow->color.a, 0.565f, 1e-5f);
    EXPECT_EQ(shadow->color.r, ContactShadowBinder::ShadowTint.r);
    const float w = shadow->sprite->Size().x;
    EXPECT_NEAR(shadow->GetTransform()->LocalScale().x * w, 62.32f, 0.02f);
    const int base = EntityViewBase::ComputeBaseSortingOrder(400.f, true);
    EXPECT_EQ(meteor->BaseSortingOrder(), base);
    EXPECT_EQ(shadow->sortingOrder, base - 2);
    EXPECT_EQ(shadow->sortingLayerName(), "GroundEffects");
    EXPECT_EQ(meteor->mainRenderer->sortingOrder, base + 5);
    EXPECT_FLOAT_EQ(meteor->mainRenderer->GetTransform()->LocalRotation(), 30.f);

    // A height of 3 is held at 1, so the shadow returns to its faintest.
    meteor->SetMeteorPose(100.f, 200.f, 100.f, 150.f, 3.f, 48.f, 48.f, 0.f);
    EXPECT_FLOAT_EQ(meteor->HeightNormalized01(), 1.f);
    EXPECT_NEAR(shadow->color.a, 0.28f, 1e-5f);
    meteor->ResetForPool();
    EXPECT_FALSE(shadow->Enabled());
    EXPECT_FLOAT_EQ(meteor->HeightNormalized01(), 1.f);
    EXPECT_EQ(shadow->GetTransform()->LocalPosition(), engine::Vec3(0.f, 0.f, 0.f));
}

}  // namespace
}  // namespace gv::test
