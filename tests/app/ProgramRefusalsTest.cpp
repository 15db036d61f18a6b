// The game and the headless battle tool, run as programs, on what they cannot read or
// write: each refuses with its reason and a status that says so, instead of hanging,
// inventing a level or reporting success.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/ChildProcess.h"
#include "../support/FifoWatchdog.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEnvironment = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                               "ASAN_OPTIONS=detect_leaks=0"};

class ProgramRefusalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("glv_refusals_" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        fs::path server = scratch / "data";
        server += ".velsdk_server";
        fs::remove_all(server, ignored);
    }

    // The shipped resources, linked file by file, with "RawData/levels_desc.json" made by `lay`.
    fs::path ResourcesWithLevelCatalog(const std::function<void(const fs::path&)>& lay) {
        const fs::path root = scratch / "resources";
        fs::remove_all(root);
        fs::create_directories(root / "RawData");
        const fs::path shipped = GLV_RESOURCES_DIR;
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "RawData") fs::create_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "RawData"))
            if (entry.path().filename() != "levels_desc.json")
                fs::create_symlink(entry.path(), root / "RawData" / entry.path().filename());
        lay(root / "RawData" / "levels_desc.json");
        return root;
    }

    fs::path scratch;
};

// levels_desc.json as something that is there but cannot be read, and how the log names it.
struct Unreadable {
    const char* kind;
    std::function<void(const fs::path&)> lay;
};

std::vector<Unreadable> UnreadableLevelCatalogs() {
    return {
        {"a named pipe", [](const fs::path& file) { ASSERT_TRUE(test::MakeFifo(file)); }},
        {"a folder", [](const fs::path& file) { fs::create_directories(file); }},
        {"a device", [](const fs::path& file) { fs::create_symlink("/dev/null", file); }},
        {"a link to nothing", [](const fs::path& file) { fs::create_symlink(file.string() + ".gone", file); }},
    };
}

TEST_F(ProgramRefusalsTest, TheGameRefusesWhatItCannotReadOrWriteAndSaysWhy) {
    const fs::path fifo = scratch / "shot.png";
    ASSERT_TRUE(test::MakeFifo(fifo));
    const fs::path noData = scratch / "no_data";
    fs::create_directories(noData);
    const std::string data = (scratch / "data").string();
    struct Row {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Row> rows = {
        {"a screenshot into a pipe", {"--offscreen", "--frames", "2", "--screenshot", fifo.string()}, "is not a regular file"},
        {"a screenshot into a device", {"--offscreen", "--frames", "2", "--screenshot", "/dev/full"},
         "is not a regular file"},
        {"no resources folder", {"--headless", "--frames", "2", "--resources", "/nonexistent"}, "is not a folder"},
        {"a folder without the game's data", {"--headless", "--frames", "2", "--resources", noData.string()},
         "does not hold the game's data"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"--data-dir", data});
        const test::ChildResult game = test::RunChild(GLV_GAME_PROGRAM, args, kEnvironment);
        ASSERT_FALSE(game.hung) << game.out;
        EXPECT_EQ(game.exitCode, 2) << game.out;
        EXPECT_NE(game.out.find(row.says), std::string::npos) << game.out;
    }

    // A level catalog that is there but cannot be read is named in the log, and Fight on the
    // command line is then refused with the reason.
    for (const Unreadable& unreadable : UnreadableLevelCatalogs()) {
        SCOPED_TRACE(unreadable.kind);
        const fs::path root = ResourcesWithLevelCatalog(unreadable.lay);
        const test::ChildResult game = test::RunChild(
            GLV_GAME_PROGRAM, {"--headless", "--frames", "2", "--resources", root.string(), "--data-dir", data, "--level", "h_1"},
            kEnvironment);
        ASSERT_FALSE(game.hung) << game.out;
        EXPECT_EQ(game.exitCode, 2) << game.out;
        const std::string named = "resource 'RawData/levels_desc' cannot be read: '" +
                                  (root / "RawData" / "levels_desc.json").string() + "' is " + unreadable.kind;
        EXPECT_NE(game.out.find(named), std::string::npos) << game.out;
        EXPECT_NE(game.out.find("level 'h_1' cannot be played: levelId"), std::string::npos) << game.out;
    }
}

TEST_F(ProgramRefusalsTest, TheBattleToolPlaysOnlyWhatTheDataHolds) {
    // A level the catalog lacks is not made up.
    const test::ChildResult unknown = test::RunChild(GLV_BATTLE_TOOL, {"--level", "zz_9", "--bot"}, kEnvironment);
    ASSERT_FALSE(unknown.hung) << unknown.out;
    EXPECT_EQ(unknown.exitCode, 2) << unknown.out;
    EXPECT_NE(unknown.out.find("level 'zz_9' cannot be played: levelId"), std::string::npos) << unknown.out;
    EXPECT_EQ(unknown.out.find(R"("victory")"), std::string::npos) << unknown.out;

    // Nor is a level of a catalog that cannot be read, for one battle or the campaign.
    for (const Unreadable& unreadable : UnreadableLevelCatalogs()) {
        SCOPED_TRACE(unreadable.kind);
        const fs::path root = ResourcesWithLevelCatalog(unreadable.lay);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"--resources", root.string(), "--level", "h_1", "--bot"},
                 {"--resources", root.string(), "--campaign", "--seed", "9223372036854775807"}}) {
            const test::ChildResult tool = test::RunChild(GLV_BATTLE_TOOL, args, kEnvironment);
            ASSERT_FALSE(tool.hung) << tool.out;
            EXPECT_EQ(tool.exitCode, 2) << tool.out;
            EXPECT_NE(tool.out.find("no level could be read from RawData/levels_desc"), std::string::npos) << tool.out;
            EXPECT_NE(tool.out.find("is " + std::string(unreadable.kind)), std::string::npos) << tool.out;
            EXPECT_EQ(tool.out.find(R"("victory")"), std::string::npos) << tool.out;
            EXPECT_EQ(tool.out.find(R"("campaign")"), std::string::npos) << tool.out;
        }
    }
}

}  // namespace
}  // namespace gv
