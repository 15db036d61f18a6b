/*
 * Builds the four monster kinds as CreepEntity objects that differ in stats, clips and components.
 * Each constructor lets the base take archetype and act, calls Setup for size, speed, mana reward
 * and health, then attaches one movement and one attack component. Setup has to come first,
 * because the movement components are built from the BaseSpeed it stores. The grid and path finder
 * are passed on as raw pointers, so they must outlive the monsters.
 */
#include "ai/MonsterKinds.h"

#include <array>
#include <string>

#include "ai/EvadingPathMovableComponent.h"
#include "ai/MageSpellAttackingComponent.h"
#include "ai/MeleeAttackingComponent.h"
#include "ai/PathMovableComponent.h"
#include "ai/RandomMovableComponent.h"
#include "combat/CombatConstants.h"

namespace gv {

namespace {
// BiomeAct indexes both three-entry arrays, so it must be 0, 1 or 2. For the simple monster, act 1
// picks the second health value and "scorpion_a", which makes the resource key "scorpion_a_mv_f".
// Hp is copied from MaxHp, so a monster starts at full health.
void Setup(CreepEntity& c, float sizeDp, float speed, float mana, const std::array<float, 3>& hpByAct,
           const std::array<const char*, 3>& animKeys) {
    c.WidthDp = c.HeightDp = sizeDp;
    c.BaseSpeed = speed;
    c.ManaRewardBase = mana;
    c.MaxHp = hpByAct[static_cast<size_t>(c.BiomeAct)];
    c.Hp = c.MaxHp;
    c.MonsterAnimKey = animKeys[static_cast<size_t>(c.BiomeAct)];
    c.SetResourceKey(c.MonsterAnimKey + "_mv_f");
}
}  // namespace

SimpleMonsterEntity::SimpleMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc, NavGridManager* grid,
                                         PathfinderGBFS* pathfinder)
    : CreepEntity(MonsterArchetype::Simple, biomeAct, calc) {
    Setup(*this, 43.f, CombatConstants::SimpleBaseSpeed, CombatConstants::ManaKillSimple,
          CombatConstants::SimpleHpByAct, {"orc_h", "scorpion_a", "simple_v"});
    AddComponent(std::make_shared<PathMovableComponent>(BaseSpeed, grid, pathfinder, false, false));
    AddComponent(std::make_shared<MeleeAttackingComponent>(MeleeDamage, calc));
}

DestroyerMonsterEntity::DestroyerMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc,
                                               NavGridManager* grid, PathfinderGBFS* pathfinder)
    : CreepEntity(MonsterArchetype::Heavy, biomeAct, calc) {
    Setup(*this, 64.f, CombatConstants::DestroyerBaseSpeed, CombatConstants::ManaKillDestroyer,
          CombatConstants::DestroyerHpByAct, {"heavy_h", "heavy_a", "heavy_v"});
    CanDestroyObstacles = true;
    // The last flag is CanDestroy: the path search may then cross breakable holders, and the mover
    // records the one ahead as its BlockingObstacle.
    AddComponent(std::make_shared<PathMovableComponent>(BaseSpeed, grid, pathfinder, false, true));
    AddComponent(std::make_shared<MeleeAttackingComponent>(MeleeDamage, calc));
}

FlyMonsterEntity::FlyMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc, NavGridManager* grid,
                                   PathfinderGBFS* pathfinder)
    : CreepEntity(MonsterArchetype::Fly, biomeAct, calc) {
    Setup(*this, 43.f, CombatConstants::FlyBaseSpeed, CombatConstants::ManaKillFly, CombatConstants::FlyHpByAct,
          {"fly_h", "fly_a", "fly_v"});
    AddProperty(EntityPropertyFlags::DrawOnTop | EntityPropertyFlags::Fly);
    AddComponent(std::make_shared<EvadingPathMovableComponent>(BaseSpeed, grid, pathfinder));
    AddComponent(std::make_shared<MeleeAttackingComponent>(MeleeDamage, calc));
}

MageMonsterEntity::MageMonsterEntity(int32_t biomeAct, const PassiveSkillCalculator* calc, NavGridManager* grid,
                                     PathfinderGBFS* pathfinder)
    : CreepEntity(MonsterArchetype::Mage, biomeAct, calc) {
    // Setup also writes the resource key, so the override below has to follow it. With BiomeAct 2,
    // MonsterAnimKey stays "mage_v" while the resource key becomes "mage_a_mv_f".
    Setup(*this, 47.3f, CombatConstants::MageBaseSpeed, CombatConstants::ManaKillMage, CombatConstants::MageHpByAct,
          {"mage_h", "mage_a", "mage_v"});
    // The act-2 mage keeps its own clips but the act-1 sprite and hit box.
    SetResourceKey(std::string(BiomeAct == 0 ? "mage_h" : "mage_a") + "_mv_f");
    AddComponent(std::make_shared<RandomMovableComponent>(BaseSpeed, 0.7f, 1.0f, grid, pathfinder));
    AddComponent(std::make_shared<MageSpellAttackingComponent>());
}

}  // namespace gv
