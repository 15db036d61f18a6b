// A change spanning save files lands as one commit: nothing reaches the disk before it
// finishes, a failure while the process lives puts back what was written, and a record
// a kill left behind is completed by the next load. (The kills themselves:
// tests/sdk/SaveCrashPointTest.cpp.)

#include "services/SaveCommit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

// The commit backs up every file it writes, even one whose text it leaves as it was: the
// put-back after a later file fails must find that backup, or it would delete the file.
TEST_F(SaveCommitTest, AFailedCommitKeepsAFileItWroteWithTheSameText) {
    auto service = Loaded();
    service->Profile().orbs = 30;
    ASSERT_TRUE(service->SaveProfile());
    const std::string profileBefore = ReadAll(ProfileFile());
    const std::string settingsBefore = ReadAll(SettingsFile());
    Fs.FailWrite = [](const std::string& p) { return EndsWith(p, "global_settings.json.tmp"); };
    {
        SaveCommit commit(*service);
        service->SaveProfile();  // the profile as it is on disk; the settings take a new stamp
        EXPECT_FALSE(commit.Finish());
    }
    Fs.FailWrite = nullptr;
    EXPECT_EQ(ReadAll(ProfileFile()), profileBefore);
    EXPECT_EQ(ReadAll(SettingsFile()), settingsBefore);
    EXPECT_FALSE(FileExists(RecordFile()));
    EXPECT_EQ(Loaded()->Profile().orbs, 30);
}

// Files other than the save layer's and the ledger's (the store's catalog cache, say) are
// never part of a commit: they are written on their own, and a record never names them.
TEST_F(SaveCommitTest, ACommitCarriesOnlyTheSaveFilesAndTheLedgers) {
    auto service = Loaded();
    SaveCommit commit(*service);
    for (const std::string_view name : SaveCommit::CarriedFiles) EXPECT_EQ(SaveCommit::Covering(Dir.File(std::string(name))), &commit) << name;
    for (const std::string name : {"velsdk_store_cache_0123abcd.json", "preferences.json", "notes.txt"})
        EXPECT_EQ(SaveCommit::Covering(Dir.File(name)), nullptr) << name;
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

// A record the game did not write (it names files no commit carries, names one twice, is
// far longer than any commit, cannot be read, or is not a file) is refused before a single
// file is touched: kept aside for a look, logged, and saving goes on at once and at every
// later start. A record of the carried files, the ledger's among them, is settled.
TEST_F(SaveCommitTest, HandMadeRecordsAreRefusedAndSavingGoesOn) {
    auto writes = [](size_t count, const std::function<std::string(size_t)>& name) {
        SaveCommitRecord record;
        for (size_t i = 0; i < count; ++i) record.writes.push_back({name(i), "{}"});
        return engine::JsonToText(record, false);
    };
    struct Case {
        const char* name;
        std::function<void(const std::string& recordPath)> plant;
    };
    const std::vector<Case> cases = {
        {"a foreign name", [&](const std::string& at) { WriteAll(at, writes(1, [](size_t) { return "notes.txt"; })); }},
        {"a 255-character name", [&](const std::string& at) { WriteAll(at, writes(1, [](size_t) { return std::string(250, 'a') + ".json"; })); }},
        {"20 000 writes", [&](const std::string& at) {
             WriteAll(at, writes(20000, [](size_t i) { return "junk_" + std::to_string(i) + ".json"; }));
         }},
        {"20 000 writes of the profile", [&](const std::string& at) { WriteAll(at, writes(20000, [](size_t) { return "save_slot_0.json"; })); }},
        {"a file removed twice", [](const std::string& at) { WriteAll(at, R"({"removes":["battle_snapshot.json","battle_snapshot.json"]})"); }},
        {"a folder", [](const std::string& at) { std::filesystem::create_directories(at + "/inside"); }},
        {"a dangling link", [](const std::string& at) { std::filesystem::create_symlink("nowhere.json", at); }},
        {"a record that cannot be read", [&](const std::string& at) {
             WriteAll(at, writes(1, [](size_t) { return "save_slot_0.json"; }));
             Fs.FailRead = [at](const std::string& p) { return p == at; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directories(Dir.Path());
        {
            auto first = Loaded();
            first->Profile().orbs = 12;
            ASSERT_TRUE(first->SaveProfile());
        }
        const std::string profileBefore = ReadAll(ProfileFile());
        c.plant(RecordFile());
        Fs.Steps.clear();
        LogCapture log;
        auto service = Loaded();
        Fs.FailRead = nullptr;
        EXPECT_EQ(log.Errors("Refused a save commit record"), 1);
        EXPECT_EQ(log.Errors("could not be completed"), 0);
        EXPECT_EQ(service->Profile().orbs, 12);
        EXPECT_EQ(ReadAll(ProfileFile()), profileBefore) << "nothing of the record was obeyed";
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(RecordFile())));
        EXPECT_EQ(FilesStartingWith(Dir.Path(), "save_commit.json.corrupt-").size(), 1u) << "kept aside";
        EXPECT_EQ(std::count_if(Fs.Steps.begin(), Fs.Steps.end(),
                                [](const std::string& step) {
                                    return step.find("junk_") != std::string::npos || step.find("aaaa") != std::string::npos ||
                                           step.find("notes") != std::string::npos;
                                }),
                  0)
            << "a file the record names was touched";
        // This session saves, and so does the next.
        service->Profile().orbs = 13;
        EXPECT_TRUE(service->SaveProfile());
        BattleSnapshotData snapshot;
        snapshot.levelId = "h_1";
        EXPECT_TRUE(service->SaveBattleSnapshot(snapshot));
        service.reset();
        EXPECT_EQ(Loaded()->Profile().orbs, 13);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path())) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), 4u) << "the three saves and the record kept aside, no junk";
    }

    // The ledger's files are carried: a record naming them is settled like any other.
    SaveCommitRecord record;
    record.writes.push_back({"velsdk_tx_ledger.json", R"({"walletTimestampUtcMs":5})"});
    record.removes.push_back("velsdk_pending_purchases.json");
    WriteAll(Dir.File("velsdk_pending_purchases.json"), "[]");
    WriteAll(RecordFile(), engine::JsonToText(record, false));
    Loaded();
    EXPECT_EQ(ReadAll(Dir.File("velsdk_tx_ledger.json")), R"({"walletTimestampUtcMs":5})");
    EXPECT_FALSE(FileExists(Dir.File("velsdk_pending_purchases.json")));
    EXPECT_FALSE(FileExists(RecordFile()));
}

}  // namespace
}  // namespace gv::test
