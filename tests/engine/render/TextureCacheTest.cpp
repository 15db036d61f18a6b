// Pictures read from the resources folder: SVGs rasterised at the asked size,
// each file and size read once, missing and unsafe files remembered as none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "../platform/TempDir.h"
#include "engine/platform/Resources.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Twice as wide as high: left half red, right half a vertical blue gradient
// (top light, bottom dark).
constexpr const char* TwoHalvesSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">
<stop offset="0" stop-color="#8080ff"/><stop offset="1" stop-color="#000040"/></linearGradient></defs>
<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
<rect x="10" y="0" width="10" height="10" fill="url(#g)"/></svg>)svg";

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_dir.File("Sprites"));
        Write("Sprites/halves.svg", TwoHalvesSvg);
        Resources::SetRoot(_dir.Path());
        TextureCache::Clear();
    }
    void TearDown() override {
        TextureCache::Clear();
        Resources::SetRoot("");
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_dir.File(name)) << text;
    }
    test::TempDir _dir;
};

TEST_F(TextureCacheTest, SvgIsRasterisedAtTheAskedSizeWithTheBottomRowFirst) {
    auto texture = TextureCache::Get("Sprites/halves.svg", 64, 32);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 64);
    EXPECT_EQ(texture->Height(), 32);
    EXPECT_EQ(texture->Name(), "Sprites/halves.svg");
    const Color left = texture->GetPixel(8, 16);
    EXPECT_GT(left.r, 0.95f);
    EXPECT_LT(left.b, 0.05f);
    EXPECT_GT(left.a, 0.95f);
    // Row 0 is the bottom of the picture: the dark end of the gradient.
    const Color bottom = texture->GetPixel(56, 1);
    const Color top = texture->GetPixel(56, 30);
    EXPECT_LT(bottom.b, 0.35f);
    EXPECT_GT(top.b, 0.85f);
    EXPECT_LT(bottom.r, 0.05f);
}

TEST_F(TextureCacheTest, EachFileAndSizeIsReadOnce) {
    auto a = TextureCache::Get("Sprites/halves.svg", 20, 10);
    auto b = TextureCache::Get("Sprites/halves.svg", 20, 10);
    auto c = TextureCache::Get("Sprites/halves.svg", 40, 40);
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The picture keeps its proportions, fitting inside the asked size.
    EXPECT_EQ(c->Width(), 40);
    EXPECT_EQ(c->Height(), 20);
    EXPECT_EQ(TextureCache::LoadCount(), 2);
    EXPECT_TRUE(TextureCache::IsCached("Sprites/halves.svg", 40, 40));
    EXPECT_FALSE(TextureCache::IsCached("Sprites/halves.svg", 40, 20));
    // A zero size keeps the file's own size.
    auto own = TextureCache::Get("Sprites/halves.svg", 0, 0);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Width(), 20);
    EXPECT_EQ(own->Height(), 10);
}

TEST_F(TextureCacheTest, ThreadsAskingForOneNewPictureTogetherReadItOnceAndShareIt) {
    // A large size makes the read long enough for the others to arrive while it runs.
    std::vector<std::shared_ptr<Texture>> got(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&got, i] { got[i] = TextureCache::Get("Sprites/halves.svg", 1024, 512); });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(got[0]);
    for (const auto& texture : got) EXPECT_EQ(texture, got[0]);
    EXPECT_EQ(TextureCache::LoadCount(), 1);
    EXPECT_EQ(got[0]->Width(), 1024);
}

TEST_F(TextureCacheTest, MissingBrokenAndUnsafeFilesGiveNoTextureAndAreNotReadAgain) {
    Write("Sprites/broken.svg", "this is no picture");
    Write("outside.svg", TwoHalvesSvg);
    for (const char* path : {"Sprites/none.svg", "Sprites/broken.svg", "../outside.svg", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(TextureCache::Get(path, 16, 16));
    }
    const int64_t reads = TextureCache::LoadCount();
    EXPECT_FALSE(TextureCache::Get("Sprites/none.svg", 16, 16));
    EXPECT_EQ(TextureCache::LoadCount(), reads);
    // The file appearing later is found only after the cache is cleared.
    Write("Sprites/none.svg", TwoHalvesSvg);
    EXPECT_FALSE(TextureCache::Get("Sprites/none.svg", 16, 16));
    TextureCache::Clear();
    EXPECT_TRUE(TextureCache::Get("Sprites/none.svg", 16, 16));
}

TEST_F(TextureCacheTest, AnotherResourcesRootIsAnotherFile) {
    test::TempDir other;
    std::filesystem::create_directories(other.File("Sprites"));
    std::ofstream(other.File("Sprites/halves.svg"))
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#00ff00"/></svg>)svg";
    auto first = TextureCache::Get("Sprites/halves.svg", 20, 10);
    Resources::SetRoot(other.Path());
    auto second = TextureCache::Get("Sprites/halves.svg", 20, 10);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_GT(second->GetPixel(2, 5).g, 0.95f);
    EXPECT_GT(first->GetPixel(2, 5).r, 0.95f);
}

TEST(TextureCachePathTest, SvgIsToldByItsExtension) {
    EXPECT_TRUE(TextureCache::IsSvgPath("a/b.svg"));
    EXPECT_TRUE(TextureCache::IsSvgPath("a/B.SVG"));
    EXPECT_FALSE(TextureCache::IsSvgPath("a/b.png"));
    EXPECT_FALSE(TextureCache::IsSvgPath("svg"));
}

}  // namespace
}  // namespace engine
