// The battle's air: the biome's drifting motes and the heat or ripples over lava and oasis
// water, made by the driver at battle start, stepped by the battle tick and frozen by its pause.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "CombatDriverFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "simulation/BackgroundTileModel.h"
#include "vfx/AmbientBiomeParticlesVFX.h"
#include "vfx/BiomeLiquidAtmosphereVFX.h"

namespace gv::test {
namespace {

BackgroundTileModel Tile(const std::string& key, float x, float y, float widthDp, float heightDp) {
    BackgroundTileModel tile;
    tile.ResourceKey = key;
    tile.X = x;
    tile.Y = y;
    tile.WidthDp = widthDp;
    tile.HeightDp = heightDp;
    return tile;
}

TEST(CombatLiquidAnchorRules, LavaAndOasisWaterTilesBreatheOverTheirOwnStretch) {
    struct Case {
        const char* key;
        float x, y, widthDp, heightDp;
        bool liquid;
        bool oasis;
        float cx, cy, halfWidth, halfHeight;
    };
    const Case cases[] = {
        {"v_ground_lava", 0.5f, 0.25f, 200.f, 100.f, true, false, 240.f, 200.f, 150.f, 75.f},
        {"v_lava_ground_river", 0.1f, 0.9f, 80.f, 40.f, true, false, 48.f, 720.f, 60.f, 30.f},
        {"v_lava_ground_pool", 0.f, 0.f, 10.f, 30.f, true, false, 0.f, 0.f, 16.f, 22.5f},  // thin: 16 a side
        {"a_lake1", 0.25f, 0.5f, 100.f, 20.f, true, true, 120.f, 400.f, 75.f, 16.f},
        {"a_lake2", 1.f, 1.f, 0.f, 0.f, true, true, 480.f, 800.f, 16.f, 16.f},
        {"a_ground", 0.5f, 0.5f, 320.f, 320.f, false, false, 0, 0, 0, 0},
        {"v_lava", 0.5f, 0.5f, 100.f, 100.f, false, false, 0, 0, 0, 0},  // not a lava ground key
        {"a_lake3", 0.5f, 0.5f, 100.f, 100.f, false, false, 0, 0, 0, 0},
        {"", 0.5f, 0.5f, 100.f, 100.f, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::optional<LiquidAnchor> anchor =
            CombatSceneController::LiquidAnchorForTile(Tile(c.key, c.x, c.y, c.widthDp, c.heightDp));
        ASSERT_EQ(anchor.has_value(), c.liquid);
        if (!anchor) continue;
        EXPECT_EQ(anchor->IsOasis, c.oasis);
        EXPECT_FLOAT_EQ(anchor->Center.x, c.cx);
        EXPECT_FLOAT_EQ(anchor->Center.y, c.cy);
        EXPECT_FLOAT_EQ(anchor->HalfWidth, c.halfWidth);
        EXPECT_FLOAT_EQ(anchor->HalfHeight, c.halfHeight);
    }
}

class CombatAtmosphereTest : public CombatDriverFixture {
protected:
    CombatSceneController* Battle(const std::string& level, GameMode mode = GameMode::Normal) {
        CombatSceneController* driver = MakeDriver([&](CombatSceneController& d) {
            d.fallbackLevelId = level;
            d.fallbackGameMode = mode;
            d.isScreenPaused = [this] { return paused; };
        });
        Step(2);
        return driver;
    }

    static int LiquidTilesOf(const WorldModel& world, bool oasis) {
        int n = 0;
        for (const BackgroundTileModel& tile : world.BackgroundTiles)
            if (const auto anchor = CombatSceneController::LiquidAnchorForTile(tile); anchor && anchor->IsOasis == oasis) ++n;
        return n;
    }

    static bool SameParticle(const LiquidParticleData& a, const LiquidParticleData& b) {
        return a.X == b.X && a.Y == b.Y && a.Age == b.Age;
    }

    bool paused = false;
};

TEST_F(CombatAtmosphereTest, ALavaBattleGlowsOverEveryLavaTileAndAnOasisBattleRipplesOverItsWater) {
    struct Case {
        const char* level;
        int lava;
        int oasis;
    };
    // The shipped maps: v_2 has a lava field and a pool, v_1 three rivers, a_2 two lakes, h_1 none.
    for (const Case c : {Case{"v_2", 2, 0}, Case{"v_1", 3, 0}, Case{"a_2", 0, 2}, Case{"h_1", 0, 0}}) {
        SCOPED_TRACE(c.level);
        CombatSceneController* driver = Battle(c.level);
        ASSERT_TRUE(driver->IsInitialized());
        ASSERT_EQ(LiquidTilesOf(*driver->World(), false), c.lava);
        ASSERT_EQ(LiquidTilesOf(*driver->World(), true), c.oasis);
        BiomeLiquidAtmosphereVFX* liquid = driver->LiquidAtmosphere();
        ASSERT_NE(liquid, nullptr);
        EXPECT_EQ(liquid->GetGameObject()->GetTransform()->Parent(), driver->groundEffectsRoot->GetTransform());
        EXPECT_EQ(liquid->AnchorCount(), c.lava + c.oasis);
        EXPECT_EQ(liquid->ActiveParticleCount() > 0, c.lava + c.oasis > 0);
        ASSERT_NE(liquid->Renderer(), nullptr);
        EXPECT_EQ(liquid->Renderer()->Enabled(), c.lava + c.oasis > 0);
        for (int i = 0; i < liquid->ActiveParticleCount(); ++i) {
            const LiquidParticleKind kind = liquid->Particle(i).Kind;
            const bool oasisKind = kind == LiquidParticleKind::OasisRipple || kind == LiquidParticleKind::OasisSparkle;
            EXPECT_EQ(oasisKind, c.oasis > 0) << "particle " << i;
        }
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}

TEST_F(CombatAtmosphereTest, TheAirMovesWithTheBattleTickAndFreezesWithItsPause) {
    CombatSceneController* driver = Battle("v_2");
    BiomeLiquidAtmosphereVFX* liquid = driver->LiquidAtmosphere();
    AmbientBiomeParticlesVFX* ambient = driver->AmbientParticles();
    ASSERT_NE(liquid, nullptr);
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->CurrentPreset(), BiomeAmbientPreset::Act3LavaEmbers);
    ASSERT_GT(liquid->ActiveParticleCount(), 0);

    LiquidParticleData before = liquid->Particle(0);
    Step(5);
    EXPECT_FALSE(SameParticle(before, liquid->Particle(0)));

    paused = true;
    Step(1);  // the pause is taken up at the start of the frame
    before = liquid->Particle(0);
    const AmbientParticleData ambientBefore = ambient->Particle(0);
    Step(20);
    EXPECT_TRUE(SameParticle(before, liquid->Particle(0)));
    EXPECT_EQ(ambient->Particle(0).X, ambientBefore.X);
    EXPECT_EQ(ambient->Particle(0).Y, ambientBefore.Y);

    paused = false;
    Step(5);
    EXPECT_FALSE(SameParticle(before, liquid->Particle(0)));
    EXPECT_FALSE(ambient->Particle(0).X == ambientBefore.X && ambient->Particle(0).Y == ambientBefore.Y);
}

TEST_F(CombatAtmosphereTest, TheNextBattleReusesTheAtmosphereAndShowsOnlyItsOwnLiquid) {
    CombatSceneController* driver = Battle("a_2");
    BiomeLiquidAtmosphereVFX* liquid = driver->LiquidAtmosphere();
    ASSERT_NE(liquid, nullptr);
    EXPECT_EQ(liquid->AnchorCount(), 2);
    EXPECT_EQ(driver->AmbientParticles()->CurrentPreset(), BiomeAmbientPreset::Act2DesertDust);

    driver->StartBattleSession("h_1", GameMode::Normal, nullptr);
    EXPECT_EQ(driver->LiquidAtmosphere(), liquid);
    EXPECT_EQ(engine::FindObjectsOfType<BiomeLiquidAtmosphereVFX>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AmbientBiomeParticlesVFX>(true).size(), 1u);
    EXPECT_EQ(liquid->AnchorCount(), 0);
    EXPECT_EQ(liquid->ActiveParticleCount(), 0);
    EXPECT_FALSE(liquid->Renderer()->Enabled());
    EXPECT_EQ(driver->AmbientParticles()->CurrentPreset(), BiomeAmbientPreset::Act1Fireflies);

    // An elemental battle breathes the trials' chaos motes whatever its biome.
    driver->StartBattleSession("v_2", GameMode::Elemental, nullptr);
    EXPECT_EQ(driver->AmbientParticles()->CurrentPreset(), BiomeAmbientPreset::TrialChaosMotes);
    EXPECT_EQ(liquid->AnchorCount(), 2);
}

}  // namespace
}  // namespace gv::test
