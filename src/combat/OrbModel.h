#pragma once
// The orb fired from a well: its hit chains lightning across every other monster.
#include "combat/PreparedSpellModel.h"

namespace gv {

class ActiveSpellEffectsSim;

class OrbModel : public PreparedSpellModel {
public:
    OrbModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim);
    float GetDamage() const override;
    void OnDealingDamage(BaseModel* target, float damage, WorldModel* world) override;

private:
    ActiveSpellEffectsSim* _effectsSim;
};

}  // namespace gv
