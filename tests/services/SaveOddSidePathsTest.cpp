// Odd things at the side paths of each save (its ".tmp" and ".bak"): a dangling link, a
// link out of the folder, a link loop, an unreadable file, a folder. None of them redirects
// a write out of the folder or stops a save; links go, anything else is set aside.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;

// One of the three save files: how the game saves a value into it and reads it back.
struct SaveFile {
    const char* name;
    std::function<bool(SaveService&, int)> save;
    std::function<int(SaveService&)> read;
};

const std::vector<SaveFile>& SaveFiles() {
    static const std::vector<SaveFile> files = {
        {SaveService::ProfileFileName,
         [](SaveService& s, int v) {
             s.Profile().orbs = v;
             return s.SaveProfile();
         },
         [](SaveService& s) { return s.Profile().orbs; }},
        {SaveService::GlobalSettingsFileName,
         [](SaveService& s, int v) {
             s.GlobalSettings().pendingPurchasedOrbs = v;
             return s.SaveGlobalSettings();
         },
         [](SaveService& s) { return s.GlobalSettings().pendingPurchasedOrbs; }},
        {SaveService::BattleSnapshotFileName,
         [](SaveService& s, int v) {
             BattleSnapshotData snapshot;
             snapshot.levelId = "h_1";
             snapshot.simulationTick = v;
             return s.SaveBattleSnapshot(snapshot);
         },
         [](SaveService& s) {
             BattleSnapshotData snapshot;
             return s.TryLoadBattleSnapshot(snapshot) ? static_cast<int>(snapshot.simulationTick) : -1;
         }},
    };
    return files;
}

struct OddThing {
    const char* name;
    std::function<void(const std::string& at, const std::string& elsewhere)> plant;
    bool setAside;  // kept under another name, rather than removed or replaced
};

const std::vector<OddThing>& OddThings() {
    static const std::vector<OddThing> things = {
        {"dangling link", [](const std::string& at, const std::string& elsewhere) { fs::create_symlink(elsewhere + "/missing.txt", at); }, false},
        {"link out of the folder", [](const std::string& at, const std::string& elsewhere) { fs::create_symlink(elsewhere + "/notes.txt", at); }, false},
        {"link loop", [](const std::string& at, const std::string&) { fs::create_symlink(fs::path(at).filename(), at); }, false},
        {"mode-000 file", [](const std::string& at, const std::string&) {
             WriteAll(at, "{\"orbs\": 9999}");
             ::chmod(at.c_str(), 0);
         }, false},
        {"folder", [](const std::string& at, const std::string&) { fs::create_directories(at + "/inside"); }, true},
    };
    return things;
}

class SaveOddSidePathsTest : public ServiceTestBase {
protected:
    const std::string Notes = "a document of the player's, outside the data folder";

    std::unique_ptr<SaveService> Loaded(const std::string& folder) {
        auto service = std::make_unique<SaveService>(folder, nullptr, Clock());
        service->LoadAll();
        return service;
    }
};

TEST_F(SaveOddSidePathsTest, EachSaveLandsOverAnOddThingAtItsSidePathsAndWritesNothingOutside) {
    for (const SaveFile& file : SaveFiles()) {
        for (const char* side : {".tmp", ".bak"}) {
            for (const OddThing& odd : OddThings()) {
                SCOPED_TRACE(std::string(file.name) + side + " is a " + odd.name);
                ScratchDir dir;
                ScratchDir elsewhere;
                WriteAll(elsewhere.File("notes.txt"), Notes);
                ASSERT_TRUE(file.save(*Loaded(dir.Path()), 1));
                const std::string at = dir.File(std::string(file.name) + side);
                odd.plant(at, elsewhere.Path());

                // The game starts with it there and saves, then saves again.
                auto service = Loaded(dir.Path());
                EXPECT_TRUE(file.save(*service, 2));
                EXPECT_TRUE(file.save(*service, 3));
                EXPECT_EQ(file.read(*Loaded(dir.Path())), 3);

                EXPECT_EQ(ReadAll(elsewhere.File("notes.txt")), Notes);
                EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.File("missing.txt"))));
                EXPECT_FALSE(fs::exists(fs::symlink_status(at))) << "the odd thing is still in the way";
                const auto kept = FilesStartingWith(dir.Path(), std::string(file.name) + side + ".corrupt-");
                ASSERT_EQ(kept.size(), odd.setAside ? 1u : 0u);
                if (odd.setAside) {
                    EXPECT_TRUE(fs::is_directory(dir.File(kept[0]) + "/inside")) << "set aside whole";
                }
            }
        }
    }
}

// Root reads and writes a mode-000 file all the same; a player does not. Run as root, the
// save runs again in a child that has given up root, in a folder it owns.
TEST_F(SaveOddSidePathsTest, AnUnwritableLeftoverTemporaryFileDoesNotStopAPlayersSave) {
    ScratchDir dir;
    {
        auto service = Loaded(dir.Path());
        service->Profile().orbs = 1;
        ASSERT_TRUE(service->SaveProfile());
    }
    const std::string tmp = dir.File(std::string(SaveService::ProfileFileName) + ".tmp");
    WriteAll(tmp, "stale");
    ASSERT_EQ(::chmod(tmp.c_str(), 0), 0);

    auto saveAsPlayer = [&] {
        SaveService service(dir.Path(), nullptr, Clock());
        service.LoadAll();
        service.Profile().orbs = 2;
        return service.SaveProfile();
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(saveAsPlayer());
    } else {
        constexpr uid_t Nobody = 65534;
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) ::lchown(entry.path().c_str(), Nobody, Nobody);
        ASSERT_EQ(::chown(dir.Path().c_str(), Nobody, Nobody), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(77);
            if (::access(tmp.c_str(), W_OK) == 0) ::_exit(78);  // still privileged: proves nothing
            ::_exit(saveAsPlayer() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 78)
            GTEST_SKIP() << "this root cannot become an unprivileged user, and root writes a mode-000 file anyway";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the player's save failed";
    }
    EXPECT_EQ(Loaded(dir.Path())->Profile().orbs, 2);
}

// Told by the size the file claims, before a byte of it is read: a sparse file over the limit
// fills no blocks, and is refused all the same without being read.
TEST_F(SaveOddSidePathsTest, ASaveOverTheSizeLimitIsRefusedUnread) {
    ScratchDir dir;
    FaultyFileSystem files;
    std::vector<std::string> read;
    files.FailRead = [&](const std::string& path) {
        read.push_back(path);
        return false;
    };
    const std::string profile = dir.File(SaveService::ProfileFileName);
    WriteAll(profile, "{\"orbs\": 40}");
    fs::resize_file(profile, SaveService::MaxFileBytes + 1);
    struct stat info {};
    ASSERT_EQ(::stat(profile.c_str(), &info), 0);
    if (int64_t{info.st_blocks} * 512 > SaveService::MaxFileBytes) GTEST_SKIP() << "the file system holds no sparse files";

    SaveService service(dir.Path(), &files, Clock());
    service.LoadAll();
    EXPECT_EQ(service.Profile().orbs, 5) << "a new game";
    EXPECT_EQ(std::count(read.begin(), read.end(), profile), 0) << "the oversized save was read";
    EXPECT_EQ(FilesStartingWith(dir.Path(), std::string(SaveService::ProfileFileName) + ".corrupt-").size(), 1u);
}

}  // namespace
}  // namespace gv::test
