/*
 * Drives the SDK bridge from an engine component. Awake requests the settings file, the reply only
 * stores its result, and Update later picks that up and initialises the bridge, or gives up at the
 * deadline. From then on bridge events arrive in HandleEvent, where purchase results are granted
 * and finished at most once per grant key for the life of the component. Logging out can tear the
 * subscription down and start again from the settings request. The static catalog methods stand
 * apart from this flow and use no component state.
 */
#include "SampleBootstrap.h"

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineLog.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkConstants.h"
#include "sdk/bridge/LenientJson.h"
#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/PurchaseResult.h"
#include "sdk/bridge/VelkorSdkBridge.h"

namespace gv::sample {
namespace {

constexpr const char* LogTag = "VelkorSDK";
constexpr const char* EmptyCatalog = R"({"products":[]})";
using Document = nlohmann::ordered_json;

// Parses without exceptions, so malformed text is simply refused. Only the outer shape counts:
// {"products":[]} passes and {} does not, while the entries themselves are checked during
// registration.
bool IsStoreCatalog(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    Document parsed = Document::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object() && parsed.contains("products") && parsed["products"].is_array();
}

// Makes an id fit inside the hand-built JSON string below: a"b becomes a\"b.
std::string EscapeId(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out;
}

}  // namespace

void SampleBootstrap::Awake() {
    MainThreadDispatcher::EnsureExists();
    std::string base = engine::Platform::StreamingAssetsPath();
    if (!base.empty() && base.back() != '/') base += '/';
    _configPath = base + VelkorSdkConstants::ConfigRelativePath;
    StartConfigRoutine();
}

// Starts or restarts the settings load. Each call takes a new request number, which makes the
// reply to an earlier request stale.
void SampleBootstrap::StartConfigRoutine() {
    const uint64_t request = ++_configRequest;
    _configPending = true;
    _configDone = false;
    _configDeadline = engine::Time::RealtimeSinceStartup() + static_cast<float>(ConfigLoadTimeoutSeconds);
    engine::Ref<SampleBootstrap> self(this);
    // The callback may outlive the component or its request, so it goes through the reference and
    // compares numbers before touching any field. It leaves the initialisation to Update.
    engine::Platform::RequestLocalFile(_configPath, ConfigLoadTimeoutSeconds, [self, request](bool ok, std::string text) {
        SampleBootstrap* host = self.Get();
        if (host == nullptr || host->_configRequest != request) return;
        host->_configDone = true;
        host->_configOk = ok;
        host->_configText = std::move(text);
    });
}

// Idle unless a load is pending. Clearing _configPending on every way out of the wait makes each
// load be handled once, whether it succeeds, fails or times out.
void SampleBootstrap::Update() {
    if (!_configPending) return;
    if (!_configDone) {
        if (engine::Time::RealtimeSinceStartup() <= _configDeadline) return;
        engine::EngineLog::Error(LogTag, "config load timed out; aborting bootstrap");
        // Moving the number on makes a reply that arrives after the timeout be ignored.
        ++_configRequest;
        _configPending = false;
        return;
    }
    _configPending = false;
    if (!_configOk) {
        engine::EngineLog::Error(LogTag, "config load failed: the file could not be read");
        return;
    }
    InitializeSdk(_configText);
}

void SampleBootstrap::InitializeSdk(const std::string& configJson) {
    if (!VelkorSdkBridge::Initialize(configJson)) {
        engine::EngineLog::Error(LogTag, "initialization failed; check velsdk_direct_config.json");
        return;
    }
    engine::Ref<SampleBootstrap> self(this);
    // Subscribing comes before Bootstrap, so events raised during it already have a handler. The
    // token is kept for Unsubscribe, where zero means there is no subscription.
    _eventToken = VelkorSdkBridge::SubscribeOnEvent([self](const std::string& e, const std::string& p) {
        if (SampleBootstrap* host = self.Get()) host->HandleEvent(e, p);
    });
    // A missing built-in UI is only a warning; the start-up goes on.
    if (!VelkorSdkBridge::InstallBuiltinUi())
        engine::EngineLog::Warn(LogTag, "built-in UI unavailable; host UI fallback is active.");
    _snapshotProvider = std::make_shared<SampleSnapshotProvider>();
    VelkorSdkBridge::SetSnapshotProvider(_snapshotProvider);
    VelkorSdkBridge::Bootstrap();
}

// Routes the events this host reacts to; any other name is ignored.
void SampleBootstrap::HandleEvent(const std::string& event, const std::string& payloadJson) {
    if (event == "BootstrapReady") {
        // The user is logged by hash only.
        engine::EngineLog::Info(LogTag, "ready: userHash8=" + StrictJsonValue::Sha256HexPrefix8(VelkorSdkBridge::GetUserId()));
    } else if (event == "PurchaseVerified" || event == "ServerGrantResult") {
        HandlePurchaseResult(event, payloadJson);
    } else if (event == "BootstrapExitRequested") {
        engine::EngineLog::Info(LogTag, "exit requested — host decides the action");
    }
}

void SampleBootstrap::HandlePurchaseResult(const std::string& event, const std::string& payloadJson) {
    const PurchaseResult result = PurchaseResult::Parse(payloadJson);
    // The grant id is preferred, with the transaction key as the stand-by when it is absent or
    // empty. Two results with different transactions but the same grant id therefore count as one
    // grant.
    const std::string grantKey = result.GrantId().value_or("").empty() ? result.TransactionKey() : *result.GrantId();
    // A repeat is still finished with the bridge, but grants nothing again.
    if (_processedTransactions.count(grantKey) != 0) {
        VelkorSdkBridge::FinishPurchase(result.TransactionKey(), true);
        return;
    }
    if (event == "PurchaseVerified") {
        // Only what the game-center server verified is granted.
        const bool verified = LenientJson::Parse(payloadJson).Bool("ok", true) &&
                              result.AuthorityMode() == VelkorSdkConstants::AuthorityModeDirect;
        if (!verified) {
            engine::EngineLog::Warn(LogTag, "purchase not verified by the direct authority; kept unfinished");
            return;
        }
        const std::string reward = result.RewardJson().value_or("");
        const bool handled = _snapshotProvider && _snapshotProvider->ApplyDirectReward(result.TransactionKey(), reward);
        engine::EngineLog::Info(LogTag, std::string("grant reward handled=") + (handled ? "True" : "False") + ": " + reward);
        // An unhandled reward leaves the key unrecorded and the purchase unfinished, so a later
        // event with the same key can try again.
        if (!handled) return;
    } else {
        // A server grant result adds nothing locally; it is logged, then recorded and finished
        // like a handled purchase.
        engine::EngineLog::Info(LogTag, "refresh projection: " + result.ProjectionJson().value_or(""));
    }
    // The key is recorded and the preferences saved before the purchase is finished. This set
    // lives in memory only: after a restart a repeated purchase gets past it, and
    // ApplyDirectReward then finds the stored transaction key and reports success without adding
    // coins.
    _processedTransactions.insert(grantKey);
    engine::Preferences::Save();
    VelkorSdkBridge::FinishPurchase(result.TransactionKey(), true);
    VelkorSdkBridge::SaveCloudNow("purchase_result");
}

// If the bridge restarts by itself, nothing is left to do. If it fails while still signed in, the
// account stays as it is. Otherwise the host does the cold start by hand.
void SampleBootstrap::RequestLogout() {
    if (VelkorSdkBridge::SignOutAndRestart()) return;
    if (VelkorSdkBridge::IsSignedIn()) {
        engine::EngineLog::Warn(LogTag, "sign out failed; the current account is kept");
        return;
    }
    // The old token must be released first, because InitializeSdk overwrites it with a new one
    // once the settings have loaded again.
    Unsubscribe();
    VelkorSdkBridge::ResetForColdStart();
    StartConfigRoutine();
}

// Safe to repeat: the token is zeroed, so a logout followed by OnDestroy unsubscribes once.
void SampleBootstrap::Unsubscribe() {
    if (_eventToken != 0) VelkorSdkBridge::UnsubscribeOnEvent(_eventToken);
    _eventToken = 0;
}

// Only losing focus is passed on; the resume call comes from OnApplicationPause.
void SampleBootstrap::OnApplicationFocus(bool focused) {
    if (!focused) VelkorSdkBridge::OnHostPause();
}

void SampleBootstrap::OnApplicationPause(bool paused) {
    if (paused) {
        VelkorSdkBridge::OnHostPause();
        VelkorSdkBridge::OnHostStop();
    } else {
        VelkorSdkBridge::OnHostResume();
    }
}

void SampleBootstrap::OnApplicationQuit() {
    VelkorSdkBridge::OnHostPause();
    VelkorSdkBridge::OnHostStop();
    VelkorSdkBridge::OnHostDestroy();
}

void SampleBootstrap::OnDestroy() { Unsubscribe(); }

// Picks the first usable catalog in the order remote, last cached remote, local fallback, empty.
// Only a remote catalog is written to the cache, so a fallback never replaces it. The result tells
// whether registration succeeded.
bool SampleBootstrap::ApplyStoreCatalogSnapshot(const std::string& remoteJson, const std::string& localFallbackJson) {
    std::string chosen;
    if (IsStoreCatalog(remoteJson)) {
        engine::Preferences::SetString(StoreCatalogCacheKey, remoteJson);
        engine::Preferences::Save();
        chosen = remoteJson;
    } else {
        const std::string stored = engine::Preferences::GetString(StoreCatalogCacheKey);
        if (IsStoreCatalog(stored)) chosen = stored;
        else if (IsStoreCatalog(localFallbackJson)) chosen = localFallbackJson;
        else chosen = EmptyCatalog;
    }
    return RegisterConsumableProductsFromCatalog(chosen);
}

// Registers all or nothing: the bridge is called after the loop, so one bad entry throws before
// anything is handed over. For a consumable "a", a non_consumable "b" and a disabled consumable
// "c", the list holds only "a". An empty text or an object without products registers an empty
// list.
bool SampleBootstrap::RegisterConsumableProductsFromCatalog(const std::string& catalogJson) {
    try {
        const Document catalog = Document::parse(catalogJson.empty() ? std::string(EmptyCatalog) : catalogJson);
        std::string list = "[";
        bool first = true;
        if (catalog.is_object() && catalog.contains("products")) {
            for (const auto& entry : catalog.at("products")) {
                const std::string id = entry.value("productId", "");
                const std::string kind = entry.value("productKind", "");
                // Comes before the enabled check, so a malformed entry rejects the catalog even
                // when it is disabled.
                if (id.empty() || kind.empty() || (kind != "consumable" && kind != "non_consumable"))
                    throw std::runtime_error("invalid store product entry");
                if (entry.contains("enabled") && entry["enabled"].is_boolean() && !entry["enabled"].get<bool>()) continue;
                if (kind != "consumable") continue;
                list += std::string(first ? "" : ",") + "{\"productId\":\"" + EscapeId(id) + "\",\"productKind\":\"consumable\"}";
                first = false;
            }
        }
        list += "]";
        VelkorSdkBridge::RegisterConsumableProducts(list);
        return true;
    } catch (const std::exception& e) {
        engine::EngineLog::Warn(LogTag, std::string("store snapshot rejected; keeping the previous catalog: ") + e.what());
        return false;
    }
}

}  // namespace gv::sample
