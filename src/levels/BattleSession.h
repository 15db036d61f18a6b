#pragma once
// One battle: the world, its tick runner and every controller and rule object made
// for it. The session owns them all; nothing is shared with another battle.
#include <cstdint>
#include <memory>

#include "simulation/FixedTickRunner.h"
#include "simulation/WorldModel.h"

namespace gv {

class PassiveSkillCalculator;
class ManaController;
class SpellsCooldownManager;
class ActiveSpellEffectsSim;
class OrbSuperweaponManager;
class SpellCastManager;
class NavGridManager;
class PathfinderGBFS;
class CombatPostPhysicsHandler;
class GoalEvaluator;
class SpawnWaveSource;
class ChallengeController;
class BattleSnapshotSerializer;

class BattleSession {
public:
    BattleSession();
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    std::unique_ptr<WorldModel> World;
    std::unique_ptr<FixedTickRunner> TickRunner;
    std::unique_ptr<PassiveSkillCalculator> Calculator;
    std::unique_ptr<ManaController> Mana;
    std::unique_ptr<SpellsCooldownManager> Cooldowns;
    std::unique_ptr<ActiveSpellEffectsSim> Effects;
    std::unique_ptr<OrbSuperweaponManager> Orbs;
    std::unique_ptr<SpellCastManager> Spells;
    std::unique_ptr<NavGridManager> NavGrid;
    std::unique_ptr<PathfinderGBFS> Pathfinder;
    std::unique_ptr<CombatPostPhysicsHandler> PostPhysicsHandler;
    std::unique_ptr<gv::GoalEvaluator> GoalEvaluator;
    // A generator or an elemental wave source.
    std::unique_ptr<SpawnWaveSource> Waves;
    std::unique_ptr<gv::ChallengeController> ChallengeController;
    std::unique_ptr<BattleSnapshotSerializer> SnapshotSerializer;

    // These advance the world alone (no views); they return or run whole ticks.
    int32_t UpdateFrame(float deltaTime);
    void StepSingleTick();
    void StepTicks(int32_t ticks);
};

}  // namespace gv
