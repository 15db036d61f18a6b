#pragma once
// The end-of-battle rule, asked once per tick by the world. Defeat (no target house
// left standing) is tested first; victory depends on the level's goal: all waves
// done with no creep left, or no portal left. A challenge trial has no victory.
#include "core/Enums.h"
#include "simulation/WorldControllers.h"

namespace gv {

class GoalEvaluator : public IEndGameEvaluator {
public:
    explicit GoalEvaluator(LevelGoalType goalType) : _goalType(goalType) {}

    LevelGoalType GoalType() const { return _goalType; }

    bool Evaluate(WorldModel* world, bool& isVictory) override;

    // Creeps that keep a waves battle going: active ones, and whisp groups that still
    // have members (an inactive group carries its whisps).
    static int32_t CountRemainingCreeps(const WorldModel& world);

private:
    LevelGoalType _goalType;
};

}  // namespace gv
