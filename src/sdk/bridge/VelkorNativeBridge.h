#pragma once
// The native SDK's bridge object as the game reaches it: the methods the facade
// calls by their native names, and the three listener interfaces through which the
// native side answers on its own threads. A native failure is thrown as an
// exception; a native null text is an empty optional.
#include <memory>
#include <optional>
#include <string>

namespace gv {

// The host activity handed to the native SDK's initialisation.
struct NativeActivity {
    std::string name;
};

class VelkorNativeBridge {
public:
    class NativeEventListener {
    public:
        virtual ~NativeEventListener() = default;
        virtual void onNativeEvent(const std::string& event, const std::string& payloadJson) = 0;
    };

    class NativeSnapshotProvider {
    public:
        virtual ~NativeSnapshotProvider() = default;
        virtual std::string buildSnapshot() = 0;
        virtual std::string migrateSnapshot(const std::string& dataJson) = 0;
        virtual bool tryApplySnapshot(const std::string& expectedLocalJson, const std::string& dataJson) = 0;
        virtual void applySnapshot(const std::string& dataJson) = 0;
        virtual bool hasPersistableData(const std::string& dataJson) = 0;
    };

    class NativeStoreCatalogCallback {
    public:
        virtual ~NativeStoreCatalogCallback() = default;
        virtual void onStoreCatalogResult(const std::string& requestId, const std::optional<std::string>& resultJson) = 0;
    };

    virtual ~VelkorNativeBridge() = default;

    virtual void attachListener(std::shared_ptr<NativeEventListener> listener) = 0;
    virtual void initialize(const NativeActivity& activity, const std::string& configJson) = 0;
    virtual bool installBuiltinUi() = 0;
    virtual void bootstrap() = 0;
    virtual void loginInteractive() = 0;
    virtual void acceptLegalDocuments() = 0;
    virtual bool isSignedIn() = 0;
    virtual std::optional<std::string> getUserId() = 0;
    virtual std::optional<std::string> getDisplayName() = 0;
    virtual void startPurchase(const std::string& productId) = 0;
    virtual bool startConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) = 0;
    virtual void registerConsumableProducts(const std::string& productsJson) = 0;
    virtual bool canUsePayments() = 0;
    virtual std::optional<std::string> getLocalizedProductPrice(const std::string& productId) = 0;
    virtual void finishPurchase(const std::string& transactionKey, bool localHandled) = 0;
    // Where the purchase the game started under this id stands; answered by the event
    // RecoveryStateChanged {clientPurchaseId, state}.
    virtual void queryPurchase(const std::string& clientPurchaseId) = 0;
    virtual void setSnapshotProvider(std::shared_ptr<NativeSnapshotProvider> provider) = 0;
    virtual void markCloudDirty(const std::string& reason) = 0;
    virtual void saveCloudNow(const std::string& reason) = 0;
    virtual bool checkpointCloudLocal() = 0;
    virtual std::optional<std::string> getCachedRemoteSnapshot() = 0;
    virtual void redeemCode(const std::string& code) = 0;
    virtual void trackEvent(const std::string& name, const std::string& propertiesJson) = 0;
    virtual void flushTelemetry() = 0;
    virtual void requestStoreCatalog(const std::string& requestId,
                                     std::shared_ptr<NativeStoreCatalogCallback> callback) = 0;
    virtual bool signOut() = 0;
    virtual bool signOutAndRestart() = 0;
    virtual bool restartApplication() = 0;
    virtual void requestBootstrapExit(const std::string& reason) = 0;
    virtual void onHostResume() = 0;
    virtual void onHostPause() = 0;
    virtual void onHostStop() = 0;
    virtual void onHostDestroy() = 0;
};

}  // namespace gv
