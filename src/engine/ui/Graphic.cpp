/*
 * Shared helpers a drawn component uses to find its rect and canvas and to build the colour and
 * draw state of its geometry.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(GetGameObject()); }

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    Color c = color * _stateTint;
    c.a *= ctx.alpha;
    return c;
}

DrawState Graphic::StateFor(const UiDrawContext& ctx, Texture* texture) const {
    DrawState s = ctx.state;
    // Without a material of its own the graphic keeps the context's one.
    if (material) s.material = material.get();
    s.texture = texture;
    return s;
}

}  // namespace engine
