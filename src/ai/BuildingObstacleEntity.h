#pragma once
// A map building or obstacle: every hit advances one damage stage; the last stage
// (or the first hit of a single-hit obstacle) destroys it. Static obstacles are
// inactive yet take hits, block the grid and stay melee targets.
#include <string>

#include "simulation/BaseModel.h"

namespace gv {

class BuildingObstacleEntity : public BaseModel {
public:
    static constexpr ModelKind EntityKind = ModelKind::Obstacle;

    BuildingObstacleEntity(const std::string& resourceKey, float widthDp, float heightDp, bool isAnimatedLoop,
                           int32_t initialAnimIndex, int32_t totalDamageStates);

    int32_t MaxDamageStates = 1;
    bool DestroyOnSingleHit = false;
    bool BlocksPlayerProjectiles = false;

    void TriggerObstacleDestroyed(WorldModel* world);
    float OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) override;
};

}  // namespace gv
