#pragma once
// The fire school's first spell: a flicked fire ball.
#include "combat/PreparedSpellModel.h"

namespace gv {

class FireBallModel : public PreparedSpellModel {
public:
    explicit FireBallModel(const PassiveSkillCalculator* calc);
    float GetDamage() const override;
};

}  // namespace gv
