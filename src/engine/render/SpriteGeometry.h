#pragma once
// Turns sprites and rectangles into vertices of a DrawList. Shared by the
// world renderers and by screen-space UI.
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

struct SpriteQuad {
    const Sprite* sprite = nullptr;
    Affine2D transform;                 // local to world
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size;                          // Sliced and Tiled: the drawn size in local units
};

// Appends the sprite. Simple: the sprite's own size around its pivot.
// Sliced: corners keep their size, edges and centre stretch (borders shrink
// proportionally when the size is smaller than both borders together).
// Tiled: the centre repeats at the sprite's size.
void AppendSprite(DrawList& list, const DrawState& state, const SpriteQuad& quad);

// A rectangle in local units with a UV rectangle (0..1 of the texture).
void AppendRect(DrawList& list, const DrawState& state, const Affine2D& transform, Rect rect, Rect uv, Color color);
// The same with a colour per corner: bottom-left, bottom-right, top-left, top-right.
void AppendRect(DrawList& list, const DrawState& state, const Affine2D& transform, Rect rect, Rect uv,
                const Color (&corners)[4]);

}  // namespace engine
