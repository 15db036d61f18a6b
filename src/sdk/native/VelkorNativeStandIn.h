#pragma once
// The desktop stand-in for the native SDK: it implements the native bridge the game
// calls, keeps the state the game queries, and answers with the same events (a name
// and a JSON payload) from its own scheduler, in send order per flow. State is
// updated before the matching event goes out, and no call from the main thread waits
// for the scheduler. Outcomes follow a script (success, cancel, pending, start
// failure, rejected verification, duplicate delivery, no answer, blocked boot ...).
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/bridge/VelkorNativeBridge.h"
#include "sdk/native/StandInScheduler.h"
#include "sdk/native/StandInScript.h"
#include "sdk/native/StandInServer.h"

namespace gv {

class VelkorNativeStandIn final : public VelkorNativeBridge {
public:
    struct Options {
        StandInScheduler::Mode mode = StandInScheduler::Mode::Threaded;
        // The server's folder; empty: beside the game's data folder.
        std::string serverFolder;
        // Replaces the configuration's script when set.
        std::optional<StandInScript> script;
    };

    VelkorNativeStandIn(Options options, std::shared_ptr<StandInServer> server);
    ~VelkorNativeStandIn() override;

    // Registers the stand-in as the native bridge class; every construction makes a
    // new instance over one shared server.
    static void Install(Options options);
    static std::shared_ptr<VelkorNativeStandIn> LastCreated();
    // The server keeps its files beside the game's data folder, in that folder's path
    // with this suffix.
    static constexpr const char* ServerFolderSuffix = ".velsdk_server";
    static std::string DefaultServerFolder();

    StandInScheduler& Scheduler() { return _scheduler; }
    StandInServer& Server() { return *_server; }
    void SetScript(const StandInScript& script);
    StandInScript Script() const;
    bool IsReady() const;
    int BootstrapCalls() const;
    bool HostPaused() const;

    void attachListener(std::shared_ptr<NativeEventListener> listener) override;
    void initialize(const NativeActivity& activity, const std::string& configJson) override;
    bool installBuiltinUi() override;
    void bootstrap() override;
    void loginInteractive() override;
    void acceptLegalDocuments() override;
    bool isSignedIn() override;
    std::optional<std::string> getUserId() override;
    std::optional<std::string> getDisplayName() override;
    void startPurchase(const std::string& productId) override;
    bool startConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) override;
    void registerConsumableProducts(const std::string& productsJson) override;
    bool canUsePayments() override;
    std::optional<std::string> getLocalizedProductPrice(const std::string& productId) override;
    void finishPurchase(const std::string& transactionKey, bool localHandled) override;
    void queryPurchase(const std::string& clientPurchaseId) override;
    void setSnapshotProvider(std::shared_ptr<NativeSnapshotProvider> provider) override;
    void markCloudDirty(const std::string& reason) override;
    void saveCloudNow(const std::string& reason) override;
    bool checkpointCloudLocal() override;
    std::optional<std::string> getCachedRemoteSnapshot() override;
    void redeemCode(const std::string& code) override;
    void trackEvent(const std::string& name, const std::string& propertiesJson) override;
    void flushTelemetry() override;
    void requestStoreCatalog(const std::string& requestId, std::shared_ptr<NativeStoreCatalogCallback> callback) override;
    bool signOut() override;
    bool signOutAndRestart() override;
    bool restartApplication() override;
    void requestBootstrapExit(const std::string& reason) override;
    void onHostResume() override;
    void onHostPause() override;
    void onHostStop() override;
    void onHostDestroy() override;

private:
    // Posts the event as the next step of the flow that `delay` places it in.
    void Send(double delaySeconds, std::string event, std::string payloadJson);
    void SendNow(const std::string& event, const std::string& payloadJson);
    void RunBootFlow(int bootNumber);
    void SyncCloudOnBoot(const std::string& userId);
    void UploadLocalSnapshot(const std::string& userId, const std::string& reason);
    void RunPurchaseFlow(const std::string& productId, const std::string& clientPurchaseId, StandInScript::Purchase outcome);
    std::string VerifiedPayload(const StandInServer::Order& order, bool ok, const std::string& errorCode) const;
    // A redelivery names the user it belongs to, so the game takes it with no request of its own.
    static std::string RedeemPayload(const StandInServer::RedeemOutcome& outcome, const std::string& redeliveredTo);
    double Step() const;
    // The finishes asked for since the last ran, in order: one write for the gift codes among them.
    void RunFinishes();

    mutable std::mutex _mutex;
    std::shared_ptr<NativeEventListener> _listener;
    std::shared_ptr<NativeSnapshotProvider> _snapshotProvider;
    std::shared_ptr<StandInServer> _server;
    StandInScript _script;
    bool _scriptFixed = false;
    bool _initialized = false;
    bool _signedIn = false;
    bool _ready = false;
    bool _isNewUser = false;
    bool _hostPaused = false;
    bool _cloudSaveScheduled = false;
    int _bootstrapCalls = 0;
    int _queuedTelemetry = 0;
    std::string _userId;
    std::string _displayName;
    std::set<std::string> _registeredProducts;
    std::vector<std::pair<std::string, bool>> _finishQueue;  // transaction key, handled
    bool _finishPosted = false;
    // Last: stopped and joined first when the instance goes away.
    StandInScheduler _scheduler;
};

}  // namespace gv
