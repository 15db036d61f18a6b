#include "engine/render/Sprite.h"

#include <stdexcept>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    if (!texture) texture = Texture::Missing();
    if (!(pixelsPerUnit > 0.f)) throw std::invalid_argument("pixels per unit must be positive");
    if (!(rect.width > 0.f) || !(rect.height > 0.f)) throw std::invalid_argument("sprite rect must not be empty");
    auto sprite = std::make_shared<Sprite>();
    sprite->_texture = std::move(texture);
    sprite->_rect = rect;
    sprite->_pivot = pivot;
    sprite->_pixelsPerUnit = pixelsPerUnit;
    sprite->_border = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) texture = Texture::Missing();
    const Rect rect(0.f, 0.f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), rect, {0.5f, 0.5f}, pixelsPerUnit);
}

Rect Sprite::UVRect() const {
    const float w = static_cast<float>(_texture->Width());
    const float h = static_cast<float>(_texture->Height());
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace engine
