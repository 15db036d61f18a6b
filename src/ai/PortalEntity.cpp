/*
 * Keeps a portal's animation and its end. Each physics step first plays the growth frames and then
 * a loop, while damage can arrive in either phase. The hit that uses up the hit points switches
 * the portal off and leaves its removal to the post-physics queue.
 */
#include "ai/PortalEntity.h"

#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "simulation/WorldModel.h"

namespace gv {

PortalEntity::PortalEntity(float x, float y, LevelBiomeType biome, const PassiveSkillCalculator* calc,
                           int32_t spawnPointIndex)
    : SpawnPointIndex(spawnPointIndex), Biome(biome) {
    SetKind(EntityKind);
    X = x;
    Y = y;
    WidthDp = 43.f;
    HeightDp = 86.f;
    SetResourceKey(biome == LevelBiomeType::Asia ? "a_portal" : "h_portal");
    // Without a calculator the human default applies, whatever the biome.
    MaxHp = calc ? calc->GetPortalHp(biome) : CombatConstants::DefaultHumanPortalHp;
    Hp = MaxHp;
    IsActive = true;
    IsVisible = true;
    IsActiveForPathFind = false;
    CanBeDestroyed = true;
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Static;
    AddProperty(EntityPropertyFlags::IsPortal);
}

void PortalEntity::UpdatePhysics(WorldModel* /*world*/) {
    if (!IsActive || IsDestroyed) return;
    if (_growTicks < CombatConstants::PortalGrowTicks) {
        AnimIndex = _growTicks / 4;
        _growTicks += 1;
        return;
    }
    _loopCounter += 1;
    // Moves on every fourth tick. Growth ends on frame 35 / 4 = 8, then frames 9 to 15 repeat:
    // from 15, (15 - 8) % 7 + 9 gives 9.
    if (_loopCounter % 4 == 0) AnimIndex = AnimIndex <= 8 ? 9 : (AnimIndex - 8) % 7 + 9;
}

float PortalEntity::OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) {
    if (!IsActive || IsDestroyed || damage <= 0.f) return 0.f;
    const float dealt = BaseModel::OnDamage(damage, element, source, world);
    if (world) world->Stats.totalDamageDealt += dealt;
    if (Hp <= 0.f && IsActive) {
        // Cleared before queueing, so later hits return 0 and the mana is queued once.
        IsActive = false;
        if (world)
            world->PostPhysics.Enqueue(PostActionType::RemoveBuilding, SharedSelf(), nullptr, nullptr, 0,
                                       CombatConstants::ManaKillPortal);
    }
    return dealt;
}

}  // namespace gv
