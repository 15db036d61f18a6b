/*
 * Checks the builders that read resource files and return finished catalogs. Each test first
 * points the resource root at a folder, and the builders then find their files by fixed names or,
 * for single maps and waves, by a level id. A missing file gives an empty catalog without a
 * warning, while a damaged one is skipped with a warning. The asset catalogs can also be built in
 * two steps, with the parsing done on another thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <string_view>

#include "../support/LogCapture.h"
#include "data/AssetManifestLoader.h"
#include "data/CatalogBuilder.h"
#include "engine/platform/Resources.h"

namespace gv {
namespace {

// The resource root is shared by the whole process, so a test sets it before it builds and
// TearDown resets it for the next test.
class CatalogBuilderTest : public ::testing::Test {
protected:
    void UseRoot(const char* folder) {
        engine::Resources::SetRoot(std::string(GLV_TEST_DATA_DIR) + "/data_catalogs/" + folder);
    }
    void TearDown() override { engine::Resources::SetRoot(""); }
};

TEST_F(CatalogBuilderTest, BuildsEveryCatalogFromTheResources) {
    UseRoot("resources");
    test::LogCapture log;

    auto levels = CatalogBuilder::BuildLevelDatabase();
    ASSERT_NE(levels->Get("h_1"), nullptr);
    EXPECT_EQ(levels->Get("h_1")->orbPrice, 12);  // overlay applied
    EXPECT_EQ(levels->Get("h_1")->orbReward, 3);
    EXPECT_EQ(levels->GetChallengeLevels().size(), 1u);

    auto spells = CatalogBuilder::BuildSpellDatabase();
    ASSERT_NE(spells->GetBaseSpell(1, 11), nullptr);
    EXPECT_EQ(spells->GetBaseSpell(1, 11)->maxLevel, 2);
    EXPECT_TRUE(spells->GetBaseSpell(1, 11)->isUltimate);

    auto world = CatalogBuilder::BuildWorldMapDatabase();
    ASSERT_NE(world->Get("h_1"), nullptr);
    EXPECT_EQ(world->Get("h_1")->bounds, engine::Rect(0, 0, 10, 10));

    auto gestures = CatalogBuilder::BuildGestureLibrary();
    EXPECT_EQ(gestures->version, 2);
    EXPECT_NE(gestures->GetByName("ulti1"), nullptr);
    EXPECT_EQ(gestures->temporalSampleCount, 16);

    auto waves = CatalogBuilder::BuildWaveConfigDatabase();
    EXPECT_NE(waves->GetForLevel("h_1"), nullptr);

    // Maps from subfolders too; the truncated file is skipped with a warning.
    auto maps = CatalogBuilder::BuildLevelMapRegistry();
    // The two maps are h_1 and ch_f; the damaged file adds no entry and does not stop the others
    // from loading.
    EXPECT_EQ(maps->maps.size(), 2u);
    ASSERT_NE(maps->Get("h_1"), nullptr);
    EXPECT_EQ(maps->Get("h_1")->sourceFile, "h_1.lcfg");
    ASSERT_NE(maps->Get("ch_f"), nullptr);
    // A map is found by its level id and not by its file name: ch_f comes from fire_trials.lcfg.
    EXPECT_EQ(maps->Get("ch_f")->sourceFile, "fire_trials.lcfg");
    EXPECT_EQ(log.Warnings("RawData/Levels/broken"), 1);
    // The total matches the single warning above, so the other catalogs built so far were read
    // without one.
    EXPECT_EQ(log.Warnings(), 1);

    auto assets = CatalogBuilder::BuildAssetCatalogs();
    EXPECT_NE(assets.sprites->GetSprite("orb_bg"), nullptr);
    EXPECT_NE(assets.audio->GetClip("slayer"), nullptr);
}

// An absent file is a normal case here, unlike a file with unusable text, so callers get usable
// empty objects and the log stays silent.
TEST_F(CatalogBuilderTest, MissingResourcesGiveEmptyCatalogsQuietly) {
    UseRoot("no_resources");
    test::LogCapture log;
    EXPECT_TRUE(CatalogBuilder::BuildLevelDatabase()->levels.empty());
    EXPECT_TRUE(CatalogBuilder::BuildSpellDatabase()->levels.empty());
    EXPECT_TRUE(CatalogBuilder::BuildWorldMapDatabase()->polygons.empty());
    auto gestures = CatalogBuilder::BuildGestureLibrary();
    EXPECT_TRUE(gestures->entries.empty());
    // With no gesture file the builder's threshold is 2.5, whereas a library whose own
    // LoadFromJson failed holds 1.5.
    EXPECT_FLOAT_EQ(gestures->recognitionScoreThreshold, 2.5f);
    EXPECT_TRUE(CatalogBuilder::BuildWaveConfigDatabase()->waves.empty());
    EXPECT_TRUE(CatalogBuilder::BuildLevelMapRegistry()->maps.empty());
    auto assets = CatalogBuilder::BuildAssetCatalogs();
    ASSERT_NE(assets.sprites, nullptr);
    ASSERT_NE(assets.audio, nullptr);
    EXPECT_TRUE(assets.sprites->sprites.empty());
    EXPECT_TRUE(assets.audio->entries.empty());
    EXPECT_EQ(log.Warnings(), 0);
}

// The boot parses the manifest on a worker and builds the catalogs from that parse on its
// own thread: the same catalogs as the plain builder's, and a missing manifest reads as bad.
TEST_F(CatalogBuilderTest, AManifestParsedOnAWorkerBuildsTheSameAssetCatalogs) {
    for (const char* folder : {"resources", "no_resources"}) {
        SCOPED_TRACE(folder);
        UseRoot(folder);
        const bool bundled = std::string_view(folder) == "resources";
        // The launch flag forces a separate thread, and get() waits for it. The parse is therefore
        // complete before this thread builds from it, and the root set above does not change while
        // the worker reads.
        auto parsed = std::async(std::launch::async, &AssetManifestLoader::ParseFromResources).get();
        ASSERT_NE(parsed, nullptr);
        // A missing manifest still returns an object; its ok flag carries the result, so the
        // pointer alone says nothing about success.
        EXPECT_EQ(parsed->ok, bundled);
        const auto fromParse = CatalogBuilder::BuildAssetCatalogs(*parsed);
        const auto plain = CatalogBuilder::BuildAssetCatalogs();
        // Comparing with the one-step builder keeps both routes in agreement, also for the folder
        // without a manifest, where both give empty catalogs.
        EXPECT_EQ(fromParse.sprites->sprites.size(), plain.sprites->sprites.size());
        EXPECT_EQ(fromParse.audio->entries.size(), plain.audio->entries.size());
        EXPECT_EQ(fromParse.sprites->GetSprite("orb_bg") != nullptr, bundled);
        EXPECT_EQ(fromParse.audio->GetClip("slayer") != nullptr, bundled);
    }
}

TEST_F(CatalogBuilderTest, SingleMapAndWaveTextsByCheckedId) {
    UseRoot("resources");
    auto map = CatalogBuilder::LoadLevelMap("h_1");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->objects.size(), 1u);
    auto wave = CatalogBuilder::LoadLevelWaveConfig("h_2");
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->enableFly);
    // A well-formed id without a file gives null, just like a refused one, so the caller cannot
    // tell the two apart.
    EXPECT_EQ(CatalogBuilder::LoadLevelMap("missing"), nullptr);

    // The id becomes part of a resource path, so separators, dots, spaces and the empty id are
    // refused before any lookup. Letters, digits, underscore and hyphen pass, as "ch_f-2" shows.
    for (const char* bad : {"", "../RawData/levels_desc", "extra/ch_f", "h 1", "h_1.json"}) {
        EXPECT_FALSE(CatalogBuilder::IsSafeResourceId(bad)) << bad;
        EXPECT_EQ(CatalogBuilder::LoadLevelMap(bad), nullptr) << bad;
    }
    EXPECT_TRUE(CatalogBuilder::IsSafeResourceId("ch_f-2"));
}

TEST_F(CatalogBuilderTest, ShippedManifestLoads) {
    // This reads the game's real resource folder instead of the fixtures, so an edit to the
    // manifest that causes a warning fails here.
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    test::LogCapture log;
    SpriteRegistrySO sprites;
    AudioCatalogSO audio;
    EXPECT_TRUE(AssetManifestLoader::LoadFromResources(sprites, audio));
    EXPECT_EQ(log.Warnings(), 0);
}

}  // namespace
}  // namespace gv
