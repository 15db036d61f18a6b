#pragma once
// The store catalog's records: one product as the store sells it, and one
// validated catalog with its canonical text and content hash.

#include <cstdint>
#include <string>
#include <vector>

#include "core/ShopProductInfo.h"
#include "sdk/RewardMap.h"

namespace gv {

enum class StoreCatalogSource : int32_t { Empty = 0, LocalFallback = 1, DiskCache = 2, Remote = 3 };

enum class CatalogTransitionResult : int32_t {
    Accept = 0,
    Unchanged = 1,
    RejectRollback = 2,
    RejectSameRevisionContentMismatch = 3,
};

struct StoreCatalogEntry {
    std::string ProductId;
    // US dollars without the sign, as the catalog gave it; may be empty.
    std::string PriceUsd;
    std::string DisplayPrice;
    // Canonical item ids, counts 1 .. 2^31-1.
    RewardMap PrimaryRewards;
    bool RemovesAds = false;
    std::string TitleKey = "orbs";
    std::string SubtitleKey;
    std::string IconSpriteKey;

    int32_t OrbsAmount() const;
    RewardMap ClonePrimaryRewards() const { return PrimaryRewards; }
    ShopProductInfo ToShopProductInfo() const;
};

struct ParsedStoreCatalog {
    StoreCatalogSource Source = StoreCatalogSource::Empty;
    bool HasRevision = false;
    int32_t Revision = -1;
    std::vector<StoreCatalogEntry> Products;
    std::string BusinessJson;
    std::string BusinessContentHash;
};

}  // namespace gv
