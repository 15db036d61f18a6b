// Whatever stands at a path the game writes (a link, a loop, an unreadable file, a
// folder) never redirects the write out of the folder; new folders reach the disk with
// their parents; leftovers of killed replacements are swept; an oversized file is refused
// before a byte of it is read.
#include "engine/platform/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

using engine::FileSystem;
using engine::test::TempDir;
namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Plant(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What a folder the game writes into may hold at the path it is about to write.
struct OddEntry {
    const char* name;
    std::function<void(const std::string& at, const std::string& outside)> make;
};

const std::vector<OddEntry>& OddEntries() {
    static const std::vector<OddEntry> entries = {
        {"dangling link", [](const std::string& at, const std::string& outside) { fs::create_symlink(outside + "/missing.txt", at); }},
        {"link out of the folder", [](const std::string& at, const std::string& outside) { fs::create_symlink(outside + "/notes.txt", at); }},
        {"link loop", [](const std::string& at, const std::string&) { fs::create_symlink(fs::path(at).filename(), at); }},
        {"mode-000 file", [](const std::string& at, const std::string&) {
             Plant(at, "stale");
             ::chmod(at.c_str(), 0);
         }},
    };
    return entries;
}

class FileSystemOddPathsTest : public ::testing::Test {
protected:
    FileSystem& files = FileSystem::Real();
    TempDir dir;
    TempDir elsewhere;  // outside the folder written into
    const std::string notes = "the player's own document";

    void SetUp() override { Plant(elsewhere.File("notes.txt"), notes); }
    void ExpectOutsideUntouched() {
        EXPECT_EQ(Slurp(elsewhere.File("notes.txt")), notes);
        EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.File("missing.txt"))));
    }
};

TEST_F(FileSystemOddPathsTest, WritersReplaceWhatStandsAtThePathAndNeverWriteThroughIt) {
    const std::vector<std::pair<const char*, std::function<bool(const std::string&, const std::string&)>>> writers = {
        {"WriteTextDurable", [&](const std::string& p, const std::string& t) { return files.WriteTextDurable(p, t); }},
        {"AtomicReplace", [&](const std::string& p, const std::string& t) { return files.AtomicReplace(p, t); }},
    };
    for (const auto& [writer, write] : writers) {
        for (const OddEntry& entry : OddEntries()) {
            SCOPED_TRACE(std::string(writer) + " over a " + entry.name);
            const std::string target = dir.File("save.json.tmp");
            entry.make(target, elsewhere.Path());
            ASSERT_TRUE(write(target, "new text"));
            EXPECT_EQ(files.EntryAt(target), FileSystem::EntryKind::File);
            EXPECT_EQ(Slurp(target), "new text");
            ExpectOutsideUntouched();
            fs::remove(target);
        }
    }
    // A folder is nothing to write over: refused, and what it holds stays.
    fs::create_directories(dir.File("blocked/inside"));
    EXPECT_FALSE(files.WriteTextDurable(dir.File("blocked"), "x"));
    EXPECT_TRUE(fs::is_directory(dir.File("blocked/inside")));
}

TEST_F(FileSystemOddPathsTest, MakeWayRemovesLinksAndFilesAndSetsEverythingElseAside) {
    for (const OddEntry& entry : OddEntries()) {
        SCOPED_TRACE(entry.name);
        const std::string at = dir.File("x.bak");
        entry.make(at, elsewhere.Path());
        std::string kept = "unset";
        ASSERT_TRUE(files.MakeWay(at, 1000, &kept));
        EXPECT_EQ(files.EntryAt(at), FileSystem::EntryKind::None);
        EXPECT_EQ(kept, "unset") << "removed, not kept";
        ExpectOutsideUntouched();
    }
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        const std::string at = dir.File(std::string(kind) + ".tmp");
        if (std::string(kind) == "folder") {
            fs::create_directories(at + "/inside");
        } else {
            ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
        }
        std::string kept;
        ASSERT_TRUE(files.MakeWay(at, 1000, &kept));
        EXPECT_EQ(kept, at + ".corrupt-1000");
        EXPECT_EQ(files.EntryAt(at), FileSystem::EntryKind::None);
        EXPECT_NE(files.EntryAt(kept), FileSystem::EntryKind::None);
    }
    EXPECT_TRUE(fs::is_directory(dir.File("folder.tmp.corrupt-1000/inside"))) << "set aside whole";
    std::string kept = "unset";
    EXPECT_TRUE(files.MakeWay(dir.File("nothing.tmp"), 1000, &kept));
    EXPECT_EQ(kept, "unset");
}

// A folder is only on disk once its parent's entry is: each level made is flushed into
// the level above, the deepest last, and nothing is flushed for folders already there.
TEST_F(FileSystemOddPathsTest, EachFolderMadeIsFlushedIntoItsParent) {
    struct Recording : FileSystem {
        std::vector<std::string> synced;
        bool SyncFolder(const std::string& folder) override {
            synced.push_back(folder);
            return FileSystem::SyncFolder(folder);
        }
    } recording;
    ASSERT_TRUE(recording.CreateDirectories(dir.File("data/saves/slot") + "/"));
    EXPECT_TRUE(fs::is_directory(dir.File("data/saves/slot")));
    EXPECT_EQ(recording.synced, (std::vector<std::string>{dir.Path(), dir.File("data"), dir.File("data/saves")}));

    recording.synced.clear();
    ASSERT_TRUE(recording.CreateDirectories(dir.File("data/saves/slot")));
    ASSERT_TRUE(recording.CreateDirectories(dir.File("data/other")));
    EXPECT_EQ(recording.synced, std::vector<std::string>{dir.File("data")});
}

TEST_F(FileSystemOddPathsTest, OnlyTheTemporaryFilesOfKilledReplacementsAreSwept) {
    const std::vector<std::string> leftovers = {"velsdk_tx_ledger.json.atomic-Ab12Cd", "preferences.json.atomic-ZZZ999"};
    const std::vector<std::string> kept = {
        "velsdk_tx_ledger.json",      "notes.atomic-Ab12C",  "notes.atomic-Ab12Cde", "notes.atomic-Ab_2Cd",
        ".atomic-Ab12Cd",             "x.atomic-Ab12Cd.bak", "save_slot_0.json.tmp",
    };
    for (const std::string& name : leftovers) Plant(dir.File(name), "partial");
    for (const std::string& name : kept) Plant(dir.File(name), "mine");
    fs::create_directories(dir.File("folder.atomic-Ab12Cd/inside"));

    EXPECT_EQ(files.RemoveAtomicLeftovers(dir.Path(), "velsdk_"), 1) << "another owner's leftover is left to it";
    EXPECT_TRUE(fs::exists(dir.File("preferences.json.atomic-ZZZ999")));
    EXPECT_EQ(files.RemoveAtomicLeftovers(dir.Path()), 1);
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir.File(name))) << name;
    for (const std::string& name : kept) EXPECT_EQ(Slurp(dir.File(name)), "mine") << name;
    EXPECT_TRUE(fs::is_directory(dir.File("folder.atomic-Ab12Cd/inside")));

    // What a replacement killed before its rename really leaves is of that pattern.
    std::string temp = dir.File("state.json") + ".atomic-XXXXXX";
    const int fd = ::mkostemp(temp.data(), 0);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(FileSystem::IsAtomicLeftover(fs::path(temp).filename().string()));
}

int64_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = -1;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

// Told by the size the file claims, not by the blocks it fills: a sparse file of that size
// is refused without its 64 MiB of zeros being read first.
TEST_F(FileSystemOddPathsTest, AFileOverTheReadLimitIsRefusedUnread) {
    const std::string huge = dir.File("huge.json");
    Plant(huge, "{}");
    fs::resize_file(huge, FileSystem::MaxReadBytes + 1);
    struct stat info {};
    ASSERT_EQ(::stat(huge.c_str(), &info), 0);
    if (int64_t{info.st_blocks} * 512 >= FileSystem::MaxReadBytes) GTEST_SKIP() << "the file system holds no sparse files";
    const int64_t before = BytesReadByThisProcess();
    if (before < 0) GTEST_SKIP() << "no /proc/self/io to count the bytes read";

    std::string out = "untouched";
    EXPECT_FALSE(files.ReadText(huge, out));
    EXPECT_EQ(out, "untouched");
    EXPECT_LT(BytesReadByThisProcess() - before, int64_t{1} << 20) << "the file was read before it was refused";
}

} // namespace
