/*
 * Runs the save service against a scratch folder and checks what it leaves in memory, on disk, in
 * events and in the log. A test usually changes data through one service, saves, and loads through
 * a fresh one on the same folder, so a value counts as saved once it has come back from disk.
 * Faults come from files planted in the folder by hand and from hooks on a file system object that
 * the services share. A hook stays in force until the test replaces or clears it, and it also
 * applies to services made later for reading back.
 */
#include "services/SaveService.h"

#include <algorithm>
#include <functional>

#include "engine/platform/Clock.h"
#include "engine/platform/Json.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "../support/LogCapture.h"

namespace gv::test {
namespace {

// GoogleTest builds a new fixture for each test, so no files or hooks carry over between tests.
// Within one test, every service made here works on the same folder, and a second service stands
// for the game being started again.
class SaveServiceTest : public ServiceTestBase {
protected:
    ScratchDir Dir;
    // Passed to the services by address, so a hook set or a step list cleared after a service was
    // made still takes effect on it. As a fixture member it outlives the services that the test
    // bodies create.
    FaultyFileSystem Fs;

    // Returns a service that has read nothing yet, for tests that must subscribe to an event or
    // set a limit before LoadAll runs.
    std::unique_ptr<SaveService> Make() { return std::make_unique<SaveService>(Dir.Path(), &Fs, Clock()); }
    // Loading is not read-only: in an empty folder it writes the new game and the settings. Tests
    // that count writes or steps therefore load first and start counting afterwards.
    std::unique_ptr<SaveService> Loaded() {
        auto service = Make();
        service->LoadAll();
        return service;
    }
    // The file names are spelled out here and not taken from the SaveService constants, so a
    // changed name, which would leave existing saves unfound, makes these tests fail.
    std::string ProfileFile() const { return Dir.File("save_slot_0.json"); }
    std::string SettingsFile() const { return Dir.File("global_settings.json"); }
    std::string SnapshotFile() const { return Dir.File("battle_snapshot.json"); }
};

TEST_F(SaveServiceTest, FirstLoadWritesNewGameWithoutAccountNotice) {
    auto service = Make();
    std::vector<std::string> notices;
    // Subscribed before LoadAll, because the load itself writes files and a notice raised by those
    // writes would otherwise go unseen.
    service->OnAccountDataSaved.Subscribe([&](const std::string& r) { notices.push_back(r); });
    service->LoadAll();

    const auto& p = service->Profile();
    EXPECT_EQ(p.orbs, 5);
    EXPECT_EQ(p.heroLevel, 0);
    EXPECT_EQ(p.currentExp, 0);
    EXPECT_EQ(p.nextLevelExp, 30);
    EXPECT_EQ(p.GetSpellLevel(MagicSchool::Fire, 1), 1);
    EXPECT_EQ(p.unlockedLevels, std::vector<std::string>{"h_1"});
    EXPECT_TRUE(notices.empty());
    // The stamp stays 0 after the first write: a new game created by loading is not an account
    // save, and must not look newer than one.
    EXPECT_EQ(service->GlobalSettings().accountSavedAtUtcMs, 0);
    EXPECT_FALSE(service->IsCloudSaveSuppressed());

    // Pretty JSON, version 1, no side files, nothing kept aside.
    const std::string text = ReadAll(ProfileFile());
    // The line break, four spaces and trailing comma tie this to the indented form. Compact text
    // would hold the same value and still fail.
    EXPECT_NE(text.find("\n    \"schemaVersion\": 1,"), std::string::npos) << text;
    EXPECT_TRUE(FileExists(SettingsFile()));
    EXPECT_FALSE(FileExists(ProfileFile() + ".tmp"));
    EXPECT_FALSE(FileExists(ProfileFile() + ".bak"));
    EXPECT_TRUE(FilesStartingWith(Dir.Path(), "save_slot_0.json.corrupt").empty());
    // Days are whole UTC days since the epoch, found by integer division: 1772366400000 ms /
    // 86400000 gives day 20513, whatever the hour.
    EXPECT_EQ(service->GlobalSettings().retentionDaysUtc, std::vector<int64_t>{NowMs / 86400000});
    EXPECT_TRUE(service->GlobalSettings().slotSummary.isUsed);
}

// The inner block destroys the first service before the second one loads, so the values checked
// below can only have travelled through the files.
TEST_F(SaveServiceTest, ProgressAndSettingsSurviveARestart) {
    {
        auto service = Loaded();
        auto& p = service->Profile();
        p.orbs = 321;
        p.AddExp(100);
        p.SetSpellLevel(2, 11, 3);
        p.MarkLevelCompleted("h_2", GameMode::Elemental);
        p.MarkHelpTopicShown(7);
        service->GlobalSettings().SetChallengeRecord("ch_f_1", 17, 2);
        service->GlobalSettings().pendingPurchasedOrbs = 9;
        ASSERT_TRUE(service->SaveProfile());
        ASSERT_TRUE(service->SaveGlobalSettings());
    }
    auto service = Loaded();
    const auto& p = service->Profile();
    EXPECT_EQ(p.orbs, 321);
    // AddExp(100) passes the first threshold of 30 and one more, giving level 2, yet currentExp
    // still reads 100. Experience is a running total, and levelling up does not subtract from it.
    EXPECT_EQ(p.currentExp, 100);
    EXPECT_EQ(p.heroLevel, 2);
    EXPECT_EQ(p.GetSpellLevel(2, 11), 3);
    EXPECT_TRUE(p.IsLevelCompleted("h_2", GameMode::Elemental));
    EXPECT_TRUE(p.HasShownHelpTopic(7));
    ASSERT_NE(service->GlobalSettings().GetChallengeRecord("ch_f_1"), nullptr);
    EXPECT_EQ(service->GlobalSettings().GetChallengeRecord("ch_f_1")->bestWave, 17);
    EXPECT_EQ(service->GlobalSettings().pendingPurchasedOrbs, 9);
    // The test never sets the summary itself. Saving copies the hero level from the profile into
    // the settings, so the two files agree.
    EXPECT_EQ(service->GlobalSettings().slotSummary.heroLevel, 2);
}

// A file with nothing but white space counts as absent, not as damaged: the backup is used, one
// recovery line is logged, and no parse warning appears.
TEST_F(SaveServiceTest, BlankMainFileFallsBackToBackupSilently) {
    for (const std::string blank : {"", "  \n\t \r\n"}) {
        WriteAll(ProfileFile(), blank);
        WriteAll(ProfileFile() + ".bak", R"({"orbs": 77, "heroLevel": 2})");
        LogCapture log;
        auto service = Loaded();
        EXPECT_EQ(service->Profile().orbs, 77);
        EXPECT_EQ(log.Warnings("Failed parsing"), 0);
        EXPECT_EQ(log.Warnings("Recovered 'save_slot_0.json' from backup file."), 1);
        // The backup stays until the next profile save replaces both.
        ASSERT_TRUE(service->SaveProfile());
        // With the backup gone, the 77 read next must come from the main file, which shows that
        // the save replaced the blank one. The call returns false without an error if the save has
        // already removed the backup.
        std::filesystem::remove(ProfileFile() + ".bak");
        EXPECT_EQ(Loaded()->Profile().orbs, 77) << "blank=" << blank.size();
    }
}

// When neither the main file nor the backup yields a profile, the player gets a new game, but both
// files are renamed and kept byte for byte so that their content is not lost.
TEST_F(SaveServiceTest, UnreadableProfileAndBackupAreKeptAsideAndGiveANewGame) {
    struct Case {
        const char* name;
        std::string main;
        std::string bak;  // empty: no backup file
        bool parseWarning;
    };
    // The cases differ in where reading stops: text that is not JSON, JSON cut short, valid JSON
    // with a value of the wrong type, an empty file, and valid JSON whose root is not an object.
    // Only the empty file passes without a parse warning.
    const std::vector<Case> cases = {
        {"garbage", "\x01\x02 not json", "", true},
        {"truncated", R"({"orbs": 900, "heroLevel": 4, "spellLe)", "", true},
        {"wrong type", R"({"orbs": "lots"})", R"({"orbs": [1]})", true},
        {"empty", "", "", false},
        {"array root", "[1,2,3]", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, since files kept aside by an earlier case would be
        // counted by the exact checks below.
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directories(Dir.Path());
        WriteAll(ProfileFile(), c.main);
        if (!c.bak.empty()) WriteAll(ProfileFile() + ".bak", c.bak);
        LogCapture log;
        auto service = Loaded();
        EXPECT_EQ(service->Profile().orbs, 5);
        EXPECT_EQ(service->Profile().GetSpellLevel(MagicSchool::Fire, 1), 1);
        EXPECT_EQ(log.Warnings("Failed parsing") > 0, c.parseWarning);

        const auto kept = FilesStartingWith(Dir.Path(), "save_slot_0.json.corrupt-");
        // This includes the empty main file. With a usable backup it is passed over quietly, but
        // here no backup helps, so it is set aside like the damaged ones.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadAll(Dir.File(kept[0])), c.main);
        const auto keptBak = FilesStartingWith(Dir.Path(), "save_slot_0.json.bak.corrupt-");
        ASSERT_EQ(keptBak.size(), c.bak.empty() ? 0u : 1u);
        if (!c.bak.empty()) {
            EXPECT_EQ(ReadAll(Dir.File(keptBak[0])), c.bak);
        }
        // The new game was written over the unreadable file.
        EXPECT_EQ(Make()->Profile().orbs, 5);
        EXPECT_EQ(Loaded()->Profile().orbs, 5);
    }
}

TEST_F(SaveServiceTest, UnreadableSettingsAreKeptAsideAndReplaced) {
    WriteAll(SettingsFile(), "{\"showAds\": false,");
    auto service = Loaded();
    // The broken text says false, but the default true is what loads: nothing is salvaged from a
    // file that does not parse as a whole.
    EXPECT_TRUE(service->GlobalSettings().showAds);
    const auto kept = FilesStartingWith(Dir.Path(), "global_settings.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadAll(Dir.File(kept[0])), "{\"showAds\": false,");
}

// Files that parse but hold missing, null or out-of-range values are repaired in place of being
// rejected, so the 40 orbs survive next to the bad fields.
TEST_F(SaveServiceTest, LoadRepairsProfileAndSettings) {
    WriteAll(ProfileFile(), R"({"schemaVersion": 3, "orbs": 40, "spellLevels": [{"school": 1, "spellType": 1, "level": 0}],
        "unlockedLevels": ["h_2"], "completedLevelsNormal": null, "shownHelpTopicIds": null, "unknownKey": 5})");
    WriteAll(SettingsFile(), R"({"slotSummary": null, "retentionDaysUtc": null, "challengeBestScores": null,
        "languageType": 9, "bgmVolume": 1.7, "sfxVolume": -2, "showAds": false})");
    LogCapture log;
    auto service = Loaded();
    const auto& p = service->Profile();
    EXPECT_EQ(p.orbs, 40);
    // The file gives this spell level 0. Loading raises it to 1, the level a new game starts with.
    EXPECT_EQ(p.GetSpellLevel(MagicSchool::Fire, 1), 1);
    // The first level is added when the list lacks it, and it goes at the end, so the order found
    // in the file is kept.
    EXPECT_EQ(p.unlockedLevels, (std::vector<std::string>{"h_2", "h_1"}));
    EXPECT_TRUE(p.completedLevelsNormal.empty());
    // Null lists, an unknown key and a schema version of 3 are all accepted without a warning,
    // which means the log cannot be used to tell that a repair took place.
    EXPECT_EQ(log.Warnings(), 0);

    EXPECT_EQ(GameConfig::Language(), LanguageType::English);
    // Volumes are held to the range 0 to 1: 1.7 becomes 1, and -2 below becomes 0. A language of 9
    // falls back to English.
    EXPECT_FLOAT_EQ(GameConfig::BgmVolume(), 1.0f);
    EXPECT_FLOAT_EQ(GameConfig::SfxVolume(), 0.0f);
    EXPECT_FALSE(GameConfig::ShowAds());
    // The record keeps what the file said; only the runtime copy is clamped.
    EXPECT_EQ(service->GlobalSettings().languageType, 9);
    // A second start still sees 9, so nothing the first load wrote replaced the stored value with
    // the runtime fallback.
    EXPECT_EQ(Loaded()->GlobalSettings().languageType, 9);
    EXPECT_TRUE(service->GlobalSettings().slotSummary.isUsed);
}

TEST_F(SaveServiceTest, StaleInBattleFlagIsClearedWhenTheSnapshotIsGone) {
    // The settings claim a battle in progress while no snapshot file exists. Without the check at
    // load, the game would offer to resume a battle it cannot read.
    WriteAll(SettingsFile(), R"({"slotSummary": {"isInBattle": true, "activeLevelId": "h_3"}})");
    auto service = Loaded();
    EXPECT_FALSE(service->GlobalSettings().slotSummary.isInBattle);
    EXPECT_FALSE(service->HasActiveBattleSnapshot());
}

// The snapshot names its own level and mode, so the summary in the settings can be rebuilt from
// it. The last case shows the limit: a snapshot that does not parse offers nothing.
TEST_F(SaveServiceTest, ASnapshotThatLoadsIsOfferedWhenTheSettingsThatNameItAreLost) {
    struct Case {
        const char* name;
        std::function<void(const std::string& settings)> damage;
        bool snapshotReadable;
    };
    const std::vector<Case> cases = {
        {"empty", [](const std::string& f) { WriteAll(f, ""); }, true},
        {"not JSON", [](const std::string& f) { WriteAll(f, "{\"slotSummary\": {"); }, true},
        {"a folder", [](const std::string& f) { std::filesystem::create_directories(f + "/inside"); }, true},
        {"missing", [](const std::string&) {}, true},
        {"empty, with a snapshot that does not load", [](const std::string& f) { WriteAll(f, ""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directories(Dir.Path());
        {
            auto service = Loaded();
            BattleSnapshotData snapshot;
            snapshot.levelId = "v_2";
            snapshot.gameMode = 1;
            snapshot.simulationTick = 777;
            ASSERT_TRUE(service->SaveBattleSnapshot(snapshot));
        }
        if (!c.snapshotReadable) WriteAll(SnapshotFile(), "{\"levelId\": ");
        // Removed first so that each damage function starts from a free path. Creating a folder
        // there would fail over an existing file, and the "missing" case relies on this line
        // alone.
        std::filesystem::remove(SettingsFile());
        c.damage(SettingsFile());
        for (int start = 0; start < 2; ++start) {  // the settings written at the first start keep offering it
            auto service = Loaded();
            EXPECT_EQ(service->HasActiveBattleSnapshot(), c.snapshotReadable) << "start " << start;
            const auto& slot = service->GlobalSettings().slotSummary;
            EXPECT_EQ(slot.activeLevelId, c.snapshotReadable ? "v_2" : "") << "start " << start;
            EXPECT_EQ(slot.activeGameMode, c.snapshotReadable ? 1 : 0) << "start " << start;
            BattleSnapshotData resumed;
            EXPECT_EQ(service->TryLoadBattleSnapshot(resumed), c.snapshotReadable);
            if (c.snapshotReadable) {
                EXPECT_EQ(resumed.simulationTick, 777);
            }
        }
    }
}

TEST_F(SaveServiceTest, RetentionDaysCountDistinctDaysAndSetTheFlags) {
    for (int day = 0; day < 5; ++day) {
        // The starting value is noon of day 20513, since 20513 * 86400000 = 1772323200000 and
        // 43200000 ms remain. Adding whole days gives days 20513 to 20517, well away from
        // midnight.
        NowMs = 1772366400000 + int64_t{day} * 86400000;
        Loaded();
        Loaded();  // a second load on the same day adds nothing
    }
    auto service = Make();
    // This is the third load on the last day, so the list must still hold 5 entries, not 6 or
    // more.
    service->LoadAll();
    const auto& s = service->GlobalSettings();
    EXPECT_EQ(s.retentionDaysUtc.size(), 5u);
    EXPECT_TRUE(s.was2DaysNotified && s.was3DaysNotified && s.was4DaysNotified);
}

TEST_F(SaveServiceTest, AccountSavesRaiseNoticesAndMoveTheSaveTimeForward) {
    auto service = Loaded();
    std::vector<std::string> notices;
    service->OnAccountDataSaved.Subscribe([&](const std::string& r) { notices.push_back(r); });

    ASSERT_TRUE(service->SaveProfile());
    // Copied by value, because the settings save that follows moves the stamp on.
    const int64_t first = service->GlobalSettings().accountSavedAtUtcMs;
    ASSERT_TRUE(service->SaveGlobalSettings());
    EXPECT_EQ(first, NowMs);
    // The clock stands still here, yet the stamp must grow with every account save, or two
    // different saves would carry the same time. The first save gets NowMs, the second NowMs + 1.
    EXPECT_EQ(service->GlobalSettings().accountSavedAtUtcMs, NowMs + 1);  // same millisecond
    EXPECT_EQ(notices, (std::vector<std::string>{"profile", "global_settings"}));

    // Device-local settings and saves inside a suppress scope write but stay quiet.
    ASSERT_TRUE(service->SaveDeviceLocalSettings());
    service->BeginCloudSuppress();
    service->Profile().orbs = 99;
    ASSERT_TRUE(service->SaveProfile());
    service->EndCloudSuppress();
    EXPECT_EQ(notices.size(), 2u);
    // Neither the device-local save nor the suppressed profile save moved the stamp, although the
    // 99 orbs did reach the disk, as the next load shows.
    EXPECT_EQ(service->GlobalSettings().accountSavedAtUtcMs, NowMs + 1);
    EXPECT_EQ(Loaded()->Profile().orbs, 99);

    // One call too many. If the depth dropped to -1 here, the Begin below would only bring it back
    // to 0 and suppression would appear to be off.
    service->EndCloudSuppress();  // at depth 0 stays 0
    service->BeginCloudSuppress();
    EXPECT_TRUE(service->IsCloudSaveSuppressed());
    service->EndCloudSuppress();
    EXPECT_FALSE(service->IsCloudSaveSuppressed());
}

TEST_F(SaveServiceTest, SavingProfileAndSettingsTogetherWritesEachFileOnce) {
    auto service = Loaded();
    std::vector<std::string> notices;
    service->OnAccountDataSaved.Subscribe([&](const std::string& r) { notices.push_back(r); });
    std::vector<std::string> written;
    // Counts paths that begin with the given file name, because a write goes to the name with
    // ".tmp" added and not to the final name.
    auto writesOf = [&](const std::string& file) {
        return std::count_if(written.begin(), written.end(),
                             [&](const std::string& path) { return path.rfind(file, 0) == 0; });
    };
    // The hook is asked before each write, so it doubles as a recorder when it returns false.
    Fs.FailWrite = [&](const std::string& path) {
        written.push_back(path);
        return false;  // records, fails nothing
    };

    service->Profile().orbs = 42;
    service->Profile().heroLevel = 3;
    ASSERT_TRUE(service->SaveProfileAndSettings());
    EXPECT_EQ(writesOf(ProfileFile()), 1);
    EXPECT_EQ(writesOf(SettingsFile()), 1);
    EXPECT_EQ(notices, (std::vector<std::string>{"profile", "global_settings"}));
    // Both notices are raised but the stamp advances once, from 0 to NowMs. Saving the two files
    // by separate calls would have ended at NowMs + 1.
    EXPECT_EQ(service->GlobalSettings().accountSavedAtUtcMs, NowMs);
    auto reloaded = Loaded();
    EXPECT_EQ(reloaded->Profile().orbs, 42);
    EXPECT_EQ(reloaded->GlobalSettings().slotSummary.heroLevel, 3);

    // A profile that cannot be written fails the save; the settings are still written.
    written.clear();
    service->Profile().orbs = 7;
    Fs.FailWrite = [&](const std::string& path) {
        written.push_back(path);
        return path.rfind(ProfileFile(), 0) == 0;
    };
    EXPECT_FALSE(service->SaveProfileAndSettings());
    EXPECT_EQ(writesOf(SettingsFile()), 1);
    // The failed save left 7 in memory only. The file still holds the 42 of the last save that
    // succeeded.
    EXPECT_EQ(Loaded()->Profile().orbs, 42);
}

// A power cut keeps, of the two renames of a write, neither, either or both: each leaves the
// file, its backup or the flushed temporary file to read back. One flush of the folder after
// both puts them on disk, before the backup goes and before the next file's write starts.
TEST_F(SaveServiceTest, EachFileWriteFlushesItsFolderOnceAfterBothRenames) {
    auto service = Loaded();
    // Steps are recorded with bare names, so the flush of the folder shows up under its last path
    // component.
    const std::string folder = std::filesystem::path(Dir.Path()).filename().string();
    auto writeOf = [&](const std::string& name) {
        return std::vector<std::string>{"write " + name + ".tmp", "rename " + name + " " + name + ".bak",
                                        "rename " + name + ".tmp " + name, "sync " + folder, "delete " + name + ".bak"};
    };
    // Loading has already written files, and those steps must not appear in the list compared
    // below.
    Fs.Steps.clear();
    service->Profile().orbs = 77;
    ASSERT_TRUE(service->SaveProfileAndSettings());
    // The profile goes through all five steps before the settings begin, so the comparison fixes
    // the order between the files as well as within each one.
    std::vector<std::string> expected = writeOf("save_slot_0.json");
    for (const std::string& step : writeOf("global_settings.json")) expected.push_back(step);
    EXPECT_EQ(Fs.Steps, expected);
    EXPECT_EQ(Loaded()->Profile().orbs, 77);

    // A backup left standing is replaced by the rename itself, never deleted first: for
    // that moment it may be the one copy that reads.
    WriteAll(ProfileFile() + ".bak", "{}");
    Fs.Steps.clear();
    // A new value is needed for the steps to appear at all, as a save whose bytes match the file
    // on disk is skipped.
    service->Profile().orbs = 78;
    ASSERT_TRUE(service->SaveProfileAndSettings());
    EXPECT_EQ(Fs.Steps, expected);
    EXPECT_EQ(Loaded()->Profile().orbs, 78);
}

// A file that already holds the bytes of a save is left as it is: no write, rename or flush
// for it. Content that differs, in memory or on disk, is written as always.
TEST_F(SaveServiceTest, AFileAlreadyHoldingTheSavedBytesIsNotWrittenAgain) {
    auto service = Loaded();
    service->Profile().orbs = 77;
    ASSERT_TRUE(service->SaveProfileAndSettings());
    const std::string saved = ReadAll(ProfileFile());
    // Matches every step that mentions the profile name, including its ".tmp" and ".bak" forms, so
    // a count of 0 rules out writes, renames and deletes alike.
    auto profileSteps = [&] {
        return std::count_if(Fs.Steps.begin(), Fs.Steps.end(), [](const std::string& step) {
            return step.find("save_slot_0.json") != std::string::npos;
        });
    };

    Fs.Steps.clear();
    ASSERT_TRUE(service->SaveProfileAndSettings());
    EXPECT_EQ(profileSteps(), 0);
    EXPECT_EQ(ReadAll(ProfileFile()), saved);
    EXPECT_GT(Fs.Writes, 0);  // the settings carry a new save stamp

    Fs.Steps.clear();
    service->Profile().orbs = 78;
    ASSERT_TRUE(service->SaveProfileAndSettings());
    EXPECT_GT(profileSteps(), 0);
    EXPECT_EQ(Loaded()->Profile().orbs, 78);

    // Changed on disk behind the game's back (same length): the save puts its own bytes back.
    const std::string mine = ReadAll(ProfileFile());
    std::string other = mine;
    // Turns the first 78 into 98 and keeps the length, so comparing file sizes would not notice
    // the change.
    other[other.find("78")] = '9';
    WriteAll(ProfileFile(), other);
    Fs.Steps.clear();
    // Nothing changed in memory since the last save. Only a comparison with the bytes now on disk
    // can tell that a write is needed; remembering what was last written would not be enough.
    ASSERT_TRUE(service->SaveProfileAndSettings());
    EXPECT_GT(profileSteps(), 0);
    EXPECT_EQ(ReadAll(ProfileFile()), mine);
}

// The settings must name a battle before its snapshot is written. If the process stops between the
// two, the settings name a battle with no snapshot, and the next load clears that claim.
TEST_F(SaveServiceTest, SavingASnapshotWithProfileAndSettingsWritesTheSettingsBeforeOnlyForANewBattle) {
    auto service = Loaded();
    std::vector<std::string> written;
    Fs.FailWrite = [&](const std::string& path) {
        written.push_back(path);
        return false;  // records, fails nothing
    };
    auto writesOf = [&](const std::string& file) {
        return std::count_if(written.begin(), written.end(),
                             [&](const std::string& path) { return path.rfind(file, 0) == 0; });
    };
    BattleSnapshotData snapshot;
    snapshot.levelId = "h_2";
    service->Profile().orbs = 11;
    ASSERT_TRUE(service->SaveBattleSnapshotProfileAndSettings(snapshot));
    // In order: the settings naming the battle, the snapshot, the profile, the settings.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].rfind(SettingsFile(), 0), 0u);
    EXPECT_EQ(written[1].rfind(SnapshotFile(), 0), 0u);
    EXPECT_EQ(written[2].rfind(ProfileFile(), 0), 0u);
    EXPECT_EQ(written[3].rfind(SettingsFile(), 0), 0u);

    // The settings already name this battle: each file once (the battle and profile moved on).
    written.clear();
    // The tick and the orbs both change so that neither file is skipped for holding the same
    // bytes. The level stays the same, so the settings need no early write.
    snapshot.simulationTick = 120;
    service->Profile().orbs = 12;
    ASSERT_TRUE(service->SaveBattleSnapshotProfileAndSettings(snapshot));
    EXPECT_EQ(writesOf(SettingsFile()), 1);
    EXPECT_EQ(writesOf(SnapshotFile()), 1);
    EXPECT_EQ(writesOf(ProfileFile()), 1);

    auto reloaded = Loaded();
    EXPECT_TRUE(reloaded->HasActiveBattleSnapshot());
    EXPECT_EQ(reloaded->Profile().orbs, 12);
    BattleSnapshotData back;
    ASSERT_TRUE(reloaded->TryLoadBattleSnapshot(back));
    EXPECT_EQ(back.levelId, "h_2");
}

TEST_F(SaveServiceTest, SimulatedWriteFailureFailsEverySaveAndTouchesNoFile) {
    auto service = Loaded();
    service->BeginCloudSuppress();
    BattleSnapshotData snapshot;
    snapshot.levelId = "h_2";
    ASSERT_TRUE(service->SaveBattleSnapshot(snapshot));
    service->EndCloudSuppress();
    const std::string profileBefore = ReadAll(ProfileFile());
    const std::string settingsBefore = ReadAll(SettingsFile());
    const std::string snapshotBefore = ReadAll(SnapshotFile());

    // Created after the snapshot above was saved, so it holds just the events of the four failing
    // saves.
    EventRecorder<SaveCompletedEvent> saves;
    std::vector<std::string> notices;
    service->OnAccountDataSaved.Subscribe([&](const std::string& r) { notices.push_back(r); });
    service->SimulateWriteFailure = true;
    service->Profile().orbs = 1234;
    // Differs from the saved snapshot, so a write that landed in spite of the switch would show
    // when the file is compared below.
    snapshot.levelId = "v_1";
    EXPECT_FALSE(service->SaveProfile());
    EXPECT_FALSE(service->SaveGlobalSettings());
    EXPECT_FALSE(service->SaveDeviceLocalSettings());
    EXPECT_FALSE(service->SaveBattleSnapshot(snapshot));

    // A failed save still raises its event, one per call, so listeners learn of the failure. The
    // entries follow the order of the calls above.
    ASSERT_EQ(saves.Events.size(), 4u);
    for (const auto& e : saves.Events) EXPECT_FALSE(e.Success) << e.Context;
    EXPECT_EQ(saves.Events[0].Context, "Profile");
    EXPECT_EQ(saves.Events[1].Context, "GlobalSettings");
    EXPECT_EQ(saves.Events[3].Context, "BattleSnapshot");
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(ReadAll(ProfileFile()), profileBefore);
    EXPECT_EQ(ReadAll(SettingsFile()), settingsBefore);
    EXPECT_EQ(ReadAll(SnapshotFile()), snapshotBefore);
}

TEST_F(SaveServiceTest, WriteFailingAfterTheBackupMoveKeepsThePreviousContentReadable) {
    {
        auto service = Loaded();
        service->Profile().orbs = 50;
        ASSERT_TRUE(service->SaveProfile());
        // A write makes two renames: the main file to ".bak", then ".tmp" to the main name. Only
        // the second fails here, the one moment at which no main file exists.
        Fs.FailMove = [](const std::string& from, const std::string&) { return EndsWith(from, "save_slot_0.json.tmp"); };
        service->Profile().orbs = 60;
        LogCapture log;
        EXPECT_FALSE(service->SaveProfile());
        EXPECT_EQ(log.Errors("Atomic write failed for '" + ProfileFile() + "': "), 1);
        EXPECT_FALSE(FileExists(ProfileFile()));
        // At this point the backup holds the earlier 50 orbs and the temporary file the new 60.
        EXPECT_TRUE(FileExists(ProfileFile() + ".bak"));
        EXPECT_TRUE(FileExists(ProfileFile() + ".tmp"));
        // The fault must end before the next service loads, since that service uses the same file
        // system object and may write.
        Fs.FailMove = nullptr;
    }
    LogCapture log;
    // The backup wins over the complete temporary file. The save of 60 had reported failure, so 50
    // is the value the caller was told to expect.
    EXPECT_EQ(Loaded()->Profile().orbs, 50);
    EXPECT_EQ(log.Warnings("Recovered 'save_slot_0.json' from backup file."), 1);
}

// A full disk cuts the temporary file short: what it holds goes, and the save as it was
// stays readable, so the space the part took is there for the next save.
TEST_F(SaveServiceTest, ATemporaryFileWrittenInPartIsRemoved) {
    auto service = Loaded();
    service->Profile().orbs = 50;
    ASSERT_TRUE(service->SaveProfile());
    Fs.FailWrite = [](const std::string& path) {
        if (!EndsWith(path, "save_slot_0.json.tmp")) return false;
        // Writes past the hooked file system, so the partial text really is on disk when the
        // failure is reported.
        WriteAll(path, "{\"schemaVer");  // the part that fitted
        return true;
    };
    service->Profile().orbs = 60;
    EXPECT_FALSE(service->SaveProfile());
    Fs.FailWrite = nullptr;
    EXPECT_FALSE(FileExists(ProfileFile() + ".tmp"));
    // The write fails before any rename, so the main file was never moved and no recovery from a
    // backup is involved.
    EXPECT_EQ(Loaded()->Profile().orbs, 50);
}

TEST_F(SaveServiceTest, BackupThatCannotBeDeletedDoesNotFailASaveThatLanded) {
    auto service = Loaded();
    // Deleting the backup is the last step, after the new file is in place. A backup left behind
    // does no harm, because the main file is read first and the next save replaces it.
    Fs.FailDelete = [](const std::string& path) { return EndsWith(path, "save_slot_0.json.bak"); };
    service->Profile().orbs = 61;
    EXPECT_TRUE(service->SaveProfile());
    Fs.FailDelete = nullptr;
    EXPECT_EQ(Loaded()->Profile().orbs, 61);
}

TEST_F(SaveServiceTest, BattleSnapshotLifecycle) {
    auto service = Loaded();
    EXPECT_FALSE(service->HasActiveBattleSnapshot());
    BattleSnapshotData snapshot;
    snapshot.levelId = "a_2";
    snapshot.gameMode = 1;
    // Larger than 32 bits can hold (4294967295 is the most), so the tick would come back changed
    // if any part of the path narrowed it.
    snapshot.simulationTick = 123456789012;
    snapshot.creeps.emplace_back();
    snapshot.creeps[0].constituentHps = {1.5f, 2.25f};
    snapshot.schemaVersion = 7;
    EventRecorder<SaveCompletedEvent> saves;
    ASSERT_TRUE(service->SaveBattleSnapshot(snapshot));
    EXPECT_EQ(saves.Events.back().Context, "BattleSnapshot");
    EXPECT_TRUE(saves.Events.back().Success);

    auto reloaded = Loaded();
    EXPECT_TRUE(reloaded->HasActiveBattleSnapshot());
    EXPECT_EQ(reloaded->GlobalSettings().slotSummary.activeLevelId, "a_2");
    EXPECT_EQ(reloaded->GlobalSettings().slotSummary.activeGameMode, 1);
    BattleSnapshotData loaded;
    ASSERT_TRUE(reloaded->TryLoadBattleSnapshot(loaded));
    // The caller had set 7. Saving writes the current version 1 in its place, so a caller cannot
    // mark a file with another version.
    EXPECT_EQ(loaded.schemaVersion, 1);
    EXPECT_EQ(loaded.simulationTick, 123456789012);
    ASSERT_EQ(loaded.creeps.size(), 1u);
    // Both values have an exact binary form, so comparing the floats for equality is sound.
    EXPECT_EQ(loaded.creeps[0].constituentHps, (std::vector<float>{1.5f, 2.25f}));

    reloaded->DeleteBattleSnapshot();
    EXPECT_FALSE(FileExists(SnapshotFile()));
    EXPECT_FALSE(reloaded->HasActiveBattleSnapshot());
    EXPECT_TRUE(reloaded->GlobalSettings().slotSummary.activeLevelId.empty());
    // The same object still holds the battle loaded earlier. A failed load must clear it, or a
    // caller that looked at it would find a_2 again.
    EXPECT_FALSE(reloaded->TryLoadBattleSnapshot(loaded));
    EXPECT_TRUE(loaded.levelId.empty());
}

TEST_F(SaveServiceTest, ASnapshotFileLargerThanAnyTheGameWritesIsRefusedUnread) {
    auto service = Loaded();
    BattleSnapshotData snapshot;
    snapshot.levelId = "a_2";
    ASSERT_TRUE(service->SaveBattleSnapshot(snapshot));
    std::string text = ReadAll(SnapshotFile());
    // White space before the last character leaves the JSON valid, so the refusal below can only
    // be due to size. The file is now larger than the limit by its original length.
    text.insert(text.size() - 1, std::string(static_cast<size_t>(SaveService::MaxFileBytes), ' '));
    WriteAll(SnapshotFile(), text);
    LogCapture log;
    BattleSnapshotData loaded;
    EXPECT_FALSE(service->TryLoadBattleSnapshot(loaded));
    EXPECT_EQ(log.Warnings("larger than any save the game writes"), 1);
    // Just under the size it reads.
    const size_t over = text.size() - static_cast<size_t>(SaveService::MaxFileBytes);
    // Cuts that excess out of the padding. With an original text of 300 bytes, over is 300 and
    // exactly MaxFileBytes remain, which shows that a file right at the limit is still read.
    text.erase(text.size() - 1 - over, over);
    ASSERT_LE(static_cast<int64_t>(text.size()), SaveService::MaxFileBytes);
    WriteAll(SnapshotFile(), text);
    EXPECT_TRUE(service->TryLoadBattleSnapshot(loaded));
}

TEST_F(SaveServiceTest, NoSaveIsWrittenLargerThanTheGameReadsBack) {
    // Settings flooded with challenge records: too large pretty, not compact.
    auto service = Loaded();
    // Lowered to 65536 bytes so that a few hundred records are enough to reach it.
    service->FileByteLimit = 64 * 1024;
    auto& records = service->GlobalSettings().challengeBestScores;
    for (int i = 0; i < 800; ++i) records.push_back({"c" + std::to_string(i), 1, 0});
    // Guards the test itself: if the indented text fitted, the save would never need the compact
    // form and the checks below would prove nothing.
    ASSERT_GT(static_cast<int64_t>(engine::JsonToText(service->GlobalSettings(), true).size()), service->FileByteLimit);
    ASSERT_TRUE(service->SaveGlobalSettings());
    EXPECT_LE(static_cast<int64_t>(std::filesystem::file_size(SettingsFile())), service->FileByteLimit);
    auto reloaded = Make();
    // The limit applies to reading too, so the second service must have it before it loads.
    reloaded->FileByteLimit = service->FileByteLimit;
    reloaded->LoadAll();
    EXPECT_EQ(reloaded->GlobalSettings().challengeBestScores.size(), 800u);

    // Too large even compact: refused with a line, the file on disk kept.
    const std::string before = ReadAll(SettingsFile());
    // The reference still points into the live settings, so the list grows from 800 to 2400
    // records.
    for (int i = 800; i < 2400; ++i) records.push_back({"c" + std::to_string(i), 1, 0});
    LogCapture log;
    EXPECT_FALSE(service->SaveGlobalSettings());
    EXPECT_EQ(log.Errors("more than the game reads back; the file on disk is kept."), 1);
    EXPECT_EQ(ReadAll(SettingsFile()), before);
}

TEST_F(SaveServiceTest, DeletingTheSnapshotTakesItsBackupAlong) {
    auto service = Loaded();
    BattleSnapshotData snapshot;
    snapshot.levelId = "a_2";
    ASSERT_TRUE(service->SaveBattleSnapshot(snapshot));
    // A backup left by an interrupted write.
    std::filesystem::copy_file(SnapshotFile(), SnapshotFile() + ".bak");
    // All three names are taken now: the snapshot, a readable backup and a temporary file.
    // Deleting only the main file would let the fallback to the backup bring the battle back.
    WriteAll(SnapshotFile() + ".tmp", "{}");
    service->DeleteBattleSnapshot();
    BattleSnapshotData loaded;
    EXPECT_FALSE(service->TryLoadBattleSnapshot(loaded)) << "a finished battle came back from its backup";
    EXPECT_FALSE(Loaded()->TryLoadBattleSnapshot(loaded));
    EXPECT_FALSE(FileExists(SnapshotFile() + ".bak"));
    EXPECT_FALSE(FileExists(SnapshotFile() + ".tmp"));
}

// A file that cannot be read is different from one that is damaged: its content may be good. It is
// therefore neither moved aside nor overwritten, and saves to it are refused until a later start
// reads it.
TEST_F(SaveServiceTest, AFileThatCannotBeReadIsLeftAloneForTheSession) {
    {
        auto first = Loaded();
        first->Profile().orbs = 900;
        first->GlobalSettings().showAds = false;
        ASSERT_TRUE(first->SaveProfile());
        ASSERT_TRUE(first->SaveGlobalSettings());
    }
    const std::string profileText = ReadAll(ProfileFile());
    const std::string settingsText = ReadAll(SettingsFile());
    struct Case {
        const char* name;
        std::string failing;
    };
    for (const Case& c : {Case{"profile", ProfileFile()}, Case{"settings", SettingsFile()}}) {
        SCOPED_TRACE(c.name);
        // The backup fails along with the main file, so no fallback can hide the read error.
        Fs.FailRead = [&](const std::string& path) { return path == c.failing || path == c.failing + ".bak"; };
        LogCapture log;
        auto service = Loaded();
        EXPECT_EQ(log.Errors("Could not read '" + c.failing + "'"), 1);
        const bool profileFailed = c.failing == ProfileFile();
        EXPECT_EQ(service->Profile().orbs, profileFailed ? 5 : 900) << "defaults in memory";
        // When the settings fail, showAds takes its default, true. When only the profile fails,
        // the settings load normally and keep the stored false.
        EXPECT_EQ(service->GlobalSettings().showAds, !profileFailed) << "defaults in memory";
        // The session never writes over the file it could not read.
        EXPECT_EQ(profileFailed ? service->SaveProfile() : service->SaveGlobalSettings(), false);
        // The trailing dot limits the search to side files such as ".bak" or ".corrupt-"; the main
        // file itself does not match.
        EXPECT_TRUE(FilesStartingWith(Dir.Path(), profileFailed ? "save_slot_0.json." : "global_settings.json.").empty())
            << "nothing was moved aside";
        EXPECT_EQ(ReadAll(ProfileFile()), profileText);
        // Compared only when the settings were the unreadable file. In the profile case they
        // loaded normally, and a load may write them again.
        if (!profileFailed) {
            EXPECT_EQ(ReadAll(SettingsFile()), settingsText);
        }
        Fs.FailRead = nullptr;
        service.reset();
        auto next = Loaded();
        EXPECT_EQ(next->Profile().orbs, 900) << "the next run reads the game";
        EXPECT_FALSE(next->GlobalSettings().showAds);
    }
}

TEST_F(SaveServiceTest, AFolderInTheWayOfASaveIsMovedAsideAndTheSaveLands) {
    for (const std::string suffix : {"", ".bak", ".tmp"}) {
        SCOPED_TRACE("obstacle at save_slot_0.json" + suffix);
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directories(Dir.Path());
        auto service = Loaded();
        const std::string obstacle = ProfileFile() + suffix;
        // Clears the path so that a folder can be created there. For a suffix with no file present
        // the call does nothing.
        std::filesystem::remove(obstacle);
        std::filesystem::create_directories(obstacle + "/inside");
        for (int orbs : {41, 42}) {  // every later save too
            service->Profile().orbs = orbs;
            EXPECT_TRUE(service->SaveProfile());
            EXPECT_EQ(Loaded()->Profile().orbs, orbs);
        }
        const auto kept = FilesStartingWith(Dir.Path(), "save_slot_0.json" + suffix + ".corrupt-");
        // One kept folder after two saves: the first save moves the obstacle away and the second
        // finds the path free.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_directory(Dir.File(kept[0]) + "/inside")) << "kept, not deleted";
    }
    // A folder standing at the save when the game starts, with a good backup beside it.
    std::filesystem::remove_all(Dir.Path());
    std::filesystem::create_directories(Dir.Path());
    Loaded()->SaveProfile();
    // Leaves the good profile only under the backup name, then puts a folder where the main file
    // belongs, so loading and saving both meet the obstacle.
    std::filesystem::rename(ProfileFile(), ProfileFile() + ".bak");
    std::filesystem::create_directories(ProfileFile() + "/inside");
    auto service = Loaded();
    for (int orbs : {77, 78}) {
        service->Profile().orbs = orbs;
        EXPECT_TRUE(service->SaveProfile());
        EXPECT_EQ(Loaded()->Profile().orbs, orbs);
    }
}

TEST_F(SaveServiceTest, SnapshotWithoutLevelIdOrUnreadableIsRejected) {
    auto service = Loaded();
    BattleSnapshotData out;
    // Filled in beforehand so that the first refusal must clear it. The texts cover an empty id, a
    // missing id, broken JSON and a null root.
    out.levelId = "stale";
    for (const std::string text : {R"({"levelId": ""})", R"({"simulationTick": 5})", "{not json", "null"}) {
        WriteAll(SnapshotFile(), text);
        EXPECT_FALSE(service->TryLoadBattleSnapshot(out)) << text;
        EXPECT_TRUE(out.levelId.empty());
    }
}

TEST_F(SaveServiceTest, ResetToNewGameDropsProgressAndSnapshot) {
    auto service = Loaded();
    service->Profile().orbs = 500;
    service->Profile().heroLevel = 9;
    service->GlobalSettings().wasHelpArrowHome = true;
    BattleSnapshotData snapshot;
    snapshot.levelId = "h_4";
    ASSERT_TRUE(service->SaveBattleSnapshot(snapshot));

    service->ResetProfileToNewGame();
    EXPECT_FALSE(FileExists(SnapshotFile()));
    auto reloaded = Loaded();
    EXPECT_EQ(reloaded->Profile().orbs, 5);
    EXPECT_EQ(reloaded->GlobalSettings().slotSummary.heroLevel, 0);
    EXPECT_FALSE(reloaded->GlobalSettings().slotSummary.isInBattle);
    EXPECT_FALSE(reloaded->GlobalSettings().wasHelpArrowHome);
    // GameConfig is reached through static calls and outlives any service, so a reset that changed
    // only the settings record would leave the old flag in use.
    EXPECT_FALSE(GameConfig::WasHelpArrowHome());
}

TEST_F(SaveServiceTest, SignOutWipeKeepsOnlyDeviceSettings) {
    auto service = Loaded();
    auto& s = service->GlobalSettings();
    s.languageType = 3;
    s.musicEnabled = false;
    s.sfxEnabled = false;
    s.bgmVolume = 0.25f;
    s.sfxVolume = 0.5f;
    s.showAds = false;
    s.SetChallengeRecord("ch_u", 30, 3);
    s.pendingPurchasedOrbs = 40;
    s.lastDailyBonusUtcDay = 20000;
    service->Profile().orbs = 700;
    ASSERT_TRUE(service->SaveProfile());
    // This value lives in GameConfig and not in the settings filled in above, so the wipe has to
    // reset it separately.
    GameConfig::SetBattleSpeedMultiplier(2);
    std::vector<std::string> notices;
    service->OnAccountDataSaved.Subscribe([&](const std::string& r) { notices.push_back(r); });

    service->WipeAccountDataAndFlush();
    // The profile file is removed while memory already holds a new game of 5 orbs, so the service
    // stays usable without another load.
    EXPECT_FALSE(FileExists(ProfileFile()));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(service->Profile().orbs, 5);
    EXPECT_EQ(GameConfig::BattleSpeedMultiplier(), 1);
    // Run twice, on the settings in memory and on those a fresh service loads, to show that the
    // wipe reached the disk as well.
    auto check = [](const GlobalSettingsData& w) {
        EXPECT_EQ(w.languageType, 3);
        EXPECT_FALSE(w.musicEnabled);
        EXPECT_FALSE(w.sfxEnabled);
        EXPECT_FLOAT_EQ(w.bgmVolume, 0.25f);
        EXPECT_FLOAT_EQ(w.sfxVolume, 0.5f);
        EXPECT_TRUE(w.showAds);
        EXPECT_TRUE(w.challengeBestScores.empty());
        EXPECT_EQ(w.pendingPurchasedOrbs, 0);
        EXPECT_EQ(w.lastDailyBonusUtcDay, 0);
        EXPECT_EQ(w.accountSavedAtUtcMs, 0);
    };
    check(service->GlobalSettings());
    // Checked in memory only, because the load on the next line records the current day and the
    // list would no longer be empty.
    EXPECT_TRUE(service->GlobalSettings().retentionDaysUtc.empty());
    check(Loaded()->GlobalSettings());
}

// An apply writes two files, so a failure of the second must undo the first. Three outcomes are
// tried in turn on one service: a failed write, a throwing callback and a success.
TEST_F(SaveServiceTest, ApplySnapshotInstallsOrRollsBackCompletely) {
    auto service = Loaded();
    service->Profile().orbs = 11;
    ASSERT_TRUE(service->SaveProfile());
    ProfileSaveData incoming = ProfileSaveData::CreateNewDefault();
    incoming.orbs = 888;
    incoming.heroLevel = 6;
    auto copyAccount = [](GlobalSettingsData& s) {
        s.showAds = false;
        s.pendingPurchasedOrbs = 3;
    };

    // The settings write fails: memory goes back to what it was.
    Fs.FailWrite = [](const std::string& path) { return EndsWith(path, "global_settings.json.tmp"); };
    EventRecorder<SaveCompletedEvent> saves;
    EXPECT_FALSE(service->ApplySnapshotData(incoming, copyAccount));
    EXPECT_EQ(service->Profile().orbs, 11);
    EXPECT_TRUE(service->GlobalSettings().showAds);
    EXPECT_TRUE(GameConfig::ShowAds());
    Fs.FailWrite = nullptr;
    // ... and so does the profile already written to disk.
    engine::Json onDisk;
    // Reads the raw file and not a freshly loaded service, so the 11 is what the rollback itself
    // left there.
    ASSERT_TRUE(engine::JsonTryParse(ReadAll(ProfileFile()), onDisk));
    EXPECT_EQ(onDisk.at("orbs").get<int>(), 11);

    // A throwing callback restores and passes the error on.
    EXPECT_THROW(service->ApplySnapshotData(incoming, [](GlobalSettingsData&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(service->Profile().orbs, 11);

    ASSERT_TRUE(service->ApplySnapshotData(incoming, copyAccount));
    // The recorder has been listening since before the first attempt, so neither the two failures
    // nor the success raised a save event.
    EXPECT_TRUE(saves.Events.empty());
    EXPECT_EQ(service->GlobalSettings().slotSummary.heroLevel, 6);
    EXPECT_FALSE(GameConfig::ShowAds());
    auto reloaded = Loaded();
    EXPECT_EQ(reloaded->Profile().orbs, 888);
    EXPECT_EQ(reloaded->GlobalSettings().pendingPurchasedOrbs, 3);
}

}  // namespace
}  // namespace gv::test

namespace gv::test {
namespace {

// Covers the constructor without arguments, which takes its folder from the platform and its time
// from the engine clock; the other tests here pass both in.
TEST_F(SaveServiceTest, DefaultsAreThePlatformDataFolderAndTheEngineClock) {
    engine::Platform::SetPersistentDataPath(Dir.Path());
    // Five milliseconds into day 20000, so the division must drop the remainder to give the day
    // expected below.
    engine::Clock::SetForTests([] { return int64_t{20000} * 86400000 + 5; });
    SaveService service;
    service.LoadAll();
    // Both settings are global to the process and would leak into later tests. They are restored
    // before the checks, and ProfilePath still gives the scratch folder because the service keeps
    // the path it started with.
    engine::Platform::SetPersistentDataPath("");
    engine::Clock::Reset();
    EXPECT_EQ(service.ProfilePath(), Dir.File("save_slot_0.json"));
    EXPECT_TRUE(FileExists(Dir.File("save_slot_0.json")));
    EXPECT_EQ(service.GlobalSettings().retentionDaysUtc, std::vector<int64_t>{20000});
}

}  // namespace
}  // namespace gv::test
