#pragma once

#include <cstdint>
#include <string>

namespace gv {

// One orb pack of the shop.
struct ShopProductInfo {
    std::string Sku;
    int32_t OrbsAmount = 0;
    std::string DisplayPrice;
    bool RemovesAds = false;
    std::string TitleKey;
    std::string SubtitleKey;
    std::string IconSpriteKey;
};

}  // namespace gv
