/*
 * Launches a meteor so that the ground point of its slanted sprite meets the target, then turns
 * the landing into an explosion. The constructor computes the flight and hands it to a movement
 * component whose landing callback runs HandleImpact. UpdatePhysics advances the flight until the
 * impact clears IsActive. Damage is looked up at impact, so a modifier that changes during the
 * flight still counts.
 */
#include "combat/MeteorSpellModel.h"

#include <cmath>
#include <memory>

#include "ai/Movable3DComponent.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// The point of the tall sprite that touches the ground, as a fraction of its height from the top.
constexpr float ImpactPointFromTop = 0.87890625f;
// Compounds on each physics step: after 10 steps the shadow scale is about 1.34.
constexpr float ShadowGrowthPerTick = 1.03f;
constexpr float Cos45 = 0.70710678f;
constexpr float FallbackMeteorDamage = 25.f;
constexpr float FallbackRainMeteorDamage = 50.f;
}  // namespace

MeteorSpellModel::MeteorSpellModel(float targetXNorm, float targetYNorm, bool isSmallRainMeteor,
                                   const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim)
    : _isSmallRainMeteor(isSmallRainMeteor),
      _targetXNorm(targetXNorm),
      _targetYNorm(targetYNorm),
      _calc(calc),
      _effectsSim(effectsSim) {
    WidthDp = isSmallRainMeteor ? 43.f : 86.f;
    HeightDp = isSmallRainMeteor ? 172.f : 344.f;
    RotationDeg = -45.f;
    SetResourceKey("meteor2");
    ElementType = gv::ElementType::Fire;
    IsActive = true;
    IsVisible = true;
    AnimFrameCount = 1;
    AnimPlayMode = gv::AnimPlayMode::Static;

    // Distance from the sprite's centre to its ground point; for the large meteor 0.87890625 * 344
    // - 172 = 130.34 dp, before scaling to pixels.
    const float offsetPx = (ImpactPointFromTop * HeightDp - 0.5f * HeightDp) * GameConfig::Msm();
    // The sprite is turned by 45 degrees, so its centre has to land beside the target by the same
    // number of pixels on both axes. Each shift is divided by its own view dimension because
    // positions are normalized per axis.
    const float landX = targetXNorm + offsetPx * Cos45 / GameConfig::ViewWidth();
    const float landY = targetYNorm + offsetPx * Cos45 / GameConfig::ViewHeight();
    float startX = 0.f, startY = 0.f, vx = 0.f, vy = 0.f, vz = 0.f;
    MathUtils::CalculateMeteorLaunch(landX, landY, 1.f, CombatConstants::MeteorFlightTicks, startX, startY, vx, vy, vz);
    X = startX;
    Y = startY;
    // Has to match the 1.f passed to the launch calculation above.
    Z = 1.f;
    auto fall = MakeRecycled<Movable3DComponent>(vx, vy, vz, false, false, 0.f);
    // Resolved through the owner so a cloned meteor lands on itself.
    fall->OnLanded = [](BaseModel* owner, WorldModel* world) {
        if (auto* meteor = dynamic_cast<MeteorSpellModel*>(owner)) meteor->HandleImpact(owner, world);
    };
    AddComponent(fall);
}

void MeteorSpellModel::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed) return;
    ShadowScale *= ShadowGrowthPerTick;
    RunBaseStep(world);
}

void MeteorSpellModel::HandleImpact(BaseModel* /*owner*/, WorldModel* world) {
    if (!world || IsDestroyed) return;
    IsActive = false;
    // Without the effects object there is no explosion or damage, but the sound and the removal
    // still follow.
    if (_effectsSim) {
        if (_isSmallRainMeteor) {
            const float damage = _calc ? _calc->GetFireRainMeteorDamage() : FallbackRainMeteorDamage;
            // Centred on the stored target, not on X and Y, which hold the shifted sprite centre.
            _effectsSim->SpawnExplosion(_targetXNorm, _targetYNorm, 100, 20, 0.8f, damage, gv::ElementType::Fire, false,
                                        0, "fire_rain_explosion", 2.5f, world);
        } else {
            const float damage = _calc ? _calc->GetMeteorDamage() : FallbackMeteorDamage;
            _effectsSim->SpawnExplosion(_targetXNorm, _targetYNorm, 300, 60, 1.f, damage, gv::ElementType::Fire, false,
                                        0, "meteor_explosion", 5.f, world);
        }
    }
    world->Events.RequestSfx("fire_ult_expl", 1.f);
    // Removal is queued because this runs from the meteor's own landing callback.
    world->PostPhysics.Enqueue(PostActionType::RemoveShoot, SharedSelf());
}

}  // namespace gv
