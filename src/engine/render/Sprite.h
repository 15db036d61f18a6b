#pragma once
// A rectangle of a texture with a pivot, a pixels-per-unit scale and an
// optional 9-slice border.
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

// Border widths in texture pixels, measured inward from each edge.
struct SpriteBorder {
    float left = 0.f;
    float bottom = 0.f;
    float right = 0.f;
    float top = 0.f;
    constexpr bool IsZero() const { return left == 0.f && bottom == 0.f && right == 0.f && top == 0.f; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
public:
    // rect in texture pixels (y up), pivot normalised within the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 1.f, SpriteBorder border = {});
    // The whole texture, centred pivot.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 1.f);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    Vec2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const SpriteBorder& border() const { return _border; }
    std::string name;

    // Size in world units, and the rect in texture coordinates 0..1.
    Vec2 Size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    Rect UVRect() const;
    // The part of rect() that can show anything: outside it every filtered sample of the
    // texture has alpha 0, so a draw that is clear where its texture is changes no pixel
    // there. Empty (width 0) when the sprite is clear all over; the whole rect when that
    // cannot be told (a repeating texture, a rect reaching past the texture). Found once
    // per revision of the texture's pixels.
    struct VisiblePart {
        Rect texels;    // in texture pixels, within rect()
        Rect uv;        // the same in texture coordinates 0..1
        Rect fraction;  // the same as a part of rect(), 0..1 on both axes
    };
    const VisiblePart& Visible() const {
        if (_visibleRevision != _texture->Revision() || _visibleWrap != _texture->wrapMode) FindVisiblePart();
        return _visible;
    }
    Rect VisibleRect() const { return Visible().texels; }

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit = 1.f;
    SpriteBorder _border;
    void FindVisiblePart() const;

    mutable VisiblePart _visible;
    mutable uint64_t _visibleRevision = ~uint64_t{0};  // the texture's revision and wrap it was found for
    mutable TextureWrapMode _visibleWrap = TextureWrapMode::Clamp;
};

}  // namespace engine
