#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/DrawList.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderIncludes.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/TextureAtlas.h"
#include "engine/text/GlyphCache.h"

namespace engine::test {
namespace {

std::shared_ptr<Texture> Filled(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h, "filled");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

void Quad(DrawList& list, DrawState state, Rect r, Rect uv = {0, 0, 1, 1}) {
    AppendRect(list, state, Affine2D{}, r, uv, Color::White());
}

// The sprite shader under another name: it reads the texture the same way, but the
// atlas leaves it alone, so it draws the reference from the texture itself.
Material& ReferenceMaterial() {
    static auto material = [] {
        std::string source, error;  // the default sprite source with its engine pieces
        EXPECT_TRUE(ExpandShaderIncludes(BuiltinShaders::Sprite, std::string(), source, error)) << error;
        return std::make_shared<Material>(std::make_shared<Shader>("Test/OwnTexture", std::move(source), true),
                                          "own texture");
    }();
    return *material;
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { GlyphCache::Shared().Clear(); }  // clears the shared atlas with the glyphs
    void TearDown() override { GlyphCache::Shared().Clear(); }
    TextureAtlas& atlas = TextureAtlas::Shared();
};

TEST_F(TextureAtlasTest, OnlySmallBilinearClampedTexturesAreCopiedIn) {
    struct Case {
        const char* name;
        int w, h;
        FilterMode filter;
        TextureWrapMode wrap;
        bool packed;
    };
    const Case cases[] = {
        {"largest packed size", TextureAtlas::MaxPackedSize, TextureAtlas::MaxPackedSize, FilterMode::Bilinear,
         TextureWrapMode::Clamp, true},
        {"one pixel too wide", TextureAtlas::MaxPackedSize + 1, 8, FilterMode::Bilinear, TextureWrapMode::Clamp, false},
        {"one pixel too tall", 8, TextureAtlas::MaxPackedSize + 1, FilterMode::Bilinear, TextureWrapMode::Clamp, false},
        {"point filtered", 8, 8, FilterMode::Point, TextureWrapMode::Clamp, false},
        {"repeating", 8, 8, FilterMode::Bilinear, TextureWrapMode::Repeat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture t(c.w, c.h);
        t.filterMode = c.filter;
        t.wrapMode = c.wrap;
        EXPECT_EQ(atlas.Place(t) != nullptr, c.packed);
    }
    EXPECT_FALSE(TextureAtlas::Qualifies(*Texture::White()));
}

// Fills, small textures and glyphs on one page batch together; what the atlas cannot
// stand in for keeps its own texture.
TEST_F(TextureAtlasTest, FillsSmallTexturesAndTextShareOneBatch) {
    auto panel = Filled(24, 24, {0.2f, 0.3f, 0.9f});
    auto icon = Filled(16, 16, {0.9f, 0.3f, 0.2f});
    Texture* page = nullptr;
    int gx = 0, gy = 0;
    ASSERT_TRUE(atlas.AllocateGlyph(10, 12, 1, page, gx, gy));
    DrawList list;
    Quad(list, {}, {0, 0, 10, 10});                        // solid fill: the white texture
    Quad(list, {.texture = panel.get()}, {0, 0, 24, 24});
    Quad(list, {.texture = page}, {0, 0, 10, 12}, {0.f, 0.f, 10.f / TextureAtlas::PageSize, 12.f / TextureAtlas::PageSize});
    Quad(list, {.texture = icon.get()}, {0, 0, 16, 16});
    list.Build();
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, page);

    // The icon's corners moved onto its copy; the fill samples the middle of the white block.
    const TextureAtlas::Placement* placed = atlas.Place(*icon);
    ASSERT_NE(placed, nullptr);
    const auto& v = list.Vertices();
    EXPECT_FLOAT_EQ(v[12].u, placed->uv.x);
    EXPECT_FLOAT_EQ(v[12].v, placed->uv.y);
    EXPECT_FLOAT_EQ(v[15].u, placed->uv.XMax());
    EXPECT_FLOAT_EQ(v[15].v, placed->uv.YMax());
    EXPECT_FLOAT_EQ(v[0].u, atlas.WhiteUV().x);
    EXPECT_FLOAT_EQ(v[3].v, atlas.WhiteUV().y);

    struct Kept {
        const char* name;
        DrawState state;
        Rect uv;
    };
    const Kept kept[] = {
        {"UVs outside the texture", {.texture = icon.get()}, {0.f, 0.f, 2.f, 1.f}},
        {"another shader", {.material = &ReferenceMaterial(), .texture = icon.get()}, {0, 0, 1, 1}},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.name);
        DrawList own;
        Quad(own, k.state, {0, 0, 8, 8}, k.uv);
        own.Build();
        ASSERT_EQ(own.Batches().size(), 1u);
        EXPECT_EQ(own.Batches()[0].texture, icon.get());
    }
}

// Glyphs fill a page from the bottom as on a page of their own, whatever was copied in first.
TEST_F(TextureAtlasTest, GlyphsKeepTheirPlaceWhenTexturesArrivedFirst) {
    auto a = Filled(100, 100, Color::White()), b = Filled(60, 30, Color::White());
    ASSERT_NE(atlas.Place(*a), nullptr);
    ASSERT_NE(atlas.Place(*b), nullptr);
    Texture* page = nullptr;
    int x = -1, y = -1;
    ASSERT_TRUE(atlas.AllocateGlyph(20, 30, 1, page, x, y));
    EXPECT_EQ(page, atlas.WhitePage());
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(atlas.AllocateGlyph(20, 30, 1, page, x, y));
    EXPECT_EQ(x, 21);
    EXPECT_EQ(y, 0);
}

// Room of destroyed textures is reused: screens that make their sprites anew each time
// they open do not fill page after page.
TEST_F(TextureAtlasTest, DestroyedTexturesGiveTheirRoomBack) {
    for (int i = 0; i < 600; ++i) {  // without reuse these would need three pages
        auto t = Filled(64, 64, Color(static_cast<float>(i % 7) / 7.f, 0.5f, 0.5f));
        ASSERT_NE(atlas.Place(*t), nullptr);
    }
    EXPECT_EQ(atlas.PageCount(), 1u);
}

class TextureAtlasPixelTest : public PixelTest {
protected:
    void SetUp() override {
        GlyphCache::Shared().Clear();
        PixelTest::SetUp();
    }
    void TearDown() override { GlyphCache::Shared().Clear(); }
};

// Drawn from the atlas, a stretched small texture shows the pixels it shows from its own
// texture: its edge repeats up to the quad's border, with no colour of its neighbours.
TEST_F(TextureAtlasPixelTest, PackedTexturesDrawTheirOwnPixels) {
    auto red = Filled(2, 2, {1.f, 0.f, 0.f});
    auto gradient = std::make_shared<Texture>(3, 2, "gradient");
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) gradient->SetPixel(x, y, Color(x * 0.5f, y * 1.f, 1.f - x * 0.5f));
    auto green = Filled(2, 2, {0.f, 1.f, 0.f});  // packed right beside the gradient
    DrawList packed, reference;
    for (DrawList* list : {&packed, &reference}) {
        Material* own = list == &reference ? &ReferenceMaterial() : nullptr;
        Quad(*list, {.material = own, .texture = red.get()}, {0, 0, 16, 64});
        Quad(*list, {.material = own, .texture = gradient.get()}, {16, 0, 32, 64});
        Quad(*list, {.material = own, .texture = green.get()}, {48, 0, 16, 64});
    }
    packed.Build();
    ASSERT_EQ(packed.Batches().size(), 1u);
    DrawPixels(packed);
    const std::vector<uint8_t> fromAtlas = pixels;
    Clear(0.f, 0.f, 0.f, 1.f);
    DrawPixels(reference);
    int differing = 0, worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int d = std::abs(static_cast<int>(pixels[i]) - static_cast<int>(fromAtlas[i]));
        differing += d != 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1);                                    // float rounding of the moved UVs
    EXPECT_LE(differing, static_cast<int>(pixels.size()) / 100);
    EXPECT_RGB_NEAR(At(15, 32), 255, 0, 0);                 // red up to its edge
    EXPECT_RGB_NEAR(At(48, 63), 0, 255, 0);
}

// A texture whose pixels change is copied again; one that changes all the time is drawn
// from its own texture, still showing its latest pixels.
TEST_F(TextureAtlasPixelTest, ChangedPixelsReachTheScreen) {
    auto t = Filled(4, 4, {1.f, 0.f, 0.f});
    for (int change = 0; change <= TextureAtlas::MaxRecopies + 1; ++change) {
        SCOPED_TRACE(change);
        const Color c = change % 2 ? Color(0.f, 0.f, 1.f) : Color(0.f, 1.f, 0.f);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
        DrawList list;
        Quad(list, {.texture = t.get()}, {0, 0, 64, 64});
        list.Build();
        const bool packed = list.Batches()[0].texture != t.get();
        EXPECT_EQ(packed, change <= TextureAtlas::MaxRecopies);
        DrawPixels(list);
        EXPECT_RGB_NEAR(At(32, 32), 0, change % 2 ? 0 : 255, change % 2 ? 255 : 0);
    }
}

}  // namespace
}  // namespace engine::test
