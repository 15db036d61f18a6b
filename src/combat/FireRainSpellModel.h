#pragma once
// The fire school's third ultimate: for 92 ticks it drops small meteors on random
// points of the field.
#include <cstdint>

#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;
class ActiveSpellEffectsSim;

class FireRainSpellModel : public BaseModel {
public:
    FireRainSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim);

    int32_t SpawnDelayTicks() const { return _spawnDelayTicks; }
    void UpdatePhysics(WorldModel* world) override;

private:
    const PassiveSkillCalculator* _calc;
    ActiveSpellEffectsSim* _effectsSim;
    int32_t _spawnDelayTicks;
    int32_t _life = 90;
    int32_t _spawnCounter = 0;
};

}  // namespace gv
