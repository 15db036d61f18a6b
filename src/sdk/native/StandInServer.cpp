/*
 * Plays the SDK's server on the local disk: the player, orders, cloud snapshots, gift-code uses
 * and telemetry are files in one folder. Requests that touch a file hold one mutex and read or
 * replace that file as a whole, so the state outlives the process. Orders go from pending to
 * verified to finished, and a gift-code use stays open until its key is acknowledged; whatever has
 * not reached its last state can be listed and delivered again. The product catalogue comes from
 * the local fallback catalogue, not from the folder.
 */
#include "sdk/native/StandInServer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/DiagLogger.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkStoreCatalogResolver.h"

namespace gv {
namespace {

using Document = nlohmann::ordered_json;

constexpr const char* PlayerFile = "player.json";
constexpr const char* OrdersFile = "orders.json";
constexpr const char* RedeemsFile = "redeems.json";
constexpr const char* TelemetryFile = "telemetry.jsonl";
constexpr int32_t CatalogRevision = 1;

// What the server keeps on disk. Every member is checked for its kind as it is read.
struct PlayerRecord {
    std::string userId;
    std::string displayName;
};
// SignInLocalPlayer writes these keys by hand, so a renamed member must be renamed there too, or
// the stored player is no longer recognised.
GLV_JSON_RECORD(PlayerRecord, userId, displayName)

struct OrderRecord {
    std::string orderNo;
    std::string transactionKey;
    std::string productId;
    std::string clientPurchaseId;
    std::string userId;
    // Kept as a word. LoadOrders takes anything but "verified" and "finished" as pending.
    std::string state = "pending";
    int64_t createdAt = 0;
};
GLV_JSON_RECORD(OrderRecord, orderNo, transactionKey, productId, clientPurchaseId, userId, state, createdAt)

struct RedeemRecord {
    std::string userId;
    std::string code;
    std::string transactionKey;
    int64_t at = 0;
    // The reward is stored as it was first answered, so a repeated delivery carries the same orbs
    // even after the code table has changed.
    std::string rewardJson;
    // A use recorded before acknowledgements existed counts as acknowledged.
    bool acknowledged = true;
};
GLV_JSON_RECORD(RedeemRecord, userId, code, transactionKey, at, rewardJson, acknowledged)

struct SnapshotMetaRecord {
    // Also the answer when the meta file is missing, in which case any new snapshot may replace
    // the stored one.
    bool persistable = false;
};
GLV_JSON_RECORD(SnapshotMetaRecord, persistable)

// A file that is there but cannot be read as its record (not a file, too big, not
// JSON, nested too deeply, a member of the wrong kind or out of range) would fail
// every request that touches it: it is moved aside, logged, and counts as missing.
void KeepAsideUnreadable(const std::string& path, const std::string& why) {
    const std::string aside = engine::FileSystem::Real().KeepAside(path, engine::Clock::UtcNowMs());
    DiagLogger::Warn("SDK", "Stand-in server file '" + path + "' is unreadable (" + why + "); " +
                                (aside.empty() ? std::string("it could not be moved aside") : "kept as '" + aside + "'") +
                                " and read as missing.");
}

// False means missing or just moved aside, and the caller treats both alike; only the second is
// logged.
bool ReadText(const std::string& path, std::string& text) {
    auto& fs = engine::FileSystem::Real();
    if (!fs.Exists(path)) return false;
    if (fs.ReadText(path, text)) return true;
    KeepAsideUnreadable(path, "not a regular file of a readable size");
    return false;
}

// The file's record, or `fallback` when the file is missing or unreadable.
template <class T>
T ReadRecord(const std::string& path, T fallback) {
    std::string text;
    if (!ReadText(path, text)) return fallback;
    // Parsed into a copy, so a parse that fails halfway cannot leave half-filled members in the
    // fallback that is returned.
    T record = fallback;
    std::string error;
    if (engine::JsonFromText(text, record, &error)) return record;
    KeepAsideUnreadable(path, error);
    return fallback;
}

// False means the document was not stored; AcknowledgeRedeems relies on this to take back its
// answer.
bool WriteDocument(const std::string& path, const Document& document) {
    return engine::FileSystem::Real().AtomicReplace(path, document.dump(2));
}

// The server's refusals: a code of its own for an unknown gift code, otherwise a
// general rejection whose message says why.
constexpr const char* InvalidCodeError = "REDEEM_INVALID_CODE";
constexpr const char* RejectedError = "SERVER_REJECTED";
constexpr const char* ExpiredMessage = "gift code expired";
constexpr const char* EventClosedMessage = "gift code event closed";
constexpr const char* AlreadyUsedMessage = "gift code already used by this player";

// The local gift-code table: orbs granted, or the rejection the server answers.
struct GiftCode {
    const char* code;
    int orbs;
    // Empty for a code that grants its orbs. It must not be null, because Redeem reads its first
    // character.
    const char* rejection;
};
constexpr GiftCode GiftCodes[] = {
    {"GLINTVANE", 50, ""},
    {"WELCOME10", 10, ""},
    {"OLDWINTER", 0, ExpiredMessage},
    {"LASTFEAST", 0, EventClosedMessage},
};

}  // namespace

StandInServer::StandInServer(std::string folder) : _folder(std::move(folder)) {
    auto& fs = engine::FileSystem::Real();
    fs.CreateDirectories(_folder);
    // The folder is the server's alone: what its killed writes left is cleared as it starts.
    fs.RemoveAtomicLeftovers(_folder);
}

std::string StandInServer::PathOf(const std::string& fileName) const { return _folder + "/" + fileName; }

// These words are what the orders file holds, so they must stay in step with the ones LoadOrders
// compares.
std::string StandInServer::OrderStateName(OrderState state) {
    switch (state) {
        case OrderState::Pending: return "pending";
        case OrderState::Verified: return "verified";
        case OrderState::Finished: return "finished";
    }
    return "pending";
}

StandInServer::Player StandInServer::SignInLocalPlayer() {
    std::lock_guard<std::mutex> lock(_mutex);
    const PlayerRecord player = ReadRecord(PathOf(PlayerFile), PlayerRecord{});
    Player out;
    // An empty userId stands for a missing file, an unreadable one and a record without an id; all
    // three lead to a new player.
    if (!player.userId.empty()) {
        out.userId = player.userId;
        out.displayName = player.displayName;
        return out;
    }
    // "vp_" and the first 16 characters of a new GUID, 19 characters in all.
    out.userId = "vp_" + engine::NewGuid(engine::GuidFormat::N).substr(0, 16);
    out.displayName = "Local Player";
    out.isNewUser = true;
    WriteDocument(PathOf(PlayerFile), Document{{"userId", out.userId}, {"displayName", out.displayName}});
    return out;
}

std::optional<std::string> StandInServer::LoadSnapshot(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The id is hashed, so its own characters do not end up in the file name. The two snapshot
    // methods below build the same stem and must change together with this one.
    const std::string path = PathOf("cloud_" + StrictJsonValue::Sha256HexPrefix8(userId) + ".json");
    std::string text;
    if (!ReadText(path, text)) return std::nullopt;
    engine::Json document;
    std::string error;
    // Parsed just to check that the file holds a JSON object; the caller gets the stored text
    // itself, with its formatting and member order unchanged.
    if (!engine::JsonTryParse(text, document, &error)) {
        KeepAsideUnreadable(path, error);
        return std::nullopt;
    }
    if (!document.is_object()) {
        KeepAsideUnreadable(path, "not a JSON object");
        return std::nullopt;
    }
    return text;
}

// Takes the mutex itself, and std::mutex is not recursive, so calling this with the lock held
// would deadlock.
bool StandInServer::StoredSnapshotIsPersistable(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    return ReadRecord(PathOf("cloud_" + StrictJsonValue::Sha256HexPrefix8(userId) + ".meta.json"),
                      SnapshotMetaRecord{})
        .persistable;
}

// A snapshot with nothing worth keeping must not replace one that has: stored true and new false
// is refused, while the other three combinations are written. False is also returned when a write
// fails.
bool StandInServer::StoreSnapshot(const std::string& userId, const std::string& snapshotJson, bool persistable) {
    if (!persistable && StoredSnapshotIsPersistable(userId)) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string stem = PathOf("cloud_" + StrictJsonValue::Sha256HexPrefix8(userId));
    if (!engine::FileSystem::Real().AtomicReplace(stem + ".json", snapshotJson)) return false;
    return WriteDocument(stem + ".meta.json", Document{{"persistable", persistable}});
}

// Takes no lock; the caller must already hold the mutex and keep it until any SaveOrders that
// follows, or a change made in between would be overwritten.
std::vector<StandInServer::Order> StandInServer::LoadOrders() {
    std::vector<Order> orders;
    for (OrderRecord& item : ReadRecord(PathOf(OrdersFile), std::vector<OrderRecord>{})) {
        Order order;
        order.orderNo = std::move(item.orderNo);
        order.transactionKey = std::move(item.transactionKey);
        order.productId = std::move(item.productId);
        order.clientPurchaseId = std::move(item.clientPurchaseId);
        order.userId = std::move(item.userId);
        order.state = item.state == "finished" ? OrderState::Finished
                      : item.state == "verified" ? OrderState::Verified
                                                 : OrderState::Pending;
        order.createdAtUtcMs = item.createdAt;
        // An order without a key could never be finished, so it is left out, and the next
        // SaveOrders drops it from the file as well.
        if (!order.transactionKey.empty()) orders.push_back(std::move(order));
    }
    return orders;
}

// Replaces the whole file, so it must be given the full list from LoadOrders and not a selection,
// or the other orders are lost.
bool StandInServer::SaveOrders(const std::vector<Order>& orders) {
    std::vector<OrderRecord> list;
    for (const Order& order : orders)
        list.push_back(OrderRecord{order.orderNo, order.transactionKey, order.productId, order.clientPurchaseId,
                                   order.userId, OrderStateName(order.state), order.createdAtUtcMs});
    return WriteDocument(PathOf(OrdersFile), Document(list));
}

StandInServer::Order StandInServer::CreateOrder(const std::string& userId, const std::string& productId,
                                                const std::string& clientPurchaseId, OrderState state) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Order> orders = LoadOrders();
    Order order;
    // The number mixes the stored count with a counter kept in memory: with 3 orders stored and
    // the counter going from 0 to 1 it starts with "ORD4_", and the next one, with 4 stored and
    // the counter at 2, with "ORD6_". The GUID piece tells orders apart when a number comes up
    // again after a restart.
    order.orderNo = "ORD" + std::to_string(orders.size() + ++_orderCounter) + "_" +
                    engine::NewGuid(engine::GuidFormat::N).substr(0, 8);
    order.transactionKey = std::string("txn_") + engine::NewGuid(engine::GuidFormat::N);
    order.productId = productId;
    order.clientPurchaseId = clientPurchaseId;
    order.userId = userId;
    order.state = state;
    order.createdAtUtcMs = 0;
    orders.push_back(order);
    SaveOrders(orders);
    return order;
}

std::optional<StandInServer::Order> StandInServer::FindOrder(const std::string& transactionKey) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const Order& order : LoadOrders())
        if (order.transactionKey == transactionKey) return order;
    return std::nullopt;
}

std::optional<StandInServer::Order> StandInServer::FindOrderByClientPurchaseId(const std::string& clientPurchaseId) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Orders made without a client id store an empty one, so an empty search would wrongly match
    // the first of them.
    if (clientPurchaseId.empty()) return std::nullopt;
    for (const Order& order : LoadOrders())
        if (order.clientPurchaseId == clientPurchaseId) return order;
    return std::nullopt;
}

// Only a verified order can be finished, so false covers an unknown key, an order still pending,
// one finished before and a failed save.
bool StandInServer::FinishOrder(const std::string& transactionKey) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Order> orders = LoadOrders();
    for (Order& order : orders)
        if (order.transactionKey == transactionKey && order.state == OrderState::Verified) {
            order.state = OrderState::Finished;
            return SaveOrders(orders);
        }
    return false;
}

// Lists what still has to be delivered to this user. Pending orders are left out until
// SettlePendingOrders has turned them into verified ones.
std::vector<StandInServer::Order> StandInServer::UnfinishedOrders(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Order> out;
    for (Order& order : LoadOrders())
        if (order.userId == userId && order.state == OrderState::Verified) out.push_back(std::move(order));
    return out;
}

// Lets this user's pending payments go through, after which UnfinishedOrders returns them. The
// file is left alone when nothing was pending.
void StandInServer::SettlePendingOrders(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Order> orders = LoadOrders();
    bool changed = false;
    for (Order& order : orders)
        if (order.userId == userId && order.state == OrderState::Pending) {
            order.state = OrderState::Verified;
            changed = true;
        }
    if (changed) SaveOrders(orders);
}

std::string StandInServer::CatalogResponseJson() {
    const ParsedStoreCatalog catalog = VelkorSdkStoreCatalogResolver::CreateLocalFallbackCatalog();
    // With exceptions turned off, bad JSON gives a discarded value, which the next line replaces
    // with an empty product list.
    Document data = Document::parse(catalog.BusinessJson, nullptr, false);
    if (data.is_discarded() || !data.is_object()) data = Document{{"iap", Document::array()}};
    Document body = Document::object();
    body["revision"] = CatalogRevision;
    body["iap"] = data["iap"];
    // The same five members as the bridge's StoreCatalogNotReadyJson, here with the values of a
    // success.
    Document envelope{{"httpStatus", 200}, {"code", 0}, {"message", "ok"}, {"data", body}, {"error_code", ""}};
    return envelope.dump();
}

// Asks the same local catalogue that CatalogResponseJson answers from, so the two need no separate
// product list.
bool StandInServer::IsKnownProduct(const std::string& productId) {
    for (const StoreCatalogEntry& entry : VelkorSdkStoreCatalogResolver::CreateLocalFallbackCatalog().Products)
        if (entry.ProductId == productId) return true;
    return false;
}

StandInServer::RedeemOutcome StandInServer::Redeem(const std::string& userId, const std::string& code,
                                                   int64_t nowUtcMs) {
    std::lock_guard<std::mutex> lock(_mutex);
    RedeemOutcome outcome;
    const GiftCode* found = nullptr;
    // The comparison is exact, so "glintvane" is not found although "GLINTVANE" is.
    for (const GiftCode& entry : GiftCodes)
        if (code == entry.code) found = &entry;
    if (found == nullptr) {
        outcome.errorCode = InvalidCodeError;
        outcome.message = "gift code not found";
        return outcome;
    }
    // Decided before the file is read, so OLDWINTER is answered as expired for any player and
    // leaves no record.
    if (found->rejection[0] != '\0') {
        outcome.errorCode = RejectedError;
        outcome.message = found->rejection;
        return outcome;
    }
    std::vector<RedeemRecord> redeems = ReadRecord(PathOf(RedeemsFile), std::vector<RedeemRecord>{});
    // One use per player and code: a second player can still redeem WELCOME10 after the first.
    for (const RedeemRecord& item : redeems)
        if (item.userId == userId && item.code == code) {
            outcome.errorCode = RejectedError;
            outcome.message = AlreadyUsedMessage;
            return outcome;
        }
    outcome.ok = true;
    outcome.transactionKey = std::string("rdm_") + engine::NewGuid(engine::GuidFormat::N);
    // For GLINTVANE this gives {"rewards":{"1":50}}.
    outcome.rewardJson = Document{{"rewards", Document{{"1", found->orbs}}}}.dump();
    // The final false overrides the record's default, so UnacknowledgedRedeems keeps returning
    // this use until its key is acknowledged.
    redeems.push_back(RedeemRecord{userId, code, outcome.transactionKey, nowUtcMs, outcome.rewardJson, false});
    WriteDocument(PathOf(RedeemsFile), Document(redeems));
    return outcome;
}

std::vector<StandInServer::RedeemOutcome> StandInServer::UnacknowledgedRedeems(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<RedeemOutcome> out;
    for (const RedeemRecord& item : ReadRecord(PathOf(RedeemsFile), std::vector<RedeemRecord>{})) {
        if (item.userId != userId || item.acknowledged) continue;
        RedeemOutcome outcome;
        outcome.ok = true;
        outcome.transactionKey = item.transactionKey;
        outcome.rewardJson = item.rewardJson;
        // AcknowledgeRedeems skips empty keys, so a use without one could never be closed and
        // would come back each time.
        if (!outcome.transactionKey.empty()) out.push_back(std::move(outcome));
    }
    return out;
}

// Also true for a use acknowledged earlier, so a client may repeat its confirmation; false for an
// unknown key or a failed write.
bool StandInServer::AcknowledgeRedeem(const std::string& transactionKey) {
    return AcknowledgeRedeems({transactionKey}).count(transactionKey) != 0;
}

// Answers the keys whose acknowledgement is on disk. With A open, B acknowledged before and C
// unknown, the answer is A and B, or just B when the write fails.
std::set<std::string> StandInServer::AcknowledgeRedeems(const std::vector<std::string>& transactionKeys) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::set<std::string> wanted(transactionKeys.begin(), transactionKeys.end());
    std::set<std::string> known, changed;
    std::vector<RedeemRecord> redeems = ReadRecord(PathOf(RedeemsFile), std::vector<RedeemRecord>{});
    // Every record under a key: a second record of the same use would otherwise go out
    // again at every boot.
    for (RedeemRecord& item : redeems) {
        if (item.transactionKey.empty() || wanted.count(item.transactionKey) == 0) continue;
        known.insert(item.transactionKey);
        if (item.acknowledged) continue;
        item.acknowledged = true;
        changed.insert(item.transactionKey);
    }
    if (!changed.empty() && !WriteDocument(PathOf(RedeemsFile), Document(redeems))) {
        // These changes did not reach the disk, so their keys are withdrawn and the uses stay open
        // for another attempt.
        for (const std::string& key : changed) known.erase(key);
    }
    return known;
}

void StandInServer::RecordTelemetry(const std::string& name, const std::string& propertiesJson) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string text;
    // The result can be ignored: a missing file leaves the text empty, and the log starts with
    // this event.
    ReadText(PathOf(TelemetryFile), text);
    Document properties = Document::parse(propertiesJson, nullptr, false);
    // Properties that are not valid JSON are replaced by an empty object, so the event itself is
    // still recorded.
    if (properties.is_discarded()) properties = Document::object();
    // Without an indent, dump writes no line breaks and escapes those inside strings, so one event
    // is exactly one line, as TelemetryLines expects.
    text += Document{{"name", name}, {"properties", properties}}.dump() + "\n";
    engine::FileSystem::Real().AtomicReplace(PathOf(TelemetryFile), text);
}

std::vector<std::string> StandInServer::TelemetryLines() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string text;
    std::vector<std::string> lines;
    if (!ReadText(PathOf(TelemetryFile), text)) return lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts. Empty lines are skipped, so "a\n\nb"
        // gives "a" and "b".
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace gv
