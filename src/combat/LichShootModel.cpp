/*
 * Launches a lich's shot from the wand and queues its hit instead of dealing damage in flight. The
 * lich and the shot share the HasShotInFlight flag, which the shot clears when it ends. The shot
 * holds its owner by shared pointer, so the lich object outlives it.
 */
#include "combat/LichShootModel.h"

#include "ai/LichEntity.h"
#include "combat/CombatConstants.h"
#include "core/GameConfig.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// The lich's wand by its facing.
void WandOffset(const LichEntity* lich, float& dx, float& dy) {
    dx = dy = 0.f;
    if (!lich) return;
    // Turns the sprite's size into a fraction of the view, the unit of X and Y, so the offset
    // follows the lich's size on screen.
    const float w = lich->WidthDp * GameConfig::Msm() / GameConfig::ViewWidth();
    const float h = lich->HeightDp * GameConfig::Msm() / GameConfig::ViewHeight();
    switch (lich->AnimDirection) {
        case AnimDirectionType::Back: dx = 0.24f * w, dy = 0.16f * h; break;
        case AnimDirectionType::Right: dx = 0.4f * w, dy = 0.03f * h; break;
        case AnimDirectionType::Left: dx = -0.4f * w, dy = 0.03f * h; break;
        case AnimDirectionType::Front: dx = 0.36f * w, dy = 0.f; break;
    }
}
// Yields one axis at a time so that the constructor can use it inside the base class's arguments.
float Offset(const LichEntity* lich, bool wantX) {
    float dx = 0.f, dy = 0.f;
    WandOffset(lich, dx, dy);
    return wantX ? dx : dy;
}
}  // namespace

LichShootModel::LichShootModel(std::shared_ptr<BaseModel> target, float startX, float startY,
                               std::shared_ptr<LichEntity> owner, float damage)
    : HomingShotModel(std::move(target), startX + Offset(owner.get(), true), startY + Offset(owner.get(), false),
                      CombatConstants::LichShotSpeed, 0.015f, 0.6f),
      _owner(std::move(owner)),
      _damage(damage) {
    WidthDp = HeightDp = 32.f;
    SetResourceKey("lich_shoot");
    ElementType = gv::ElementType::Death;
}

void LichShootModel::OnReachedTarget(WorldModel& world) {
    world.PostPhysics.Enqueue(PostActionType::ShootHit, SharedSelf(), _target, nullptr,
                              static_cast<int32_t>(gv::ElementType::Death), _damage);
    // The shock wave sits halfway between shot and target: 0.40 and 0.44 give 0.42.
    world.Events.RequestVfx("shock_wave_blue", (_target->X + X) * 0.5f, (_target->Y + Y) * 0.5f, 1.f, 0.f);
}

void LichShootModel::OnFinished() {
    if (_owner) _owner->HasShotInFlight = false;
}

void LichShootModel::OnDestroyed(WorldModel* world) {
    // A shot destroyed in flight may never reach OnFinished, and without this the flag would stay
    // set.
    if (_owner) _owner->HasShotInFlight = false;
    BaseModel::OnDestroyed(world);
}

}  // namespace gv
