#include "ui/screens/ScreenSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace gv {

float ScreenSprites::SolidDiscAlpha(int i, int j) {
    const float dx = static_cast<float>(i) - 31.5f, dy = static_cast<float>(j) - 31.5f;
    return std::clamp(31.f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
}

std::shared_ptr<engine::Sprite> ScreenSprites::GetOrCreateSolidDiscSprite() {
    static std::shared_ptr<engine::Sprite> sprite;  // lives for the process
    if (sprite) return sprite;
    auto texture = std::make_shared<engine::Texture>(64, 64, "UiSolidDisc");
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) texture->SetPixel(i, j, engine::Color(1.f, 1.f, 1.f, SolidDiscAlpha(i, j)));
    sprite = engine::Sprite::Create(texture, {0, 0, 64, 64});
    sprite->name = "UiSolidDisc";
    return sprite;
}

}  // namespace gv
