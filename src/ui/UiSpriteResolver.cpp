/*
 * Keeps one process-wide state behind the static calls: without a loader, requests go straight to
 * the catalog's resolver, and with one, its sprites are cached by image address.
 */
#include "ui/UiSpriteResolver.h"

#include <map>
#include <utility>

#include "data/SpriteImageResolver.h"

namespace gv {
namespace {

struct ResolverState {
    UiSpriteResolver::Loader loader;
    // Sprites an installed loader made, by image (the catalog keeps its images alive).
    std::map<const SpriteImage*, std::weak_ptr<engine::Sprite>> sprites;
};

ResolverState& State() {
    static ResolverState state;
    return state;
}

}  // namespace

std::shared_ptr<engine::Sprite> UiSpriteResolver::Resolve(const SpriteImageRef& image) {
    if (!image) return nullptr;
    ResolverState& state = State();
    if (!state.loader) return SpriteImageResolver::Resolve(image);
    auto found = state.sprites.find(image.get());
    if (found != state.sprites.end()) {
        // The cache owns nothing: a sprite that no caller holds any more fails to lock and is
        // loaded again, and a null result is not stored, so the next call retries.
        if (auto alive = found->second.lock()) return alive;
    }
    std::shared_ptr<engine::Sprite> sprite = state.loader(*image);
    if (sprite) state.sprites[image.get()] = sprite;
    return sprite;
}

void UiSpriteResolver::SetLoader(Loader loader) {
    ResolverState& state = State();
    state.loader = std::move(loader);
    state.sprites.clear();
}

void UiSpriteResolver::ResetForTests() {
    ResolverState& state = State();
    state.loader = nullptr;
    state.sprites.clear();
}

}  // namespace gv
