#pragma once
// Keeps the profile, the account settings and the interrupted battle in JSON files in
// one folder. Every write goes through a temporary file and a backup so that an
// interruption at any moment leaves the previous or the new content readable; a change
// that spans files goes through a SaveCommit, which the next load settles forward when
// a kill cut it off.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "core/ISaveService.h"
#include "core/Notice.h"

namespace engine {
class FileSystem;
}

namespace gv {

class SaveService : public ISaveService {
public:
    using UtcNowMs = std::function<int64_t()>;

    static constexpr const char* ProfileFileName = "save_slot_0.json";
    static constexpr const char* GlobalSettingsFileName = "global_settings.json";
    static constexpr const char* BattleSnapshotFileName = "battle_snapshot.json";
    // A save file larger than this is refused unread, so none is ever written larger.
    // The largest the game writes is a long battle's snapshot: about 0.6 MB for an
    // endless trial at its caps.
    static constexpr int64_t MaxFileBytes = 16 * 1024 * 1024;

    // An empty root means the platform's persistent data folder; no clock means the
    // engine clock. Reads nothing yet.
    explicit SaveService(std::string rootDirectory = {}, engine::FileSystem* fileSystem = nullptr,
                         UtcNowMs utcNowMs = {});

    GlobalSettingsData& GlobalSettings() override { return _globalSettings; }
    ProfileSaveData& Profile() override { return _profile; }
    bool HasActiveBattleSnapshot() override;
    void LoadAll() override;
    bool SaveGlobalSettings() override { return SaveGlobalSettings(true); }
    bool SaveProfile() override;
    bool SaveBattleSnapshot(const BattleSnapshotData& snapshot) override;
    bool TryLoadBattleSnapshot(BattleSnapshotData& out) override;
    void DeleteBattleSnapshot() override;
    void ResetProfileToNewGame() override;

    // Device-local settings (language, audio) change no account data: no cloud notice.
    bool SaveDeviceLocalSettings() { return SaveGlobalSettings(false); }
    bool SaveGlobalSettings(bool notifyCloud);
    // SaveProfile then SaveGlobalSettings, with the settings file written once: the
    // profile first, then the settings carrying its slot summary. True when both landed.
    bool SaveProfileAndSettings();
    // SaveBattleSnapshot then SaveProfileAndSettings, with the settings written once after
    // the snapshot (and before it only when they do not name this battle yet). True when
    // all of them landed.
    bool SaveBattleSnapshotProfileAndSettings(const BattleSnapshotData& snapshot);

    // Installs a profile restored from the cloud; `applyAccountFields` copies the
    // account fields into the settings. On failure memory is as it was before.
    bool ApplySnapshotData(const ProfileSaveData& incomingProfile,
                           const std::function<void(GlobalSettingsData&)>& applyAccountFields);
    // Sign-out: drops the account's data, keeps the device-local settings.
    void WipeAccountDataAndFlush();

    bool IsCloudSaveSuppressed() const { return _cloudSuppressDepth > 0; }
    void BeginCloudSuppress() { ++_cloudSuppressDepth; }
    void EndCloudSuppress() {
        if (_cloudSuppressDepth > 0) --_cloudSuppressDepth;
    }

    // Holds a cloud-suppress scope for its lifetime.
    class CloudSuppressScope {
    public:
        explicit CloudSuppressScope(SaveService& service) : _service(service) { _service.BeginCloudSuppress(); }
        ~CloudSuppressScope() { _service.EndCloudSuppress(); }
        CloudSuppressScope(const CloudSuppressScope&) = delete;
        CloudSuppressScope& operator=(const CloudSuppressScope&) = delete;

    private:
        SaveService& _service;
    };

    // Raised after a successful account save outside a cloud-suppress scope, with
    // "profile" or "global_settings".
    Notice<const std::string&> OnAccountDataSaved;

    // While set, every write fails at once without touching any file.
    bool SimulateWriteFailure = false;
    // The size limit of reading and writing alike (a commit's record, which holds the
    // texts of the few files it spans, may be four times as large); tests lower it.
    int64_t FileByteLimit = MaxFileBytes;
    int64_t CommitRecordByteLimit() const { return 4 * FileByteLimit; }

    const std::string& RootDirectory() const { return _rootDirectory; }
    const std::string& ProfilePath() const { return _profilePath; }
    const std::string& GlobalSettingsPath() const { return _globalSettingsPath; }
    const std::string& BattleSnapshotPath() const { return _battleSnapshotPath; }

    void SyncGlobalSettingsToGameConfig() const;

private:
    friend class SaveCommit;

    // What reading one save file gave. Only content that cannot be understood is
    // unreadable; a file that exists but cannot be opened or read is an I/O failure.
    enum class ReadOutcome { Loaded, Absent, Unreadable, IoError };

    int64_t Now() const;
    void AdvanceAccountSavedAt();
    bool WriteProfileFile();
    // The snapshot file, after the settings that name its battle; the slot as it was on failure.
    bool WriteBattleSnapshot(const BattleSnapshotData& snapshot);
    void TouchSlotSummary();
    bool WriteGlobalSettingsFile();
    template <class T>
    bool WriteJsonAtomic(const std::string& path, T record);
    // One file's new text: into the open commit that covers it, else to disk at once.
    bool WriteText(const std::string& path, const std::string& text);
    // The file steps themselves. With `keepBackup` the previous content stays beside
    // the file as its backup, for a commit that may still have to put it back.
    bool WriteFileNow(const std::string& path, const std::string& text, bool keepBackup);
    // True when the regular file at path reads back as exactly text.
    bool HoldsExactly(const std::string& path, const std::string& text);
    // Anything at all at path, a link (even a dangling one) included.
    bool IsOccupied(const std::string& path);
    // Clears a temporary or backup path for a write without following what stands there:
    // a link is removed, a folder or other non-file set aside; a plain file stays.
    bool ClearSidePath(const std::string& side);
    bool PutBackFromBackup(const std::string& path);
    void DropBackup(const std::string& path);
    // Applies the record a killed process left; false while it cannot be completed.
    bool SettleUnfinishedCommit();
    std::string PathInRoot(const std::string& fileName) const;
    // SaveCompletedEvent (and the account notice, when a reason is given) with the
    // save's result: at once, or once the commit the save joined has landed.
    void AnnounceSave(const std::string& path, bool ok, const char* context, const char* accountReason);
    template <class T>
    ReadOutcome TryDeserialize(const std::string& path, T& out, int64_t maxBytes = 0);  // 0: FileByteLimit
    template <class T>
    ReadOutcome TryReadJsonFile(const std::string& path, T& out);
    void PreserveUnreadable(const std::string& path);
    bool MoveAside(const std::string& source);
    // A file that could not be read because of an I/O failure is never written or
    // deleted for the rest of the session: what it holds may still be the player's.
    void LockAfterReadFailure(const std::string& path);
    bool IsLocked(const std::string& path) const { return _lockedPaths.count(path) > 0; }
    void RecordCurrentRetentionDay();
    // Temporary and backup first: a kill part-way never leaves a backup to bring the
    // file back.
    void DeleteWithSideFiles(const std::string& path);
    // True when the snapshot file is in place, after restoring it from its backup or
    // from a complete temporary file that a kill left in the rename window.
    bool RecoverBattleSnapshotFile();
    void OfferBattleFromSnapshotFile();

    std::string _rootDirectory;
    std::string _profilePath;
    std::string _globalSettingsPath;
    std::string _battleSnapshotPath;
    int _cloudSuppressDepth = 0;
    std::set<std::string> _lockedPaths;
    GlobalSettingsData _globalSettings;
    ProfileSaveData _profile;
    engine::FileSystem* _fs;
    UtcNowMs _utcNowMs;
};

}  // namespace gv
