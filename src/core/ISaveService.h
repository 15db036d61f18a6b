#pragma once
// The player's save files: progress, account settings and the interrupted battle.

#include "core/BattleSnapshotData.h"
#include "core/GlobalSettingsData.h"
#include "core/ProfileSaveData.h"

namespace gv {

class ISaveService {
public:
    virtual ~ISaveService() = default;

    // The service owns both records; callers change fields in place, then save.
    virtual GlobalSettingsData& GlobalSettings() = 0;
    virtual ProfileSaveData& Profile() = 0;
    virtual bool HasActiveBattleSnapshot() = 0;
    virtual void LoadAll() = 0;
    virtual bool SaveGlobalSettings() = 0;
    virtual bool SaveProfile() = 0;
    virtual bool SaveBattleSnapshot(const BattleSnapshotData& snapshot) = 0;
    // On failure `out` is reset to a new record.
    virtual bool TryLoadBattleSnapshot(BattleSnapshotData& out) = 0;
    virtual void DeleteBattleSnapshot() = 0;
    virtual void ResetProfileToNewGame() = 0;
};

}  // namespace gv
