#include "services/SaveService.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>

#include "core/DiagLogger.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Platform.h"

namespace gv {

namespace {

constexpr const char* Tag = "SAVE";

std::string DefaultRoot() { return engine::Platform::PersistentDataPath(); }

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

template <class T>
bool SaveService::WriteJsonAtomic(const std::string& path, T record) {
    if (SimulateWriteFailure) return false;
    const std::string tmpPath = path + ".tmp";
    const std::string bakPath = path + ".bak";
    auto fail = [&](const std::string& message) {
        DiagLogger::Error(Tag, "Atomic write failed for '" + path + "': " + message);
        return false;
    };
    if (IsLocked(path)) return fail("the file could not be read at start and is left as it is this session");
    try {
        if (!_fs->Exists(_rootDirectory) && !_fs->CreateDirectories(_rootDirectory))
            return fail("could not create folder '" + _rootDirectory + "'");
        // A folder or any other non-file at one of the three names would fail this
        // write and every later one: move it aside like an unreadable save.
        for (const std::string& name : {tmpPath, path, bakPath}) {
            if (_fs->Exists(name) && !_fs->IsRegularFile(name) && !MoveAside(name))
                return fail("'" + name + "' is not a file and could not be moved aside");
        }
        const std::string text = engine::JsonToText(record, true);
        // Durable before the rename: a crash can never leave a half-written main file.
        if (!_fs->WriteTextDurable(tmpPath, text)) return fail("could not write '" + tmpPath + "'");
        if (_fs->Exists(path)) {
            if (_fs->Exists(bakPath) && !_fs->Delete(bakPath)) return fail("could not delete '" + bakPath + "'");
            if (!_fs->Move(path, bakPath)) return fail("could not move '" + path + "' to '" + bakPath + "'");
        }
        if (!_fs->Move(tmpPath, path)) return fail("could not move '" + tmpPath + "' to '" + path + "'");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // The new content is in place; a backup that will not go away is only clutter
    // (the next write replaces it), so this is not a failed save.
    if (_fs->Exists(bakPath) && !_fs->Delete(bakPath))
        DiagLogger::Warn(Tag, "Could not delete backup '" + bakPath + "' after saving.");
    return true;
}

template <class T>
SaveService::ReadOutcome SaveService::TryDeserialize(const std::string& path, T& out) {
    if (!_fs->Exists(path)) return ReadOutcome::Absent;
    if (!_fs->IsRegularFile(path)) {
        DiagLogger::Warn(Tag, "Failed parsing '" + path + "': it is not a file");
        return ReadOutcome::Unreadable;
    }
    if (_fs->FileSize(path) > MaxFileBytes) {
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
    if (!_fs->Exists(bakPath)) return main;
    const ReadOutcome bak = TryDeserialize(bakPath, out);
    if (bak == ReadOutcome::Loaded) {
        DiagLogger::Warn(Tag, "Recovered '" + FileNameOf(path) + "' from backup file.");
        return ReadOutcome::Loaded;
    }
    if (bak == ReadOutcome::IoError) return bak;
    return main == ReadOutcome::Absent && bak == ReadOutcome::Absent ? ReadOutcome::Absent : ReadOutcome::Unreadable;
}

void SaveService::LockAfterReadFailure(const std::string& path) { _lockedPaths.insert(path); }

bool SaveService::MoveAside(const std::string& source) {
    const std::string stamped = source + ".corrupt-" + std::to_string(Now());
    std::string kept = stamped;
    for (int n = 2; _fs->Exists(kept); ++n) kept = stamped + "-" + std::to_string(n);
    if (!_fs->Move(source, kept)) {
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
    for (const std::string& target : {path, path + ".tmp", path + ".bak"}) {
        if (_fs->Exists(target) && !_fs->Delete(target))
            DiagLogger::Warn(Tag, "Failed deleting '" + FileNameOf(target) + "': the file could not be removed");
    }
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

    if (_globalSettings.slotSummary.isInBattle && !_fs->Exists(_battleSnapshotPath))
        _globalSettings.slotSummary.isInBattle = false;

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

bool SaveService::SaveProfile() {
    const bool ok = WriteProfileFile();
    if (ok) {
        auto& slot = _globalSettings.slotSummary;
        slot.isUsed = true;
        slot.lastPlayedUtcMs = Now();
        slot.heroLevel = _profile.heroLevel;
        if (!IsCloudSaveSuppressed()) AdvanceAccountSavedAt();
        WriteGlobalSettingsFile();  // the slot summary only; its result does not decide the save
    }
    GameEventBus::Publish(SaveCompletedEvent{ok, "Profile"});
    if (!ok) return false;
    if (!IsCloudSaveSuppressed()) OnAccountDataSaved.Raise("profile");
    return true;
}

bool SaveService::SaveGlobalSettings(bool notifyCloud) {
    auto& slot = _globalSettings.slotSummary;
    slot.id = 0;
    slot.isUsed = true;
    slot.lastPlayedUtcMs = Now();
    slot.heroLevel = _profile.heroLevel;
    const bool announce = notifyCloud && !IsCloudSaveSuppressed();
    if (announce) AdvanceAccountSavedAt();
    const bool ok = WriteGlobalSettingsFile();
    GameEventBus::Publish(SaveCompletedEvent{ok, "GlobalSettings"});
    if (announce && ok) OnAccountDataSaved.Raise("global_settings");
    return ok;
}

bool SaveService::SaveBattleSnapshot(const BattleSnapshotData& snapshot) {
    BattleSnapshotData record = snapshot;
    record.schemaVersion = 1;
    const bool ok = WriteJsonAtomic(_battleSnapshotPath, record);
    if (ok) {
        auto& slot = _globalSettings.slotSummary;
        slot.isInBattle = true;
        slot.activeLevelId = record.levelId;
        slot.activeGameMode = record.gameMode;
        SaveGlobalSettings(true);
    }
    GameEventBus::Publish(SaveCompletedEvent{ok, "BattleSnapshot"});
    return ok;
}

bool SaveService::TryLoadBattleSnapshot(BattleSnapshotData& out) {
    BattleSnapshotData record;
    const ReadOutcome read = TryReadJsonFile(_battleSnapshotPath, record);
    if (read == ReadOutcome::IoError) LockAfterReadFailure(_battleSnapshotPath);
    if (read == ReadOutcome::Loaded && !record.levelId.empty()) {
        out = std::move(record);
        return true;
    }
    out = BattleSnapshotData{};
    return false;
}

void SaveService::DeleteBattleSnapshot() {
    // The side files go too: a backup left behind would bring a finished battle back.
    if (!IsLocked(_battleSnapshotPath)) {
        for (const std::string& target : {_battleSnapshotPath, _battleSnapshotPath + ".tmp", _battleSnapshotPath + ".bak"}) {
            if (_fs->Exists(target) && !_fs->Delete(target))
                DiagLogger::Warn(Tag, "Failed deleting battle snapshot: '" + FileNameOf(target) + "' could not be removed");
        }
    }
    auto& slot = _globalSettings.slotSummary;
    slot.isInBattle = false;
    slot.activeLevelId.clear();
    SaveGlobalSettings(true);
}

void SaveService::ResetProfileToNewGame() {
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
        _profile = incomingProfile;
        if (applyAccountFields) applyAccountFields(_globalSettings);
        auto& slot = _globalSettings.slotSummary;
        slot.id = 0;
        slot.isUsed = true;
        slot.heroLevel = _profile.heroLevel;
        SyncGlobalSettingsToGameConfig();
        const bool profileWritten = WriteProfileFile();
        if (profileWritten && WriteGlobalSettingsFile()) return true;
        restore();
        // The profile file already holds the incoming profile: put the kept one back,
        // so that disk and memory agree after a failed apply.
        if (profileWritten && !WriteProfileFile())
            DiagLogger::Error(Tag, "Could not put the previous profile back on disk after a failed snapshot apply.");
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
