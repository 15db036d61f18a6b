/*
 * Drives a napalm particle stream one tick at a time and checks its speed, burst timing, particle
 * ageing, hit counting and light. The static rules are checked without an engine. The other cases
 * share a fixture that resets engine and lights, fixes the random seed and turns self-stepping
 * off, so a particle's age is simply the number of StepTick calls since its birth. In each of them
 * BeginStream comes first, StepTick advances births and ageing together, and EndSpawn stops births
 * while live particles run out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/NapalmVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Vec2;

// The rate is the number of ticks between bursts and follows 24 / clamped speed: speed 0 becomes
// 0.5 and gives 48, speed 60 becomes 30 and gives 0.8. Half size depends on remaining life, 22 at
// birth (37) and 44 at the end, with negative life held at 44. The draw bounds exclude their edges
// at -64 and 864, whereas the query bounds still accept x = -64.
TEST(NapalmRulesTest, SpeedRateSizeAndBounds) {
    EXPECT_FLOAT_EQ(NapalmVFX::ClampSpeed(0.f), 0.5f);
    EXPECT_FLOAT_EQ(NapalmVFX::ClampSpeed(60.f), 30.f);
    EXPECT_FLOAT_EQ(NapalmVFX::SpawnRateFor(0.f), 48.f);
    EXPECT_FLOAT_EQ(NapalmVFX::SpawnRateFor(60.f), 0.8f);
    EXPECT_FLOAT_EQ(NapalmVFX::SpawnRateFor(12.f), 2.f);
    EXPECT_FLOAT_EQ(NapalmVFX::HalfSizeAt(37), 22.f);
    EXPECT_FLOAT_EQ(NapalmVFX::HalfSizeAt(0), 44.f);
    EXPECT_FLOAT_EQ(NapalmVFX::HalfSizeAt(-1), 44.f);
    EXPECT_TRUE(NapalmVFX::IsDrawable(0.f, 0.f));
    EXPECT_FALSE(NapalmVFX::IsDrawable(-64.f, 100.f));
    EXPECT_FALSE(NapalmVFX::IsDrawable(100.f, 864.f));
    EXPECT_TRUE(NapalmVFX::IsQueryable(-64.f, -500.f));  // below the view is still asked
    EXPECT_FALSE(NapalmVFX::IsQueryable(545.f, 100.f));
    EXPECT_FALSE(NapalmVFX::IsQueryable(100.f, 864.5f));
}

class NapalmTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        // Burst sizes and birth offsets are random, so a fixed seed keeps every run the same; the
        // checks still use ranges, not exact draws.
        engine::Random::InitState(5);
        fx = engine::GameObject::Create("Napalm")->AddComponent<NapalmVFX>();
        // Without this an engine update could add ticks beyond the StepTick calls counted here.
        fx->SetAutoStep(false);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    NapalmVFX* fx = nullptr;
};

TEST_F(NapalmTest, AimClampsAndSetsTheBurstRate) {
    fx->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 60.f}, 0.f, 90.f, 0.f, false);
    EXPECT_FLOAT_EQ(fx->SpawnRate(), 48.f);
    EXPECT_NEAR(fx->EmitSpeed().y, 0.5f, 1e-6f);
    for (int i = 0; i < 47; ++i) fx->StepTick();
    EXPECT_EQ(fx->ActiveParticleCount(), 0);
    fx->StepTick();  // the 48th tick makes the first burst
    EXPECT_GE(fx->ActiveParticleCount(), 2);
    EXPECT_LE(fx->ActiveParticleCount(), 3);
    // Re-aiming a running stream has to recompute both the rate and the velocity. Angle 0 puts the
    // whole clamped speed of 30 on x, where 90 degrees had put it on y.
    fx->UpdateAim(60.f, 0.f);
    EXPECT_FLOAT_EQ(fx->SpawnRate(), 0.8f);
    EXPECT_NEAR(fx->EmitSpeed().x, 30.f, 1e-5f);
}

TEST_F(NapalmTest, BirthsFollowTheAimAndNeverStartBelowTheField) {
    fx->BeginStream(NapalmVFX::StreamType::Ice, {240.f, 40.f}, 12.f, 90.f, 0.f, false);
    // Speed 12 gives a rate of 2, so the second tick makes the first burst and the particles are
    // seen just as they were born, with full life and undimmed colour.
    for (int i = 0; i < 2; ++i) fx->StepTick();
    ASSERT_GT(fx->ActiveParticleCount(), 0);
    for (int i = 0; i < fx->ActiveParticleCount(); ++i) {
        const auto& p = fx->LiveParticle(i);
        EXPECT_NEAR(p.X, 240.f, 4.8f + 1e-4f);
        EXPECT_GE(p.Y, 102.f - 4.f - 1e-4f);  // 40 + 22 lies below 102, so births are lifted
        EXPECT_LE(p.Y, 102.f + 4.f + 1e-4f);
        EXPECT_NEAR(p.StartSpeedY, 12.f, 1e-4f);
        EXPECT_NEAR(p.EndSpeedY, 6.f, 1e-4f);
        EXPECT_LE(std::fabs(p.EndSpeedX), 2.5f + 1e-4f);
        EXPECT_EQ(p.Life, 37);
        EXPECT_EQ(VfxMeshUtility::ToColor32(p.Color), VfxMeshUtility::ToColor32({0.14f, 0.78f, 1.f, 0.36f}));
    }
    EXPECT_EQ(fx->DrawnQuadCount(), fx->ActiveParticleCount());
}

TEST_F(NapalmTest, DrainsAfterEndSpawnOnTheThirtyEighthStep) {
    int done = 0;
    fx->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 200.f}, 24.f, 90.f, 0.f, false, nullptr, nullptr,
                    [&](NapalmVFX*) { ++done; });
    EXPECT_TRUE(fx->StepTick());  // rate 1: a burst on this step
    const int born = fx->ActiveParticleCount();
    EXPECT_GE(born, 2);
    fx->EndSpawn();
    // The loop counts only the steps that return true, so the final false step is added back
    // below. Life 37 runs out over 37 steps, and the 38th finds nothing left, calls back and hides
    // the renderer.
    int steps = 0;
    while (fx->StepTick()) ++steps;
    EXPECT_EQ(steps + 1, 38);  // false on the 38th step after the youngest birth
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fx->IsActive());
    EXPECT_FALSE(fx->Renderer()->Enabled());
    EXPECT_FALSE(fx->StepTick());
    EXPECT_EQ(done, 1);
}

TEST_F(NapalmTest, ParticlesGrowAndFadeOverTheirLife) {
    fx->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 200.f}, 24.f, 90.f, 0.f, false);
    fx->StepTick();
    fx->EndSpawn();
    for (int i = 0; i < 18; ++i) fx->StepTick();
    // EndSpawn leaves a single burst, so index 0 is a particle exactly 18 steps old.
    const auto& p = fx->LiveParticle(0);
    EXPECT_EQ(p.Life, 37 - 18);
    // Here t = 17/37, so the expected alpha is 0.42 * 20/37, about 0.227. The mesh is built after
    // the decrement, which is why the size check below uses life 19 and not 20.
    const float t = 1.f - 20.f / 37.f;  // the colour of this tick used the life before its decrement
    EXPECT_NEAR(p.Color.a, 0.42f * (1.f - t), 1e-5f);
    const auto& v = fx->Mesh()->Vertices();
    // Measuring the distance between two neighbouring corners gives the side of the quad however
    // it is rotated.
    EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), 2.f * NapalmVFX::HalfSizeAt(19), 1e-3f);
}

// Rate 1 makes a burst due on the first step, and the cost is asked before anything is born. With
// no live particles to wait for, the refusal also completes the stream at once, so the callback
// runs without EndSpawn.
TEST_F(NapalmTest, RefusedManaEndsTheStreamOnTheSameStep) {
    int asked = 0;
    int done = 0;
    fx->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 200.f}, 24.f, 90.f, 3.f, false,
                    [&](float cost) {
                        ++asked;
                        EXPECT_FLOAT_EQ(cost, 3.f);
                        return false;
                    },
                    nullptr, [&](NapalmVFX*) { ++done; });
    EXPECT_FALSE(fx->StepTick());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(fx->ActiveParticleCount(), 0);
}

TEST_F(NapalmTest, HitQueryHidesElementalParticlesAfterFifteenHits) {
    for (bool elemental : {true, false}) {
        int seenMax = 0;
        // The second pass restarts the stream while particles of the first are still alive. Since
        // index 0 is the oldest, its hit count is right only if BeginStream drops the earlier
        // ones.
        fx->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 200.f}, 24.f, 90.f, 0.f, elemental, nullptr,
                        [&](Vec2, float radius, int, int maxHits) {
                            EXPECT_FLOAT_EQ(radius, 64.f);
                            seenMax = maxHits;
                            return 5;
                        });
        fx->StepTick();  // births
        fx->EndSpawn();
        // The birth step asks for no hits. These two steps bring 5 each, so at 10 the particle is
        // still visible, and the next one reaches the elemental limit of 15. A non-elemental
        // stream passes -1 and stays visible at the same count.
        fx->StepTick();
        fx->StepTick();
        EXPECT_GT(fx->LiveParticle(0).Color.a, 0.f);
        fx->StepTick();  // third hit tick: 15 hits
        EXPECT_EQ(fx->LiveParticle(0).Hits, 15);
        EXPECT_EQ(seenMax, elemental ? 15 : -1);
        if (elemental) {
            EXPECT_EQ(fx->LiveParticle(0).Color.a, 0.f);
            EXPECT_EQ(fx->LiveParticle(0).EndColor.a, 0.f);
        } else {
            EXPECT_GT(fx->LiveParticle(0).Color.a, 0.f);
        }
    }
}

TEST_F(NapalmTest, FullWindowDropsTheOldestAndNeverExceeds299) {
    // Speed 30 is the upper clamp and gives the shortest burst interval, 0.8, so it loads the
    // particle window as hard as a stream can.
    fx->BeginStream(NapalmVFX::StreamType::Ice, {240.f, 200.f}, 30.f, 90.f, 0.f, false);
    int peak = 0;
    for (int i = 0; i < 400; ++i) {
        fx->StepTick();
        peak = std::max(peak, fx->ActiveParticleCount());
        // Start plus count is the end of the window, so this bounds the storage positions in use
        // and not just the number alive. Over 400 ticks, many times a life of 37, the window has
        // to move.
        EXPECT_LE(fx->WindowStart() + fx->ActiveParticleCount(), 299);
        // Oldest first, all lives in order.
        for (int k = 1; k < fx->ActiveParticleCount(); ++k)
            ASSERT_LE(fx->LiveParticle(k - 1).Life, fx->LiveParticle(k).Life);
    }
    EXPECT_LE(peak, 299);
    EXPECT_GT(peak, 100);
}

TEST_F(NapalmTest, StreamLightFollowsAndIsReleased) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    fx->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 200.f}, 24.f, 90.f, 0.f, false);
    EXPECT_GE(fx->StreamLightHandle(), 0);
    // Kept in a local because the effect resets its own handle to -1 on completion, and the old
    // value is needed to show that the manager no longer resolves it.
    const int handle = fx->StreamLightHandle();
    fx->StepTick();
    EXPECT_EQ(fx->StreamLightHandle(), handle);  // updated in place
    fx->EndSpawn();
    while (fx->StepTick()) {
    }
    EXPECT_EQ(fx->StreamLightHandle(), -1);
    int slot = -1;
    EXPECT_FALSE(lights->TryResolveHandle(handle, slot));
}

}  // namespace
}  // namespace gv
