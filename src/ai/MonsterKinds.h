#pragma once
// The four monster kinds the waves bring: walkers, obstacle breakers, flyers and mages.
#include "ai/CreepEntity.h"

namespace gv {

class NavGridManager;
class PathfinderGBFS;

// Walks the free cells to a house and fights in melee.
class SimpleMonsterEntity : public CreepEntity {
public:
    SimpleMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc, NavGridManager* grid,
                        PathfinderGBFS* pathfinder);
};

// Walks through destroyable buildings and breaks the ones in its way.
class DestroyerMonsterEntity : public CreepEntity {
public:
    DestroyerMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc, NavGridManager* grid,
                           PathfinderGBFS* pathfinder);
};

// Flies straight over everything, dodging the player's spells.
class FlyMonsterEntity : public CreepEntity {
public:
    FlyMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc, NavGridManager* grid,
                     PathfinderGBFS* pathfinder);
};

// Wanders in the upper part of the field and casts borders and shields.
class MageMonsterEntity : public CreepEntity {
public:
    MageMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc, NavGridManager* grid,
                      PathfinderGBFS* pathfinder);
};

}  // namespace gv
