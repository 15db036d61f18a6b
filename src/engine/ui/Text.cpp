/*
 * Lays text out in canvas pixels, that is units times the canvas scale, and divides by the scale
 * when handing sizes or geometry back. LayoutFor is the centre: it caches the layout with the
 * inputs it was built from, and drawing, caret placement and the effective font size go through
 * it. PreferredSize measures separately and ignores best fit.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Utf8.h"
#include "engine/text/TextGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Relies on TextAnchor running row by row with three columns: a value of 5 gives column 2 and row
// 1.
TextAlignH AlignH(TextAnchor a) { return static_cast<TextAlignH>(static_cast<int>(a) % 3); }
TextAlignV AlignV(TextAnchor a) { return static_cast<TextAlignV>(static_cast<int>(a) / 3); }

std::shared_ptr<Font> FontNamed(const std::string& name) {
    return name.empty() ? Font::Default() : Font::FindOrDefault(name);
}

int PixelSize(int size, float scale) {
    const float px = std::nearbyint(static_cast<float>(size) * scale);
    // Limited before the cast, since converting a float too large for int is undefined. Size 24 at
    // scale 1.5 gives 36.
    return px < 1.f ? 1 : px > 4096.f ? 4096 : static_cast<int>(px);
}
}  // namespace

TextStyle Text::StyleAt(int size, float scale) const {
    TextStyle style;
    // Resolved once per name: a missing family would ask fontconfig on every layout.
    if (!_font || _fontFor != fontName) {
        _font = FontNamed(fontName);
        _fontFor = fontName;
    }
    style.font = _font;
    style.size = PixelSize(size, scale);
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    // A requested outline keeps at least one pixel: width 1 at scale 0.3 would round to 0.
    style.outline = outlineWidth > 0 ? std::max(1, static_cast<int>(std::nearbyint(outlineWidth * scale))) : 0;
    return style;
}

Rect Text::InnerRect() const {
    Rect r = rectTransform()->rect();
    r.x += margins.left;
    r.y += margins.bottom;
    // Margins wider than the rect leave an empty box, not a negative size.
    r.width = std::max(0.f, r.width - margins.left - margins.right);
    r.height = std::max(0.f, r.height - margins.top - margins.bottom);
    return r;
}

float Text::CurrentScale() const {
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.f;
    // Callers divide by this, so zero or less falls back to 1.
    return s > 0.f ? s : 1.f;
}

int Text::BestFitSize(float scale, Rect box) {
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    const float w = box.width * scale, h = box.height * scale;
    auto fits = [&](int size) {
        TextLayoutOptions o;
        o.maxWidth = wrap ? w : 0.f;
        o.wrap = wrap;
        const TextLayout l = LayoutText(text, StyleAt(size, scale), o);
        // The width slack is the one wrapping and the ellipsis allow, so a fitted size is never cut.
        return l.width <= w + 0.01f && l.height <= h + 0.5f;
    };
    // The minimum is used even when it doesn't fit. The search below assumes that if one size
    // fits, smaller ones do too.
    if (!fits(lo)) return lo;
    while (lo < hi) {  // largest size that fits
        // Rounds up so the range always shrinks: with lo 10 and hi 11, rounding down would try 10
        // again and loop forever.
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

const TextLayout& Text::LayoutFor(float scale) {
    const Rect box = InnerRect();
    // Anything that affects the layout must be both compared here and stored below, or a change to
    // it would show stale text. Margins count through the box; colours are left out because
    // Populate applies them. The first call always lays out, since the stored scale starts at -1
    // and callers pass a positive one.
    if (text != _laidText || fontName != _laidFont || fontSize != _laidSize || bold != _laidBold ||
        outlineWidth != _laidOutline || lineSpacing != _laidSpacing || wrap != _laidWrap || overflow != _laidOverflow ||
        alignment != _laidAlign || scale != _laidScale || !(box == _laidBox) || resizeTextForBestFit != _laidFit ||
        resizeTextMinSize != _laidMin || resizeTextMaxSize != _laidMax) {
        _fittedSize = resizeTextForBestFit ? BestFitSize(scale, box) : fontSize;
        TextLayoutOptions o;
        o.maxWidth = box.width * scale;
        o.maxHeight = overflow == TextOverflow::Overflow ? 0.f : box.height * scale;
        o.wrap = wrap;
        o.overflow = overflow;
        o.alignH = AlignH(alignment);
        o.alignV = AlignV(alignment);
        _layout = LayoutText(text, StyleAt(_fittedSize, scale), o);
        _laidText = text, _laidFont = fontName, _laidSize = fontSize, _laidBold = bold;
        _laidOutline = outlineWidth, _laidSpacing = lineSpacing, _laidWrap = wrap, _laidOverflow = overflow;
        _laidAlign = alignment, _laidScale = scale, _laidBox = box, _laidFit = resizeTextForBestFit;
        _laidMin = resizeTextMinSize, _laidMax = resizeTextMaxSize;
    }
    return _layout;
}

int Text::EffectiveFontSize() {
    // Called for its side effect: it brings _fittedSize up to date.
    LayoutFor(CurrentScale());
    return _fittedSize;
}

const TextLayout& Text::CurrentLayout() { return LayoutFor(CurrentScale()); }

Vec2 Text::PreferredSize(float width) {
    const float scale = CurrentScale();
    // At least 1, because 0 means unwrapped: a width of 10 with margins of 6 and 6 would otherwise
    // give -2.
    const float inner = width > 0.f ? std::max(1.f, width - margins.left - margins.right) : 0.f;
    const Vec2 px = MeasureText(text, StyleAt(fontSize, scale), inner * scale);
    // A measured width of 300 pixels at scale 2 with margins of 5 and 5 gives 160 units.
    return {px.x / scale + margins.left + margins.right, px.y / scale + margins.top + margins.bottom};
}

float Text::preferredHeight() {
    return PreferredSize(wrap ? rectTransform()->rect().width : 0.f).y;
}

float Text::CharacterX(size_t index) {
    const float scale = CurrentScale();
    // Must come before _fittedSize is read, as it may refit the text.
    const TextLayout& layout = LayoutFor(scale);
    const Rect box = InnerRect();
    const float lineWidth = layout.lineWidths.empty() ? 0.f : layout.lineWidths.front();
    const float boxWidth = box.width * scale;
    float start = 0.f;
    if (AlignH(alignment) == TextAlignH::Center) start = (boxWidth - lineWidth) * 0.5f;
    else if (AlignH(alignment) == TextAlignH::Right) start = boxWidth - lineWidth;
    // The caret offset is the measured width of the text before it. Centred in a 200 pixel box, a
    // 120 pixel line starts at 40, so a 30 pixel prefix puts the caret at 70 pixels, or 35 units
    // at scale 2.
    const float prefix = MeasureText(Utf8::Substring(text, 0, index), StyleAt(_fittedSize, scale)).x;
    return box.x + (start + prefix) / scale;
}

void Text::Populate(const UiDrawContext& ctx) {
    if (text.empty()) return;
    const float scale = ctx.canvasScale > 0.f ? ctx.canvasScale : 1.f;
    const TextLayout& layout = LayoutFor(scale);
    TextDraw draw;
    draw.transform = GetTransform()->LocalToWorld();
    draw.box = InnerRect();
    draw.alignV = AlignV(alignment);
    draw.color = DrawColor(ctx);
    draw.outlineColor = outlineColor;
    // The outline fades with the text, so draw.color has to be set first.
    draw.outlineColor.a *= draw.color.a;
    // Brings the pixel layout back to canvas units, as the box and transform are in units.
    draw.scale = 1.f / scale;
    AppendText(*ctx.list, StateFor(ctx, nullptr), layout, draw);
}

}  // namespace engine
