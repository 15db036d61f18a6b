#pragma once
// A texture drawn into the rect through a UV rectangle.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  // null: white
    Rect uvRect{0.f, 0.f, 1.f, 1.f};

    void Populate(const UiDrawContext& ctx) override;
};

}  // namespace engine
