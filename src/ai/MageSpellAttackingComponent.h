#pragma once
// A mage's cast: every 600 ticks (the first 100 ticks after creation) a 64-tick cast
// that, at its eighth frame, throws either a crystal border onto the field or an ice
// shield onto another creep.
#include <memory>

#include "simulation/ModelComponent.h"

namespace gv {

class CreepEntity;

class MageSpellAttackingComponent : public ModelComponent {
public:
    static constexpr int32_t FireAnimFrame = 8;
    static constexpr float BaseCastDurationTicks = 64.f;

    MageSpellAttackingComponent() = default;

    int32_t Counter() const { return _counter; }
    bool IsCasting() const { return _isCasting; }

    static void FireMageSpell(CreepEntity& mage, WorldModel& world);
    static std::shared_ptr<BaseModel> PickShieldTarget(const WorldModel& world);

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;

private:
    int32_t _counter = 500;
    bool _isCasting = false;
    float _castProgressTicks = 0.f;
    bool _firedThisCast = false;
};

}  // namespace gv
