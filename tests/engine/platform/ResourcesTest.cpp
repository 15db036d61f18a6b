#include "engine/platform/Resources.h"

#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PathRules.h"

namespace {

using engine::FileSystem;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& fs = FileSystem::Real();
        ASSERT_TRUE(fs.CreateDirectories(root.File("RawData/Levels/act2")));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/levels_desc.json"), "{\"json\":1}"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/levels_desc.txt"), "txt"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/notes.txt"), "notes"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/map.lcfg"), "exact"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/level_b.json"), "B"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/level_a.json"), "A"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/act2/level_c.json"), "C"));
        ASSERT_TRUE(fs.WriteTextDurable(root.File("RawData/Levels/readme.md"), "not a text resource"));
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

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // The outside folder is a sibling of the root: reachable only by climbing out.
    const std::string escape = "../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/secret";
    const std::string refused[] = {escape, outside.Path() + "/secret", "RawData/../../x", "RawData/./notes",
                                   "RawData//notes", "RawData\\notes", "", "/", std::string("Raw\0Data", 8)};
    for (const auto& path : refused) {
        std::string text = "kept";
        EXPECT_FALSE(Resources::LoadText(path, text)) << path;
        EXPECT_EQ(text, "kept");
        EXPECT_FALSE(Resources::Exists(path)) << path;
        EXPECT_TRUE(Resources::LoadAllTexts(path).empty()) << path;
    }
    EXPECT_TRUE(engine::IsSafeRelativePath("RawData/Waves/"));
    EXPECT_TRUE(engine::IsSafeRelativePath("a..b/c.json"));
}

TEST(ResourcesRoot, DefaultsToTheBuildResourcesFolder) {
    Resources::SetRoot("/somewhere/else/");
    EXPECT_EQ(Resources::Root(), "/somewhere/else");
    Resources::SetRoot("");
    EXPECT_EQ(Resources::Root(), GLV_RESOURCES_DIR);
}

} // namespace
