#include "sdk/native/StandInServer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"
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

Document ReadDocument(const std::string& path, Document fallback) {
    std::string text;
    if (!engine::FileSystem::Real().ReadText(path, text)) return fallback;
    Document parsed = Document::parse(text, nullptr, false);
    return parsed.is_discarded() ? fallback : parsed;
}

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
    engine::FileSystem::Real().CreateDirectories(_folder);
}

std::string StandInServer::PathOf(const std::string& fileName) const { return _folder + "/" + fileName; }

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
    Document player = ReadDocument(PathOf(PlayerFile), Document::object());
    Player out;
    if (player.is_object() && player.value("userId", "") != "") {
        out.userId = player.value("userId", "");
        out.displayName = player.value("displayName", "");
        return out;
    }
    out.userId = "vp_" + engine::NewGuid(engine::GuidFormat::N).substr(0, 16);
    out.displayName = "Local Player";
    out.isNewUser = true;
    WriteDocument(PathOf(PlayerFile), Document{{"userId", out.userId}, {"displayName", out.displayName}});
    return out;
}

std::optional<std::string> StandInServer::LoadSnapshot(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string text;
    if (!engine::FileSystem::Real().ReadText(PathOf("cloud_" + StrictJsonValue::Sha256HexPrefix8(userId) + ".json"), text))
        return std::nullopt;
    return text;
}

bool StandInServer::StoredSnapshotIsPersistable(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    Document meta = ReadDocument(PathOf("cloud_" + StrictJsonValue::Sha256HexPrefix8(userId) + ".meta.json"),
                                 Document::object());
    return meta.is_object() && meta.value("persistable", false);
}

bool StandInServer::StoreSnapshot(const std::string& userId, const std::string& snapshotJson, bool persistable) {
    if (!persistable && StoredSnapshotIsPersistable(userId)) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string stem = PathOf("cloud_" + StrictJsonValue::Sha256HexPrefix8(userId));
    if (!engine::FileSystem::Real().AtomicReplace(stem + ".json", snapshotJson)) return false;
    return WriteDocument(stem + ".meta.json", Document{{"persistable", persistable}});
}

std::vector<StandInServer::Order> StandInServer::LoadOrders() {
    std::vector<Order> orders;
    Document list = ReadDocument(PathOf(OrdersFile), Document::array());
    if (!list.is_array()) return orders;
    for (const auto& item : list) {
        if (!item.is_object()) continue;
        Order order;
        order.orderNo = item.value("orderNo", "");
        order.transactionKey = item.value("transactionKey", "");
        order.productId = item.value("productId", "");
        order.clientPurchaseId = item.value("clientPurchaseId", "");
        order.userId = item.value("userId", "");
        const std::string state = item.value("state", "pending");
        order.state = state == "finished" ? OrderState::Finished
                      : state == "verified" ? OrderState::Verified
                                            : OrderState::Pending;
        order.createdAtUtcMs = item.value("createdAt", int64_t(0));
        if (!order.transactionKey.empty()) orders.push_back(std::move(order));
    }
    return orders;
}

bool StandInServer::SaveOrders(const std::vector<Order>& orders) {
    Document list = Document::array();
    for (const Order& order : orders)
        list.push_back(Document{{"orderNo", order.orderNo},
                                {"transactionKey", order.transactionKey},
                                {"productId", order.productId},
                                {"clientPurchaseId", order.clientPurchaseId},
                                {"userId", order.userId},
                                {"state", OrderStateName(order.state)},
                                {"createdAt", order.createdAtUtcMs}});
    return WriteDocument(PathOf(OrdersFile), list);
}

StandInServer::Order StandInServer::CreateOrder(const std::string& userId, const std::string& productId,
                                                const std::string& clientPurchaseId, OrderState state) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Order> orders = LoadOrders();
    Order order;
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

std::vector<StandInServer::Order> StandInServer::UnfinishedOrders(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Order> out;
    for (Order& order : LoadOrders())
        if (order.userId == userId && order.state == OrderState::Verified) out.push_back(std::move(order));
    return out;
}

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
    Document data = Document::parse(catalog.BusinessJson, nullptr, false);
    if (data.is_discarded() || !data.is_object()) data = Document{{"iap", Document::array()}};
    Document body = Document::object();
    body["revision"] = CatalogRevision;
    body["iap"] = data["iap"];
    Document envelope{{"httpStatus", 200}, {"code", 0}, {"message", "ok"}, {"data", body}, {"error_code", ""}};
    return envelope.dump();
}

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
    for (const GiftCode& entry : GiftCodes)
        if (code == entry.code) found = &entry;
    if (found == nullptr) {
        outcome.errorCode = InvalidCodeError;
        outcome.message = "gift code not found";
        return outcome;
    }
    if (found->rejection[0] != '\0') {
        outcome.errorCode = RejectedError;
        outcome.message = found->rejection;
        return outcome;
    }
    Document redeems = ReadDocument(PathOf(RedeemsFile), Document::array());
    if (!redeems.is_array()) redeems = Document::array();
    for (const auto& item : redeems)
        if (item.is_object() && item.value("userId", "") == userId && item.value("code", "") == code) {
            outcome.errorCode = RejectedError;
            outcome.message = AlreadyUsedMessage;
            return outcome;
        }
    outcome.ok = true;
    outcome.transactionKey = std::string("rdm_") + engine::NewGuid(engine::GuidFormat::N);
    outcome.rewardJson = Document{{"rewards", Document{{"1", found->orbs}}}}.dump();
    redeems.push_back(Document{{"userId", userId}, {"code", code}, {"transactionKey", outcome.transactionKey},
                               {"at", nowUtcMs}, {"rewardJson", outcome.rewardJson}, {"acknowledged", false}});
    WriteDocument(PathOf(RedeemsFile), redeems);
    return outcome;
}

std::vector<StandInServer::RedeemOutcome> StandInServer::UnacknowledgedRedeems(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<RedeemOutcome> out;
    const Document redeems = ReadDocument(PathOf(RedeemsFile), Document::array());
    if (!redeems.is_array()) return out;
    for (const auto& item : redeems) {
        // A use recorded before acknowledgements existed counts as acknowledged.
        if (!item.is_object() || item.value("userId", "") != userId || item.value("acknowledged", true)) continue;
        RedeemOutcome outcome;
        outcome.ok = true;
        outcome.transactionKey = item.value("transactionKey", "");
        outcome.rewardJson = item.value("rewardJson", "");
        if (!outcome.transactionKey.empty()) out.push_back(std::move(outcome));
    }
    return out;
}

bool StandInServer::AcknowledgeRedeem(const std::string& transactionKey) {
    std::lock_guard<std::mutex> lock(_mutex);
    Document redeems = ReadDocument(PathOf(RedeemsFile), Document::array());
    if (!redeems.is_array() || transactionKey.empty()) return false;
    for (auto& item : redeems) {
        if (!item.is_object() || item.value("transactionKey", "") != transactionKey) continue;
        if (item.value("acknowledged", true)) return true;
        item["acknowledged"] = true;
        return WriteDocument(PathOf(RedeemsFile), redeems);
    }
    return false;
}

void StandInServer::RecordTelemetry(const std::string& name, const std::string& propertiesJson) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string text;
    engine::FileSystem::Real().ReadText(PathOf(TelemetryFile), text);
    Document properties = Document::parse(propertiesJson, nullptr, false);
    if (properties.is_discarded()) properties = Document::object();
    text += Document{{"name", name}, {"properties", properties}}.dump() + "\n";
    engine::FileSystem::Real().AtomicReplace(PathOf(TelemetryFile), text);
}

std::vector<std::string> StandInServer::TelemetryLines() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string text;
    std::vector<std::string> lines;
    if (!engine::FileSystem::Real().ReadText(PathOf(TelemetryFile), text)) return lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace gv
