/*
 * The getters return references to public members, so a test and the code it exercises work on the
 * same objects, while the save calls just raise a counter and report success.
 */
#pragma once
// An in-memory save service that counts what was saved.
#include "core/ISaveService.h"

namespace gv::test {

class FakeSaveService final : public ISaveService {
public:
    GlobalSettingsData& GlobalSettings() override { return settings; }
    ProfileSaveData& Profile() override { return profile; }
    bool HasActiveBattleSnapshot() override { return hasSnapshot; }
    void LoadAll() override { ++loads; }
    bool SaveGlobalSettings() override {
        ++settingsSaves;
        return true;
    }
    bool SaveProfile() override {
        ++profileSaves;
        return true;
    }
    bool SaveBattleSnapshot(const BattleSnapshotData&) override {
        ++snapshotSaves;
        return true;
    }
    // Leaves its argument untouched and reports nothing loaded, even when hasSnapshot is true.
    bool TryLoadBattleSnapshot(BattleSnapshotData&) override { return false; }
    void DeleteBattleSnapshot() override {}
    // Assigns into the existing object, so references from Profile() stay valid and see the new
    // values.
    void ResetProfileToNewGame() override { profile = ProfileSaveData::CreateNewDefault(); }

    GlobalSettingsData settings;
    ProfileSaveData profile = ProfileSaveData::CreateNewDefault();
    bool hasSnapshot = false;
    int loads = 0;
    int settingsSaves = 0;
    int profileSaves = 0;
    int snapshotSaves = 0;
};

}  // namespace gv::test
