#include "services/SaveService.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>

#include "core/DiagLogger.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Platform.h"
#include "services/CommitPoints.h"
#include "services/SaveCommit.h"

namespace gv {

namespace {

constexpr const char* Tag = "SAVE";

std::string DefaultRoot() { return engine::Platform::PersistentDataPath(); }

static_assert(SaveCommit::Carries(SaveService::ProfileFileName) && SaveCommit::Carries(SaveService::GlobalSettingsFileName) &&
                  SaveCommit::Carries(SaveService::BattleSnapshotFileName),
              "a commit carries every save file");

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string JoinPath(const std::string& root, const char* name) {
    return (std::filesystem::path(root) / name).string();
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool ContainsId(const std::vector<std::string>& list, const char* id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

SaveService::SaveService(std::string rootDirectory, engine::FileSystem* fileSystem, UtcNowMs utcNowMs)
    : _rootDirectory(rootDirectory.empty() ? DefaultRoot() : std::move(rootDirectory)),
      _profile(ProfileSaveData::CreateNewDefault()),
      _fs(fileSystem != nullptr ? fileSystem : &engine::FileSystem::Real()),
      _utcNowMs(std::move(utcNowMs)) {
    _profilePath = JoinPath(_rootDirectory, ProfileFileName);
    _globalSettingsPath = JoinPath(_rootDirectory, GlobalSettingsFileName);
    _battleSnapshotPath = JoinPath(_rootDirectory, BattleSnapshotFileName);
}

int64_t SaveService::Now() const {
    return _utcNowMs ? _utcNowMs() : engine::Clock::UtcNowMs();
}

void SaveService::AdvanceAccountSavedAt() {
    auto& savedAt = _globalSettings.accountSavedAtUtcMs;
    const int64_t next = savedAt == std::numeric_limits<int64_t>::max() ? savedAt : savedAt + 1;
    savedAt = std::max(Now(), next);
}

// ---- files ---------------------------------------------------------------------

std::string SaveService::PathInRoot(const std::string& fileName) const { return JoinPath(_rootDirectory, fileName.c_str()); }

template <class T>
bool SaveService::WriteJsonAtomic(const std::string& path, T record) {
    if (SimulateWriteFailure) return false;
    std::string text = engine::JsonToText(record, true);
    // The loader refuses a file over the size limit. A record that outgrew it pretty
    // (settings flooded with challenge records) is written compact, which reads the
    // same; one still too large is not written at all, so the file on disk stays.
    if (static_cast<int64_t>(text.size()) > FileByteLimit) text = engine::JsonToText(record, false);
    if (static_cast<int64_t>(text.size()) > FileByteLimit) {
        DiagLogger::Error(Tag, "Refused saving '" + path + "': " + std::to_string(text.size()) +
                                   " bytes is more than the game reads back; the file on disk is kept.");
        return false;
    }
    return WriteText(path, text);
}

bool SaveService::WriteText(const std::string& path, const std::string& text) {
    if (SimulateWriteFailure) return false;
    auto fail = [&](const std::string& message) {
        DiagLogger::Error(Tag, "Atomic write failed for '" + path + "': " + message);
        return false;
    };
    if (IsLocked(path)) return fail("the file could not be read at start and is left as it is this session");
    if (SaveCommit* commit = SaveCommit::Covering(path)) {
        commit->Write(path, text);
        return true;
    }
    // A record still standing would later put its older texts over this one.
    if (!SettleUnfinishedCommit()) return fail("an earlier save that spans files could not be completed yet");
    return WriteFileNow(path, text, false);
}

bool SaveService::WriteFileNow(const std::string& path, const std::string& text, bool keepBackup) {
    const std::string tmpPath = path + ".tmp";
    const std::string bakPath = path + ".bak";
    const std::string name = FileNameOf(path);
    auto fail = [&](const std::string& message) {
        DiagLogger::Error(Tag, "Atomic write failed for '" + path + "': " + message);
        return false;
    };
    try {
        // The file already holds these very bytes: writing them again would change nothing on
        // disk and cost two disk flushes (a quit on an unchanged profile, say). A write that
        // keeps a backup is part of a save across files that may have to put it back, so it
        // always makes one.
        if (!keepBackup && HoldsExactly(path, text)) return true;
        if (!_fs->Exists(_rootDirectory) && !_fs->CreateDirectories(_rootDirectory))
            return fail("could not create folder '" + _rootDirectory + "'");
        // Nothing at a side path is ever written through, and nothing there may fail this
        // write and every later one: a link goes, a folder or any other non-file is moved
        // aside like an unreadable save. A plain file stays: a leftover temporary file is
        // replaced by the fresh one, a backup only once the file itself moves over it.
        for (const std::string& side : {tmpPath, bakPath}) {
            if (!ClearSidePath(side)) return fail("'" + side + "' is in the way and could not be moved aside");
        }
        // At the save itself, a folder or other non-file (seen through a link too) likewise.
        if (_fs->Exists(path) && !_fs->IsRegularFile(path) && !MoveAside(path))
            return fail("'" + path + "' is not a file and could not be moved aside");
        // Durable before the rename: a crash can never leave a half-written main file. What a
        // write that failed part-way left goes: on a full disk it would hold the very space
        // every other save lacks.
        if (!_fs->WriteTextDurable(tmpPath, text)) {
            if (_fs->EntryAt(tmpPath) == engine::FileSystem::EntryKind::File) _fs->Delete(tmpPath);
            return fail("could not write '" + tmpPath + "'");
        }
        CommitPoints::Reach("temporary written", name);
        // Both renames reach the disk with one flush of the folder, after the second: whichever
        // of them a power cut keeps, the file, its backup or the flushed temporary file reads
        // back whole, as old or new content. The first replaces a backup in one step (only a
        // plain file is left standing there): deleting it before would leave, for a moment,
        // no good copy when the backup was the last one that reads.
        if (_fs->Exists(path)) {
            if (!_fs->Rename(path, bakPath)) return fail("could not move '" + path + "' to '" + bakPath + "'");
            CommitPoints::Reach("moved to backup", name);
        }
        if (!_fs->Rename(tmpPath, path)) return fail("could not move '" + tmpPath + "' to '" + path + "'");
        // Flushed before the backup goes and before any later write starts, so saves land in order.
        _fs->SyncFolder(std::filesystem::path(path).parent_path().string());
        CommitPoints::Reach("moved in", name);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (!keepBackup) DropBackup(path);
    return true;
}

bool SaveService::HoldsExactly(const std::string& path, const std::string& text) {
    if (_fs->FileSize(path) != static_cast<int64_t>(text.size()) || !_fs->IsRegularFile(path)) return false;
    std::string current;
    return _fs->ReadText(path, current) && current == text;
}

// The new content is in place; a backup that will not go away is only clutter (the
// next write replaces it), so this is not a failed save.
void SaveService::DropBackup(const std::string& path) {
    const std::string bakPath = path + ".bak";
    if (IsOccupied(bakPath) && !_fs->Delete(bakPath))
        DiagLogger::Warn(Tag, "Could not delete backup '" + bakPath + "' after saving.");
}

bool SaveService::IsOccupied(const std::string& path) { return _fs->EntryAt(path) != engine::FileSystem::EntryKind::None; }

bool SaveService::ClearSidePath(const std::string& side) {
    using Kind = engine::FileSystem::EntryKind;
    const Kind kind = _fs->EntryAt(side);
    if (kind == Kind::None || kind == Kind::File) return true;
    std::string kept;
    if (!_fs->MakeWay(side, Now(), &kept)) {
        DiagLogger::Warn(Tag, "Failed clearing '" + FileNameOf(side) + "' for a save.");
        return false;
    }
    if (kind == Kind::Link) {
        DiagLogger::Warn(Tag, "Removed the link at '" + FileNameOf(side) + "': a save is never written through one.");
    } else {
        DiagLogger::Warn(Tag, "Kept unreadable '" + FileNameOf(side) + "' as '" + FileNameOf(kept) + "'.");
    }
    return true;
}

bool SaveService::PutBackFromBackup(const std::string& path) {
    const std::string bakPath = path + ".bak";
    return _fs->Exists(bakPath) ? _fs->Move(bakPath, path) : _fs->Delete(path);
}

bool SaveService::SettleUnfinishedCommit() {
    const std::string recordPath = PathInRoot(SaveCommit::RecordFileName);
    if (!IsOccupied(recordPath)) return true;
    SaveCommitRecord record;
    const ReadOutcome read = TryDeserialize(recordPath, record, CommitRecordByteLimit());
    if (read != ReadOutcome::Loaded || !SaveCommit::IsValid(record)) {
        // Written whole or not at all, and only ever naming the files a commit carries, so
        // no record of this game gets here: it is never obeyed, and one that cannot even be
        // read can never be settled. Kept for a look rather than left to stop every save.
        const std::string kept = _fs->KeepAside(recordPath, Now());
        DiagLogger::Error(Tag, "Refused a save commit record that " +
                                   std::string(read == ReadOutcome::Loaded ? "names files the game does not save together"
                                               : read == ReadOutcome::IoError ? "cannot be read"
                                                                               : "is not one the game writes") +
                                   (kept.empty() ? "; it could not be moved aside." : "; kept as '" + FileNameOf(kept) + "'."));
        return !kept.empty() || _fs->Delete(recordPath);
    }
    for (const SaveCommitFile& file : record.writes) {
        if (!WriteFileNow(PathInRoot(file.file), file.text, false)) {
            DiagLogger::Error(Tag, "Could not complete a save that spans files; it is tried again at the next save.");
            return false;
        }
    }
    for (const std::string& name : record.removes) DeleteWithSideFiles(PathInRoot(name));
    if (!_fs->Delete(recordPath)) return false;
    DiagLogger::Warn(Tag, "Completed a save that was cut off (" + std::to_string(record.writes.size()) +
                              " files written, " + std::to_string(record.removes.size()) + " removed).");
    return true;
}

void SaveService::AnnounceSave(const std::string& path, bool ok, const char* context, const char* accountReason) {
    auto announce = [this, context, accountReason](bool landed) {
        GameEventBus::Publish(SaveCompletedEvent{landed, context});
        if (landed && accountReason != nullptr) OnAccountDataSaved.Raise(accountReason);
    };
    SaveCommit* commit = ok ? SaveCommit::Covering(path) : nullptr;
    if (commit != nullptr) {
        commit->AfterFinish(announce);
    } else {
        announce(ok);
    }
}

template <class T>
SaveService::ReadOutcome SaveService::TryDeserialize(const std::string& path, T& out, int64_t maxBytes) {
    if (!_fs->Exists(path)) return ReadOutcome::Absent;
    if (!_fs->IsRegularFile(path)) {
        DiagLogger::Warn(Tag, "Failed parsing '" + path + "': it is not a file");
        return ReadOutcome::Unreadable;
    }
    if (_fs->FileSize(path) > (maxBytes > 0 ? maxBytes : FileByteLimit)) {
        DiagLogger::Warn(Tag, "Failed parsing '" + path + "': larger than any save the game writes");
        return ReadOutcome::Unreadable;
    }
    std::string text;
    if (!_fs->ReadText(path, text)) {
        DiagLogger::Error(Tag, "Could not read '" + path + "': the file is left as it is and not written this session.");
        return ReadOutcome::IoError;
    }
    if (IsBlank(text)) return ReadOutcome::Unreadable;
    engine::Json document;
    std::string error;
    if (!engine::JsonTryParse(text, document, &error)) {
        DiagLogger::Warn(Tag, "Failed parsing '" + path + "': " + error);
        return ReadOutcome::Unreadable;
    }
    if (document.is_null()) return ReadOutcome::Unreadable;  // no record
    try {
        T record{};
        document.get_to(record);
        out = std::move(record);
        return ReadOutcome::Loaded;
    } catch (const std::exception& e) {
        DiagLogger::Warn(Tag, "Failed parsing '" + path + "': " + e.what());
        return ReadOutcome::Unreadable;
    }
}

template <class T>
SaveService::ReadOutcome SaveService::TryReadJsonFile(const std::string& path, T& out) {
    const ReadOutcome main = TryDeserialize(path, out);
    if (main == ReadOutcome::Loaded || main == ReadOutcome::IoError) return main;
    const std::string bakPath = path + ".bak";
    ReadOutcome bak = ReadOutcome::Absent;
    if (_fs->Exists(bakPath)) {
        bak = TryDeserialize(bakPath, out);
        if (bak == ReadOutcome::Loaded) {
            DiagLogger::Warn(Tag, "Recovered '" + FileNameOf(path) + "' from backup file.");
            return ReadOutcome::Loaded;
        }
        if (bak == ReadOutcome::IoError) return bak;
    }
    // Neither reads: a write killed in its rename window left the new text whole in the
    // temporary file, flushed before that window. So it is for the first write of a file,
    // and for one that moved a file that no longer read over its good backup.
    const std::string tmpPath = path + ".tmp";
    if (_fs->Exists(tmpPath) && TryDeserialize(tmpPath, out) == ReadOutcome::Loaded) {
        DiagLogger::Warn(Tag, "Recovered '" + FileNameOf(path) + "' from its unfinished write.");
        return ReadOutcome::Loaded;
    }
    return main == ReadOutcome::Absent && bak == ReadOutcome::Absent ? ReadOutcome::Absent : ReadOutcome::Unreadable;
}

void SaveService::LockAfterReadFailure(const std::string& path) { _lockedPaths.insert(path); }

bool SaveService::MoveAside(const std::string& source) {
    const std::string kept = _fs->KeepAside(source, Now());
    if (kept.empty()) {
        DiagLogger::Warn(Tag, "Failed keeping unreadable '" + FileNameOf(source) + "'.");
        return false;
    }
    DiagLogger::Warn(Tag, "Kept unreadable '" + FileNameOf(source) + "' as '" + FileNameOf(kept) + "'.");
    return true;
}

// Neither the file nor its backup could be read and a new file is about to replace
// them: keep what the player had under another name instead of destroying it.
void SaveService::PreserveUnreadable(const std::string& path) {
    for (const std::string& source : {path, path + ".bak"}) {
        if (_fs->Exists(source)) MoveAside(source);
    }
}

void SaveService::DeleteWithSideFiles(const std::string& path) {
    if (IsLocked(path)) return;
    for (const std::string& target : {path + ".tmp", path + ".bak", path}) {
        if (IsOccupied(target) && !_fs->Delete(target))
            DiagLogger::Warn(Tag, "Failed deleting '" + FileNameOf(target) + "': the file could not be removed");
    }
}

bool SaveService::RecoverBattleSnapshotFile() {
    if (_fs->Exists(_battleSnapshotPath)) return true;
    if (IsLocked(_battleSnapshotPath)) return false;
    // Backup first, as every read does; a complete temporary file is the newer text of a
    // write killed between its two renames.
    const std::pair<const char*, const char*> sides[] = {{".bak", "backup file."}, {".tmp", "its unfinished write."}};
    for (const auto& [suffix, what] : sides) {
        const std::string side = _battleSnapshotPath + suffix;
        BattleSnapshotData probe;
        if (!_fs->Exists(side) || TryDeserialize(side, probe) != ReadOutcome::Loaded || probe.levelId.empty()) continue;
        if (!_fs->Move(side, _battleSnapshotPath)) return false;
        DiagLogger::Warn(Tag, std::string("Recovered '") + BattleSnapshotFileName + "' from " + what);
        return true;
    }
    return false;
}

// Settings that could not be read no longer say whether a battle was interrupted: a
// snapshot that loads whole names its battle itself, and is offered for resume.
void SaveService::OfferBattleFromSnapshotFile() {
    BattleSnapshotData snapshot;
    if (!RecoverBattleSnapshotFile() || !TryLoadBattleSnapshot(snapshot)) return;
    auto& slot = _globalSettings.slotSummary;
    slot.isInBattle = true;
    slot.activeLevelId = snapshot.levelId;
    slot.activeGameMode = snapshot.gameMode;
    DiagLogger::Warn(Tag, "The settings were lost; the interrupted battle of '" + snapshot.levelId +
                              "' is offered again from its snapshot.");
}

bool SaveService::WriteProfileFile() {
    _profile.schemaVersion = 1;
    return WriteJsonAtomic(_profilePath, _profile);
}

bool SaveService::WriteGlobalSettingsFile() {
    _globalSettings.schemaVersion = 1;
    return WriteJsonAtomic(_globalSettingsPath, _globalSettings);
}

// ---- load ----------------------------------------------------------------------

void SaveService::LoadAll() {
    CloudSuppressScope scope(*this);
    if (!_fs->Exists(_rootDirectory)) _fs->CreateDirectories(_rootDirectory);
    // A commit a kill cut off lands before anything is read. One that cannot be
    // completed now leaves every save file as it is this session: the record would
    // put its texts over whatever this session wrote.
    if (!SettleUnfinishedCommit()) {
        DiagLogger::Error(Tag, "An interrupted save could not be completed; the save files are left as they are this session.");
        for (const std::string& path : {_globalSettingsPath, _profilePath, _battleSnapshotPath}) LockAfterReadFailure(path);
    }

    // Missing or null lists and a null slot summary already read as new values.
    GlobalSettingsData settings;
    const ReadOutcome settingsRead = TryReadJsonFile(_globalSettingsPath, settings);
    if (settingsRead == ReadOutcome::Loaded) {
        _globalSettings = std::move(settings);
    } else if (settingsRead == ReadOutcome::IoError) {
        LockAfterReadFailure(_globalSettingsPath);
        _globalSettings = GlobalSettingsData{};
    } else {
        PreserveUnreadable(_globalSettingsPath);
        _globalSettings = GlobalSettingsData{};
    }

    ProfileSaveData profile;
    const ReadOutcome profileRead = TryReadJsonFile(_profilePath, profile);
    if (profileRead == ReadOutcome::IoError) {
        // Defaults in memory only: the file on disk may still hold the player's game.
        LockAfterReadFailure(_profilePath);
        _profile = ProfileSaveData::CreateNewDefault();
    } else if (profileRead == ReadOutcome::Loaded) {
        _profile = std::move(profile);
        constexpr int32_t Fire = static_cast<int32_t>(MagicSchool::Fire);
        constexpr int32_t Spell1 = static_cast<int32_t>(SpellSlotType::Spell1);
        if (_profile.GetSpellLevel(Fire, Spell1) <= 0) _profile.SetSpellLevel(Fire, Spell1, 1);
        if (!ContainsId(_profile.unlockedLevels, "h_1")) _profile.unlockedLevels.emplace_back("h_1");
    } else {
        PreserveUnreadable(_profilePath);
        _profile = ProfileSaveData::CreateNewDefault();
        auto& slot = _globalSettings.slotSummary;
        slot.id = 0;
        slot.isUsed = true;
        slot.heroLevel = _profile.heroLevel;
        slot.lastPlayedUtcMs = Now();
        SaveProfile();
    }

    if (settingsRead != ReadOutcome::Loaded) {
        OfferBattleFromSnapshotFile();
    } else if (_globalSettings.slotSummary.isInBattle && !RecoverBattleSnapshotFile()) {
        _globalSettings.slotSummary.isInBattle = false;
    }

    RecordCurrentRetentionDay();
    SyncGlobalSettingsToGameConfig();
    SaveGlobalSettings(true);

    DiagLogger::Log(Tag, "Loaded profile (Lv " + std::to_string(_profile.heroLevel) + ", Orbs " +
                             std::to_string(_profile.orbs) + ", Completed " +
                             std::to_string(_profile.completedLevelsNormal.size()) + "/19, Snapshot=" +
                             (HasActiveBattleSnapshot() ? "True" : "False") + ").");
}

void SaveService::RecordCurrentRetentionDay() {
    const int64_t today = Now() / 1000 / 86400;
    auto& days = _globalSettings.retentionDaysUtc;
    if (std::find(days.begin(), days.end(), today) == days.end()) days.push_back(today);
    if (days.size() >= 2) _globalSettings.was2DaysNotified = true;
    if (days.size() >= 3) _globalSettings.was3DaysNotified = true;
    if (days.size() >= 4) _globalSettings.was4DaysNotified = true;
}

void SaveService::SyncGlobalSettingsToGameConfig() const {
    const auto& s = _globalSettings;
    GameConfig::SetMusicEnabled(s.musicEnabled);
    GameConfig::SetSfxEnabled(s.sfxEnabled);
    GameConfig::SetShowAds(s.showAds);
    GameConfig::SetWasHelpArrowHome(s.wasHelpArrowHome);
    GameConfig::SetWasHelpArrowMap(s.wasHelpArrowMap);
    GameConfig::SetBgmVolume(std::clamp(s.bgmVolume, 0.0f, 1.0f));
    GameConfig::SetSfxVolume(std::clamp(s.sfxVolume, 0.0f, 1.0f));
    const bool known = s.languageType >= static_cast<int32_t>(LanguageType::System) &&
                       s.languageType <= static_cast<int32_t>(LanguageType::Chinese);
    GameConfig::SetLanguage(known ? static_cast<LanguageType>(s.languageType) : LanguageType::English);
}

// ---- saves ---------------------------------------------------------------------

bool SaveService::HasActiveBattleSnapshot() {
    return _globalSettings.slotSummary.isInBattle && _fs->Exists(_battleSnapshotPath);
}

// The slot summary shows the profile as of its latest save.
void SaveService::TouchSlotSummary() {
    auto& slot = _globalSettings.slotSummary;
    slot.isUsed = true;
    slot.lastPlayedUtcMs = Now();
    slot.heroLevel = _profile.heroLevel;
}

bool SaveService::SaveProfile() {
    const bool ok = WriteProfileFile();
    if (ok) {
        TouchSlotSummary();
        if (!IsCloudSaveSuppressed()) AdvanceAccountSavedAt();
        WriteGlobalSettingsFile();  // the slot summary only; its result does not decide the save
    }
    AnnounceSave(_profilePath, ok, "Profile", IsCloudSaveSuppressed() ? nullptr : "profile");
    return ok;
}

bool SaveService::SaveGlobalSettings(bool notifyCloud) {
    _globalSettings.slotSummary.id = 0;
    TouchSlotSummary();
    const bool announce = notifyCloud && !IsCloudSaveSuppressed();
    if (announce) AdvanceAccountSavedAt();
    const bool ok = WriteGlobalSettingsFile();
    AnnounceSave(_globalSettingsPath, ok, "GlobalSettings", announce ? "global_settings" : nullptr);
    return ok;
}

bool SaveService::SaveProfileAndSettings() {
    const bool profileOk = WriteProfileFile();
    _globalSettings.slotSummary.id = 0;
    TouchSlotSummary();
    const bool announce = !IsCloudSaveSuppressed();
    if (announce) AdvanceAccountSavedAt();
    const bool settingsOk = WriteGlobalSettingsFile();
    AnnounceSave(_profilePath, profileOk, "Profile", announce ? "profile" : nullptr);
    AnnounceSave(_globalSettingsPath, settingsOk, "GlobalSettings", announce ? "global_settings" : nullptr);
    return profileOk && settingsOk;
}

bool SaveService::SaveBattleSnapshot(const BattleSnapshotData& snapshot) {
    const bool ok = WriteBattleSnapshot(snapshot);
    if (ok) SaveGlobalSettings(true);
    AnnounceSave(_battleSnapshotPath, ok, "BattleSnapshot", nullptr);
    return ok;
}

bool SaveService::SaveBattleSnapshotProfileAndSettings(const BattleSnapshotData& snapshot) {
    const bool ok = WriteBattleSnapshot(snapshot);
    AnnounceSave(_battleSnapshotPath, ok, "BattleSnapshot", nullptr);
    return SaveProfileAndSettings() && ok;
}

bool SaveService::WriteBattleSnapshot(const BattleSnapshotData& snapshot) {
    BattleSnapshotData record = snapshot;
    record.schemaVersion = 1;
    // The settings name the battle before its snapshot lands: a kill between the two
    // leaves an older snapshot of this battle, or none, never a snapshot that the
    // settings do not offer for resume.
    auto& slot = _globalSettings.slotSummary;
    const SlotSummaryData keptSlot = slot;
    const bool named = slot.isInBattle && slot.activeLevelId == record.levelId && slot.activeGameMode == record.gameMode;
    slot.isInBattle = true;
    slot.activeLevelId = record.levelId;
    slot.activeGameMode = record.gameMode;
    bool ok = named || WriteGlobalSettingsFile();
    if (ok) ok = WriteJsonAtomic(_battleSnapshotPath, record);
    if (!ok) {
        slot = keptSlot;
        if (!named) WriteGlobalSettingsFile();
    }
    return ok;
}

bool SaveService::TryLoadBattleSnapshot(BattleSnapshotData& out) {
    BattleSnapshotData record;
    const ReadOutcome read = TryReadJsonFile(_battleSnapshotPath, record);
    if (read == ReadOutcome::IoError) LockAfterReadFailure(_battleSnapshotPath);
    if (read == ReadOutcome::Loaded && !record.levelId.empty()) {
        // A battle of a level the game does not have would run with no map at all.
        const auto* levels = ServiceLocator::TryGet<LevelDatabaseSO>();
        if (levels != nullptr && levels->Get(record.levelId) == nullptr) {
            DiagLogger::Warn(Tag, "Battle snapshot refused: it names the unknown level '" + record.levelId + "'.");
        } else {
            out = std::move(record);
            return true;
        }
    }
    out = BattleSnapshotData{};
    return false;
}

void SaveService::DeleteBattleSnapshot() {
    // The side files go too (a backup left behind would bring a finished battle back),
    // in one commit with the settings that stop offering the battle.
    SaveCommit commit(*this);
    if (!IsLocked(_battleSnapshotPath)) commit.Remove(_battleSnapshotPath);
    auto& slot = _globalSettings.slotSummary;
    slot.isInBattle = false;
    slot.activeLevelId.clear();
    SaveGlobalSettings(true);
    // Settings that cannot be written must not keep a finished battle's files either.
    if (!commit.Finish()) DeleteWithSideFiles(_battleSnapshotPath);
}

void SaveService::ResetProfileToNewGame() {
    SaveCommit commit(*this);
    DeleteBattleSnapshot();
    _profile = ProfileSaveData::CreateNewDefault();
    _globalSettings.wasHelpArrowHome = false;
    _globalSettings.wasHelpArrowMap = false;
    auto& slot = _globalSettings.slotSummary;
    slot.heroLevel = 0;
    slot.isInBattle = false;
    slot.activeLevelId.clear();
    slot.activeGameMode = 0;
    SyncGlobalSettingsToGameConfig();
    SaveProfile();
    SaveGlobalSettings(true);
    if (!commit.Finish()) DeleteWithSideFiles(_battleSnapshotPath);
}

// ---- cloud restore and sign-out ------------------------------------------------

bool SaveService::ApplySnapshotData(const ProfileSaveData& incomingProfile,
                                    const std::function<void(GlobalSettingsData&)>& applyAccountFields) {
    const ProfileSaveData keptProfile = _profile;
    const GlobalSettingsData keptSettings = _globalSettings;
    auto restore = [&] {
        _profile = keptProfile;
        _globalSettings = keptSettings;
        SyncGlobalSettingsToGameConfig();
    };
    try {
        // Both files, and whatever the callback writes into this folder, land together.
        SaveCommit commit(*this);
        _profile = incomingProfile;
        if (applyAccountFields) applyAccountFields(_globalSettings);
        auto& slot = _globalSettings.slotSummary;
        slot.id = 0;
        slot.isUsed = true;
        slot.heroLevel = _profile.heroLevel;
        SyncGlobalSettingsToGameConfig();
        if (WriteProfileFile() && WriteGlobalSettingsFile() && commit.Finish()) return true;
        restore();
        return false;
    } catch (...) {
        restore();
        throw;
    }
}

void SaveService::WipeAccountDataAndFlush() {
    CloudSuppressScope scope(*this);
    const GlobalSettingsData device = _globalSettings;

    DeleteWithSideFiles(_profilePath);
    DeleteWithSideFiles(_battleSnapshotPath);

    _profile = ProfileSaveData::CreateNewDefault();
    GlobalSettingsData fresh;
    fresh.languageType = device.languageType;
    fresh.musicEnabled = device.musicEnabled;
    fresh.sfxEnabled = device.sfxEnabled;
    fresh.bgmVolume = device.bgmVolume;
    fresh.sfxVolume = device.sfxVolume;
    _globalSettings = std::move(fresh);

    SyncGlobalSettingsToGameConfig();
    GameConfig::SetBattleSpeedMultiplier(1);
    WriteGlobalSettingsFile();
}

}  // namespace gv
