// A change spanning save files lands as one commit: nothing reaches the disk before it
// finishes, a failure while the process lives puts back what was written, and a record
// a kill left behind is completed by the next load. (The kills themselves:
// tests/sdk/SaveCrashPointTest.cpp.)

#include "services/SaveCommit.h"

#include <gtest/gtest.h>

#include "../support/LogCapture.h"
#include "ServiceTestSupport.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

class SaveCommitTest : public ServiceTestBase {
protected:
    ScratchDir Dir;
    FaultyFileSystem Fs;

    std::unique_ptr<SaveService> Loaded() {
        auto service = std::make_unique<SaveService>(Dir.Path(), &Fs, Clock());
        service->LoadAll();
        return service;
    }
    std::string ProfileFile() const { return Dir.File("save_slot_0.json"); }
    std::string SettingsFile() const { return Dir.File("global_settings.json"); }
    std::string SnapshotFile() const { return Dir.File("battle_snapshot.json"); }
    std::string RecordFile() const { return Dir.File(SaveCommit::RecordFileName); }
};

TEST_F(SaveCommitTest, WritesJoinTheOpenCommitAndLandWhenItFinishes) {
    auto service = Loaded();
    const std::string profileBefore = ReadAll(ProfileFile());
    EventRecorder<SaveCompletedEvent> saves;
    std::vector<std::string> notices;
    service->OnAccountDataSaved.Subscribe([&](const std::string& r) { notices.push_back(r); });
    {
        SaveCommit commit(*service);
        service->Profile().orbs = 40;
        EXPECT_TRUE(service->SaveProfile());
        {
            SaveCommit inner(*service);  // joins: the outer one decides
            service->GlobalSettings().pendingPurchasedOrbs = 3;
            EXPECT_TRUE(service->SaveGlobalSettings());
            EXPECT_TRUE(inner.Finish());
        }
        EXPECT_EQ(SaveCommit::Covering(ProfileFile()), &commit);
        EXPECT_EQ(SaveCommit::Covering(Dir.File("sub/save_slot_0.json")), nullptr);
        EXPECT_EQ(ReadAll(ProfileFile()), profileBefore) << "nothing on disk before the commit finishes";
        EXPECT_TRUE(saves.Events.empty());
        EXPECT_TRUE(notices.empty());
        EXPECT_TRUE(commit.Finish());
    }
    ASSERT_EQ(saves.Events.size(), 2u);
    EXPECT_TRUE(saves.Events[0].Success && saves.Events[1].Success);
    EXPECT_EQ(notices, (std::vector<std::string>{"profile", "global_settings"}));
    EXPECT_FALSE(FileExists(RecordFile()));
    EXPECT_TRUE(FilesStartingWith(Dir.Path(), "save_slot_0.json.").empty()) << "no backup left";
    auto reloaded = Loaded();
    EXPECT_EQ(reloaded->Profile().orbs, 40);
    EXPECT_EQ(reloaded->GlobalSettings().pendingPurchasedOrbs, 3);

    // A commit dropped unfinished writes nothing and says so.
    saves.Events.clear();
    {
        SaveCommit dropped(*reloaded);
        reloaded->Profile().orbs = 41;
        reloaded->SaveProfile();
    }
    ASSERT_EQ(saves.Events.size(), 1u);
    EXPECT_FALSE(saves.Events[0].Success);
    EXPECT_EQ(Loaded()->Profile().orbs, 40);
}

TEST_F(SaveCommitTest, AFailureWhileTheProcessLivesPutsBackWhatWasWritten) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> failWrite;
        std::function<bool(const std::string&, const std::string&)> failMove;
    };
    const std::vector<Case> cases = {
        {"the second file's text", [](const std::string& p) { return EndsWith(p, "global_settings.json.tmp"); }, nullptr},
        {"the second file's move into place", nullptr,
         [](const std::string& from, const std::string&) { return EndsWith(from, "global_settings.json.tmp"); }},
        {"the record", [](const std::string& p) { return EndsWith(p, "save_commit.json.tmp"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = Loaded();
        service->Profile().orbs = 30;
        ASSERT_TRUE(service->SaveProfile());
        const std::string profileBefore = ReadAll(ProfileFile());
        const std::string settingsBefore = ReadAll(SettingsFile());
        Fs.FailWrite = c.failWrite;
        Fs.FailMove = c.failMove;
        SaveCommit commit(*service);
        service->Profile().orbs = 31;
        service->SaveProfile();
        EXPECT_FALSE(commit.Finish());
        Fs.FailWrite = nullptr;
        Fs.FailMove = nullptr;
        EXPECT_EQ(ReadAll(ProfileFile()), profileBefore);
        EXPECT_FALSE(FileExists(RecordFile()));
        EXPECT_EQ(Loaded()->Profile().orbs, 30);
        if (FileExists(SettingsFile())) {
            EXPECT_EQ(ReadAll(SettingsFile()), settingsBefore);
        }
    }
}

TEST_F(SaveCommitTest, ARecordLeftByAKillIsCompletedBeforeAnythingIsRead) {
    {
        auto service = Loaded();
        BattleSnapshotData snapshot;
        snapshot.levelId = "h_1";
        ASSERT_TRUE(service->SaveBattleSnapshot(snapshot));
    }
    ProfileSaveData won = ProfileSaveData::CreateNewDefault();
    won.orbs = 77;
    won.completedLevelsNormal = {"h_1"};
    SaveCommitRecord record;
    record.writes.push_back({"save_slot_0.json", engine::JsonToText(won, true)});
    record.removes.push_back("battle_snapshot.json");
    const std::string text = engine::JsonToText(record, false);
    // Written and read back, the record gives the same text.
    SaveCommitRecord read;
    ASSERT_TRUE(engine::JsonFromText(text, read));
    EXPECT_EQ(engine::JsonToText(read, false), text);
    WriteAll(RecordFile(), text);

    LogCapture log;
    auto service = Loaded();
    EXPECT_EQ(log.Warnings("Completed a save that was cut off (1 files written, 1 removed)."), 1);
    EXPECT_EQ(service->Profile().orbs, 77);
    EXPECT_FALSE(service->HasActiveBattleSnapshot());
    EXPECT_FALSE(FileExists(SnapshotFile()));
    EXPECT_FALSE(FileExists(RecordFile()));
}

TEST_F(SaveCommitTest, ARecordThatNamesAnythingButAFileOfTheFolderIsDropped) {
    auto first = Loaded();
    first->Profile().orbs = 12;
    ASSERT_TRUE(first->SaveProfile());
    const std::string profileBefore = ReadAll(ProfileFile());
    for (const std::string text :
         {R"({"writes":[{"file":"../escaped.json","text":"{}"}]})", R"({"writes":[{"file":"sub/x.json","text":"{}"}]})",
          R"({"removes":["/etc/hostname"]})", R"({"removes":[".."]})", R"({"writes":[{"file":"save_commit.json","text":"{}"}]})",
          "{not json", "[]"}) {
        SCOPED_TRACE(text);
        WriteAll(RecordFile(), text);
        auto service = Loaded();
        EXPECT_EQ(service->Profile().orbs, 12);
        EXPECT_EQ(ReadAll(ProfileFile()), profileBefore);
        EXPECT_FALSE(FileExists(RecordFile()));
        EXPECT_FALSE(FileExists(Dir.File("../escaped.json")));
    }
}

}  // namespace
}  // namespace gv::test
