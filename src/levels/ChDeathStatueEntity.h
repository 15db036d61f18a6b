#pragma once
// The death trial's statues: each fades in over about twice the challenge delay,
// then zaps the first lich (or, with none, the first player shot) at the end of
// every period, and fades in again after each shot.
#include <cstdint>
#include <memory>

#include "core/Enums.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;

class ChDeathStatueEntity : public BaseModel {
public:
    ChDeathStatueEntity(float x, float y, int32_t shootPeriodTicks, const PassiveSkillCalculator* calc);

    bool IsReadyToShoot() const { return Alpha >= 1.f; }
    int32_t ShootPeriodTicks() const { return _shootPeriodTicks; }
    int32_t PollCounter() const { return _pollCounter; }

    void UpdatePhysics(WorldModel* world) override;

private:
    void FireDarkLightning(const std::shared_ptr<BaseModel>& target, PostActionType action, WorldModel* world);

    int32_t _shootPeriodTicks;
    const PassiveSkillCalculator* _calc;
    int32_t _pollCounter = 0;
};

}  // namespace gv
