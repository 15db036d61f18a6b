#pragma once
// The ice school's tower: every 150 ticks it fires a slowing shot at a random
// creep that is not slowed yet; it stands until its lifetime runs out.
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;

class IceTowerEntity : public BaseModel {
public:
    IceTowerEntity(float x, float y, const PassiveSkillCalculator* calc);

    int32_t RemainingLifeTicks = 0;
    int32_t FireCooldownTicks = 0;

    void UpdatePhysics(WorldModel* world) override;

private:
    const PassiveSkillCalculator* _calc;
};

}  // namespace gv
