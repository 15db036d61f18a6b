#pragma once
// The platform's server as the desktop stand-in plays it: one local player, a cloud
// snapshot per user, the orders of consumable purchases (unfinished ones are
// delivered again at the next boot), the store catalog, a table of gift codes and a
// telemetry log. Everything lives in a folder of its own, apart from the game's data
// folder, so a sign-out wipe on the game side cannot touch it. Thread-safe.
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gv {

class StandInServer {
public:
    struct Player {
        std::string userId;
        std::string displayName;
        bool isNewUser = false;
    };
    enum class OrderState { Pending, Verified, Finished };
    struct Order {
        std::string orderNo;
        std::string transactionKey;
        std::string productId;
        std::string clientPurchaseId;
        std::string userId;
        OrderState state = OrderState::Pending;
        int64_t createdAtUtcMs = 0;
    };
    struct RedeemOutcome {
        bool ok = false;
        std::string transactionKey;
        std::string rewardJson;
        std::string errorCode;
        std::string message;
    };

    explicit StandInServer(std::string folder);

    const std::string& Folder() const { return _folder; }

    // The same player every time; new only on the first sign-in in this folder.
    Player SignInLocalPlayer();

    std::optional<std::string> LoadSnapshot(const std::string& userId);
    // Keeps the snapshot unless it holds no real progress while the stored one does.
    bool StoreSnapshot(const std::string& userId, const std::string& snapshotJson, bool persistable);
    bool StoredSnapshotIsPersistable(const std::string& userId);

    Order CreateOrder(const std::string& userId, const std::string& productId, const std::string& clientPurchaseId,
                      OrderState state);
    std::optional<Order> FindOrder(const std::string& transactionKey);
    std::optional<Order> FindOrderByClientPurchaseId(const std::string& clientPurchaseId);
    bool FinishOrder(const std::string& transactionKey);
    // Orders of the user that were paid for (or still pending) and not finished.
    std::vector<Order> UnfinishedOrders(const std::string& userId);
    // Pending orders of the user are paid for now.
    void SettlePendingOrders(const std::string& userId);

    // The catalog response envelope.
    std::string CatalogResponseJson();
    bool IsKnownProduct(const std::string& productId);

    RedeemOutcome Redeem(const std::string& userId, const std::string& code, int64_t nowUtcMs);
    // Gift codes used up for the user whose grant the game has not acknowledged: their
    // results go out again at every boot, as unfinished orders do.
    std::vector<RedeemOutcome> UnacknowledgedRedeems(const std::string& userId);
    // True when the key names a used gift code; it is not sent again (nor is any other
    // record under the same key).
    bool AcknowledgeRedeem(const std::string& transactionKey);
    // The keys among these that name used gift codes, all acknowledged with one write.
    std::set<std::string> AcknowledgeRedeems(const std::vector<std::string>& transactionKeys);

    void RecordTelemetry(const std::string& name, const std::string& propertiesJson);
    std::vector<std::string> TelemetryLines();

    static std::string OrderStateName(OrderState state);

private:
    std::string PathOf(const std::string& fileName) const;
    std::vector<Order> LoadOrders();
    bool SaveOrders(const std::vector<Order>& orders);

    const std::string _folder;
    std::mutex _mutex;
    uint64_t _orderCounter = 0;
};

}  // namespace gv
