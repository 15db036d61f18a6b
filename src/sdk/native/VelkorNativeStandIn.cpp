/*
 * Answers the game's SDK calls from inside the process: a call checks or changes flags under one
 * mutex, and its outcome usually follows as a named JSON event from a scheduler step. A boot must
 * run after a successful initialize; it signs the player in, syncs the cloud snapshot, raises the
 * ready flag and then redelivers unfinished orders and gift codes. Purchases, cloud saves and
 * redeems depend on that ready flag. Orders, snapshots and codes live in a server object that
 * instances made by one Install share, so they outlast a single bridge. The script decides which
 * outcome a flow plays.
 */
#include "sdk/native/VelkorNativeStandIn.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "sdk/SdkText.h"
#include "sdk/VelkorSdkConstants.h"
#include "sdk/VelkorSdkStoreCatalogResolver.h"
#include "sdk/bridge/Json.h"
#include "sdk/bridge/LenientJson.h"
#include "sdk/bridge/SdkEvents.h"
#include "sdk/bridge/VelkorNativeRuntime.h"
#include "sdk/bridge/VelkorSdkBridge.h"

namespace gv {
namespace {

// Dirty marks that arrive within this delay of the first one share a single upload.
constexpr double CloudDirtyDelaySeconds = 1.0;

std::mutex LastCreatedLock;
// Weak, so remembering the instance does not keep it alive once the bridge's owner lets go;
// LastCreated then returns null.
std::weak_ptr<VelkorNativeStandIn> LastCreatedInstance;

int64_t NowUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A snapshot with no savedAt counts as 0, so it loses the comparison in SyncCloudOnBoot to one
// with a positive time.
int64_t SavedAtOf(const std::string& snapshotJson) { return LenientJson::Parse(snapshotJson).Integer("savedAt", 0); }

}  // namespace

// A script given in the options is fixed from the start: initialize will not replace it with the
// one in the configuration.
VelkorNativeStandIn::VelkorNativeStandIn(Options options, std::shared_ptr<StandInServer> server)
    : _server(std::move(server)), _scheduler(options.mode) {
    if (options.script) {
        _script = *options.script;
        _scriptFixed = true;
    }
}

// Queued steps hold a bare this pointer, so the scheduler has to stop before the members those
// steps use are destroyed.
VelkorNativeStandIn::~VelkorNativeStandIn() { _scheduler.Stop(); }

void VelkorNativeStandIn::Install(Options options) {
    // The folder is settled once, here, before the server is built; the factory below only hands
    // on the finished server.
    if (options.serverFolder.empty()) options.serverFolder = DefaultServerFolder();
    auto server = std::make_shared<StandInServer>(options.serverFolder);
    // The factory captures the server by shared pointer. A bridge built later, as after a
    // simulated restart, therefore finds the orders, snapshots and used codes of the one before
    // it, while its own flags start afresh.
    VelkorNativeRuntime::RegisterClass(VelkorSdkBridge::BridgeClass, [options, server] {
        auto made = std::make_shared<VelkorNativeStandIn>(options, server);
        std::lock_guard<std::mutex> lock(LastCreatedLock);
        LastCreatedInstance = made;
        return std::shared_ptr<VelkorNativeBridge>(made);
    });
}

std::shared_ptr<VelkorNativeStandIn> VelkorNativeStandIn::LastCreated() {
    std::lock_guard<std::mutex> lock(LastCreatedLock);
    return LastCreatedInstance.lock();
}

std::string VelkorNativeStandIn::DefaultServerFolder() { return engine::Platform::PersistentDataPath() + ServerFolderSuffix; }

// Also fixes the script, so a later initialize keeps it. Flows that already copied the script or
// their outcome carry on with the old one.
void VelkorNativeStandIn::SetScript(const StandInScript& script) {
    std::lock_guard<std::mutex> lock(_mutex);
    _script = script;
    _scriptFixed = true;
}

StandInScript VelkorNativeStandIn::Script() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _script;
}

bool VelkorNativeStandIn::IsReady() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _ready;
}

int VelkorNativeStandIn::BootstrapCalls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _bootstrapCalls;
}

bool VelkorNativeStandIn::HostPaused() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _hostPaused;
}

// Takes the mutex itself, and std::mutex is not recursive, so it must be called after the caller's
// own lock is released. The callers here close their lock scope first for that reason.
double VelkorNativeStandIn::Step() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _script.stepSeconds;
}

// ---- delivery -------------------------------------------------------------

void VelkorNativeStandIn::SendNow(const std::string& event, const std::string& payloadJson) {
    // The listener is copied under the lock and called outside it. A listener may call straight
    // back into this object, for example to ask isSignedIn, and would deadlock if the mutex were
    // still held. With no listener attached the event is dropped.
    std::shared_ptr<NativeEventListener> listener;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        listener = _listener;
    }
    if (listener) listener->onNativeEvent(event, payloadJson);
}

// The strings are taken by value and moved into the step because the caller's arguments may be
// gone when it runs. The listener is looked up at delivery, so one attached in the meantime still
// receives the event.
void VelkorNativeStandIn::Send(double delaySeconds, std::string event, std::string payloadJson) {
    _scheduler.Post(delaySeconds, [this, event = std::move(event), payload = std::move(payloadJson)] {
        SendNow(event, payload);
    });
}

// ---- initialisation and boot ---------------------------------------------

void VelkorNativeStandIn::attachListener(std::shared_ptr<NativeEventListener> listener) {
    std::lock_guard<std::mutex> lock(_mutex);
    _listener = std::move(listener);
}

// Checks the configuration, picks the script, then either marks the instance initialized or
// refuses as the script says. Malformed configuration throws before any state changes and sends no
// event; a scripted refusal sends its event and throws as well.
void VelkorNativeStandIn::initialize(const NativeActivity& activity, const std::string& configJson) {
    (void)activity;
    const LenientJson config = LenientJson::Parse(configJson);
    if (!config.IsObject() || SdkText::IsBlank(configJson) || !config.Has("directGameCenter"))
        throw std::runtime_error("configuration has no directGameCenter object");
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Read before the failure code on purpose: the refusal may come from this very script. One
        // set through the options or SetScript wins over the configuration's.
        if (!_scriptFixed) _script = StandInScript::FromJson(config.Child("standInScript"));
        failure = _script.initFailureCode;
        // A refused start does not set this flag, and without it bootstrap, loginInteractive and
        // installBuiltinUi do nothing or answer false.
        if (failure.empty()) _initialized = true;
    }
    if (!failure.empty()) {
        // The specific code goes out as an event; the throw makes the bridge report the generic one.
        Send(0, SdkEvents::OnInitResult, Json::Object({{"ok", false}, {"errorCode", failure}}));
        throw std::runtime_error("initialization refused: " + failure);
    }
    Send(0, SdkEvents::OnInitResult, Json::Object({{"ok", true}}));
}

bool VelkorNativeStandIn::installBuiltinUi() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _initialized && _script.builtinUi;
}

// Starts a boot and returns at once; the result arrives as events. Before initialize it is ignored
// without an event.
void VelkorNativeStandIn::bootstrap() {
    int bootNumber;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_initialized) return;
        // Numbers start at 1 and are compared with blockedBoots in RunBootFlow. With blockedBoots
        // at 2, boots 1 and 2 are blocked and boot 3 goes through.
        bootNumber = ++_bootstrapCalls;
        // Lowered until the new boot completes, so purchases and cloud saves are refused in
        // between.
        _ready = false;
    }
    _scheduler.Post(Step(), [this, bootNumber] { RunBootFlow(bootNumber); });
}

void VelkorNativeStandIn::RunBootFlow(int bootNumber) {
    // One copy serves the whole boot, so a SetScript during the flow cannot mix two scripts.
    StandInScript script = Script();
    SendNow(SdkEvents::BootstrapProgress, Json::Object({{"stage", "connect"}, {"progress", 10}}));
    if (bootNumber <= script.blockedBoots) {
        SendNow(SdkEvents::BootstrapBlocked,
                Json::Object({{"errorCode", script.blockedErrorCode}, {"retryable", script.blockedRetryable}}));
        // Ends before the sign-in: the server is not asked for a player, nothing is synced or
        // redelivered, and the ready flag stays as it was.
        return;
    }
    const StandInServer::Player player = _server->SignInLocalPlayer();
    {
        // Stored before the SIGNED_IN event, so a listener that asks for the user id while
        // handling it gets this player.
        std::lock_guard<std::mutex> lock(_mutex);
        _signedIn = true;
        _userId = player.userId;
        _displayName = player.displayName;
        _isNewUser = player.isNewUser;
    }
    SendNow(SdkEvents::LoginStateChanged, Json::Object({{"state", "SIGNED_IN"}}));
    SendNow(SdkEvents::BootstrapProgress, Json::Object({{"stage", "login"}, {"progress", 40}}));
    SyncCloudOnBoot(player.userId);
    SendNow(SdkEvents::BootstrapProgress, Json::Object({{"stage", "cloud"}, {"progress", 80}}));
    // Must come before UnfinishedOrders below. An order left pending in an earlier session turns
    // into a paid one here and goes out as verified in this same boot.
    _server->SettlePendingOrders(player.userId);
    {
        // Raised after the cloud sync, so a markCloudDirty made while a restored snapshot is being
        // applied does not queue an upload during a first boot.
        std::lock_guard<std::mutex> lock(_mutex);
        _ready = true;
    }
    SendNow(SdkEvents::BootstrapProgress, Json::Object({{"stage", "ready"}, {"progress", 100}}));
    SendNow(SdkEvents::BootstrapReady, Json::Object({{"userId", player.userId},
                                                     {"displayName", player.displayName},
                                                     {"isNewUser", player.isNewUser}}));
    // Paid orders the game has not finished are delivered again, and so are gift codes
    // used up here whose grant the game has not acknowledged.
    for (const StandInServer::Order& order : _server->UnfinishedOrders(player.userId))
        SendNow(SdkEvents::PurchaseVerified, VerifiedPayload(order, true, ""));
    // The user id passed on marks the payload as a redelivery, unlike the answer to a live
    // redeemCode.
    for (const StandInServer::RedeemOutcome& redeem : _server->UnacknowledgedRedeems(player.userId))
        SendNow(SdkEvents::RedeemResult, RedeemPayload(redeem, player.userId));
}

// Chooses between the local and the stored snapshot. The stored one is offered to the game if it
// holds real progress and the local one either holds none or is older. With local savedAt 100 and
// remote 200 the remote is tried; with both at 200 the local copy stays. Without a provider the
// step is skipped silently and the boot goes on.
void VelkorNativeStandIn::SyncCloudOnBoot(const std::string& userId) {
    std::shared_ptr<NativeSnapshotProvider> provider;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied out so that the provider's methods, which are the game's code, run without the
        // mutex held.
        provider = _snapshotProvider;
    }
    if (!provider) return;
    SendNow(SdkEvents::CloudSyncStateChanged, Json::Object({{"state", "SYNCING"}, {"errorCode", ""}}));
    try {
        const std::string local = provider->buildSnapshot();
        const bool localPersistable = provider->hasPersistableData(local);
        const std::optional<std::string> remote = _server->LoadSnapshot(userId);
        bool restored = false;
        if (remote && !SdkText::IsBlank(*remote)) {
            // Migrated before it is judged, so that the progress check, the time comparison and
            // the apply all see the same form of the data.
            const std::string migrated = provider->migrateSnapshot(*remote);
            // An empty or pristine remote copy never replaces local progress.
            if (provider->hasPersistableData(migrated) &&
                (!localPersistable || SavedAtOf(migrated) > SavedAtOf(local)))
                restored = provider->tryApplySnapshot(local, migrated);
        }
        // Reached when the remote was missing, blank, without progress, not newer, or not applied.
        // A local copy without progress is not uploaded, so it cannot displace what is stored.
        if (!restored && localPersistable) _server->StoreSnapshot(userId, local, true);
        SendNow(SdkEvents::CloudSyncStateChanged,
                Json::Object({{"state", restored ? "RESTORED" : "SYNCED"}, {"errorCode", ""}}));
    } catch (const std::exception& e) {
        // A failing snapshot is reported but not passed on: RunBootFlow continues and still
        // reaches ready.
        SendNow(SdkEvents::CloudSyncStateChanged, Json::Object({{"state", "ERROR"}, {"errorCode", "SNAPSHOT_FAILED"}}));
        SendNow(SdkEvents::SdkLog, Json::Object({{"level", "WARN"}, {"message", std::string("cloud sync: ") + e.what()}}));
    }
}

// Runs as a scheduler step for markCloudDirty and saveCloudNow. The snapshot is built here rather
// than at the request, so it includes changes made while the step was waiting.
void VelkorNativeStandIn::UploadLocalSnapshot(const std::string& userId, const std::string& reason) {
    std::shared_ptr<NativeSnapshotProvider> provider;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        provider = _snapshotProvider;
        // Cleared before the snapshot is built. A change marked during the build then schedules
        // another upload; clearing it afterwards could lose that change.
        _cloudSaveScheduled = false;
    }
    if (!provider || userId.empty()) return;
    try {
        const std::string local = provider->buildSnapshot();
        // The server may decline a snapshot without progress when it holds a better one. That is
        // no error and is reported as KEPT_REMOTE.
        const bool stored = _server->StoreSnapshot(userId, local, provider->hasPersistableData(local));
        SendNow(SdkEvents::CloudSyncStateChanged,
                Json::Object({{"state", stored ? "SAVED" : "KEPT_REMOTE"}, {"errorCode", ""}, {"reason", reason}}));
    } catch (const std::exception& e) {
        SendNow(SdkEvents::CloudSyncStateChanged, Json::Object({{"state", "ERROR"}, {"errorCode", "SNAPSHOT_FAILED"}}));
        SendNow(SdkEvents::SdkLog, Json::Object({{"level", "WARN"}, {"message", std::string("cloud save: ") + e.what()}}));
    }
}

void VelkorNativeStandIn::loginInteractive() {
    bool ready;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A player already signed in needs no login, so the call is then ignored.
        ready = _initialized && !_signedIn;
        if (ready) ++_bootstrapCalls;
    }
    // The huge boot number, 1073741824, lies above any realistic blockedBoots, so a login by hand
    // gets past the scripted block. The call still raises the counter, so a later bootstrap gets a
    // higher number.
    if (ready) _scheduler.Post(Step(), [this] { RunBootFlow(1 << 30); });
}

void VelkorNativeStandIn::acceptLegalDocuments() {}

bool VelkorNativeStandIn::isSignedIn() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _signedIn;
}

std::optional<std::string> VelkorNativeStandIn::getUserId() {
    std::lock_guard<std::mutex> lock(_mutex);
    // After a sign-out the answer is no value rather than an empty string.
    if (!_signedIn) return std::nullopt;
    return _userId;
}

std::optional<std::string> VelkorNativeStandIn::getDisplayName() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_signedIn) return std::nullopt;
    return _displayName;
}

// ---- purchases ------------------------------------------------------------

void VelkorNativeStandIn::startPurchase(const std::string& productId) {
    (void)startConsumablePurchase(productId, "");
}

// False means the purchase was not accepted and no event follows. True means only that it was
// accepted: an unavailable product also returns true and fails later through PurchaseStartFailed,
// so callers must wait for the events.
bool VelkorNativeStandIn::startConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) {
    StandInScript::Purchase outcome;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_ready || !_signedIn || !_script.paymentsAvailable) return false;
        // Taken at the call, so changing the script before the step runs does not alter this
        // purchase.
        outcome = _script.purchase;
    }
    const bool known = _server->IsKnownProduct(productId);
    bool registered;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // An empty set means no restriction: until products are registered, any product the
        // server's catalog knows can be bought.
        registered = _registeredProducts.empty() || _registeredProducts.count(productId) != 0;
    }
    if (!known || !registered) {
        Send(Step(), SdkEvents::PurchaseStartFailed,
             Json::Object({{"clientPurchaseId", clientPurchaseId},
                           {"productId", productId},
                           {"errorCode", "PRODUCT_NOT_AVAILABLE"},
                           {"billingResponseCode", nullptr}}));
        return true;
    }
    _scheduler.Post(Step(), [this, productId, clientPurchaseId, outcome] {
        RunPurchaseFlow(productId, clientPurchaseId, outcome);
    });
    return true;
}

// Builds the same payload for a live answer and for a redelivery at boot. Both carry the order's
// own transaction key, by which the game can tell a repeat. An order numbered 7 would get the
// orderId PAY-7.
std::string VelkorNativeStandIn::VerifiedPayload(const StandInServer::Order& order, bool ok,
                                                 const std::string& errorCode) const {
    nlohmann::ordered_json payload{{"ok", ok},
                                   {"transactionKey", order.transactionKey},
                                   {"source", "purchase"},
                                   {"authorityMode", VelkorSdkConstants::AuthorityModeDirect},
                                   {"productId", order.productId},
                                   {"clientPurchaseId", order.clientPurchaseId},
                                   {"orderNo", order.orderNo},
                                   {"orderId", "PAY-" + order.orderNo},
                                   {"rewardJson", "{}"},
                                   {"createdAt", order.createdAtUtcMs}};
    // Present only on failures; a successful payload has no errorCode field at all.
    if (!errorCode.empty()) payload["errorCode"] = errorCode;
    return payload.dump();
}

// Plays one scripted outcome. A start failure or a cancel returns before an order exists, so
// nothing is redelivered for it. The other outcomes create the order first, because
// PurchaseStarted has to carry its number.
void VelkorNativeStandIn::RunPurchaseFlow(const std::string& productId, const std::string& clientPurchaseId,
                                          StandInScript::Purchase outcome) {
    std::string userId;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        userId = _userId;
    }
    using P = StandInScript::Purchase;
    if (outcome == P::StartFailure) {
        SendNow(SdkEvents::PurchaseStartFailed, Json::Object({{"clientPurchaseId", clientPurchaseId},
                                                              {"productId", productId},
                                                              {"errorCode", "BILLING_UNAVAILABLE"},
                                                              {"billingResponseCode", 3}}));
        return;
    }
    if (outcome == P::Cancel) {
        SendNow(SdkEvents::PaymentUiStateChanged, Json::Object({{"state", "SHOWN"}}));
        SendNow(SdkEvents::PurchaseCanceled, Json::Object({{"clientPurchaseId", clientPurchaseId}, {"productId", productId}}));
        SendNow(SdkEvents::PaymentUiStateChanged, Json::Object({{"state", "HIDDEN"}}));
        return;
    }
    // A purchase whose verification the server rejected is closed at once: nothing
    // was paid for, so it must never come back as an order to deliver.
    const auto state = outcome == P::Pending                ? StandInServer::OrderState::Pending
                       : outcome == P::RejectedVerification ? StandInServer::OrderState::Finished
                                                            : StandInServer::OrderState::Verified;
    StandInServer::Order order = _server->CreateOrder(userId, productId, clientPurchaseId, state);
    order.createdAtUtcMs = NowUtcMs();
    SendNow(SdkEvents::PurchaseStarted, Json::Object({{"clientPurchaseId", clientPurchaseId}, {"orderNo", order.orderNo}}));
    switch (outcome) {
        case P::Pending:
            // No verified event in this session; the order waits for SettlePendingOrders in the
            // next boot.
            SendNow(SdkEvents::PurchasePending, Json::Object({{"clientPurchaseId", clientPurchaseId}, {"productId", productId}}));
            break;
        case P::RejectedVerification:
            SendNow(SdkEvents::PurchaseVerified, VerifiedPayload(order, false, "VERIFICATION_REJECTED"));
            break;
        case P::DuplicateDelivery:
            // Both deliveries carry the same transaction key, so a game that grants per event
            // instead of per key would grant twice.
            SendNow(SdkEvents::PurchaseVerified, VerifiedPayload(order, true, ""));
            SendNow(SdkEvents::PurchaseVerified, VerifiedPayload(order, true, ""));
            break;
        // The order is already stored as verified and not finished, so the next boot delivers it
        // although this session hears nothing more.
        case P::NoAnswer: break;
        default: SendNow(SdkEvents::PurchaseVerified, VerifiedPayload(order, true, "")); break;
    }
}

void VelkorNativeStandIn::registerConsumableProducts(const std::string& productsJson) {
    // Parsing with exceptions off gives a discarded value for broken JSON, so bad text and a
    // non-array both end in the same invalid_argument.
    nlohmann::ordered_json list = nlohmann::ordered_json::parse(productsJson, nullptr, false);
    if (list.is_discarded() || !list.is_array()) throw std::invalid_argument("products must be a JSON array");
    // Entries without a string productId are skipped, not refused. The finished set replaces the
    // previous one as a whole, and an empty array lifts the restriction again.
    std::set<std::string> products;
    for (const auto& item : list)
        if (item.is_object() && item.contains("productId") && item["productId"].is_string())
            products.insert(item["productId"].get<std::string>());
    std::lock_guard<std::mutex> lock(_mutex);
    _registeredProducts = std::move(products);
}

bool VelkorNativeStandIn::canUsePayments() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _ready && _signedIn && _script.paymentsAvailable;
}

// Prices come from the built-in fallback catalog, not from the server: an entry priced 4.99 reads
// $4.99. An unknown product or an empty price gives no value.
std::optional<std::string> VelkorNativeStandIn::getLocalizedProductPrice(const std::string& productId) {
    for (const StoreCatalogEntry& entry : VelkorSdkStoreCatalogResolver::CreateLocalFallbackCatalog().Products)
        if (entry.ProductId == productId && !entry.PriceUsd.empty()) return "$" + entry.PriceUsd;
    return std::nullopt;
}

void VelkorNativeStandIn::finishPurchase(const std::string& transactionKey, bool localHandled) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _finishQueue.emplace_back(transactionKey, localHandled);
        // The exchange returns the old flag, so only the first finish of a batch posts the step.
        // Three calls in a row see false, true, true and lead to one RunFinishes.
        post = !std::exchange(_finishPosted, true);
    }
    // Finishes asked for before the step runs go with it: thousands of gift codes
    // acknowledged at a start are one write of the server's file, not one each.
    if (post) _scheduler.Post(Step(), [this] { RunFinishes(); });
}

void VelkorNativeStandIn::RunFinishes() {
    std::vector<std::pair<std::string, bool>> finishes;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The queue is emptied and the flag lowered under one lock. A finish that arrives later
        // then finds the flag down and posts its own step, so it is not stranded in the queue.
        finishes.swap(_finishQueue);
        _finishPosted = false;
    }
    // One slot per finish, filled in two passes; an empty slot means no order had that key. For
    // order A handled, gift code B and order C not handled, the first pass leaves FINISHED, empty
    // and KEPT_OPEN, and the second fills in B.
    std::vector<std::string> states(finishes.size());
    std::vector<std::string> giftCodes;
    for (size_t i = 0; i < finishes.size(); ++i) {
        const auto& [key, handled] = finishes[i];
        // The order is a copy read before FinishOrder runs. Its state therefore tells whether it
        // was closed earlier, which makes a repeated finish answer FINISHED again.
        if (const auto order = _server->FindOrder(key)) {
            // Not handled keeps the order open: it comes again at the next boot.
            if (handled && _server->FinishOrder(key)) states[i] = "FINISHED";
            else if (order->state == StandInServer::OrderState::Finished) states[i] = "FINISHED";
            else states[i] = "KEPT_OPEN";
        } else if (handled) {
            giftCodes.push_back(key);
        }
    }
    // A gift code's grant: its result is not sent again.
    const std::set<std::string> acknowledged = _server->AcknowledgeRedeems(giftCodes);
    // Events go out in the order the finishes were asked for, orders and gift codes mixed,
    // although the codes were acknowledged together.
    for (size_t i = 0; i < finishes.size(); ++i) {
        const auto& [key, handled] = finishes[i];
        if (states[i].empty()) states[i] = acknowledged.count(key) != 0 ? "FINISHED" : "UNKNOWN_TRANSACTION";
        SendNow(SdkEvents::PurchaseFinished,
                Json::Object({{"transactionKey", key}, {"localHandled", handled}, {"finalizationState", states[i]}}));
    }
}

// The server's answer for a purchase the game still holds pending: an order it never
// recorded (the purchase was cut off before it reached the server) cannot come any more.
void VelkorNativeStandIn::queryPurchase(const std::string& clientPurchaseId) {
    _scheduler.Post(Step(), [this, clientPurchaseId] {
        const auto order = _server->FindOrderByClientPurchaseId(clientPurchaseId);
        // Pending and verified orders both read as OPEN: either can still be delivered, so the
        // game should keep waiting.
        const char* state = !order                                             ? "UNKNOWN_ORDER"
                            : order->state == StandInServer::OrderState::Finished ? "FINISHED"
                                                                                  : "OPEN";
        SendNow(SdkEvents::RecoveryStateChanged, Json::Object({{"clientPurchaseId", clientPurchaseId}, {"state", state}}));
    });
}

// ---- cloud ----------------------------------------------------------------

void VelkorNativeStandIn::setSnapshotProvider(std::shared_ptr<NativeSnapshotProvider> provider) {
    std::lock_guard<std::mutex> lock(_mutex);
    _snapshotProvider = std::move(provider);
}

void VelkorNativeStandIn::markCloudDirty(const std::string& reason) {
    std::string userId;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // While an upload is waiting, further marks are dropped. Marks at 0, 0.4 and 0.9 seconds
        // give one upload at about 1 second, with the reason of the first.
        if (!_ready || _cloudSaveScheduled) return;
        _cloudSaveScheduled = true;
        userId = _userId;
    }
    _scheduler.Post(CloudDirtyDelaySeconds, [this, userId, reason] { UploadLocalSnapshot(userId, reason); });
}

void VelkorNativeStandIn::saveCloudNow(const std::string& reason) {
    std::string userId;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_ready) return;
        userId = _userId;
    }
    // Not merged with a delayed save: a request here always posts its own upload after one step.
    _scheduler.Post(Step(), [this, userId, reason] { UploadLocalSnapshot(userId, reason); });
}

bool VelkorNativeStandIn::checkpointCloudLocal() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _ready;
}

std::optional<std::string> VelkorNativeStandIn::getCachedRemoteSnapshot() {
    std::string userId;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_signedIn) return std::nullopt;
        userId = _userId;
    }
    // Read from the server on request, so it reflects the last stored upload.
    return _server->LoadSnapshot(userId);
}

// ---- gift codes, telemetry, catalog ---------------------------------------

void VelkorNativeStandIn::redeemCode(const std::string& code) {
    std::string userId;
    bool ready;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Readiness is judged at the call, not when the step runs. A code entered too early is
        // refused with SDK_NOT_READY even if the boot completes in between, and the server does
        // not see it.
        ready = _ready && _signedIn;
        userId = _userId;
    }
    _scheduler.Post(Step(), [this, code, userId, ready] {
        SendNow(SdkEvents::RedeemStateChanged, Json::Object({{"state", "REDEEMING"}}));
        StandInServer::RedeemOutcome outcome;
        if (!ready) {
            outcome.errorCode = "SDK_NOT_READY";
            outcome.message = "not ready";
        } else {
            outcome = _server->Redeem(userId, code, NowUtcMs());
        }
        // The empty user leaves out the redelivery fields, marking this as the answer to the
        // player's own request.
        SendNow(SdkEvents::RedeemResult, RedeemPayload(outcome, ""));
        SendNow(SdkEvents::RedeemStateChanged, Json::Object({{"state", "IDLE"}}));
    });
}

// Static, since it needs nothing but the outcome. The createdAt field is the time the payload is
// built, so a redelivered code shows a new time under its old transaction key.
std::string VelkorNativeStandIn::RedeemPayload(const StandInServer::RedeemOutcome& outcome,
                                               const std::string& redeliveredTo) {
    nlohmann::ordered_json payload{{"ok", outcome.ok},
                                   {"transactionKey", outcome.transactionKey},
                                   {"source", "redeem"},
                                   {"authorityMode", VelkorSdkConstants::AuthorityModeDirect},
                                   {"rewardJson", outcome.rewardJson},
                                   {"errorCode", outcome.errorCode},
                                   {"message", outcome.message},
                                   {"createdAt", NowUtcMs()}};
    if (!redeliveredTo.empty()) {
        payload["redelivered"] = true;
        payload["userId"] = redeliveredTo;
    }
    return payload.dump();
}

void VelkorNativeStandIn::trackEvent(const std::string& name, const std::string& propertiesJson) {
    int queued;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Counted at the call, so three quick events report 1, 2 and 3 even if their steps run
        // later.
        queued = ++_queuedTelemetry;
    }
    _scheduler.Post(Step(), [this, name, propertiesJson, queued] {
        _server->RecordTelemetry(name, propertiesJson);
        SendNow(SdkEvents::TelemetryStateChanged, Json::Object({{"state", "QUEUED"}, {"errorCode", ""}, {"queuedCount", queued}}));
    });
}

void VelkorNativeStandIn::flushTelemetry() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Resets the counter alone; lines already recorded by the server stay there.
        _queuedTelemetry = 0;
    }
    Send(Step(), SdkEvents::TelemetryStateChanged, Json::Object({{"state", "FLUSHED"}, {"errorCode", ""}, {"queuedCount", 0}}));
}

void VelkorNativeStandIn::requestStoreCatalog(const std::string& requestId,
                                              std::shared_ptr<NativeStoreCatalogCallback> callback) {
    if (!callback) throw std::invalid_argument("callback");
    bool answers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        answers = _script.catalogAnswers;
    }
    // Scripted silence: neither the event nor the callback comes, which lets the caller's own
    // handling of a missing answer be tried.
    if (!answers) return;
    _scheduler.Post(Step(), [this, requestId, callback] {
        // The event precedes the callback, and both carry the request id so that an answer can be
        // matched to its request.
        SendNow(SdkEvents::StoreCatalogResult, Json::Object({{"requestId", requestId}}));
        callback->onStoreCatalogResult(requestId, _server->CatalogResponseJson());
    });
}

// ---- sign-out and host ----------------------------------------------------

bool VelkorNativeStandIn::signOut() {
    StandInScript::SignOut answer;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        answer = _script.signOut;
        // A refusal leaves the player signed in and sends no event.
        if (answer == StandInScript::SignOut::Refused) return false;
        _signedIn = false;
        _ready = false;
        _userId.clear();
        _displayName.clear();
    }
    Send(0, SdkEvents::LoginStateChanged, Json::Object({{"state", "SIGNED_OUT"}}));
    // False here differs from a refusal: the state is already cleared and SIGNED_OUT is on its
    // way, but the script wants the call itself to report failure.
    return answer == StandInScript::SignOut::Ok;
}

// If signOut returns false, the restart is not asked for.
bool VelkorNativeStandIn::signOutAndRestart() { return signOut() && restartApplication(); }

// Returns the scripted answer; the process itself is not restarted.
bool VelkorNativeStandIn::restartApplication() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _script.restartApplication;
}

void VelkorNativeStandIn::requestBootstrapExit(const std::string& reason) {
    Send(Step(), SdkEvents::BootstrapExitRequested, Json::Object({{"reason", reason}}));
}

void VelkorNativeStandIn::onHostResume() {
    std::lock_guard<std::mutex> lock(_mutex);
    _hostPaused = false;
}

void VelkorNativeStandIn::onHostPause() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Kept for HostPaused to report; steps already scheduled are not held back.
    _hostPaused = true;
}

void VelkorNativeStandIn::onHostStop() {}

void VelkorNativeStandIn::onHostDestroy() {}

}  // namespace gv
