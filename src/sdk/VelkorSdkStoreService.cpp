/*
 * Keeps the shop's catalog current and routes SDK events to their handlers. Construction applies
 * the cached catalog or the local fallback; later a fetch started by bootstrap, shop opening or
 * resume passes through parsing and the revision rules to ApplyCatalog, which updates the view,
 * the native registration and the listeners. Answers and retries remember the session generation
 * they began in and are dropped when it has changed. The resets clear the same busy and active
 * fields that the purchase handlers use. Offline shop calls are passed through, with a cloud save
 * when orbs were gained.
 */
#include "sdk/VelkorSdkStoreService.h"

#include <chrono>
#include <memory>

#include "core/DiagLogger.h"
#include "core/Errors.h"
#include "engine/core/Time.h"
#include "sdk/SdkText.h"
#include "sdk/SdkToastSink.h"
#include "sdk/VelkorSdkConstants.h"
#include "sdk/VelkorSdkGrantJournal.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "sdk/VelkorSdkStoreCatalogResolver.h"
#include "services/StandaloneShopService.h"

namespace gv {
namespace {

constexpr const char* Tag = "SDK";

int64_t SystemUtcNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Only the ledger is mandatory; an empty toast sink or clock is replaced by a default. The order
// of the body matters: recovery first, then a catalog, and the subscription last, so that no event
// arrives before there is a catalog to work with.
VelkorSdkStoreService::VelkorSdkStoreService(IVelkorSdkService* sdk, VelkorSdkLocalLedger* ledger,
                                             ProgressService* progress, SaveService* saveService,
                                             StandaloneShopService* standaloneFallback, ISdkRoutineHost* routineHost,
                                             ToastSink toastSink, UtcNowMs utcNowMs, RealtimeSeconds realtimeSeconds)
    : _sdk(sdk),
      _ledger(ledger),
      _progress(progress),
      _saveService(saveService),
      _standaloneFallback(standaloneFallback),
      _routineHost(routineHost),
      _toastSink(toastSink ? std::move(toastSink) : SdkToastSink::Default()),
      _utcNowMs(utcNowMs ? std::move(utcNowMs) : UtcNowMs(SystemUtcNowMs)),
      _realtimeSeconds(realtimeSeconds ? std::move(realtimeSeconds) : RealtimeSeconds([] {
          return static_cast<double>(engine::Time::RealtimeSinceStartup());
      })),
      _cacheScopeAppId(DefaultCacheScopeAppId),
      _cacheScopeEnvUrl(DefaultCacheScopeBaseUrl) {
    if (_ledger == nullptr) throw ArgumentNullError("ledger");
    // A grant a killed process left half done is settled before any order is looked at.
    if (_progress != nullptr) VelkorSdkGrantJournal::RecoverInterruptedGrant(*_progress, *_ledger);
    _cachedProductView.reserve(9);
    InitializeCatalogFromCacheOrFallback();
    if (_sdk != nullptr)
        _sdkEventToken = _sdk->SubscribeSdkEvent(
            [this](const std::string& name, const std::string& payload) { HandleSdkEvent(name, payload); });
}

VelkorSdkStoreService::~VelkorSdkStoreService() { Dispose(); }

// Ends everything that could call back into this object: the event subscription, the scheduled
// retry and the answer to a running catalog request. Token 0 means not subscribed, so a second
// call doesn't unsubscribe again.
void VelkorSdkStoreService::Dispose() {
    if (_sdk != nullptr && _sdkEventToken != 0) _sdk->UnsubscribeSdkEvent(_sdkEventToken);
    _sdkEventToken = 0;
    CancelPendingRetry();
    *_alive = false;
    // Requests hold only a weak reference to the old flag, so replacing it makes their lock fail,
    // and one that still locks reads false. The new flag serves requests made after this point.
    _alive = std::make_shared<bool>(true);
}

void VelkorSdkStoreService::ShowToast(const std::string& message, const std::string& mergeKey) {
    if (!message.empty()) _toastSink(message, mergeKey);
}

// ---- catalog --------------------------------------------------------------------

void VelkorSdkStoreService::InitializeCatalogFromCacheOrFallback() {
    int32_t revision = -1;
    std::string businessJson;
    ParsedStoreCatalog cached;
    std::string reason;
    // The cached text is parsed again under the stored revision, and a failure at either step
    // leads to the fallback, so a catalog is in place after every call.
    if (_ledger->TryLoadStoreCache(_cacheScopeAppId, _cacheScopeEnvUrl, revision, businessJson) &&
        VelkorSdkStoreCatalogResolver::TryParseCachedCatalog(revision, businessJson, cached, reason)) {
        // Neither notifies the UI nor registers products; both are left to a catalog accepted from
        // the server.
        ApplyCatalog(std::move(cached), false, false);
        return;
    }
    ApplyCatalog(VelkorSdkStoreCatalogResolver::CreateLocalFallbackCatalog(), false, false);
}

void VelkorSdkStoreService::ApplyCatalog(ParsedStoreCatalog catalog, bool notifyUi, bool registerProducts) {
    _activeCatalog = std::move(catalog);
    // The view is rebuilt before the event is raised, so listeners already read the new products.
    // Anything pointing into the old product list is invalid from here on.
    _cachedProductView.clear();
    for (const auto& product : _activeCatalog.Products) _cachedProductView.push_back(product.ToShopProductInfo());
    // Registration needs live payments and at least one product, so an empty catalog is applied
    // without telling the native store.
    if (registerProducts && IsLiveSdkPaymentsActive() && !_activeCatalog.Products.empty())
        _sdk->RegisterConsumableProducts(
            VelkorSdkStoreCatalogResolver::BuildRegisterConsumableProductsJson(_activeCatalog.Products));
    if (notifyUi) _onCatalogUpdated.Raise();
}

void VelkorSdkStoreService::SetCacheScope(const std::string& appId, const std::string& envBaseUrl) {
    // A blank argument keeps the previous value. The cache is then read again under the new scope,
    // replacing the active catalog without an event.
    if (!SdkText::IsBlank(appId)) _cacheScopeAppId = SdkText::Trim(appId);
    if (!SdkText::IsBlank(envBaseUrl)) _cacheScopeEnvUrl = SdkText::Trim(envBaseUrl);
    InitializeCatalogFromCacheOrFallback();
}

void VelkorSdkStoreService::NotifyShopOpened() {
    _isShopOpen = true;
    if (IsLiveSdkPaymentsActive()) TriggerSilentCatalogFetch(0);
}

void VelkorSdkStoreService::NotifyApplicationResumedWhileShopOpen() {
    if (!IsLiveSdkPaymentsActive() || !_isShopOpen) return;
    // The cooldown runs from the start of the last fetch, whether or not it succeeded. Opening the
    // shop ignores it.
    if (_realtimeSeconds() - _lastCatalogFetchTimeSec >= VelkorSdkConstants::ShopResumeRefreshCooldownSeconds)
        TriggerSilentCatalogFetch(0);
}

void VelkorSdkStoreService::PrefetchCatalogOnBootstrapReady() {
    if (IsLiveSdkPaymentsActive()) TriggerSilentCatalogFetch(0);
}

// At most one retry waits at a time, and 0 stands for none.
void VelkorSdkStoreService::CancelPendingRetry() {
    if (_pendingRetry != 0 && _routineHost != nullptr) _routineHost->Cancel(_pendingRetry);
    _pendingRetry = 0;
}

// One request runs at a time, and a call made meanwhile is dropped, not queued. A new fetch
// replaces a waiting retry, so the two can't both run.
void VelkorSdkStoreService::TriggerSilentCatalogFetch(int retryAttempt) {
    if (_sdk == nullptr || !_sdk->IsBootstrapReady() || _catalogFetchInFlight) return;
    CancelPendingRetry();
    // Set before the request: if the answer came during the call, setting the flag afterwards
    // would leave it true and block later fetches.
    _catalogFetchInFlight = true;
    _lastCatalogFetchTimeSec = _realtimeSeconds();
    const int32_t generation = CurrentGeneration();
    // The callback may outlive this object, so it checks the flag before touching any member.
    std::weak_ptr<bool> alive = _alive;
    _sdk->RequestStoreCatalog([this, alive, retryAttempt, generation](const std::string& response) {
        const auto living = alive.lock();
        if (!living || !*living) return;
        // Cleared before the generation check, so an answer from an earlier session is ignored but
        // still frees the next fetch.
        _catalogFetchInFlight = false;
        if (_sdk != nullptr && _sdk->SessionGeneration() == generation)
            HandleStoreCatalogResponse(response, retryAttempt, generation);
    });
}

void VelkorSdkStoreService::HandleStoreCatalogResponseForTest(const std::string& responseJson, int retryAttempt) {
    HandleStoreCatalogResponse(responseJson, retryAttempt, CurrentGeneration());
}

void VelkorSdkStoreService::HandleStoreCatalogResponse(const std::string& responseJson, int retryAttempt,
                                                       int32_t capturedGeneration) {
    ParsedStoreCatalog incoming;
    std::string reason;
    if (!VelkorSdkStoreCatalogResolver::TryParseRemoteEnvelope(responseJson, incoming, reason)) {
        DiagLogger::Warn(Tag, "Silent store catalog fetch did not apply (reason=" + reason +
                                  ", attempt=" + std::to_string(retryAttempt) + ").");
        // Attempts 0 and 1 may schedule a retry and attempt 2 may not, so one trigger leads to at
        // most three requests. The attempt also indexes the backoff table: after attempt 0 the
        // wait is entry 0, after attempt 1 entry 1.
        if (retryAttempt < 2 && VelkorSdkStoreCatalogResolver::ShouldRetryFailedResponse(responseJson) &&
            _routineHost != nullptr && _routineHost->IsRoutineHostActive()) {
            CancelPendingRetry();
            const int next = retryAttempt + 1;
            _pendingRetry = _routineHost->Schedule(RetryBackoffSeconds[retryAttempt], [this, next, capturedGeneration] {
                // The routine has fired, so its handle is forgotten first; otherwise the new fetch
                // would try to cancel it.
                _pendingRetry = 0;
                if (_sdk != nullptr && _sdk->SessionGeneration() == capturedGeneration) TriggerSilentCatalogFetch(next);
            });
        }
        return;
    }
    // The incoming catalog is compared with the active one, whether that came from the cache, the
    // fallback or the server. Except on Accept, both the active catalog and the cache stay as they
    // are.
    switch (VelkorSdkStoreCatalogResolver::EvaluateRevisionTransition(&_activeCatalog, &incoming)) {
        case CatalogTransitionResult::Accept: {
            // Saved before incoming is moved away below. The result isn't checked, so the catalog
            // still takes effect for this run when it can't be cached.
            _ledger->TrySaveStoreCache(_cacheScopeAppId, _cacheScopeEnvUrl, incoming.Revision, incoming.BusinessJson,
                                       _utcNowMs());
            // Copied for the log line, because incoming is moved from by then.
            const int32_t revision = incoming.Revision;
            const size_t count = incoming.Products.size();
            ApplyCatalog(std::move(incoming), true, true);
            DiagLogger::Log(Tag, "Store catalog updated silently (revision=" + std::to_string(revision) +
                                     ", iapCount=" + std::to_string(count) + ").");
            break;
        }
        case CatalogTransitionResult::Unchanged:
            DiagLogger::LogVerbose(Tag, "Store catalog unchanged at revision=" + std::to_string(incoming.Revision) + ".");
            break;
        case CatalogTransitionResult::RejectRollback:
            DiagLogger::Warn(Tag, "Store catalog rollback rejected (incoming=" + std::to_string(incoming.Revision) +
                                      ", active=" + std::to_string(_activeCatalog.Revision) + ").");
            break;
        case CatalogTransitionResult::RejectSameRevisionContentMismatch:
            DiagLogger::Warn(Tag, "Store catalog anomaly: same revision=" + std::to_string(incoming.Revision) +
                                      " returned different business content; keeping active catalog.");
            break;
    }
}

// ---- offline shop pass-through ---------------------------------------------------

bool VelkorSdkStoreService::CanClaimDailyBonus() const {
    return _standaloneFallback != nullptr && _standaloneFallback->CanClaimDailyBonus();
}

void VelkorSdkStoreService::ClaimDailyBonus(DailyBonusCallback onComplete) {
    if (_standaloneFallback == nullptr) {
        if (onComplete) onComplete(false, 0);
        return;
    }
    _standaloneFallback->ClaimDailyBonus([this, onComplete](bool success, int orbs) {
        // Saves to the cloud only when orbs were credited, and before the caller hears the result.
        if (success && orbs > 0 && _sdk != nullptr) _sdk->SaveCloudNow("daily_bonus");
        if (onComplete) onComplete(success, orbs);
    });
}

int VelkorSdkStoreService::FlushPendingOrbs() {
    if (_standaloneFallback == nullptr) return 0;
    const int moved = _standaloneFallback->FlushPendingOrbs();
    if (moved > 0 && _sdk != nullptr) _sdk->SaveCloudNow("pending_orbs_flush");
    return moved;
}

// ---- resets -----------------------------------------------------------------------

void VelkorSdkStoreService::ResetTransientBusyStateForRebuild() {
    // Forgets the running purchase without calling its callback. The ledger's snapshots are
    // untouched, so an order verified later can still be granted, though without a toast or
    // callback.
    CancelPendingRetry();
    _catalogFetchInFlight = false;
    _purchaseBusy = false;
    _activeClientPurchaseId.clear();
    _activeProductId.clear();
    _activePurchaseCallback = nullptr;
    _toastedFailureIds.clear();
    _activeEmptyIdFailureToasted = false;
}

void VelkorSdkStoreService::ResetForLogout() {
    ResetTransientBusyStateForRebuild();
    _isShopOpen = false;
    // Far in the past, so the previous session's fetch doesn't hold back the next one: 10 seconds
    // after startup the elapsed time reads 10009.
    _lastCatalogFetchTimeSec = -9999.0;
    // Replaces the previous session's catalog without raising the update event.
    ApplyCatalog(VelkorSdkStoreCatalogResolver::CreateLocalFallbackCatalog(), false, false);
}

// ---- events -----------------------------------------------------------------------

void VelkorSdkStoreService::HandleSdkEvent(const std::string& eventName, const std::string& payloadJson) {
    // Unknown names match no branch and are ignored. Each handler parses the payload itself.
    if (eventName.empty()) return;
    if (eventName == "BootstrapReady") {
        PrefetchCatalogOnBootstrapReady();
        // Repeated on every BootstrapReady, so a snapshot whose question went unanswered is asked
        // about again.
        QueryUnorderedPurchases();
    } else if (eventName == "RecoveryStateChanged") {
        HandleRecoveryStateChanged(payloadJson);
    } else if (eventName == "PurchaseStarted") {
        HandlePurchaseStarted(payloadJson);
    } else if (eventName == "PurchasePending") {
        HandlePurchasePending(payloadJson);
    } else if (eventName == "PurchaseCanceled") {
        HandlePurchaseCanceled(payloadJson);
    } else if (eventName == "PurchaseStartFailed") {
        HandlePurchaseStartFailed(payloadJson);
    } else if (eventName == "PurchaseVerified") {
        HandlePurchaseVerified(payloadJson);
    } else if (eventName == "PurchaseFinished") {
        HandlePurchaseFinished(payloadJson);
    }
}

}  // namespace gv
