#pragma once
// Turns a sprite-catalog image into an engine sprite for the UI. By default the
// catalog's own resolver does it (files rasterised at the catalog's size, once, with
// their nine-slice borders); a test or tool may install a loader of its own. An image
// that cannot be loaded resolves to nothing, so the caller falls back to procedural art.
#include <functional>
#include <memory>

#include "data/SpriteImage.h"
#include "engine/render/Sprite.h"

namespace gv {

class UiSpriteResolver {
public:
    using Loader = std::function<std::shared_ptr<engine::Sprite>(const SpriteImage&)>;

    // Null for no image or a picture that cannot be loaded.
    static std::shared_ptr<engine::Sprite> Resolve(const SpriteImageRef& image);
    // Replaces the catalog's resolver (empty restores it) and forgets what was resolved.
    static void SetLoader(Loader loader);
    static void ResetForTests();
};

}  // namespace gv
