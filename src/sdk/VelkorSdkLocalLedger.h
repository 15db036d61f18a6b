#pragma once
// The local memory that makes every platform grant happen at most once: the keys of
// granted purchases and gift codes, the wallet stamp, the purchases the player
// tapped, the gift-code receipts and the cached store catalogs. Each lives in memory
// and in a JSON file; every change rewrites its file at once through an atomic
// replace, and a change whose write fails is undone in memory.
//
// The two remove operations undo a grant that could not be saved; when their own
// write fails, memory (key removed) and disk (key present) disagree. The ledger then
// stays marked unsaved and rewrites its file before the next operation, when the
// application pauses or quits (FlushIfDirty), so a restart reads what memory held.
// A write made while a save commit is open over the ledger's folder joins that commit
// (the save service's folder: a grant's key lands with its orbs). Main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/IVelkorSdkLocalLedger.h"
#include "sdk/LedgerRecords.h"

namespace engine {
class FileSystem;
}

namespace gv {

class VelkorSdkLocalLedger : public IVelkorSdkLocalLedger {
public:
    static constexpr const char* TxLedgerFileName = "velsdk_tx_ledger.json";
    static constexpr const char* PendingPurchasesFileName = "velsdk_pending_purchases.json";
    static constexpr const char* RedeemReceiptsFileName = "velsdk_redeem_receipts.json";
    static constexpr const char* StoreCachePrefix = "velsdk_store_cache_";

    // ArgumentError for a blank root. Loads the three files.
    explicit VelkorSdkLocalLedger(std::string rootDirectory, engine::FileSystem* fileSystem = nullptr);

    // Replaces the in-memory state from the files; missing, blank or invalid files
    // give empty state, invalid elements are skipped. Never fails, never logs.
    void LoadAll();

    const std::set<std::string>& ProcessedTransactions() const { return _processedTransactions; }
    const std::set<std::string>& ProcessedRedeems() const { return _processedRedeems; }
    const std::vector<PendingPurchaseSnapshot>& PendingPurchases() const { return _pendingPurchases; }
    const std::vector<RedeemReceiptRecord>& RedeemReceipts() const { return _redeemReceipts; }
    int64_t WalletTimestampUtcMs() const { return _walletTimestampUtcMs; }

    // While set, every write fails at once without touching the disk.
    bool SimulateWriteFailure = false;

    bool IsTransactionProcessed(std::string_view transactionKey);
    bool IsRedeemProcessed(std::string_view transactionKey);
    // max(now, old + 1), at least 1; writes nothing.
    int64_t AdvanceWalletTimestamp(int64_t nowUtcMs);
    bool RecordTransactionProcessed(std::string_view transactionKey, int64_t nowUtcMs);
    // Puts the stamp back; a failed write keeps the change in memory and leaves the
    // ledger unsaved (see the top of the file).
    bool RemoveTransactionProcessed(std::string_view transactionKey, int64_t restoreTimestamp);
    bool RecordRedeemProcessed(std::string_view transactionKey, int64_t nowUtcMs);
    bool RemoveRedeemProcessed(std::string_view transactionKey, int64_t restoreTimestamp);
    bool PersistWalletTimestampOnly(int64_t nowUtcMs) override;
    // The snapshot's keys (trimmed, blanks dropped) and stamp replace the local ones.
    bool ReplaceFromSnapshot(const std::vector<std::string>& processedTransactions,
                             const std::vector<std::string>& processedRedeems, int64_t walletSavedAtUtcMs);

    bool SavePendingPurchaseSnapshot(const PendingPurchaseSnapshot& snapshot);
    // The ledger's own record, or null.
    PendingPurchaseSnapshot* FindPendingPurchaseByClientId(std::string_view clientPurchaseId);
    bool AttachServerOrderNo(std::string_view clientPurchaseId, std::string_view orderNo);
    // True when there is nothing to remove.
    bool RemovePendingPurchaseByClientId(std::string_view clientPurchaseId);

    bool SaveOrUpdateRedeemReceipt(const RedeemReceiptRecord& receipt);
    // The ledger's own pending records of that account, in list order.
    std::vector<RedeemReceiptRecord*> GetPendingRedeemReceiptsForAccount(std::string_view accountId);

    std::string GetStoreCachePath(std::string_view appId, std::string_view envBaseUrl) const;
    // False with revision -1 and an empty text when there is no readable cache.
    bool TryLoadStoreCache(std::string_view appId, std::string_view envBaseUrl, int32_t& revision,
                           std::string& businessJson);
    // Refused when it would go back in revision; an equal revision overwrites.
    bool TrySaveStoreCache(std::string_view appId, std::string_view envBaseUrl, int32_t revision,
                           std::string_view businessJson, int64_t savedAtUtcMs);

    // Sign-out: forgets the account's keys, settled receipts, stamp and cached
    // catalogs, on disk too. Pending purchases and receipts not granted yet stay;
    // each names the user it belongs to.
    void WipeAllAccountStateAndFlush();

    // A batch of grants inside one save commit (VelkorSdkGrantJournal::CommitBatch): the
    // ledger's writes wait and each changed file is written once, by FlushBatch; EndBatch
    // puts memory back as it was at BeginBatch when the batch did not land. Without a
    // batch every change costs a rewrite of its whole file, which for thousands of grants
    // at a start is quadratic.
    void BeginBatch();
    bool FlushBatch();
    void EndBatch(bool landed);

    // Rewrites the ledger file when a failed rollback left it behind memory.
    bool FlushIfDirty() override;
    bool HasUnsavedLedgerChanges() const { return _txLedgerDirty; }

    const std::string& RootDirectory() const { return _rootDirectory; }

private:
    bool RecordProcessed(std::set<std::string>& keys, std::string_view transactionKey, int64_t nowUtcMs);
    bool RemoveProcessed(std::set<std::string>& keys, std::string_view transactionKey, int64_t restoreTimestamp);

    void LoadTxLedger();
    void LoadPendingPurchases();
    void LoadRedeemReceipts();
    bool SaveTxLedger();
    bool SavePendingPurchases();
    bool SaveRedeemReceipts();

    bool TryReadTextWithBackup(const std::string& path, std::string& text) const;
    bool WriteTextAtomic(const std::string& path, const std::string& content);
    void DeleteWithSideFiles(const std::string& fileName);
    void DeleteStoreCaches();
    std::string PathOf(std::string_view fileName) const;

    std::string _rootDirectory;
    engine::FileSystem* _fs;
    std::string _txLedgerPath;
    std::string _pendingPurchasesPath;
    std::string _redeemReceiptsPath;

    std::set<std::string> _processedTransactions;
    std::set<std::string> _processedRedeems;
    std::vector<PendingPurchaseSnapshot> _pendingPurchases;
    std::vector<RedeemReceiptRecord> _redeemReceipts;
    int64_t _walletTimestampUtcMs = 0;
    bool _txLedgerDirty = false;

    // The batch running, its held files and memory as it began.
    struct Batch {
        bool txLedger = false, pendingPurchases = false, redeemReceipts = false;
        std::set<std::string> keptTransactions, keptRedeems;
        std::vector<PendingPurchaseSnapshot> keptPendingPurchases;
        std::vector<RedeemReceiptRecord> keptReceipts;
        int64_t keptWalletTimestampUtcMs = 0;
    };
    std::unique_ptr<Batch> _batch;
};

}  // namespace gv
