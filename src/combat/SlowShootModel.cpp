/*
 * Sets up an ice-element homing shot and, when the base reports arrival, puts a slow buff on a
 * creep target and plays a shock wave.
 */
#include "combat/SlowShootModel.h"

#include "ai/CreepEntity.h"
#include "combat/CombatConstants.h"
#include "combat/CreepBuffSlow.h"
#include "core/GameConfig.h"
#include "simulation/WorldModel.h"

namespace gv {

// The start is moved by 46 view pixels, divided by the view height because positions are
// fractions: a height of 920 would add 0.05.
SlowShootModel::SlowShootModel(std::shared_ptr<BaseModel> target, float startX, float startY,
                               const PassiveSkillCalculator* calc)
    : HomingShotModel(std::move(target), startX, startY + 46.f / GameConfig::ViewHeight(),
                      CombatConstants::IceTowerShotSpeed, 0.015f, 0.6f),
      _calc(calc) {
    WidthDp = HeightDp = 32.f;
    SetResourceKey("point_blue");
    ElementType = gv::ElementType::Ice;
}

void SlowShootModel::OnReachedTarget(WorldModel& world) {
    // A target that is not a creep gets no buff, yet the effect still plays midway between it and
    // the shot.
    if (auto* creep = ModelAs<CreepEntity>(_target.get()))
        creep->Buffs.ApplyBuff(CreepBuffSlow::Create(_calc), creep, &world);
    world.Events.RequestVfx("shock_wave_blue", (_target->X + X) * 0.5f, (_target->Y + Y) * 0.5f, 1.f, 0.f);
}

}  // namespace gv
