#include "combat_view/SpriteImageCache.h"

#include <string>
#include <unordered_map>

#include "data/AssetManifestLoader.h"
#include "data/SpriteRegistrySO.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture.h"

namespace gv {

namespace {

struct ImageSlot {
    SpriteImageRef image;  // keeps the key's address valid
    std::shared_ptr<engine::Sprite> sprite;
};

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> textures;  // none cached for missing files
    std::unordered_map<const SpriteImage*, ImageSlot> sprites;
    std::unordered_map<const void*, std::pair<std::vector<SpriteImageRef>, SpriteImageCache::SpriteList>> lists;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::shared_ptr<engine::Texture> LoadTexture(const SpriteImage& image) {
    auto& textures = TheCache().textures;
    if (auto it = textures.find(image.assetPath); it != textures.end()) return it->second;
    std::shared_ptr<engine::Texture> texture;
    if (AssetManifestLoader::IsSafeAssetPath(image.assetPath)) {
        const std::string file = engine::Resources::Root() + "/" + image.assetPath;
        texture = engine::Texture::LoadFile(file);
        if (texture && image.repeat) texture->wrapMode = engine::TextureWrapMode::Repeat;
    }
    textures.emplace(image.assetPath, texture);
    return texture;
}

}  // namespace

std::shared_ptr<engine::Sprite> SpriteImageCache::Resolve(const SpriteImageRef& image) {
    if (!image) return nullptr;
    auto& sprites = TheCache().sprites;
    if (auto it = sprites.find(image.get()); it != sprites.end()) return it->second.sprite;
    std::shared_ptr<engine::Sprite> sprite;
    if (auto texture = LoadTexture(*image)) {
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        const engine::Rect uv = image->uvRect;
        const engine::Rect rect(uv.x * w, uv.y * h, uv.width * w, uv.height * h);
        if (rect.width > 0.f && rect.height > 0.f) {
            const float ppu = image->pixelsPerUnit > 0.f ? image->pixelsPerUnit : 1.f;
            sprite = engine::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f}, ppu);
            sprite->name = image->assetPath;
        }
    }
    sprites.emplace(image.get(), ImageSlot{image, sprite});
    return sprite;
}

std::shared_ptr<engine::Sprite> SpriteImageCache::GetSprite(const SpriteRegistrySO* registry, std::string_view key) {
    if (!registry) return nullptr;
    return Resolve(registry->GetSprite(key));
}

const SpriteImageCache::SpriteList& SpriteImageCache::ResolveList(const std::vector<SpriteImageRef>& images) {
    auto& lists = TheCache().lists;
    auto it = lists.find(&images);
    // A record whose frames were replaced is resolved again.
    if (it != lists.end() && it->second.first == images) return it->second.second;
    SpriteList resolved;
    resolved.reserve(images.size());
    for (const auto& image : images) resolved.push_back(Resolve(image));
    auto& slot = lists[&images];
    slot.first = images;
    slot.second = std::move(resolved);
    return slot.second;
}

const SpriteImageCache::SpriteList* SpriteImageCache::GetFrames(const SpriteRegistrySO* registry,
                                                                std::string_view key) {
    if (!registry) return nullptr;
    auto entry = registry->GetEntry(key);
    if (!entry) return nullptr;
    return &ResolveList(entry->frames);
}

void SpriteImageCache::ResetForTests() {
    auto& cache = TheCache();
    cache.textures.clear();
    cache.sprites.clear();
    cache.lists.clear();
}

}  // namespace gv
