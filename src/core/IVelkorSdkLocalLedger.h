#pragma once
// The SDK's local transaction ledger as the progress service sees it: every orb
// balance change moves the wallet time stamp forward, and the application flushes it
// when it pauses or quits. The ledger registers itself in
// the service locator under this interface as well as under its own class.

#include <cstdint>

namespace gv {

class IVelkorSdkLocalLedger {
public:
    virtual ~IVelkorSdkLocalLedger() = default;

    // Advances the wallet time stamp to max(now, old + 1) and writes the ledger;
    // false (old value kept) when the write fails.
    virtual bool PersistWalletTimestampOnly(int64_t nowUtcMs) { (void)nowUtcMs; return true; }

    // Writes the ledger again when an earlier write failed while undoing a grant, so
    // the file matches memory before the process may end; true when nothing is behind.
    virtual bool FlushIfDirty() { return true; }
};

}  // namespace gv
