// A process killed at any moment of a ledger write must leave the keys recorded
// before that write, or those and the new one, with the matching wallet stamp.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../services/ServiceTestSupport.h"
#include "sdk/VelkorSdkLocalLedger.h"

namespace gv::test {
namespace {

bool ReadNumber(int fd, int& value) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) <= 0) return false;
    return ::read(fd, &value, sizeof value) == sizeof value;
}

// Child: records "tx-1", "tx-2", ... (stamp = k) forever, announcing each number on
// the pipe before its write starts.
[[noreturn]] void RecordForever(const std::string& dir, int writeFd) {
    VelkorSdkLocalLedger ledger(dir);
    for (int k = 1;; ++k) {
        if (::write(writeFd, &k, sizeof k) != sizeof k) ::_exit(2);
        if (!ledger.RecordTransactionProcessed("tx-" + std::to_string(k), k)) ::_exit(3);
    }
}

TEST(VelkorSdkLedgerKillTest, KilledMidWriteLeavesOldOrNewLedger) {
    // Memory-backed storage keeps what a killed process wrote exactly as a disk
    // would, and makes many more writes per second.
    std::error_code ec;
    ScratchDir dir(std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "");
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::uniform_int_distribution<int> firstWrites(1, 6);
    int sawMidWrite = 0;
    for (int round = 0; round < 100; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RecordForever(dir.Path(), fds[1]);
        }
        ::close(fds[1]);
        int last = 0;
        int k = 0;
        const int waitFor = firstWrites(random);
        while (last < waitFor && ReadNumber(fds[0], k)) last = k;
        if (last < waitFor) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(fds[0]);
            FAIL() << "child made no progress in round " << round;
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own in round " << round;
        while (::read(fds[0], &k, sizeof k) == sizeof k) last = k;
        ::close(fds[0]);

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
