#pragma once
// The battle views' sprites of the sprite catalog: each image (and each clip) is turned into
// sprites once, through the shared file resolver, and kept for the process. An image whose file
// cannot be read gives no sprite (and is not asked for again), so the renderer that wanted it keeps
// what it had or stays hidden.
#include <memory>
#include <string_view>
#include <vector>

#include "data/SpriteImage.h"
#include "engine/render/Sprite.h"

namespace gv {

class SpriteRegistrySO;

class SpriteImageCache {
public:
    using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

    static std::shared_ptr<engine::Sprite> Resolve(const SpriteImageRef& image);
    // The registry's sprite of the key (first frame of a clip); none without a registry, record or file.
    static std::shared_ptr<engine::Sprite> GetSprite(const SpriteRegistrySO* registry, std::string_view key);
    // The clip of the key, one entry per catalog frame (an entry is none when its file is missing);
    // none without a registry or record. The list lives as long as the cache.
    static const SpriteList* GetFrames(const SpriteRegistrySO* registry, std::string_view key);
    // The same for a frame list of a record already in hand.
    static const SpriteList& ResolveList(const std::vector<SpriteImageRef>& images);

    static void ResetForTests();
};

}  // namespace gv
