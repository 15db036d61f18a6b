/*
 * These tests check a particle layer that fills a box around the battle map with motes chosen by
 * level id. A preset fixes the particle count and, together with the particle's index, the ranges
 * its values are drawn from. SetPreset seeds the particles and StepSimulation moves them, until a
 * pause or Clear stops it. The scene tests share one instance that is made anew for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/AmbientBiomeParticlesVFX.h"

namespace gv {
namespace {

using P = BiomeAmbientPreset;

// The fixed random seed makes each run draw the same particles, and external stepping leaves all
// movement to the StepSimulation calls in the tests. The instance belongs to the scene, so the
// pointer is stale once the engine is reset.
class AmbientParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Random::InitState(77);
        vfx = AmbientBiomeParticlesVFX::EnsureInScene(nullptr);
        ASSERT_NE(vfx, nullptr);
        vfx->SetExternalSimulationStepping(true);
    }
    void TearDown() override { engine::ResetEngineForTests(); }
    AmbientBiomeParticlesVFX* vfx = nullptr;
};

// Matching ignores case, and an empty or unknown id falls back to the fireflies. Ids starting with
// "ch_" are told apart by the letter after it, so "ch_f_1" shares the lava preset with "v_4".
TEST(AmbientParticlesPresetTest, LevelIdPrefixesPickThePreset) {
    struct Case { const char* id; P preset; };
    const Case cases[] = {{"", P::Act1Fireflies},          {"h_1", P::Act1Fireflies},   {"a_2", P::Act2DesertDust},
                          {"A_2", P::Act2DesertDust},      {"v_4", P::Act3LavaEmbers},  {"ch_f_1", P::Act3LavaEmbers},
                          {"CH_I_3", P::TrialSnowstorm},   {"ch_d_2", P::TrialSpiritWisps},
                          {"ch_u", P::TrialChaosMotes},    {"x_9", P::Act1Fireflies}};
    for (const Case& c : cases) EXPECT_EQ(AmbientBiomeParticlesVFX::ResolvePresetFromLevelId(c.id), c.preset) << c.id;
}

TEST_F(AmbientParticlesTest, EachPresetSeedsItsCountWithinItsRanges) {
    struct Case { P preset; int count; };
    const Case cases[] = {{P::Act1Fireflies, 46}, {P::Act2DesertDust, 64},   {P::Act3LavaEmbers, 72},
                          {P::TrialSnowstorm, 126}, {P::TrialSpiritWisps, 54}, {P::TrialChaosMotes, 66}};
    for (const Case& c : cases) {
        vfx->SetPreset(c.preset);
        ASSERT_EQ(vfx->ActiveParticleCount(), c.count);
        EXPECT_TRUE(vfx->Renderer()->Enabled());
        int layers[3] = {0, 0, 0};
        for (int i = 0; i < c.count; ++i) {
            const AmbientParticleData& p = vfx->Particle(i);
            // The ranges depend on the index as well as the preset, because the snowstorm uses
            // different ones for each of its layers.
            const AmbientSeedRanges r = AmbientBiomeParticlesVFX::SeedRangesFor(c.preset, i);
            EXPECT_GE(p.X, -30.f);
            EXPECT_LE(p.X, 510.f);
            EXPECT_GE(p.Y, -80.f);
            EXPECT_LE(p.Y, 880.f);
            EXPECT_GE(p.Vx, r.VxMin);
            EXPECT_LE(p.Vx, r.VxMax);
            EXPECT_GE(p.Vy, r.VyMin);
            EXPECT_LE(p.Vy, r.VyMax);
            EXPECT_GE(p.Size, r.SizeMin);
            EXPECT_LE(p.Size, r.SizeMax);
            EXPECT_GE(p.BaseAlpha, r.AlphaMin);
            EXPECT_LE(p.BaseAlpha, r.AlphaMax);
            // Layer is used as an index here, so it has to stay within 0 to 2.
            ++layers[p.Layer];
        }
        if (c.preset == P::TrialSnowstorm) {
            // The snow layers are consecutive index blocks: 0 to 44, 45 to 89 and 90 to 125.
            // Particle 100 is thus in the last one, whose lowest alpha is 0.76.
            EXPECT_EQ(layers[0], 45);
            EXPECT_EQ(layers[1], 45);
            EXPECT_EQ(layers[2], 36);
            EXPECT_FLOAT_EQ(vfx->Particle(100).BaseAlpha, 0.76f);
        }
        // Quads past the count collapse to transparent points.
        const auto& colors = vfx->ParticleMesh()->Colors();
        // Each quad has four vertex colours, so count * 4 is the first vertex of the first unused
        // quad. The order of the cases matters too: the wisps use 54 quads right after the
        // snowstorm used 126, so quad 54 has to be blanked again.
        EXPECT_EQ(colors[static_cast<size_t>(c.count) * 4].a, 0.f);
    }
}

TEST(AmbientParticlesRangesTest, RangeTable) {
    struct Case { P preset; int index; float vxMin, vyMax, sizeMax, alphaMin; };
    // The snowstorm rows at 44, 45 and 90 sit on the layer borders, where an index off by one
    // would pick the wrong ranges.
    const Case cases[] = {{P::Act1Fireflies, 0, -10, 16, 15, 0.45f},   {P::Act2DesertDust, 0, 16, 6, 13, 0.22f},
                          {P::Act3LavaEmbers, 0, -12, 58, 13, 0.55f},  {P::TrialSnowstorm, 44, -24, -38, 9, 0.34f},
                          {P::TrialSnowstorm, 45, -42, -68, 14, 0.56f}, {P::TrialSnowstorm, 90, -72, -112, 20, 0.76f},
                          {P::TrialSpiritWisps, 0, -8, 32, 16, 0.4f},  {P::TrialChaosMotes, 0, -14, 28, 14, 0.42f}};
    for (const Case& c : cases) {
        const AmbientSeedRanges r = AmbientBiomeParticlesVFX::SeedRangesFor(c.preset, c.index);
        EXPECT_FLOAT_EQ(r.VxMin, c.vxMin);
        EXPECT_FLOAT_EQ(r.VyMax, c.vyMax);
        EXPECT_FLOAT_EQ(r.SizeMax, c.sizeMax);
        EXPECT_FLOAT_EQ(r.AlphaMin, c.alphaMin);
    }
    EXPECT_FLOAT_EQ(AmbientBiomeParticlesVFX::FlickerFor(P::TrialSnowstorm, 1.3f), 1.f);
    EXPECT_FLOAT_EQ(AmbientBiomeParticlesVFX::FlickerFor(P::Act1Fireflies, 0.f), 0.45f);
}

TEST_F(AmbientParticlesTest, StepsAreCappedWrapAtTheBoxAndStopAfterClear) {
    vfx->SetPreset(P::Act2DesertDust);
    // This has to be a copy, since the step below changes the particle in place.
    const AmbientParticleData before = vfx->Particle(0);
    vfx->StepSimulation(1.f);  // counts as 0.05 s
    const AmbientParticleData& after = vfx->Particle(0);
    EXPECT_NEAR(after.Phase, before.Phase + before.Freq * 0.05f, 1e-4f);
    EXPECT_NEAR(after.Y, before.Y + before.Vy * 0.05f, 1e-3f);

    // Desert dust blows right: run until particle 0 has passed maxX, then it stands at minX.
    bool wrapped = false;
    // The slowest dust moves at 16 units per second. Over 4000 steps of 1/60 s that is about 1066
    // units, nearly twice the 540 units between the sides of the box.
    for (int i = 0; i < 4000 && !wrapped; ++i) {
        const float x = vfx->Particle(0).X;
        const float y = vfx->Particle(0).Y;
        vfx->StepSimulation(1.f / 60.f);
        // Dust moves right by small amounts, so a jump of more than 100 to the left can only be
        // the wrap. It resets x alone; y goes on with its normal step.
        if (vfx->Particle(0).X < x - 100.f) {
            EXPECT_FLOAT_EQ(vfx->Particle(0).X, -30.f);
            EXPECT_NEAR(vfx->Particle(0).Y, y + vfx->Particle(0).Vy / 60.f, 1e-3f);
            wrapped = true;
        }
    }
    EXPECT_TRUE(wrapped);

    vfx->SetPaused(true);
    const float pausedX = vfx->Particle(3).X;
    vfx->StepSimulation(1.f / 60.f);
    EXPECT_FLOAT_EQ(vfx->Particle(3).X, pausedX);
    vfx->SetPaused(false);

    vfx->Clear();
    EXPECT_EQ(vfx->CurrentPreset(), P::None);
    EXPECT_FALSE(vfx->Renderer()->Enabled());
    // Clear leaves the particle data readable, which lets the test show that later steps no longer
    // move it.
    const float x3 = vfx->Particle(3).X;
    vfx->StepSimulation(1.f / 60.f);
    EXPECT_FLOAT_EQ(vfx->Particle(3).X, x3);
    vfx->SetPreset(P::Act1Fireflies);
    EXPECT_EQ(vfx->ActiveParticleCount(), 46);
    EXPECT_NE(vfx->Particle(3).X, x3);  // reseeded
    EXPECT_EQ(AmbientBiomeParticlesVFX::EnsureInScene(nullptr), vfx);
}

}  // namespace
}  // namespace gv
