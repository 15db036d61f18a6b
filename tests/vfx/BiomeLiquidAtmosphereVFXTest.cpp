/*
 * Checks how liquid tiles become a bounded set of particles and how each particle ages and is
 * reborn at its tile. ConfigureAnchors fills the effect, StepSimulation moves time, and the
 * assertions read particles, mesh and renderer back. The shape checks need no scene, because
 * ShapeAt works from a particle and a life fraction alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/BiomeLiquidAtmosphereVFX.h"

namespace gv {
namespace {

using Kind = LiquidParticleKind;

class LiquidAtmosphereTest : public ::testing::Test {
protected:
    // The reset comes before the seed and the effect, so neither carries state over from an
    // earlier test. External stepping leaves ageing to the explicit StepSimulation calls.
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Random::InitState(5);
        vfx = BiomeLiquidAtmosphereVFX::EnsureInScene(nullptr);
        vfx->SetExternalSimulationStepping(true);
    }
    void TearDown() override { engine::ResetEngineForTests(); }
    static std::vector<LiquidAnchor> Tiles(int n, bool oasis) {
        std::vector<LiquidAnchor> tiles;
        for (int i = 0; i < n; ++i)
            tiles.emplace_back(engine::Vec2{40.f + 12.f * i, 300.f + 8.f * i}, 48.f, 32.f, oasis);
        return tiles;
    }
    int CountAt(int anchor) const {
        int n = 0;
        for (int i = 0; i < vfx->ActiveParticleCount(); ++i) n += vfx->Particle(i).AnchorIndex == anchor ? 1 : 0;
        return n;
    }
    BiomeLiquidAtmosphereVFX* vfx = nullptr;
};

TEST_F(LiquidAtmosphereTest, ParticlesPerMapByTileCount) {
    struct Case { int tiles, perAnchor, total, lastAnchorCount; };
    // Each tile gets 14 particles while the total fits in 140; beyond that the share is 140 /
    // tiles rounded down, but not below 5. Eleven tiles get 12 each, 132 in all. Thirty tiles
    // would get 4, are raised to 5, and the 140 run out after 28 tiles, so the last tile has none.
    // Forty tiles are also cut to 32 anchors.
    const Case cases[] = {{1, 14, 14, 14}, {2, 14, 28, 14}, {10, 14, 140, 14}, {11, 12, 132, 12},
                          {20, 7, 140, 7}, {28, 5, 140, 5}, {30, 5, 140, 0},   {40, 5, 140, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BiomeLiquidAtmosphereVFX::ParticlesPerAnchor(c.tiles), c.perAnchor) << c.tiles;
        vfx->ConfigureAnchors(Tiles(c.tiles, false));
        EXPECT_EQ(vfx->AnchorCount(), std::min(c.tiles, 32)) << c.tiles;
        EXPECT_EQ(vfx->ActiveParticleCount(), c.total) << c.tiles;
        EXPECT_EQ(CountAt(vfx->AnchorCount() - 1), c.lastAnchorCount) << c.tiles;
        EXPECT_TRUE(vfx->Renderer()->Enabled());
    }
    // An empty list is valid input: it drops the particles and switches the renderer off.
    vfx->ConfigureAnchors({});
    EXPECT_EQ(vfx->ActiveParticleCount(), 0);
    EXPECT_FALSE(vfx->Renderer()->Enabled());
}

TEST_F(LiquidAtmosphereTest, KindsPerTileAndSeedRanges) {
    const LiquidAnchor lava{{100.f, 200.f}, 60.f, 40.f, false};
    vfx->ConfigureAnchors(std::vector<LiquidAnchor>{lava});
    int pulses = 0, embers = 0;
    // A single tile receives the full 14 particles, so this fixed bound stays inside the active
    // range.
    for (int i = 0; i < 14; ++i) {
        const LiquidParticleData& p = vfx->Particle(i);
        if (p.Kind == Kind::LavaHeatPulse) {
            ++pulses;
            EXPECT_FLOAT_EQ(p.StartSize, 10.f);  // 0.22 x 40 = 8.8 raised to 10
            EXPECT_FLOAT_EQ(p.EndSize, 14.5f);
        } else {
            ++embers;
            EXPECT_GE(p.Vy, 16.f);
            EXPECT_LE(p.Vy, 38.f);
            EXPECT_GE(p.Lifetime, 1.05f);
            EXPECT_LE(p.Lifetime, 2.05f);
            // Seeded mid-flow: moved along its drift by its age.
            EXPECT_LE(p.Y, 200.f + 0.18f * 40.f + (p.Vy + 1e-3f) * p.Age);
        }
        // The seeded age must lie within the lifetime, so that no particle starts out already
        // expired.
        EXPECT_GE(p.Age, 0.f);
        EXPECT_LE(p.Age, p.Lifetime);
    }
    EXPECT_EQ(pulses, 1);
    EXPECT_EQ(embers, 13);

    vfx->ConfigureAnchors(Tiles(1, true));
    int ripples = 0, sparkles = 0;
    for (int i = 0; i < 14; ++i) {
        ripples += vfx->Particle(i).Kind == Kind::OasisRipple ? 1 : 0;
        sparkles += vfx->Particle(i).Kind == Kind::OasisSparkle ? 1 : 0;
        if (vfx->Particle(i).Kind == Kind::OasisRipple) {
            EXPECT_GE(vfx->Particle(i).EndSize, 16.f);
            EXPECT_LE(vfx->Particle(i).EndSize, 34.f);
        }
    }
    EXPECT_EQ(ripples, 7);
    EXPECT_EQ(sparkles, 7);
    // Ripples sample the ring cell of the atlas, sparkles the glow cell.
    const auto& uvs = vfx->ParticleMesh()->UVs();
    // Each particle owns four vertices: index 0 is a corner of particle 0, a ripple, while 4 and 5
    // are corners of particle 1, a sparkle. The 0.005 inset keeps both cells clear of their shared
    // edge at 0.5.
    EXPECT_FLOAT_EQ(uvs[0].x, 0.505f);
    EXPECT_FLOAT_EQ(uvs[4].x, 0.005f);
    EXPECT_FLOAT_EQ(uvs[5].x, 0.495f);
}

TEST(LiquidShapeTest, ShapeTable) {
    LiquidParticleData ripple;
    ripple.Kind = Kind::OasisRipple;
    ripple.StartSize = 6.f;
    ripple.EndSize = 26.f;
    const LiquidQuadShape r = BiomeLiquidAtmosphereVFX::ShapeAt(ripple, 0.5f);
    // At half life the ripple has done three quarters of its growth: 6 + 0.75 x 20 = 21. Its half
    // height is 0.46 x 21 = 9.66, which gives a flattened ring.
    EXPECT_FLOAT_EQ(r.HalfWidth, 6.f + 0.75f * 20.f);
    EXPECT_FLOAT_EQ(r.HalfHeight, 0.46f * r.HalfWidth);

    LiquidParticleData ember;
    ember.Kind = Kind::LavaEmber;
    ember.StartSize = 6.f;
    ember.EndSize = 2.f;
    struct Case { float t, size, envelope; };
    // Size runs linearly from 6 to 2, so t = 0.11 gives 6 - 0.11 x 4 = 5.56. The envelope climbs
    // to 1 at t = 0.22 and is back at 0 when life ends.
    const Case cases[] = {{0.f, 6.f, 0.f}, {0.11f, 5.56f, 0.5f}, {0.22f, 5.12f, 1.f}, {1.f, 2.f, 0.f}};
    for (const Case& c : cases) {
        const LiquidQuadShape s = BiomeLiquidAtmosphereVFX::ShapeAt(ember, c.t);
        EXPECT_NEAR(s.HalfWidth, c.size, 1e-4f) << c.t;
        EXPECT_NEAR(s.Envelope, c.envelope, 1e-4f) << c.t;
    }
    LiquidParticleData sparkle;
    sparkle.Kind = Kind::OasisSparkle;
    sparkle.StartSize = 3.f;
    sparkle.EndSize = 9.f;
    const LiquidQuadShape mid = BiomeLiquidAtmosphereVFX::ShapeAt(sparkle, 0.5f);
    EXPECT_NEAR(mid.HalfWidth, 9.f, 1e-5f);
    EXPECT_NEAR(mid.Envelope, 1.f, 1e-5f);
}

TEST_F(LiquidAtmosphereTest, ParticlesAreRebornAtTheirTileAndStepsAreCapped) {
    vfx->ConfigureAnchors(Tiles(2, true));
    // Find the particle nearest its end, then step past it.
    const int i = 3;
    // This has to be a copy: a reference would follow the live particle and the comparison below
    // could not see its age drop.
    const LiquidParticleData before = vfx->Particle(i);
    int steps = 0;
    // Rebirth shows as an age below the starting one. The limit of 400 steps, about 6.7 s, ends
    // the loop if that does not happen.
    while (vfx->Particle(i).Age >= before.Age && steps < 400) {
        vfx->StepSimulation(1.f / 60.f);
        ++steps;
    }
    const LiquidParticleData& reborn = vfx->Particle(i);
    EXPECT_FLOAT_EQ(reborn.Age, 0.f);
    EXPECT_EQ(reborn.AnchorIndex, before.AnchorIndex);
    EXPECT_EQ(reborn.Kind, before.Kind);
    EXPECT_EQ(vfx->ActiveParticleCount(), 28);

    const float age = vfx->Particle(0).Age;
    vfx->StepSimulation(1.f);
    // The 1 s step counts as 0.05 s at most. Particle 0 has therefore aged by exactly that much,
    // or reached its end and restarted at 0.
    EXPECT_TRUE(vfx->Particle(0).Age == 0.f || std::fabs(vfx->Particle(0).Age - (age + 0.05f)) < 1e-4f);
    vfx->SetPaused(true);
    const float pausedAge = vfx->Particle(1).Age;
    vfx->StepSimulation(1.f / 60.f);
    EXPECT_FLOAT_EQ(vfx->Particle(1).Age, pausedAge);

    vfx->Clear();
    EXPECT_EQ(vfx->AnchorCount(), 0);
    EXPECT_FALSE(vfx->Renderer()->Enabled());
}

}  // namespace
}  // namespace gv
