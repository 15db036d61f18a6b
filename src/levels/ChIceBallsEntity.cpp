/*
 * Two balls cycle through a wait, a splash warning and a flight toward a shared middle point,
 * absorbing player shots on the way. The entity is an invisible controller: UpdatePhysics runs one
 * state per tick, counting down in Sleep and Anim and handing over to StepFly in Fly. The balls
 * are world objects of their own with an empty update, so their position, spin and visibility
 * change only from here. EnterSleep closes each cycle by hiding them and reading the delay again.
 */
#include "levels/ChIceBallsEntity.h"

#include <cmath>

#include "combat/CombatCollisionUtils.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "levels/ChallengeHazardRules.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr float kMidLiftDp = 133.33333f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kSpinDeg = 8.f;
constexpr float kDrag = 0.99f;
constexpr float kStopSpeed = 0.001f;
constexpr float kShotHitFactor = 0.6f;
constexpr float kMeetFactor = 0.5f;
constexpr float kSplashScale = 1.5f;
constexpr float kExplosionScale = 1.2f;
}  // namespace

ChIceBallProjectileModel::ChIceBallProjectileModel(float x, float y) {
    X = x;
    Y = y;
    WidthDp = 43.f;
    HeightDp = 43.f;
    SetResourceKey("ch_i_ice_ball");
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Loop;
    AnimSpeedTicks = 3;
    IsActive = true;
    IsVisible = false;
    AddProperty(EntityPropertyFlags::DrawOnTop);
    AddProperty(EntityPropertyFlags::Invulnerable);
}

ChIceBallsEntity::ChIceBallsEntity(float lx, float ly, float rx, float ry, const PassiveSkillCalculator* calc)
    : _leftOrigin(lx, ly), _rightOrigin(rx, ry), _calc(calc) {
    const float vh = GameConfig::ViewHeight();
    // The middle point is shifted in y by a dp length turned into a fraction of the view height.
    // With Msm 1 and a height of 800 that is 133.33 / 800, about 0.167. A zero height gives no
    // shift instead of a division by zero.
    _midTarget = {(lx + rx) / 2.f, (ly + ry) / 2.f + (vh > 0.f ? GameConfig::Msm() * kMidLiftDp / vh : 0.f)};
    X = _midTarget.x;
    Y = _midTarget.y;
    IsActive = true;
    IsVisible = false;
    AddProperty(EntityPropertyFlags::Invulnerable);
    _leftBall = std::make_shared<ChIceBallProjectileModel>(lx, ly);
    _rightBall = std::make_shared<ChIceBallProjectileModel>(rx, ry);
    EnterSleep();
}

void ChIceBallsEntity::OnAddedToWorld(WorldModel* world) {
    BaseModel::OnAddedToWorld(world);
    if (!world) return;
    // The balls are shared between this entity and the world's list, and get their ids here
    // because the constructor has no world to ask.
    for (const auto& ball : {_leftBall, _rightBall}) {
        ball->Id = world->AllocateEntityId();
        world->OtherObjects.push_back(ball);
    }
}

void ChIceBallsEntity::EnterSleep() {
    _state = CycleState::Sleep;
    _leftBall->IsVisible = false;
    _rightBall->IsVisible = false;
    // The delay is read at the start of every sleep, so a change of pacing takes effect from the
    // next cycle, not in the middle of a countdown.
    _timerTicks = SafeRoundToInt(RoundHalfEven(hazard::DelayTicks(_calc)));
}

void ChIceBallsEntity::BeginFly() {
    _state = CycleState::Fly;
    const float vw = GameConfig::ViewWidth();
    const float vh = GameConfig::ViewHeight();
    auto launch = [&](BaseModel& ball, engine::Vec2 origin, float& speed, float& angleRad) {
        ball.X = origin.x;
        ball.Y = origin.y;
        ball.IsVisible = true;
        speed = LaunchSpeed;
        // The direction is measured after scaling by the view size, because equal normalized steps
        // in x and y are different lengths on a view that isn't square. StepFly applies the view
        // ratio to y for the same reason.
        const float deg = MathUtils::CalculateAngle(0.f, 0.f, (_midTarget.x - origin.x) * vw, (_midTarget.y - origin.y) * vh);
        angleRad = deg * kDegToRad;
        ball.RotationDeg = deg;
    };
    launch(*_leftBall, _leftOrigin, _leftSpeed, _leftAngleRad);
    launch(*_rightBall, _rightOrigin, _rightSpeed, _rightAngleRad);
}

void ChIceBallsEntity::StepFly(WorldModel* world) {
    const float ratio = GameConfig::ViewRatio();
    _leftBall->X += _leftSpeed * std::cos(_leftAngleRad);
    _leftBall->Y += _leftSpeed * std::sin(_leftAngleRad) * ratio;
    _rightBall->X += _rightSpeed * std::cos(_rightAngleRad);
    _rightBall->Y += _rightSpeed * std::sin(_rightAngleRad) * ratio;
    _leftBall->RotationDeg = std::fmod(_leftBall->RotationDeg + kSpinDeg, 360.f);
    // fmod keeps the sign of its first argument, so a full turn is added before wrapping: 5 - 8 +
    // 360 gives 357, not -3.
    _rightBall->RotationDeg = std::fmod(_rightBall->RotationDeg - kSpinDeg + 360.f, 360.f);
    _leftSpeed *= kDrag;
    _rightSpeed *= kDrag;

    for (size_t i = 0; i < world->Shoots.size(); ++i) {
        const BaseModel* candidate = world->Shoots[i].get();
        if (!hazard::IsPlayerShot(candidate)) continue;
        const BaseModel* hit = nullptr;
        if (CombatCollisionUtils::Intersect(_leftBall.get(), candidate, kShotHitFactor, false))
            hit = _leftBall.get();
        else if (CombatCollisionUtils::Intersect(_rightBall.get(), candidate, kShotHitFactor, false))
            hit = _rightBall.get();
        if (!hit) continue;
        // This copy keeps the shot alive for the effect request. RemoveShot just marks it inactive
        // and queues the removal.
        const std::shared_ptr<BaseModel> shot = world->Shoots[i];
        hazard::RemoveShot(shot, world);
        hazard::RequestShotHitEffect(shot.get(), nullptr, (shot->X + hit->X) * 0.5f, (shot->Y + hit->Y) * 0.5f, world);
    }

    // The left speed can stand for both, since the two start equal and lose 1% per tick together.
    // From 0.02 it drops under 0.001 after about 299 ticks, which ends a flight whose balls never
    // meet.
    if (CombatCollisionUtils::Intersect(_leftBall.get(), _rightBall.get(), kMeetFactor, false) ||
        _leftSpeed < kStopSpeed) {
        world->Events.RequestVfx("ch_i_explosion", (_leftBall->X + _rightBall->X) * 0.5f,
                                 (_leftBall->Y + _rightBall->Y) * 0.5f, kExplosionScale);
        EnterSleep();
    }
}

void ChIceBallsEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world) return;
    switch (_state) {
        case CycleState::Sleep: {
            const int32_t before = _timerTicks;
            _timerTicks -= 1;
            // Testing the value from before the decrement makes a timer of 30 last exactly 30
            // ticks, and lets a zero or negative delay end on the next tick.
            if (before <= 1) {
                _state = CycleState::Anim;
                _timerTicks = WarningTicks;
                world->Events.RequestVfx("ch_i_splash", _leftOrigin.x, _leftOrigin.y, kSplashScale, 0.f);
                world->Events.RequestVfx("ch_i_splash", _rightOrigin.x, _rightOrigin.y, kSplashScale, 1.f);
            }
            break;
        }
        case CycleState::Anim: {
            const int32_t before = _timerTicks;
            _timerTicks -= 1;
            if (before <= 1) BeginFly();
            break;
        }
        case CycleState::Fly:
            StepFly(world);
            break;
    }
}

}  // namespace gv
