/*
 * Runs a wall through two phases that share _growTicks. While growing, UpdatePhysics counts ticks,
 * plays frames 0 to 9 and OnDamage refuses every hit. Once growth is complete, the Invulnerable
 * property is lifted and the frame follows lost health instead. When health runs out, the wall
 * goes inactive and queues its own removal on the world's PostPhysics queue.
 */
#include "ai/CristalBorderEntity.h"

#include <algorithm>

#include "combat/CombatConstants.h"
#include "core/Numeric.h"
#include "simulation/WorldModel.h"

namespace gv {

CristalBorderEntity::CristalBorderEntity(float x, float y) {
    SetKind(EntityKind);
    X = x;
    Y = y;
    WidthDp = 43.f;
    HeightDp = 43.f;
    SetResourceKey("ice_border");
    MaxHp = CombatConstants::CrystalBorderHp;
    Hp = MaxHp;
    IsActive = true;
    IsVisible = true;
    IsActiveForPathFind = false;
    CanBeDestroyed = true;
    AnimPlayMode = gv::AnimPlayMode::Static;
    AnimIndex = 0;
    AnimFrameCount = 16;
    AddProperty(EntityPropertyFlags::Invulnerable);
}

bool CristalBorderEntity::IsFinishedGrowing() const { return _growTicks >= CombatConstants::CrystalBorderGrowTicks; }

// Picks one of five damage frames, 10 to 14, one further for each full CrystalBorderStateHp lost.
// With 2.5 stages lost the floor gives 2, so frame 12; the clamp holds the last frame however low
// Hp falls.
int32_t CristalBorderEntity::DamageFrame() const {
    const int32_t lostStages = SafeFloorToInt((MaxHp - Hp) / CombatConstants::CrystalBorderStateHp);
    return 10 + std::min(std::max(lostStages, 0), 4);
}

void CristalBorderEntity::ForceFinishedGrowing() {
    _growTicks = CombatConstants::CrystalBorderGrowTicks;
    RemoveProperty(EntityPropertyFlags::Invulnerable);
    AnimIndex = DamageFrame();
}

void CristalBorderEntity::UpdatePhysics(WorldModel* /*world*/) {
    if (!IsActive || IsDestroyed) return;
    if (!IsFinishedGrowing()) {
        _growTicks += 1;
        // The cap matters on the last growth tick: 40 / 4 is 10, which is already the first damage
        // frame.
        AnimIndex = std::min(_growTicks / 4, 9);
        if (IsFinishedGrowing()) RemoveProperty(EntityPropertyFlags::Invulnerable);
        return;
    }
    RemoveProperty(EntityPropertyFlags::Invulnerable);
    AnimIndex = DamageFrame();
}

float CristalBorderEntity::OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) {
    if (!IsActive || IsDestroyed || damage <= 0.f || !IsFinishedGrowing()) return 0.f;
    const float dealt = BaseModel::OnDamage(damage, element, source, world);
    if (Hp <= 0.f && IsActive) {
        // Clearing IsActive first makes the guard above turn away further hits, so this method
        // queues the removal once.
        IsActive = false;
        if (world) world->PostPhysics.Enqueue(PostActionType::RemoveBuilding, SharedSelf());
    }
    return dealt;
}

bool CristalBorderEntity::HasRoomForAnother(const WorldModel& world) {
    const auto standing = std::count_if(world.Buildings.begin(), world.Buildings.end(), [](const auto& b) {
        return ModelAs<CristalBorderEntity>(b.get()) != nullptr;
    });
    return standing < CombatConstants::MaxLiveCrystalBorders;
}

}  // namespace gv
