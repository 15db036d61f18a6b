/*
 * Drives a summoned shooter that holds one target until it dies or goes inactive, then draws
 * another at random. Each update spends a tick of life, then either waits for the shot in flight
 * or advances the attack animation, and a full cycle queues a LichShootModel and raises
 * HasShotInFlight. The static helpers let a caller decide beforehand whether a corpse yields a
 * lich, of which tier, and whether there is room for it.
 */
#include "ai/LichEntity.h"

#include <algorithm>

#include "ai/CreepEntity.h"
#include "ai/PathMovableComponent.h"
#include "combat/CombatConstants.h"
#include "combat/LichShootModel.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/MathUtils.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// The larger sizes are the base 43 scaled by 1.35 and 1.65.
float SizeForTier(LichTier tier) {
    switch (tier) {
        case LichTier::Medium: return 58.05f;
        case LichTier::Boss: return 70.95f;
        default: return 43.f;
    }
}

// Gives each matching entry an equal chance by counting the matches, drawing an index and walking
// to it. The predicate must answer the same in both passes, or the index may point past the last
// match. Returns null when nothing matches.
template <typename Pred>
std::shared_ptr<BaseModel> PickRandom(const EntityList& list, Pred pred) {
    const int count = static_cast<int>(std::count_if(list.begin(), list.end(), pred));
    if (count == 0) return nullptr;
    int pick = MathUtils::RandomInt(count);
    for (const auto& e : list)
        if (pred(e) && pick-- == 0) return e;
    return nullptr;
}
}  // namespace

LichEntity::LichEntity(LichTier tier, float x, float y, const PassiveSkillCalculator* calc) : Tier(tier), _calc(calc) {
    SetKind(EntityKind);
    X = x;
    Y = y;
    WidthDp = HeightDp = SizeForTier(tier);
    SetResourceKey("lich_hit_f");
    CanBeDestroyed = false;
    IsActive = true;
    IsVisible = true;
    IsActiveForPathFind = false;
    AnimSpeedTicks = 4;
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Loop;
    RemainingLifeTicks = CombatConstants::LichMaxLifeTicks;
    AddProperty(EntityPropertyFlags::IsLich);
}

// Returns a plain int so that NoTier, -1, can stand beside the enum values. Boss status is tested
// before the archetype, so a Simple creep with a boss tier yields Boss, not Normal.
int32_t LichEntity::ResolveLichTierFromCorpse(const BaseModel* corpse) {
    const auto* creep = ModelAs<CreepEntity>(corpse);
    if (!creep || !creep->CanSpawnLich || creep->IsJoinedOrGroupWhisp) return NoTier;
    if (creep->BossTier != BossAuraTier::None) return static_cast<int32_t>(LichTier::Boss);
    switch (creep->Archetype) {
        case MonsterArchetype::Simple: return static_cast<int32_t>(LichTier::Normal);
        case MonsterArchetype::Heavy:
        case MonsterArchetype::Fly: return static_cast<int32_t>(LichTier::Medium);
        case MonsterArchetype::Mage: return static_cast<int32_t>(LichTier::Boss);
        case MonsterArchetype::Whisp: return static_cast<int32_t>(LichTier::Normal);
        default: return NoTier;
    }
}

// Portals are considered only when no living creep is left. A null world gives no target.
std::shared_ptr<BaseModel> LichEntity::AcquireTarget(const WorldModel* world) {
    if (!world) return nullptr;
    auto creep = PickRandom(world->Creeps, [](const std::shared_ptr<BaseModel>& c) {
        return c && c->IsActive && !c->IsDestroyed && c->Hp > 0.f;
    });
    if (creep) return creep;
    return PickRandom(world->Buildings, [](const std::shared_ptr<BaseModel>& b) {
        return b && b->HasProperty(EntityPropertyFlags::IsPortal) && b->IsActive && !b->IsDestroyed;
    });
}

void LichEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || !world || IsDestroyed) return;
    RemainingLifeTicks -= 1;
    if (RemainingLifeTicks <= 0) {
        IsActive = false;
        world->PostPhysics.Enqueue(PostActionType::KillSummoner, SharedSelf());
        return;
    }
    // Refreshed before the early return below, so the flag stays current even while a shot is in
    // flight.
    IsPowerBuffEnabled = _calc && _calc->IsLichPowerBuffEnabled;
    // Waiting also resets the cycle, so the next attack starts from tick 0 once the flag is
    // cleared. This class only raises the flag; the shot is handed the lich itself as its owner.
    if (HasShotInFlight) {
        IsAttackingAnim = false;
        AnimIndex = 0;
        _attackAnimTicks = 0;
        return;
    }
    // A new target restarts the animation, so windup spent on a dead one does not carry over.
    if (!_currentTarget || !_currentTarget->IsActive || _currentTarget->IsDestroyed || _currentTarget->Hp <= 0.f) {
        _currentTarget = AcquireTarget(world);
        _attackAnimTicks = 0;
        AnimIndex = 0;
        if (!_currentTarget) {
            IsAttackingAnim = false;
            AnimIndex = 0;
            return;
        }
    }
    IsAttackingAnim = true;
    AnimDirection = MathUtils::GetAnimAttackDirection(X, Y, _currentTarget->X, _currentTarget->Y);
    // Ticks 0 to 63 map to frames 0 to 15, four ticks each.
    AnimIndex = std::min(_attackAnimTicks / 4, AnimFrameCount - 1);
    _attackAnimTicks += 1;
    if (_attackAnimTicks >= AttackCycleTicks) {
        _attackAnimTicks = 0;
        HasShotInFlight = true;
        // Without a calculator a shot deals 2 damage.
        const float damage = _calc ? _calc->GetLichShotDamage(Tier) : 2.f;
        auto self = std::static_pointer_cast<LichEntity>(SharedSelf());
        world->PostPhysics.Enqueue(PostActionType::AddShoot,
                                   MakeRecycled<LichShootModel>(_currentTarget, X, Y, self, damage));
    }
}

// Counts every entry in Summoners, including a lich that has expired but is still in the list.
bool LichEntity::HasRoomForAnother(const WorldModel& world) {
    return world.Summoners.size() < static_cast<size_t>(CombatConstants::MaxLiveSummoners);
}

}  // namespace gv
