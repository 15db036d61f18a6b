#pragma once
// The ice tower's homing shot: slows the monster it reaches, deals no damage.
#include "combat/HomingShotModel.h"

namespace gv {

class PassiveSkillCalculator;

class SlowShootModel : public HomingShotModel {
public:
    SlowShootModel(std::shared_ptr<BaseModel> target, float startX, float startY, const PassiveSkillCalculator* calc);

protected:
    void OnReachedTarget(WorldModel& world) override;

private:
    const PassiveSkillCalculator* _calc;
};

}  // namespace gv
