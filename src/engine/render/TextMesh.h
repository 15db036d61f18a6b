#pragma once
// Text in the world (damage numbers, labels over views).
#include <string>

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderer {
public:
    std::string text;
    std::string fontName;           // empty: the default font
    int fontSize = 24;              // pixels of the glyphs
    float characterSize = 1.f;      // world units per glyph pixel
    bool bold = false;
    float lineSpacing = 1.f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignH alignment = TextAlignH::Center;
    Color color = Color::White();
    int outlineWidth = 0;
    Color outlineColor = Color::Black();
    // A four-corner gradient over each glyph's fill, multiplied by `color`, while switched on.
    bool enableVertexGradient = false;
    Color gradientTopLeft = Color::White();
    Color gradientTopRight = Color::White();
    Color gradientBottomLeft = Color::White();
    Color gradientBottomRight = Color::White();

    void Submit(DrawList& list) override;
    // Size of the text in world units (before the transform).
    Vec2 Size();

private:
    const TextLayout& Layout();
    TextLayout _layout;
    std::string _laidText, _laidFont;
    int _laidSize = -1, _laidOutline = -1;
    bool _laidBold = false;
    float _laidSpacing = -1.f;
    TextAlignH _laidAlign = TextAlignH::Left;
};

}  // namespace engine
