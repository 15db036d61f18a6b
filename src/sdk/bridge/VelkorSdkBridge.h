#pragma once
// The game's one way to the native SDK. It owns the native bridge object, calls its
// methods by their native names, and hands the native side three kinds of listener
// proxy: events, cloud-snapshot requests and store-catalog answers. Everything the
// native side sends crosses to the main thread through the dispatcher before game
// code sees it. Called by the game on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/bridge/VelkorNativeBridge.h"

namespace gv {

class VelkorSdkSnapshotProvider;
class StoreCatalogProxy;

class VelkorSdkBridge {
public:
    using SdkEventHandler = std::function<void(const std::string& event, const std::string& payloadJson)>;
    using CatalogCompleted = std::function<void(const std::string& resultJson)>;
    using SubscriptionToken = uint64_t;

    // The native bridge's class name, agreed with the native side.
    static constexpr const char* BridgeClass = "glintvane.platform.VelkorNativeBridge";
    static constexpr const char* StoreCatalogNotReadyJson =
        R"({"httpStatus":0,"code":-1,"message":"sdk not initialized","data":{},"error_code":"SDK_NOT_READY"})";

    static bool Initialize(const std::string& configJson);
    static bool InstallBuiltinUi();
    static void Bootstrap();
    static void LoginInteractive();
    static void AcceptLegalDocuments();
    static bool IsSignedIn();
    static std::string GetUserId();
    static std::string GetDisplayName();
    static void StartPurchase(const std::string& productId);
    static bool StartConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId);
    static void RegisterConsumableProducts(const std::string& productsJson);
    static bool CanUsePayments();
    static std::string GetLocalizedProductPrice(const std::string& productId);
    static void FinishPurchase(const std::string& transactionKey, bool localHandled);
    static void QueryPurchase(const std::string& clientPurchaseId);
    static void SetSnapshotProvider(std::shared_ptr<VelkorSdkSnapshotProvider> provider);
    static void MarkCloudDirty(const std::string& reason);
    static void SaveCloudNow(const std::string& reason);
    static bool CheckpointCloudLocal();
    static std::string GetCachedRemoteSnapshot();
    static void RedeemCode(const std::string& code);
    static void TrackEvent(const std::string& name, const std::string& propertiesJson);
    static void FlushTelemetry();
    // The completion always runs later, on the main thread, never inside this call.
    static void RequestStoreCatalog(CatalogCompleted completed);
    static bool SignOut();
    static bool SignOutAndRestart();
    static bool RestartApplication();
    // Forgets the native object without telling the native side; the proxies handed
    // to it go quiet, so nothing it sends afterwards reaches the game.
    static void ResetForColdStart();
    static void RequestBootstrapExit(const std::string& reason);
    static void OnHostResume();
    static void OnHostPause();
    static void OnHostStop();
    static void OnHostDestroy();

    // The OnEvent list: a handler added twice is called twice.
    static SubscriptionToken SubscribeOnEvent(SdkEventHandler handler);
    static void UnsubscribeOnEvent(SubscriptionToken token);

    static bool IsInitialized();
    static bool HasNativeObject();
    static size_t PendingStoreCatalogRequests();
    // Which native object the proxies currently speak for; raised by ResetForColdStart.
    static uint64_t CurrentEpoch();

    // Lets go of every native object, the retired ones too (process end, tests).
    static void ShutdownNativeObjects();
    static void ResetForTests();

private:
    friend class NativeEventProxy;
    friend class StoreCatalogProxy;

    static void Emit(const std::string& event, const std::string& payloadJson);
    static void RemoveStoreCatalogProxy(const StoreCatalogProxy* proxy);
};

}  // namespace gv
