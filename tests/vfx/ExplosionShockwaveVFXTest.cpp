/*
 * Checks a particle ring effect: its preset table, seeding, movement, callbacks and clean-up.
 * PlayPreset takes counts, speeds and light values from a table row, while PlayCustom gets them as
 * arguments. Both seed the particles, and StepTick then moves them, reports the squared distance
 * of the ring and ends the run with a completion callback. A probe replaces the random speed and
 * offset where a test needs exact numbers. The lighting manager, the decal pool and the random
 * generator are shared state, so the fixture resets or seeds them for each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using Shock = ExplosionShockwaveVFX;
using engine::Vec2;

TEST(ExplosionRulesTest, PresetTable) {
    struct Row {
        int preset, particles, life, school;
        float speed, radius, intensity, seconds, trauma, decal;
    };
    // The life in ticks decides the step counts further down: a life of 20 ends on step 21 and one
    // of 60 on step 61.
    const Row rows[] = {{0, 100, 20, 1, 0.8f, 155.f, 1.15f, 0.28f, 0.16f, 56.f},
                        {1, 300, 60, 1, 1.f, 240.f, 1.45f, 0.52f, 0.36f, 112.f},
                        {2, 300, 60, 2, 1.f, 250.f, 1.35f, 0.56f, 0.38f, 122.f},
                        {3, 300, 60, 3, 1.f, 250.f, 1.4f, 0.56f, 0.38f, 122.f}};
    for (const Row& r : rows) {
        Shock::PresetRow row;
        ASSERT_TRUE(Shock::TryGetPresetRow(r.preset, row));
        EXPECT_EQ(row.Particles, r.particles);
        EXPECT_EQ(row.LifeTicks, r.life);
        EXPECT_EQ(row.School, r.school);
        EXPECT_FLOAT_EQ(row.SpeedFactor, r.speed);
        EXPECT_FLOAT_EQ(row.LightRadius, r.radius);
        EXPECT_FLOAT_EQ(row.LightIntensity, r.intensity);
        EXPECT_FLOAT_EQ(row.LightSeconds, r.seconds);
        EXPECT_FLOAT_EQ(row.Trauma, r.trauma);
        EXPECT_FLOAT_EQ(row.DecalRadius, r.decal);
        EXPECT_FLOAT_EQ(row.EndColor.a, 0.f);  // every ring fades out completely
    }
    Shock::PresetRow row;
    // 4 and -1 lie just outside the table on either side; the lookup must refuse them and not read
    // past the rows.
    EXPECT_FALSE(Shock::TryGetPresetRow(4, row));
    EXPECT_FALSE(Shock::TryGetPresetRow(-1, row));
}

TEST(ExplosionRulesTest, SizeAndColourOverLife) {
    EXPECT_FLOAT_EQ(Shock::HalfSizeAt(0.f), 21.5f);
    EXPECT_FLOAT_EQ(Shock::HalfSizeAt(1.f), 12.f);
    // The first argument is the life left, so progress is 1 - left / total: 10 of 20 gives 0.5. A
    // negative rest counts as finished, which keeps size and colour from running past their end
    // values.
    EXPECT_FLOAT_EQ(Shock::LifeProgress(20, 20), 0.f);
    EXPECT_FLOAT_EQ(Shock::LifeProgress(10, 20), 0.5f);
    EXPECT_FLOAT_EQ(Shock::LifeProgress(-3, 20), 1.f);
    // The two colours are mixed linearly: halfway, green is (0.56 + 0.2) / 2 = 0.38 and alpha is
    // 0.56 / 2 = 0.28.
    const engine::Color c = Shock::ColorAt({1.f, 0.56f, 0.14f, 0.56f}, {1.f, 0.2f, 0.04f, 0.f}, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.38f);
    EXPECT_FLOAT_EQ(c.a, 0.28f);
}

class ExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
        // A fixed seed makes the random particles the same on each run, so a range check can't
        // fail just now and then.
        engine::Random::InitState(77);
        // The effect gets a parent because its ground circle is laid under that parent, not under
        // the effect itself.
        root = engine::GameObject::Create("EffectsRoot");
        fx = engine::GameObject::Create("Explosion", root)->AddComponent<Shock>();
        fx->SetAutoStep(false);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
    }
    // Counts the step that returns false. The limit of 1000 turns an effect that doesn't end into
    // a wrong count instead of a hang.
    int RunToEnd() {
        int steps = 1;
        while (fx->StepTick() && steps < 1000) ++steps;
        return steps;
    }
    engine::GameObject* root = nullptr;
    Shock* fx = nullptr;
};

TEST_F(ExplosionTest, PresetLifetimesAndCompletionOnce) {
    struct Row {
        Shock::Preset preset;
        int particles, steps;
    };
    for (const Row& r : {Row{Shock::Preset::FireRain, 100, 21}, Row{Shock::Preset::Meteor, 300, 61},
                         Row{Shock::Preset::SoulOfIce, 300, 61}, Row{Shock::Preset::DeathSpirit, 300, 61}}) {
        int done = 0;
        fx->PlayPreset(r.preset, {240.f, 400.f}, nullptr, [&](Shock* s) {
            ++done;
            EXPECT_EQ(s, fx);
            // The effect must already be inactive when its completion runs; this is what lets a
            // callback start it again.
            EXPECT_FALSE(s->IsActive());
        });
        EXPECT_EQ(fx->ParticleCount(), r.particles);
        EXPECT_TRUE(fx->Renderer()->Enabled());
        EXPECT_EQ(RunToEnd(), r.steps);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(fx->Renderer()->Enabled());
        EXPECT_FALSE(fx->StepTick());
        EXPECT_EQ(done, 1);
    }
}

TEST_F(ExplosionTest, SeedingStaysInsideTheRuleRanges) {
    fx->PlayPreset(Shock::Preset::Meteor, {200.f, 300.f});
    for (int i = 0; i < fx->ParticleCount(); ++i) {
        const Vec2 d = fx->ParticlePosition(i) - Vec2{200.f, 300.f};
        EXPECT_GE(d.Length(), 2.f - 1e-3f);
        EXPECT_LE(d.Length(), 10.f + 1e-3f);
        const float speed = fx->ParticleVelocity(i).Length();
        // At speed factor 1 the speed lies between 8 and 10.
        EXPECT_GE(speed, 8.f - 1e-3f);
        EXPECT_LE(speed, 10.f + 1e-3f);
        // Flies straight outward.
        EXPECT_GT(d.x * fx->ParticleVelocity(i).x + d.y * fx->ParticleVelocity(i).y, 0.f);
    }
    fx->PlayPreset(Shock::Preset::FireRain, {200.f, 300.f});
    // The fire rain row has speed factor 0.8, so the fastest particle reaches 10 x 0.8 = 8.
    for (int i = 0; i < fx->ParticleCount(); ++i) EXPECT_LE(fx->ParticleVelocity(i).Length(), 8.f + 1e-3f);
    // Unused quads are collapsed, used quads carry the start colour.
    const auto& colors = fx->Mesh()->Colors();
    // The buffers keep room for 300 quads of four vertices whatever the preset uses. Fire rain
    // uses 100 quads, so vertex 400 is the first corner of the first unused one.
    EXPECT_EQ(colors.size(), 1200u);
    EXPECT_EQ(VfxMeshUtility::ToColor32(colors[0]), VfxMeshUtility::ToColor32({1.f, 0.56f, 0.14f, 0.56f}));
    EXPECT_EQ(colors[400].a, 0.f);
    EXPECT_EQ(fx->Mesh()->Vertices()[400], engine::Vec3{});
}

TEST_F(ExplosionTest, ColourAndSizeFollowTheLife) {
    fx->PlayCustom({100.f, 100.f}, 3, 10, 1.f, {1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 0.f}, nullptr);
    // Step n draws progress (n - 1) / 10, because the first step still shows the start state.
    for (int i = 0; i < 6; ++i) fx->StepTick();  // the sixth step draws t = 0.5
    const auto& colors = fx->Mesh()->Colors();
    EXPECT_EQ(VfxMeshUtility::ToColor32(colors[0]), (Color32{128, 0, 128, 128}));  // 127.5 rounds to even
    const auto& v = fx->Mesh()->Vertices();
    // Measuring the edge length and not the x extent keeps the check valid if a quad is rotated.
    const float side = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
    EXPECT_NEAR(side, 2.f * Shock::HalfSizeAt(0.5f), 1e-3f);
}

TEST_F(ExplosionTest, CountsAndLivesAreClamped) {
    // Zero particles and a zero life are both raised to 1, so the ring still draws one step before
    // the second one ends it.
    fx->PlayCustom({0.f, 0.f}, 0, 0, 1.f, {}, {}, nullptr);
    EXPECT_EQ(fx->ParticleCount(), 1);
    EXPECT_EQ(fx->MaxLifetime(), 1);
    EXPECT_TRUE(fx->StepTick());
    EXPECT_FALSE(fx->StepTick());
    fx->PlayCustom({0.f, 0.f}, 500, 5, 1.f, {}, {}, nullptr);
    EXPECT_EQ(fx->ParticleCount(), 300);
}

TEST_F(ExplosionTest, UnknownPresetPlaysNothing) {
    // The cast makes a preset value that the table doesn't hold. It must leave no decal behind
    // either, not merely no particles.
    fx->PlayPreset(static_cast<Shock::Preset>(4), {0.f, 0.f});
    EXPECT_FALSE(fx->IsActive());
    EXPECT_FALSE(fx->StepTick());
    EXPECT_EQ(ArcaneRuneDecalVFX::PooledActiveCount(), 0);
}

TEST_F(ExplosionTest, ProbeDrivesTheFirstParticleExactly) {
    fx->PlayPreset(Shock::Preset::SoulOfIce, {240.f, 400.f});
    // The arguments are speed and start offset. On a running effect the probe acts at once and
    // puts particle 0 at 6 px from the centre.
    fx->SetDeterministicProbe(9.f, 6.f);
    EXPECT_NEAR((fx->ParticlePosition(0) - Vec2{240.f, 400.f}).Length(), 6.f, 1e-4f);
    float lastSq = 0.f;
    fx->PlayPreset(Shock::Preset::SoulOfIce, {240.f, 400.f}, [&](Vec2, float sq) { lastSq = sq; });
    // Applied again because the second play seeds the ring anew.
    fx->SetDeterministicProbe(9.f, 6.f);
    for (int n = 1; n <= 5; ++n) {
        fx->StepTick();
        EXPECT_NEAR((fx->ParticlePosition(0) - Vec2{240.f, 400.f}).Length(), 6.f + 9.f * n, 1e-3f);
        // The callback reports the distance after the move, squared: step 1 gives (6 + 9)² = 225
        // and step 5 gives 51² = 2601.
        EXPECT_NEAR(lastSq, (6.f + 9.f * n) * (6.f + 9.f * n), 0.05f);
    }
    // The other particles still vary, between 0.94 and 1.04 times the probe speed.
    for (int i = 1; i < fx->ParticleCount(); ++i) {
        const float s = fx->ParticleVelocity(i).Length();
        EXPECT_GE(s, 9.f * 0.94f - 1e-3f);
        EXPECT_LE(s, 9.f * 1.04f + 1e-3f);
    }
}

TEST_F(ExplosionTest, PendingProbeIsUsedOnceAndZeroSpeedIsIgnored) {
    fx->SetDeterministicProbe(0.f, 5.f);
    fx->SetDeterministicProbe(4.f, -3.f);  // offset counts as 0
    fx->PlayCustom({50.f, 50.f}, 4, 10, 1.f, {}, {}, nullptr);
    EXPECT_NEAR((fx->ParticlePosition(0) - Vec2{50.f, 50.f}).Length(), 0.f, 1e-4f);
    // A speed of 4 lies below the random minimum of 8, so it can come from nothing but the probe.
    EXPECT_NEAR(fx->ParticleVelocity(0).Length(), 4.f, 1e-4f);
    fx->PlayCustom({50.f, 50.f}, 4, 10, 1.f, {}, {}, nullptr);
    EXPECT_GE(fx->ParticleVelocity(0).Length(), 8.f - 1e-3f);  // forgotten after one play
}

TEST_F(ExplosionTest, ShockwaveCallbackGetsTheSquaredDistance) {
    float got = -1.f;
    fx->PlayCustom({100.f, 100.f}, 1, 10, 1.f, {}, {}, nullptr, [&](Vec2 c, float sq) {
        EXPECT_EQ(c, (Vec2{100.f, 100.f}));
        got = sq;
    });
    fx->SetDeterministicProbe(5.f, 0.f);
    fx->StepTick();
    EXPECT_NEAR(got, 25.f, 1e-3f);
}

TEST_F(ExplosionTest, PresetFlashesLightShakesAndLaysADecal) {
    // Without a lighting manager: still plays, still lays its circle under the effect's parent.
    fx->PlayPreset(Shock::Preset::Meteor, {120.f, 500.f});
    EXPECT_TRUE(fx->IsActive());
    ASSERT_EQ(ArcaneRuneDecalVFX::PooledActiveCount(), 1);
    // The manager is made only after the first play, so that play's flash and shake can't enter
    // the numbers checked below.
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    const int before = lights->GetActivePointLightCount();
    fx->PlayPreset(Shock::Preset::DeathSpirit, {120.f, 500.f});
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
    EXPECT_FLOAT_EQ(lights->CurrentTrauma(), 0.38f);
    // Replaying the effect leaves the earlier circle in place, so two are active now.
    EXPECT_EQ(ArcaneRuneDecalVFX::PooledActiveCount(), 2);
    fx->PlayCustom({0.f, 0.f}, 5, 5, 1.f, {}, {}, nullptr);  // a custom ring has no light, shake or circle
    EXPECT_EQ(lights->GetActivePointLightCount(), before + 1);
    EXPECT_FLOAT_EQ(lights->CurrentTrauma(), 0.38f);
    EXPECT_EQ(ArcaneRuneDecalVFX::PooledActiveCount(), 2);
}

TEST_F(ExplosionTest, CompletionMayRestartTheSameEffect) {
    int restarts = 0;
    Shock::Completed again = [&](Shock* s) {
        // The restart passes no callback, and the counter would stop a third run in any case.
        if (++restarts < 2) s->PlayCustom({0.f, 0.f}, 2, 1, 1.f, {}, {}, nullptr);
    };
    fx->PlayCustom({0.f, 0.f}, 2, 1, 1.f, {}, {}, nullptr, nullptr, again);
    EXPECT_TRUE(fx->StepTick());
    // This step finishes the first run and therefore returns false, even though a new run has
    // begun inside it.
    EXPECT_FALSE(fx->StepTick());
    EXPECT_TRUE(fx->IsActive());  // restarted from inside its own callback
    EXPECT_TRUE(fx->StepTick());
    EXPECT_FALSE(fx->StepTick());
    EXPECT_FALSE(fx->IsActive());
}

TEST_F(ExplosionTest, DestroyOnCompleteRemovesTheObject) {
    fx->destroyOnComplete = true;
    // The reference is taken before the run ends, because afterwards neither fx nor its object may
    // be touched directly.
    engine::Ref<engine::GameObject> go = fx->GetGameObject();
    fx->PlayCustom({0.f, 0.f}, 1, 1, 1.f, {}, {}, nullptr);
    fx->StepTick();
    fx->StepTick();
    // Destruction may be carried out at once or merely requested; either one counts.
    EXPECT_TRUE(go.Get() == nullptr || go->IsDestroyRequested());
}

}  // namespace
}  // namespace gv
