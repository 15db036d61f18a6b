#pragma once
// Records the SDK ledger keeps: the snapshot of a purchase taken when the player
// taps buy, and the receipt of a gift code kept until its reward is granted.

#include <cstdint>
#include <string>

#include "sdk/RewardMap.h"

namespace gv {

struct PendingPurchaseSnapshot {
    std::string UserId;
    // The store's client id of the purchase (a GUID as 32 hex digits).
    std::string ClientPurchaseId;
    std::string ProductId;
    RewardMap PrimaryRewards;
    bool RemovesAds = false;
    int64_t CreatedAtUtcMs = 0;
    int32_t SessionGeneration = 0;
    std::string ServerOrderNo;
};

struct RedeemReceiptRecord {
    static constexpr const char* StatusPending = "pending";
    static constexpr const char* StatusGranted = "granted";
    static constexpr const char* StatusInvalidReward = "invalid_reward";

    std::string TransactionKey;
    std::string RewardJson;
    std::string AccountId;
    int32_t SessionGeneration = 0;
    int64_t TimestampUtcMs = 0;
    std::string Status = StatusPending;
};

}  // namespace gv
