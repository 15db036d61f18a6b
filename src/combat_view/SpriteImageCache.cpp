/*
 * Keeps one sprite per catalog image in two maps that live in a function-local static: single
 * images by the address of the image, and frame lists by the address of the vector holding them. A
 * list resolves its frames one by one through the image map, so clips that share an image share
 * its sprite. Entries are dropped by the test reset alone.
 */
#include "combat_view/SpriteImageCache.h"

#include <string>
#include <unordered_map>

#include "data/SpriteImageResolver.h"
#include "data/SpriteRegistrySO.h"

namespace gv {

namespace {

struct ImageSlot {
    SpriteImageRef image;  // keeps the key's address valid
    std::shared_ptr<engine::Sprite> sprite;
};

struct Cache {
    std::unordered_map<const SpriteImage*, ImageSlot> sprites;
    // The copied frame refs are compared on a hit, because the key is a bare address whose
    // contents may have changed since.
    std::unordered_map<const void*, std::pair<std::vector<SpriteImageRef>, SpriteImageCache::SpriteList>> lists;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<engine::Sprite> SpriteImageCache::Resolve(const SpriteImageRef& image) {
    if (!image) return nullptr;
    auto& sprites = TheCache().sprites;
    if (auto it = sprites.find(image.get()); it != sprites.end()) return it->second.sprite;
    // The catalog's own resolver: SVGs at the manifest's size, one texture per file and size.
    std::shared_ptr<engine::Sprite> sprite = SpriteImageResolver::Create(*image);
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
    // The slot is rewritten in place, so a list pointer handed out earlier for this address stays
    // valid and shows the new frames.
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
    // Clearing the lists leaves pointers from earlier GetFrames calls dangling.
    auto& cache = TheCache();
    cache.sprites.clear();
    cache.lists.clear();
}

}  // namespace gv
