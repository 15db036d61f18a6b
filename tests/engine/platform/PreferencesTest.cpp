/*
 * Checks an integer and string store kept in preferences.json. Changes reach the file without a
 * call to Save, so ResetForTests on the same folder stands for a restart and reads back what is on
 * disk. A failed write keeps the value in memory, and Save tries again. The fixture gives each
 * test its own folder.
 */
#include "engine/platform/Preferences.h"

#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"

namespace {

using engine::FileSystem;
using engine::Preferences;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::ResetForTests(dir.Path()); }
    void TearDown() override { Preferences::ResetForTests(""); }

    std::string FileText() {
        std::string text;
        FileSystem::Real().ReadText(dir.File("preferences.json"), text);
        return text;
    }

    engine::test::TempDir dir;
};

TEST_F(PreferencesTest, ValuesPersistAcrossReload) {
    // Reading with a default does not store it, so HasKey stays false.
    EXPECT_EQ(Preferences::GetInt("Glintvane_Vibration", 1), 1);
    EXPECT_FALSE(Preferences::HasKey("Glintvane_Vibration"));
    Preferences::SetInt("Glintvane_Vibration", 0);
    // The smallest int is spelled this way because 2147483648 does not fit an int literal.
    Preferences::SetInt("Glintvane_ScreenShake", -2147483647 - 1);
    Preferences::SetString("velsdk_sample.user", "Ведьма");

    Preferences::ResetForTests(dir.Path()); // as after a restart
    EXPECT_TRUE(Preferences::HasKey("Glintvane_Vibration"));
    EXPECT_EQ(Preferences::GetInt("Glintvane_Vibration", 1), 0);
    EXPECT_EQ(Preferences::GetInt("Glintvane_ScreenShake", 1), -2147483647 - 1);
    EXPECT_EQ(Preferences::GetString("velsdk_sample.user"), "Ведьма");

    Preferences::DeleteKey("Glintvane_Vibration");
    // The reload would bring the key back if the deletion had reached only memory.
    Preferences::ResetForTests(dir.Path());
    EXPECT_FALSE(Preferences::HasKey("Glintvane_Vibration"));
    EXPECT_TRUE(Preferences::HasKey("Glintvane_ScreenShake"));

    Preferences::DeleteAll();
    Preferences::ResetForTests(dir.Path());
    EXPECT_FALSE(Preferences::HasKey("Glintvane_ScreenShake"));
    EXPECT_FALSE(Preferences::HasKey("velsdk_sample.user"));
}

TEST_F(PreferencesTest, AKeyHoldsOneValueAndWrongKindsReadAsDefault) {
    // Writing a string replaces the integer under the same key. A value of the other kind is not
    // converted; the caller's default comes back.
    Preferences::SetInt("k", 5);
    EXPECT_EQ(Preferences::GetString("k", "d"), "d");
    Preferences::SetString("k", "text");
    EXPECT_EQ(Preferences::GetInt("k", 7), 7);
    EXPECT_EQ(Preferences::GetString("k"), "text");
}

TEST_F(PreferencesTest, DamagedOrForeignFileContentIsIgnored) {
    for (const char* text : {"{\"a\":", "[1,2]", "\xff\xfe"}) {
        ASSERT_TRUE(FileSystem::Real().WriteTextDurable(dir.File("preferences.json"), text));
        Preferences::ResetForTests(dir.Path());
        EXPECT_FALSE(Preferences::HasKey("a")) << text;
        Preferences::SetInt("a", 1); // rewrites the file whole
        engine::Json document;
        ASSERT_TRUE(engine::JsonTryParse(FileText(), document, nullptr));
        // Comparing the whole document shows that nothing of the old content is left.
        EXPECT_EQ(document, engine::Json::parse(R"({"a":1})"));
    }
    // Values of other kinds and integers out of range are not read back as ints.
    ASSERT_TRUE(FileSystem::Real().WriteTextDurable(dir.File("preferences.json"),
                                                    R"({"f":1.5,"big":4294967296,"neg":-1,"obj":{}})"));
    Preferences::ResetForTests(dir.Path());
    // Here 1.5 is not truncated, unlike in a JSON record. Further down, 4294967296 is 2^32 and
    // would narrow to 0, so getting the default 9 shows that the range is checked.
    EXPECT_EQ(Preferences::GetInt("f", 9), 9);
    EXPECT_FALSE(Preferences::HasKey("obj"));
    EXPECT_EQ(Preferences::GetInt("big", 9), 9);
    EXPECT_EQ(Preferences::GetInt("neg", 9), -1);
}

TEST_F(PreferencesTest, FailedWriteIsRetriedBySave) {
    // Only AtomicReplace is overridden, the call through which preferences are written.
    struct Flaky : FileSystem {
        bool fail = true;
        bool AtomicReplace(const std::string& path, const std::string& text) override {
            return !fail && FileSystem::AtomicReplace(path, text);
        }
    } flaky;
    Preferences::ResetForTests(dir.Path(), &flaky);
    Preferences::SetInt("Glintvane_Vibration", 0);
    EXPECT_EQ(Preferences::GetInt("Glintvane_Vibration", 1), 0); // kept in memory
    EXPECT_FALSE(Preferences::Save());
    EXPECT_FALSE(FileSystem::Real().Exists(dir.File("preferences.json")));

    flaky.fail = false;
    EXPECT_TRUE(Preferences::Save());
    // Reloads without flaky, so the value has to come from the file and not from memory.
    Preferences::ResetForTests(dir.Path());
    EXPECT_EQ(Preferences::GetInt("Glintvane_Vibration", 1), 0);
}

} // namespace
