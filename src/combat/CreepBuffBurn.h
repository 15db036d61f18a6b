#pragma once
// Fire damage every tick for the buff's life; a slowed creep takes the fire-and-ice bonus.
#include <memory>

#include "combat/CreepBuff.h"

namespace gv {

class PassiveSkillCalculator;

class CreepBuffBurn : public CreepBuff {
public:
    CreepBuffBurn(float damagePerTick, int32_t durationTicks);
    static std::shared_ptr<CreepBuffBurn> Create(const PassiveSkillCalculator* calc);

    float DamagePerTick = 0.f;

    void OnApply(BaseModel* target, WorldModel* world) override;
    void RefreshLifetime(const CreepBuff* incoming) override;
    void UpdatePhysics(BaseModel* target, WorldModel* world) override;
    void OnRemove(BaseModel* target, WorldModel* world) override;
    BuffSnapshotData ToSnapshot() const override;
};

}  // namespace gv
