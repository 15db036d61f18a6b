// A process killed at any moment of a ledger write must leave the keys recorded
// before that write, or those and the new one, with the matching wallet stamp.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../services/ServiceTestSupport.h"
#include "../support/KilledChild.h"
#include "sdk/VelkorSdkLocalLedger.h"

namespace gv::test {
namespace {

// Child: records "tx-1", "tx-2", ... (stamp = k) forever, announcing each number before
// its write starts.
[[noreturn]] void RecordForever(const std::string& dir, int announceFd) {
    VelkorSdkLocalLedger ledger(dir);
    for (int k = 1;; ++k) {
        KilledChild::Announce(announceFd, k);
        if (!ledger.RecordTransactionProcessed("tx-" + std::to_string(k), k)) ::_exit(3);
    }
}

TEST(VelkorSdkLedgerKillTest, KilledMidWriteLeavesOldOrNewLedger) {
    // Memory-backed storage keeps what a killed process wrote exactly as a disk
    // would, and makes many more writes per second.
    std::error_code ec;
    ScratchDir dir(std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "");
    KilledChild strike(20261229);
    int sawMidWrite = 0;
    for (int round = 0; round < 100; ++round) {
        std::string error;
        const std::optional<int> announced = strike.Strike([&](int fd) { RecordForever(dir.Path(), fd); }, error);
        ASSERT_TRUE(announced.has_value()) << error << " in round " << round;
        const int last = *announced;

        VelkorSdkLocalLedger ledger(dir.Path());
        const auto& keys = ledger.ProcessedTransactions();
        const int recorded = static_cast<int>(keys.size());
        ASSERT_TRUE(recorded == last || recorded == last - 1)
            << "round " << round << ": " << recorded << " keys after announcing " << last;
        for (int i = 1; i <= recorded; ++i) ASSERT_EQ(keys.count("tx-" + std::to_string(i)), 1u) << "round " << round;
        ASSERT_EQ(ledger.WalletTimestampUtcMs(), recorded) << "round " << round;
        if (recorded == last - 1) ++sawMidWrite;
        ledger.WipeAllAccountStateAndFlush();  // each round starts from an empty ledger
    }
    if (sawMidWrite == 0) std::fprintf(stderr, "LedgerKillTest: no kill landed inside a write this run\n");
}

}  // namespace
}  // namespace gv::test
