#include "engine/platform/FileSystem.h"

#include <chrono>
#include <csignal>
#include <random>
#include <string>

#include <sys/resource.h>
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

// A write the disk cannot take whole (here a file size limit, as a full disk would) leaves
// nothing of itself behind to hold the space every other write then lacks.
TEST_F(FileSystemTest, AWriteThatFailsPartWayLeavesNoPartOfItself) {
    const std::string durable = dir.File("durable.json");
    const std::string replaced = dir.File("replaced.json");
    ASSERT_TRUE(fs.WriteTextDurable(replaced, "old"));
    const std::string large(64 * 1024, 'x');
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        const bool wrote = fs.WriteTextDurable(durable, large) || fs.AtomicReplace(replaced, large);
        ::_exit(wrote ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "a write over the limit was reported as done";
    EXPECT_EQ(fs.ListFiles(dir.Path()), std::vector<std::string>{"replaced.json"});
    std::string read;
    ASSERT_TRUE(fs.ReadText(replaced, read));
    EXPECT_EQ(read, "old");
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

// A writer forked for one round of the kill test: it replaces the file over and over,
// alternating two contents, and reports each replacement it finished on a pipe ('A', 'B',
// or '!' for a failed one). Killed and reaped however the round ends.
class ForkedWriter {
public:
    ForkedWriter(const std::string& target, const std::string& contentA, const std::string& contentB, bool startWithB,
                 int stopAfter) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(fds[0]);
            int done = 0;
            for (bool useB = startWithB;; useB = !useB) {
                const bool replaced = FileSystem::Real().AtomicReplace(target, useB ? contentB : contentA);
                const char report = !replaced ? '!' : useB ? 'B' : 'A';
                if (::write(fds[1], &report, 1) != 1) ::_exit(1);
                if (++done == stopAfter) ::raise(SIGSTOP);  // waits there to be killed
            }
        }
        ::close(fds[1]);
        _reports = fds[0];
    }
    ~ForkedWriter() {
        Kill();
        if (_reports >= 0) ::close(_reports);
    }
    bool Started() const { return _pid > 0 && _reports >= 0; }
    // The next finished replacement's report; 0 when the writer is gone.
    char NextReport() {
        char c = 0;
        return ::read(_reports, &c, 1) == 1 ? c : 0;
    }
    // Until the writer has stopped itself.
    bool WaitStopped() {
        int status = 0;
        return ::waitpid(_pid, &status, WUNTRACED) == _pid && WIFSTOPPED(status);
    }
    void Kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
    int _reports = -1;
};

// A writer killed at any moment must never leave a torn or empty file behind. Each round
// kills it after a chosen number of finished replacements, so what is checked follows from
// what the writer reported, not from how fast the machine runs it: in half of the rounds
// the kill lands somewhere inside the next replacement (a short random wait varies where);
// in the others the writer stops itself after its last report, and the file must then hold
// exactly what that replacement wrote.
TEST_F(FileSystemTest, AtomicReplaceSurvivesKillAtAnyMoment) {
    const std::string target = dir.File("state.json");
    const std::string contentA(600 * 1024, 'a');
    const std::string contentB = std::string(900 * 1024, 'b') + "end";
    ASSERT_TRUE(fs.AtomicReplace(target, contentA));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int round = 0; round < 48; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool startWithB = round % 2 == 0;
        const bool stopsItself = (round / 4) % 2 == 1;
        const int replacements = stopsItself ? 1 + round % 3 : round % 4;  // 0: killed inside its first
        ForkedWriter writer(target, contentA, contentB, startWithB, stopsItself ? replacements : -1);
        ASSERT_TRUE(writer.Started());
        char last = 0;
        for (int i = 0; i < replacements; ++i) {
            const char report = writer.NextReport();
            const bool expectB = startWithB == (i % 2 == 0);
            ASSERT_EQ(report, expectB ? 'B' : 'A') << "replacement " << i;
            last = report;
        }
        if (stopsItself) {
            ASSERT_TRUE(writer.WaitStopped());
        } else {
            ::usleep(static_cast<useconds_t>(delayUs(random)));
        }
        writer.Kill();

        std::string read;
        ASSERT_TRUE(fs.ReadText(target, read));
        const bool isA = read == contentA;
        const bool isB = read == contentB;
        ASSERT_TRUE(isA || isB) << "torn file of " << read.size() << " bytes";
        if (stopsItself) {
            EXPECT_EQ(isB ? 'B' : 'A', last) << "the file does not hold the last finished replacement";
        }
    }
}

} // namespace
