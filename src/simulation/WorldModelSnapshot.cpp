// Capture and restore of the world's part of the mid-battle snapshot.
#include <algorithm>
#include <limits>

#include "simulation/WorldModel.h"

namespace gv {

// Plain world fields are copied first, then each plugged controller fills its own record, and the
// serializer comes last with the world and the partly filled snapshot. An empty slot leaves its
// record as BattleSnapshotData made it. IsBattleEnded and IsVictory are not captured;
// RestoreSnapshot clears both.
BattleSnapshotData WorldModel::CaptureSnapshot() {
    BattleSnapshotData snap;
    snap.schemaVersion = 1;
    snap.levelId = LevelId;
    snap.gameMode = static_cast<int32_t>(GameMode);
    snap.simulationTick = SimulationTick;
    snap.helpPollTickCounter = HelpPollTickCounter;
    snap.activeSchool = SpellController ? static_cast<int32_t>(SpellController->ActiveSchool())
                                        : static_cast<int32_t>(MagicSchool::Fire);
    snap.deadLandRemainingTicks = SpellController ? SpellController->DeadLandRemainingTicks() : 0;
    snap.nextEntityId = _nextEntityId;
    snap.stats = Stats.Clone();
    if (ManaController) ManaController->CaptureSnapshot(snap.mana);
    if (OrbController) OrbController->CaptureSnapshot(snap.orbField);
    if (WavesController) WavesController->CaptureSnapshot(snap.waves);
    if (CooldownController) CooldownController->CaptureSnapshot(snap.cooldowns);
    if (SnapshotSerializer) SnapshotSerializer->CaptureEntities(this, snap);
    return snap;
}

// Null entries are skipped, and the result is 0 when the six lists hold no entity.
int32_t WorldModel::HighestEntityId() const {
    int32_t highest = 0;
    for (const EntityList* list : {&TargetHouses, &Buildings, &Creeps, &Summoners, &Shoots, &OtherObjects})
        for (const auto& e : *list)
            if (e) highest = std::max(highest, e->Id);
    return highest;
}

void WorldModel::RestoreSnapshot(const BattleSnapshotData* snap) {
    if (!snap) return;
    LevelId = snap->levelId;
    // The snapshot is outside input: an unknown mode plays as the normal one.
    GameMode = snap->gameMode == static_cast<int32_t>(gv::GameMode::Elemental) ? gv::GameMode::Elemental
                                                                                : gv::GameMode::Normal;
    SimulationTick = std::max<int64_t>(snap->simulationTick, 0);
    IsBattleEnded = false;
    IsVictory = false;
    HelpPollTickCounter = snap->helpPollTickCounter;
    // A counter below 2 becomes 1, so zero or a negative number from the file never becomes the
    // next id; 57 stays 57.
    _nextEntityId = snap->nextEntityId < 2 ? 1 : snap->nextEntityId;
    Stats = snap->stats.Clone();
    if (ManaController) ManaController->RestoreSnapshot(snap->mana);
    if (OrbController) OrbController->RestoreSnapshot(snap->orbField);
    if (WavesController) WavesController->RestoreSnapshot(snap->waves);
    if (CooldownController) CooldownController->RestoreSnapshot(snap->cooldowns);
    // The active flag is not stored but derived from the remaining ticks. The event goes out only
    // when ticks remain, after the controller already holds both values.
    if (SpellController) {
        SpellController->TrySetSchool(static_cast<MagicSchool>(snap->activeSchool), this);
        SpellController->SetDeadLandRemainingTicks(snap->deadLandRemainingTicks);
        SpellController->SetIsDeadLandActive(snap->deadLandRemainingTicks > 0);
        if (snap->deadLandRemainingTicks > 0) Events.NotifyDeadLandStateChanged(true, snap->deadLandRemainingTicks);
    }
    if (SnapshotSerializer) SnapshotSerializer->RestoreEntities(this, *snap);
    // New entities must never reuse a restored id, whatever counter the file held.
    const int32_t highest = HighestEntityId();
    // This must follow RestoreEntities, which fills the lists being scanned. With a stored counter
    // of 12 and a highest id of 40 the next id becomes 41; with 41 stored it stays. At the int32
    // maximum the addition is skipped because it would overflow.
    if (highest >= _nextEntityId && highest < std::numeric_limits<int32_t>::max()) _nextEntityId = highest + 1;
    MarkGridDirty();
    MarkDrawListStale();
}

}  // namespace gv
