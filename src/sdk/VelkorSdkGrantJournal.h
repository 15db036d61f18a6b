#pragma once
// A verified purchase or gift code is granted by two writes: the ledger records its
// key, the profile takes the orbs. Both now land as one save commit (SaveCommit), so a
// kill leaves neither or both. Earlier builds noted each grant in a journal file
// instead, and at the next start took the key back when the orbs never reached the
// profile, so the redelivery (or the pending gift-code receipt) granted it: such a note
// left by an interrupted grant is still settled. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gv {

class ProgressService;
class VelkorSdkLocalLedger;

class VelkorSdkGrantJournal {
public:
    static constexpr const char* FileName = "velsdk_grant_journal.json";

    enum class Kind { Purchase, Redeem };

    // CommitAtomicRewardGrant with the ledger's record and rollback of the key, after
    // settling any note an earlier build left. False when the grant fails.
    static bool CommitGrant(ProgressService& progress, VelkorSdkLocalLedger& ledger, Kind kind,
                            std::string_view transactionKey, int32_t orbs, bool removesAds, int64_t nowUtcMs);

    // Runs `grants` (CommitGrant calls and the ledger's receipts) as one save commit with
    // each ledger file written once; false, with memory as before, when it did not land.
    static bool CommitBatch(ProgressService& progress, VelkorSdkLocalLedger& ledger,
                            const std::function<void()>& grants);

    // Settles a grant an earlier build left noted; nothing when there is none.
    // Runs before every grant and before a key is looked up as already granted.
    static void RecoverInterruptedGrant(ProgressService& progress, VelkorSdkLocalLedger& ledger);

    static std::string PathFor(const VelkorSdkLocalLedger& ledger);
};

}  // namespace gv
