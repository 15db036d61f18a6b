/*
 * Plays a spirit at the field centre for a fixed intro, then sets off one large explosion. The
 * base class does the timing and asks the subclass through GetBlast for damage, element, slow and
 * lich chance. The explosion itself is handed to the effects simulation, and the spirit queues its
 * own removal.
 */
#include "combat/SpiritSpellModel.h"

#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "simulation/WorldModel.h"

namespace gv {

SpiritSpellModel::SpiritSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim,
                                   const std::string& spriteKey, gv::ElementType element)
    : _calc(calc), _effectsSim(effectsSim) {
    X = 0.5f;
    Y = 0.5f;
    WidthDp = 213.f;
    HeightDp = 213.f;
    SetResourceKey(spriteKey);
    ElementType = element;
    IsActive = true;
    IsVisible = true;
    AnimFrameCount = 16;
    AnimSpeedTicks = 4;
    AnimPlayMode = gv::AnimPlayMode::Once;
    AddProperty(EntityPropertyFlags::DrawOnTop);
    AddProperty(EntityPropertyFlags::Invulnerable);
}

void SpiritSpellModel::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world) return;
    RunBaseStep(world);
    // Counts before comparing, so an intro of N ticks explodes on step N.
    if (++_elapsedTicks < CombatConstants::DemonIntroAnimTicks) return;
    // Cleared before the blast, so a further step before the queued removal cannot explode again.
    IsActive = false;
    // Without a simulation there is no explosion, but the sound and removal still follow.
    if (_effectsSim) {
        // Asked for at the explosion, so it uses the calculator's values of that moment, not those
        // at cast time.
        const Blast b = GetBlast();
        _effectsSim->SpawnExplosion(0.5f, 0.5f, 300, 60, 1.f, b.Damage, b.Element, b.ApplySlow, b.LichChancePct,
                                    b.EffectKey, 5.f, world);
    }
    world->Events.RequestSfx("fire_ult_expl", 1.f);
    world->PostPhysics.Enqueue(PostActionType::RemoveShoot, SharedSelf());
}

SoulOfIceSpellModel::SoulOfIceSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim)
    : SpiritSpellModel(calc, effectsSim, "ice_demon", gv::ElementType::Ice) {}

SpiritSpellModel::Blast SoulOfIceSpellModel::GetBlast() const {
    // Deals 40 damage without a calculator; it slows and has no lich chance.
    return {_calc ? _calc->GetSoulOfIceDamage() : 40.f, gv::ElementType::Ice, true, 0, "soul_of_ice_explosion"};
}

DeathSpiritSpellModel::DeathSpiritSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim)
    : SpiritSpellModel(calc, effectsSim, "death_demon", gv::ElementType::Death) {}

SpiritSpellModel::Blast DeathSpiritSpellModel::GetBlast() const {
    // Falls back to 30 damage and an 80 percent lich chance, with no slow.
    return {_calc ? _calc->GetDeathSpiritDamage() : 30.f, gv::ElementType::Death, false,
            _calc ? _calc->GetDeathSpiritLichChancePercent() : 80, "death_spirit_explosion"};
}

}  // namespace gv
