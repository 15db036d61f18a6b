/*
 * Commits reward grants together with the ledger record of the key that earned them, and settles a
 * grant that an earlier run left unfinished. CommitGrant handles one key and CommitBatch a group,
 * and both run RecoverInterruptedGrant before anything else. Recovery reads a note from the
 * ledger's root directory, compares its starting balance with the present one, and decides whether
 * the recorded key stays or is withdrawn. The commit itself is driven by ProgressService, which
 * receives the ledger work as callbacks.
 */
#include "sdk/VelkorSdkGrantJournal.h"

#include "core/DiagLogger.h"
#include "core/GameConfig.h"
#include "core/ProfileSaveData.h"
#include "engine/platform/FileSystem.h"
#include "sdk/SdkText.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "services/ProgressService.h"
#include "services/SaveCommit.h"

namespace gv {
namespace {

constexpr const char* Tag = "SDK";

// What the note says about one grant: its key and rewards, plus the orb balance and ledger
// timestamp from before it. The last two let recovery judge the outcome and restore the stamp.
struct Intent {
    bool IsRedeem = false;
    std::string TransactionKey;
    int32_t Orbs = 0;
    bool RemovesAds = false;
    int32_t OrbsBefore = 0;
    int64_t StampBefore = 0;
};

// Every field must be present with the right type, and the numbers must be strict integers, so
// 50.0 is refused. On false the intent may be partly filled and must not be used. A kind other
// than "redeem" counts as a transaction.
bool Read(const std::string& text, Intent& intent) {
    StrictJsonPtr root;
    if (!StrictJsonValue::TryParse(text, root) || !root->IsObject()) return false;
    const auto kind = (*root)["kind"];
    const auto key = (*root)["transactionKey"];
    const auto orbs = (*root)["orbs"];
    const auto removesAds = (*root)["removesAds"];
    const auto before = (*root)["orbsBefore"];
    const auto stamp = (*root)["stampBefore"];
    if (!kind || !kind->IsString() || !key || !key->IsString() || !orbs || !removesAds || !removesAds->IsBool() ||
        !before || !stamp)
        return false;
    intent.IsRedeem = kind->StringValue() == "redeem";
    intent.TransactionKey = key->StringValue();
    intent.RemovesAds = removesAds->BoolValue();
    return !SdkText::IsBlank(intent.TransactionKey) && orbs->TryGetStrictInt32(intent.Orbs) &&
           before->TryGetStrictInt32(intent.OrbsBefore) && stamp->TryGetStrictInt64(intent.StampBefore);
}

void Forget(const std::string& path) {
    auto& fs = engine::FileSystem::Real();
    // A failed delete is only logged; the note then stays and is examined again at the next
    // recovery.
    if (fs.Exists(path) && !fs.Delete(path)) DiagLogger::Error(Tag, "Could not remove the grant journal.");
}

}  // namespace

std::string VelkorSdkGrantJournal::PathFor(const VelkorSdkLocalLedger& ledger) {
    std::string path = ledger.RootDirectory();
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path + FileName;
}

void VelkorSdkGrantJournal::RecoverInterruptedGrant(ProgressService& progress, VelkorSdkLocalLedger& ledger) {
    auto& fs = engine::FileSystem::Real();
    const std::string path = PathFor(ledger);
    if (!fs.Exists(path)) return;
    std::string text;
    Intent intent;
    if (!fs.ReadText(path, text) || !Read(text, intent)) {
        // Written atomically, so only a foreign file gets here; it names no grant.
        Forget(path);
        return;
    }
    const std::string hash8 = StrictJsonValue::Sha256HexPrefix8(intent.TransactionKey);
    // If the ledger does not hold the key there is nothing to withdraw, and the note is simply
    // dropped.
    const bool recorded = intent.IsRedeem ? ledger.IsRedeemProcessed(intent.TransactionKey)
                                          : ledger.IsTransactionProcessed(intent.TransactionKey);
    if (recorded) {
        const int64_t orbs = progress.Profile().orbs;
        // With 100 orbs before and a grant of 50, a balance of 150 means the grant landed, 100
        // means it did not, and 130 leaves the question open. The sum is made in 64 bits so it
        // cannot overflow. A grant without orbs is judged by whether ads are now switched off.
        const bool orbsLanded = intent.Orbs > 0 ? orbs == int64_t{intent.OrbsBefore} + intent.Orbs : !GameConfig::ShowAds();
        if (!orbsLanded && orbs == intent.OrbsBefore) {
            // Withdrawing the key lets a later delivery of the same purchase or code be granted,
            // and the old timestamp goes back with it.
            const bool undone = intent.IsRedeem ? ledger.RemoveRedeemProcessed(intent.TransactionKey, intent.StampBefore)
                                                : ledger.RemoveTransactionProcessed(intent.TransactionKey, intent.StampBefore);
            if (!undone) return;  // keep the note: the next start tries again
            DiagLogger::Warn(Tag, "Interrupted grant taken back for redelivery txHash8=" + hash8);
        } else if (!orbsLanded) {
            // The balance moved some other way: keeping the key can at worst lose
            // this grant, taking it back could grant it twice.
            DiagLogger::Error(Tag, "Interrupted grant left as recorded; balance does not tell txHash8=" + hash8);
        }
    }
    Forget(path);
}

bool VelkorSdkGrantJournal::CommitGrant(ProgressService& progress, VelkorSdkLocalLedger& ledger, Kind kind,
                                        std::string_view transactionKey, int32_t orbs, bool removesAds,
                                        int64_t nowUtcMs) {
    // Recovery has to come first: a new grant would move the balance, and an old note could no
    // longer be judged against it.
    RecoverInterruptedGrant(progress, ledger);
    const bool redeem = kind == Kind::Redeem;
    // Read before the commit starts, so that the undo callback can pass on the stamp from before
    // this record.
    const int64_t stampBefore = ledger.WalletTimestampUtcMs();
    const std::string key(transactionKey);
    // The first callback records the key and reports whether that worked; the second is its undo,
    // removing the key with the earlier stamp.
    return progress.CommitAtomicRewardGrant(
        orbs, removesAds,
        [&] { return redeem ? ledger.RecordRedeemProcessed(key, nowUtcMs) : ledger.RecordTransactionProcessed(key, nowUtcMs); },
        [&] {
            if (redeem) {
                ledger.RemoveRedeemProcessed(key, stampBefore);
            } else {
                ledger.RemoveTransactionProcessed(key, stampBefore);
            }
        });
}

bool VelkorSdkGrantJournal::CommitBatch(ProgressService& progress, VelkorSdkLocalLedger& ledger,
                                        const std::function<void()>& grants) {
    RecoverInterruptedGrant(progress, ledger);
    // The ledger's batch ends on every way out, a failure thrown by a grant included: one
    // left open would take every later ledger write as done without writing it.
    struct BatchEnd {
        // Declared before the commit, so its destructor runs even if a grant throws, and landed is
        // then still false. It also runs when the batch was never begun, so EndBatch has to accept
        // that.
        VelkorSdkLocalLedger& ledger;
        bool landed = false;
        ~BatchEnd() { ledger.EndBatch(landed); }
    } end{ledger};
    bool covered = false;
    const bool landed = progress.CommitRewardGrantBatch([&] {
        std::string txLedger = ledger.RootDirectory();
        if (txLedger.empty() || txLedger.back() != '/') txLedger.push_back('/');
        covered = SaveCommit::Covering(txLedger + VelkorSdkLocalLedger::TxLedgerFileName) != nullptr;
        // Returning early leaves the grants to the branch after the commit, so they run either in
        // here or out there, not in both.
        if (!covered) return true;
        ledger.BeginBatch();  // its files join the commit once, at its end
        grants();
        // The result of the flush becomes the result of the callback, so a failed ledger write is
        // reported to the commit.
        return ledger.FlushBatch();
    });
    if (!covered) {
        // A ledger the commit cannot take keeps writing each record with its own grant.
        grants();
        return true;
    }
    // Set only after the commit has returned, so that EndBatch in the destructor learns the real
    // outcome.
    end.landed = landed;
    return landed;
}

}  // namespace gv
