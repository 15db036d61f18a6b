/*
 * Sets up the death shot and, once its damage is dealt, may turn the victim into a lich. A creep
 * left inactive by the hit gives a roll against the lich chance, and a won roll takes the lich's
 * tier from the corpse. The sound tells the player which way it went.
 */
#include "combat/DeathShootModel.h"

#include "ai/CreepEntity.h"
#include "ai/LichEntity.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/MathUtils.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr int32_t FallbackLichChancePct = 15;
}

DeathShootModel::DeathShootModel(const PassiveSkillCalculator* calc)
    : PreparedSpellModel(MagicSchool::Death, gv::ElementType::Death, calc) {
    WidthDp = 32.f;
    HeightDp = 64.f;
    SetResourceKey("death_shoot");
    HitEffectKey = "death_explosion";
}

float DeathShootModel::GetDamage() const { return Calc ? Calc->GetDeathShootDamage() : 4.f; }

void DeathShootModel::AfterDealingDamage(BaseModel* target, float damage, WorldModel* world) {
    PreparedSpellModel::AfterDealingDamage(target, damage, world);
    if (!world || !ModelAs<CreepEntity>(target)) return;
    const int32_t chance = Calc ? Calc->GetDeathShootLichChancePercent() : FallbackLichChancePct;
    if (!target->IsActive && MathUtils::RandomInt(100) <= chance) {
        const int32_t tier = LichEntity::ResolveLichTierFromCorpse(target);
        // A corpse that yields no tier, or a world with no room for another lich, ends the matter
        // here before either sound is requested.
        if (tier <= 0 || !LichEntity::HasRoomForAnother(*world)) return;
        auto lich = std::make_shared<LichEntity>(static_cast<LichTier>(tier), target->X, target->Y, Calc);
        world->InsertDirect(world->Summoners, lich);
        world->Events.RequestSfx("death_hit_lich", 1.f);
        return;
    }
    world->Events.RequestSfx("death_hit_no_lich", 1.f);
}

}  // namespace gv
