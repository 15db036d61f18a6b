#pragma once
// Loads the shipped game data the way the boot does and lays one level into
// a battle world with its nav grid, for the data checks.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ai/NavGridManager.h"
#include "core/Enums.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "data/CatalogBuilder.h"
#include "engine/platform/Resources.h"
#include "levels/LevelLoader.h"
#include "simulation/WorldModel.h"

namespace gv::test {

class GameDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        Levels = CatalogBuilder::BuildLevelDatabase();
        Maps = CatalogBuilder::BuildLevelMapRegistry();
        Waves = CatalogBuilder::BuildWaveConfigDatabase();
        WorldMap = CatalogBuilder::BuildWorldMapDatabase();
        Spells = CatalogBuilder::BuildSpellDatabase();
    }
    static void TearDownTestSuite() {
        Levels.reset();
        Maps.reset();
        Waves.reset();
        WorldMap.reset();
        Spells.reset();
        engine::Resources::SetRoot("");
    }
    void SetUp() override {
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        GameConfig::ResetForTests();
        std::string sizes;
        ASSERT_TRUE(engine::Resources::LoadText("RawData/size_config", sizes));
        RealSizeManager::InitializeFromJson(sizes);
    }
    void TearDown() override {
        RealSizeManager::Clear();
        GameConfig::ResetForTests();
    }

    static std::string ReadResource(const std::string& path) {
        std::string text;
        engine::Resources::LoadText(path, text);
        return text;
    }

    // The level as a battle starts it: map laid into a fresh world, portals
    // placed, nav grid baked.
    static void LayOut(const LevelEntry& level, const LevelMapDataSO& map, WorldModel& world, NavGridManager& grid) {
        const LevelLoader loader(nullptr);
        loader.LoadLevelIntoWorld(&world, &level, &map, GameMode::Normal, nullptr, &grid);
    }

    static inline std::shared_ptr<LevelDatabaseSO> Levels;
    static inline std::shared_ptr<LevelMapRegistrySO> Maps;
    static inline std::shared_ptr<WaveConfigDatabaseSO> Waves;
    static inline std::shared_ptr<WorldMapDatabaseSO> WorldMap;
    static inline std::shared_ptr<SpellDatabaseSO> Spells;
};

}  // namespace gv::test
