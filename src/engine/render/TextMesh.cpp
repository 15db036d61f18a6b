#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/text/TextGeometry.h"

namespace engine {

const TextLayout& TextMesh::Layout() {
    if (text != _laidText || fontName != _laidFont || fontSize != _laidSize || bold != _laidBold ||
        outlineWidth != _laidOutline || lineSpacing != _laidSpacing || alignment != _laidAlign) {
        TextStyle style;
        style.font = fontName.empty() ? Font::Default() : Font::FindOrDefault(fontName);
        style.size = fontSize;
        style.bold = bold;
        style.lineSpacing = lineSpacing;
        style.outline = outlineWidth;
        TextLayoutOptions options;
        options.alignH = alignment;
        _layout = LayoutText(text, style, options);
        _laidText = text;
        _laidFont = fontName;
        _laidSize = fontSize;
        _laidBold = bold;
        _laidOutline = outlineWidth;
        _laidSpacing = lineSpacing;
        _laidAlign = alignment;
    }
    return _layout;
}

Vec2 TextMesh::Size() {
    const TextLayout& layout = Layout();
    return {layout.width * characterSize, layout.height * characterSize};
}

void TextMesh::Submit(DrawList& list) {
    if (text.empty()) return;
    const TextLayout& layout = Layout();
    const float w = layout.width * characterSize, h = layout.height * characterSize;
    const int a = static_cast<int>(anchor);
    const float x = (a % 3 == 0) ? 0.f : (a % 3 == 1) ? -w * 0.5f : -w;
    const float top = (a / 3 == 0) ? 0.f : (a / 3 == 1) ? h * 0.5f : h;
    TextDraw draw;
    draw.transform = GetTransform()->LocalToWorld();
    draw.box = {x, top - h, w, h};
    draw.color = color;
    draw.outlineColor = outlineColor;
    draw.scale = characterSize;
    Color corners[4];
    if (enableVertexGradient) {
        corners[0] = gradientBottomLeft * color;
        corners[1] = gradientBottomRight * color;
        corners[2] = gradientTopLeft * color;
        corners[3] = gradientTopRight * color;
        draw.fillCorners = &corners;
    }
    AppendText(list, BaseState(), layout, draw);
}

}  // namespace engine
