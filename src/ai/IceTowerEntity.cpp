/*
 * Counts down two timers in each update: the tower's lifetime and its firing cooldown. When the
 * lifetime ends, the tower marks itself destroyed and queues its removal; when the cooldown ends,
 * it picks a random eligible creep and queues a SlowShootModel at it. Both results go through the
 * PostPhysics queue rather than changing the world's lists during the update.
 */
#include "ai/IceTowerEntity.h"

#include <algorithm>

#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SlowShootModel.h"
#include "core/MathUtils.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

IceTowerEntity::IceTowerEntity(float x, float y, const PassiveSkillCalculator* calc) : _calc(calc) {
    X = x;
    Y = y;
    WidthDp = 43.f;
    HeightDp = 86.f;
    SetResourceKey("ulti1_slow");
    CanBeDestroyed = false;
    IsActive = true;
    IsVisible = true;
    IsActiveForPathFind = false;
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Once;
    AnimSpeedTicks = 4;
    AddProperty(EntityPropertyFlags::Invulnerable);
    AddProperty(EntityPropertyFlags::IsIceTower);
    // Without a calculator the tower lives 6000 ticks.
    RemainingLifeTicks = calc ? calc->GetIceTowerLifetimeTicks() : 6000;
    FireCooldownTicks = CombatConstants::IceTowerFirePeriodTicks;
}

void IceTowerEntity::UpdatePhysics(WorldModel* world) {
    if (!world || IsDestroyed) return;
    StepAnimation();
    RemainingLifeTicks -= 1;
    if (RemainingLifeTicks <= 0) {
        IsActive = false;
        IsDestroyed = true;
        world->PostPhysics.Enqueue(PostActionType::RemoveBuilding, SharedSelf());
        return;
    }
    // The cooldown is refilled only by a shot. With no eligible creep it stays at 0, so the search
    // repeats every tick and the tower fires as soon as one appears.
    if (FireCooldownTicks > 0) {
        FireCooldownTicks -= 1;
        if (FireCooldownTicks != 0) return;
    }
    auto eligible = [](const std::shared_ptr<BaseModel>& c) {
        return c && c->IsActive && !c->IsDestroyed && !c->HasProperty(EntityPropertyFlags::Invulnerable) &&
               !c->HasProperty(EntityPropertyFlags::Slowed);
    };
    const int count = static_cast<int>(std::count_if(world->Creeps.begin(), world->Creeps.end(), eligible));
    if (count == 0) return;
    int pick = MathUtils::RandomInt(count);
    for (const auto& c : world->Creeps) {
        // The short circuit lowers pick only for eligible creeps. With pick 1 and creeps slowed,
        // free, free, the second takes pick to 0 and the third is shot.
        if (!eligible(c) || pick-- != 0) continue;
        FireCooldownTicks = CombatConstants::IceTowerFirePeriodTicks;
        world->PostPhysics.Enqueue(PostActionType::AddShoot, MakeRecycled<SlowShootModel>(c, X, Y, _calc));
        return;
    }
}

}  // namespace gv
