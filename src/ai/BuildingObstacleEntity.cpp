/*
 * Turns hits into damage stages: health is worked out from the stage reached, and the size of a
 * hit plays no part in it. The constructor picks one of three setups by resource key, OnDamage
 * moves the stage on, and the last stage leads to TriggerObstacleDestroyed, which marks the
 * building dead at once but leaves its removal to the post-physics queue.
 */
#include "ai/BuildingObstacleEntity.h"

#include <algorithm>

#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr float kHpPerStage = 5.f;
}

BuildingObstacleEntity::BuildingObstacleEntity(const std::string& resourceKey, float widthDp, float heightDp,
                                               bool isAnimatedLoop, int32_t initialAnimIndex,
                                               int32_t totalDamageStates)
    : MaxDamageStates(std::max(1, totalDamageStates)) {
    SetKind(ModelKind::Obstacle);
    SetResourceKey(resourceKey);
    WidthDp = widthDp;
    HeightDp = heightDp;
    DamageStateIndex = initialAnimIndex;
    AnimIndex = initialAnimIndex;
    AnimFrameCount = isAnimatedLoop ? 16 : 1;
    AnimPlayMode = isAnimatedLoop ? gv::AnimPlayMode::Loop : gv::AnimPlayMode::Static;
    IsVisible = true;
    IsActiveForPathFind = true;
    AddProperty(EntityPropertyFlags::IsObstacle);
    if (resourceKey == "a_old_temple") {
        IsActive = true;
        CanBeDestroyed = false;
        BlocksPlayerProjectiles = true;
        MaxHp = 999999.f;
    } else if (resourceKey == "ch_f_smithy") {
        IsActive = true;
        CanBeDestroyed = true;
        DestroyOnSingleHit = true;
        MaxHp = 5.f;
        AnimFrameCount = 16;
        AnimPlayMode = gv::AnimPlayMode::Loop;
    } else {
        IsActive = isAnimatedLoop;
        CanBeDestroyed = true;
        // Three stages give 15; with the index starting at 0, the hits leave 10, 5 and then 0.
        MaxHp = kHpPerStage * static_cast<float>(MaxDamageStates);
    }
    Hp = MaxHp;
}

void BuildingObstacleEntity::TriggerObstacleDestroyed(WorldModel* world) {
    // Keeps the effect and the removal from being requested twice. The flags below change even
    // when there is no world.
    if (IsDestroyed) return;
    IsActive = false;
    IsDestroyed = true;
    IsActiveForPathFind = false;
    if (!world) return;
    world->Events.RequestVfx("hit_golem_ground", X, Y, 1.f, 0.f);
    world->PostPhysics.Enqueue(PostActionType::RemoveBuilding, SharedSelf());
}

float BuildingObstacleEntity::OnDamage(float damage, gv::ElementType /*element*/, BaseModel* /*source*/,
                                       WorldModel* world) {
    // IsActive is not tested, because a static obstacle is inactive from construction and must
    // still take hits.
    if (IsDestroyed || damage <= 0.f || !CanBeDestroyed) return 0.f;
    if (DestroyOnSingleHit) {
        Hp = 0.f;
        DamageStateIndex = MaxDamageStates - 1;
        TriggerObstacleDestroyed(world);
        return damage;
    }
    DamageStateIndex += 1;
    AnimIndex = DamageStateIndex;
    Hp = std::max(0.f, static_cast<float>(MaxDamageStates - DamageStateIndex) * kHpPerStage);
    // The caller gets the whole hit back, even if the stage cost less health.
    if (DamageStateIndex < MaxDamageStates) return damage;
    Hp = 0.f;
    TriggerObstacleDestroyed(world);
    return damage;
}

}  // namespace gv
