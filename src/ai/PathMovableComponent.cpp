/*
 * Walks its owner cell by cell along a found path to a living target house. Each tick FollowPath
 * checks the target, plans again if the grid version changed or the path ran out, then steps
 * towards the current cell. The target, path, index and cached version carry over between ticks,
 * and ForceRepath drops the path so that the next step searches anew.
 */
#include "ai/PathMovableComponent.h"

#include <algorithm>

#include "ai/CreepEntity.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/WorldModel.h"

namespace gv {

PathMovableComponent::PathMovableComponent(float speed, NavGridManager* grid, PathfinderGBFS* pathfinder, bool direct,
                                           bool canDestroy)
    : MovableComponent(speed, 270.f, true), Grid(grid), Pathfinder(pathfinder), Direct(direct), CanDestroy(canDestroy) {
    AddKind(KindBit);
}

void PathMovableComponent::ForceRepath() {
    CurrentPath.reset();
    BlockingObstacle.reset();
    PathIndex = 0;
}

std::shared_ptr<BaseModel> PathMovableComponent::PickRandomLivingTower(const WorldModel* world) {
    if (!world) return nullptr;
    auto alive = [](const std::shared_ptr<BaseModel>& h) { return h && h->IsActive && !h->IsDestroyed && h->Hp > 0.f; };
    const int count = static_cast<int>(std::count_if(world->TargetHouses.begin(), world->TargetHouses.end(), alive));
    if (count == 0) return nullptr;
    int pick = MathUtils::RandomInt(count);
    // The counter drops only for living houses, as alive is tested first. With three houses, the
    // middle one dead and pick 1, the first lowers pick to 0 and the third is returned.
    for (const auto& h : world->TargetHouses)
        if (alive(h) && pick-- == 0) return h;
    return nullptr;
}

void PathMovableComponent::GetRealSizeCenterNorm(const BaseModel* target, float& cxNorm, float& cyNorm) {
    cxNorm = 0.f;
    cyNorm = 0.f;
    if (!target) return;
    const RealSizeEntry& rs = target->RealSize;
    const float msm = GameConfig::Msm();
    // The centre offset is mirrored with the sprite. For X 0.5, WidthDp 100, Msm 2, xcMod 0.1 and
    // a view 1000 px wide, the offset is 20 px or 0.02: 0.52 unflipped, 0.48 flipped.
    const float s = target->FlipX ? -1.f : 1.f;
    const float t = target->FlipY ? 1.f : -1.f;
    cxNorm = std::clamp(target->X + s * target->WidthDp * msm * rs.xcMod / GameConfig::ViewWidth(), 0.f, 1.f);
    cyNorm = std::clamp(target->Y + t * target->HeightDp * msm * rs.ycMod / GameConfig::ViewHeight(), 0.f, 1.f);
}

bool PathMovableComponent::IsAttackingCreep(const BaseModel* owner) {
    const auto* creep = AsCreep(owner);
    return creep && creep->IsAttacking;
}

void PathMovableComponent::FollowPath(BaseModel& owner, WorldModel& world) {
    if (!TargetHouse || TargetHouse->IsDestroyed || !TargetHouse->IsActive || TargetHouse->Hp <= 0.f) {
        TargetHouse = PickRandomLivingTower(&world);
        if (auto* creep = AsCreep(&owner)) creep->CurrentTargetHouse = TargetHouse;
        ForceRepath();
    }
    if (!TargetHouse || !Pathfinder) return;

    const int32_t version = Grid ? Grid->GridVersion : 0;
    // This test must come before any cell is read, because a grid change can make the old path's
    // cell pointers stale. An empty result is searched for again on the next tick.
    if (version != CachedGridVersion || !CurrentPath || PathIndex >= static_cast<int32_t>(CurrentPath->size())) {
        float tx = 0.f, ty = 0.f;
        GetRealSizeCenterNorm(TargetHouse.get(), tx, ty);
        CurrentPath = Pathfinder->FindPath(owner.X, owner.Y, tx, ty, Direct, CanDestroy, TargetHouse.get());
        PathIndex = 0;
        CachedGridVersion = version;
    }
    if (!CurrentPath || PathIndex >= static_cast<int32_t>(CurrentPath->size())) return;

    const NavCell* cell = (*CurrentPath)[static_cast<size_t>(PathIndex)];
    // The obstacle is only recorded here. It is kept until it is destroyed, replaced by another or
    // cleared by ForceRepath.
    if (CanDestroy && cell->HolderObject && !cell->HolderObject->IsDestroyed && cell->CanBeHolderDestroyed)
        BlockingObstacle = cell->HolderObject;
    else if (BlockingObstacle && BlockingObstacle->IsDestroyed)
        BlockingObstacle.reset();

    // The reach grows with the step so that a fast mover does not jump past a centre and turn
    // back: speed 0.002 with a mid size of 1500 gives 3 px, and slower movers get 2 px.
    const float radius = std::max(Speed * GameConfig::ViewMidSize(), 2.f);
    const float vw = GameConfig::ViewWidth();
    const float vh = GameConfig::ViewHeight();
    if (MathUtils::DistancePixelsFromNorm(owner.X, owner.Y, cell->CenterNormX, cell->CenterNormY) <= radius) {
        // Snapping to the centre keeps small errors from adding up along the path. The same tick
        // then goes on towards the next cell, if there is one.
        owner.X = cell->CenterNormX;
        owner.Y = cell->CenterNormY;
        PathIndex += 1;
        if (PathIndex >= static_cast<int32_t>(CurrentPath->size())) return;
        cell = (*CurrentPath)[static_cast<size_t>(PathIndex)];
    }
    AngleDeg = MathUtils::CalculateAngle(owner.X * vw, owner.Y * vh, cell->CenterPxX, cell->CenterPxY);
    owner.AnimDirection = PathfinderGBFS::GetDirectionFromAngle(AngleDeg);
    StepStraight(owner);
}

void PathMovableComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* world) {
    if (!world || !owner || !Enabled() || IsAttackingCreep(owner)) return;
    FollowPath(*owner, *world);
}

// The target and path are not carried over, so the copy picks its own house at random on its first
// step.
std::shared_ptr<ModelComponent> PathMovableComponent::Clone() const {
    auto c = std::make_shared<PathMovableComponent>(Speed, Grid, Pathfinder, Direct, CanDestroy);
    c->AngleDeg = AngleDeg;
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
