/*
 * Turns a catalog product into the shop's product record, reading the orb count from the primary
 * rewards and falling back to "orbs" when the title key is empty.
 */
#include "sdk/StoreCatalogTypes.h"

#include "sdk/VelkorSdkConstants.h"

namespace gv {

int32_t StoreCatalogEntry::OrbsAmount() const { return PrimaryRewards.Get(VelkorSdkConstants::ItemIdOrbs); }

ShopProductInfo StoreCatalogEntry::ToShopProductInfo() const {
    ShopProductInfo info;
    info.Sku = ProductId;
    info.OrbsAmount = OrbsAmount();
    info.DisplayPrice = DisplayPrice;
    info.RemovesAds = RemovesAds;
    info.TitleKey = TitleKey.empty() ? "orbs" : TitleKey;
    info.SubtitleKey = SubtitleKey;
    info.IconSpriteKey = IconSpriteKey;
    return info;
}

}  // namespace gv
