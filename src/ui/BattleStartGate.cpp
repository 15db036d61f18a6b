/*
 * Checks a level's data against the catalogs registered in ServiceLocator and asks the router for
 * a battle only when the level is playable. TryStartBattle goes through CheckAndLog, which goes
 * through Check, so a refusal is logged before the dialog opens. No result is kept, so each call
 * checks afresh.
 */
#include "ui/BattleStartGate.h"

#include "core/DiagLogger.h"
#include "core/IScreenRouter.h"
#include "core/RealSize.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "ui/DialogPayloads.h"

namespace gv {

LevelPlayability::Result BattleStartGate::Check(const std::string& levelId) {
    // This comes before CheckLevel so that the sizes are set up when the level is judged.
    RealSizeManager::EnsureInitialized(ServiceLocator::TryGet<RealSizeDatabaseSO>());
    return LevelPlayability::CheckLevel(levelId, ServiceLocator::TryGet<LevelDatabaseSO>(),
                                        ServiceLocator::TryGet<LevelMapRegistrySO>(),
                                        ServiceLocator::TryGet<WaveConfigDatabaseSO>());
}

LevelPlayability::Result BattleStartGate::CheckAndLog(const std::string& levelId) {
    const LevelPlayability::Result result = Check(levelId);
    if (!result.playable)
        DiagLogger::Warn("UI", "Level '" + levelId + "' cannot be played: " + result.field + ": " + result.reason + ".");
    return result;
}

bool BattleStartGate::TryStartBattle(const std::string& levelId, GameMode mode) {
    auto* router = ServiceLocator::TryGet<IScreenRouter>();
    // Without a router this returns before the level is checked.
    if (router == nullptr) return false;
    if (!CheckAndLog(levelId).playable) {
        OkDialogPayload payload;
        payload.MessageKey = UnplayableMessageKey;
        router->OpenDialog(DialogId::Ok, payload);
        return false;
    }
    router->StartBattle(levelId, mode, false);
    return true;
}

}  // namespace gv
