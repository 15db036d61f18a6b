/*
 * A ball alternates between a hidden countdown and an arc between two points, destroying player
 * shots it touches on the way. UpdatePhysics drives the countdown and the hit test, while the
 * parabolic component reports the landing through OnLanded, which leads back to EnterSleep. The
 * component is enabled just for the flight, in step with _isFlying.
 */
#include "levels/ChLavaBallEntity.h"

#include "ai/MageShootMovable3DComponent.h"
#include "combat/CombatCollisionUtils.h"
#include "core/Numeric.h"
#include "levels/ChallengeHazardRules.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr float kShotHitFactor = 0.6f;
constexpr const char* kSplashVfx = "ch_f_lava_splash";
}  // namespace

ChLavaBallEntity::ChLavaBallEntity(engine::Vec2 pointA, engine::Vec2 pointB, const PassiveSkillCalculator* calc)
    : _pointA(pointA), _pointB(pointB), _calc(calc) {
    X = pointA.x;
    Y = pointA.y;
    WidthDp = 43.f;
    HeightDp = 43.f;
    SetResourceKey("ch_f_lava_ball");
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Loop;
    AnimSpeedTicks = 3;
    IsActive = true;
    IsVisible = false;
    UsesCustomProjection = true;
    AddProperty(EntityPropertyFlags::DrawOnTop);
    AddProperty(EntityPropertyFlags::Invulnerable);
    _parabolic = std::make_shared<MageShootMovable3DComponent>(pointA.x, pointA.y, pointB.x, pointB.y, true);
    _parabolic->SetEnabled(false);
    // The callback holds a plain this pointer, so the component must not report a landing after
    // this entity is gone.
    _parabolic->OnLanded = [this](BaseModel*, WorldModel* world) { HandleLanded(world); };
    AddComponent(_parabolic);
    EnterSleep();
}

void ChLavaBallEntity::EnterSleep() {
    _isFlying = false;
    IsVisible = false;
    _parabolic->SetEnabled(false);
    _sleepTicksRemaining = SafeRoundToInt(RoundHalfEven(hazard::DelayTicks(_calc)));
}

void ChLavaBallEntity::LaunchArc(WorldModel* world) {
    const engine::Vec2 start = _goingAtoB ? _pointA : _pointB;
    const engine::Vec2 target = _goingAtoB ? _pointB : _pointA;
    // The direction flips at launch, so the next hop starts from the point this one is heading
    // for: A to B, then B to A.
    _goingAtoB = !_goingAtoB;
    Z = 0.f;
    _isFlying = true;
    X = start.x;
    Y = start.y;
    IsVisible = true;
    _parabolic->Initialize(start.x, start.y, target.x, target.y, true);
    _parabolic->SetEnabled(true);
    _parabolic->UpdateOwnerProjection(this);
    world->Events.RequestVfx(kSplashVfx, start.x, start.y, 1.f);
}

void ChLavaBallEntity::HandleLanded(WorldModel* world) {
    if (world) world->Events.RequestVfx(kSplashVfx, X, Y, 1.f);
    EnterSleep();
}

void ChLavaBallEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world) return;
    if (!_isFlying) {
        const int32_t before = _sleepTicksRemaining;
        _sleepTicksRemaining -= 1;
        if (before <= 1) LaunchArc(world);
    }
    // The flag is tested again because LaunchArc may have just set it, and the first flight step
    // then runs in the launch tick.
    if (!_isFlying) return;
    RunBaseStep(world);
    for (size_t i = 0; i < world->Shoots.size(); ++i) {
        const BaseModel* candidate = world->Shoots[i].get();
        if (!hazard::IsPlayerShot(candidate) || !CombatCollisionUtils::Intersect(this, candidate, kShotHitFactor, true))
            continue;
        const std::shared_ptr<BaseModel> shot = world->Shoots[i];
        hazard::RemoveShot(shot, world);
        // The effect sits midway between the rendered positions, since the ball is drawn through
        // its own projection and X and Y alone don't give its place on screen.
        const float mx = (RenderXNorm() + shot->RenderXNorm()) * 0.5f;
        const float my = (RenderYNorm() + shot->RenderYNorm()) * 0.5f;
        hazard::RequestShotHitEffect(shot.get(), "explosion", mx, my, world);
    }
}

}  // namespace gv
