#pragma once
// Turns a laid-out text into glyph quads of a DrawList (outline first, then fill).
#include "engine/render/DrawList.h"
#include "engine/text/TextLayout.h"

namespace engine {

struct TextDraw {
    Affine2D transform;                  // local to world (or to screen)
    Rect box;                            // local box; the layout's top-left sits at its top-left
    TextAlignV alignV = TextAlignV::Top;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float scale = 1.f;                   // local units per text pixel
    // When set, each glyph's fill takes these corner colours instead of `color`: bottom-left,
    // bottom-right, top-left, top-right.
    const Color (*fillCorners)[4] = nullptr;
};

void AppendText(DrawList& list, const DrawState& state, const TextLayout& layout, const TextDraw& draw);

}  // namespace engine
