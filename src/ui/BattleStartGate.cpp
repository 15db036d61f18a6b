#include "ui/BattleStartGate.h"

#include "core/DiagLogger.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "data/CatalogBuilder.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "ui/DialogPayloads.h"

namespace gv {

LevelPlayability::Result BattleStartGate::Check(const std::string& levelId, const LevelDatabaseSO* levels,
                                                const LevelMapRegistrySO* maps) {
    const std::shared_ptr<LevelEntry> entry = levels != nullptr ? levels->Get(levelId) : nullptr;
    if (entry == nullptr) {
        if (levels != nullptr) return {false, "levelId", "the level catalog has no level '" + levelId + "'"};
        return {};
    }
    const auto map = CatalogBuilder::ResolveLevelMap(maps, entry->ResolvedMapId());
    return LevelPlayability::Check(*entry, map.get());
}

LevelPlayability::Result BattleStartGate::CheckAndLog(const std::string& levelId) {
    const LevelPlayability::Result result =
        Check(levelId, ServiceLocator::TryGet<LevelDatabaseSO>(), ServiceLocator::TryGet<LevelMapRegistrySO>());
    if (!result.playable)
        DiagLogger::Warn("UI", "Level '" + levelId + "' cannot be played: " + result.field + ": " + result.reason + ".");
    return result;
}

bool BattleStartGate::TryStartBattle(const std::string& levelId, GameMode mode) {
    auto* router = ServiceLocator::TryGet<IScreenRouter>();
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
