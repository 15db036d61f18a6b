/*
 * Gives the orb its look and damage and spreads its hit to the other monsters. A hit first goes
 * through the base spell's handling, then the remaining eligible creeps are collected and passed
 * to the spell effects as chain lightning starting at the struck target.
 */
#include "combat/OrbModel.h"

#include <memory>
#include <vector>

#include "ai/CreepEntity.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "simulation/WorldModel.h"

namespace gv {

OrbModel::OrbModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim)
    : PreparedSpellModel(MagicSchool::None, gv::ElementType::Orb, calc), _effectsSim(effectsSim) {
    WidthDp = 64.f;
    HeightDp = 64.f;
    SetResourceKey("orb_shoot");
    HitEffectKey = "orb_explosion";
    HitSfxKey = "fire_ult_expl";
}

// Uses the same formula as PassiveSkillCalculator::GetOrbDamage, so change both together. Without
// a calculator, hero level and multipliers drop out.
float OrbModel::GetDamage() const {
    if (!Calc) return CombatConstants::OrbBaseDamage;
    return Calc->GetGlobalDamageMultiplier() *
           (CombatConstants::OrbBaseDamage + CombatConstants::OrbHeroLevelScale * static_cast<float>(Calc->HeroLevel()));
}

void OrbModel::OnDealingDamage(BaseModel* target, float damage, WorldModel* world) {
    PreparedSpellModel::OnDealingDamage(target, damage, world);
    if (!world || !_effectsSim || !target) return;
    std::vector<std::shared_ptr<BaseModel>> others;
    for (size_t i = 0; i < world->Creeps.size(); ++i) {
        const auto& e = world->Creeps[i];
        // The struck target is left out because the base call has already handled its hit.
        if (!e || e.get() == target || !AsCreep(e.get())) continue;
        if (!e->IsActive || e->IsDestroyed || e->HasProperty(EntityPropertyFlags::Invulnerable)) continue;
        others.push_back(e);
    }
    // The chain gets the orb's full damage, not the damage argument reported for the first target.
    _effectsSim->EnqueueOrbChainLightning(target->X, target->Y, &others, GetDamage());
}

}  // namespace gv
