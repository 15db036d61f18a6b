/*
 * Checks how text resources are found below a root folder and which paths are refused. SetUp lays
 * out a small tree in a temporary root and a secret in a second folder outside it, then points
 * Resources at the root. A failed load leaves the caller's string alone. WarningLines takes over
 * the engine log while it lives, so tests can tell a file that is absent, which is silent, from
 * one that is there but unreadable.
 */
#include "engine/platform/Resources.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PathRules.h"

namespace {

using engine::FileSystem;
using engine::Resources;

// The engine's warnings while alive.
struct WarningLines {
    // The sink captures this, so the object must not be copied or moved, and the destructor has to
    // remove the sink before warnings is gone.
    WarningLines() {
        engine::EngineLog::SetSink([this](engine::EngineLogLevel level, const std::string& line) {
            if (level != engine::EngineLogLevel::Info) warnings.push_back(line);
        });
    }
    ~WarningLines() { engine::EngineLog::ResetSink(); }
    std::vector<std::string> warnings;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& fs = FileSystem::Real();
        ASSERT_TRUE(fs.CreateDirectories(root.File("RawData/Levels/act2")));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/levels_desc.json"), "{\"json\":1}"));
        // Same name with both extensions, so a test can see that .json wins over .txt.
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/levels_desc.txt"), "txt"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/notes.txt"), "notes"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/map.lcfg"), "exact"));
        // Written before level_a so that a sorted result cannot come from creation order.
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/level_b.json"), "B"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/level_a.json"), "A"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/act2/level_c.json"), "C"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/readme.md"), "not a text resource"));
        // A real file, so a path that escaped would find something to read.
        ASSERT_TRUE(fs.WriteTextDurable(outside.File("secret.json"), "secret"));
        Resources::SetRoot(root.Path());
    }
    void TearDown() override { Resources::SetRoot(""); }

    engine::test::TempDir root;
    engine::test::TempDir outside;
};

TEST_F(ResourcesTest, LoadsByExtensionlessPathPreferringJson) {
    std::string text;
    ASSERT_TRUE(Resources::LoadText("RawData/levels_desc", text));
    EXPECT_EQ(text, "{\"json\":1}");
    ASSERT_TRUE(Resources::LoadText("RawData/notes", text));
    EXPECT_EQ(text, "notes");
    ASSERT_TRUE(Resources::LoadText("RawData/map.lcfg", text));
    EXPECT_EQ(text, "exact");
    EXPECT_TRUE(Resources::Exists("RawData/Levels/level_a"));
    EXPECT_FALSE(Resources::Exists("RawData/missing"));
    EXPECT_FALSE(Resources::Exists("RawData/Levels")); // a folder is not a text
    text = "kept";
    EXPECT_FALSE(Resources::LoadText("RawData/missing", text));
    EXPECT_EQ(text, "kept");
}

TEST_F(ResourcesTest, LoadAllTextsWalksSubfoldersSortedByName) {
    // Only three come back because readme.md has neither text extension. Each path is relative to
    // the listed folder, as in act2/level_c.
    const auto all = Resources::LoadAllTexts("RawData/Levels");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "level_a");
    EXPECT_EQ(all[0].text, "A");
    EXPECT_EQ(all[1].name, "level_b");
    EXPECT_EQ(all[2].name, "level_c");
    EXPECT_EQ(all[2].path, "act2/level_c");
    EXPECT_EQ(Resources::LoadAllTexts("RawData/Levels/").size(), 3u);
    EXPECT_TRUE(Resources::LoadAllTexts("RawData/Nothing").empty());
}

// A text that is there but cannot be read is named in the log with what stands there (a
// missing one is simply absent); with nothing else to read the text is not found.
TEST_F(ResourcesTest, ATextThatIsThereButCannotBeReadIsNamed) {
    namespace fs = std::filesystem;
    const fs::path file = root.File("RawData/spells.json");
    // Each entry pairs the wording expected at the end of the warning with a function that creates
    // that kind of file. A plain open of a named pipe for reading blocks until there is a writer,
    // so the kind has to be known beforehand. The /dev/null link is judged by its target.
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directories(file); }},
        {"a device", [&] { fs::create_symlink("/dev/null", file); }},
        {"a link to nothing", [&] { fs::create_symlink(file.string() + ".gone", file); }},
    };
    for (const auto& [kind, lay] : kinds) {
        SCOPED_TRACE(kind);
        // mkfifo and create_symlink fail if the name is taken; remove_all deletes a link, not its
        // target.
        fs::remove_all(file);
        lay();
        WarningLines log;
        std::string text = "kept";
        EXPECT_FALSE(Resources::LoadText("RawData/spells", text));
        EXPECT_EQ(text, "kept");
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_EQ(log.warnings[0], "[Resources] resource 'RawData/spells' cannot be read: '" + file.string() + "' is " + kind);
        // A map file of a listed folder is named the same way.
        fs::remove_all(root.File("RawData/Levels/level_d.json"));
        // A folder is left out here because the listing walks into subfolders.
        if (std::string(kind) != "a folder") {
            // The rename moves the pipe or link itself, so the same kind of file now stands in the
            // listed folder.
            fs::rename(file, root.File("RawData/Levels/level_d.json"));
            log.warnings.clear();
            EXPECT_EQ(Resources::LoadAllTexts("RawData/Levels").size(), 3u);
            ASSERT_EQ(log.warnings.size(), 1u);
            EXPECT_NE(log.warnings[0].find("'RawData/Levels/level_d' cannot be read"), std::string::npos);
            fs::remove_all(root.File("RawData/Levels/level_d.json"));
        }
    }
    fs::remove_all(file);
    WarningLines log;
    std::string text;
    EXPECT_FALSE(Resources::LoadText("RawData/spells", text));
    EXPECT_TRUE(log.warnings.empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // The outside folder is a sibling of the root: reachable only by climbing out.
    const std::string escape = "../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/secret";
    // The last entry gives its length of 8 because a plain literal would end at the NUL and test
    // only "Raw". Single dots, doubled slashes and backslashes are refused even where the tidied
    // path would stay inside the root.
    const std::string refused[] = {escape, outside.Path() + "/secret", "RawData/../../x", "RawData/./notes",
                                   "RawData//notes", "RawData\\notes", "", "/", std::string("Raw\0Data", 8)};
    for (const auto& path : refused) {
        std::string text = "kept";
        EXPECT_FALSE(Resources::LoadText(path, text)) << path;
        EXPECT_EQ(text, "kept");
        EXPECT_FALSE(Resources::Exists(path)) << path;
        EXPECT_TRUE(Resources::LoadAllTexts(path).empty()) << path;
    }
    // A trailing slash is allowed, and two dots matter only as a whole path component, not inside
    // a name such as a..b.
    EXPECT_TRUE(engine::IsSafeRelativePath("RawData/Waves/"));
    EXPECT_TRUE(engine::IsSafeRelativePath("a..b/c.json"));
}

TEST(ResourcesRoot, DefaultsToTheBuildResourcesFolder) {
    Resources::SetRoot("/somewhere/else/");
    // Root reports the path without its trailing slash.
    EXPECT_EQ(Resources::Root(), "/somewhere/else");
    Resources::SetRoot("");
    EXPECT_EQ(Resources::Root(), GLV_RESOURCES_DIR);
}

} // namespace
