/*
 * Tests of level maps and the registry that holds them. A map is parsed from one JSON text into a
 * flat list of placed objects, which can be filtered by type. The registry takes many named texts,
 * keeps the maps that parse and have an id, and warns under the text's name for each one it skips.
 * It then finds maps by level id, including ones pushed to its list later.
 */
#include <gtest/gtest.h>

#include "CatalogFixtures.h"
#include "data/LevelMapRegistrySO.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

using test::ReadCatalogFixture;

TEST(LevelMapTest, ReadsEveryFieldOfAMapObject) {
    auto map = LevelMapDataSO::FromJson(ReadCatalogFixture("map_h_1.json"), "RawData/Levels/h_1");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->levelId, "h_1");
    EXPECT_EQ(map->sourceFile, "h_1.lcfg");
    ASSERT_EQ(map->objects.size(), 5u);

    const MapObjectEntry& tile = map->objects[0];
    EXPECT_EQ(tile.objectType, 1);
    EXPECT_TRUE(tile.repeatTexture);
    EXPECT_TRUE(tile.canWalkThrough);
    EXPECT_EQ(tile.WidthDp(), 640);

    const MapObjectEntry& building = map->objects[1];
    EXPECT_FLOAT_EQ(building.normX, 0.3f);
    EXPECT_FLOAT_EQ(building.normY, 0.1f);
    // The stored y counts from the opposite edge, so the top-down value is 1 - 0.1 = 0.9.
    EXPECT_FLOAT_EQ(building.NormYTopDown(), 0.9f);
    EXPECT_FLOAT_EQ(building.rotation, 15.5f);
    EXPECT_EQ(building.textureName, "h_house1");
    EXPECT_TRUE(building.flipX);
    EXPECT_FALSE(building.flipY);
    EXPECT_TRUE(building.animCycle);
    EXPECT_EQ(building.animIndex, 200);
    EXPECT_EQ(building.WidthDp(), 66);
    EXPECT_EQ(building.HeightDp(), 1);

    // Truncation is toward zero, also for negative sizes.
    EXPECT_EQ(map->objects[3].WidthDp(), 2);
    EXPECT_EQ(map->objects[3].HeightDp(), -2);
}

TEST(LevelMapTest, GetByObjectTypeKeepsMapOrder) {
    auto map = LevelMapDataSO::FromJson(ReadCatalogFixture("map_h_1.json"), "RawData/Levels/h_1");
    ASSERT_NE(map, nullptr);
    auto enterPoints = map->GetByObjectType(11);
    ASSERT_EQ(enterPoints.size(), 2u);
    EXPECT_FLOAT_EQ(enterPoints[0].normX, 0.2f);
    EXPECT_FLOAT_EQ(enterPoints[1].normX, 0.8f);
    // A type that no object has gives an empty list, not an error.
    EXPECT_TRUE(map->GetByObjectType(12).empty());
}

TEST(LevelMapTest, RegistryIndexesMapsAndSkipsBadOnes) {
    LevelMapRegistrySO registry;
    test::LogCapture log;
    // Two of the four texts are good. "noid" has no level id to be found by, and "broken" has a
    // string for a number; neither may stop the others from loading. "h_2" has no objects key,
    // which is allowed.
    registry.LoadFromJsonTexts({
        {"RawData/Levels/h_1", ReadCatalogFixture("map_h_1.json")},
        {"RawData/Levels/h_2", R"({"levelId": "h_2", "sourceFile": "second.lcfg"})"},
        {"RawData/Levels/noid", R"({"sourceFile": "x.lcfg", "objects": []})"},
        {"RawData/Levels/broken", R"({"levelId": "h_3", "objects": [{"normX": "left"}]})"},
    });
    ASSERT_EQ(registry.maps.size(), 2u);
    EXPECT_EQ(log.Warnings("RawData/Levels/noid"), 1);
    EXPECT_EQ(log.Warnings("RawData/Levels/broken"), 1);
    // The total equals the two warnings above, so the good texts logged none.
    EXPECT_EQ(log.Warnings(), 2);

    auto h2 = registry.Get("h_2");
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(h2->sourceFile, "second.lcfg");
    EXPECT_TRUE(h2->objects.empty());
    EXPECT_EQ(registry.Get("h_3"), nullptr);
    EXPECT_EQ(registry.Get(""), nullptr);

    auto added = std::make_shared<LevelMapDataSO>();
    added->levelId = "a_1";
    // The registry has already answered lookups by now, so it must notice that its list has grown.
    registry.maps.push_back(added);
    EXPECT_EQ(registry.Get("a_1"), added);
}

TEST(LevelMapTest, NullKeysReadAsEmpty) {
    auto map = LevelMapDataSO::FromJson(R"({"levelId": "h_4", "sourceFile": null, "objects": null})", "m");
    ASSERT_NE(map, nullptr);
    // A null source file is filled in from the level id plus ".lcfg", just as if the key were
    // absent.
    EXPECT_EQ(map->sourceFile, "h_4.lcfg");
    EXPECT_TRUE(map->objects.empty());
}

}  // namespace
}  // namespace gv
