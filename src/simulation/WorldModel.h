#pragma once
// The battle world: level identity, tick counter and end state, statistics, the
// entity lists, map markers, draw order, the two deferred-action queues, the event
// dispatcher and the controller slots. It knows nothing of views, input or sound.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BattleSnapshotData.h"
#include "core/Enums.h"
#include "core/LevelStatisticsData.h"
#include "simulation/BackgroundTileModel.h"
#include "simulation/BaseModel.h"
#include "simulation/MapPointMarker.h"
#include "simulation/PostPhysicsQueue.h"
#include "simulation/WorldControllers.h"
#include "simulation/WorldEventDispatcher.h"

namespace gv {

struct LevelEntry;
class LevelMapDataSO;

using EntityList = std::vector<std::shared_ptr<BaseModel>>;

class WorldModel {
public:
    WorldModel();
    WorldModel(const WorldModel&) = delete;
    WorldModel& operator=(const WorldModel&) = delete;

    std::string LevelId;
    const LevelEntry* LevelInfo = nullptr;
    gv::GameMode GameMode = gv::GameMode::Normal;
    int64_t SimulationTick = 0;
    int32_t HelpPollTickCounter = 0;
    bool IsBattleEnded = false;
    bool IsVictory = false;
    LevelStatisticsData Stats;

    std::vector<BackgroundTileModel> BackgroundTiles;
    EntityList Buildings;
    EntityList Creeps;
    EntityList Summoners;
    EntityList Shoots;
    EntityList TargetHouses;
    EntityList OtherObjects;
    std::vector<MapPointMarker> EnterPoints;
    std::vector<MapPointMarker> PossiblePortals;

    PostPhysicsQueue PrePhysics{32};
    PostPhysicsQueue PostPhysics{128};
    WorldEventDispatcher Events;

    // Controller slots; each may be empty and is then skipped.
    IManaController* ManaController = nullptr;
    ISpellController* SpellController = nullptr;
    IOrbController* OrbController = nullptr;
    IWavesController* WavesController = nullptr;
    ICooldownController* CooldownController = nullptr;
    IEndGameEvaluator* EndGameEvaluator = nullptr;
    IEffectsTickController* EffectsController = nullptr;
    IHudDisplayTickController* HudDisplayController = nullptr;
    IPathGridController* PathGrid = nullptr;
    IPostPhysicsActionHandler* CustomPostPhysicsHandler = nullptr;
    IWorldSnapshotSerializer* SnapshotSerializer = nullptr;

    // Asked for the next combat help topic; 0 or less means none.
    std::function<int32_t(WorldModel&)> CombatHelpPoller;

    int32_t AllocateEntityId();
    void SetNextEntityId(int32_t nextId);
    int32_t NextEntityId() const { return _nextEntityId; }

    void Reset();
    // The map's ground tiles and markers (its entities are made by the level loader).
    void LoadStaticMapGeometry(const LevelMapDataSO* mapData);
    void StepTick();

    // The entities in draw order: no-top before top, larger Y first, the shots last. Sorted
    // when read after something changed (a tick, a list change through the world, a restore),
    // so a battle that nobody draws never sorts. Code that fills the lists directly marks it
    // stale, or rebuilds it.
    const EntityList& DrawList();
    // Also lets go of the entities the last order held, so none outlives its removal.
    void MarkDrawListStale() {
        _drawListStale = true;
        _drawList.clear();
    }
    void RebuildDrawList();
    // How many times the draw order was built (a headless battle builds it never).
    int64_t DrawListBuilds() const { return _drawListBuilds; }
    void ExecutePostAction(PostAction* action, WorldModel* world);

    std::shared_ptr<BaseModel> FindEntityById(int32_t entityId) const;
    int32_t CountActiveTargetHouses() const;
    int32_t CountActivePortals() const;

    // The world's part of the mid-battle snapshot, with each plugged controller's record.
    BattleSnapshotData CaptureSnapshot();
    // Puts the world back into a captured state; null does nothing.
    void RestoreSnapshot(const BattleSnapshotData* snap);

    std::unique_ptr<WorldModel> DeepClone() const;

    // Inserts an entity straight into a list at a point where the world allows it
    // (a post-physics flush, the spell-effects step): a new id when it has none,
    // its added-to-world call and the entity-added event.
    void InsertDirect(EntityList& list, const std::shared_ptr<BaseModel>& entity);

private:
    void StepEntityList(EntityList& list);
    void RunHelpPoll();
    void AddToList(EntityList& list, const std::shared_ptr<BaseModel>& subject, bool marksGridDirty);
    void RemoveFromList(EntityList& list, const std::shared_ptr<BaseModel>& subject);
    // Destroys the subject; true when it stood in the list and was taken out.
    bool DestroyAndTakeOut(EntityList& list, const std::shared_ptr<BaseModel>& subject);
    void MarkGridDirty();
    int32_t HighestEntityId() const;

    int32_t _nextEntityId = 1;
    PostPhysicsQueue::Executor _executor;

    // Scratch of the draw-list sort, kept across ticks so the rebuild allocates nothing.
    struct DrawKey {
        uint32_t Order = 0;  // larger Y first, as an unsigned key
        uint32_t Index = 0;
        bool Top = false;
    };
    EntityList _drawList;
    bool _drawListStale = true;
    int64_t _drawListBuilds = 0;
    std::vector<DrawKey> _drawKeys;
    std::vector<DrawKey> _drawKeysScratch;
    EntityList _drawGather;
};

}  // namespace gv
