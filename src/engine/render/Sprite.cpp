#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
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

void Sprite::FindVisiblePart() const {
    _visibleRevision = _texture->Revision();
    _visibleWrap = _texture->wrapMode;
    const float tw = static_cast<float>(_texture->Width()), th = static_cast<float>(_texture->Height());
    const auto set = [&](Rect texels) {
        _visible.texels = texels;
        _visible.uv = {texels.x / tw, texels.y / th, texels.width / tw, texels.height / th};
        _visible.fraction = {(texels.x - _rect.x) / _rect.width, (texels.y - _rect.y) / _rect.height,
                             texels.width / _rect.width, texels.height / _rect.height};
    };
    if (_visibleWrap != TextureWrapMode::Clamp || _rect.x < 0.f || _rect.y < 0.f || _rect.XMax() > tw ||
        _rect.YMax() > th) {
        set(_rect);
        return;
    }
    // A sample reaches the texels whose centres lie within one texel of it, so the texels one
    // beyond the rect (a neighbouring frame of a sheet) can show inside it, and the visible
    // part ends one texel past the outermost texel that is not clear.
    const int w = _texture->Width(), h = _texture->Height();
    const int x0 = std::max(0, static_cast<int>(std::floor(_rect.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(_rect.y)) - 1);
    const int x1 = std::min(w, static_cast<int>(std::ceil(_rect.XMax())) + 1);
    const int y1 = std::min(h, static_cast<int>(std::ceil(_rect.YMax())) + 1);
    const std::span<const uint8_t> px = _texture->Pixels();
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = x0; x < x1; ++x)
            if (row[static_cast<size_t>(x) * 4 + 3] != 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    }
    const float vx0 = std::max(_rect.x, static_cast<float>(minX - 1));
    const float vy0 = std::max(_rect.y, static_cast<float>(minY - 1));
    const float vx1 = std::min(_rect.XMax(), static_cast<float>(maxX + 2));
    const float vy1 = std::min(_rect.YMax(), static_cast<float>(maxY + 2));
    set(maxX >= minX && vx1 > vx0 && vy1 > vy0 ? Rect(vx0, vy0, vx1 - vx0, vy1 - vy0) : Rect(_rect.x, _rect.y, 0.f, 0.f));
}

}  // namespace engine
