/*
 * Moves an unseen centre with a wander component and places the member whisps around it each tick.
 * An update first drops dead members, then moves the centre, advances the countdown or the
 * collapse, and last writes the members' positions. The group ends in one of two ways: too few
 * members frees them, while a finished collapse hands them to a joined whisp. In both cases the
 * group queues its own removal.
 */
#include "ai/WhispGroupEntity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ai/RandomMovableComponent.h"
#include "ai/WhispEntity.h"
#include "ai/WhispsJoiningEntity.h"
#include "combat/CombatConstants.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/WorldModel.h"

namespace gv {

WhispGroupEntity::WhispGroupEntity(int32_t biomeAct, const PassiveSkillCalculator* calc,
                                   const std::vector<std::shared_ptr<WhispEntity>>& initialMembers,
                                   NavGridManager* grid, PathfinderGBFS* pathfinder)
    : CreepEntity(MonsterArchetype::Whisp, biomeAct, calc), _navGrid(grid), _pathfinder(pathfinder) {
    IsVisible = false;
    ManaRewardBase = 0.f;
    IsActive = true;
    CanSpawnLich = false;
    IsJoinedOrGroupWhisp = true;
    BaseSpeed = CombatConstants::WhispBaseSpeed;
    AddProperty(EntityPropertyFlags::IsWhisp | EntityPropertyFlags::Invulnerable);
    AddComponent(std::make_shared<RandomMovableComponent>(CombatConstants::WhispBaseSpeed, 0.4f, 1.0f, grid, pathfinder));
    Members.reserve(14);
    for (const auto& m : initialMembers) {
        if (!m) continue;
        // Makes the member skip its own countdown and merge search. Its wander component is not
        // touched here, so callers pass whisps that have none or have it disabled.
        m->IsInGroup = true;
        Members.push_back(m);
    }
    _currentRadiusPx = ComputeOrbitRadiusPx(static_cast<int32_t>(Members.size()));
}

float WhispGroupEntity::ComputeOrbitRadiusPx(int32_t count) {
    // Three or fewer members give 20 units, and each further one adds 4: six members give 32,
    // before scaling by Msm.
    return (static_cast<float>(std::max(0, count - 3)) * 4.f + 20.f) * GameConfig::Msm();
}

void WhispGroupEntity::UpdatePhysics(WorldModel* world) {
    if (!world || IsDestroyed) return;
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = Members.size(); i-- > 0;) {
        const auto& m = Members[i];
        if (!m || !m->IsActive || m->IsDestroyed) Members.erase(Members.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (Members.size() < 3) {
        // Members go back to a fresh countdown as single whisps. They are not queued for anything,
        // as they stay in the world and the group alone leaves it.
        for (const auto& m : Members) {
            m->IsInGroup = false;
            m->State = WhispState::Idle;
            m->StateTimerTicks = 0;
            m->ResumeWandering();
        }
        Members.clear();
        IsActive = false;
        world->PostPhysics.Enqueue(PostActionType::RemoveCreep, SharedSelf());
        return;
    }
    // The centre moves before the orbit is laid out, so members follow its position of this same
    // tick.
    for (size_t i = 0; i < Components.size(); ++i) {
        auto c = Components[i];
        if (c->Enabled()) c->OnUpdatePhysics(this, world);
    }
    // Two degrees a tick make a full turn in 180 ticks.
    OrbitAngleDeg = MathUtils::NormalizeAngle(OrbitAngleDeg + 2.f);
    const int32_t n = static_cast<int32_t>(Members.size());
    const float full = ComputeOrbitRadiusPx(n);
    if (!IsCollapsing) {
        _currentRadiusPx = full;
        OrbitTimerTicks += 1;
        if (OrbitTimerTicks >= CombatConstants::WhispCountdownTicks) {
            IsCollapsing = true;
            CollapseTicks = CombatConstants::WhispGroupCollapseTicks;
        }
    } else {
        // The old value decides the end. With 30 collapse ticks the first shrinking tick uses
        // 29/30 of the radius, and the thirtieth reaches 0 and merges.
        const int32_t before = CollapseTicks;
        CollapseTicks -= 1;
        _currentRadiusPx =
            full * std::clamp(static_cast<float>(CollapseTicks) / static_cast<float>(CombatConstants::WhispGroupCollapseTicks),
                              0.f, 1.f);
        if (before <= 1) {
            CollapseIntoJoining(world);
            // Members is empty by now while n still holds the old count, so going on would index
            // past the end.
            return;
        }
    }
    const float vw = GameConfig::ViewWidth();
    const float vh = GameConfig::ViewHeight();
    for (int32_t i = 0; i < n; ++i) {
        // Slots are evenly spaced by index: four members sit at 0, 90, 180 and 270 degrees plus
        // the orbit angle. After a loss the rest close up.
        const float deg = 360.f / static_cast<float>(n) * static_cast<float>(i) + OrbitAngleDeg;
        const float rad = deg * std::numbers::pi_v<float> / 180.f;
        auto& m = Members[static_cast<size_t>(i)];
        // Dividing by width and height separately keeps the circle round on screen; the clamp
        // flattens it where it would leave the field.
        m->X = std::clamp(X + _currentRadiusPx * std::cos(rad) / vw, 0.02f, 0.98f);
        m->Y = std::clamp(Y + _currentRadiusPx * std::sin(rad) / vh, 0.22f, 0.98f);
    }
}

void WhispGroupEntity::CollapseIntoJoining(WorldModel* world) {
    if (!world) return;
    // A copy, because Members is cleared below while the list is still needed for the hand-over.
    const std::vector<std::shared_ptr<WhispEntity>> constituents = Members;
    for (const auto& w : constituents) {
        w->Buffs.RemoveAll(w.get(), world);
        w->IsActive = false;
        world->PostPhysics.Enqueue(PostActionType::RemoveCreep, w);
    }
    // Passing this group only marks the result to split back into a group; the pointer itself is
    // not kept.
    auto joined = std::make_shared<WhispsJoiningEntity>(BiomeAct, Calculator, constituents, this, _navGrid, _pathfinder);
    joined->X = X;
    joined->Y = Y;
    Members.clear();
    IsActive = false;
    world->PostPhysics.Enqueue(PostActionType::RemoveCreep, SharedSelf());
    world->PostPhysics.Enqueue(PostActionType::AddCreep, joined);
}

}  // namespace gv
