#pragma once
// Loads the shipped game data the way the boot does and lays one level map
// into a battle world with its nav grid, for the data checks.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ai/BuildingObstacleEntity.h"
#include "ai/NavGridManager.h"
#include "ai/TargetHouseEntity.h"
#include "core/Enums.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "data/CatalogBuilder.h"
#include "engine/platform/Resources.h"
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

    // Ground, obstacles, houses and markers of a map in a fresh world, grid baked.
    static void LayOut(const LevelMapDataSO& map, WorldModel& world, NavGridManager& grid) {
        world.Reset();
        world.LoadStaticMapGeometry(&map);
        for (const MapObjectEntry& o : map.objects) {
            const auto type = static_cast<MapObjectConfigType>(o.objectType);
            std::shared_ptr<BaseModel> entity;
            if (type == MapObjectConfigType::Building) {
                entity = std::make_shared<BuildingObstacleEntity>(o.textureName, static_cast<float>(o.WidthDp()),
                                                                  static_cast<float>(o.HeightDp()), o.animCycle,
                                                                  o.animIndex, 1);
                world.Buildings.push_back(entity);
            } else if (type == MapObjectConfigType::TargetHouse) {
                entity = std::make_shared<TargetHouseEntity>(o.textureName, static_cast<float>(o.WidthDp()),
                                                             static_cast<float>(o.HeightDp()), nullptr, 1);
                world.TargetHouses.push_back(entity);
            } else {
                continue;
            }
            entity->Id = world.AllocateEntityId();
            entity->X = o.normX;
            entity->Y = o.normY;
            entity->FlipX = o.flipX;
            entity->FlipY = o.flipY;
            entity->RotationDeg = o.rotation;
            entity->OnAddedToWorld(&world);
        }
        grid.BakeGrid(&world);
    }

    static inline std::shared_ptr<LevelDatabaseSO> Levels;
    static inline std::shared_ptr<LevelMapRegistrySO> Maps;
    static inline std::shared_ptr<WaveConfigDatabaseSO> Waves;
    static inline std::shared_ptr<WorldMapDatabaseSO> WorldMap;
    static inline std::shared_ptr<SpellDatabaseSO> Spells;
};

}  // namespace gv::test
