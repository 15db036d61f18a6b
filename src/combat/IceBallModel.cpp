/*
 * Sets up the ice ball and, as its damage is dealt, puts a slow on the target if it is a creep.
 */
#include "combat/IceBallModel.h"

#include "ai/CreepEntity.h"
#include "combat/CreepBuffSlow.h"
#include "combat/PassiveSkillCalculator.h"

namespace gv {

IceBallModel::IceBallModel(const PassiveSkillCalculator* calc)
    : PreparedSpellModel(MagicSchool::Ice, gv::ElementType::Ice, calc) {
    WidthDp = 32.f;
    HeightDp = 64.f;
    SetResourceKey("ice_ball");
    HitEffectKey = "ice_expl";
    HitSfxKey = "frost_hit";
}

float IceBallModel::GetDamage() const { return Calc ? Calc->GetIceballDamage() : 4.f; }

void IceBallModel::OnDealingDamage(BaseModel* target, float damage, WorldModel* world) {
    PreparedSpellModel::OnDealingDamage(target, damage, world);
    // A creep already slowed has its slow's time renewed by the merge and is not slowed twice
    // over.
    if (auto* creep = ModelAs<CreepEntity>(target)) creep->Buffs.ApplyBuff(CreepBuffSlow::Create(Calc), creep, world);
}

}  // namespace gv
