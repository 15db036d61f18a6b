// Catalog images made drawable: a grid sheet is rasterised once at the
// manifest's size and each frame is its own part of that texture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/LogCapture.h"
#include "data/AssetManifestLoader.h"
#include "data/SpriteImageResolver.h"
#include "data/SpriteWarmUp.h"
#include "engine/platform/Resources.h"
#include "engine/render/TextureCache.h"

namespace gv {
namespace {

// Four columns, two rows: top row red, green, blue, white; bottom row black.
constexpr const char* SheetSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2" viewBox="0 0 4 2">
<rect x="0" y="0" width="1" height="1" fill="#ff0000"/><rect x="1" y="0" width="1" height="1" fill="#00ff00"/>
<rect x="2" y="0" width="1" height="1" fill="#0000ff"/><rect x="3" y="0" width="1" height="1" fill="#ffffff"/>
<rect x="0" y="1" width="4" height="1" fill="#000000"/></svg>)svg";

// Every entry but "gone" points at the same file, so the tests can tell sharing by file and size
// from sharing by name. The sheet is 160x80 in 4 columns and 2 rows, which makes cells of 40x40.
// The file for "gone" is never written.
constexpr const char* Manifest = R"json({"textures": [
  {"name": "sheet", "assetPath": "Sprites/sheet.svg", "width": 160, "height": 80, "sliceMode": "grid",
   "cols": 4, "rows": 2, "groups": ["Monsters"]},
  {"name": "panel", "assetPath": "Sprites/sheet.svg", "width": 64, "height": 32, "border": [6, 5, 4, 3]},
  {"name": "bad_border", "assetPath": "Sprites/sheet.svg", "width": 64, "height": 32, "border": [6, -1, 4, 3]},
  {"name": "tile", "assetPath": "Sprites/sheet.svg", "width": 64, "height": 32, "wrapMode": "repeat"},
  {"name": "gone", "assetPath": "Sprites/gone.svg", "width": 64, "height": 64}
]})json";

// Gives each test its own temporary resource folder with one real SVG, and registries filled from
// the manifest above. The texture and sprite caches are static, so they are emptied on both sides;
// otherwise the load counts would include earlier tests.
class SpriteImageResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/glv-sprites-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        _root = pattern;
        std::filesystem::create_directories(_root + "/Sprites");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete on disk before anything reads it.
        std::ofstream(_root + "/Sprites/sheet.svg") << SheetSvg;
        engine::Resources::SetRoot(_root);
        engine::TextureCache::Clear();
        SpriteImageResolver::Clear();
        ASSERT_TRUE(AssetManifestLoader::LoadFromJson(Manifest, sprites, audio));
    }
    void TearDown() override {
        SpriteImageResolver::Clear();
        engine::TextureCache::Clear();
        engine::Resources::SetRoot("");
        std::filesystem::remove_all(_root);
    }
    std::string _root;
    test::LogCapture log;
    SpriteRegistrySO sprites;
    AudioCatalogSO audio;
};

TEST_F(SpriteImageResolverTest, GridFramesShareOneTextureAndShowTheirOwnCell) {
    // Frames are numbered along the rows from the top left, so 0 to 3 are the top row and 4 is the
    // first cell of the black bottom row.
    const engine::Color expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    std::shared_ptr<engine::Texture> texture;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto sprite = SpriteImageResolver::Resolve(sprites.GetFrame("sheet", i));
        ASSERT_TRUE(sprite);
        // The first frame sets the texture that the later ones must share.
        if (!texture) texture = sprite->texture();
        EXPECT_EQ(sprite->texture(), texture);
        EXPECT_EQ(sprite->rect().width, 40.f);
        EXPECT_EQ(sprite->rect().height, 40.f);
        const engine::Rect r = sprite->rect();
        // Half of 40 is 20, so this samples the middle of the cell, away from edges where
        // neighbouring colours could blend.
        const engine::Color c = texture->GetPixel(static_cast<int>(r.x + 20), static_cast<int>(r.y + 20));
        EXPECT_NEAR(c.r, expected[i].r, 0.02f);
        EXPECT_NEAR(c.g, expected[i].g, 0.02f);
        EXPECT_NEAR(c.b, expected[i].b, 0.02f);
    }
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 160);
    EXPECT_EQ(texture->Height(), 80);
    // Five frames were resolved but the file was rasterised once.
    EXPECT_EQ(engine::TextureCache::LoadCount(), 1);
    // The same image gives the same sprite.
    auto frame = sprites.GetFrame("sheet", 2);
    EXPECT_EQ(SpriteImageResolver::Resolve(frame), SpriteImageResolver::Resolve(frame));
}

TEST_F(SpriteImageResolverTest, BorderWrapAndMissingFiles) {
    auto panel = SpriteImageResolver::Resolve(sprites.GetSprite("panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->border(), (engine::SpriteBorder{6, 5, 4, 3}));
    EXPECT_EQ(panel->rect(), engine::Rect(0, 0, 64, 32));
    auto badBorder = SpriteImageResolver::Resolve(sprites.GetSprite("bad_border"));
    ASSERT_TRUE(badBorder);
    // One negative side discards the whole border; the image itself is still usable.
    EXPECT_TRUE(badBorder->border().IsZero());
    // Sheets at one size share the texture; a repeating tile asks for wrapping.
    EXPECT_EQ(badBorder->texture(), panel->texture());
    auto tile = SpriteImageResolver::ResolveTexture(*sprites.GetSprite("tile"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->wrapMode, engine::TextureWrapMode::Repeat);

    // A missing file and a null image both give an empty result, so callers have to check before
    // drawing.
    EXPECT_FALSE(SpriteImageResolver::Resolve(sprites.GetSprite("gone")));
    EXPECT_FALSE(SpriteImageResolver::Resolve(nullptr));
}

TEST_F(SpriteImageResolverTest, WarmUpReadsEachFileAndSizeOnceWithinItsBudget) {
    SpriteWarmUp warmUp(sprites);
    // The sheet at 160x80, the three 64x32 images (one file at one size), gone at 64x64.
    EXPECT_EQ(warmUp.FileCount(), 3u);
    EXPECT_FLOAT_EQ(warmUp.Progress(), 0.f);
    EXPECT_FALSE(warmUp.Step(0.0));  // a spent budget still reads one file
    EXPECT_NEAR(warmUp.Progress(), 1.f / 3.f, 1e-6f);
    // The large budget lets one call finish the two remaining files, and the return value then
    // says that all is done.
    EXPECT_TRUE(warmUp.Step(10.0));
    EXPECT_TRUE(warmUp.IsDone());
    // The missing file counts as a load as well, so a failed read still moves the progress on.
    EXPECT_EQ(engine::TextureCache::LoadCount(), 3);
    EXPECT_TRUE(engine::TextureCache::IsCached("Sprites/sheet.svg", 160, 80));
    // Drawing afterwards reads nothing more.
    SpriteImageResolver::Resolve(sprites.GetFrame("sheet", 1));
    EXPECT_EQ(engine::TextureCache::LoadCount(), 3);
}

TEST_F(SpriteImageResolverTest, WarmUpOfSomeGroupsTakesOnlyTheirFiles) {
    SpriteWarmUp monsters(sprites, {"Monsters"});
    // Just "sheet" names this group. The 64x32 images use the same file but are not in the group,
    // so their size stays uncached.
    EXPECT_EQ(monsters.FileCount(), 1u);
    EXPECT_TRUE(monsters.Step(1.0));
    EXPECT_TRUE(engine::TextureCache::IsCached("Sprites/sheet.svg", 160, 80));
    EXPECT_FALSE(engine::TextureCache::IsCached("Sprites/sheet.svg", 64, 32));
    EXPECT_EQ(SpriteWarmUp(sprites, {"Nothing"}).FileCount(), 0u);
    // With no files to read, the warm-up is done before any step.
    EXPECT_TRUE(SpriteWarmUp(sprites, {"Nothing"}).IsDone());
}

TEST_F(SpriteImageResolverTest, ParallelWarmUpCachesWhatIsLeft) {
    SpriteWarmUp warmUp(sprites);
    // Reads one file up front, so the parallel run must carry on from a partly finished state and
    // not load that file twice.
    warmUp.Step(0.0);
    EXPECT_GE(warmUp.RunParallel(4), 0.0);
    EXPECT_TRUE(warmUp.IsDone());
    // One load from the step plus two from the parallel run; more would mean that a file was read
    // again.
    EXPECT_EQ(engine::TextureCache::LoadCount(), 3);
    for (const auto& [w, h] : {std::pair{160, 80}, std::pair{64, 32}})
        EXPECT_TRUE(engine::TextureCache::IsCached("Sprites/sheet.svg", w, h)) << w;
    // The failed file is remembered in the cache too.
    EXPECT_TRUE(engine::TextureCache::IsCached("Sprites/gone.svg", 64, 64));
}

TEST(SpriteImagePixelRectTest, FrameEdgesSnapToWholePixels) {
    SpriteImage image;
    // The edges are rounded, not the size. On 100 pixels the left edge 33.3 becomes 33 and the
    // right edge 66.7 becomes 67, so the width is 34. Rounding the width by itself would give 33
    // and leave a column uncovered before the next frame.
    image.uvRect = engine::Rect(1.f / 3.f, 0.5f, 1.f / 3.f, 0.5f);
    EXPECT_EQ(SpriteImageResolver::PixelRect(image, 100, 50), engine::Rect(33, 25, 34, 25));
    // The full range must give the exact texture size, also for odd sizes such as 7x9.
    image.uvRect = engine::Rect(0, 0, 1, 1);
    EXPECT_EQ(SpriteImageResolver::PixelRect(image, 7, 9), engine::Rect(0, 0, 7, 9));
}

}  // namespace
}  // namespace gv
