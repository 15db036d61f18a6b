/*
 * Draws the texture as one tinted quad over the rect, or nothing when the rect has no width or
 * height.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/SpriteGeometry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Populate(const UiDrawContext& ctx) {
    const Rect r = rectTransform()->rect();
    if (r.width == 0.f || r.height == 0.f) return;
    AppendRect(*ctx.list, StateFor(ctx, texture.get()), GetTransform()->LocalToWorld(), r, uvRect, DrawColor(ctx));
}

}  // namespace engine
