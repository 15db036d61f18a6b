#pragma once
// The offline shop: nine orb packs granted at once, the daily free orbs and the
// transfer of purchased orbs waiting in the settings into the balance.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/IShopPurchaseService.h"

namespace gv {

class BalanceConfigSO;
class IAdService;
class IAnalyticsService;
class IProgressService;
class ISaveService;

class StandaloneShopService : public IShopPurchaseService {
public:
    using UtcNowMs = std::function<int64_t()>;

    // Every collaborator may be null; the step that needs it is then skipped.
    StandaloneShopService(IProgressService* progress, ISaveService* saveService, IAdService* ads,
                          IAnalyticsService* analytics, BalanceConfigSO* balance, UtcNowMs utcNowMs = {});

    // A new list on every call, in shop order.
    static std::vector<ShopProductInfo> CreateDefaultCatalog();
    // Unix seconds now (UTC) / 86400.
    static int64_t GetCurrentUtcDay();

    const std::vector<ShopProductInfo>& GetProducts() const override { return _products; }
    void PurchaseProduct(const std::string& sku, PurchaseCallback onComplete) override;
    bool CanClaimDailyBonus() const override;
    void ClaimDailyBonus(DailyBonusCallback onComplete) override;
    int FlushPendingOrbs() override;

    const ShopProductInfo* FindProduct(const std::string& sku) const;

private:
    int64_t NowMs() const;
    int64_t CurrentUtcDay() const;
    // Today's claim and the orbs; false, with both as before, when they could not be saved.
    bool GrantDailyBonus(int amount);

    IProgressService* _progress;
    ISaveService* _saveService;
    IAdService* _ads;
    IAnalyticsService* _analytics;
    BalanceConfigSO* _balance;
    std::vector<ShopProductInfo> _products;
    UtcNowMs _utcNowMs;
};

}  // namespace gv
