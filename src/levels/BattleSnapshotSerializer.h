#pragma once
// The entity part of the mid-battle snapshot: target houses, buildings, creeps
// (with whisp groups and joined whisps) and liches. Shots, hazards, tiles and map
// markers are not kept; a resumed battle rebuilds them.
#include "simulation/WorldControllers.h"

namespace gv {

class PassiveSkillCalculator;
class NavGridManager;
class PathfinderGBFS;
class ActiveSpellEffectsSim;
class SpriteRegistrySO;
class BaseModel;

class BattleSnapshotSerializer : public IWorldSnapshotSerializer {
public:
    BattleSnapshotSerializer(PassiveSkillCalculator* calc, NavGridManager* navGrid, PathfinderGBFS* pathfinder,
                             ActiveSpellEffectsSim* effectsSim, const SpriteRegistrySO* spriteRegistry);

    void CaptureEntities(WorldModel* world, BattleSnapshotData& snapshot) override;
    void RestoreEntities(WorldModel* world, const BattleSnapshotData& snapshot) override;

    // The class name a building or creep record carries.
    static const char* BuildingClassName(const BaseModel* building);
    static const char* CreepClassName(const BaseModel* creep);

private:
    void RestoreTargetHouses(WorldModel* world, const BattleSnapshotData& snapshot) const;
    void RestoreBuildings(WorldModel* world, const BattleSnapshotData& snapshot) const;
    void RestoreCreeps(WorldModel* world, const BattleSnapshotData& snapshot) const;
    void RestoreSummoners(WorldModel* world, const BattleSnapshotData& snapshot) const;

    PassiveSkillCalculator* _calc;
    NavGridManager* _navGrid;
    PathfinderGBFS* _pathfinder;
    ActiveSpellEffectsSim* _effectsSim;
    const SpriteRegistrySO* _spriteRegistry;
};

}  // namespace gv
