#pragma once
// A verified purchase or gift code is granted by two writes: the ledger records its
// key first, then the profile takes the orbs. A process killed between the two would
// leave the key recorded without the orbs, and every redelivery would be refused as
// a repeat. The journal notes each grant before it starts and forgets it once both
// writes settled; at the next start a noted grant whose orbs never reached the
// profile has its key taken back, so the redelivery (or the pending gift-code
// receipt) grants it. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace gv {

class ProgressService;
class VelkorSdkLocalLedger;

class VelkorSdkGrantJournal {
public:
    static constexpr const char* FileName = "velsdk_grant_journal.json";

    enum class Kind { Purchase, Redeem };

    // CommitAtomicRewardGrant with the ledger's record and rollback of the key, noted
    // in the journal for its duration. False when the note cannot be written (nothing
    // is granted) or the grant fails.
    static bool CommitGrant(ProgressService& progress, VelkorSdkLocalLedger& ledger, Kind kind,
                            std::string_view transactionKey, int32_t orbs, bool removesAds, int64_t nowUtcMs);

    // Settles a grant a previous process left noted; nothing when there is none.
    // Runs before every grant and before a key is looked up as already granted.
    static void RecoverInterruptedGrant(ProgressService& progress, VelkorSdkLocalLedger& ledger);

    static std::string PathFor(const VelkorSdkLocalLedger& ledger);
};

}  // namespace gv
