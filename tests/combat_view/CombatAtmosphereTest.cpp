// The battle's atmosphere: the motes of the level's biome over the field and the embers and
// ripples over its liquid tiles, stepped by the battle tick, frozen by a pause and cleared when
// the battle is replaced.
#include <gtest/gtest.h>

#include "CombatDriverFixture.h"
#include "combat_view/CombatAtmosphere.h"
#include "simulation/BackgroundTileModel.h"
#include "vfx/AmbientBiomeParticlesVFX.h"
#include "vfx/BiomeLiquidAtmosphereVFX.h"

namespace gv::test {
namespace {

TEST(CombatAtmosphereRules, OnlyLavaAndOasisWaterTilesGiveALiquidAnchor) {
    struct Row {
        const char* key;
        float widthDp, heightDp;
        bool liquid, oasis;
        float halfWidth, halfHeight;
    };
    const Row rows[] = {
        {"v_ground_lava", 100.f, 60.f, true, false, 75.f, 45.f},
        {"v_lava_ground3", 100.f, 60.f, true, false, 75.f, 45.f},
        {"a_lake1", 40.f, 80.f, true, true, 30.f, 60.f},
        {"a_lake2", 10.f, 4.f, true, true, 16.f, 16.f},  // small pools still get a 16 px anchor
        {"a_lake3", 40.f, 80.f, false, false, 0.f, 0.f},
        {"v_ground", 100.f, 60.f, false, false, 0.f, 0.f},
        {"", 100.f, 60.f, false, false, 0.f, 0.f},
    };
    for (const Row& r : rows) {
        BackgroundTileModel tile;
        tile.ResourceKey = r.key;
        tile.X = 0.25f;
        tile.Y = 0.5f;
        tile.WidthDp = r.widthDp;
        tile.HeightDp = r.heightDp;
        const auto anchor = CombatAtmosphere::LiquidAnchorFor(tile);
        ASSERT_EQ(anchor.has_value(), r.liquid) << r.key;
        if (!anchor) continue;
        EXPECT_EQ(anchor->IsOasis, r.oasis) << r.key;
        EXPECT_EQ(anchor->Center, engine::Vec2(120.f, 400.f)) << r.key;
        EXPECT_FLOAT_EQ(anchor->HalfWidth, r.halfWidth) << r.key;
        EXPECT_FLOAT_EQ(anchor->HalfHeight, r.halfHeight) << r.key;
    }
}

class CombatAtmosphereTest : public CombatDriverFixture {};

TEST_F(CombatAtmosphereTest, TheBiomeMotesAndLiquidEmbersRunWithTheBattleTickAndFreezeWithAPause) {
    bool paused = false;
    CombatSceneController* driver = MakeDriver([&paused](CombatSceneController& d) {
        d.fallbackLevelId = "v_1";
        d.isScreenPaused = [&paused] { return paused; };
    });
    Step(2);
    ASSERT_TRUE(driver->IsInitialized());
    const CombatAtmosphere& atmosphere = driver->Atmosphere();
    AmbientBiomeParticlesVFX* motes = atmosphere.Ambient();
    BiomeLiquidAtmosphereVFX* liquid = atmosphere.Liquid();
    ASSERT_NE(motes, nullptr);
    ASSERT_NE(liquid, nullptr);
    EXPECT_EQ(motes->GetGameObject()->Parent(), driver->effectsRoot.Get());
    EXPECT_EQ(liquid->GetGameObject()->Parent(), driver->groundEffectsRoot.Get());
    EXPECT_EQ(motes->CurrentPreset(), BiomeAmbientPreset::Act3LavaEmbers);
    EXPECT_TRUE(motes->UseExternalSimulationStep());
    ASSERT_FALSE(atmosphere.LiquidAnchors().empty()) << "the volcano map has lava";
    EXPECT_EQ(liquid->AnchorCount(), static_cast<int>(atmosphere.LiquidAnchors().size()));
    ASSERT_GT(motes->ActiveParticleCount(), 0);

    const AmbientParticleData before = motes->Particle(0);
    Step(3);
    const AmbientParticleData moved = motes->Particle(0);
    EXPECT_TRUE(moved.X != before.X || moved.Y != before.Y) << "the motes did not move with the ticks";
    paused = true;
    Step(3);
    const AmbientParticleData frozen = motes->Particle(0);
    Step(5);
    EXPECT_EQ(motes->Particle(0).X, frozen.X);
    EXPECT_EQ(motes->Particle(0).Y, frozen.Y);
    paused = false;

    // The next battle: the same components, its own motes; a map without liquid has no anchors.
    driver->StartBattleSession("h_1", GameMode::Normal, nullptr);
    EXPECT_EQ(atmosphere.Ambient(), motes);
    EXPECT_EQ(atmosphere.Liquid(), liquid);
    EXPECT_EQ(motes->CurrentPreset(), BiomeAmbientPreset::Act1Fireflies);
    EXPECT_TRUE(atmosphere.LiquidAnchors().empty());
    EXPECT_EQ(liquid->AnchorCount(), 0);
    driver->StartBattleSession("h_1", GameMode::Elemental, nullptr);
    EXPECT_EQ(motes->CurrentPreset(), BiomeAmbientPreset::TrialChaosMotes);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

}  // namespace
}  // namespace gv::test
