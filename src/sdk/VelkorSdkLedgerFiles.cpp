/*
 * Turns the ledger's state into JSON text and back, without touching the disk or keeping state of
 * its own. Each Write function has a Read counterpart that parses the text strictly, checks the
 * type of the root and then takes the members one at a time. Small helpers supply a default for a
 * missing or mistyped member, while records lacking something they can't do without are dropped
 * and the rest of the list is kept. A member added to one side has to be added to the other, or it
 * is lost on the next load.
 */
#include "sdk/VelkorSdkLedgerFiles.h"

#include <algorithm>

#include "sdk/SdkText.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkRewardParser.h"

namespace gv {

namespace {

using Json = StrictJsonValue;

// Gives null both for text that doesn't parse and for a root of the wrong type, so callers need
// one check to fall back to empty state.
StrictJsonPtr ParseRoot(std::string_view text, StrictJsonType type) {
    StrictJsonPtr root;
    if (!Json::TryParse(text, root) || root->Type() != type) return nullptr;
    return root;
}

// The fallback covers a missing member or one that isn't a string. A string that is present but
// empty is returned as it is.
std::string TextOr(const StrictJsonValue& object, const char* key, const char* fallback) {
    const StrictJsonPtr value = object[key];
    return value && value->IsString() ? value->StringValue() : fallback;
}

// A missing member, or one the strict conversion refuses, reads as 0, so callers can't tell it
// from a stored 0.
int64_t Int64Or0(const StrictJsonValue& object, const char* key) {
    int64_t value = 0;
    const StrictJsonPtr member = object[key];
    return member && member->TryGetStrictInt64(value) ? value : 0;
}

int32_t Int32Or0(const StrictJsonValue& object, const char* key) {
    int32_t value = 0;
    const StrictJsonPtr member = object[key];
    return member && member->TryGetStrictInt32(value) ? value : 0;
}

// Adds to the set instead of replacing it. Blank or non-string items are skipped and duplicates
// collapse into one: the items "a", 5, "a" and "" add just "a".
void ReadKeys(const StrictJsonValue& object, const char* key, std::set<std::string>& keys) {
    const StrictJsonPtr array = object[key];
    if (!array || !array->IsArray()) return;
    for (const auto& item : array->ArrayItems()) {
        if (item && item->IsString() && !SdkText::IsBlank(item->StringValue())) keys.insert(item->StringValue());
    }
}

// A std::set iterates in sorted order, so the same keys give the same text whatever order they
// were recorded in.
StrictJsonPtr KeysArray(const std::set<std::string>& keys) {
    auto array = Json::CreateArray();
    for (const auto& key : keys) array->Add(Json::FromString(key));
    return array;
}

}  // namespace

std::string VelkorSdkLedgerFiles::WriteTxLedger(const TxLedger& ledger) {
    auto root = Json::CreateObject();
    root->Set("walletTimestampUtcMs", Json::FromLong(ledger.WalletTimestampUtcMs));
    root->Set("processedTransactions", KeysArray(ledger.ProcessedTransactions));
    root->Set("processedRedeems", KeysArray(ledger.ProcessedRedeems));
    return root->ToJson();
}

VelkorSdkLedgerFiles::TxLedger VelkorSdkLedgerFiles::ReadTxLedger(std::string_view text) {
    TxLedger ledger;
    const StrictJsonPtr root = ParseRoot(text, StrictJsonType::Object);
    if (!root) return ledger;
    // A negative stamp in the file counts as 0: -5 is read as 0, while 1200 stays 1200.
    ledger.WalletTimestampUtcMs = std::max<int64_t>(Int64Or0(*root, "walletTimestampUtcMs"), 0);
    ReadKeys(*root, "processedTransactions", ledger.ProcessedTransactions);
    ReadKeys(*root, "processedRedeems", ledger.ProcessedRedeems);
    return ledger;
}

std::string VelkorSdkLedgerFiles::WritePendingPurchases(const std::vector<PendingPurchaseSnapshot>& purchases) {
    auto array = Json::CreateArray();
    for (const auto& p : purchases) {
        auto item = Json::CreateObject();
        item->Set("userId", Json::FromString(p.UserId));
        item->Set("clientPurchaseId", Json::FromString(p.ClientPurchaseId));
        item->Set("productId", Json::FromString(p.ProductId));
        item->Set("removesAds", Json::FromBool(p.RemovesAds));
        item->Set("createdAtUtcMs", Json::FromLong(p.CreatedAtUtcMs));
        item->Set("sessionGeneration", Json::FromInt(p.SessionGeneration));
        item->Set("serverOrderNo", Json::FromString(p.ServerOrderNo));
        auto rewards = Json::CreateObject();
        // The rewards become one object with the reward id as member name and the count as
        // integer, the member that ReadPendingPurchases passes to the reward parser.
        for (const auto& [id, count] : p.PrimaryRewards) rewards->Set(id, Json::FromInt(count));
        item->Set("primaryRewards", rewards);
        array->Add(item);
    }
    return array->ToJson();
}

std::vector<PendingPurchaseSnapshot> VelkorSdkLedgerFiles::ReadPendingPurchases(std::string_view text) {
    std::vector<PendingPurchaseSnapshot> purchases;
    const StrictJsonPtr root = ParseRoot(text, StrictJsonType::Array);
    if (!root) return purchases;
    for (const auto& element : root->ArrayItems()) {
        if (!element || !element->IsObject()) continue;
        PendingPurchaseSnapshot p;
        p.UserId = TextOr(*element, "userId", "");
        p.ClientPurchaseId = TextOr(*element, "clientPurchaseId", "");
        p.ProductId = TextOr(*element, "productId", "");
        p.ServerOrderNo = TextOr(*element, "serverOrderNo", "");
        const StrictJsonPtr removesAds = (*element)["removesAds"];
        p.RemovesAds = removesAds && removesAds->IsBool() && removesAds->BoolValue();
        p.CreatedAtUtcMs = Int64Or0(*element, "createdAtUtcMs");
        p.SessionGeneration = Int32Or0(*element, "sessionGeneration");
        StrictJsonPtr rewards;
        std::string reason;
        // A purchase whose rewards are missing or refused by the parser is dropped whole, since it
        // could not say what to grant. The reason text is not used.
        if (!element->TryGetMember("primaryRewards", rewards) ||
            !VelkorSdkRewardParser::TryParseStorePrimaryRewards(rewards, p.PrimaryRewards, reason))
            continue;
        // These three ids must be present, as SavePendingPurchaseSnapshot also demands. A blank
        // serverOrderNo is accepted, because the order number is attached to a purchase that is
        // already stored.
        if (SdkText::IsBlank(p.UserId) || SdkText::IsBlank(p.ClientPurchaseId) || SdkText::IsBlank(p.ProductId))
            continue;
        purchases.push_back(std::move(p));
    }
    return purchases;
}

std::string VelkorSdkLedgerFiles::WriteRedeemReceipts(const std::vector<RedeemReceiptRecord>& receipts) {
    auto array = Json::CreateArray();
    for (const auto& r : receipts) {
        auto item = Json::CreateObject();
        item->Set("transactionKey", Json::FromString(r.TransactionKey));
        item->Set("rewardJson", Json::FromString(r.RewardJson));
        item->Set("accountId", Json::FromString(r.AccountId));
        item->Set("sessionGeneration", Json::FromInt(r.SessionGeneration));
        item->Set("timestampUtcMs", Json::FromLong(r.TimestampUtcMs));
        item->Set("status", Json::FromString(r.Status));
        array->Add(item);
    }
    return array->ToJson();
}

std::vector<RedeemReceiptRecord> VelkorSdkLedgerFiles::ReadRedeemReceipts(std::string_view text) {
    std::vector<RedeemReceiptRecord> receipts;
    const StrictJsonPtr root = ParseRoot(text, StrictJsonType::Array);
    if (!root) return receipts;
    for (const auto& element : root->ArrayItems()) {
        if (!element || !element->IsObject()) continue;
        const StrictJsonPtr key = (*element)["transactionKey"];
        // The key identifies a receipt when SaveOrUpdateRedeemReceipt looks for one to replace, so
        // an element without it is of no use and is skipped.
        if (!key || !key->IsString() || SdkText::IsBlank(key->StringValue())) continue;
        RedeemReceiptRecord r;
        r.TransactionKey = key->StringValue();
        r.RewardJson = TextOr(*element, "rewardJson", "");
        r.AccountId = TextOr(*element, "accountId", "");
        r.SessionGeneration = Int32Or0(*element, "sessionGeneration");
        r.TimestampUtcMs = Int64Or0(*element, "timestampUtcMs");
        // A receipt without a readable status counts as pending, so
        // GetPendingRedeemReceiptsForAccount still offers it and a sign-out keeps it.
        r.Status = TextOr(*element, "status", RedeemReceiptRecord::StatusPending);
        receipts.push_back(std::move(r));
    }
    return receipts;
}

std::string VelkorSdkLedgerFiles::WriteStoreCache(int32_t revision, std::string_view businessJson,
                                                  int64_t savedAtUtcMs) {
    auto root = Json::CreateObject();
    root->Set("revision", Json::FromInt(revision));
    // The business JSON is stored as a string value, not as a nested object, so its own text comes
    // back unchanged instead of being parsed and written anew.
    root->Set("businessJson", Json::FromString(businessJson));
    root->Set("savedAtUtcMs", Json::FromLong(savedAtUtcMs));
    return root->ToJson();
}

bool VelkorSdkLedgerFiles::ReadStoreCache(std::string_view text, StoreCache& cache) {
    // Resets the output first, so after a false return it holds revision -1 and an empty text, not
    // values from an earlier call.
    cache = {};
    const StrictJsonPtr root = ParseRoot(text, StrictJsonType::Object);
    if (!root) return false;
    int32_t revision = 0;
    const StrictJsonPtr revisionValue = (*root)["revision"];
    const StrictJsonPtr business = (*root)["businessJson"];
    // Revision 0 is valid and -1 stays free to mean that no cache was read. The savedAtUtcMs
    // member is written but not needed here, so its absence does not reject the cache.
    if (!revisionValue || !revisionValue->TryGetStrictInt32(revision) || revision < 0) return false;
    if (!business || !business->IsString()) return false;
    cache.Revision = revision;
    cache.BusinessJson = business->StringValue();
    return true;
}

}  // namespace gv
