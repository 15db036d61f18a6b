/*
 * Credits orbs to the player's balance and keeps the settings in step with each credit. A purchase
 * looks its SKU up in the catalog held since construction, applies the grants through the
 * collaborators present and ends in the callback. The daily bonus is gated by comparing the last
 * claimed UTC day with today. GrantDailyBonus and FlushPendingOrbs share one pattern: with a
 * ProgressService, the settings change runs inside its atomic commit and comes with an undo;
 * otherwise the writes are separate.
 */
#include "services/StandaloneShopService.h"

#include "core/DiagLogger.h"
#include "core/IAdService.h"
#include "core/IAnalyticsService.h"
#include "core/ISaveService.h"
#include "core/IVelkorSdkLocalLedger.h"
#include "core/ServiceLocator.h"
#include "data/BalanceConfigSO.h"
#include "engine/platform/Clock.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"

namespace gv {

namespace {

constexpr const char* Tag = "SHOP";
constexpr int64_t MsPerDay = 86400000;

}  // namespace

// The collaborators are kept as raw pointers and not owned, so they must outlive the service.
StandaloneShopService::StandaloneShopService(IProgressService* progress, ISaveService* saveService, IAdService* ads,
                                             IAnalyticsService* analytics, BalanceConfigSO* balance,
                                             UtcNowMs utcNowMs)
    : _progress(progress),
      _saveService(saveService),
      _ads(ads),
      _analytics(analytics),
      _balance(balance),
      _products(CreateDefaultCatalog()),
      _utcNowMs(std::move(utcNowMs)) {}

// The entries are filled by position, so their order must follow the fields of ShopProductInfo.
// Keep each SKU distinct, because FindProduct returns the first match.
std::vector<ShopProductInfo> StandaloneShopService::CreateDefaultCatalog() {
    return {
        {"com.glintvane.gp99", 15, "$0.99", false, "orbs", "shop_tier_1_sub", "shop_pack_25"},
        {"com.glintvane.gp499", 80, "$4.99", false, "orbs", "shop_tier_2_sub", "shop_pack_25"},
        {"com.glintvane.gp999", 168, "$9.99", false, "orbs", "shop_tier_3_sub", "shop_pack_300"},
        {"com.glintvane.gp1499", 256, "$14.99", false, "orbs", "shop_tier_4_sub", "shop_pack_300"},
        {"com.glintvane.gp1999", 384, "$19.99", false, "orbs", "shop_tier_5_sub", "shop_pack_100"},
        {"com.glintvane.gp2999", 640, "$29.99", false, "orbs", "shop_tier_6_sub", "shop_pack_100"},
        {"com.glintvane.gp4999", 1280, "$49.99", false, "orbs", "shop_tier_7_sub", "shop_pack_500"},
        {"com.glintvane.gp9999", 2560, "$99.99", false, "orbs", "shop_tier_8_sub", "shop_pack_500"},
        {"com.glintvane.gp19999", 5120, "$199.99", true, "orbs", "shop_tier_9_sub", "shop_pack_500"},
    };
}

// Reads the engine clock directly; a clock injected into an instance affects only CurrentUtcDay.
int64_t StandaloneShopService::GetCurrentUtcDay() { return engine::Clock::UtcNowMs() / MsPerDay; }

int64_t StandaloneShopService::NowMs() const { return _utcNowMs ? _utcNowMs() : engine::Clock::UtcNowMs(); }

// Whole days since the Unix epoch: 86399999 ms gives 0 and 86400000 gives 1, so the day turns at
// midnight UTC whatever the local time zone.
int64_t StandaloneShopService::CurrentUtcDay() const { return NowMs() / MsPerDay; }

// The result points into _products and is valid only while this service lives; null means an
// unknown SKU.
const ShopProductInfo* StandaloneShopService::FindProduct(const std::string& sku) const {
    for (const auto& product : _products)
        if (product.Sku == sku) return &product;
    return nullptr;
}

// The callback comes last, so it runs after the orbs and the ad removal have been applied.
void StandaloneShopService::PurchaseProduct(const std::string& sku, PurchaseCallback onComplete) {
    const ShopProductInfo* found = FindProduct(sku);
    if (found == nullptr) {
        // An unknown SKU grants nothing and hands the requested SKU back with 0 orbs.
        if (onComplete) onComplete(false, 0, sku);
        return;
    }
    const ShopProductInfo product = *found;
    if (_progress != nullptr) _progress->AddOrbs(product.OrbsAmount);
    if (product.RemovesAds && _ads != nullptr) _ads->SetAdsRemoved();
    if (_analytics != nullptr) {
        const IAnalyticsService::Parameters parameters = {{"sku", product.Sku},
                                                          {"orbs", std::to_string(product.OrbsAmount)}};
        _analytics->LogEvent("shop_purchase_sandbox", &parameters);
    }
    DiagLogger::Log(Tag, "Standalone purchase granted: " + product.Sku + " (+" + std::to_string(product.OrbsAmount) +
                             " orbs, removesAds=" + (product.RemovesAds ? "True" : "False") + ").");
    if (onComplete) onComplete(true, product.OrbsAmount, product.Sku);
}

bool StandaloneShopService::CanClaimDailyBonus() const {
    if (_saveService == nullptr) return true;
    // Strictly less allows one claim per day: with day 20000 stored, a claim on 20000 is refused
    // and one on 20001 passes. A clock set back to 19999 is refused as well.
    return _saveService->GlobalSettings().lastDailyBonusUtcDay < CurrentUtcDay();
}

void StandaloneShopService::ClaimDailyBonus(DailyBonusCallback onComplete) {
    if (!CanClaimDailyBonus()) {
        if (onComplete) onComplete(false, 0);
        return;
    }
    // Read once, so the amount granted, logged and reported is the same.
    const int amount = BalanceConfigSO::DailyBonusOrbsOf(_balance);
    if (!GrantDailyBonus(amount)) {
        DiagLogger::Warn(Tag, "The daily free orbs could not be saved; they can be claimed again.");
        if (onComplete) onComplete(false, 0);
        return;
    }
    // Only a granted bonus reaches analytics; the failure path has already returned.
    if (_analytics != nullptr) {
        const IAnalyticsService::Parameters parameters = {{"orbs", std::to_string(amount)}};
        _analytics->LogEvent("shop_daily_bonus", &parameters);
    }
    DiagLogger::Log(Tag, "Daily free orb bonus claimed: +" + std::to_string(amount) + " orbs.");
    if (onComplete) onComplete(true, amount);
}

bool StandaloneShopService::GrantDailyBonus(int amount) {
    const int64_t today = CurrentUtcDay();
    // The atomic commit is called on the concrete class, hence the cast. It gives null both for a
    // null _progress and for another implementation, so both take the branch below.
    auto* progress = dynamic_cast<ProgressService*>(_progress);
    if (progress == nullptr || _saveService == nullptr) {
        if (_saveService != nullptr) {
            _saveService->GlobalSettings().lastDailyBonusUtcDay = today;
            _saveService->SaveGlobalSettings();
        }
        if (_progress != nullptr) _progress->AddOrbs(amount);
        return true;
    }
    // The claimed day and the orbs land as one commit, or neither does and memory is put
    // back: a kill between them, or a later save of the settings alone, would leave
    // today's gift claimed and never paid.
    auto& settings = _saveService->GlobalSettings();
    // Kept for the undo: with 19999 stored and today 20000, a failed commit puts 19999 back and
    // the bonus can be claimed again.
    const int64_t keptDay = settings.lastDailyBonusUtcDay;
    const bool granted = progress->CommitAtomicRewardGrant(
        amount, false,
        [this, &settings, today] {
            // The orbs move the ledger's wallet stamp, as every change of the balance does;
            // its write joins the grant's commit.
            auto* ledger = ServiceLocator::TryGet<IVelkorSdkLocalLedger>();
            // A missing ledger does not block the grant, but a failed stamp write does. It returns
            // before the claimed day is touched.
            if (ledger != nullptr && !ledger->PersistWalletTimestampOnly(NowMs())) return false;
            settings.lastDailyBonusUtcDay = today;
            return true;
        },
        [&settings, keptDay] { settings.lastDailyBonusUtcDay = keptDay; }, true);
    if (granted) _saveService->SaveGlobalSettings();  // an account save the cloud hears of (the grant's were silent)
    return granted;
}

// Returns the number of orbs credited by this call, 0 when nothing was pending or the credit
// failed.
int StandaloneShopService::FlushPendingOrbs() {
    if (_saveService == nullptr) return 0;
    auto& settings = _saveService->GlobalSettings();
    const int amount = settings.pendingPurchasedOrbs;
    if (amount <= 0) return 0;
    if (_progress == nullptr) return 0;  // nothing can credit them: they stay pending

    // The orbs stay pending until both files agree: the profile with the credit and
    // the settings without the pending count. A failure of either puts both back.
    if (auto* progress = dynamic_cast<ProgressService*>(_progress)) {
        // The undo captures amount by value because the field it restores is already 0 by then: 80
        // pending becomes 0, and a failed commit sets it back to 80.
        const bool credited = progress->CommitAtomicRewardGrant(
            amount, false,
            [&settings] {
                settings.pendingPurchasedOrbs = 0;
                return true;
            },
            [&settings, amount] { settings.pendingPurchasedOrbs = amount; }, true);
        if (!credited) {
            DiagLogger::Warn(Tag, "Pending purchased orbs could not be credited; they stay pending.");
            return 0;
        }
        _saveService->SaveGlobalSettings();  // an account save the cloud hears of (the grant's were silent)
        return amount;
    }
    _progress->AddOrbs(amount);
    // Cleared before the save, so the stored settings no longer hold the count and a second flush
    // finds nothing to credit.
    settings.pendingPurchasedOrbs = 0;
    _saveService->SaveGlobalSettings();
    return amount;
}

}  // namespace gv
