#include <gtest/gtest.h>

#include "../render/RenderTestSupport.h"
#include "engine/text/TextGeometry.h"

namespace engine::test {
namespace {

class TextRenderTest : public PixelTest {
protected:
    // Draws the text at the top-left of the target; returns the lit pixel count.
    int DrawText(std::string_view text, int outline = 0, Color fill = Color::White(), Color outlineColor = Color::Black()) {
        Clear(0, 0, 0, 1);
        TextStyle style;
        style.size = 28;
        style.outline = outline;
        const TextLayout layout = LayoutText(text, style);
        DrawList list;
        TextDraw draw;
        draw.box = {2, 0, 60, 62};
        draw.color = fill;
        draw.outlineColor = outlineColor;
        AppendText(list, {}, layout, draw);
        DrawPixels(list);
        int lit = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) lit += At(x, y).g > 100 ? 1 : 0;
        return lit;
    }
};

TEST_F(TextRenderTest, LatinCyrillicChineseAndSymbolsDrawDistinctGlyphs) {
    if (!Font::Default()) GTEST_SKIP() << "no fonts installed";
    if (Font::Default()->FaceFor(U'你', false) == Font::Default()->Primary(false))
        GTEST_SKIP() << "no CJK font installed";
    // A missing glyph draws the same box for every character; real glyphs differ.
    const std::pair<const char*, const char*> pairs[] = {{"Ag", "Wo"}, {"Жд", "Щя"}, {"你好", "世界"}, {"×é", "ßü"}};
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a);
        const int litA = DrawText(a);
        const auto pixelsA = pixels;
        const int litB = DrawText(b);
        EXPECT_GT(litA, 40);
        EXPECT_GT(litB, 40);
        EXPECT_NE(pixelsA, pixels);
    }
}

TEST_F(TextRenderTest, OutlineSurroundsTheFill) {
    if (!Font::Default()) GTEST_SKIP() << "no fonts installed";
    DrawText("I", 0, {0, 1, 0, 1});
    auto countRed = [this] {
        int red = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) red += At(x, y).r > 100 ? 1 : 0;
        return red;
    };
    EXPECT_EQ(countRed(), 0);
    const int fill = DrawText("I", 2, {0, 1, 0, 1}, {1, 0, 0, 1});
    EXPECT_GT(fill, 20);     // the fill is drawn over the outline
    EXPECT_GT(countRed(), 20);  // and the outline shows around it
}

}  // namespace
}  // namespace engine::test
