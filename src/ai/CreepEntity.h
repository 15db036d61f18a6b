#pragma once
// The common base of the monsters and whisps: kind, biome act, boss tier, speed,
// melee damage, mana reward, buffs and the damage rules (fire on a slowed creep and
// ice on a burning one hit harder; death queues a kill).
#include <memory>
#include <string>

#include "combat/CreepBuffController.h"
#include "core/Enums.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;
class CreepEntity;

// The entity as a creep, or null: its kind answers without a type query on the hot paths.
CreepEntity* AsCreep(BaseModel* model);
const CreepEntity* AsCreep(const BaseModel* model);

class CreepEntity : public BaseModel {
public:
    static constexpr ModelKind EntityKind = ModelKind::Creep;

    CreepEntity(MonsterArchetype archetype, int32_t biomeAct, const PassiveSkillCalculator* calculator);

    MonsterArchetype Archetype = MonsterArchetype::None;
    int32_t BiomeAct = 0;
    BossAuraTier BossTier = BossAuraTier::None;
    float BaseSpeed = 0.f;
    float MeleeDamage = 5.f;
    float ManaRewardBase = 3.f;
    bool CanDestroyObstacles = false;
    bool CanSpawnLich = true;
    bool IsJoinedOrGroupWhisp = false;
    CreepBuffController Buffs;
    const PassiveSkillCalculator* Calculator = nullptr;
    std::shared_ptr<BaseModel> CurrentTargetHouse;
    std::string MonsterAnimKey;
    bool IsAttacking = false;

    void ApplyBossAura(BossAuraTier tier, WorldModel* world);
    void ApplyHpMultiplier(float mult);

    void UpdatePhysics(WorldModel* world) override;
    float OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) override;
    void OnDestroyed(WorldModel* world) override;
    std::shared_ptr<BaseModel> DeepClone() const override;

protected:
    // Buffs, then (while still alive) the base step.
    void RunCreepStep(WorldModel* world);
};

inline CreepEntity* AsCreep(BaseModel* model) { return ModelAs<CreepEntity>(model); }
inline const CreepEntity* AsCreep(const BaseModel* model) { return ModelAs<CreepEntity>(model); }

}  // namespace gv
