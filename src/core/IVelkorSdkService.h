#pragma once
// What the game's services and screens ask of the platform SDK layer. The SDK
// service implements it; until one is registered every call does nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace gv {

class IVelkorSdkService {
public:
    using SdkEventHandler = std::function<void(const std::string& eventName, const std::string& payloadJson)>;
    using ReadyChangedHandler = std::function<void(bool ready)>;
    using CatalogCompleted = std::function<void(const std::string& resultJson)>;
    using SubscriptionToken = uint64_t;

    virtual ~IVelkorSdkService() = default;

    virtual bool IsBootstrapReady() const { return false; }
    virtual bool IsSdkActiveRuntime() const { return false; }
    virtual std::string CurrentUserId() { return {}; }
    virtual std::string CurrentDisplayName() { return {}; }
    // Raised by every sign-out that resets the runtime; asynchronous SDK work started
    // under an older generation drops its result.
    virtual int32_t SessionGeneration() const { return 1; }

    // Tokens are never 0; unsubscribing an unknown token does nothing.
    virtual SubscriptionToken SubscribeBootstrapReadyChanged(ReadyChangedHandler handler) {
        (void)handler;
        return 0;
    }
    virtual void UnsubscribeBootstrapReadyChanged(SubscriptionToken token) { (void)token; }
    // Native events forwarded to the game, on the main thread, in the order sent.
    virtual SubscriptionToken SubscribeSdkEvent(SdkEventHandler handler) {
        (void)handler;
        return 0;
    }
    virtual void UnsubscribeSdkEvent(SubscriptionToken token) { (void)token; }

    virtual bool CanUsePayments() { return false; }
    // The completion always runs, with the catalog answer or a not-ready object.
    virtual void RequestStoreCatalog(CatalogCompleted completed) {
        if (completed)
            completed(R"({"httpStatus":0,"code":-1,"message":"offline","data":{},"error_code":"SDK_NOT_READY"})");
    }
    virtual bool StartConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) {
        (void)productId;
        (void)clientPurchaseId;
        return false;
    }
    virtual void RegisterConsumableProducts(const std::string& productsJson) { (void)productsJson; }
    virtual void FinishPurchase(const std::string& transactionKey, bool localHandled) {
        (void)transactionKey;
        (void)localHandled;
    }
    // Asks the native side where a purchase started under this id stands (the answer is
    // the RecoveryStateChanged event).
    virtual void QueryPurchase(const std::string& clientPurchaseId) { (void)clientPurchaseId; }
    virtual void RedeemCode(const std::string& code) { (void)code; }
    // Account data changed: the cloud copy is out of date.
    virtual void MarkCloudDirty(const std::string& reason) { (void)reason; }
    // A change that must reach the cloud copy at once.
    virtual void SaveCloudNow(const std::string& reason) { (void)reason; }
    virtual bool TrackEvent(const std::string& eventName, const std::string& propertiesJson) {
        (void)eventName;
        (void)propertiesJson;
        return false;
    }
    virtual void FlushTelemetry() {}
    // onRestoreUi runs when the sign-out was refused and the caller may offer it again.
    virtual void RequestLogout(std::function<void()> onRestoreUi) { (void)onRestoreUi; }
    virtual void RetryConfigLoad() {}
};

}  // namespace gv
