/*
 * Advances the battle world through TickRunner, by frame time or by a number of ticks, and takes
 * it down in a fixed order. The stepping methods use TickRunner and World without a null check, so
 * both must exist before the first call.
 */
#include "levels/BattleSession.h"

#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CombatPostPhysicsHandler.h"
#include "combat/ManaController.h"
#include "combat/OrbSuperweaponManager.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "combat/SpellsCooldownManager.h"
#include "levels/BattleSnapshotSerializer.h"
#include "levels/ChallengeController.h"
#include "levels/GoalEvaluator.h"
#include "levels/SpawnWaveSource.h"

namespace gv {

BattleSession::BattleSession() = default;
BattleSession::~BattleSession() {
    // Entities hold raw pointers to the grid, path finder and calculator: the world
    // and its entities go first.
    TickRunner.reset();
    // The explicit reset runs before the remaining members are destroyed, whatever order they are
    // declared in.
    World.reset();
}

int32_t BattleSession::UpdateFrame(float deltaTime) {
    WorldModel* world = World.get();
    return TickRunner->Update(deltaTime, [world] { world->StepTick(); });
}

void BattleSession::StepSingleTick() {
    WorldModel* world = World.get();
    TickRunner->StepSingleTick([world] { world->StepTick(); });
}

void BattleSession::StepTicks(int32_t ticks) {
    WorldModel* world = World.get();
    TickRunner->StepTicks(ticks, [world] { world->StepTick(); });
}

}  // namespace gv
