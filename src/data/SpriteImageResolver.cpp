#include "data/SpriteImageResolver.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/render/TextureCache.h"

namespace gv {

namespace {

struct Resolved {
    std::weak_ptr<const SpriteImage> image;
    std::shared_ptr<engine::Sprite> sprite;
};

struct ResolverState {
    std::mutex mutex;
    std::unordered_map<const SpriteImage*, Resolved> sprites;
};

ResolverState& S() {
    static ResolverState state;
    return state;
}

float PixelRound(float v) { return std::nearbyint(v); }

}  // namespace

std::shared_ptr<engine::Sprite> SpriteImageResolver::Create(const SpriteImage& image) {
    auto texture = SpriteImageResolver::ResolveTexture(image);
    if (!texture) return nullptr;
    const engine::Rect rect = SpriteImageResolver::PixelRect(image, texture->Width(), texture->Height());
    if (!(rect.width > 0.f) || !(rect.height > 0.f)) return nullptr;
    const engine::SpriteBorder border{std::min(image.border[0], rect.width), std::min(image.border[1], rect.height),
                                      std::min(image.border[2], rect.width), std::min(image.border[3], rect.height)};
    const float ppu = image.pixelsPerUnit > 0.f ? image.pixelsPerUnit : 1.f;
    auto sprite = engine::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f}, ppu, border);
    sprite->name = image.assetPath;
    return sprite;
}

engine::Rect SpriteImageResolver::PixelRect(const SpriteImage& image, int textureWidth, int textureHeight) {
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    // Frame edges snap to whole pixels so neighbouring frames never bleed in.
    const float x0 = PixelRound(image.uvRect.x * w);
    const float y0 = PixelRound(image.uvRect.y * h);
    const float x1 = PixelRound((image.uvRect.x + image.uvRect.width) * w);
    const float y1 = PixelRound((image.uvRect.y + image.uvRect.height) * h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<engine::Texture> SpriteImageResolver::ResolveTexture(const SpriteImage& image) {
    auto texture = engine::TextureCache::Get(image.assetPath, image.textureWidth, image.textureHeight);
    if (texture && image.repeat) texture->wrapMode = engine::TextureWrapMode::Repeat;
    return texture;
}

std::shared_ptr<engine::Sprite> SpriteImageResolver::Resolve(const SpriteImageRef& image) {
    if (!image) return nullptr;
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.sprites.find(image.get());
        // A freed image's address may come back for another one: check it is the same.
        if (it != s.sprites.end() && it->second.image.lock() == image) return it->second.sprite;
    }
    auto sprite = Create(*image);
    std::lock_guard lock(s.mutex);
    s.sprites[image.get()] = Resolved{image, sprite};
    return sprite;
}

void SpriteImageResolver::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.sprites.clear();
}

std::size_t SpriteImageResolver::Count() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.sprites.size();
}

}  // namespace gv
