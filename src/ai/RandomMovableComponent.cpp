/*
 * Moves its owner from one random point to the next. Each update leaves attacking creeps alone,
 * then either steers straight at the destination or follows a planned list of cells. On the grid,
 * the destination, path, path index and grid version belong together: reaching the last cell drops
 * the destination and path, and the next update picks and plans anew.
 */
#include "ai/RandomMovableComponent.h"

#include <algorithm>

#include "ai/CreepEntity.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"

namespace gv {

namespace {
constexpr int kFreeCandidates = 8;

void ClampToField(BaseModel& owner) {
    owner.X = std::clamp(owner.X, 0.02f, 0.98f);
    owner.Y = std::clamp(owner.Y, 0.02f, 0.98f);
}
}  // namespace

RandomMovableComponent::RandomMovableComponent(float speed, float minYNorm, float maxYNorm, NavGridManager* grid,
                                               PathfinderGBFS* pathfinder)
    : MovableComponent(speed, 270.f, true), MinYNorm(minYNorm), MaxYNorm(maxYNorm), _grid(grid), _pathfinder(pathfinder) {
    AddKind(KindBit);
}

// Tests up to eight random points and takes the centre of the first free cell. If all eight fail,
// the ninth point drawn is used untested, so a destination is always set.
void RandomMovableComponent::PickNewDestination() {
    float x = MathUtils::RandomRange(MinXNorm, MaxXNorm);
    float y = MathUtils::RandomRange(MinYNorm, MaxYNorm);
    if (_grid) {
        bool found = false;
        for (int i = 0; i < kFreeCandidates && !found; ++i) {
            if (const NavCell* cell = _grid->GetCellAtNorm(x, y); cell && cell->IsFree) {
                x = cell->CenterNormX;
                y = cell->CenterNormY;
                found = true;
            } else {
                x = MathUtils::RandomRange(MinXNorm, MaxXNorm);
                y = MathUtils::RandomRange(MinYNorm, MaxYNorm);
            }
        }
    }
    // The old path leads elsewhere, so dropping it makes WanderOnGrid plan again.
    _currentPath.reset();
    _destX = x;
    _destY = y;
    _hasDestination = true;
    _pathIndex = 0;
}

void RandomMovableComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* /*world*/) {
    if (!owner || !Enabled()) return;
    if (const auto* creep = AsCreep(owner); creep && creep->IsAttacking) return;
    if (_grid && _pathfinder)
        WanderOnGrid(*owner);
    else
        WanderFree(*owner);
}

void RandomMovableComponent::WanderFree(BaseModel& owner) {
    if (!_hasDestination) PickNewDestination();
    // The arrival radius is two steps but at least 6 pixels, so a fast owner does not keep jumping
    // over its destination.
    const float r = std::max(2.f * Speed * GameConfig::ViewMidSize(), 6.f);
    if (MathUtils::DistancePixelsFromNorm(owner.X, owner.Y, _destX, _destY) <= r) PickNewDestination();
    AimAtNormalized(owner.X, owner.Y, _destX, _destY, Speed);
    owner.AnimDirection = PathfinderGBFS::GetDirectionFromAngle(AngleDeg);
    StepStraight(owner);
    ClampToField(owner);
}

void RandomMovableComponent::WanderOnGrid(BaseModel& owner) {
    const int32_t version = _grid->GridVersion;
    // The index is compared with the size first, as the cell lookup below has no bounds check.
    const bool finished = _currentPath && _pathIndex >= static_cast<int32_t>(_currentPath->size());
    const bool usable = _hasDestination && _currentPath && !finished && _cachedGridVersion == version;
    if (!usable) {
        // A changed grid alone keeps the destination; it is planned again.
        if (finished || !_hasDestination || !_currentPath) PickNewDestination();
        _currentPath = _pathfinder->FindPath(owner.X, owner.Y, _destX, _destY, false, false, nullptr);
        _pathIndex = 0;
        _cachedGridVersion = version;
        if (!_currentPath || _currentPath->empty()) {
            // With no path there is nothing to follow; the owner stands still for this tick and
            // the next update tries another destination.
            _hasDestination = false;
            return;
        }
    }
    const NavCell* cell = (*_currentPath)[static_cast<size_t>(_pathIndex)];
    const float radius = std::max(Speed * GameConfig::ViewMidSize(), 2.f);
    if (MathUtils::DistancePixelsFromNorm(owner.X, owner.Y, cell->CenterNormX, cell->CenterNormY) <= radius) {
        // Snapping to the centre keeps small steering errors from adding up along the path. The
        // owner still steps towards the following cell in the same tick.
        owner.X = cell->CenterNormX;
        owner.Y = cell->CenterNormY;
        _pathIndex += 1;
        if (_pathIndex >= static_cast<int32_t>(_currentPath->size())) {
            _hasDestination = false;
            _currentPath.reset();
            return;
        }
        cell = (*_currentPath)[static_cast<size_t>(_pathIndex)];
    }
    // The angle is taken in pixels, because equal normalised distances differ in length on a view
    // that is not square.
    AngleDeg = MathUtils::CalculateAngle(owner.X * GameConfig::ViewWidth(), owner.Y * GameConfig::ViewHeight(),
                                         cell->CenterPxX, cell->CenterPxY);
    owner.AnimDirection = PathfinderGBFS::GetDirectionFromAngle(AngleDeg);
    StepStraight(owner);
    ClampToField(owner);
}

// Destination and path are not copied, so the clone picks its own on its first update. Grid and
// path finder are shared with the original.
std::shared_ptr<ModelComponent> RandomMovableComponent::Clone() const {
    auto c = std::make_shared<RandomMovableComponent>(Speed, MinYNorm, MaxYNorm, _grid, _pathfinder);
    c->MinXNorm = MinXNorm;
    c->MaxXNorm = MaxXNorm;
    c->AngleDeg = AngleDeg;
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
