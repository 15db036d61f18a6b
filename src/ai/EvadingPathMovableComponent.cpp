/*
 * Moves a flyer through a small state machine. In StateNormalMove it follows its path and
 * periodically scans the world's shots; a predicted hit switches to StateEvading, where the path
 * is ignored and the owner slides sideways. When the dodge has run its ticks, RestoreMove picks a
 * new tower and sets StateNone, and the next update repaths and resumes normal movement.
 */
#include "ai/EvadingPathMovableComponent.h"

#include <algorithm>

#include "ai/CreepEntity.h"
#include "ai/PathfinderGBFS.h"
#include "combat/CombatCollisionUtils.h"
#include "combat/PreparedSpellModel.h"
#include "core/GameConfig.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr int kPredictTicks = 240;
constexpr float kEvadeSpeedMult = 3.f;
}  // namespace

EvadingPathMovableComponent::EvadingPathMovableComponent(float speed, NavGridManager* grid, PathfinderGBFS* pathfinder)
    : PathMovableComponent(speed, grid, pathfinder, true, false) {}

void EvadingPathMovableComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* world) {
    // An attacking creep skips everything here, so a dodge in progress pauses with its counter
    // unchanged.
    if (!world || !owner || !Enabled() || IsAttackingCreep(owner)) return;
    if (_state == StateNone) {
        ForceRepath();
        _state = StateNormalMove;
    } else if (_state == StateEvading) {
        owner->X = std::clamp(owner->X + VelocityX(), 0.02f, 0.98f);
        // Evasion always scales its vertical step by the view ratio.
        const bool keep = UseViewRatio;
        UseViewRatio = true;
        owner->Y = std::clamp(owner->Y + VelocityY(), 0.02f, 0.98f);
        UseViewRatio = keep;
        owner->AnimDirection = PathfinderGBFS::GetDirectionFromAngle(AngleDeg);
        _evadeCounter += 1;
        // The counter rises after the move, so the dodge ends on its 32nd step, when 32 >= 31 + 1.
        if (_evadeCounter >= EvadeMaxTicks + 1) RestoreMove(owner, world);
        return;
    }
    FollowPath(*owner, *world);
    if (IsDangerCheckEnabled && _state == StateNormalMove) {
        _dangerCounter += 1;
        if (_dangerCounter > DangerCheckInterval - 1) {
            _dangerCounter = 0;
            ScanForDanger(*owner, *world);
        }
    }
}

void EvadingPathMovableComponent::ScanForDanger(BaseModel& owner, WorldModel& world) {
    for (size_t i = 0; i < world.Shoots.size(); ++i) {
        const BaseModel* shot = world.Shoots[i].get();
        if (!shot || !shot->IsActive || shot->IsDestroyed) continue;
        // Only prepared spells are dodged; other shots never trigger an evasion.
        if (!ModelAs<PreparedSpellModel>(shot)) continue;
        const auto* mover = shot->GetComponent<MovableComponent>();
        if (!mover || mover->Speed <= 0.000001f) continue;
        float hitX = 0.f, hitY = 0.f;
        if (CombatCollisionUtils::CanBeShotPredictive(&owner, Speed, AngleDeg, shot, mover->Speed,
                                                      mover->AngleDeg, hitX, hitY, kPredictTicks)) {
            BeginEvade(owner, hitX);
            return;
        }
    }
}

// Must be paired with RestoreMove: a second call in between would triple Speed again and overwrite
// the saved angle. ScanForDanger runs only in StateNormalMove and returns after the first threat,
// which keeps the pairing.
void EvadingPathMovableComponent::BeginEvade(BaseModel& owner, float hitX) {
    _state = StateEvading;
    _savedPreEvadeAngle = AngleDeg;
    Speed *= kEvadeSpeedMult;
    _evadeCounter = 0;
    // Flees away from the hit point unless an edge is near. At X 0.5 a hit at 0.4 sends it right
    // and one at 0.6 sends it left; above 0.85 it goes left, and up to 0.15 right, wherever the
    // hit is.
    if (owner.X <= 0.85f && (owner.X >= hitX || owner.X <= 0.15f)) {
        AngleDeg = 0.f;
        owner.AnimDirection = AnimDirectionType::Right;
    } else {
        AngleDeg = 180.f;
        owner.AnimDirection = AnimDirectionType::Left;
    }
}

void EvadingPathMovableComponent::RestoreMove(BaseModel* owner, WorldModel* world) {
    _state = StateNone;
    // Dividing, rather than restoring a saved speed, keeps any change made to Speed during the
    // dodge.
    Speed /= kEvadeSpeedMult;
    AngleDeg = _savedPreEvadeAngle;
    _evadeCounter = 0;
    if (world) {
        TargetHouse = PickRandomLivingTower(world);
        if (auto* creep = AsCreep(owner)) creep->CurrentTargetHouse = TargetHouse;
    }
    ForceRepath();
}

}  // namespace gv
