// A process killed at any moment of a save must leave the previous or the new profile.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "ServiceTestSupport.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

class SaveKillTest : public ServiceTestBase {};

// Child: saves B+1, B+2, ... forever, announcing each number on the pipe before it
// starts that save, so the parent knows which saves may have landed.
// Reads one number; false when none arrives within five seconds (a stuck child).
bool ReadNumber(int fd, int& value) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) <= 0) return false;
    return ::read(fd, &value, sizeof value) == sizeof value;
}

[[noreturn]] void SaveForever(const std::string& dir, int writeFd) {
    SaveService service(dir);
    service.LoadAll();
    const int base = service.Profile().orbs;
    for (int k = 1;; ++k) {
        if (::write(writeFd, &k, sizeof k) != sizeof k) ::_exit(2);
        service.Profile().orbs = base + k;
        service.Profile().heroLevel = k % 50;
        service.SaveProfile();
    }
}

TEST_F(SaveKillTest, KilledMidSaveLeavesOldOrNewProfile) {
    // A killed process leaves the page cache behind exactly as on disk, so memory-backed
    // storage (fast fsync) tests the same thing many more times per second.
    std::error_code ec;
    ScratchDir dir(std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "");
    {
        SaveService service(dir.Path());
        service.LoadAll();
        service.Profile().orbs = 1000;
        ASSERT_TRUE(service.SaveProfile());
    }
    std::mt19937 random(20260301);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::uniform_int_distribution<int> firstSaves(1, 6);
    int base = 1000;
    int sawMidSave = 0;
    for (int round = 0; round < 120; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir.Path(), fds[1]);
        }
        ::close(fds[1]);
        // Wait until the child is inside its save loop (however busy the machine is),
        // then strike at a random moment.
        int last = 0;
        int k = 0;
        const int waitFor = firstSaves(random);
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

        SaveService service(dir.Path());
        service.LoadAll();
        const int orbs = service.Profile().orbs;
        const int started = base + last;
        const int finished = last == 0 ? base : base + last - 1;
        ASSERT_TRUE(orbs == started || orbs == finished)
            << "round " << round << ": loaded " << orbs << ", expected " << finished << " or " << started;
        EXPECT_TRUE(service.GlobalSettings().slotSummary.isUsed);
        EXPECT_TRUE(FilesStartingWith(dir.Path(), "save_slot_0.json.corrupt").empty());
        EXPECT_TRUE(FilesStartingWith(dir.Path(), "global_settings.json.corrupt").empty());
        if (last > 0 && orbs == finished) ++sawMidSave;
        base = orbs;
    }
    // Most kills land inside a save (saves run back to back), so both outcomes usually
    // occur; on a heavily loaded machine every kill may fall between the rename and the
    // next write. That weakens this run but proves nothing wrong, so it is only reported.
    if (sawMidSave == 0) std::fprintf(stderr, "SaveKillTest: no kill landed before a rename this run\n");
}

}  // namespace
}  // namespace gv::test
