/*
 * Keeps one SDK session's whole state in a single component: boot progress, readiness, the
 * signed-in user, sign-out and the retry card. Booting is no blocking call: its progress lives in
 * fields, so it can span many frames and be stopped midway. Collaborators come in through
 * ConfigureDependencies as plain pointers that are null until then. Native events arrive as a name
 * with a JSON payload and have a handler per kind; readiness changes and SDK events go out to
 * subscribers through two separate notices.
 */
#pragma once
// The game's side of the platform SDK: one component on the bootstrap object. It
// boots the native SDK (settings file, native initialisation, the SDK's own UI, the
// snapshot provider, bootstrap), shows a retry card when the boot cannot go on,
// follows readiness and the signed-in user through the native events, forwards
// them to the game, gates every request on the runtime's state and signs out.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/IVelkorSdkService.h"
#include "core/Notice.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace gv {

// This header needs only pointers and references to these types, so they stay incomplete here. A
// source file that calls into them has to include their own headers.
class IVelkorSdkRedeemCollaborator;
class IVelkorSdkSnapshotCodec;
class IVelkorSdkStoreCollaborator;
class LenientJson;
class SaveService;
class VelkorSdkLocalLedger;

class VelkorSdkService final : public engine::Component, public IVelkorSdkService {
public:
    static constexpr const char* Tag = "SDK";
    static constexpr const char* RetryOverlayName = "VelkorSdkConfigRetryOverlay";
    // Shown, without a retry button, when the server refuses the boot for good.
    static constexpr const char* BootRefusedNotice = "Online services are unavailable. Please try again later.";

    // The arguments are kept as raw pointers with no owning type, so whoever passes them has to
    // keep them alive for as long as this component may call them.
    void ConfigureDependencies(SaveService* saveService, VelkorSdkLocalLedger* ledger, IVelkorSdkSnapshotCodec* snapshotCodec,
                               IVelkorSdkStoreCollaborator* storeService, IVelkorSdkRedeemCollaborator* redeemController);
    IVelkorSdkSnapshotCodec* SnapshotCodec() const { return _snapshotCodec; }

    void StartSdkBoot();
    void ShowConfigRetryOverlay(const std::string& message);
    void DispatchSdkEvent(const std::string& eventName, const std::string& payloadJson);
    // Static, so the result depends on the two codes passed in and not on the current attempt's
    // fields; it can be tested without a component.
    static std::string MergeInitErrorCode(const std::string& existingCode, const std::string& incomingCode);
    static std::string BuildStreamingAssetUrl(const std::string& streamingAssetsPath, const std::string& relativePath);

    // IVelkorSdkService
    bool IsBootstrapReady() const override { return _isBootstrapReady; }
    bool IsSdkActiveRuntime() const override { return _isSdkActiveRuntime; }
    // Not const, unlike the readiness flags above, so callers should not count on this being a
    // plain field read.
    std::string CurrentUserId() override;
    std::string CurrentDisplayName() override;
    int32_t SessionGeneration() const override { return _sessionGeneration; }
    // The returned token is the only handle the matching unsubscribe call accepts. A subscriber
    // that drops it cannot remove its handler through this interface.
    SubscriptionToken SubscribeBootstrapReadyChanged(ReadyChangedHandler handler) override;
    void UnsubscribeBootstrapReadyChanged(SubscriptionToken token) override;
    SubscriptionToken SubscribeSdkEvent(SdkEventHandler handler) override;
    void UnsubscribeSdkEvent(SubscriptionToken token) override;
    bool CanUsePayments() override;
    // The catalogue is delivered through the callback, since the call itself returns nothing.
    void RequestStoreCatalog(CatalogCompleted completed) override;
    bool StartConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) override;
    void RegisterConsumableProducts(const std::string& productsJson) override;
    void FinishPurchase(const std::string& transactionKey, bool localHandled) override;
    void QueryPurchase(const std::string& clientPurchaseId) override;
    void RedeemCode(const std::string& code) override;
    void MarkCloudDirty(const std::string& reason) override;
    void SaveCloudNow(const std::string& reason) override;
    bool TrackEvent(const std::string& eventName, const std::string& propertiesJson) override;
    void FlushTelemetry() override;
    void RequestLogout(std::function<void()> onRestoreUi) override;
    void RetryConfigLoad() override;

    // What tests and the loader may look at.
    bool IsBooting() const { return _isBooting; }
    bool IsLoggingOut() const { return _isLoggingOut; }
    int32_t CurrentInitAttemptId() const { return _currentInitAttemptId; }
    bool IsRetryOverlayShown() const;
    // Asked separately from IsRetryOverlayShown because the card can be up without its button, as
    // it is for BootRefusedNotice.
    bool IsRetryButtonShown() const;
    std::string RetryOverlayMessage() const;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Both waiting stages keep the boot alive between frames; Idle is the initial value, so
    // nothing is stepped before a boot starts.
    enum class BootStage { Idle, WaitingForConfig, WaitingAfterInitFailure };

    void HandleNativeSdkEvent(const std::string& eventName, const std::string& payloadJson);
    void HandleInitResult(const LenientJson& payload);
    void HandleBootstrapReady(const LenientJson& payload);
    void HandleLoginStateChanged();
    void HandleBootstrapBlocked(const LenientJson& payload);
    void HandleSdkLog(const LenientJson& payload);
    void SubscribeNativeEvents();
    void UnsubscribeNativeEvents();

    void StepBootRoutine();
    void FinishConfigLoad(bool ok, const std::string& text, const char* resultKind);
    void InitializeWithConfig(const std::string& configJson);
    void StopBootRoutine();
    void EndBoot();
    void ConfigureStoreScopeFromConfig(const std::string& configJson);

    void PerformHostAccountWipeAndRuntimeReset();
    void RebuildInProcess();
    void RouteToColdBootEntry();
    bool CloudSuppressed() const;

    void EnsureRetryOverlayBuilt();
    void ShowOverlay(const std::string& message, bool withRetryButton);
    void HideRetryOverlay();

    SaveService* _saveService = nullptr;
    VelkorSdkLocalLedger* _ledger = nullptr;
    IVelkorSdkSnapshotCodec* _snapshotCodec = nullptr;
    IVelkorSdkStoreCollaborator* _storeService = nullptr;
    IVelkorSdkRedeemCollaborator* _redeemController = nullptr;
    bool _isBootstrapReady = false;
    bool _isSdkActiveRuntime = false;
    std::string _currentUserId;
    std::string _currentDisplayName;
    // Starts at 1 while _bootExpectedGeneration starts at 0, so an expected generation that was
    // never set does not match the first session by chance.
    int32_t _sessionGeneration = 1;
    bool _isBooting = false;
    bool _isLoggingOut = false;
    int32_t _currentInitAttemptId = 0;
    std::string _initAttemptBestErrorCode;
    // These three handles start empty, so code that reads the card's state has to cope with a card
    // that has not been built yet.
    engine::Ref<engine::GameObject> _retryOverlayCanvasGo;
    engine::Ref<engine::Text> _retryOverlayMessageText;
    engine::Ref<engine::GameObject> _retryButtonGo;
    Notice<bool> _onBootstrapReadyChanged;
    // Handlers receive references to the name and payload, so a subscriber that needs the strings
    // after its call returns has to copy them.
    Notice<const std::string&, const std::string&> _onSdkEvent;

    // The boot routine, stepped once per frame.
    BootStage _bootStage = BootStage::Idle;
    int32_t _bootExpectedGeneration = 0;
    uint64_t _configRequestId = 0;
    // Read this before _configOk: both start false, so a false _configOk alone does not tell a
    // failed load from one still running.
    bool _configDone = false;
    bool _configOk = false;
    std::string _configText;
    double _configElapsed = 0.0;
    int32_t _bootAttempt = 0;
    uint64_t _nativeHandlerToken = 0;
};

}  // namespace gv
