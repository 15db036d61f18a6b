/*
 * These tests check ground circles that are drawn through per-renderer shader properties. The
 * static rules come first: look by preset and spell school, timing, size, easing and fading. Spawn
 * then rents one-shot decals from a static pool, StepAllActive ages them, and a decal that reaches
 * its duration goes back to the pool. Decals added straight to an object stay outside the pool and
 * can be shown persistently. Pool and stepping switch are static, so the fixture resets them along
 * with the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using Decal = ArcaneRuneDecalVFX;
using P = Decal::RunePreset;

TEST(RuneDecalRulesTest, PresetLooksAndSchoolImpact) {
    struct Row {
        P preset;
        float spin, mix, density, alpha;
    };
    // The last row is a value outside the enum, which has to get the same look as SpellImpact.
    const Row rows[] = {{P::MeteorTelegraph, 1.65f, 0.f, 12.f, 0.95f},   {P::ThermalResonance, 2.4f, 1.f, 14.f, 1.f},
                        {P::PhantomSummonGate, -1.35f, 0.35f, 12.f, 0.95f}, {P::EliteAuraTier1, 0.95f, 0.f, 10.f, 0.85f},
                        {P::EliteAuraTier2, -1.25f, 0.5f, 14.f, 0.92f},   {P::PrismaticCoreFusion, 2.1f, 0.85f, 16.f, 0.95f},
                        {P::EclipseDomain, 0.42f, 0.25f, 18.f, 0.62f},    {P::SpellImpact, 2.2f, 0.f, 10.f, 0.92f},
                        {static_cast<P>(42), 2.2f, 0.f, 10.f, 0.92f}};
    for (const Row& row : rows) {
        const auto look = Decal::GetPresetLook(row.preset, 1);
        EXPECT_FLOAT_EQ(look.Spin, row.spin) << static_cast<int>(row.preset);
        EXPECT_FLOAT_EQ(look.DualMix, row.mix);
        EXPECT_FLOAT_EQ(look.RingDensity, row.density);
        EXPECT_FLOAT_EQ(look.BaseAlpha, row.alpha);
    }
    // Only the impact circle follows the school: core colour x 1.75 inside, HDR colour x 1.65 outside.
    for (int school = 1; school <= 3; ++school) {
        const auto look = Decal::GetPresetLook(P::SpellImpact, school);
        const engine::Color core = VfxMeshUtility::GetSchoolCoreHdrColor(school, 1.f, 1.f);
        const engine::Color hdr = VfxMeshUtility::GetSchoolHdrColor(school, 1.f, 1.f);
        EXPECT_FLOAT_EQ(look.Inner.r, core.r * 1.75f);
        EXPECT_FLOAT_EQ(look.Inner.b, core.b * 1.75f);
        EXPECT_FLOAT_EQ(look.Outer.g, hdr.g * 1.65f);
        EXPECT_FLOAT_EQ(look.Outer.a, 1.f);
    }
    // The domain circle keeps the same colour for different schools.
    EXPECT_EQ(Decal::GetPresetLook(P::EclipseDomain, 1).Inner, Decal::GetPresetLook(P::EclipseDomain, 3).Inner);
}

TEST(RuneDecalRulesTest, TimingDiameterEaseAndFade) {
    struct Row {
        P preset;
        float d, fraction, expand;
    };
    // Short and long durations show both sides of a cap. Apart from the meteor, the values fit 35
    // % of the duration: SpellImpact gives 0.2 * 0.35 = 0.07, but 0.56 * 0.35 = 0.196 is held at
    // 0.1.
    const Row rows[] = {{P::MeteorTelegraph, 0.5f, 0.2f, 0.36f},  {P::MeteorTelegraph, 2.f, 0.2f, 0.42f},
                        {P::ThermalResonance, 0.4f, 0.55f, 0.14f}, {P::ThermalResonance, 1.f, 0.55f, 0.18f},
                        {P::SpellImpact, 0.2f, 0.65f, 0.07f},     {P::SpellImpact, 0.56f, 0.65f, 0.1f},
                        {P::EclipseDomain, 0.5f, 0.3f, 0.175f},   {P::EliteAuraTier1, 3.f, 0.3f, 0.28f}};
    for (const Row& row : rows) {
        const auto t = Decal::GetOneShotTiming(row.preset, row.d);
        EXPECT_FLOAT_EQ(t.FadeOutFraction, row.fraction);
        EXPECT_NEAR(t.ExpandSeconds, row.expand, 1e-6f);
    }
    // The diameter is twice the radius, held between 24 and 440: radius 5 would give 10 and
    // becomes 24, radius 500 would give 1000 and becomes 440.
    EXPECT_FLOAT_EQ(Decal::OneShotDiameter(5.f), 24.f);
    EXPECT_FLOAT_EQ(Decal::OneShotDiameter(12.f), 24.f);
    EXPECT_FLOAT_EQ(Decal::OneShotDiameter(56.f), 112.f);
    EXPECT_FLOAT_EQ(Decal::OneShotDiameter(500.f), 440.f);
    // The curve is 1 - (1 - t)^2 with t = age / expand time, so half the time gives 1 - 0.25 =
    // 0.75. Past the expand time it stays at 1.
    EXPECT_FLOAT_EQ(Decal::EaseOutExpansion(0.05f, 0.1f), 0.75f);
    EXPECT_FLOAT_EQ(Decal::EaseOutExpansion(0.5f, 0.1f), 1.f);
    // An expand time this close to zero counts as finished even at age 0, where the curve would
    // otherwise start at 0.
    EXPECT_FLOAT_EQ(Decal::EaseOutExpansion(0.f, 0.0005f), 1.f);
    // SpellImpact over 0.56 s: fading starts at 0.196 s and reaches zero at the end.
    EXPECT_FLOAT_EQ(Decal::FadeFactor(0.19f, 0.56f, 0.65f), 1.f);
    // The fade is linear over 0.56 * 0.65 = 0.364 s, so its midpoint is 0.196 + 0.182 = 0.378 s.
    EXPECT_NEAR(Decal::FadeFactor(0.378f, 0.56f, 0.65f), 0.5f, 1e-5f);
    EXPECT_NEAR(Decal::FadeFactor(0.56f, 0.56f, 0.65f), 0.f, 1e-6f);
    // Tiny fractions still fade over the last 5 %; big ones are capped at 90 %.
    EXPECT_FLOAT_EQ(Decal::FadeFactor(0.95f, 1.f, 0.01f), 1.f);
    EXPECT_LT(Decal::FadeFactor(0.97f, 1.f, 0.01f), 1.f);
    // With the cap at 90 %, the fade of a one-second circle starts at 0.1 s, and at that moment
    // the factor is still 1.
    EXPECT_FLOAT_EQ(Decal::FadeFactor(0.1f, 1.f, 1.f), 1.f);
    EXPECT_LT(Decal::FadeFactor(0.11f, 1.f, 1.f), 1.f);
}

// The parent object is made last because an engine reset destroys every object. TearDown clears
// the static pool as well, or its entries would carry over into the next test.
class RuneDecalPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        Decal::ResetForTests();
        Decal::SetExternalSimulationStepping(true);
        root = engine::GameObject::Create("GroundEffects");
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        Decal::ResetForTests();
    }
    // Reads back what the decal last wrote for the shader. A missing property gives -1, a value
    // none of the tests expect.
    static float Prop(const Decal* d, int id) {
        engine::MaterialPropertyBlock block;
        d->Renderer()->GetPropertyBlock(block);
        return block.GetFloat(id, -1.f);
    }
    engine::GameObject* root = nullptr;
};

TEST_F(RuneDecalPoolTest, TwentyFifthSpawnReusesTheOldestWhichBecomesNewest) {
    Decal* first = Decal::Spawn(P::SpellImpact, {10.f, 10.f}, 40.f, 1.f, 1, root);
    EXPECT_EQ(first->GetGameObject()->Name(), "Pooled_ArcaneRuneDecal");
    EXPECT_EQ(first->GetGameObject()->Parent(), root);
    for (int i = 1; i < 24; ++i) Decal::Spawn(P::SpellImpact, {10.f, 10.f}, 40.f, 1.f, 1, root);
    EXPECT_EQ(Decal::PooledActiveCount(), 24);
    // All 24 decals now have the same age, so the reuse below has to go by the order of spawning.
    // The age of 0.5 also makes the restart visible.
    Decal::StepAllActive(0.5f);
    EXPECT_FLOAT_EQ(first->Age(), 0.5f);
    Decal* reused = Decal::Spawn(P::MeteorTelegraph, {200.f, 300.f}, 40.f, 1.f, 1, root);
    EXPECT_EQ(reused, first);
    EXPECT_EQ(Decal::PooledActiveCount(), 24);
    EXPECT_FLOAT_EQ(first->Age(), 0.f);  // restarted
    EXPECT_FLOAT_EQ(first->GetTransform()->Position().x, 200.f);
    // Newest now: the next reuse takes the second spawn, not this one.
    Decal* next = Decal::Spawn(P::SpellImpact, {0.f, 0.f}, 40.f, 1.f, 1, root);
    EXPECT_NE(next, first);
}

TEST_F(RuneDecalPoolTest, OneShotLifecycleAndPropertiesOverTime) {
    Decal* d = Decal::Spawn(P::SpellImpact, {100.f, 200.f}, 500.f, 0.56f, 2, root);
    EXPECT_FLOAT_EQ(d->GetTransform()->LocalScale().x, 440.f);
    EXPECT_TRUE(d->Renderer()->Enabled());
    // The easing curve gives 0 at age 0, yet the circle starts at 0.05, so it is never drawn with
    // no size at all.
    EXPECT_FLOAT_EQ(Prop(d, GlintvaneShaderIds::ExpandProgress), 0.05f);
    EXPECT_FLOAT_EQ(Prop(d, GlintvaneShaderIds::Alpha), 0.92f);
    EXPECT_FLOAT_EQ(Prop(d, GlintvaneShaderIds::RingDensity), 10.f);
    EXPECT_FLOAT_EQ(d->ExpandDuration(), 0.1f);
    int steps = 0;
    // The step limit keeps a decal that never ends from hanging the test.
    while (d->IsActive() && steps < 100) {
        Decal::StepAllActive(1.f / 60.f);
        ++steps;
        if (steps == 3) {
            // Three steps are 0.05 s, half of the 0.1 s expand time.
            EXPECT_NEAR(Prop(d, GlintvaneShaderIds::ExpandProgress), 1.f - 0.5f * 0.5f, 1e-4f);
        }
        if (steps == 6) {
            EXPECT_FLOAT_EQ(Prop(d, GlintvaneShaderIds::ExpandProgress), 1.f);
        }
        if (steps == 11) {
            EXPECT_FLOAT_EQ(Prop(d, GlintvaneShaderIds::Alpha), 0.92f);
        }  // 0.183 s, before fading
        // At 0.5 s only 0.06 of the 0.364 s fade is left, so the alpha is about 0.92 * 0.165 =
        // 0.15.
        if (steps == 30) {
            EXPECT_LT(Prop(d, GlintvaneShaderIds::Alpha), 0.5f);
        }
    }
    // 0.56 s at 1/60: the 34th step reaches the duration (single-precision sum).
    EXPECT_EQ(steps, 34);
    EXPECT_FALSE(d->Renderer()->Enabled());
    EXPECT_FALSE(d->GetGameObject()->ActiveSelf());
    // A finished decal is deactivated and kept for the next Spawn, not destroyed.
    EXPECT_EQ(Decal::PooledInactiveCount(), 1);
    EXPECT_EQ(Decal::ActiveOneShotCount(), 0);
    // A stopped decal is rented again before a new one is made.
    EXPECT_EQ(Decal::Spawn(P::SpellImpact, {0.f, 0.f}, 10.f, 0.01f, 1, root), d);
    // Very short requests are raised to 0.05 s. 35 % of that would be 0.0175 s, so the expand time
    // has a lower limit of its own, 0.02 s.
    EXPECT_FLOAT_EQ(d->Duration(), 0.05f);
    EXPECT_FLOAT_EQ(d->ExpandDuration(), 0.02f);
    EXPECT_FLOAT_EQ(d->GetTransform()->LocalScale().x, 24.f);
    Decal::StepAllActive(0.f);
    EXPECT_FLOAT_EQ(d->Age(), 0.f);
}

TEST_F(RuneDecalPoolTest, DestroyedDecalsArePrunedAfterASceneChange) {
    Decal* a = Decal::Spawn(P::SpellImpact, {0.f, 0.f}, 40.f, 1.f, 1, root);
    Decal::Spawn(P::SpellImpact, {0.f, 0.f}, 40.f, 1.f, 1, root);
    // Leaves one active and one inactive entry, so both pool lists hold a destroyed decal after
    // the reset.
    a->StopImmediate();
    EXPECT_EQ(Decal::PooledInactiveCount(), 1);
    engine::ResetEngineForTests();  // the battle scene goes away with every decal in it
    EXPECT_EQ(Decal::PooledActiveCount(), 0);
    EXPECT_EQ(Decal::PooledInactiveCount(), 0);
    // Stepping and releasing must cope with a pool whose decals are all gone.
    Decal::StepAllActive(1.f / 60.f);
    Decal::ReleaseAllPooled();
    // The parent made in SetUp was destroyed by the reset too, so this spawn gets none.
    Decal* fresh = Decal::Spawn(P::SpellImpact, {0.f, 0.f}, 40.f, 1.f, 1, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsActive());
}

TEST_F(RuneDecalPoolTest, ReleaseStopsEveryPooledDecal) {
    for (int i = 0; i < 5; ++i) Decal::Spawn(P::MeteorTelegraph, {0.f, 0.f}, 40.f, 1.f, 1, root);
    Decal::ReleaseAllPooled();
    EXPECT_EQ(Decal::PooledActiveCount(), 0);
    // Releasing moves the five decals to the inactive list, ready to be rented again.
    EXPECT_EQ(Decal::PooledInactiveCount(), 5);
    EXPECT_EQ(Decal::ActiveOneShotCount(), 0);
}

TEST_F(RuneDecalPoolTest, SelfSteppingFollowsTheClassSwitch) {
    Decal* d = Decal::Spawn(P::SpellImpact, {0.f, 0.f}, 40.f, 1.f, 1, root);
    d->Update();
    EXPECT_FLOAT_EQ(d->Age(), 0.f);  // external stepping on: frames do not move it
    Decal::SetExternalSimulationStepping(false);
    EXPECT_FALSE(Decal::UseExternalSimulationStep());
}

TEST_F(RuneDecalPoolTest, PersistentCircleShowsWithItsOpacity) {
    // Added directly to an object instead of through Spawn, which is what keeps it out of the
    // pool.
    Decal* ring = engine::GameObject::Create("Ring", root)->AddComponent<Decal>();
    ring->ConfigurePersistent(P::PhantomSummonGate, 28.f, 3, 3);
    EXPECT_FALSE(ring->IsOneShot());
    EXPECT_FLOAT_EQ(ring->GetTransform()->LocalScale().x, 56.f);
    EXPECT_EQ(ring->Renderer()->sortingOrder, 3);
    EXPECT_FLOAT_EQ(Prop(ring, GlintvaneShaderIds::ExpandProgress), 1.f);
    ring->SetDynamicAlpha(0.002f);
    // An opacity of 0.002 is low enough to switch the renderer off, while 0.01 is drawn. The
    // opacity multiplies the preset's own alpha of 0.95 instead of replacing it.
    EXPECT_FALSE(ring->Renderer()->Enabled());
    ring->SetDynamicAlpha(0.01f);
    EXPECT_TRUE(ring->Renderer()->Enabled());
    EXPECT_NEAR(Prop(ring, GlintvaneShaderIds::Alpha), 0.95f * 0.01f, 1e-6f);
    // Progress above 1 is clamped.
    ring->SetExpandProgress(3.f);
    EXPECT_FLOAT_EQ(Prop(ring, GlintvaneShaderIds::ExpandProgress), 1.f);
    EXPECT_EQ(Decal::ActiveOneShotCount(), 0);  // persistent circles are never pooled
    // A scene-placed decal played as a one-shot keeps its object when it stops.
    ring->PlayOneShot(P::SpellImpact, {0.f, 0.f}, 20.f, 0.1f, 1);
    ring->StopImmediate();
    // Pooled decals deactivate their object on stopping. This one must leave its object active,
    // since the object belongs to the scene, and must not join the inactive list.
    EXPECT_TRUE(ring->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Decal::PooledInactiveCount(), 0);
}

}  // namespace
}  // namespace gv
