#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextGeometry.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        style.font = Font::Default();
        if (!style.font) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        style.size = 20;
    }
    std::u32string Text(const TextLayout& layout, int line = -1) {
        std::u32string s;
        for (const auto& g : layout.glyphs)
            if (line < 0 || g.line == line) s.push_back(g.codePoint);
        return s;
    }
    float Advance(char32_t c) {
        return GlyphCache::Shared().Get(*style.font->Primary(false), style.size, 0, c).advance;
    }
    TextStyle style;
};

// A label fitted to its box is laid out at many sizes and drawn at one: only the glyphs
// drawn take room in the shared atlas, so what a screen measured never spills its text
// onto further pages (and into further draw calls).
TEST_F(TextLayoutTest, MeasuringRasterisesNothingAndDrawingOnlyTheGlyphsDrawn) {
    GlyphCache& cache = GlyphCache::Shared();
    cache.Clear();
    TextLayoutOptions box;
    box.maxWidth = 80.f;
    box.wrap = true;
    box.overflow = TextOverflow::Ellipsis;
    TextStyle tried = style;
    for (tried.size = 10; tried.size <= 40; ++tried.size) {
        EXPECT_GT(LayoutText("A label tried at every size", tried, box).width, 0.f);
        EXPECT_GT(MeasureText("Wide words", tried).x, 0.f);
    }
    EXPECT_EQ(cache.GlyphCount(), 0u);
    EXPECT_EQ(cache.PageCount(), 0u);

    struct Case {
        int outline;
        size_t glyphs;  // drawn: each distinct glyph once, and its outline once more
    };
    for (const Case c : {Case{0, 2}, Case{2, 4}}) {
        cache.Clear();
        TextStyle drawn = style;
        drawn.outline = c.outline;
        DrawList list;
        AppendText(list, {}, LayoutText("Hi Hi", drawn), TextDraw{});
        EXPECT_EQ(cache.GlyphCount(), c.glyphs) << "outline " << c.outline;
        EXPECT_EQ(cache.PageCount(), 1u);
    }
    cache.Clear();
}

TEST_F(TextLayoutTest, PreferredSizeFollowsAdvancesAndLines) {
    const Vec2 one = MeasureText("Hi", style);
    EXPECT_NEAR(one.x, Advance(U'H') + Advance(U'i'), 1.5f);
    const Vec2 two = MeasureText("Hi\nHi", style);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.8f);
    EXPECT_EQ(MeasureText("", style).x, 0.f);
    style.bold = true;
    EXPECT_GT(MeasureText("Wide words here", style).x, [&] {
        TextStyle regular = style;
        regular.bold = false;
        return MeasureText("Wide words here", regular).x;
    }());
}

TEST_F(TextLayoutTest, WrapsAtSpacesCjkAnywhereAndBreaksLongWords) {
    const float w = MeasureText("aaa bbb", style).x;
    TextLayoutOptions wrap{.maxWidth = w + 1.f, .wrap = true};
    TextLayout layout = LayoutText("aaa bbb ccc", style, wrap);
    ASSERT_EQ(layout.lineWidths.size(), 2u);
    EXPECT_EQ(Text(layout, 0), U"aaa bbb");
    EXPECT_EQ(Text(layout, 1), U"ccc");
    EXPECT_LE(layout.width, wrap.maxWidth);
    EXPECT_NEAR(MeasureText("aaa bbb ccc", style, wrap.maxWidth).y, layout.height, 0.01f);

    const float cjk = MeasureText("你好", style).x;
    layout = LayoutText("你好世界和平", style, {.maxWidth = cjk + 1.f, .wrap = true});
    EXPECT_EQ(layout.lineWidths.size(), 3u);
    EXPECT_EQ(Text(layout, 1), U"世界");

    layout = LayoutText("abcdefghijklmnop", style, {.maxWidth = Advance(U'a') * 5.5f, .wrap = true});
    EXPECT_GE(layout.lineWidths.size(), 3u);
    for (float lw : layout.lineWidths) EXPECT_LE(lw, Advance(U'a') * 5.5f + 0.01f);
    EXPECT_EQ(Text(layout).size(), 16u);  // nothing lost
}

TEST_F(TextLayoutTest, EllipsisAndTruncateAtTheLimits) {
    const float max = MeasureText("Hello wor", style).x;
    TextLayout layout = LayoutText("Hello world, long line", style, {.maxWidth = max, .overflow = TextOverflow::Ellipsis});
    EXPECT_TRUE(layout.truncated);
    EXPECT_EQ(Text(layout).back(), U'\u2026');
    EXPECT_LE(layout.width, max + 0.01f);

    const float oneLine = MeasureText("x", style).y;
    TextLayoutOptions box{.maxWidth = 400.f, .maxHeight = oneLine * 1.5f, .wrap = true, .overflow = TextOverflow::Ellipsis};
    layout = LayoutText("first\nsecond\nthird", style, box);
    ASSERT_EQ(layout.lineWidths.size(), 1u);
    EXPECT_EQ(Text(layout), U"first\u2026");
    box.overflow = TextOverflow::Truncate;
    layout = LayoutText("first\nsecond\nthird", style, box);
    EXPECT_EQ(Text(layout), U"first");
    EXPECT_TRUE(layout.truncated);
    box.overflow = TextOverflow::Overflow;
    EXPECT_EQ(LayoutText("first\nsecond\nthird", style, box).lineWidths.size(), 3u);

    // Fits: no ellipsis.
    layout = LayoutText("Hi", style, {.maxWidth = 400.f, .overflow = TextOverflow::Ellipsis});
    EXPECT_FALSE(layout.truncated);
    EXPECT_EQ(Text(layout), U"Hi");
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const float w = MeasureText("ab", style).x;
    for (auto [align, expected] : {std::pair{TextAlignH::Left, 0.f}, std::pair{TextAlignH::Center, (100.f - w) / 2},
                                   std::pair{TextAlignH::Right, 100.f - w}}) {
        const TextLayout layout = LayoutText("ab", style, {.maxWidth = 100.f, .alignH = align});
        EXPECT_NEAR(layout.glyphs.front().x, expected, 0.01f);
    }
}

TEST_F(TextLayoutTest, FallbackFaceCarriesChineseOnly) {
    FontFace* latin = style.font->Primary(false);
    EXPECT_EQ(style.font->FaceFor(U'Ж', false), latin);
    EXPECT_EQ(style.font->FaceFor(U'×', false), latin);
    EXPECT_EQ(style.font->FaceFor(U'é', false), latin);
    FontFace* cjk = style.font->FaceFor(U'你', false);
    if (cjk == latin) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    EXPECT_TRUE(cjk->HasGlyph(U'好'));
    EXPECT_EQ(Font::Find("No Such Family Anywhere"), nullptr);
    EXPECT_EQ(Font::FindOrDefault("No Such Family Anywhere"), Font::Default());
}

}  // namespace
}  // namespace engine
