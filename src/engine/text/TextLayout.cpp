/*
 * Turns UTF-8 text into glyphs with pen positions. LayoutText splits the text into paragraphs at
 * newlines, Shape picks a face and an advance for each character, and BreakParagraph cuts the
 * result into lines of index ranges. The height limit then drops lines, the ellipsis step shortens
 * what remains, and placement comes last because alignment needs the final line widths. Widths
 * come from the glyph cache's advances, so nothing is rasterised here.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/GlyphCache.h"
#include "engine/platform/Utf8.h"

namespace engine {

namespace {

// These ranges hold CJK ideographs, kana, Hangul and fullwidth forms, which are written without
// spaces, so a line may break on either side of such a character.
bool IsBreakableCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

struct Run {
    std::vector<char32_t> chars;
    std::vector<FontFace*> faces;
    std::vector<float> advances;  // including kerning with the previous character
};

struct Line {
    size_t begin = 0, end = 0;  // into the paragraph run
    float width = 0.f;
    bool lastOfParagraph = true;
};

float Advance(FontFace* face, int size, char32_t c, char32_t prev, FontFace* prevFace) {
    auto& cache = GlyphCache::Shared();
    float a = cache.Advance(*face, size, c);
    // Kerning pairs belong to a single font, so a character drawn from a fallback face does not
    // kern with a neighbour from another face.
    if (prev != 0 && prevFace == face) a += cache.Kerning(*face, size, prev, c);
    return a;
}

Run Shape(const std::vector<char32_t>& chars, Font& font, const TextStyle& style) {
    Run run;
    run.chars = chars;
    run.faces.reserve(chars.size());
    run.advances.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        FontFace* face = font.FaceFor(chars[i], style.bold);
        run.faces.push_back(face);
        run.advances.push_back(Advance(face, style.size, chars[i], i ? chars[i - 1] : 0, i ? run.faces[i - 1] : nullptr));
    }
    return run;
}

float Width(const Run& run, size_t begin, size_t end) {
    // Trailing spaces do not count toward a line's width.
    while (end > begin && run.chars[end - 1] == U' ') --end;
    float w = 0.f;
    for (size_t i = begin; i < end; ++i) w += run.advances[i];
    return w;
}

// With every advance 10 and maxWidth 50, "aaa bbb ccc" overflows at index 5, the second b. The
// last break opportunity is index 4, so the first line is 0 to 3 with its space trimmed, and the
// next starts at 4. The result is three lines of width 30.
void BreakParagraph(const Run& run, float maxWidth, bool wrap, std::vector<Line>& lines) {
    const size_t n = run.chars.size();
    if (n == 0 || !wrap || maxWidth <= 0.f) {
        lines.push_back({0, n, Width(run, 0, n), true});
        return;
    }
    size_t start = 0;
    while (start < n) {
        float w = 0.f;
        size_t lastBreak = start;  // a break opportunity: a line may end before this index
        size_t i = start;
        for (; i < n; ++i) {
            const char32_t c = run.chars[i];
            // The opportunity is noted before the overflow test, so a line can also end right
            // before the character that does not fit.
            if (i > start && (run.chars[i - 1] == U' ' || IsBreakableCjk(c) || IsBreakableCjk(run.chars[i - 1])))
                lastBreak = i;
            // Spaces may hang past the limit, since they are trimmed from the line's end. The i >
            // start test leaves at least one character on every line, even one wider than
            // maxWidth; without it the outer loop would not advance. The 0.01 absorbs float
            // rounding.
            if (c != U' ' && w + run.advances[i] > maxWidth + 0.01f && i > start) break;
            w += run.advances[i];
        }
        if (i >= n) {
            lines.push_back({start, n, Width(run, start, n), false});
            break;
        }
        const size_t end = lastBreak > start ? lastBreak : i;  // a word longer than the line breaks anywhere
        size_t trimmed = end;
        while (trimmed > start && run.chars[trimmed - 1] == U' ') --trimmed;
        lines.push_back({start, trimmed, Width(run, start, trimmed), false});
        start = end;
        while (start < n && run.chars[start] == U' ') ++start;  // the break eats the spaces
    }
    lines.back().lastOfParagraph = true;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextStyle& style, const TextLayoutOptions& options) {
    TextLayout layout;
    // The same range as in FontFace::At, so the size used for cache keys is the size the font is
    // really opened at.
    layout.pixelSize = std::clamp(style.size, 1, 512);
    // The outline is only passed on for drawing; it adds nothing to widths, heights or positions.
    layout.outline = std::max(0, style.outline);
    TextStyle st = style;
    st.size = layout.pixelSize;
    std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
    if (!font) return layout;  // no font installed: nothing to show
    FontFace* primary = font->Primary(style.bold);
    // Line metrics come from the primary face alone, so characters from fallback faces do not
    // change the line spacing.
    const FontFace::Metrics metrics = primary->MetricsAt(st.size);
    layout.lineHeight = static_cast<float>(metrics.lineSkip) * std::max(0.f, style.lineSpacing);
    const float fontHeight = static_cast<float>(metrics.ascent - metrics.descent);

    // Paragraphs, then lines.
    std::vector<Run> runs;
    std::vector<std::pair<size_t, Line>> lines;  // paragraph index, line
    std::vector<char32_t> current;
    // An empty paragraph still yields one line of width 0, so "a\n" has two lines and an empty
    // text is one line high.
    auto flush = [&]() {
        runs.push_back(Shape(current, *font, st));
        std::vector<Line> ls;
        BreakParagraph(runs.back(), options.maxWidth, options.wrap, ls);
        for (const auto& l : ls) lines.emplace_back(runs.size() - 1, l);
        current.clear();
    };
    for (char32_t c : Utf8::Decode(utf8)) {
        // Dropping the carriage return makes CR LF count as one line break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            flush();
            continue;
        }
        current.push_back(c == U'\t' ? U' ' : c);
    }
    flush();

    // Vertical limit.
    size_t keep = lines.size();
    if (options.maxHeight > 0.f && options.overflow != TextOverflow::Overflow && layout.lineHeight > 0.f) {
        // The first line needs the font height and each further one a line height. With 30, 36 and
        // a limit of 100 that is 1 + floor(70 / 36) = 2 lines. The small addend keeps an exact fit
        // from rounding down, and one line stays however low the limit.
        const float fit = options.maxHeight < fontHeight ? 1.f : 1.f + std::floor((options.maxHeight - fontHeight) / layout.lineHeight + 1e-4f);
        keep = std::min(keep, static_cast<size_t>(std::max(1.f, fit)));
    }
    const bool cutLines = keep < lines.size();
    lines.resize(keep);
    layout.truncated = cutLines;

    // Ellipsis on the last kept line when lines were cut, or on any line wider than the box.
    std::vector<std::vector<char32_t>> ellipsisTails(lines.size());
    if (options.overflow == TextOverflow::Ellipsis) {
        const char32_t dots = primary->HasGlyph(U'\u2026') ? U'\u2026' : U'.';
        const int dotCount = dots == U'.' ? 3 : 1;
        const float dotWidth = GlyphCache::Shared().Advance(*primary, st.size, dots) * dotCount;
        for (size_t li = 0; li < lines.size(); ++li) {
            auto& [pi, line] = lines[li];
            const bool tooWide = options.maxWidth > 0.f && line.width > options.maxWidth + 0.01f;
            const bool lastCut = cutLines && li + 1 == lines.size();
            if (!tooWide && !lastCut) continue;
            const Run& run = runs[pi];
            // Without a width limit the line is allowed its own width plus the dots, so nothing is
            // removed from it. With limit 100, dots 12 wide and 13 characters of 10, characters
            // are dropped until 8 remain: 80 + 12 = 92. If even one does not fit, the dots stand
            // alone.
            const float limit = options.maxWidth > 0.f ? options.maxWidth : line.width + dotWidth;
            while (line.end > line.begin && Width(run, line.begin, line.end) + dotWidth > limit + 0.01f) --line.end;
            while (line.end > line.begin && run.chars[line.end - 1] == U' ') --line.end;
            line.width = Width(run, line.begin, line.end) + dotWidth;
            ellipsisTails[li].assign(static_cast<size_t>(dotCount), dots);
            layout.truncated = true;
        }
    }

    // Placement.
    const float ascent = static_cast<float>(metrics.ascent);
    for (size_t li = 0; li < lines.size(); ++li) layout.width = std::max(layout.width, lines[li].second.width);
    // Without a width limit, lines are aligned against the widest one: beside a line of 100, a
    // centred line of 60 starts at 20.
    const float boxWidth = options.maxWidth > 0.f ? options.maxWidth : layout.width;
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& [pi, line] = lines[li];
        const Run& run = runs[pi];
        float x = 0.f;
        if (options.alignH == TextAlignH::Center) x = (boxWidth - line.width) * 0.5f;
        else if (options.alignH == TextAlignH::Right) x = boxWidth - line.width;
        const float baseline = -ascent - static_cast<float>(li) * layout.lineHeight;
        // run.advances includes kerning, so subtracting the plain advance leaves the kerning
        // alone: 9 - 10 = -1. That shift is applied before the glyph is placed, and the plain
        // advance after it.
        for (size_t i = line.begin; i < line.end; ++i) {
            // The first character of a line does not kern against the last of the previous one.
            if (i > line.begin) x += run.advances[i] - GlyphCache::Shared().Advance(*run.faces[i], st.size, run.chars[i]);
            layout.glyphs.push_back({run.faces[i], run.chars[i], x, baseline, static_cast<int>(li)});
            x += GlyphCache::Shared().Advance(*run.faces[i], st.size, run.chars[i]);
        }
        for (char32_t c : ellipsisTails[li]) {
            layout.glyphs.push_back({primary, c, x, baseline, static_cast<int>(li)});
            x += GlyphCache::Shared().Advance(*primary, st.size, c);
        }
        layout.lineWidths.push_back(line.width);
    }
    // The last line counts with its font height only, so line spacing adds room between lines but
    // none below them.
    layout.height = lines.empty() ? 0.f : fontHeight + layout.lineHeight * static_cast<float>(lines.size() - 1);
    return layout;
}

Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    TextLayoutOptions options;
    options.maxWidth = wrapWidth;
    // No height limit or ellipsis is set, so the whole text is measured. The width returned is
    // that of the widest line, which can be less than wrapWidth.
    options.wrap = wrapWidth > 0.f;
    const TextLayout layout = LayoutText(utf8, style, options);
    return {layout.width, layout.height};
}

}  // namespace engine
