#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/SpriteGeometry.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1.f, 1.f};  // Sliced and Tiled only

    void Submit(DrawList& list) override;
};

}  // namespace engine
