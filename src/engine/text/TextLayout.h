#pragma once
// Lays UTF-8 text out in lines: wrapping at a width, vertical limits with
// truncation or an ellipsis, alignment, and the preferred size of a text.
// Layout space: x right from the box's left edge, y up from its top edge
// (the first line's top is y = 0, baselines are negative).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/text/Font.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };
enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct TextStyle {
    std::shared_ptr<Font> font;  // null: the default font
    int size = 24;               // pixels
    bool bold = false;
    float lineSpacing = 1.f;     // multiple of the font's line height
    int outline = 0;             // outline width in pixels, 0 for none
};

struct TextLayoutOptions {
    float maxWidth = 0.f;   // 0: no limit (and no wrapping)
    float maxHeight = 0.f;  // 0: no limit
    bool wrap = false;
    TextOverflow overflow = TextOverflow::Overflow;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
};

struct PlacedGlyph {
    FontFace* face = nullptr;
    char32_t codePoint = 0;
    float x = 0.f;         // pen position on the baseline
    float baseline = 0.f;
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float width = 0.f;       // widest line
    float height = 0.f;      // top of the first line to the bottom of the last
    float lineHeight = 0.f;
    bool truncated = false;  // lines or characters were cut
    int pixelSize = 0;
    int outline = 0;
};

TextLayout LayoutText(std::string_view utf8, const TextStyle& style, const TextLayoutOptions& options = {});
// Preferred size: without a width the longest line; with one, wrapped at it.
Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0.f);

}  // namespace engine
