#pragma once
// The texts of the SDK ledger's files: what each file holds and how a text read
// back becomes state. Reading is forgiving element by element (a bad element is
// skipped, a text that is not the expected strict JSON gives empty state); writing
// is the compact canonical form, members in a fixed order.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/LedgerRecords.h"

namespace gv {

class VelkorSdkLedgerFiles {
public:
    struct TxLedger {
        int64_t WalletTimestampUtcMs = 0;
        std::set<std::string> ProcessedTransactions;
        std::set<std::string> ProcessedRedeems;
    };
    struct StoreCache {
        int32_t Revision = -1;
        std::string BusinessJson;
    };

    static std::string WriteTxLedger(const TxLedger& ledger);
    static TxLedger ReadTxLedger(std::string_view text);

    static std::string WritePendingPurchases(const std::vector<PendingPurchaseSnapshot>& purchases);
    static std::vector<PendingPurchaseSnapshot> ReadPendingPurchases(std::string_view text);

    static std::string WriteRedeemReceipts(const std::vector<RedeemReceiptRecord>& receipts);
    static std::vector<RedeemReceiptRecord> ReadRedeemReceipts(std::string_view text);

    static std::string WriteStoreCache(int32_t revision, std::string_view businessJson, int64_t savedAtUtcMs);
    // False unless an object with a revision of 0 .. 2^31-1 and a business text.
    static bool ReadStoreCache(std::string_view text, StoreCache& cache);
};

}  // namespace gv
