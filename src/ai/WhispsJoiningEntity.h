#pragma once
// Three (or a group's) whisps merged into one: it stands still and heals from 30 %;
// when full it fires a beam at a house and splits back into its surviving whisps.
#include <memory>
#include <vector>

#include "ai/CreepEntity.h"

namespace gv {

class NavGridManager;
class PathfinderGBFS;
class WhispEntity;
class WhispGroupEntity;

class WhispsJoiningEntity : public CreepEntity {
public:
    WhispsJoiningEntity(int32_t biomeAct, const PassiveSkillCalculator* calc,
                        const std::vector<std::shared_ptr<WhispEntity>>& constituents,
                        const WhispGroupEntity* sourceGroup, NavGridManager* grid, PathfinderGBFS* pathfinder);
    // As restored from a snapshot: the respawn flag given directly.
    WhispsJoiningEntity(int32_t biomeAct, const PassiveSkillCalculator* calc,
                        const std::vector<std::shared_ptr<WhispEntity>>& constituents, bool respawnAsGroup,
                        NavGridManager* grid, PathfinderGBFS* pathfinder);

    int32_t ConstituentCount() const { return static_cast<int32_t>(_constituents.size()); }
    const std::vector<std::shared_ptr<WhispEntity>>& Constituents() const { return _constituents; }
    bool RespawnAsGroup() const { return _respawnAsGroup; }

    void FireCounterattackAndSplit(WorldModel* world);
    static std::shared_ptr<BaseModel> PickRandomLivingTower(const WorldModel* world);

    void UpdatePhysics(WorldModel* world) override;

private:
    std::vector<std::shared_ptr<WhispEntity>> _constituents;
    bool _respawnAsGroup;
    NavGridManager* _navGrid;
    PathfinderGBFS* _pathfinder;
};

}  // namespace gv
