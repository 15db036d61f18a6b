#pragma once
// The ice school's first spell: an ice ball that slows the monster it hits.
#include "combat/PreparedSpellModel.h"

namespace gv {

class IceBallModel : public PreparedSpellModel {
public:
    explicit IceBallModel(const PassiveSkillCalculator* calc);
    float GetDamage() const override;
    void OnDealingDamage(BaseModel* target, float damage, WorldModel* world) override;
};

}  // namespace gv
