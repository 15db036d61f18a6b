#pragma once
// Turns a sprite-catalog image (a picture file and the part of it to draw) into an
// engine sprite for the UI, loading each file once. The art pipeline (or a test) may
// install its own loader; a file that cannot be read resolves to nothing, so the
// caller falls back to procedural art.
#include <functional>
#include <memory>
#include <string>

#include "data/SpriteImage.h"
#include "engine/render/Sprite.h"

namespace gv {

class UiSpriteResolver {
public:
    using Loader = std::function<std::shared_ptr<engine::Sprite>(const SpriteImage&)>;

    // Null for no image or a picture that cannot be loaded.
    static std::shared_ptr<engine::Sprite> Resolve(const SpriteImageRef& image);
    // Replaces the file loader (empty restores it) and forgets what was resolved.
    static void SetLoader(Loader loader);
    static void ResetForTests();

private:
    static std::shared_ptr<engine::Sprite> LoadFromResources(const SpriteImage& image);
};

}  // namespace gv
