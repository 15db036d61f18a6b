/*
 * Plays a battle one tick at a time. BeforeTick looks at the world once, sums it up in a
 * Situation, and lets ultimates, school choice and channelling act on it in that order before it
 * fires the plain shot and an orb. The Situation keeps a raw pointer to its target, so it is meant
 * for that one call. What lasts between ticks is the counters and two tick stamps, which space out
 * school switches and end long channels. While an ultimate is off cooldown, new channels and
 * low-mana shots are held back for it, unless a house is nearly lost.
 */
#include "levels/ScriptedBattlePlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ai/WhispGroupEntity.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "data/SpellLevelEntry.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {

// Tried in this order, and the first that casts ends the search, so the third ultimate has
// priority within a school.
constexpr SpellSlotType kUltimates[] = {SpellSlotType::Ultimate3, SpellSlotType::Ultimate2, SpellSlotType::Ultimate1};

bool Alive(const BaseModel* m) { return m && m->IsActive && !m->IsDestroyed; }

float AngleTo(float fromX, float fromY, const BaseModel& target) {
    return MathUtils::CalculateAngle(fromX * GameConfig::ViewWidth(), fromY * GameConfig::ViewHeight(),
                                     target.X * GameConfig::ViewWidth(), target.Y * GameConfig::ViewHeight());
}

float ManaShare(const WorldModel& world) {
    if (!world.ManaController || world.ManaController->MaxMana() <= 0.f) return 0.f;
    return world.ManaController->AvailableMana() / world.ManaController->MaxMana();
}

}  // namespace

// Falls off in a straight line with distance: a quarter of the view height from a house gives
// 0.75, two view heights give -1, clamped to 0. A nearest of -1 means no house stands, and that
// too gives 0.
float ScriptedBattlePlayer::Danger(const WorldModel& world, float xNorm, float yNorm) {
    float nearest = -1.f;
    for (const auto& h : world.TargetHouses) {
        if (!Alive(h.get())) continue;
        const float d = MathUtils::DistancePixelsFromNorm(xNorm, yNorm, h->X, h->Y);
        if (nearest < 0.f || d < nearest) nearest = d;
    }
    if (nearest < 0.f) return 0.f;
    return std::clamp(1.f - nearest / GameConfig::ViewHeight(), 0.f, 1.f);
}

ScriptedBattlePlayer::Situation ScriptedBattlePlayer::Look(const WorldModel& world) const {
    Situation s;
    float weight = 0.f, sumX = 0.f, sumY = 0.f;
    for (const auto& c : world.Creeps) {
        // Groups are invisible centres: the bot aims at their whisps instead.
        if (!Alive(c.get()) || dynamic_cast<const WhispGroupEntity*>(c.get())) continue;
        ++s.living;
        const float danger = Danger(world, c->X, c->Y);
        if (danger >= 0.5f) ++s.threatening;
        // The houses stand by the magic field, so the monster nearest the field is the one
        // about to reach them, and the shortest flight is the surest hit.
        const float nearness = -MathUtils::DistancePixelsFromNorm(OriginX, OriginY, c->X, c->Y);
        // Nearness is a negated distance, so -50 beats -80. On a tie the earlier creep stays,
        // which keeps the choice repeatable.
        if (!s.target || nearness > s.targetNearness) {
            s.targetNearness = nearness;
            s.target = c.get();
        }
        s.targetDanger = std::max(s.targetDanger, danger);
        // The 0.1 keeps far monsters in the average and the sum above zero. One at x 0.2 with
        // danger 0 and one at x 0.8 with danger 0.9 weigh 0.1 and 1, so crowdX is 0.82 / 1.1,
        // about 0.75.
        const float w = 0.1f + danger;
        weight += w;
        sumX += c->X * w;
        sumY += c->Y * w;
    }
    if (weight > 0.f) {
        s.crowdX = sumX / weight;
        s.crowdY = sumY / weight;
    }
    // With no monster close, the portals that send them are the target.
    if (s.targetDanger < 0.5f) {
        // The first standing portal that can be destroyed replaces a monster already chosen;
        // without one the monster stays the target.
        for (const auto& p : world.Summoners) {
            if (!Alive(p.get()) || !p->CanBeDestroyed) continue;
            s.target = p.get();
            break;
        }
    }
    return s;
}

bool ScriptedBattlePlayer::Learned(const PassiveSkillCalculator* calc, MagicSchool school, SpellSlotType slot) const {
    return !calc || calc->GetSpellLevel(school, static_cast<int32_t>(slot)) > 0;
}

// Missing controllers count differently: no cooldown controller means no cooldown, but no mana
// controller means not ready.
bool ScriptedBattlePlayer::Ready(const WorldModel& world, const PassiveSkillCalculator* calc, MagicSchool school,
                                 SpellSlotType slot) const {
    if (!Learned(calc, school, slot)) return false;
    if (world.CooldownController && world.CooldownController->IsOnCooldown(school, slot)) return false;
    const SpellLevelEntry* row = calc ? calc->GetSpellEntry(school, static_cast<int32_t>(slot)) : nullptr;
    const float cost = row && row->manaCost >= 0.f ? row->manaCost : 10.f;
    return world.ManaController && world.ManaController->HasEnoughMana(cost);
}

bool ScriptedBattlePlayer::TryUltimates(WorldModel& world, SpellCastManager& spells, const PassiveSkillCalculator* calc,
                                        const Situation& s) {
    const bool pressed = s.targetDanger >= HouseInDanger;
    if (s.living < 4 && !pressed) return false;
    for (MagicSchool school : spells.AllowedSchools()) {
        if (!spells.IsSchoolAvailable(school)) continue;
        for (SpellSlotType slot : kUltimates) {
            // The ice shield only helps houses that are about to be hit.
            if (school == MagicSchool::Ice && slot == SpellSlotType::Ultimate2 && !pressed) continue;
            if (!Ready(world, calc, school, slot)) continue;
            // The cast names only a slot, so the school must be made active first and is put back
            // if the cast fails. These switches leave _lastSchoolSwitch alone, so ChooseSchool may
            // change school again in the same tick.
            const MagicSchool before = spells.ActiveSchool();
            if (before != school && !spells.TrySetSchool(school, &world)) continue;
            if (spells.TryCastUltimate(slot, s.crowdX, s.crowdY, &world)) {
                ++_ultimatesCast;
                return true;
            }
            if (before != school) spells.TrySetSchool(before, &world);
        }
    }
    return false;
}

bool ScriptedBattlePlayer::UltimateWaiting(const WorldModel& world, const SpellCastManager& spells,
                                           const PassiveSkillCalculator* calc) const {
    // Without a calculator Learned says yes to everything, and the bot would save for spells the
    // profile may lack.
    if (!calc) return false;
    for (MagicSchool school : spells.AllowedSchools()) {
        if (!spells.IsSchoolAvailable(school)) continue;
        for (SpellSlotType slot : kUltimates) {
            if (school == MagicSchool::Ice && slot == SpellSlotType::Ultimate2) continue;
            // Mana is not asked here, since a lack of it is the very reason to save.
            if (Learned(calc, school, slot) &&
                !(world.CooldownController && world.CooldownController->IsOnCooldown(school, slot)))
                return true;
        }
    }
    return false;
}

void ScriptedBattlePlayer::ChooseSchool(WorldModel& world, SpellCastManager& spells, const PassiveSkillCalculator* calc,
                                        const Situation& s) {
    if (world.SimulationTick - _lastSchoolSwitch < SchoolHoldTicks || spells.IsChanneling()) return;
    MagicSchool best = spells.ActiveSchool();
    float bestScore = -1.f;
    for (MagicSchool school : spells.AllowedSchools()) {
        if (!spells.IsSchoolAvailable(school) || !Learned(calc, school, SpellSlotType::Spell1)) continue;
        const SpellLevelEntry* row = calc ? calc->GetSpellEntry(school, static_cast<int32_t>(SpellSlotType::Spell1)) : nullptr;
        float score = row ? row->damage : 1.f;
        if (Learned(calc, school, SpellSlotType::Spell2) && school != MagicSchool::Death) score += 2.f;
        // A crowd at the houses is better slowed than burnt.
        if (school == MagicSchool::Ice && s.threatening >= 3) score += 3.f;
        // The bonus keeps near equals from swapping back and forth: a rival scoring 10.4 does not
        // beat an active school with 10 + 0.5, one scoring 11 does.
        if (school == spells.ActiveSchool()) score += 0.5f;
        if (score > bestScore) {
            best = school;
            bestScore = score;
        }
    }
    // Stamped only when the switch worked, so a refused one can be tried again on the next tick.
    if (best != spells.ActiveSchool() && spells.TrySetSchool(best, &world)) _lastSchoolSwitch = world.SimulationTick;
}

void ScriptedBattlePlayer::Channel(WorldModel& world, SpellCastManager& spells, const PassiveSkillCalculator* calc,
                                   const Situation& s) {
    const MagicSchool school = spells.ActiveSchool();
    const bool streams = school != MagicSchool::Death && Learned(calc, school, SpellSlotType::Spell2);
    // Starting takes 60 percent of the mana and stopping waits until it is under 25, so a channel
    // does not flicker on and off around one threshold.
    if (spells.IsChanneling()) {
        const bool done = !streams || !s.target || s.living == 0 || ManaShare(world) < ChannelStopManaShare ||
                          world.SimulationTick - _channelStarted > ChannelMaxTicks;
        if (done) {
            spells.StopSpell2(&world);
            return;
        }
    } else if (!streams || !s.target || ManaShare(world) < ChannelStartManaShare ||
               (s.living < 3 && s.targetDanger < HouseInDanger)) {
        return;
    }
    const float x = std::clamp(s.target->X, 0.225f, 0.775f), y = OriginY;
    const float distance = MathUtils::DistancePixelsFromNorm(x, y, s.target->X, s.target->Y);
    // 300 pixels give 10; 60 give 2, raised to 4; 900 or more give 30.
    const float intensity = std::clamp(distance / 30.f, 4.f, 30.f);
    // Read before the call, which may start the channel. Stamping every update would keep
    // resetting the time limit, and the channel would never reach ChannelMaxTicks.
    const bool wasChanneling = spells.IsChanneling();
    if (spells.TryStartOrUpdateSpell2(x, y, AngleTo(x, y, *s.target), intensity, &world) && !wasChanneling)
        _channelStarted = world.SimulationTick;
}

void ScriptedBattlePlayer::BeforeTick(WorldModel& world, const PassiveSkillCalculator* calc) {
    if (world.IsBattleEnded) return;
    const int64_t tick = world.SimulationTick;
    auto* spells = dynamic_cast<SpellCastManager*>(world.SpellController);
    const Situation s = Look(world);

    bool saving = false;
    if (spells) {
        if (tick % UltimateCheckEveryTicks == 0) TryUltimates(world, *spells, calc, s);
        // An ultimate off its cooldown is worth far more than the shots its mana would
        // buy: save up for it unless a house is about to fall.
        saving = UltimateWaiting(world, *spells, calc) && s.targetDanger < 0.9f;
        ChooseSchool(world, *spells, calc, s);
        // A channel already running is still steered and stopped while saving; only new ones are
        // held back.
        if (!saving || spells->IsChanneling()) Channel(world, *spells, calc, s);
    } else if (world.SpellController && tick > 0 && tick % 900 == 0) {
        world.SpellController->TrySwitchSchool(1, &world);
    }
    if (tick % CastEveryTicks != 0 || !s.target) return;
    if (saving && ManaShare(world) < SavingManaShare) {
        ++_shotsSaved;
        return;
    }

    const float angle = AngleTo(OriginX, OriginY, *s.target);
    if (world.SpellController) {
        ++_castsTried;
        world.SpellController->TryCastSpell1(OriginX, OriginY, angle, ShotSpeed, &world);
    }
    if (world.OrbController && (s.living >= OrbCrowdSize || s.targetDanger >= 0.9f)) {
        // The fuller side fires, the left one on a tie, so a count of 0 below means both are
        // empty.
        const bool left = world.OrbController->LeftOrbCount() >= world.OrbController->RightOrbCount();
        if ((left ? world.OrbController->LeftOrbCount() : world.OrbController->RightOrbCount()) > 0 &&
            world.OrbController->TryLaunchOrb(left, OriginX, OriginY, angle, ShotSpeed, &world))
            ++_orbsFired;
    }
}

}  // namespace gv
