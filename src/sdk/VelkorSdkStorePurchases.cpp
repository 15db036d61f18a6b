// The purchase side of the store service: starting a consumable purchase, the native
// purchase events, and the grant of a verified purchase exactly once.

#include <random>

#include "core/DiagLogger.h"
#include "sdk/SdkPayloadReader.h"
#include "sdk/SdkText.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkConstants.h"
#include "sdk/VelkorSdkGrantJournal.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "sdk/VelkorSdkRewardParser.h"
#include "sdk/VelkorSdkStoreService.h"
#include "sdk/VelkorSdkToastMapper.h"
#include "services/ProgressService.h"
#include "services/StandaloneShopService.h"

namespace gv {
namespace {

constexpr const char* Tag = "SDK";

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// Builds the id from two 64-bit draws, each written as 16 hex digits, so it has 32 characters and
// no separators. The digits come out lowest four bits first: a draw ending in 0x2a contributes
// "a2" at its start. The order doesn't matter, since the id is only compared as a whole.
std::string VelkorSdkStoreService::NewClientPurchaseId() {
    // Seeded once per process: one device draw fills the low 32 bits, the other is shifted into
    // the high 32 bits.
    static std::mt19937_64 random{std::random_device{}() ^ (uint64_t{std::random_device{}()} << 32)};
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int half = 0; half < 2; ++half) {
        uint64_t bits = random();
        for (int i = 0; i < 16; ++i, bits >>= 4) id.push_back(Hex[bits & 0xF]);
    }
    return id;
}

// Works in three stages: refuse what can't be sold, persist a snapshot of what was promised, then
// ask the SDK to start. A true result from the start call settles nothing; the outcome arrives
// later through the purchase events, which find the order by its client id. onComplete may be
// empty.
void VelkorSdkStoreService::PurchaseProduct(const std::string& sku, PurchaseCallback onComplete) {
    // Captures onComplete by reference, so it may only be used before this function returns.
    // Callbacks that are kept for later copy onComplete instead.
    auto complete = [&onComplete](bool success, int orbs, const std::string& product) {
        if (onComplete) onComplete(success, orbs, product);
    };
    // The offline shop grants without payment: it stands in only where the game runs
    // without the SDK layer at all. With an SDK whose payments are not live (not
    // booted yet, or failed to boot) a purchase is refused instead.
    if (_sdk == nullptr) {
        if (_standaloneFallback == nullptr) {
            complete(false, 0, sku);
            return;
        }
        _standaloneFallback->PurchaseProduct(sku, [this, onComplete](bool success, int orbs, const std::string& product) {
            if (success && _sdk != nullptr) _sdk->SaveCloudNow("purchase_result");
            if (onComplete) onComplete(success, orbs, product);
        });
        return;
    }
    // A second click while a purchase runs is turned down without a toast, and the running
    // purchase keeps its id and callback.
    if (_purchaseBusy) {
        complete(false, 0, sku);
        return;
    }
    auto refuse = [&] {
        ShowToast(VelkorSdkToastMapper::PaymentUnableToStart, "pay_start_fail");
        complete(false, 0, sku);
    };
    // The _sdk calls rely on the null check above. A refusal here leaves no snapshot and doesn't
    // set _purchaseBusy.
    if (SdkText::IsBlank(sku) || !IsLiveSdkPaymentsActive() || !_sdk->IsBootstrapReady() || !_sdk->CanUsePayments()) {
        refuse();
        return;
    }
    // Points into _activeCatalog.Products, which a catalog update replaces, so everything needed
    // later is copied into the snapshot. With duplicate ids the first entry wins.
    const StoreCatalogEntry* entry = nullptr;
    for (const auto& product : _activeCatalog.Products) {
        if (product.ProductId == sku) {
            entry = &product;
            break;
        }
    }
    // The rewards are validated before any payment, because the verified event checks the same
    // rewards again and would refuse the order after the buyer had paid.
    if (entry == nullptr || !VelkorSdkRewardParser::ValidatePrimaryRewards(entry->PrimaryRewards)) {
        DiagLogger::Warn(Tag, "Purchase rejected: product '" + sku + "' missing or invalid primary rewards.");
        refuse();
        return;
    }
    // The snapshot is bound to this user, and only the same user can receive the grant later, so a
    // purchase without a known user can't start.
    const std::string user = _sdk->CurrentUserId();
    if (SdkText::IsBlank(user)) {
        refuse();
        return;
    }

    // Freezes the offer as it stood at the click. The grant reads rewards and RemovesAds from here
    // and not from the catalog, which may have changed by the time the payment is verified.
    PendingPurchaseSnapshot snapshot;
    snapshot.UserId = user;
    snapshot.ClientPurchaseId = NewClientPurchaseId();
    snapshot.ProductId = entry->ProductId;
    snapshot.PrimaryRewards = entry->ClonePrimaryRewards();
    snapshot.RemovesAds = entry->RemovesAds;
    snapshot.CreatedAtUtcMs = _utcNowMs();
    snapshot.SessionGeneration = _sdk->SessionGeneration();
    // Must succeed before the native purchase starts: a verified order without its snapshot is
    // refused as missing_snapshot, so the buyer would have paid for something that can't be
    // granted.
    if (!_ledger->SavePendingPurchaseSnapshot(snapshot)) {
        DiagLogger::Error(Tag, "Purchase aborted: failed persisting click snapshot for product='" + snapshot.ProductId + "'.");
        refuse();
        return;
    }

    // The active state is set before the start call, so an event raised during that call already
    // matches this purchase.
    _purchaseBusy = true;
    _activeClientPurchaseId = snapshot.ClientPurchaseId;
    _activeProductId = snapshot.ProductId;
    _activePurchaseCallback = onComplete;
    // Rearms the single toast allowed for failure events without an id; ids have their own set.
    _activeEmptyIdFailureToasted = false;
    if (_sdk->StartConsumablePurchase(snapshot.ProductId, snapshot.ClientPurchaseId)) return;

    // The start was refused, so the steps above are undone: the busy state is freed and the
    // snapshot dropped. The returned callback is ignored because complete reports the failure
    // through onComplete.
    ConsumeActiveCallback();
    _ledger->RemovePendingPurchaseByClientId(snapshot.ClientPurchaseId);
    ShowToast(VelkorSdkToastMapper::PaymentUnableToStart, "pay_start_fail_" + snapshot.ClientPurchaseId);
    complete(false, 0, sku);
}

// An event without an id is attributed to whichever purchase is running. With "ab12" active, both
// "" and "ab12" match and "cd34" doesn't; with nothing running, no id matches.
bool VelkorSdkStoreService::MatchesActive(const std::string& clientPurchaseId) const {
    return _purchaseBusy && (clientPurchaseId.empty() || clientPurchaseId == _activeClientPurchaseId);
}

// Ends the active purchase and hands its callback to the caller. Since the state is cleared before
// the callback runs, a callback may start another purchase at once. Callers that still need the
// active id or product must copy them first.
VelkorSdkStoreService::ActivePurchaseCallback VelkorSdkStoreService::ConsumeActiveCallback() {
    ActivePurchaseCallback callback = std::move(_activePurchaseCallback);
    // A moved-from callback isn't guaranteed to be empty, so it is cleared explicitly.
    _activePurchaseCallback = nullptr;
    _purchaseBusy = false;
    _activeClientPurchaseId.clear();
    _activeProductId.clear();
    return callback;
}

// Answers true once per id, so a repeated cancel or failure event for the same purchase shows one
// toast. Without an id, the flag allows one toast until the next purchase starts or the transient
// state is reset.
bool VelkorSdkStoreService::TryMarkFailureToasted(const std::string& clientPurchaseId) {
    if (!clientPurchaseId.empty()) return _toastedFailureIds.insert(clientPurchaseId).second;
    if (_activeEmptyIdFailureToasted) return false;
    _activeEmptyIdFailureToasted = true;
    return true;
}

// Used by the cancel and start failure handlers, which report that no payment was made, to drop a
// snapshot nobody will claim. Without an id there is no telling which snapshot is meant, so none
// is removed.
void VelkorSdkStoreService::RemoveSnapshotUnlessOrdered(const std::string& clientPurchaseId) {
    if (clientPurchaseId.empty()) return;
    const PendingPurchaseSnapshot* snapshot = _ledger->FindPendingPurchaseByClientId(clientPurchaseId);
    // Once the server numbered the order it may still be paid and verified later.
    if (snapshot != nullptr && snapshot->ServerOrderNo.empty()) _ledger->RemovePendingPurchaseByClientId(clientPurchaseId);
}

// Runs on BootstrapReady and asks about this user's snapshots that never received an order number,
// such as those left when the process ended early. The active purchase is skipped because its own
// events are still expected. An UNKNOWN_ORDER answer removes the snapshot in
// HandleRecoveryStateChanged.
void VelkorSdkStoreService::QueryUnorderedPurchases() {
    if (_sdk == nullptr) return;
    const std::string user = _sdk->CurrentUserId();
    if (SdkText::IsBlank(user)) return;
    std::vector<std::string> ids;  // copied: an answer may change the list
    for (const PendingPurchaseSnapshot& pending : _ledger->PendingPurchases())
        if (pending.UserId == user && pending.ServerOrderNo.empty() && !MatchesActive(pending.ClientPurchaseId))
            ids.push_back(pending.ClientPurchaseId);
    for (const std::string& id : ids) _sdk->QueryPurchase(id);
}

void VelkorSdkStoreService::HandleRecoveryStateChanged(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    const std::string clientId = payload.String("clientPurchaseId");
    // Other states leave the snapshot alone. The empty id is tested before MatchesActive, and an
    // active purchase is never settled here, since its order may simply not have reached the
    // server yet.
    if (payload.String("state") != "UNKNOWN_ORDER" || clientId.empty() || MatchesActive(clientId)) return;
    const PendingPurchaseSnapshot* pending = _ledger->FindPendingPurchaseByClientId(clientId);
    // Numbered, the order reached the server after all: its delivery may still come.
    if (pending == nullptr || !pending->ServerOrderNo.empty()) return;
    // Copied because pending points at the entry that the next line removes.
    const std::string product = pending->ProductId;
    if (!_ledger->RemovePendingPurchaseByClientId(clientId)) return;  // asked again at the next start
    DiagLogger::Warn(Tag, "Pending purchase settled: the server has no order for it (product=" + product +
                              " idHash8=" + StrictJsonValue::Sha256HexPrefix8(clientId) + ").");
}

// Stores the server's order number on the snapshot. From then on a cancel, a start failure or an
// unknown order answer no longer deletes it, so a late verification still finds its rewards.
void VelkorSdkStoreService::HandlePurchaseStarted(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    const std::string clientId = payload.String("clientPurchaseId");
    const std::string orderNo = payload.String("orderNo");
    if (!clientId.empty() && !orderNo.empty()) _ledger->AttachServerOrderNo(clientId, orderNo);
}

// Releases the shop while the payment is still open. The callback hears false with 0 orbs, but the
// snapshot stays, so a later verified event can still grant the purchase as an inactive one.
void VelkorSdkStoreService::HandlePurchasePending(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    const std::string clientId = payload.String("clientPurchaseId");
    if (!MatchesActive(clientId)) return;
    // Read before ConsumeActiveCallback, which clears _activeProductId.
    const std::string product = payload.Has("productId") ? payload.String("productId") : _activeProductId;
    if (auto callback = ConsumeActiveCallback()) callback(false, 0, product);
}

void VelkorSdkStoreService::HandlePurchaseCanceled(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    const std::string clientId = payload.String("clientPurchaseId");
    const std::string product = payload.Has("productId") ? payload.String("productId") : _activeProductId;
    // Done before the active check, so a late cancel of a purchase that is no longer active still
    // cleans up its snapshot.
    RemoveSnapshotUnlessOrdered(clientId);
    if (!MatchesActive(clientId)) return;
    // Kept for the toast's merge key, since ConsumeActiveCallback clears the member and the event
    // may carry no id.
    const std::string activeId = _activeClientPurchaseId;
    auto callback = ConsumeActiveCallback();
    if (TryMarkFailureToasted(clientId))
        ShowToast(VelkorSdkToastMapper::PaymentCanceled, "pay_canceled_" + (clientId.empty() ? activeId : clientId));
    if (callback) callback(false, 0, product);
}

void VelkorSdkStoreService::HandlePurchaseStartFailed(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    const std::string clientId = payload.String("clientPurchaseId");
    const std::string product = payload.Has("productId") ? payload.String("productId") : _activeProductId;
    const std::string errorCode = payload.String("errorCode");
    const bool hasBillingCode = payload.HasValue("billingResponseCode");
    // As with a cancel, the snapshot is settled even when the failed purchase isn't the active
    // one; toast and callback are reserved for the active one.
    RemoveSnapshotUnlessOrdered(clientId);
    const bool active = MatchesActive(clientId);
    DiagLogger::Warn(Tag, "PurchaseStartFailed product=" + product + " errorCode=" + errorCode +
                              " hasBillingCode=" + BoolText(hasBillingCode) + " active=" + BoolText(active));
    if (!active) return;
    auto callback = ConsumeActiveCallback();
    if (TryMarkFailureToasted(clientId))
        ShowToast(VelkorSdkToastMapper::MapPurchaseStartFailed(hasBillingCode),
                  "pay_fail_" + (clientId.empty() ? errorCode : clientId));
    if (callback) callback(false, 0, product);
}

// Only logs. The grant and the snapshot were settled in HandlePurchaseVerified, and the
// transaction key is logged as a short hash.
void VelkorSdkStoreService::HandlePurchaseFinished(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    DiagLogger::Log(Tag, "PurchaseFinished txHash8=" + StrictJsonValue::Sha256HexPrefix8(payload.String("transactionKey")) +
                             " localHandled=" + BoolText(payload.Bool("localHandled", false)) +
                             " state=" + payload.String("finalizationState"));
}

VerifiedPurchasePayload VelkorSdkStoreService::ParsePurchaseVerifiedPayload(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    VerifiedPurchasePayload result;
    // A payload without "ok" counts as verified; only a field that is present can turn it false.
    result.Ok = payload.Has("ok") ? payload.Bool("ok", false) : true;
    result.TransactionKey = payload.String("transactionKey");
    result.Source = payload.String("source", "purchase");
    result.AuthorityMode = payload.String("authorityMode");
    result.ProductId = payload.String("productId");
    result.ClientPurchaseId = payload.String("clientPurchaseId");
    result.OrderNo = payload.String("orderNo");
    result.OrderId = payload.String("orderId");
    result.RewardJson = payload.String("rewardJson");
    result.CreatedAtUtcMs = payload.Long("createdAt");
    return result;
}

// Grants a verified purchase through a chain of checks, each of which ends in refuse. The order is
// reported as handled only after the grant is committed or found already processed, so a refusal
// leaves it unfinished and its snapshot in place. It also serves purchases that are no longer
// active, which get the grant but no toast or callback.
void VelkorSdkStoreService::HandlePurchaseVerified(const std::string& payloadJson) {
    const VerifiedPurchasePayload payload = ParsePurchaseVerifiedPayload(payloadJson);
    const std::string& key = payload.TransactionKey;
    const std::string hash8 = StrictJsonValue::Sha256HexPrefix8(key);
    const std::string& product = payload.ProductId;

    bool active = false;
    ActivePurchaseCallback callback;
    // Stricter than MatchesActive: an event without an id is not taken for the active purchase, so
    // a recovered order can't consume the callback of an unrelated click.
    if (!payload.ClientPurchaseId.empty() && _purchaseBusy && payload.ClientPurchaseId == _activeClientPurchaseId) {
        // Taken before any check, so every exit below leaves the shop free for the next purchase.
        callback = ConsumeActiveCallback();
        active = true;
    }
    // A blank key can't name a transaction, so nothing is reported to the SDK in that case.
    auto finish = [&](bool handled) {
        if (_sdk != nullptr && !SdkText::IsBlank(key)) _sdk->FinishPurchase(key, handled);
    };
    auto refuse = [&] {
        finish(false);
        if (active) ShowToast(VelkorSdkToastMapper::PaymentDeliveryFailed, "pay_err_" + hash8);
        if (callback) callback(false, 0, product);
    };

    if (SdkText::IsBlank(key) || SdkText::IsBlank(product) || payload.AuthorityMode != VelkorSdkConstants::AuthorityModeDirect ||
        !payload.Ok) {
        DiagLogger::Error(Tag, "PurchaseVerified rejected: invalid core fields txHash8=" + hash8 + " product=" + product +
                                   " mode=" + payload.AuthorityMode);
        refuse();
        return;
    }

    // Has to come before the processed check, which would otherwise judge this key while an
    // interrupted grant is still unsettled.
    if (_progress != nullptr) VelkorSdkGrantJournal::RecoverInterruptedGrant(*_progress, *_ledger);
    if (_ledger->IsTransactionProcessed(key)) {
        DiagLogger::Log(Tag, "PurchaseVerified idempotent replay ignored txHash8=" + hash8 + " product=" + product);
        // Covers a process that ended after the commit but before the snapshot was removed: the
        // replay removes it and finishes the order.
        if (!payload.ClientPurchaseId.empty()) _ledger->RemovePendingPurchaseByClientId(payload.ClientPurchaseId);
        finish(true);
        // Reports false with 0 orbs because this event granted nothing; the orbs were credited the
        // first time.
        if (callback) callback(false, 0, product);
        return;
    }

    // Without an SDK the user stays empty, and the blank check below then refuses the order as
    // buyer_mismatch.
    const std::string user = _sdk != nullptr ? _sdk->CurrentUserId() : std::string();
    const PendingPurchaseSnapshot* found =
        payload.ClientPurchaseId.empty() ? nullptr : _ledger->FindPendingPurchaseByClientId(payload.ClientPurchaseId);
    const char* reason = nullptr;
    // The null test must stay first, since the later branches read through found. Each mismatch
    // keeps the snapshot, so the order can still be granted when it is delivered again, for
    // instance after the right user signs in.
    if (found == nullptr) {
        reason = "missing_snapshot";
    } else if (SdkText::IsBlank(user) || user != found->UserId) {
        reason = "buyer_mismatch";
    } else if (found->ProductId != product) {
        reason = "product_mismatch";
    } else if (!VelkorSdkRewardParser::ValidatePrimaryRewards(found->PrimaryRewards)) {
        reason = "corrupt_primary_rewards";
    }
    if (reason != nullptr) {
        DiagLogger::Warn(Tag, std::string("PurchaseVerified refused (") + reason + ") txHash8=" + hash8 +
                                  " product=" + product + "; keeping order unfinished.");
        refuse();
        return;
    }
    const PendingPurchaseSnapshot snapshot = *found;  // the ledger's list changes below

    // The server's reward is only an addition; the primary rewards come from the snapshot. An
    // empty, malformed or invalid extra therefore costs the buyer nothing of the base purchase,
    // while an overflow refuses the whole grant.
    const RewardParseResult extra = VelkorSdkRewardParser::ParseServerExtraReward(payload.RewardJson);
    const RewardMap* extraItems = nullptr;
    switch (extra.Status) {
        case RewardParseStatus::Overflow:
            DiagLogger::Error(Tag, "PurchaseVerified rejected: server extra reward overflow txHash8=" + hash8);
            refuse();
            return;
        case RewardParseStatus::Empty: break;
        case RewardParseStatus::MalformedJson:
        case RewardParseStatus::InvalidItems:
            DiagLogger::Warn(Tag, std::string("PurchaseVerified extra reward ignored (") + RewardParseStatusName(extra.Status) +
                                      ") txHash8=" + hash8 + " skipped=" + std::to_string(extra.SkippedEntryCount) +
                                      "; granting local primary.");
            break;
        case RewardParseStatus::Valid:
            extraItems = &extra.Items;
            if (extra.SkippedEntryCount > 0)
                DiagLogger::Warn(Tag, "PurchaseVerified extra reward skipped invalid entries txHash8=" + hash8 +
                                          " valid=" + std::to_string(extra.ValidEntryCount) +
                                          " skipped=" + std::to_string(extra.SkippedEntryCount));
            break;
    }

    // extraItems is null when there is no usable extra, and the merge then works from the primary
    // rewards. An overflow or an empty result grants nothing at all.
    RewardMap merged;
    bool overflowed = false;
    if (!VelkorSdkRewardParser::TryMergeRewards(&snapshot.PrimaryRewards, extraItems, merged, overflowed) ||
        overflowed || merged.Empty()) {
        DiagLogger::Error(Tag, std::string("PurchaseVerified rejected: reward merge failed (overflow=") +
                                   BoolText(overflowed) + ") txHash8=" + hash8);
        refuse();
        return;
    }
    const int32_t orbs = merged.Get(VelkorSdkConstants::ItemIdOrbs);
    // A product that only removes ads may carry no orbs: 0 orbs with RemovesAds passes, 0 orbs
    // without it is refused.
    if (orbs <= 0 && !snapshot.RemovesAds) {
        DiagLogger::Error(Tag, "PurchaseVerified rejected: zero grantable items txHash8=" + hash8);
        refuse();
        return;
    }

    const int64_t now = _utcNowMs();
    // The journal receives orbs and ad removal together under the transaction key, the same key
    // the replay check looks up. Negative orbs, possible here only with RemovesAds, are passed as
    // 0. Without a progress service nothing can be credited, so the order is refused.
    const bool granted = _progress != nullptr &&
                         VelkorSdkGrantJournal::CommitGrant(*_progress, *_ledger, VelkorSdkGrantJournal::Kind::Purchase,
                                                            key, orbs > 0 ? orbs : 0, snapshot.RemovesAds, now);
    if (!granted) {
        DiagLogger::Error(Tag, "PurchaseVerified atomic commit failed txHash8=" + hash8 + " product=" + product);
        refuse();
        return;
    }
    // Only after the commit: removed earlier, a failed commit would leave the order without the
    // snapshot it needs on redelivery.
    _ledger->RemovePendingPurchaseByClientId(snapshot.ClientPurchaseId);
    finish(true);
    if (_sdk != nullptr) _sdk->SaveCloudNow("purchase_result");
    DiagLogger::Log(Tag, "PurchaseVerified granted txHash8=" + hash8 + " product=" + product +
                             " orbs=" + std::to_string(orbs) + " removesAds=" + BoolText(snapshot.RemovesAds) +
                             " active=" + BoolText(active));
    if (active) {
        ShowToast(VelkorSdkToastMapper::PaymentSuccessful, "pay_ok_" + hash8);
        if (callback) callback(true, orbs, product);
    }
}

}  // namespace gv
