#pragma once
// The fire trial's lava ball: sleeps for the challenge delay, then hops along an
// arc from one rock to the other, burning up every player shot it touches in flight.
#include <cstdint>
#include <memory>

#include "engine/core/MathTypes.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;
class MageShootMovable3DComponent;

class ChLavaBallEntity : public BaseModel {
public:
    ChLavaBallEntity(engine::Vec2 pointA, engine::Vec2 pointB, const PassiveSkillCalculator* calc);

    bool IsFlying() const { return _isFlying; }
    int32_t SleepTicksRemaining() const { return _sleepTicksRemaining; }
    engine::Vec2 PointA() const { return _pointA; }
    engine::Vec2 PointB() const { return _pointB; }

    void UpdatePhysics(WorldModel* world) override;

private:
    void EnterSleep();
    void LaunchArc(WorldModel* world);
    void HandleLanded(WorldModel* world);

    engine::Vec2 _pointA;
    engine::Vec2 _pointB;
    const PassiveSkillCalculator* _calc;
    std::shared_ptr<MageShootMovable3DComponent> _parabolic;
    bool _isFlying = false;
    bool _goingAtoB = true;
    int32_t _sleepTicksRemaining = 0;
};

}  // namespace gv
