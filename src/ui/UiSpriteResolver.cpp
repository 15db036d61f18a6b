#include "ui/UiSpriteResolver.h"

#include <map>
#include <utility>

#include "engine/platform/PathRules.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture.h"

namespace gv {
namespace {

struct ResolverState {
    UiSpriteResolver::Loader loader;
    // The catalog keeps its images alive for the process; sprites follow them.
    std::map<const SpriteImage*, std::weak_ptr<engine::Sprite>> sprites;
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
};

ResolverState& State() {
    static ResolverState state;
    return state;
}

}  // namespace

std::shared_ptr<engine::Sprite> UiSpriteResolver::Resolve(const SpriteImageRef& image) {
    if (!image) return nullptr;
    ResolverState& state = State();
    auto found = state.sprites.find(image.get());
    if (found != state.sprites.end()) {
        if (auto alive = found->second.lock()) return alive;
    }
    std::shared_ptr<engine::Sprite> sprite = state.loader ? state.loader(*image) : LoadFromResources(*image);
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
    state.textures.clear();
}

std::shared_ptr<engine::Sprite> UiSpriteResolver::LoadFromResources(const SpriteImage& image) {
    if (image.assetPath.empty() || !engine::IsSafeRelativePath(image.assetPath)) return nullptr;
    ResolverState& state = State();
    std::shared_ptr<engine::Texture>& texture = state.textures[image.assetPath];
    if (!texture) texture = engine::Texture::LoadFile(engine::Resources::Root() + "/" + image.assetPath);
    if (!texture) {
        state.textures.erase(image.assetPath);
        return nullptr;
    }
    if (image.repeat) texture->wrapMode = engine::TextureWrapMode::Repeat;
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    const engine::Rect px{image.uvRect.x * w, image.uvRect.y * h, image.uvRect.width * w, image.uvRect.height * h};
    auto sprite = engine::Sprite::Create(texture, px, {0.5f, 0.5f}, image.pixelsPerUnit > 0.f ? image.pixelsPerUnit : 1.f);
    sprite->name = image.assetPath;
    return sprite;
}

}  // namespace gv
