/*
 * Holds merged whisps inside one standing creep that heals a little each tick. Damage taken
 * meanwhile delays the moment it is full; at that moment it strikes back, returns its stored
 * whisps to the world and leaves. The whisps are kept as the same objects throughout, so the split
 * revives and resets them instead of building new ones. World changes go through the PostPhysics
 * queue.
 */
#include "ai/WhispsJoiningEntity.h"

#include <algorithm>

#include "ai/PathMovableComponent.h"
#include "ai/RandomMovableComponent.h"
#include "ai/WhispEntity.h"
#include "ai/WhispGroupEntity.h"
#include "combat/CombatConstants.h"
#include "combat/WhispTargetShootModel.h"
#include "core/MathUtils.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

// The group pointer is reduced to a yes or no, so the group may be destroyed while this whisp
// lives on.
WhispsJoiningEntity::WhispsJoiningEntity(int32_t biomeAct, const PassiveSkillCalculator* calc,
                                         const std::vector<std::shared_ptr<WhispEntity>>& constituents,
                                         const WhispGroupEntity* sourceGroup, NavGridManager* grid,
                                         PathfinderGBFS* pathfinder)
    : WhispsJoiningEntity(biomeAct, calc, constituents, sourceGroup != nullptr, grid, pathfinder) {}

WhispsJoiningEntity::WhispsJoiningEntity(int32_t biomeAct, const PassiveSkillCalculator* calc,
                                         const std::vector<std::shared_ptr<WhispEntity>>& constituents,
                                         bool respawnAsGroup, NavGridManager* grid, PathfinderGBFS* pathfinder)
    : CreepEntity(MonsterArchetype::Whisp, biomeAct, calc),
      _constituents(constituents),
      _respawnAsGroup(respawnAsGroup),
      _navGrid(grid),
      _pathfinder(pathfinder) {
    WidthDp = HeightDp = 64.f;
    BaseSpeed = 0.f;
    ManaRewardBase = CombatConstants::ManaKillWhispJoining;
    // Hit points grow by whole threes: 3 to 5 whisps count as one group, 7 as two and 14 as four.
    // The minimum of 1 keeps MaxHp from becoming zero for a shorter list.
    const int32_t groups = std::max<int32_t>(1, static_cast<int32_t>(_constituents.size()) / 3);
    MaxHp = CombatConstants::WhispJoiningHpByAct[static_cast<size_t>(BiomeAct)] * static_cast<float>(groups);
    Hp = MaxHp * CombatConstants::WhispJoinStartHpRatio;
    CanSpawnLich = false;
    IsJoinedOrGroupWhisp = true;
    AddProperty(EntityPropertyFlags::DrawOnTop | EntityPropertyFlags::IsWhisp);
    MonsterAnimKey = "whisp_joining";
    SetResourceKey("whisp_joining");
}

std::shared_ptr<BaseModel> WhispsJoiningEntity::PickRandomLivingTower(const WorldModel* world) {
    return PathMovableComponent::PickRandomLivingTower(world);
}

void WhispsJoiningEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || !world || IsDestroyed) return;
    RunCreepStep(world);
    // A whisp ended during the creep step must not heal back or split.
    if (!IsActive || IsDestroyed) return;
    // Healing is a share of MaxHp, so undisturbed whisps of every size need the same time. If a
    // tick healed 1 %, the climb from 30 % would take about 70 ticks.
    Hp += MaxHp * CombatConstants::WhispJoinHealFractionPerTick;
    if (Hp >= MaxHp) {
        Hp = MaxHp;
        FireCounterattackAndSplit(world);
    }
}

void WhispsJoiningEntity::FireCounterattackAndSplit(WorldModel* world) {
    if (!world) return;
    world->Events.RequestVfx("bloom", X, Y, 2.f, 2.f);
    // Without a living tower there is no beam, but the split still goes ahead.
    if (auto house = PickRandomLivingTower(world)) {
        auto beam = MakeRecycled<WhispTargetShootModel>(house, X, Y, CombatConstants::MonsterMeleeDamage);
        beam->WidthDp = 32.f;
        beam->HeightDp = 64.f;
        world->PostPhysics.Enqueue(PostActionType::AddShoot, beam);
    }
    // A group needs three; fewer survivors walk on as single whisps.
    const auto survivors = std::count_if(_constituents.begin(), _constituents.end(),
                                         [](const std::shared_ptr<WhispEntity>& w) { return w && w->Hp > 0.f; });
    // The survivor test matches the filter in the loop below, so this count equals the number of
    // whisps returned. Three whisps that merged on their own stay single even if all survive.
    const bool asGroup = _respawnAsGroup && survivors >= 3;
    std::vector<std::shared_ptr<WhispEntity>> returned;
    for (const auto& w : _constituents) {
        // Whisps without hit points are left behind. The others keep the Hp they have; it is not
        // refilled.
        if (!w || w->Hp <= 0.f) continue;
        // The whisp re-enters the world under a new id, so an id noted before the merge no longer
        // names it.
        w->Id = world->AllocateEntityId();
        // The merge switched this off, and an inactive whisp would return at once from its update.
        w->IsActive = true;
        w->IsDestroyed = false;
        w->IsVisible = true;
        w->SlowFactor = 1.f;
        w->State = WhispState::Idle;
        w->StateTimerTicks = 0;
        w->IsInGroup = asGroup;
        // Old links would tie the former trio together and keep the partners alive through the
        // leader.
        w->PartnerIce.reset();
        w->PartnerDeath.reset();
        w->HostFire.reset();
        const float dx = MathUtils::RandomRange(-0.04f, 0.04f);
        const float dy = MathUtils::RandomRange(-0.03f, 0.03f);
        // Scatters the whisps around the split point but keeps them in the field: x 0.94 with an
        // offset of 0.04 becomes 0.95.
        w->X = std::clamp(X + dx, 0.05f, 0.95f);
        w->Y = std::clamp(Y + dy, 0.35f, 0.95f);
        if (!asGroup) {
            w->ResumeWandering();
        } else if (auto* wander = w->GetComponent<RandomMovableComponent>()) {
            // The group steers its members, so their own wandering has to be off before it takes
            // over.
            wander->SetEnabled(false);
        }
        world->PostPhysics.Enqueue(PostActionType::AddCreep, w);
        returned.push_back(w);
    }
    if (asGroup) {
        // Built from the returned whisps alone, so the new group starts without fallen members.
        auto group = std::make_shared<WhispGroupEntity>(BiomeAct, Calculator, returned, _navGrid, _pathfinder);
        group->X = X;
        group->Y = Y;
        world->PostPhysics.Enqueue(PostActionType::AddCreep, group);
    }
    // Stops a second split if this whisp is updated again before the queue removes it.
    IsActive = false;
    world->PostPhysics.Enqueue(PostActionType::RemoveCreep, SharedSelf());
}

}  // namespace gv
