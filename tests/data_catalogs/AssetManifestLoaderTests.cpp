/*
 * Checks how one JSON manifest fills two catalogs, sprites and audio. The fixture loads the sample
 * manifest before each test, and the tests then look entries up by name and inspect their images,
 * frames and clips. An entry whose file is absent or refused stays listed without an image or
 * clip, so finding an entry does not mean there is something to draw or play. A manifest that
 * cannot be read clears both catalogs. The last test uses its own catalogs for a grid that is too
 * large.
 */
#include <gtest/gtest.h>

#include "../support/LogCapture.h"
#include "CatalogFixtures.h"
#include "data/AssetManifestLoader.h"

namespace gv {
namespace {

using test::ReadCatalogFixture;

class AssetManifestLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The result is kept rather than asserted here; the first test checks it.
        ok = AssetManifestLoader::LoadFromJson(ReadCatalogFixture("asset_manifest.json"), sprites, audio);
    }
    // Built with the fixture, before SetUp runs, so it also sees the warnings of that first load.
    test::LogCapture log;
    SpriteRegistrySO sprites;
    AudioCatalogSO audio;
    bool ok = false;
};

TEST_F(AssetManifestLoaderTest, TexturesBecomeSpriteEntries) {
    ASSERT_TRUE(ok);
    auto ground = sprites.GetEntry("h_ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->isRepeatingTile);
    EXPECT_EQ(ground->width, 256);
    EXPECT_EQ(ground->groups, (std::vector<std::string>{"tiles", "human"}));
    ASSERT_NE(ground->sprite, nullptr);
    EXPECT_EQ(ground->sprite->assetPath, "Sprites/Tiles/h_ground.png");
    // The rectangle is in fractions of the texture, so this one covers the whole image.
    EXPECT_EQ(ground->sprite->uvRect, engine::Rect(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(ground->sprite->pixelsPerUnit, 2.f);
    EXPECT_TRUE(ground->sprite->repeat);
    EXPECT_TRUE(ground->frames.empty());

    // An entry without a file has no image; the unnamed texture is left out.
    auto noFile = sprites.GetEntry("no_file");
    ASSERT_NE(noFile, nullptr);
    // The entry exists but has nothing to draw, so callers have to check the frame count or the
    // sprite.
    EXPECT_EQ(noFile->FrameCount(), 0);
    for (const auto& e : sprites.sprites) EXPECT_FALSE(e->name.empty());
}

TEST_F(AssetManifestLoaderTest, GridSheetIsCutRowByRowFromTheTop) {
    auto sheet = sprites.GetEntry("fire_loop");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->FrameCount(), 6);
    // A cut sheet fills frames and leaves the single sprite null; a plain texture does the
    // opposite.
    EXPECT_EQ(sheet->sprite, nullptr);
    const float third = 1.f / 3.f;
    // The v axis starts at the bottom, so the top row of this 3 x 2 sheet has v = 0.5. Frames 0 to
    // 2 are that row, and frame 3 starts the lower one at v = 0.
    EXPECT_EQ(sheet->frames[0]->uvRect, engine::Rect(0, 0.5f, third, 0.5f));
    EXPECT_EQ(sheet->frames[2]->uvRect, engine::Rect(2 * third, 0.5f, third, 0.5f));
    EXPECT_EQ(sheet->frames[3]->uvRect, engine::Rect(0, 0, third, 0.5f));
    EXPECT_EQ(sheet->frames[5]->assetPath, "Sprites/Fx/fire_loop.png");
}

TEST_F(AssetManifestLoaderTest, DamageStatesOrderedByIndex) {
    auto wall = sprites.GetEntry("h_wall");
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->DamageStateCount(), 3);
    // State 0 is the undamaged base image, and the textures ending in _d1 and _d2 follow by their
    // number.
    EXPECT_EQ(wall->GetDamageSprite(0)->assetPath, "Sprites/Buildings/h_wall.png");
    EXPECT_EQ(wall->GetDamageSprite(1)->assetPath, "Sprites/Buildings/h_wall_d1.png");
    EXPECT_EQ(wall->GetDamageSprite(2)->assetPath, "Sprites/Buildings/h_wall_d2.png");
    ASSERT_NE(wall->sprite, nullptr);  // the base keeps its own image too
    // The state textures stay entries of their own.
    EXPECT_NE(sprites.GetSprite("h_wall_d2"), nullptr);

    // A base that is not listed gets an entry holding only its states.
    auto tent = sprites.GetEntry("a_tent_small");
    ASSERT_NE(tent, nullptr);
    EXPECT_EQ(tent->DamageStateCount(), 1);
    // No base texture means no image of its own, although its one damage state can be used.
    EXPECT_EQ(tent->sprite, nullptr);
}

TEST_F(AssetManifestLoaderTest, UnsafePathsGiveNoFile) {
    auto escape = sprites.GetEntry("escape");
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->FrameCount(), 0);
    ASSERT_NE(audio.Get("abs"), nullptr);
    EXPECT_EQ(audio.GetClip("abs"), nullptr);
    EXPECT_EQ(log.Warnings("escape"), 1);
    EXPECT_EQ(log.Warnings("abs"), 1);
    // With one warning for each refused path, a total of two shows that the rest of the sample
    // manifest loads quietly, including the entries without a file.
    EXPECT_EQ(log.Warnings(), 2);

    // Refused are parent steps, also in mid path, absolute paths, backslashes, a folder without a
    // file name, and the empty path.
    for (const char* bad : {"../x.png", "/abs.png", "a/../../b", "a\\b", "Sprites/", ""}) {
        EXPECT_FALSE(AssetManifestLoader::IsSafeAssetPath(bad)) << bad;
    }
    EXPECT_TRUE(AssetManifestLoader::IsSafeAssetPath("Audio/Sfx/hit.wav"));
}

TEST_F(AssetManifestLoaderTest, AudioRecordsBecomeClips) {
    auto bgm = audio.Get("slayer");
    ASSERT_NE(bgm, nullptr);
    EXPECT_FLOAT_EQ(bgm->defaultVolume, 0.8f);
    EXPECT_TRUE(bgm->isLoop);
    EXPECT_TRUE(bgm->isBgm);
    ASSERT_NE(bgm->clip, nullptr);
    EXPECT_EQ(bgm->clip->assetPath, "Audio/Music/slayer.ogg");

    auto hit = audio.Get("frost_hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->defaultVolume, 0.5f);
    EXPECT_FALSE(hit->isLoop);
    EXPECT_EQ(audio.GetClip("silent"), nullptr);
    EXPECT_EQ(audio.Get(""), nullptr);
    // An unknown name gives null from GetClip, so callers need not look the entry up first.
    EXPECT_EQ(audio.GetClip("missing"), nullptr);
}

TEST_F(AssetManifestLoaderTest, ClipSetsAndReloading) {
    auto heavy = sprites.GetMonsterAnimSet("heavy");
    ASSERT_NE(heavy, nullptr);
    // The number selects the ending of the key: 2 gives _l for the walk clip and 3 gives _f for
    // the hit clip.
    EXPECT_EQ(heavy->GetMoveKey(2), "heavy_walk_l");
    EXPECT_EQ(heavy->GetHitKey(3), "heavy_hit_f");

    // A bad manifest empties both catalogs instead of keeping stale entries.
    test::LogCapture badLog;
    // Both catalogs are still full from SetUp, and the name is a number where text is needed, so
    // this load has something to clear.
    EXPECT_FALSE(AssetManifestLoader::LoadFromJson(R"({"textures": [{"name": 4}]})", sprites, audio));
    EXPECT_EQ(badLog.Warnings("RawData/asset_manifest"), 1);
    EXPECT_TRUE(sprites.sprites.empty());
    EXPECT_TRUE(sprites.monsterAnimSets.empty());
    EXPECT_TRUE(audio.entries.empty());
    // The lookups by name must be emptied along with the lists, or they would go on returning
    // entries that were removed.
    EXPECT_EQ(sprites.GetEntry("h_ground"), nullptr);
    EXPECT_EQ(audio.Get("slayer"), nullptr);
}

// 100000 x 100000 is ten billion cells, more than a 32-bit int can count, so the limit has to hold
// without relying on an int product. The texture is then kept as one uncut image.
TEST(AssetManifestLimitTest, OversizedGridFallsBackToOneImage) {
    SpriteRegistrySO sprites;
    AudioCatalogSO audio;
    ASSERT_TRUE(AssetManifestLoader::LoadFromJson(
        R"({"textures": [{"name": "huge", "assetPath": "a.png", "sliceMode": "grid", "cols": 100000, "rows": 100000}]})",
        sprites, audio));
    auto huge = sprites.GetEntry("huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->FrameCount(), 1);
}

}  // namespace
}  // namespace gv
