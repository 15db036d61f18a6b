#include "engine/platform/FileSystem.h"

#include <chrono>
#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

using engine::FileSystem;
using engine::test::TempDir;

class FileSystemTest : public ::testing::Test {
protected:
    FileSystem& fs = FileSystem::Real();
    TempDir dir;
};

TEST_F(FileSystemTest, WriteReadMoveDeleteRoundTrip) {
    const std::string a = dir.File("a.json");
    const std::string b = dir.File("b.json");
    using namespace std::string_literals;
    const std::string content = "line 1\nБайты \0 и ноль"s;
    ASSERT_TRUE(fs.WriteTextDurable(a, content));
    std::string read;
    ASSERT_TRUE(fs.ReadText(a, read));
    EXPECT_EQ(read, content);

    ASSERT_TRUE(fs.WriteTextDurable(b, "old"));
    ASSERT_TRUE(fs.Move(a, b));
    EXPECT_FALSE(fs.Exists(a));
    ASSERT_TRUE(fs.ReadText(b, read));
    EXPECT_EQ(read, content);

    // Shorter content truncates the file.
    ASSERT_TRUE(fs.WriteTextDurable(b, "x"));
    ASSERT_TRUE(fs.ReadText(b, read));
    EXPECT_EQ(read, "x");

    // A rename whose folder is flushed afterwards lands the same.
    ASSERT_TRUE(fs.WriteTextDurable(a, "renamed"));
    ASSERT_TRUE(fs.Rename(a, b));
    EXPECT_TRUE(fs.SyncFolder(dir.Path()));
    EXPECT_FALSE(fs.Exists(a));
    ASSERT_TRUE(fs.ReadText(b, read));
    EXPECT_EQ(read, "renamed");

    EXPECT_TRUE(fs.Delete(b));
    EXPECT_FALSE(fs.Exists(b));
    EXPECT_TRUE(fs.Delete(b)); // already gone
}

TEST_F(FileSystemTest, FailuresAreResultsNotCrashes) {
    const std::string file = dir.File("plain.txt");
    ASSERT_TRUE(fs.WriteTextDurable(file, "data"));
    const std::string missingDir = dir.File("missing/sub/x.json");
    const std::string underFile = file + "/x.json"; // a file used as a folder

    std::string out = "untouched";
    EXPECT_FALSE(fs.ReadText(missingDir, out));
    EXPECT_FALSE(fs.ReadText(dir.Path(), out)); // a directory is not text
    EXPECT_FALSE(fs.ReadText("", out));
    EXPECT_EQ(out, "untouched");

    EXPECT_FALSE(fs.WriteTextDurable(missingDir, "x"));
    EXPECT_FALSE(fs.WriteTextDurable(underFile, "x"));
    EXPECT_FALSE(fs.WriteTextDurable(dir.Path(), "x"));
    EXPECT_FALSE(fs.AtomicReplace(missingDir, "x"));
    EXPECT_FALSE(fs.AtomicReplace(underFile, "x"));
    EXPECT_FALSE(fs.AtomicReplace(dir.Path() + "/", "x"));
    EXPECT_FALSE(fs.AtomicReplace("", "x"));
    EXPECT_FALSE(fs.Move(dir.File("nothing"), dir.File("b")));
    EXPECT_FALSE(fs.Move(file, missingDir));
    EXPECT_FALSE(fs.Rename(dir.File("nothing"), dir.File("b")));
    EXPECT_FALSE(fs.SyncFolder(dir.File("missing")));
    EXPECT_FALSE(fs.SyncFolder(file)); // a file is no folder
    EXPECT_TRUE(fs.Exists(file));
    EXPECT_FALSE(fs.CreateDirectories(underFile));
    EXPECT_FALSE(fs.CreateDirectories(file));
    EXPECT_FALSE(fs.CreateDirectories(""));
    EXPECT_FALSE(fs.Exists(""));

    ASSERT_TRUE(fs.CreateDirectories(dir.File("full/inner")));
    EXPECT_FALSE(fs.Delete(dir.File("full"))); // not empty
    EXPECT_TRUE(fs.Exists(dir.File("full/inner")));
    EXPECT_TRUE(fs.CreateDirectories(dir.File("full/inner"))); // already there
    EXPECT_TRUE(fs.ListFiles(missingDir).empty());
}

TEST_F(FileSystemTest, AtomicReplaceLeavesNoTemporaryFiles) {
    const std::string target = dir.File("save.json");
    ASSERT_TRUE(fs.AtomicReplace(target, "first"));
    ASSERT_TRUE(fs.AtomicReplace(target, "second"));
    std::string read;
    ASSERT_TRUE(fs.ReadText(target, read));
    EXPECT_EQ(read, "second");

    // A rename that fails (a non-empty folder sits at the target) removes its temp file.
    const std::string blocked = dir.File("blocked");
    ASSERT_TRUE(fs.CreateDirectories(blocked + "/child"));
    EXPECT_FALSE(fs.AtomicReplace(blocked, "text"));
    EXPECT_EQ(fs.ListFiles(dir.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(FileSystemTest, ListFilesGivesSortedNamesOfFilesOnly) {
    ASSERT_TRUE(fs.WriteTextDurable(dir.File("b.json"), "1"));
    ASSERT_TRUE(fs.WriteTextDurable(dir.File("a.txt"), "2"));
    ASSERT_TRUE(fs.CreateDirectories(dir.File("c_folder")));
    EXPECT_EQ(fs.ListFiles(dir.Path()), (std::vector<std::string>{"a.txt", "b.json"}));
}

// Overridable so callers' failure paths can be tested with a file system that fails.
TEST_F(FileSystemTest, SubclassCanInjectFailures) {
    struct FailingWrites : FileSystem {
        bool AtomicReplace(const std::string&, const std::string&) override { return false; }
    } failing;
    FileSystem& asBase = failing;
    EXPECT_FALSE(asBase.AtomicReplace(dir.File("x"), "y"));
    EXPECT_TRUE(asBase.WriteTextDurable(dir.File("x"), "y"));
}

// A writer killed at random moments must never leave a torn or empty file behind.
TEST_F(FileSystemTest, AtomicReplaceSurvivesKillAtAnyMoment) {
    const std::string target = dir.File("state.json");
    const std::string contentA(600 * 1024, 'a');
    const std::string contentB = std::string(900 * 1024, 'b') + "end";
    ASSERT_TRUE(fs.AtomicReplace(target, contentA));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int sawA = 0;
    int sawB = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool useB = (round % 2) == 0;; useB = !useB) {
                FileSystem::Real().AtomicReplace(target, useB ? contentB : contentA);
            }
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        std::string read;
        ASSERT_TRUE(fs.ReadText(target, read)) << "round " << round;
        const bool isA = read == contentA;
        const bool isB = read == contentB;
        ASSERT_TRUE(isA || isB) << "round " << round << ": torn file of " << read.size() << " bytes";
        sawA += isA;
        sawB += isB;
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(8)) break;
    }
    // The writer really got to replace the file, in both directions.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

} // namespace
