/*
 * Judges the end of the battle from the world's current counts alone; nothing is remembered
 * between calls, and a false return always leaves isVictory false.
 */
#include "levels/GoalEvaluator.h"

#include "ai/WhispGroupEntity.h"
#include "simulation/WorldModel.h"

namespace gv {

int32_t GoalEvaluator::CountRemainingCreeps(const WorldModel& world) {
    int32_t count = 0;
    for (const auto& creep : world.Creeps) {
        if (!creep || creep->IsDestroyed) continue;
        // Groups are judged by members alone: an inactive group with three whisps adds one, and an
        // active group with none adds nothing.
        if (const auto* group = dynamic_cast<const WhispGroupEntity*>(creep.get())) {
            if (!group->Members.empty()) ++count;
        } else if (creep->IsActive) {
            ++count;
        }
    }
    return count;
}

bool GoalEvaluator::Evaluate(WorldModel* world, bool& isVictory) {
    isVictory = false;
    if (!world) return false;
    // A tick on which the last house and the last portal both fall is therefore a defeat.
    if (world->CountActiveTargetHouses() == 0) return true;
    switch (_goalType) {
        case LevelGoalType::Portals:
            if (world->CountActivePortals() == 0) {
                isVictory = true;
                return true;
            }
            return false;
        case LevelGoalType::Waves:
            if (world->WavesController && world->WavesController->AllWavesCompleted() &&
                CountRemainingCreeps(*world) == 0) {
                isVictory = true;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace gv
