#pragma once
// The ice trial's two ice balls: after the challenge delay and a 30-tick splash
// warning they fly from two statues toward a point between them, slowing down and
// destroying every player shot they touch, until they meet or stop.
#include <cstdint>
#include <memory>

#include "engine/core/MathTypes.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;

// One of the two balls; its owner moves it.
class ChIceBallProjectileModel : public BaseModel {
public:
    ChIceBallProjectileModel(float x, float y);
    void UpdatePhysics(WorldModel*) override {}
};

class ChIceBallsEntity : public BaseModel {
public:
    enum class CycleState : int32_t { Sleep = 0, Anim = 1, Fly = 2 };

    static constexpr int32_t WarningTicks = 30;
    static constexpr float LaunchSpeed = 0.02f;

    ChIceBallsEntity(float lx, float ly, float rx, float ry, const PassiveSkillCalculator* calc);

    const std::shared_ptr<BaseModel>& LeftBall() const { return _leftBall; }
    const std::shared_ptr<BaseModel>& RightBall() const { return _rightBall; }
    CycleState State() const { return _state; }
    int32_t TimerTicks() const { return _timerTicks; }
    engine::Vec2 MidTarget() const { return _midTarget; }

    void OnAddedToWorld(WorldModel* world) override;
    void UpdatePhysics(WorldModel* world) override;

private:
    void EnterSleep();
    void BeginFly();
    void StepFly(WorldModel* world);

    engine::Vec2 _leftOrigin;
    engine::Vec2 _rightOrigin;
    engine::Vec2 _midTarget;
    const PassiveSkillCalculator* _calc;
    CycleState _state = CycleState::Sleep;
    int32_t _timerTicks = 0;
    std::shared_ptr<BaseModel> _leftBall;
    std::shared_ptr<BaseModel> _rightBall;
    float _leftSpeed = 0.f;
    float _rightSpeed = 0.f;
    float _leftAngleRad = 0.f;
    float _rightAngleRad = 0.f;
};

}  // namespace gv
