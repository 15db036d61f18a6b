#pragma once
// Slows a creep's movement by max(0.1, 2 - S) and its animations, attacks and
// merge walk by the factor S.
#include <memory>

#include "combat/CreepBuff.h"

namespace gv {

class PassiveSkillCalculator;

class CreepBuffSlow : public CreepBuff {
public:
    CreepBuffSlow(float slowFactorS, int32_t durationTicks);
    // The slow of the player's ice mastery (S = 1.2 for 360 ticks without a calculator).
    static std::shared_ptr<CreepBuffSlow> Create(const PassiveSkillCalculator* calc);

    float SlowFactorS = 1.2f;
    float SpeedMultiplier() const;

    void OnApply(BaseModel* target, WorldModel* world) override;
    void OnRemove(BaseModel* target, WorldModel* world) override;
    BuffSnapshotData ToSnapshot() const override;

private:
    bool _appliedToTarget = false;
    int32_t _originalAnimSpeedTicks = 0;
};

}  // namespace gv
