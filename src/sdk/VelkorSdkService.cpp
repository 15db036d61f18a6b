/*
 * Boots the native SDK from a config file and then passes the game's requests and the SDK's events
 * between the two sides. StartSdkBoot asks for the file, and Update steps a small state machine
 * that waits for it, initializes the bridge and starts its bootstrap; readiness comes later, as a
 * native event. Request ids and a session generation keep late answers from touching a newer boot
 * or session. Requests reach the bridge only once a boot has marked the SDK active. Sign-out wipes
 * or keeps the host's data depending on what the native side reports, then starts over.
 */
#include "sdk/VelkorSdkService.h"

#include <exception>

#include "core/DiagLogger.h"
#include "core/Errors.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "sdk/SdkText.h"
#include "sdk/SdkToastSink.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkConstants.h"
#include "sdk/VelkorSdkEventNames.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "sdk/VelkorSdkServiceCollaborators.h"
#include "sdk/VelkorSdkTelemetryGuard.h"
#include "sdk/VelkorSdkToastMapper.h"
#include "sdk/bridge/LenientJson.h"
#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/VelkorSdkBridge.h"
#include "sdk/bridge/VelkorSdkSnapshotProvider.h"
#include "services/AppBootstrap.h"
#include "services/LocalChallengeRankService.h"
#include "services/SaveService.h"

namespace gv {
namespace {

// The answer given to catalog requests while the SDK is inactive, so that the callback gets JSON
// with an error code instead of silence.
constexpr const char* OfflineCatalogJson =
    R"({"httpStatus":0,"code":-1,"message":"offline","data":{},"error_code":"SDK_NOT_READY"})";

// Applied to native and caller-supplied text before it goes into a log line.
std::string Clean(std::string_view text) { return VelkorSdkTelemetryGuard::SanitizeDiagnosticText(text); }

}  // namespace

// ---- collaborators -------------------------------------------------------

void VelkorSdkService::ConfigureDependencies(SaveService* saveService, VelkorSdkLocalLedger* ledger,
                                             IVelkorSdkSnapshotCodec* snapshotCodec,
                                             IVelkorSdkStoreCollaborator* storeService,
                                             IVelkorSdkRedeemCollaborator* redeemController) {
    // The collaborators are borrowed, not owned, and each may be null: they are checked where they
    // are used, and the step that needs a missing one is left out.
    _saveService = saveService;
    _ledger = ledger;
    _snapshotCodec = snapshotCodec;
    _storeService = storeService;
    _redeemController = redeemController;
}

// ---- boot ---------------------------------------------------------------

void VelkorSdkService::StartSdkBoot() {
    // A second call during a boot is ignored, so the running one keeps its request and its clock.
    if (_isBooting) return;
    _isBootstrapReady = false;
    _isSdkActiveRuntime = true;
    _currentUserId.clear();
    _currentDisplayName.clear();
    HideRetryOverlay();
    MainThreadDispatcher::EnsureExists();
    // The old handler goes before a new one is added; otherwise each retry would deliver every
    // native event once more.
    UnsubscribeNativeEvents();
    SubscribeNativeEvents();
    // Has to come before the boot fields are set, since it puts the stage back to Idle.
    StopBootRoutine();
    // Remembered so that a boot begun before a sign-out can tell that its session is over.
    _bootExpectedGeneration = _sessionGeneration;
    _isBooting = true;
    _bootStage = BootStage::WaitingForConfig;
    _configElapsed = 0.0;
    _configDone = false;
    _configOk = false;
    _configText.clear();
    const uint64_t requestId = ++_configRequestId;
    const std::string url =
        BuildStreamingAssetUrl(engine::Platform::StreamingAssetsPath(), VelkorSdkConstants::ConfigRelativePath);
    engine::Ref<VelkorSdkService> self(this);
    engine::Platform::RequestLocalFile(url, VelkorSdkConstants::ConfigLoadTimeoutSeconds,
                                       [self, requestId](bool ok, std::string text) {
                                           VelkorSdkService* service = self.Get();
                                           // An aborted or superseded request is released unread.
                                           if (service == nullptr || service->_configRequestId != requestId) return;
                                           // The callback only stores the answer. StepBootRoutine
                                           // acts on it in a later Update, so initialization never
                                           // runs inside the file request's callback.
                                           service->_configDone = true;
                                           service->_configOk = ok;
                                           service->_configText = std::move(text);
                                       });
}

// The flag is cleared first because StartSdkBoot returns at once while it is set; a retry must get
// through even if a boot still counts as running.
void VelkorSdkService::RetryConfigLoad() {
    HideRetryOverlay();
    _isBooting = false;
    StartSdkBoot();
}

void VelkorSdkService::StopBootRoutine() {
    ++_configRequestId;  // the pending read, if any, is dropped
    _bootStage = BootStage::Idle;
}

// Both parts are needed: the stage stops the stepping in Update, and the flag lets StartSdkBoot
// run again.
void VelkorSdkService::EndBoot() {
    StopBootRoutine();
    _isBooting = false;
}

void VelkorSdkService::Update() {
    // The redeem time-out runs on every frame, whether or not a boot is under way. Unscaled time
    // keeps it going when the game's time is slowed or stopped.
    if (_redeemController != nullptr) _redeemController->Tick(engine::Time::UnscaledDeltaTime());
    StepBootRoutine();
}

void VelkorSdkService::StepBootRoutine() {
    switch (_bootStage) {
        case BootStage::Idle: return;
        case BootStage::WaitingForConfig: {
            // The session changed during the wait, so this boot ends without a word: no error and
            // no retry card for a session that is gone.
            if (_sessionGeneration != _bootExpectedGeneration) {
                EndBoot();
                return;
            }
            // Looked at before the clock, so that an answer which has arrived is used even if the
            // time runs out in the same frame.
            if (_configDone) {
                FinishConfigLoad(_configOk, _configText, _configOk ? "Success" : "ReadError");
                return;
            }
            _configElapsed += engine::Time::UnscaledDeltaTime();
            if (_configElapsed < VelkorSdkConstants::ConfigLoadTimeoutSeconds) return;
            // The id moves on so that an answer arriving after the time-out is dropped and cannot
            // mark a later step as done.
            ++_configRequestId;
            DiagLogger::Error(Tag, "Config load timed out after 30s.");
            FinishConfigLoad(false, std::string(), "InProgress");
            return;
        }
        case BootStage::WaitingAfterInitFailure: {
            const bool current = _sessionGeneration == _bootExpectedGeneration;
            // The code gathered from OnInitResult events is preferred; if none came, the failure
            // is reported as CONFIG_INVALID.
            const std::string code = _initAttemptBestErrorCode.empty() ? "CONFIG_INVALID" : _initAttemptBestErrorCode;
            EndBoot();
            if (!current) return;
            DiagLogger::Error(Tag, "SDK Initialize failed (attempt=" + std::to_string(_bootAttempt) +
                                       ", errorCode=" + code + ").");
            // The loader waits for readiness: leave the player a way on.
            ShowConfigRetryOverlay(VelkorSdkToastMapper::ConfigLoadFailed);
            return;
        }
    }
}

void VelkorSdkService::FinishConfigLoad(bool ok, const std::string& text, const char* resultKind) {
    if (_sessionGeneration != _bootExpectedGeneration) {
        EndBoot();
        return;
    }
    // A file that was read but is blank fails too, and is logged with result=Success, which tells
    // it from a read error or a time-out.
    if (!ok || SdkText::IsBlank(text)) {
        DiagLogger::Error(Tag, std::string("Config load failed: result=") + (ok ? "Success" : resultKind) + " code=0");
        EndBoot();
        ShowConfigRetryOverlay(VelkorSdkToastMapper::ConfigLoadFailed);
        return;
    }
    // Going Idle keeps Update from handling the same answer twice. _isBooting stays set until
    // InitializeWithConfig or the step after its failure calls EndBoot.
    _bootStage = BootStage::Idle;
    InitializeWithConfig(text);
}

// The order is fixed: the store's cache scope first, then Initialize, the built-in UI, the
// snapshot provider and, last, Bootstrap, so that all of it is in place when the native bootstrap
// begins. A failure at Initialize or at the UI ends the boot with the retry card.
void VelkorSdkService::InitializeWithConfig(const std::string& configJson) {
    ConfigureStoreScopeFromConfig(configJson);
    _bootAttempt = ++_currentInitAttemptId;
    // Cleared before Initialize, since an OnInitResult event may come during the call and its code
    // belongs to this attempt.
    _initAttemptBestErrorCode.clear();
    if (!VelkorSdkBridge::Initialize(configJson)) {
        // The failure is not reported here but in the next boot step, which gives OnInitResult
        // events a chance to bring a more exact error code first.
        _bootStage = BootStage::WaitingAfterInitFailure;
        return;
    }
    if (!VelkorSdkBridge::InstallBuiltinUi()) {
        DiagLogger::Error(Tag, "SDK InstallBuiltinUi failed (attempt=" + std::to_string(_bootAttempt) + ").");
        EndBoot();
        ShowConfigRetryOverlay(VelkorSdkToastMapper::ConfigLoadFailed);
        return;
    }
    if (_snapshotCodec != nullptr) {
        VelkorSdkBridge::SetSnapshotProvider(_snapshotCodec->CreateSnapshotProvider());
    } else {
        // A missing codec is logged but does not stop the boot; the bridge just gets no provider.
        DiagLogger::Error(Tag, "SnapshotCodec is null before SetSnapshotProvider.");
    }
    VelkorSdkBridge::Bootstrap();
    // Ends the host's part only. The service is not ready until BootstrapReady arrives.
    EndBoot();
}

std::string VelkorSdkService::BuildStreamingAssetUrl(const std::string& streamingAssetsPath,
                                                     const std::string& relativePath) {
    std::string url = streamingAssetsPath;
    if (!url.empty() && url.back() != '/' && url.back() != '\\') url += '/';
    if (url.empty() && !relativePath.empty()) url = "/";
    url += relativePath;
    if (url.find("://") == std::string::npos) url = "file://" + url;
    return url;
}

// Leaves the store's scope as it was when the config cannot be parsed or lacks the object. This is
// not a boot failure, as Initialize judges the config itself.
void VelkorSdkService::ConfigureStoreScopeFromConfig(const std::string& configJson) {
    if (_storeService == nullptr || SdkText::IsBlank(configJson)) return;
    StrictJsonPtr root;
    if (!StrictJsonValue::TryParse(configJson, root) || !root || !root->IsObject()) return;
    StrictJsonPtr center;
    if (!root->TryGetMember("directGameCenter", center) || !center || !center->IsObject()) return;
    auto textOf = [&](const char* key) {
        StrictJsonPtr value;
        return center->TryGetMember(key, value) && value && value->IsString() ? value->StringValue() : std::string();
    };
    const std::string appId = textOf("appId");
    const std::string baseUrl = textOf("baseUrl");
    // One of the two values is enough; the other is then passed as an empty string.
    if (!SdkText::IsBlank(appId) || !SdkText::IsBlank(baseUrl)) _storeService->SetCacheScope(appId, baseUrl);
}

// The first specific code wins, and only the general CONFIG_INVALID gives way to a later one.
// CONFIG_INVALID followed by A gives A, and a following B leaves A in place. An empty incoming
// code changes nothing.
std::string VelkorSdkService::MergeInitErrorCode(const std::string& existingCode, const std::string& incomingCode) {
    const std::string existing = SdkText::Trim(existingCode);
    const std::string incoming = SdkText::Trim(incomingCode);
    if (incoming.empty()) return existing;
    if (existing.empty()) return incoming;
    if (SdkText::EqualsIgnoreCase(existing, "CONFIG_INVALID") && !SdkText::EqualsIgnoreCase(incoming, "CONFIG_INVALID"))
        return incoming;
    return existing;
}

// ---- native events -------------------------------------------------------

void VelkorSdkService::SubscribeNativeEvents() {
    // The bridge's handler holds a weak reference, so an event that comes after the service is
    // gone finds null and is dropped.
    engine::Ref<VelkorSdkService> self(this);
    _nativeHandlerToken = VelkorSdkBridge::SubscribeOnEvent([self](const std::string& e, const std::string& p) {
        if (VelkorSdkService* service = self.Get()) service->HandleNativeSdkEvent(e, p);
    });
}

void VelkorSdkService::UnsubscribeNativeEvents() {
    // Token 0 means not subscribed, so calling this twice, as sign-out followed by OnDestroy does,
    // is harmless.
    if (_nativeHandlerToken != 0) VelkorSdkBridge::UnsubscribeOnEvent(_nativeHandlerToken);
    _nativeHandlerToken = 0;
}

// The service updates its own state first and then forwards the event, so a listener that asks for
// the user or for readiness gets the new answer. The branches that return (exit request, cloud
// sync, telemetry state, SDK log) keep the event here; unknown names are forwarded.
void VelkorSdkService::HandleNativeSdkEvent(const std::string& eventName, const std::string& payloadJson) {
    if (eventName.empty()) return;
    using E = VelkorSdkEventNames;
    const LenientJson payload = LenientJson::Parse(payloadJson);
    if (eventName == E::OnInitResult) {
        HandleInitResult(payload);
    } else if (eventName == E::BootstrapProgress) {
        std::string stage;
        if (!payload.TryGetText("stage", stage)) stage = payload.Text("statusKey");
        DiagLogger::LogVerbose(Tag, "BootstrapProgress stage=" + Clean(stage) +
                                        " progress=" + std::to_string(payload.Integer("progress", 0)));
    } else if (eventName == E::LoginStateChanged) {
        // Runs before the log line, whose signedIn value is read from the updated user id.
        HandleLoginStateChanged();
        DiagLogger::LogVerbose(Tag, "LoginStateChanged state=" + Clean(payload.Text("state")) +
                                        " signedIn=" + (_currentUserId.empty() ? "False" : "True"));
    } else if (eventName == E::BootstrapBlocked) {
        HandleBootstrapBlocked(payload);
    } else if (eventName == E::BootstrapReady) {
        HandleBootstrapReady(payload);
    } else if (eventName == E::BootstrapExitRequested) {
        DiagLogger::Log(Tag, "BootstrapExitRequested received; exiting application.");
        engine::Platform::Quit();
        return;
    } else if (eventName == E::CloudSyncStateChanged) {
        DiagLogger::Log(Tag, "host_cloud_sync_state state=" + Clean(payload.Text("state")) +
                                 " errorCode=" + Clean(payload.Text("errorCode")));
        return;
    } else if (eventName == E::TelemetryStateChanged) {
        DiagLogger::LogVerbose(Tag, "TelemetryStateChanged state=" + Clean(payload.Text("state")) +
                                        " queued=" + std::to_string(payload.Integer("queuedCount", 0)) +
                                        " errorCode=" + Clean(payload.Text("errorCode")));
        return;
    } else if (eventName == E::SdkLog) {
        HandleSdkLog(payload);
        return;
    }
    DispatchSdkEvent(eventName, payloadJson);
}

void VelkorSdkService::HandleInitResult(const LenientJson& payload) {
    // Success is only logged: Initialize's return value moves the boot on, and readiness has an
    // event of its own.
    if (payload.Bool("ok", false)) {
        DiagLogger::Log(Tag, "OnInitResult ok (attempt=" + std::to_string(_currentInitAttemptId) + ").");
        return;
    }
    _initAttemptBestErrorCode = MergeInitErrorCode(_initAttemptBestErrorCode, payload.Text("errorCode"));
    DiagLogger::Error(Tag, "OnInitResult failed (attempt=" + std::to_string(_currentInitAttemptId) +
                               ", errorCode=" + Clean(_initAttemptBestErrorCode) + ").");
}

void VelkorSdkService::HandleBootstrapReady(const LenientJson& payload) {
    std::string text;
    // The payload's values come first; the bridge is asked only for those the payload does not
    // carry.
    _currentUserId = payload.TryGetText("userId", text) ? text : VelkorSdkBridge::GetUserId();
    _currentDisplayName = payload.TryGetText("displayName", text) ? text : VelkorSdkBridge::GetDisplayName();
    const bool isNewUser = payload.Bool("isNewUser", false);
    // Set before the notice is raised, so that a handler asking about readiness or payments sees
    // the new state. These handlers also run before the generic event is dispatched.
    _isBootstrapReady = true;
    HideRetryOverlay();
    // Only a short hash of the user id goes into the log, never the id itself.
    DiagLogger::Log(Tag, std::string("BootstrapReady isNewUser=") + (isNewUser ? "True" : "False") +
                             " userHash8=" + StrictJsonValue::Sha256HexPrefix8(_currentUserId));
    _onBootstrapReadyChanged.Raise(true);
}

// Refreshes the cached identity and leaves readiness alone. On sign-out the old id and name must
// go, or they would be handed out as the current user's.
void VelkorSdkService::HandleLoginStateChanged() {
    if (VelkorSdkBridge::IsSignedIn()) {
        _currentUserId = VelkorSdkBridge::GetUserId();
        _currentDisplayName = VelkorSdkBridge::GetDisplayName();
    } else {
        _currentUserId.clear();
        _currentDisplayName.clear();
    }
}

void VelkorSdkService::HandleBootstrapBlocked(const LenientJson& payload) {
    const bool retryable = payload.Bool("retryable", false);
    DiagLogger::Warn(Tag, "BootstrapBlocked errorCode=" + Clean(payload.Text("errorCode")) +
                              " retryable=" + (retryable ? "True" : "False"));
    // The loader waits for readiness: the player sees why, and may retry when it can help.
    if (_isBootstrapReady) return;
    if (retryable) ShowConfigRetryOverlay(VelkorSdkToastMapper::ConfigLoadFailed);
    else ShowOverlay(BootRefusedNotice, false);
}

void VelkorSdkService::HandleSdkLog(const LenientJson& payload) {
    std::string level;
    if (!payload.TryGetText("level", level)) level = "WARN";
    const std::string message = Clean(payload.Text("message"));
    // Only ERROR, in any letter case, is logged as an error; a missing or other level becomes a
    // warning.
    if (SdkText::EqualsIgnoreCase(level, "ERROR")) DiagLogger::Error(Tag, message);
    else DiagLogger::Warn(Tag, message);
}

void VelkorSdkService::DispatchSdkEvent(const std::string& eventName, const std::string& payloadJson) {
    if (eventName.empty()) return;
    _onSdkEvent.Raise(eventName, payloadJson);
}

IVelkorSdkService::SubscriptionToken VelkorSdkService::SubscribeBootstrapReadyChanged(ReadyChangedHandler handler) {
    return _onBootstrapReadyChanged.Subscribe(std::move(handler));
}

void VelkorSdkService::UnsubscribeBootstrapReadyChanged(SubscriptionToken token) {
    _onBootstrapReadyChanged.Unsubscribe(token);
}

IVelkorSdkService::SubscriptionToken VelkorSdkService::SubscribeSdkEvent(SdkEventHandler handler) {
    return _onSdkEvent.Subscribe(std::move(handler));
}

void VelkorSdkService::UnsubscribeSdkEvent(SubscriptionToken token) { _onSdkEvent.Unsubscribe(token); }

// ---- requests ------------------------------------------------------------

std::string VelkorSdkService::CurrentUserId() {
    // Asks the native side only while nothing is cached, so an account that turns up between
    // events is still noticed. An empty answer is not kept, and the next call asks again.
    if (_isSdkActiveRuntime && _currentUserId.empty()) {
        std::string id = VelkorSdkBridge::GetUserId();
        if (!id.empty()) _currentUserId = std::move(id);
    }
    return _currentUserId;
}

std::string VelkorSdkService::CurrentDisplayName() {
    if (_isSdkActiveRuntime && _currentDisplayName.empty()) {
        std::string name = VelkorSdkBridge::GetDisplayName();
        if (!name.empty()) _currentDisplayName = std::move(name);
    }
    return _currentDisplayName;
}

bool VelkorSdkService::CanUsePayments() {
    // The bridge is asked last, so it is not called before a boot has become ready.
    return _isSdkActiveRuntime && _isBootstrapReady && VelkorSdkBridge::CanUsePayments();
}

void VelkorSdkService::RequestStoreCatalog(CatalogCompleted completed) {
    if (!_isSdkActiveRuntime) {
        // While inactive, the callback runs inside this call, so the caller must have its own
        // state set before it asks.
        if (completed) completed(OfflineCatalogJson);
        return;
    }
    VelkorSdkBridge::RequestStoreCatalog(std::move(completed));
}

// False also covers an inactive SDK; the bridge is not called then.
bool VelkorSdkService::StartConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) {
    return _isSdkActiveRuntime && VelkorSdkBridge::StartConsumablePurchase(productId, clientPurchaseId);
}

void VelkorSdkService::RegisterConsumableProducts(const std::string& productsJson) {
    if (!_isSdkActiveRuntime || SdkText::IsBlank(productsJson)) return;
    try {
        VelkorSdkBridge::RegisterConsumableProducts(productsJson);
    } catch (...) {
        DiagLogger::Warn(Tag, "RegisterConsumableProducts failed: " + Clean(ErrorMessageOf(std::current_exception())));
    }
}

void VelkorSdkService::FinishPurchase(const std::string& transactionKey, bool localHandled) {
    // A purchase without a key cannot be matched on the native side, so a blank one is not passed
    // on.
    if (!_isSdkActiveRuntime || SdkText::IsBlank(transactionKey)) return;
    VelkorSdkBridge::FinishPurchase(transactionKey, localHandled);
}

void VelkorSdkService::QueryPurchase(const std::string& clientPurchaseId) {
    if (!_isSdkActiveRuntime || SdkText::IsBlank(clientPurchaseId)) return;
    VelkorSdkBridge::QueryPurchase(clientPurchaseId);
}

void VelkorSdkService::RedeemCode(const std::string& code) {
    if (_isSdkActiveRuntime) VelkorSdkBridge::RedeemCode(code);
}

bool VelkorSdkService::CloudSuppressed() const {
    // Without a save service nothing is suppressed.
    return _saveService != nullptr && _saveService->IsCloudSaveSuppressed();
}

void VelkorSdkService::MarkCloudDirty(const std::string& reason) {
    // While the SDK is active but not ready, the mark is dropped, not stored for later.
    // SaveCloudNow has no such check and goes to the bridge before readiness too.
    if (CloudSuppressed() || (_isSdkActiveRuntime && !_isBootstrapReady)) return;
    const std::string cleaned = SdkText::IsBlank(reason) ? std::string("host_change") : SdkText::Trim(reason);
    if (!_isSdkActiveRuntime) return;
    VelkorSdkBridge::MarkCloudDirty(cleaned);
    DiagLogger::LogVerbose(Tag, "host_cloud_save_requested mode=dirty reason=" + Clean(cleaned));
}

void VelkorSdkService::SaveCloudNow(const std::string& reason) {
    if (CloudSuppressed()) return;
    // A blank reason is replaced by a fixed one, so that neither the bridge nor the log gets an
    // empty one.
    const std::string cleaned = SdkText::IsBlank(reason) ? std::string("critical_change") : SdkText::Trim(reason);
    if (!_isSdkActiveRuntime) return;
    VelkorSdkBridge::SaveCloudNow(cleaned);
    DiagLogger::Log(Tag, "host_cloud_save_requested mode=now reason=" + Clean(cleaned));
}

// True means that the guard accepted the event, not that it was sent: with the SDK inactive an
// accepted event still returns true. Only the sanitized properties reach the bridge.
bool VelkorSdkService::TrackEvent(const std::string& eventName, const std::string& propertiesJson) {
    std::string sanitized;
    int stripped = 0;
    if (!VelkorSdkTelemetryGuard::TryPrepareEvent(eventName, propertiesJson, sanitized, stripped)) {
        DiagLogger::Warn(Tag, "Telemetry event rejected by host guard (name='" + Clean(eventName) + "').");
        return false;
    }
    if (stripped > 0)
        DiagLogger::Warn(Tag, "Telemetry event '" + eventName + "' stripped " + std::to_string(stripped) +
                                  " sensitive key(s).");
    if (_isSdkActiveRuntime) VelkorSdkBridge::TrackEvent(eventName, sanitized);
    return true;
}

void VelkorSdkService::FlushTelemetry() {
    if (_isSdkActiveRuntime) VelkorSdkBridge::FlushTelemetry();
}

// ---- sign-out -------------------------------------------------------------

void VelkorSdkService::RequestLogout(std::function<void()> onRestoreUi) {
    // Held from the first request until a path below clears it, so a second tap cannot wipe or
    // restart twice.
    if (_isLoggingOut) return;
    _isLoggingOut = true;
    // With no SDK to sign out of, the wipe is all there is to do. The new generation makes
    // anything still tied to the old session stale.
    if (!_isSdkActiveRuntime) {
        PerformHostAccountWipeAndRuntimeReset();
        EndBoot();
        _isLoggingOut = false;
        ++_sessionGeneration;
        RouteToColdBootEntry();
        return;
    }
    if (VelkorSdkBridge::SignOut()) {
        // The wipe comes before the restart because the process may end there, and the next start
        // must not find the old account's data. When the restart is accepted, _isLoggingOut stays
        // set, so no further request gets in.
        PerformHostAccountWipeAndRuntimeReset();
        UnsubscribeNativeEvents();
        EndBoot();
        if (VelkorSdkBridge::RestartApplication()) return;  // the native side restarts the process
        DiagLogger::Warn(Tag, "RestartApplication returned false; falling back to in-process cold rebuild.");
        RebuildInProcess();
        return;
    }
    // Still signed in means that the sign-out failed: nothing has been wiped, the session goes on,
    // and the caller gets its chance to restore the UI.
    if (VelkorSdkBridge::IsSignedIn()) {
        _isLoggingOut = false;
        SdkToastSink::Show(VelkorSdkToastMapper::LogoutFailed, "logout_failed");
        if (onRestoreUi) onRestoreUi();
        return;
    }
    DiagLogger::Warn(Tag, "SignOut returned false with IsSignedIn==false; preserving host data and rebuilding SDK.");
    UnsubscribeNativeEvents();
    EndBoot();
    // Signed out although SignOut returned false: saves and ledger are kept, and only the busy
    // states of store and redeem are reset, as the requests behind them will not be answered after
    // the rebuild.
    if (_storeService != nullptr) _storeService->ResetTransientBusyStateForRebuild();
    if (_redeemController != nullptr) _redeemController->ResetForLogout();
    RebuildInProcess();
}

// Expects EndBoot to have been called, as StartSdkBoot would otherwise return at once. The
// generation is raised before the new boot records it, and the identity is cleared before
// listeners hear that readiness is gone, so they cannot read the old user from the cache.
void VelkorSdkService::RebuildInProcess() {
    _isBootstrapReady = false;
    ++_sessionGeneration;
    _currentUserId.clear();
    _currentDisplayName.clear();
    _isLoggingOut = false;
    _onBootstrapReadyChanged.Raise(false);
    VelkorSdkBridge::ResetForColdStart();
    RouteToColdBootEntry();
    StartSdkBoot();
}

// Stored data goes first, then the state that store, redeem and the running game hold in memory.
// The ranks come last, because they have to be computed from the wiped saves.
void VelkorSdkService::PerformHostAccountWipeAndRuntimeReset() {
    if (_saveService != nullptr) _saveService->WipeAccountDataAndFlush();
    if (_ledger != nullptr) _ledger->WipeAllAccountStateAndFlush();
    if (_storeService != nullptr) _storeService->ResetForLogout();
    if (_redeemController != nullptr) _redeemController->ResetForLogout();
    if (AppBootstrap* boot = AppBootstrap::Instance()) boot->ResetRuntimeForLogout();
    if (auto* ranks = dynamic_cast<LocalChallengeRankService*>(ServiceLocator::TryGet<ILeaderboardService>()))
        ranks->RecomputeAllSavedRanks();
}

void VelkorSdkService::RouteToColdBootEntry() {
    if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) router->GoTo(ScreenId::Loading);
}

// ---- application lifecycle ------------------------------------------------

void VelkorSdkService::OnApplicationPause(bool paused) {
    // The native side is told pause and then stop, even though the engine reports a single event;
    // coming back sends only a resume.
    if (paused) {
        if (_isSdkActiveRuntime) {
            VelkorSdkBridge::OnHostPause();
            VelkorSdkBridge::OnHostStop();
        }
        return;
    }
    if (_isSdkActiveRuntime) VelkorSdkBridge::OnHostResume();
    // Runs with the SDK inactive as well, as the store decides for itself what a resume means to
    // it.
    if (_storeService != nullptr) _storeService->NotifyApplicationResumedWhileShopOpen();
}

void VelkorSdkService::OnApplicationQuit() {
    if (_isSdkActiveRuntime) {
        VelkorSdkBridge::OnHostPause();
        VelkorSdkBridge::OnHostStop();
        VelkorSdkBridge::OnHostDestroy();
    }
    // Unsubscribes after the shutdown calls, so events they raise are still handled.
    UnsubscribeNativeEvents();
}

void VelkorSdkService::OnDestroy() {
    UnsubscribeNativeEvents();
    // Raises the request id too, so a config read that is still pending is ignored when it
    // answers.
    StopBootRoutine();
    if (engine::GameObject* root = _retryOverlayCanvasGo.Get()) engine::Destroy(root);
    // The handles are cleared along with the object, so the overlay's queries answer "not shown"
    // and an empty text from here on.
    _retryOverlayCanvasGo = nullptr;
    _retryOverlayMessageText = nullptr;
    _retryButtonGo = nullptr;
}

}  // namespace gv
