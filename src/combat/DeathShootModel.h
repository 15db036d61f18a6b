#pragma once
// The death school's first spell: a death shot whose kill may raise a lich.
#include "combat/PreparedSpellModel.h"

namespace gv {

class DeathShootModel : public PreparedSpellModel {
public:
    explicit DeathShootModel(const PassiveSkillCalculator* calc);
    float GetDamage() const override;
    void AfterDealingDamage(BaseModel* target, float damage, WorldModel* world) override;
};

}  // namespace gv
