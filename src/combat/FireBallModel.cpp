/*
 * Sets the fire ball's size, sprite and hit effects, and takes its damage from the calculator, or
 * 5 when there is none.
 */
#include "combat/FireBallModel.h"

#include "combat/PassiveSkillCalculator.h"

namespace gv {

FireBallModel::FireBallModel(const PassiveSkillCalculator* calc)
    : PreparedSpellModel(MagicSchool::Fire, gv::ElementType::Fire, calc) {
    WidthDp = 48.f;
    HeightDp = 48.f;
    SetResourceKey("fireball");
    HitEffectKey = "explosion";
    HitSfxKey = "fireball_hit";
}

float FireBallModel::GetDamage() const { return Calc ? Calc->GetFireballDamage() : 5.f; }

}  // namespace gv
