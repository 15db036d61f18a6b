#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void SpriteRenderer::Submit(DrawList& list) {
    if (!sprite) return;
    SpriteQuad quad;
    quad.sprite = sprite.get();
    quad.transform = GetTransform()->LocalToWorld();
    quad.color = color;
    quad.flipX = flipX;
    quad.flipY = flipY;
    quad.drawMode = drawMode;
    quad.size = size;
    AppendSprite(list, BaseState(), quad);
}

}  // namespace engine
