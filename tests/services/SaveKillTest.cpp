// A process killed at any moment of a save must leave the previous or the new profile.

#include <gtest/gtest.h>

#include <cstdio>

#include "../support/KilledChild.h"
#include "ServiceTestSupport.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

class SaveKillTest : public ServiceTestBase {};

// Child: saves B+1, B+2, ... forever, announcing each number before it starts that save.
[[noreturn]] void SaveForever(const std::string& dir, int announceFd) {
    SaveService service(dir);
    service.LoadAll();
    const int base = service.Profile().orbs;
    for (int k = 1;; ++k) {
        KilledChild::Announce(announceFd, k);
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
    KilledChild strike(20260301);
    int base = 1000;
    int sawMidSave = 0;
    for (int round = 0; round < 120; ++round) {
        std::string error;
        const std::optional<int> announced = strike.Strike([&](int fd) { SaveForever(dir.Path(), fd); }, error);
        ASSERT_TRUE(announced.has_value()) << error << " in round " << round;
        const int last = *announced;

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
