#include "data/SpriteEntry.h"

#include <algorithm>

namespace gv {

namespace {
SpriteImageRef PickClamped(const std::vector<SpriteImageRef>& images, int32_t index, const SpriteImageRef& fallback) {
    if (images.empty()) return fallback;
    const int32_t last = static_cast<int32_t>(images.size()) - 1;
    return images[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

int32_t CountOr(const std::vector<SpriteImageRef>& images, const SpriteImageRef& single) {
    if (!images.empty()) return static_cast<int32_t>(images.size());
    return single ? 1 : 0;
}
}  // namespace

int32_t SpriteEntry::FrameCount() const { return CountOr(frames, sprite); }

int32_t SpriteEntry::DamageStateCount() const { return CountOr(damageSprites, sprite); }

SpriteImageRef SpriteEntry::GetFrame(int32_t index) const { return PickClamped(frames, index, sprite); }

SpriteImageRef SpriteEntry::GetDamageSprite(int32_t damageIndex) const {
    return PickClamped(damageSprites, damageIndex, sprite);
}

}  // namespace gv
