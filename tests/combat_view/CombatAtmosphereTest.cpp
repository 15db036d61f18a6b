// The battle's atmosphere: the motes of the level's biome over the field and the embers and
// ripples over its liquid tiles, stepped by the battle tick, frozen by a pause and cleared when
// the battle is replaced.
#include <gtest/gtest.h>

#include "CombatDriverFixture.h"
#include "combat_view/CombatAtmosphere.h"
#include "engine/render/MeshRenderer.h"
#include "simulation/BackgroundTileModel.h"
#include "vfx/AmbientBiomeParticlesVFX.h"
#include "vfx/BiomeLiquidAtmosphereVFX.h"

namespace gv::test {
namespace {

// Half sizes are 0.75 of the tile's, but at least 16: 100 by 60 gives 75 and 45, while 10 by 4
// would give 7.5 and 3 and is raised to 16 both ways. The a_lake3 row shows that a lake-like name
// alone is not enough.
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
        // Tile positions are fractions of the 480 by 800 field, so (0.25, 0.5) has its centre at
        // (120, 400).
        tile.X = 0.25f;
        tile.Y = 0.5f;
        tile.WidthDp = r.widthDp;
        tile.HeightDp = r.heightDp;
        const auto anchor = CombatAtmosphere::LiquidAnchorFor(tile);
        // Fatal on a mismatch, so the anchor is dereferenced only when the row expects one. Rows
        // without liquid stop at the next line and their zero sizes are never compared.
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
    // The driver's pause callback reads this local by reference, so it must outlive the driver,
    // which is destroyed at the end of the test.
    bool paused = false;
    CombatSceneController* driver = MakeDriver([&paused](CombatSceneController& d) {
        d.fallbackLevelId = "v_1";
        d.isScreenPaused = [&paused] { return paused; };
    });
    Step(2);
    ASSERT_TRUE(driver->IsInitialized());
    const CombatAtmosphere& atmosphere = driver->Atmosphere();
    // Kept as plain pointers to show later that a new battle reuses these two components instead
    // of making others.
    AmbientBiomeParticlesVFX* motes = atmosphere.Ambient();
    BiomeLiquidAtmosphereVFX* liquid = atmosphere.Liquid();
    ASSERT_NE(motes, nullptr);
    ASSERT_NE(liquid, nullptr);
    EXPECT_EQ(motes->GetGameObject()->Parent(), driver->effectsRoot.Get());
    EXPECT_EQ(liquid->GetGameObject()->Parent(), driver->groundEffectsRoot.Get());
    EXPECT_EQ(motes->CurrentPreset(), BiomeAmbientPreset::Act3LavaEmbers);
    // The motes do not advance by themselves: the battle tick steps them, which is why a pause can
    // hold them still.
    EXPECT_TRUE(motes->UseExternalSimulationStep());
    ASSERT_FALSE(atmosphere.LiquidAnchors().empty()) << "the volcano map has lava";
    EXPECT_EQ(liquid->AnchorCount(), static_cast<int>(atmosphere.LiquidAnchors().size()));
    ASSERT_GT(motes->ActiveParticleCount(), 0);

    // A copy, so the later steps cannot change the value compared against. Movement on either axis
    // is enough.
    const AmbientParticleData before = motes->Particle(0);
    Step(3);
    const AmbientParticleData moved = motes->Particle(0);
    EXPECT_TRUE(moved.X != before.X || moved.Y != before.Y) << "the motes did not move with the ticks";
    paused = true;
    // The pause gets a few frames to take hold before the reference is taken; the five frames
    // after it must then leave the position exactly equal.
    Step(3);
    const AmbientParticleData frozen = motes->Particle(0);
    Step(5);
    EXPECT_EQ(motes->Particle(0).X, frozen.X);
    EXPECT_EQ(motes->Particle(0).Y, frozen.Y);
    paused = false;

    // The next battle: the same components, its own motes; a map without liquid has no anchors.
    driver->StartBattleSession("h_1", GameMode::Normal, nullptr);
    // The session was replaced without a step in between, so the preset and the anchors have to
    // change inside StartBattleSession itself.
    EXPECT_EQ(atmosphere.Ambient(), motes);
    EXPECT_EQ(atmosphere.Liquid(), liquid);
    EXPECT_EQ(motes->CurrentPreset(), BiomeAmbientPreset::Act1Fireflies);
    EXPECT_TRUE(atmosphere.LiquidAnchors().empty());
    EXPECT_EQ(liquid->AnchorCount(), 0);
    // Same level, other mode: h_1 gives fireflies in a normal battle and chaos motes in an
    // elemental one, so the mode can override the level's biome.
    driver->StartBattleSession("h_1", GameMode::Elemental, nullptr);
    EXPECT_EQ(motes->CurrentPreset(), BiomeAmbientPreset::TrialChaosMotes);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

// Every shipped map with liquid: one anchor per lava or lake tile, embers over lava and ripples
// over water only, and the liquid holds still while the battle is paused.
TEST_F(CombatAtmosphereTest, EachShippedLiquidMapBreathesOverEveryLiquidTileOfItsOwnKind) {
    // The number of lava and of oasis tiles expected on each map. No row has both, and the
    // particle check further down relies on that.
    struct Case {
        const char* level;
        int lava;
        int oasis;
    };
    // v_2: a lava field and a pool; v_1: three rivers; a_2: two lakes; h_1: none.
    for (const Case c : {Case{"v_2", 2, 0}, Case{"v_1", 3, 0}, Case{"a_2", 0, 2}, Case{"h_1", 0, 0}}) {
        SCOPED_TRACE(c.level);
        bool paused = false;
        CombatSceneController* driver = MakeDriver([&](CombatSceneController& d) {
            d.fallbackLevelId = c.level;
            d.isScreenPaused = [&paused] { return paused; };
        });
        Step(2);
        ASSERT_TRUE(driver->IsInitialized());
        int lava = 0, oasis = 0;
        // Counts the tiles through the same anchor rule the atmosphere uses. Checking these totals
        // first separates a changed map from a fault in the effect.
        for (const BackgroundTileModel& tile : driver->World()->BackgroundTiles)
            if (const auto anchor = CombatAtmosphere::LiquidAnchorFor(tile)) ++(anchor->IsOasis ? oasis : lava);
        ASSERT_EQ(lava, c.lava);
        ASSERT_EQ(oasis, c.oasis);
        BiomeLiquidAtmosphereVFX* liquid = driver->Atmosphere().Liquid();
        ASSERT_NE(liquid, nullptr);
        EXPECT_EQ(liquid->AnchorCount(), c.lava + c.oasis);
        ASSERT_NE(liquid->Renderer(), nullptr);
        // Without anchors the component still exists, but its renderer is off and it holds no
        // particles, as on h_1.
        EXPECT_EQ(liquid->Renderer()->Enabled(), c.lava + c.oasis > 0);
        EXPECT_EQ(liquid->ActiveParticleCount() > 0, c.lava + c.oasis > 0);
        for (int i = 0; i < liquid->ActiveParticleCount(); ++i) {
            const LiquidParticleKind kind = liquid->Particle(i).Kind;
            // Ripples and sparkles are the water kinds. As each map has one sort of liquid, every
            // particle must be of a water kind on a_2 and none may be on the lava maps.
            const bool waterKind = kind == LiquidParticleKind::OasisRipple || kind == LiquidParticleKind::OasisSparkle;
            EXPECT_EQ(waterKind, c.oasis > 0) << "particle " << i;
        }
        if (liquid->ActiveParticleCount() > 0) {
            // Age is compared as well as position, because it shows that a particle is being
            // stepped even where it hardly moves.
            LiquidParticleData before = liquid->Particle(0);
            Step(3);
            EXPECT_NE(liquid->Particle(0).Age, before.Age) << "the liquid did not move with the ticks";
            paused = true;
            Step(1);
            // Taken again after one paused frame, since the earlier copy is from before the liquid
            // moved.
            before = liquid->Particle(0);
            Step(10);
            EXPECT_EQ(liquid->Particle(0).Age, before.Age);
            EXPECT_EQ(liquid->Particle(0).X, before.X);
            EXPECT_EQ(liquid->Particle(0).Y, before.Y);
        }
        // Each round ends its own battle before the next driver is made and before the pause flag
        // it reads goes out of scope.
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}

}  // namespace
}  // namespace gv::test
