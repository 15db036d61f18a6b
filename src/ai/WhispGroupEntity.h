#pragma once
// An invisible, invulnerable wandering centre that carries its member whisps on a
// circle; after 250 ticks it shrinks for 30 and collapses into one joined whisp. It
// dissolves into free whisps once fewer than three members live.
#include <memory>
#include <vector>

#include "ai/CreepEntity.h"

namespace gv {

class NavGridManager;
class PathfinderGBFS;
class WhispEntity;

class WhispGroupEntity : public CreepEntity {
public:
    WhispGroupEntity(int32_t biomeAct, const PassiveSkillCalculator* calc,
                     const std::vector<std::shared_ptr<WhispEntity>>& initialMembers, NavGridManager* grid,
                     PathfinderGBFS* pathfinder);

    std::vector<std::shared_ptr<WhispEntity>> Members;

    float OrbitAngleDeg = 0.f;
    int32_t OrbitTimerTicks = 0;
    bool IsCollapsing = false;
    int32_t CollapseTicks = 0;
    float CurrentRadiusPx() const { return _currentRadiusPx; }

    static float ComputeOrbitRadiusPx(int32_t count);
    void CollapseIntoJoining(WorldModel* world);

    void UpdatePhysics(WorldModel* world) override;

private:
    NavGridManager* _navGrid;
    PathfinderGBFS* _pathfinder;
    float _currentRadiusPx = 0.f;
};

}  // namespace gv
