/*
 * Forwards the game's SDK calls to one native object and spreads that object's events to the
 * subscribed handlers. Initialize has to construct the object first; until then the forwarding
 * calls do nothing or return a neutral value. Answers come back through proxies that move them to
 * the main thread, and event and snapshot proxies carry the epoch they were made in, so raising
 * the epoch silences those of an object that was let go. Handlers and pending catalog requests
 * each have their own lock.
 */
#include "sdk/bridge/VelkorSdkBridge.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/EngineLog.h"
#include "sdk/bridge/Json.h"
#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/NativeEventProxy.h"
#include "sdk/bridge/SdkEvents.h"
#include "sdk/bridge/SnapshotProxy.h"
#include "sdk/bridge/StoreCatalogProxy.h"
#include "sdk/bridge/VelkorNativeRuntime.h"

namespace gv {
namespace {

constexpr const char* LogTag = "VelkorSDK";

// Null until Initialize constructs it, and again after a cold-start reset or a shutdown. No lock
// guards it, so the calls that use it belong on the main thread.
std::shared_ptr<VelkorNativeBridge> NativeObject;
// Native objects the bridge has let go: kept (the native side was not told) until
// the process ends, with their proxies quiet.
std::vector<std::shared_ptr<VelkorNativeBridge>> Retired;
// Set only after the native initialize call returned without throwing, so it can be false while
// NativeObject exists.
bool Initialized = false;
// Proxies compare the value they were made with against this one. A proxy made at 1 is stale as
// soon as a reset raises this to 2. Atomic because native threads read it.
std::atomic<uint64_t> Epoch{1};

std::mutex HandlersLock;
std::vector<std::pair<VelkorSdkBridge::SubscriptionToken, VelkorSdkBridge::SdkEventHandler>> Handlers;
VelkorSdkBridge::SubscriptionToken LastToken = 0;

// Holds a reference to each catalog proxy until its answer arrives or its request fails. The lock
// is needed because answers remove their entry from native threads.
std::mutex ProxiesLock;
std::vector<std::shared_ptr<StoreCatalogProxy>> StoreCatalogProxies;

// Queues the completion instead of calling it, so a caller is not re-entered from inside its own
// request. The item holds copies, as it runs after this returns.
void DeliverLater(const VelkorSdkBridge::CatalogCompleted& completed, std::string resultJson) {
    MainThreadDispatcher::Enqueue([completed, resultJson = std::move(resultJson)] {
        if (completed) completed(resultJson);
    });
}

}  // namespace

bool VelkorSdkBridge::Initialize(const std::string& configJson) {
    if (Initialized) return true;
    try {
        if (!MainThreadDispatcher::InitializeOnMainThread()) {
            engine::EngineLog::Error(LogTag, "Initialize must be called from the main thread.");
            return false;
        }
        const NativeActivity& activity = VelkorNativeRuntime::CurrentActivity();
        // An object left by a failed attempt is used again, so a retry does not construct a second
        // one.
        if (!NativeObject) NativeObject = VelkorNativeRuntime::Construct(BridgeClass);
        // Attached before initialize, so events raised during that call already have a receiver.
        NativeObject->attachListener(std::make_shared<NativeEventProxy>(Epoch.load()));
        NativeObject->initialize(activity, configJson);
    } catch (...) {
        engine::EngineLog::Error(LogTag, "init failed: " + ErrorMessageOf(std::current_exception()));
        // Emitted directly, so subscribers hear of the failure before this returns false. The
        // wrong-thread refusal above returns without an event.
        Emit(SdkEvents::OnInitResult, Json::Object({{"ok", false}, {"errorCode", "CONFIG_INVALID"}}));
        return false;
    }
    Initialized = true;
    return true;
}

bool VelkorSdkBridge::InstallBuiltinUi() {
    return NativeObject && NativeObject->installBuiltinUi();
}

void VelkorSdkBridge::Bootstrap() {
    if (NativeObject) NativeObject->bootstrap();
}

void VelkorSdkBridge::LoginInteractive() {
    if (NativeObject) NativeObject->loginInteractive();
}

void VelkorSdkBridge::AcceptLegalDocuments() {
    if (NativeObject) NativeObject->acceptLegalDocuments();
}

bool VelkorSdkBridge::IsSignedIn() {
    return NativeObject && NativeObject->isSignedIn();
}

std::string VelkorSdkBridge::GetUserId() {
    return NativeObject ? NativeObject->getUserId().value_or(std::string()) : std::string();
}

std::string VelkorSdkBridge::GetDisplayName() {
    return NativeObject ? NativeObject->getDisplayName().value_or(std::string()) : std::string();
}

void VelkorSdkBridge::StartPurchase(const std::string& productId) {
    if (NativeObject) NativeObject->startPurchase(productId);
}

// Asks for Initialized as well as an object: after a failed Initialize the object may exist, and
// the purchase is still refused.
bool VelkorSdkBridge::StartConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) {
    if (!Initialized || !NativeObject) return false;
    return NativeObject->startConsumablePurchase(productId, clientPurchaseId);
}

void VelkorSdkBridge::RegisterConsumableProducts(const std::string& productsJson) {
    if (NativeObject) NativeObject->registerConsumableProducts(productsJson);
}

bool VelkorSdkBridge::CanUsePayments() {
    return NativeObject && NativeObject->canUsePayments();
}

std::string VelkorSdkBridge::GetLocalizedProductPrice(const std::string& productId) {
    return NativeObject ? NativeObject->getLocalizedProductPrice(productId).value_or(std::string()) : std::string();
}

void VelkorSdkBridge::FinishPurchase(const std::string& transactionKey, bool localHandled) {
    if (NativeObject) NativeObject->finishPurchase(transactionKey, localHandled);
}

void VelkorSdkBridge::QueryPurchase(const std::string& clientPurchaseId) {
    if (NativeObject) NativeObject->queryPurchase(clientPurchaseId);
}

// The provider is tied to the current object and epoch. Without an object the call is dropped and
// not remembered, so it has to be made after Initialize and again after a cold-start reset.
void VelkorSdkBridge::SetSnapshotProvider(std::shared_ptr<VelkorSdkSnapshotProvider> provider) {
    if (NativeObject) NativeObject->setSnapshotProvider(std::make_shared<SnapshotProxy>(std::move(provider), Epoch.load()));
}

void VelkorSdkBridge::MarkCloudDirty(const std::string& reason) {
    if (NativeObject) NativeObject->markCloudDirty(reason);
}

void VelkorSdkBridge::SaveCloudNow(const std::string& reason) {
    if (NativeObject) NativeObject->saveCloudNow(reason);
}

bool VelkorSdkBridge::CheckpointCloudLocal() {
    return NativeObject && NativeObject->checkpointCloudLocal();
}

// The fallback is an empty JSON object, not empty text, both without a native object and when the
// native side has no snapshot, so callers can parse the result either way.
std::string VelkorSdkBridge::GetCachedRemoteSnapshot() {
    if (!NativeObject) return "{}";
    return NativeObject->getCachedRemoteSnapshot().value_or("{}");
}

void VelkorSdkBridge::RedeemCode(const std::string& code) {
    if (NativeObject) NativeObject->redeemCode(code);
}

void VelkorSdkBridge::TrackEvent(const std::string& name, const std::string& propertiesJson) {
    if (NativeObject) NativeObject->trackEvent(name, propertiesJson);
}

void VelkorSdkBridge::FlushTelemetry() {
    if (NativeObject) NativeObject->flushTelemetry();
}

// Success and failure both reach the completion through the dispatcher's queue, so it does not run
// inside this call.
void VelkorSdkBridge::RequestStoreCatalog(CatalogCompleted completed) {
    if (!NativeObject) {
        DeliverLater(completed, StoreCatalogNotReadyJson);
        return;
    }
    auto proxy = std::make_shared<StoreCatalogProxy>(engine::NewGuid(engine::GuidFormat::N), completed);
    {
        // Listed before the native call, so an answer that arrives during that call finds its
        // entry to remove; listed afterwards, the entry would stay behind. The lock is released
        // first because RemoveStoreCatalogProxy takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(ProxiesLock);
        StoreCatalogProxies.push_back(proxy);
    }
    try {
        NativeObject->requestStoreCatalog(proxy->RequestId(), proxy);
    } catch (...) {
        RemoveStoreCatalogProxy(proxy.get());
        engine::EngineLog::Error(LogTag, "requestStoreCatalog failed: " + ErrorMessageOf(std::current_exception()));
        DeliverLater(completed, StoreCatalogNotReadyJson);
    }
}

bool VelkorSdkBridge::SignOut() {
    return NativeObject && NativeObject->signOut();
}

bool VelkorSdkBridge::SignOutAndRestart() {
    if (!NativeObject) return false;
    // A native exception is logged and becomes false here, whereas SignOut lets it through to the
    // caller.
    try {
        return NativeObject->signOutAndRestart();
    } catch (...) {
        engine::EngineLog::Error(LogTag, "signOutAndRestart failed: " + ErrorMessageOf(std::current_exception()));
        return false;
    }
}

bool VelkorSdkBridge::RestartApplication() {
    if (!NativeObject) return false;
    try {
        return NativeObject->restartApplication();
    } catch (...) {
        engine::EngineLog::Error(LogTag, "restartApplication failed: " + ErrorMessageOf(std::current_exception()));
        return false;
    }
}

// Makes room for a fresh object: the next Initialize constructs one and gives it proxies of the
// new epoch. Subscribed handlers stay, so they also receive the new object's events.
void VelkorSdkBridge::ResetForColdStart() {
    Initialized = false;
    // Raised first: from here on the old object's proxies deliver nothing.
    Epoch.fetch_add(1);
    if (NativeObject) Retired.push_back(std::move(NativeObject));
    NativeObject.reset();
}

void VelkorSdkBridge::RequestBootstrapExit(const std::string& reason) {
    if (NativeObject) NativeObject->requestBootstrapExit(reason);
}

void VelkorSdkBridge::OnHostResume() {
    if (NativeObject) NativeObject->onHostResume();
}

void VelkorSdkBridge::OnHostPause() {
    if (NativeObject) NativeObject->onHostPause();
}

void VelkorSdkBridge::OnHostStop() {
    if (NativeObject) NativeObject->onHostStop();
}

void VelkorSdkBridge::OnHostDestroy() {
    if (NativeObject) NativeObject->onHostDestroy();
}

VelkorSdkBridge::SubscriptionToken VelkorSdkBridge::SubscribeOnEvent(SdkEventHandler handler) {
    std::lock_guard<std::mutex> lock(HandlersLock);
    // The first token is 1 and numbers are not reused after unsubscribing, so an old token cannot
    // remove a later handler.
    const SubscriptionToken token = ++LastToken;
    Handlers.emplace_back(token, std::move(handler));
    return token;
}

void VelkorSdkBridge::UnsubscribeOnEvent(SubscriptionToken token) {
    std::lock_guard<std::mutex> lock(HandlersLock);
    auto it = std::find_if(Handlers.begin(), Handlers.end(), [token](const auto& e) { return e.first == token; });
    if (it != Handlers.end()) Handlers.erase(it);
}

// Handlers are copied under the lock and called without it, so a handler may subscribe or
// unsubscribe without deadlock. Such changes count from the next Emit: a handler removed by an
// earlier one in this round is still called.
void VelkorSdkBridge::Emit(const std::string& event, const std::string& payloadJson) {
    std::vector<SdkEventHandler> copy;
    {
        std::lock_guard<std::mutex> lock(HandlersLock);
        copy.reserve(Handlers.size());
        for (const auto& entry : Handlers) copy.push_back(entry.second);
    }
    for (const SdkEventHandler& handler : copy) {
        if (!handler) continue;
        // Caught for each handler, so one that throws does not keep the event from those after it.
        try {
            handler(event, payloadJson);
        } catch (...) {
            engine::EngineLog::Error(LogTag, "handler error: " + ErrorMessageOf(std::current_exception()));
        }
    }
}

// The pointer is only compared, not followed, and a proxy that is no longer listed is ignored.
void VelkorSdkBridge::RemoveStoreCatalogProxy(const StoreCatalogProxy* proxy) {
    std::lock_guard<std::mutex> lock(ProxiesLock);
    auto it = std::find_if(StoreCatalogProxies.begin(), StoreCatalogProxies.end(),
                           [proxy](const auto& p) { return p.get() == proxy; });
    if (it != StoreCatalogProxies.end()) StoreCatalogProxies.erase(it);
}

bool VelkorSdkBridge::IsInitialized() { return Initialized; }

bool VelkorSdkBridge::HasNativeObject() { return NativeObject != nullptr; }

size_t VelkorSdkBridge::PendingStoreCatalogRequests() {
    std::lock_guard<std::mutex> lock(ProxiesLock);
    return StoreCatalogProxies.size();
}

uint64_t VelkorSdkBridge::CurrentEpoch() { return Epoch.load(); }

// Releases the current object and the retired ones, which a cold-start reset keeps. The epoch
// rises before anything is released, so events sent during teardown are dropped.
void VelkorSdkBridge::ShutdownNativeObjects() {
    Initialized = false;
    Epoch.fetch_add(1);
    // A native thread waiting for the main thread would hold up the join below.
    MainThreadDispatcher::CancelBlockingWaits();
    // Moved into a local list so that the shared state is already empty while destructors run; a
    // bridge call made from one finds no native object.
    std::vector<std::shared_ptr<VelkorNativeBridge>> all = std::move(Retired);
    Retired.clear();
    if (NativeObject) all.push_back(std::move(NativeObject));
    NativeObject.reset();
    all.clear();
}

// Shutdown comes first and runs with neither lock held, so native teardown can still remove
// catalog proxies. The epoch and token counters keep counting, so old proxies and tokens stay
// invalid.
void VelkorSdkBridge::ResetForTests() {
    ShutdownNativeObjects();
    {
        std::lock_guard<std::mutex> lock(HandlersLock);
        Handlers.clear();
    }
    std::lock_guard<std::mutex> lock(ProxiesLock);
    StoreCatalogProxies.clear();
}

}  // namespace gv
