#pragma once
// A defended tower: loses the battle when every one has fallen. An ice shield
// reduces damage, slows melee attackers and regenerates hit points while it runs.
#include <string>

#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;

class TargetHouseEntity : public BaseModel {
public:
    static constexpr ModelKind EntityKind = ModelKind::TargetHouse;

    TargetHouseEntity(const std::string& resourceKey, float widthDp, float heightDp,
                      const PassiveSkillCalculator* calc, int32_t damageStateCount);

    int32_t IceShieldRemainingTicks = 0;
    float IceShieldDamageReduction = 0.f;
    float IceShieldRegenPerTick = 0.f;
    bool IsIceShielded() const { return IceShieldRemainingTicks > 0; }
    int32_t DamageStateCount() const { return _damageStateCount; }

    void ActivateIceShield(int32_t durationTicks, float damageReduction, float regenPerTick);
    void UpdateDamageVisualState();

    void UpdatePhysics(WorldModel* world) override;
    float OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) override;

private:
    const PassiveSkillCalculator* _calc;
    int32_t _damageStateCount;
};

}  // namespace gv
