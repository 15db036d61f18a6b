#pragma once
// The common life of the two spirit ultimates: an intro animation in the field's
// centre, then one blast over the whole field.
#include <cstdint>
#include <string>

#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;
class ActiveSpellEffectsSim;

class SpiritSpellModel : public BaseModel {
public:
    void UpdatePhysics(WorldModel* world) override;
    int32_t ElapsedTicks() const { return _elapsedTicks; }

protected:
    struct Blast {
        float Damage = 0.f;
        gv::ElementType Element = gv::ElementType::Neutral;
        bool ApplySlow = false;
        int32_t LichChancePct = 0;
        const char* EffectKey = "";
    };

    SpiritSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim, const std::string& spriteKey,
                     gv::ElementType element);
    virtual Blast GetBlast() const = 0;

    const PassiveSkillCalculator* _calc;
    ActiveSpellEffectsSim* _effectsSim;
    int32_t _elapsedTicks = 0;
};

// The ice school's third ultimate: a frost blast that slows everything it reaches.
class SoulOfIceSpellModel : public SpiritSpellModel {
public:
    SoulOfIceSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim);

protected:
    Blast GetBlast() const override;
};

// The death school's third ultimate: a death blast whose kills may rise as liches.
class DeathSpiritSpellModel : public SpiritSpellModel {
public:
    DeathSpiritSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim);

protected:
    Blast GetBlast() const override;
};

}  // namespace gv
