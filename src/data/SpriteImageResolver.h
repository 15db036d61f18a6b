#pragma once
// Turns catalog images into drawable sprites: the file is read through the
// engine's texture cache at the image's pixel size (so every frame of a sheet
// shares one texture), and each image's sprite is made once and kept.
// A missing file gives no sprite, and the caller hides the image.
#include <cstddef>
#include <memory>

#include "data/SpriteImage.h"
#include "engine/render/Sprite.h"

namespace gv {

class SpriteImageResolver {
public:
    static std::shared_ptr<engine::Sprite> Resolve(const SpriteImageRef& image);
    // A new sprite of the image on its cached texture, for callers that keep their own.
    static std::shared_ptr<engine::Sprite> Create(const SpriteImage& image);
    // The image's whole texture (tiles, shader inputs); null when missing.
    static std::shared_ptr<engine::Texture> ResolveTexture(const SpriteImage& image);
    // The pixel rect of the image on a texture of the given size (y up).
    static engine::Rect PixelRect(const SpriteImage& image, int textureWidth, int textureHeight);

    static void Clear();
    static std::size_t Count();
};

}  // namespace gv
