#include "levels/ScriptedBattlePlayer.h"

#include <memory>

#include "ai/CreepEntity.h"
#include "ai/WhispGroupEntity.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// The creep nearest to the origin in view pixels; groups are invisible centres, so
// the bot aims at their whisps instead.
const BaseModel* NearestCreep(const WorldModel& world, int32_t& living) {
    const BaseModel* best = nullptr;
    float bestDistance = 0.f;
    living = 0;
    for (const auto& c : world.Creeps) {
        if (!c || !c->IsActive || c->IsDestroyed || dynamic_cast<const WhispGroupEntity*>(c.get())) continue;
        ++living;
        const float d = MathUtils::DistancePixelsFromNorm(ScriptedBattlePlayer::OriginX, ScriptedBattlePlayer::OriginY,
                                                          c->X, c->Y);
        if (!best || d < bestDistance) {
            best = c.get();
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace

void ScriptedBattlePlayer::BeforeTick(WorldModel& world) {
    if (world.IsBattleEnded) return;
    const int64_t tick = world.SimulationTick;
    if (world.SpellController && tick > 0 && tick % SwitchSchoolEveryTicks == 0)
        world.SpellController->TrySwitchSchool(1, &world);
    if (tick % CastEveryTicks != 0) return;

    int32_t living = 0;
    const BaseModel* target = NearestCreep(world, living);
    if (!target) return;
    const float angle = MathUtils::CalculateAngle(OriginX * GameConfig::ViewWidth(), OriginY * GameConfig::ViewHeight(),
                                                  target->X * GameConfig::ViewWidth(),
                                                  target->Y * GameConfig::ViewHeight());
    if (world.SpellController) {
        ++_castsTried;
        world.SpellController->TryCastSpell1(OriginX, OriginY, angle, ShotSpeed, &world);
    }
    if (world.OrbController && living >= OrbCrowdSize) {
        const bool left = world.OrbController->LeftOrbCount() >= world.OrbController->RightOrbCount();
        if ((left ? world.OrbController->LeftOrbCount() : world.OrbController->RightOrbCount()) > 0)
            world.OrbController->TryLaunchOrb(left, OriginX, OriginY, angle, ShotSpeed, &world);
    }
}

}  // namespace gv
