#pragma once
// Orb packs, the daily free orbs and purchased orbs waiting to be credited.

#include <functional>
#include <string>
#include <vector>

#include "core/ShopProductInfo.h"

namespace gv {

class IShopPurchaseService {
public:
    using PurchaseCallback = std::function<void(bool success, int orbs, const std::string& sku)>;
    using DailyBonusCallback = std::function<void(bool success, int orbs)>;

    virtual ~IShopPurchaseService() = default;

    virtual const std::vector<ShopProductInfo>& GetProducts() const = 0;
    virtual void PurchaseProduct(const std::string& sku, PurchaseCallback onComplete) = 0;
    virtual bool CanClaimDailyBonus() const = 0;
    virtual void ClaimDailyBonus(DailyBonusCallback onComplete) = 0;
    // Returns the orbs moved into the balance.
    virtual int FlushPendingOrbs() = 0;
};

}  // namespace gv
