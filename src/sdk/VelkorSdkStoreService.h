#pragma once
// The shop's purchase service while the game runs with the native SDK. Keeps one
// active store catalog (the scope's disk cache, else the offline packs, later the
// server's), fetches the server catalog silently with two retries, caches and
// registers every accepted one, runs the consumable purchase flow and grants each
// verified purchase exactly once from what was recorded at the click. While live
// payments are off, purchases go to the offline shop; the daily free orbs and the
// pending orbs always do. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IShopPurchaseService.h"
#include "core/IVelkorSdkService.h"
#include "core/IVelkorSdkStoreController.h"
#include "sdk/SdkRoutineHost.h"
#include "sdk/VelkorSdkServiceCollaborators.h"
#include "sdk/StoreCatalogTypes.h"

namespace gv {

class ProgressService;
class SaveService;
class StandaloneShopService;
class VelkorSdkLocalLedger;

struct VerifiedPurchasePayload {
    bool Ok = true;
    std::string TransactionKey;
    std::string Source = "purchase";
    std::string AuthorityMode;
    std::string ProductId;
    std::string ClientPurchaseId;
    std::string OrderNo;
    std::string OrderId;
    std::string RewardJson;
    int64_t CreatedAtUtcMs = 0;
};

class VelkorSdkStoreService : public IShopPurchaseService,
                              public IVelkorSdkStoreController,
                              public IVelkorSdkStoreCollaborator {
public:
    using ToastSink = std::function<void(const std::string& message, const std::string& mergeKey)>;
    using UtcNowMs = std::function<int64_t()>;
    using RealtimeSeconds = std::function<double()>;

    // The first cache scope, before the SDK configuration names the real one.
    static inline std::string DefaultCacheScopeAppId = "0000000000000000";
    static inline std::string DefaultCacheScopeBaseUrl;
    // Waits before the first and the second retry of a refused catalog fetch.
    static constexpr double RetryBackoffSeconds[2] = {1.0, 2.0};

    // ArgumentNullError for a missing ledger; every other collaborator may be null
    // (no toast sink: the installed one; no clocks: the system's and the engine's).
    VelkorSdkStoreService(IVelkorSdkService* sdk, VelkorSdkLocalLedger* ledger, ProgressService* progress,
                          SaveService* saveService, StandaloneShopService* standaloneFallback,
                          ISdkRoutineHost* routineHost, ToastSink toastSink = {}, UtcNowMs utcNowMs = {},
                          RealtimeSeconds realtimeSeconds = {});
    ~VelkorSdkStoreService() override;
    VelkorSdkStoreService(const VelkorSdkStoreService&) = delete;
    VelkorSdkStoreService& operator=(const VelkorSdkStoreService&) = delete;

    // IShopPurchaseService
    const std::vector<ShopProductInfo>& GetProducts() const override { return _cachedProductView; }
    void PurchaseProduct(const std::string& sku, PurchaseCallback onComplete) override;
    bool CanClaimDailyBonus() const override;
    void ClaimDailyBonus(DailyBonusCallback onComplete) override;
    int FlushPendingOrbs() override;

    // IVelkorSdkStoreController
    bool IsLiveSdkPaymentsActive() const override { return _sdk != nullptr && _sdk->IsSdkActiveRuntime(); }
    bool IsPurchaseBusy() const override { return _purchaseBusy; }
    Notice<>& OnCatalogUpdated() override { return _onCatalogUpdated; }
    void NotifyShopOpened() override;
    void NotifyShopClosed() override { _isShopOpen = false; }
    void NotifyApplicationResumedWhileShopOpen() override;
    void PrefetchCatalogOnBootstrapReady() override;
    void ResetForLogout() override;

    const ParsedStoreCatalog& ActiveCatalog() const { return _activeCatalog; }
    // Blank values keep the current part; then the catalog starts again from the new
    // scope's cache or the offline packs.
    void SetCacheScope(const std::string& appId, const std::string& envBaseUrl) override;
    void Dispose();
    void ResetTransientBusyStateForRebuild() override;
    void HandleSdkEvent(const std::string& eventName, const std::string& payloadJson);
    void HandleStoreCatalogResponseForTest(const std::string& responseJson, int retryAttempt);
    void HandlePurchaseVerified(const std::string& payloadJson);
    static VerifiedPurchasePayload ParsePurchaseVerifiedPayload(const std::string& payloadJson);

    bool IsCatalogFetchInFlight() const { return _catalogFetchInFlight; }
    bool HasPendingRetry() const { return _pendingRetry != 0; }

private:
    using ActivePurchaseCallback = PurchaseCallback;

    void InitializeCatalogFromCacheOrFallback();
    void ApplyCatalog(ParsedStoreCatalog catalog, bool notifyUi, bool registerProducts);
    void TriggerSilentCatalogFetch(int retryAttempt);
    void HandleStoreCatalogResponse(const std::string& responseJson, int retryAttempt, int32_t capturedGeneration);
    void CancelPendingRetry();
    int32_t CurrentGeneration() const { return _sdk != nullptr ? _sdk->SessionGeneration() : 0; }

    // Purchase flow.
    bool MatchesActive(const std::string& clientPurchaseId) const;
    ActivePurchaseCallback ConsumeActiveCallback();
    bool TryMarkFailureToasted(const std::string& clientPurchaseId);
    void HandlePurchaseStarted(const std::string& payloadJson);
    void HandlePurchasePending(const std::string& payloadJson);
    void HandlePurchaseCanceled(const std::string& payloadJson);
    void HandlePurchaseStartFailed(const std::string& payloadJson);
    void HandlePurchaseFinished(const std::string& payloadJson);
    void RemoveSnapshotUnlessOrdered(const std::string& clientPurchaseId);
    // Purchases still pending from an earlier run that never got an order number: the
    // native side is asked about each, and one its server never recorded is settled.
    void QueryUnorderedPurchases();
    void HandleRecoveryStateChanged(const std::string& payloadJson);
    void ShowToast(const std::string& message, const std::string& mergeKey);
    static std::string NewClientPurchaseId();

    IVelkorSdkService* _sdk;
    VelkorSdkLocalLedger* _ledger;
    ProgressService* _progress;
    SaveService* _saveService;
    StandaloneShopService* _standaloneFallback;
    ISdkRoutineHost* _routineHost;
    ToastSink _toastSink;
    UtcNowMs _utcNowMs;
    RealtimeSeconds _realtimeSeconds;
    std::string _cacheScopeAppId;
    std::string _cacheScopeEnvUrl;
    ParsedStoreCatalog _activeCatalog;
    std::vector<ShopProductInfo> _cachedProductView;
    bool _catalogFetchInFlight = false;
    bool _isShopOpen = false;
    double _lastCatalogFetchTimeSec = -9999.0;
    ISdkRoutineHost::Handle _pendingRetry = 0;
    bool _purchaseBusy = false;
    std::string _activeClientPurchaseId;
    std::string _activeProductId;
    ActivePurchaseCallback _activePurchaseCallback;
    std::set<std::string> _toastedFailureIds;
    bool _activeEmptyIdFailureToasted = false;
    Notice<> _onCatalogUpdated;
    IVelkorSdkService::SubscriptionToken _sdkEventToken = 0;
    // Completions of requests made before Dispose find the service gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace gv
