#pragma once
// An elemental spirit of the elemental mode: takes a quarter of the damage of its own
// element; after 250 ticks it looks for partners of the two other elements and the
// three walk together to merge into a joined whisp.
#include <memory>

#include "ai/CreepEntity.h"

namespace gv {

class NavGridManager;
class PathfinderGBFS;

class WhispEntity : public CreepEntity {
public:
    WhispEntity(int32_t biomeAct, gv::ElementType element, const PassiveSkillCalculator* calc, bool isGrouped,
                NavGridManager* grid, PathfinderGBFS* pathfinder);

    WhispState State = WhispState::Idle;
    int32_t StateTimerTicks = 0;
    int32_t GroupId = 0;
    bool IsInGroup = false;
    float JoinTargetX = 0.f;
    float JoinTargetY = 0.f;
    // Set on the fire whisp that leads a merge; the partners point back at it weakly
    // so the three never keep each other alive.
    std::shared_ptr<WhispEntity> PartnerIce;
    std::shared_ptr<WhispEntity> PartnerDeath;
    std::weak_ptr<WhispEntity> HostFire;

    NavGridManager* NavGrid() const { return _navGrid; }
    PathfinderGBFS* Pathfinder() const { return _pathfinder; }

    void TryInitiateSoloMerge(WorldModel* world);
    void StepMoveToMergePoint(WorldModel* world);
    void BeginMoveToMerge(float tx, float ty);
    void BreakMerge();
    // Enables the wander component, adding a free one when the whisp has none.
    void ResumeWandering();

    void UpdatePhysics(WorldModel* world) override;
    float OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) override;

private:
    void SetWanderEnabled(bool enabled);

    NavGridManager* _navGrid;
    PathfinderGBFS* _pathfinder;
};

}  // namespace gv
