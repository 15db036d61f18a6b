/*
 * Runs a single whisp through its countdown, its search for partners and the walk to a shared
 * merge point. A fire whisp acts as leader: it claims one ice and one death whisp, and all three
 * then switch to Joined and step themselves toward the same point. When they are close together,
 * the leader queues their removal and the arrival of one joined whisp. Losing any of the three
 * sends the others back to Idle. Whisps in a group take no part in this, because their group
 * places them.
 */
#include "ai/WhispEntity.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

#include "ai/RandomMovableComponent.h"
#include "ai/WhispsJoiningEntity.h"
#include "combat/CombatConstants.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
bool Alive(const std::shared_ptr<WhispEntity>& w) { return w && w->IsActive && !w->IsDestroyed; }
}

WhispEntity::WhispEntity(int32_t biomeAct, gv::ElementType element, const PassiveSkillCalculator* calc, bool isGrouped,
                         NavGridManager* grid, PathfinderGBFS* pathfinder)
    : CreepEntity(MonsterArchetype::Whisp, biomeAct, calc), IsInGroup(isGrouped), _navGrid(grid), _pathfinder(pathfinder) {
    // A merge takes one whisp of each of these three elements, so any other element is turned into
    // Fire here.
    const bool known = element == gv::ElementType::Fire || element == gv::ElementType::Ice ||
                       element == gv::ElementType::Death;
    ElementType = known ? element : gv::ElementType::Fire;
    BaseSpeed = CombatConstants::WhispBaseSpeed;
    ManaRewardBase = CombatConstants::ManaKillWhisp;
    WidthDp = HeightDp = 43.f;
    MaxHp = CombatConstants::WhispHpByAct[static_cast<size_t>(BiomeAct)];
    Hp = MaxHp;
    AddProperty(EntityPropertyFlags::IsWhisp);
    MonsterAnimKey = "whisp";
    SetResourceKey("whisp");
    // A grouped whisp gets no wander component, since its group writes its position;
    // ResumeWandering adds one if it is set free later.
    if (!isGrouped) AddComponent(std::make_shared<RandomMovableComponent>(BaseSpeed, 0.4f, 1.0f, grid, pathfinder));
}

float WhispEntity::OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) {
    // Zero or negative damage ends here, so it cannot reach the base handler as healing.
    if (damage <= 0.f) return 0.f;
    if (element == ElementType) damage *= CombatConstants::WhispSameSchoolDmgMult;
    return CreepEntity::OnDamage(damage, element, source, world);
}

void WhispEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed) return;
    RunCreepStep(world);
    // Checked again because the creep step may have ended this whisp, and an ended one must not
    // start or continue a merge.
    if (!IsActive || IsDestroyed || !world || IsInGroup) return;
    switch (State) {
        case WhispState::Idle:
        case WhispState::Moving:
            // The tick that reaches the countdown falls through to the search below without
            // waiting for another update. Ice and death whisps just stay in Joining until a leader
            // claims them.
            StateTimerTicks += 1;
            if (StateTimerTicks < CombatConstants::WhispCountdownTicks) return;
            State = WhispState::Joining;
            break;
        case WhispState::Joined: StepMoveToMergePoint(world); return;
        case WhispState::Joining: break;
        default: return;
    }
    if (State == WhispState::Joining && ElementType == gv::ElementType::Fire) TryInitiateSoloMerge(world);
}

void WhispEntity::TryInitiateSoloMerge(WorldModel* world) {
    if (!world) return;
    std::shared_ptr<WhispEntity> ice, death;
    // Partners are the first matches in list order, not the nearest ones, and the scan stops once
    // both are found.
    for (size_t i = 0; i < world->Creeps.size() && !(ice && death); ++i) {
        const auto& c = world->Creeps[i];
        if (!c || c.get() == this) continue;
        // Only lone whisps merge; the kind and archetype turn the rest of the field away first.
        const CreepEntity* creep = AsCreep(c.get());
        // Groups and joined whisps share the Whisp archetype, so the exact type test is what keeps
        // them out and makes the cast below valid.
        if (!creep || creep->Archetype != MonsterArchetype::Whisp || typeid(*creep) != typeid(WhispEntity)) continue;
        auto w = std::static_pointer_cast<WhispEntity>(c);
        // A claimed whisp is already Joined, so a second fire whisp updated in the same tick
        // cannot take it too.
        if (!w->IsActive || w->IsDestroyed || w->IsInGroup || w->State != WhispState::Joining) continue;
        if (!ice && w->ElementType == gv::ElementType::Ice) ice = w;
        else if (!death && w->ElementType == gv::ElementType::Death) death = w;
    }
    if (!ice || !death) return;
    auto self = std::static_pointer_cast<WhispEntity>(SharedSelf());
    PartnerIce = ice;
    PartnerDeath = death;
    ice->HostFire = self;
    death->HostFire = self;
    // This is the middle of the bounding box, not the average: x values 0.2, 0.3 and 0.8 give 0.5.
    // It keeps the longest walk along each axis as short as possible.
    const float tx = (std::min({X, ice->X, death->X}) + std::max({X, ice->X, death->X})) / 2.f;
    const float ty = (std::min({Y, ice->Y, death->Y}) + std::max({Y, ice->Y, death->Y})) / 2.f;
    BeginMoveToMerge(tx, ty);
    ice->BeginMoveToMerge(tx, ty);
    death->BeginMoveToMerge(tx, ty);
}

void WhispEntity::SetWanderEnabled(bool enabled) {
    if (auto* wander = GetComponent<RandomMovableComponent>()) wander->SetEnabled(enabled);
}

void WhispEntity::ResumeWandering() {
    if (auto* wander = GetComponent<RandomMovableComponent>())
        wander->SetEnabled(true);
    else
        AddComponent(std::make_shared<RandomMovableComponent>(BaseSpeed, 0.4f, 1.0f));
}

void WhispEntity::BeginMoveToMerge(float tx, float ty) {
    JoinTargetX = tx;
    JoinTargetY = ty;
    State = WhispState::Joined;
    // Wandering must stop, or it would move the whisp as well as the merge step.
    SetWanderEnabled(false);
}

// Resets this whisp alone. The others notice in their own next step, because the leader's partner
// links are then empty or the leader is gone, and the zeroed timer makes each wait a full
// countdown before trying again.
void WhispEntity::BreakMerge() {
    State = WhispState::Idle;
    StateTimerTicks = 0;
    PartnerIce.reset();
    PartnerDeath.reset();
    HostFire.reset();
    SetWanderEnabled(true);
}

void WhispEntity::StepMoveToMergePoint(WorldModel* world) {
    std::shared_ptr<WhispEntity> leader = ElementType == gv::ElementType::Fire
                                              ? std::static_pointer_cast<WhispEntity>(SharedSelf())
                                              : HostFire.lock();
    if (!leader) {
        BreakMerge();
        return;
    }
    if (!Alive(leader) || !Alive(leader->PartnerIce) || !Alive(leader->PartnerDeath)) {
        BreakMerge();
        return;
    }
    // The lower bound of 1 keeps a smaller slow factor from speeding the whisp up; a factor of 2
    // halves the step.
    const float step = BaseSpeed / std::max(SlowFactor, 1.f);
    const float vw = GameConfig::ViewWidth();
    const float vh = GameConfig::ViewHeight();
    // Within one step, or one pixel if that is more, the whisp snaps to the point instead of
    // circling it.
    if (MathUtils::DistancePixelsFromNorm(X, Y, JoinTargetX, JoinTargetY) > std::max(step * vw, 1.f)) {
        // The heading is taken in pixels because X and Y are fractions of different view sides;
        // the vertical step is converted back through ViewRatio.
        const float heading = MathUtils::CalculateAngle(X * vw, Y * vh, JoinTargetX * vw, JoinTargetY * vh);
        const float rad = heading * std::numbers::pi_v<float> / 180.f;
        X += step * std::cos(rad);
        Y += step * std::sin(rad) * GameConfig::ViewRatio();
    } else {
        X = JoinTargetX;
        Y = JoinTargetY;
    }
    // Partners stop here, so the merge is completed once, by the leader. Both partner pointers
    // used below were found non-null by the Alive checks above.
    if (ElementType != gv::ElementType::Fire || !world) return;
    const float reach = 5.f / GameConfig::ViewMidSize();
    if (MathUtils::Distance(X, Y, PartnerIce->X, PartnerIce->Y) > reach ||
        MathUtils::Distance(X, Y, PartnerDeath->X, PartnerDeath->Y) > reach)
        return;
    std::vector<std::shared_ptr<WhispEntity>> constituents = {leader, PartnerIce, PartnerDeath};
    // The null source group makes the joined whisp split into single whisps later.
    auto joined = std::make_shared<WhispsJoiningEntity>(BiomeAct, Calculator, constituents, nullptr, _navGrid,
                                                        _pathfinder);
    joined->X = JoinTargetX;
    joined->Y = JoinTargetY;
    for (const auto& w : constituents) {
        w->Buffs.RemoveAll(w.get(), world);
        // Cleared at once, so a partner updated later in this tick returns early, while the
        // removal itself waits in the queue. The joined whisp holds its own references, which keep
        // all three objects for the split.
        w->IsActive = false;
        world->PostPhysics.Enqueue(PostActionType::RemoveCreep, w);
    }
    world->PostPhysics.Enqueue(PostActionType::AddCreep, joined);
}

}  // namespace gv
