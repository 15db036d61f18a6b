/*
 * Keeps the processed keys, the wallet stamp, pending purchases and gift-code receipts in memory
 * and mirrors them to files in one folder. A change is made in memory first and then saved; if the
 * save fails the change is rolled back, except for the removal of a key, which stays and marks the
 * ledger dirty for a later retry. Saves go to an active SaveCommit when one covers the file,
 * otherwise straight to disk. Between BeginBatch and EndBatch saves are only noted, FlushBatch
 * writes the noted files, and EndBatch keeps or undoes the changes. Store caches live only on
 * disk, outside the batch.
 */
#include "sdk/VelkorSdkLocalLedger.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <system_error>

#include "core/DiagLogger.h"
#include "core/Errors.h"
#include "engine/platform/FileSystem.h"
#include "sdk/SdkText.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkLedgerFiles.h"
#include "sdk/VelkorSdkRewardParser.h"
#include "sdk/VelkorSdkTelemetryGuard.h"
#include "services/SaveCommit.h"

namespace gv {

namespace {

constexpr const char* Tag = "SDK";

// substr shortens its count to the text's length, so a text shorter than the prefix compares
// unequal and does not throw.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Every file of the ledger starts so; the temporary files of its writes a kill cut off too.
constexpr const char* LedgerFilePrefix = "velsdk_";

// WriteTextAtomic asks SaveCommit about each path, so a renamed file that the commit didn't carry
// would be written apart from the profile. The check makes that a build error. The store cache is
// not listed, as it takes no part in a grant.
static_assert(SaveCommit::Carries(VelkorSdkLocalLedger::TxLedgerFileName) &&
                  SaveCommit::Carries(VelkorSdkLocalLedger::PendingPurchasesFileName) &&
                  SaveCommit::Carries(VelkorSdkLocalLedger::RedeemReceiptsFileName),
              "a grant's ledger files land in the commit that pays its orbs");

}  // namespace

// A null fileSystem selects the real one. The paths have to be set before LoadAll, which reads
// through them.
VelkorSdkLocalLedger::VelkorSdkLocalLedger(std::string rootDirectory, engine::FileSystem* fileSystem)
    : _rootDirectory(std::move(rootDirectory)), _fs(fileSystem != nullptr ? fileSystem : &engine::FileSystem::Real()) {
    // Must come before the first PathOf, which calls back() on the folder name; that is undefined
    // for an empty string.
    if (SdkText::IsBlank(_rootDirectory))
        throw ArgumentError("Ledger root directory must be non-empty. (Parameter 'rootDirectory')");
    _txLedgerPath = PathOf(TxLedgerFileName);
    _pendingPurchasesPath = PathOf(PendingPurchasesFileName);
    _redeemReceiptsPath = PathOf(RedeemReceiptsFileName);
    // A write killed before its rename leaves its temporary file; nothing else removes it.
    _fs->RemoveAtomicLeftovers(_rootDirectory, LedgerFilePrefix);
    LoadAll();
}

// Adds the separator only when it is missing: "/data" and "/data/" both give "/data/x.json" for
// the file name "x.json".
std::string VelkorSdkLocalLedger::PathOf(std::string_view fileName) const {
    std::string path = _rootDirectory;
    if (path.back() != '/') path.push_back('/');
    return path.append(fileName);
}

// ---- loading --------------------------------------------------------------------

void VelkorSdkLocalLedger::LoadAll() {
    // Memory may hold a rollback the file has not seen yet: write it first, and while
    // that fails keep memory's keys, which are right, rather than the file's.
    if (FlushIfDirty()) LoadTxLedger();
    // These two lists are reloaded without a flush: their failed saves roll memory back and leave
    // nothing newer than the file to protect.
    LoadPendingPurchases();
    LoadRedeemReceipts();
}

// Starts from an empty ledger and assigns all three fields, so with no readable text the result is
// no keys and stamp 0, not a mix with what memory held before.
void VelkorSdkLocalLedger::LoadTxLedger() {
    std::string text;
    VelkorSdkLedgerFiles::TxLedger ledger;
    if (TryReadTextWithBackup(_txLedgerPath, text)) ledger = VelkorSdkLedgerFiles::ReadTxLedger(text);
    _processedTransactions = std::move(ledger.ProcessedTransactions);
    _processedRedeems = std::move(ledger.ProcessedRedeems);
    _walletTimestampUtcMs = ledger.WalletTimestampUtcMs;
}

void VelkorSdkLocalLedger::LoadPendingPurchases() {
    std::string text;
    _pendingPurchases.clear();
    if (TryReadTextWithBackup(_pendingPurchasesPath, text))
        _pendingPurchases = VelkorSdkLedgerFiles::ReadPendingPurchases(text);
}

void VelkorSdkLocalLedger::LoadRedeemReceipts() {
    std::string text;
    _redeemReceipts.clear();
    if (TryReadTextWithBackup(_redeemReceiptsPath, text))
        _redeemReceipts = VelkorSdkLedgerFiles::ReadRedeemReceipts(text);
}

// The backup is read only when the main file is missing or blank: a main file with
// text wins even when it does not parse.
bool VelkorSdkLocalLedger::TryReadTextWithBackup(const std::string& path, std::string& text) const {
    // A candidate that exists but can't be read is passed over like a blank one, so the backup
    // also covers a failed read of the main file.
    for (const std::string& candidate : {path, path + ".bak"}) {
        std::string content;
        if (_fs->Exists(candidate) && _fs->ReadText(candidate, content) && !SdkText::IsBlank(content)) {
            text = std::move(content);
            return true;
        }
    }
    return false;
}

// ---- writing --------------------------------------------------------------------

bool VelkorSdkLocalLedger::WriteTextAtomic(const std::string& path, const std::string& content) {
    // Tested ahead of the commit, so a simulated failure reaches the callers' rollback inside a
    // commit as well as outside one.
    if (SimulateWriteFailure) return false;
    // A grant or a cloud restore in progress: the ledger lands with the profile.
    if (SaveCommit* commit = SaveCommit::Covering(path)) {
        // True here means the text was handed to the commit, not that it is on disk. If the commit
        // then fails, a batch has to be ended with EndBatch(false) to put memory back.
        commit->Write(path, content);
        return true;
    }
    // Logs the bare file name and a sanitized message, and returns false so that each failure path
    // is a single return.
    auto fail = [&](const std::string& message) {
        const std::string name = std::filesystem::path(path).filename().string();
        DiagLogger::Error(Tag, "Atomic ledger write failed for '" + name +
                                   "': " + VelkorSdkTelemetryGuard::SanitizeDiagnosticText(message));
        return false;
    };
    try {
        // The folder is created on the first write that needs it, so constructing a ledger on a
        // folder that doesn't exist yet is allowed.
        if (!_fs->IsDirectory(_rootDirectory) && !_fs->CreateDirectories(_rootDirectory))
            return fail("could not create the folder " + _rootDirectory);
        if (!_fs->AtomicReplace(path, content)) return fail("could not replace the file");
    } catch (const std::exception& e) {
        // Exceptions end here as a plain false. One that escaped would skip the rollback that
        // callers do after a failed save.
        return fail(e.what());
    }
    return true;
}

// Writes the keys and the stamp together, since they share one file. Inside a batch it only notes
// that the file is due and reports success, so a write error shows up in FlushBatch instead. The
// dirty flag is cleared only after an actual write succeeded, not when the write was merely noted.
bool VelkorSdkLocalLedger::SaveTxLedger() {
    // An assignment, not a comparison: it sets the flag and returns true.
    if (_batch) return _batch->txLedger = true;
    VelkorSdkLedgerFiles::TxLedger ledger{_walletTimestampUtcMs, _processedTransactions, _processedRedeems};
    const bool saved = WriteTextAtomic(_txLedgerPath, VelkorSdkLedgerFiles::WriteTxLedger(ledger));
    if (saved) _txLedgerDirty = false;
    return saved;
}

bool VelkorSdkLocalLedger::SavePendingPurchases() {
    if (_batch) return _batch->pendingPurchases = true;
    return WriteTextAtomic(_pendingPurchasesPath, VelkorSdkLedgerFiles::WritePendingPurchases(_pendingPurchases));
}

bool VelkorSdkLocalLedger::SaveRedeemReceipts() {
    if (_batch) return _batch->redeemReceipts = true;
    return WriteTextAtomic(_redeemReceiptsPath, VelkorSdkLedgerFiles::WriteRedeemReceipts(_redeemReceipts));
}

// Copies the whole in-memory state so that EndBatch(false) can restore it. A call while a batch is
// open changes nothing: the first copies stay, and a rollback goes back to the outermost start.
void VelkorSdkLocalLedger::BeginBatch() {
    if (_batch) return;
    _batch = std::make_unique<Batch>();
    _batch->keptTransactions = _processedTransactions;
    _batch->keptRedeems = _processedRedeems;
    _batch->keptPendingPurchases = _pendingPurchases;
    _batch->keptReceipts = _redeemReceipts;
    _batch->keptWalletTimestampUtcMs = _walletTimestampUtcMs;
}

// Writes each file noted since the last flush once, however many changes touched it. Three grants
// and one receipt, for example, give one write of the key ledger and one of the receipts. The
// batch stays open afterwards, because whether to keep the changes is only settled by EndBatch.
bool VelkorSdkLocalLedger::FlushBatch() {
    if (!_batch) return true;
    std::unique_ptr<Batch> batch = std::move(_batch);  // the writes below go out
    bool ok = true;
    // The save stands left of "&& ok" so that it runs even after an earlier one failed; the other
    // way round, the first failure would skip the remaining files.
    if (batch->txLedger) ok = SaveTxLedger() && ok;
    if (batch->pendingPurchases) ok = SavePendingPurchases() && ok;
    if (batch->redeemReceipts) ok = SaveRedeemReceipts() && ok;
    batch->txLedger = batch->pendingPurchases = batch->redeemReceipts = false;
    // Puts the batch back with its kept copies, which EndBatch(false) still needs.
    _batch = std::move(batch);
    return ok;
}

// Closes the batch; landed says whether the changes reached the disk. When true the kept copies
// are simply dropped, otherwise they replace the current state. It does not write, so changes not
// flushed before EndBatch(true) exist only in memory.
void VelkorSdkLocalLedger::EndBatch(bool landed) {
    if (!_batch) return;
    std::unique_ptr<Batch> batch = std::move(_batch);
    if (landed) return;
    _processedTransactions = std::move(batch->keptTransactions);
    _processedRedeems = std::move(batch->keptRedeems);
    _pendingPurchases = std::move(batch->keptPendingPurchases);
    _redeemReceipts = std::move(batch->keptReceipts);
    _walletTimestampUtcMs = batch->keptWalletTimestampUtcMs;
}

// Dirty means that memory has undone a grant the key file may still show. Most operations call
// this first, so a failed write is retried at the next use of the ledger. True means nothing is
// outstanding.
bool VelkorSdkLocalLedger::FlushIfDirty() {
    if (!_txLedgerDirty) return true;
    return SaveTxLedger();
}

// ---- processed keys and the wallet stamp ------------------------------------------

bool VelkorSdkLocalLedger::IsTransactionProcessed(std::string_view transactionKey) {
    // The result can be ignored: the answer comes from memory, which is right even while the file
    // is behind.
    FlushIfDirty();
    return !transactionKey.empty() && _processedTransactions.count(std::string(transactionKey)) != 0;
}

bool VelkorSdkLocalLedger::IsRedeemProcessed(std::string_view transactionKey) {
    FlushIfDirty();
    return !transactionKey.empty() && _processedRedeems.count(std::string(transactionKey)) != 0;
}

// Each call gives a larger stamp than the one before, even if the clock stands still or goes back.
// With the stamp at 1000, a clock of 900 gives 1001 and a clock of 5000 gives 5000. The result is
// at least 1, which keeps it apart from the 0 of an empty ledger. It changes memory only; callers
// save.
int64_t VelkorSdkLocalLedger::AdvanceWalletTimestamp(int64_t nowUtcMs) {
    // Adding 1 to the largest int64 would overflow, which is undefined for signed values, so a
    // stamp at that limit stays there.
    const int64_t next = _walletTimestampUtcMs == std::numeric_limits<int64_t>::max() ? _walletTimestampUtcMs
                                                                                      : _walletTimestampUtcMs + 1;
    _walletTimestampUtcMs = std::max<int64_t>(std::max(nowUtcMs, next), 1);
    return _walletTimestampUtcMs;
}

bool VelkorSdkLocalLedger::RecordTransactionProcessed(std::string_view transactionKey, int64_t nowUtcMs) {
    return RecordProcessed(_processedTransactions, transactionKey, nowUtcMs);
}

bool VelkorSdkLocalLedger::RecordRedeemProcessed(std::string_view transactionKey, int64_t nowUtcMs) {
    return RecordProcessed(_processedRedeems, transactionKey, nowUtcMs);
}

// The reverse of RecordTransactionProcessed. The caller has to pass the stamp read before the
// recording, because the ledger doesn't remember it per key.
bool VelkorSdkLocalLedger::RemoveTransactionProcessed(std::string_view transactionKey, int64_t restoreTimestamp) {
    return RemoveProcessed(_processedTransactions, transactionKey, restoreTimestamp);
}

bool VelkorSdkLocalLedger::RemoveRedeemProcessed(std::string_view transactionKey, int64_t restoreTimestamp) {
    return RemoveProcessed(_processedRedeems, transactionKey, restoreTimestamp);
}

// Shared by purchases and gift codes, which differ only in the set passed in. Recording a known
// key again succeeds without moving the stamp, but still saves. A blank key is refused.
bool VelkorSdkLocalLedger::RecordProcessed(std::set<std::string>& keys, std::string_view transactionKey,
                                           int64_t nowUtcMs) {
    FlushIfDirty();
    if (SdkText::IsBlank(transactionKey)) return false;
    const int64_t oldStamp = _walletTimestampUtcMs;
    const auto [it, added] = keys.insert(std::string(transactionKey));
    if (added) AdvanceWalletTimestamp(nowUtcMs);
    if (SaveTxLedger()) return true;
    // Erases only what this call inserted. A key that was there before belongs to an earlier grant
    // and must survive the failed save, or that grant could be made again.
    if (added) keys.erase(it);
    _walletTimestampUtcMs = oldStamp;
    return false;
}

// Unlike the recording, this doesn't roll back when the save fails: putting the key back would
// mark a reward as granted that the player never received.
bool VelkorSdkLocalLedger::RemoveProcessed(std::set<std::string>& keys, std::string_view transactionKey,
                                           int64_t restoreTimestamp) {
    FlushIfDirty();
    // An empty key removes nothing, yet the stamp is still restored and the file saved.
    if (!transactionKey.empty()) keys.erase(std::string(transactionKey));
    _walletTimestampUtcMs = restoreTimestamp;
    if (SaveTxLedger()) return true;
    // This undoes a grant that was not saved: memory is right, the file is behind.
    _txLedgerDirty = true;
    return false;
}

// Moves the stamp on without a new key. A failed save puts the old stamp back, so the caller can
// simply try again.
bool VelkorSdkLocalLedger::PersistWalletTimestampOnly(int64_t nowUtcMs) {
    FlushIfDirty();
    const int64_t oldStamp = _walletTimestampUtcMs;
    AdvanceWalletTimestamp(nowUtcMs);
    if (SaveTxLedger()) return true;
    _walletTimestampUtcMs = oldStamp;
    return false;
}

// Replaces both key sets and the stamp as a whole; nothing is merged, so local keys absent from
// the snapshot are gone. The stamp is taken as given and may go backwards, unlike in
// AdvanceWalletTimestamp, with negative values becoming 0. Pending purchases and receipts are not
// touched.
bool VelkorSdkLocalLedger::ReplaceFromSnapshot(const std::vector<std::string>& processedTransactions,
                                               const std::vector<std::string>& processedRedeems,
                                               int64_t walletSavedAtUtcMs) {
    FlushIfDirty();
    std::set<std::string> oldTransactions = _processedTransactions;
    std::set<std::string> oldRedeems = _processedRedeems;
    const int64_t oldStamp = _walletTimestampUtcMs;
    auto replace = [](std::set<std::string>& keys, const std::vector<std::string>& incoming) {
        keys.clear();
        for (const auto& key : incoming) {
            // Keys are trimmed here, so "a" and " a " become one key. RecordProcessed stores its
            // key as given, and lookups compare exactly.
            if (!SdkText::IsBlank(key)) keys.insert(SdkText::Trim(key));
        }
    };
    replace(_processedTransactions, processedTransactions);
    replace(_processedRedeems, processedRedeems);
    _walletTimestampUtcMs = std::max<int64_t>(walletSavedAtUtcMs, 0);
    if (SaveTxLedger()) return true;
    _processedTransactions = std::move(oldTransactions);
    _processedRedeems = std::move(oldRedeems);
    _walletTimestampUtcMs = oldStamp;
    return false;
}

// ---- pending purchases ------------------------------------------------------------

bool VelkorSdkLocalLedger::SavePendingPurchaseSnapshot(const PendingPurchaseSnapshot& snapshot) {
    FlushIfDirty();
    // ReadPendingPurchases skips a record with one of these ids blank, so accepting it here would
    // lose the purchase at the next start.
    if (SdkText::IsBlank(snapshot.ClientPurchaseId) || SdkText::IsBlank(snapshot.ProductId) ||
        SdkText::IsBlank(snapshot.UserId) || !VelkorSdkRewardParser::ValidatePrimaryRewards(snapshot.PrimaryRewards))
        return false;
    const std::vector<PendingPurchaseSnapshot> previous = _pendingPurchases;
    auto it = std::find_if(_pendingPurchases.begin(), _pendingPurchases.end(),
                           [&](const auto& p) { return p.ClientPurchaseId == snapshot.ClientPurchaseId; });
    // A record with the same client id is replaced as a whole, its ServerOrderNo included, so a
    // caller saving again has to carry over an order number already attached.
    if (it != _pendingPurchases.end()) *it = snapshot;
    else _pendingPurchases.push_back(snapshot);
    if (SavePendingPurchases()) return true;
    _pendingPurchases = previous;
    return false;
}

// The pointer leads into the vector itself. Adding or removing a purchase, reloading or rolling
// back a batch can invalidate it, so use it at once and don't keep it. A blank or unknown id gives
// null.
PendingPurchaseSnapshot* VelkorSdkLocalLedger::FindPendingPurchaseByClientId(std::string_view clientPurchaseId) {
    FlushIfDirty();
    if (SdkText::IsBlank(clientPurchaseId)) return nullptr;
    for (auto& p : _pendingPurchases) {
        if (p.ClientPurchaseId == clientPurchaseId) return &p;
    }
    return nullptr;
}

// Edits the stored record in place and restores the old number if the save fails. False also
// covers a blank order number and an unknown purchase.
bool VelkorSdkLocalLedger::AttachServerOrderNo(std::string_view clientPurchaseId, std::string_view orderNo) {
    if (SdkText::IsBlank(orderNo)) return false;
    PendingPurchaseSnapshot* record = FindPendingPurchaseByClientId(clientPurchaseId);
    if (record == nullptr) return false;
    std::string oldOrderNo = record->ServerOrderNo;
    record->ServerOrderNo = std::string(orderNo);
    if (SavePendingPurchases()) return true;
    record->ServerOrderNo = std::move(oldOrderNo);
    return false;
}

// True means that no such purchase is left, so a blank or unknown id succeeds too and a repeated
// call does no harm.
bool VelkorSdkLocalLedger::RemovePendingPurchaseByClientId(std::string_view clientPurchaseId) {
    FlushIfDirty();
    if (SdkText::IsBlank(clientPurchaseId)) return true;
    auto it = std::find_if(_pendingPurchases.begin(), _pendingPurchases.end(),
                           [&](const auto& p) { return p.ClientPurchaseId == clientPurchaseId; });
    if (it == _pendingPurchases.end()) return true;
    // erase invalidates the iterator, so the index is kept to put the record back in its old place
    // when the save fails.
    const auto position = it - _pendingPurchases.begin();
    PendingPurchaseSnapshot removed = std::move(*it);
    _pendingPurchases.erase(it);
    if (SavePendingPurchases()) return true;
    _pendingPurchases.insert(_pendingPurchases.begin() + position, std::move(removed));
    return false;
}

// ---- gift-code receipts -----------------------------------------------------------

bool VelkorSdkLocalLedger::SaveOrUpdateRedeemReceipt(const RedeemReceiptRecord& receipt) {
    FlushIfDirty();
    if (SdkText::IsBlank(receipt.TransactionKey)) return false;
    RedeemReceiptRecord copy = receipt;
    // GetPendingRedeemReceiptsForAccount compares the status exactly, so a receipt stored with a
    // blank one would not be found again.
    if (SdkText::IsBlank(copy.Status)) copy.Status = RedeemReceiptRecord::StatusPending;
    // Only the one record changes, so only it is kept for the rollback.
    auto it = std::find_if(_redeemReceipts.begin(), _redeemReceipts.end(),
                           [&](const auto& r) { return r.TransactionKey == copy.TransactionKey; });
    const bool replaced = it != _redeemReceipts.end();
    // For a new key this equals the current size: with three receipts and no match it is 3, the
    // slot push_back fills. The rollback uses it only for a replaced record and otherwise drops
    // the last one.
    const size_t position = static_cast<size_t>(it - _redeemReceipts.begin());
    std::optional<RedeemReceiptRecord> previous;
    if (replaced) {
        previous = std::exchange(*it, std::move(copy));
    } else {
        _redeemReceipts.push_back(std::move(copy));
    }
    if (SaveRedeemReceipts()) return true;
    if (previous) _redeemReceipts[position] = std::move(*previous);
    else _redeemReceipts.pop_back();
    return false;
}

// Returns pointers into the stored list, valid until receipts are added, removed or reloaded.
// Saving a receipt under a new key while walking the result may move the list; saving under an
// existing key overwrites the record in place.
std::vector<RedeemReceiptRecord*> VelkorSdkLocalLedger::GetPendingRedeemReceiptsForAccount(std::string_view accountId) {
    FlushIfDirty();
    std::vector<RedeemReceiptRecord*> pending;
    if (SdkText::IsBlank(accountId)) return pending;
    for (auto& r : _redeemReceipts) {
        if (r.Status == RedeemReceiptRecord::StatusPending && r.AccountId == accountId) pending.push_back(&r);
    }
    return pending;
}

// ---- store catalog caches ---------------------------------------------------------

std::string VelkorSdkLocalLedger::GetStoreCachePath(std::string_view appId, std::string_view envBaseUrl) const {
    // App and environment both go into the hashed text, for example "app|env|v1", so each pair
    // gets its own file and one environment's catalog isn't loaded for another. Changing the last
    // part would leave existing caches unfound.
    const std::string scope = std::string(appId) + "|" + std::string(envBaseUrl) + "|v1";
    return PathOf(std::string(StoreCachePrefix) + StrictJsonValue::Sha256HexPrefix8(scope) + ".json");
}

bool VelkorSdkLocalLedger::TryLoadStoreCache(std::string_view appId, std::string_view envBaseUrl, int32_t& revision,
                                             std::string& businessJson) {
    FlushIfDirty();
    // The outputs are reset before anything can fail, so false always comes with revision -1 and
    // an empty text.
    revision = -1;
    businessJson.clear();
    std::string text;
    VelkorSdkLedgerFiles::StoreCache cache;
    if (!TryReadTextWithBackup(GetStoreCachePath(appId, envBaseUrl), text) ||
        !VelkorSdkLedgerFiles::ReadStoreCache(text, cache))
        return false;
    revision = cache.Revision;
    businessJson = std::move(cache.BusinessJson);
    return true;
}

// Keeps a newer catalog from being overwritten by an older one: with revision 7 stored, 6 is
// refused while 7 and 8 are written. An unreadable or missing cache does not block the write.
bool VelkorSdkLocalLedger::TrySaveStoreCache(std::string_view appId, std::string_view envBaseUrl, int32_t revision,
                                             std::string_view businessJson, int64_t savedAtUtcMs) {
    if (revision < 0 || SdkText::IsBlank(businessJson)) return false;
    int32_t storedRevision = -1;
    std::string stored;
    if (TryLoadStoreCache(appId, envBaseUrl, storedRevision, stored) && storedRevision > revision) return false;
    return WriteTextAtomic(GetStoreCachePath(appId, envBaseUrl),
                           VelkorSdkLedgerFiles::WriteStoreCache(revision, businessJson, savedAtUtcMs));
}

// ---- sign-out -----------------------------------------------------------------------

void VelkorSdkLocalLedger::WipeAllAccountStateAndFlush() {
    // Pending purchases are left alone, in memory and on disk; each carries its own UserId.
    _processedTransactions.clear();
    _processedRedeems.clear();
    // A receipt the server confirmed but that was not granted yet is the player's
    // only claim on that reward: it stays, and its account's next sign-in replays it.
    std::erase_if(_redeemReceipts, [](const RedeemReceiptRecord& receipt) {
        return receipt.Status != RedeemReceiptRecord::StatusPending;
    });
    _walletTimestampUtcMs = 0;
    // The file is about to be deleted, so an outstanding rewrite of it has no purpose any more.
    // The flag is set again below if the file is still there.
    _txLedgerDirty = false;
    DeleteWithSideFiles(TxLedgerFileName);
    DeleteWithSideFiles(RedeemReceiptsFileName);
    if (!_redeemReceipts.empty()) SaveRedeemReceipts();
    // A ledger file that would not go away would bring the old account's keys back
    // after a restart; write the empty ledger over it at the next chance instead.
    if (_fs->Exists(_txLedgerPath)) _txLedgerDirty = true;
    DeleteStoreCaches();
}

// The backup has to go with the main file, because TryReadTextWithBackup turns to it when the main
// file is missing and would bring the wiped state back.
void VelkorSdkLocalLedger::DeleteWithSideFiles(const std::string& fileName) {
    const std::string path = PathOf(fileName);
    for (const std::string& target : {path, path + ".tmp", path + ".bak"}) {
        if (_fs->Exists(target)) _fs->Delete(target);
    }
    // Temporary files an interrupted atomic replace left behind hold account data too.
    const std::string leftover = fileName + ".atomic-";
    for (const std::string& name : _fs->ListFiles(_rootDirectory)) {
        if (StartsWith(name, leftover)) _fs->Delete(PathOf(name));
    }
}

void VelkorSdkLocalLedger::DeleteStoreCaches() {
    if (!_fs->IsDirectory(_rootDirectory)) return;
    // Listed here rather than through the file system's ListFiles, which cannot tell
    // an unreadable folder from an empty one.
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(_rootDirectory), error);
    // The names are collected first and deleted afterwards, so the folder doesn't change while it
    // is being walked.
    std::vector<std::string> names;
    // The error is tested before the iterator is used, which covers a failed open as well as a
    // failed step. In either case the code below logs a warning and deletes nothing.
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    if (error) {
        DiagLogger::Warn(Tag, "Store cache cleanup warning: " + VelkorSdkTelemetryGuard::SanitizeDiagnosticText(error.message()));
        return;
    }
    for (const std::string& name : names) {
        // ".json" may stand anywhere after the prefix, not just at the end, so a cache's
        // ".json.bak" and its temporary files are removed along with it.
        if (StartsWith(name, StoreCachePrefix) && name.find(".json", std::string_view(StoreCachePrefix).size()) != std::string::npos)
            _fs->Delete(PathOf(name));
    }
}

}  // namespace gv
