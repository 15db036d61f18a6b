#pragma once
// A monster's melee attack: finds a house (or, for obstacle breakers, the blocking
// obstacle or a building) in contact, plays a 64-tick strike cycle slowed by its
// slow factor, and deals its damage at the end of each cycle.
#include <memory>

#include "simulation/ModelComponent.h"

namespace gv {

class CreepEntity;
class PassiveSkillCalculator;

class MeleeAttackingComponent : public ModelComponent {
public:
    static constexpr float BaseAttackFramePeriod = 64.f;

    MeleeAttackingComponent(float damage, const PassiveSkillCalculator* calc);

    const std::shared_ptr<BaseModel>& AttackTarget() const { return _attackTarget; }
    float AttackProgressTicks() const { return _attackProgressTicks; }

    static std::shared_ptr<BaseModel> FindMeleeTarget(CreepEntity& creep, const WorldModel& world);
    static bool ShouldUseSeamlessObstacleChain(const CreepEntity& creep);

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;

private:
    void StartAttack(CreepEntity& creep, std::shared_ptr<BaseModel> target);

    float _damage;
    const PassiveSkillCalculator* _calc;
    std::shared_ptr<BaseModel> _attackTarget;
    float _attackProgressTicks = 0.f;
};

}  // namespace gv
