#pragma once
// The SDK's local transaction ledger as the progress service sees it: every orb
// balance change moves the wallet time stamp forward. The ledger registers itself in
// the service locator under this interface as well as under its own class.

#include <cstdint>

namespace gv {

class IVelkorSdkLocalLedger {
public:
    virtual ~IVelkorSdkLocalLedger() = default;

    // Advances the wallet time stamp to max(now, old + 1) and writes the ledger;
    // false (old value kept) when the write fails.
    virtual bool PersistWalletTimestampOnly(int64_t nowUtcMs) { (void)nowUtcMs; return true; }
};

}  // namespace gv
