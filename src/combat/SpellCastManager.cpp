/*
 * Turns cast requests into queued world actions, delayed callbacks and events. A cast passes its
 * checks first, pays mana last, and then takes effect, so a refused cast costs nothing. The second
 * spell is a channel: repeated calls keep it updated, and StopSpell2 must undo what it switched
 * on, in the calculator as well as in the effects simulation. Changing school goes through
 * ForceSwitchSchool, which ends the channel first. The learned level, damage and duration figures
 * come from the shared calculator.
 */
#include "combat/SpellCastManager.h"

#include <algorithm>
#include <memory>

#include "ai/TargetHouseEntity.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/CombatConstants.h"
#include "combat/DeathShootModel.h"
#include "combat/FireBallModel.h"
#include "combat/FireRainSpellModel.h"
#include "combat/IceBallModel.h"
#include "combat/ManaController.h"
#include "combat/MeteorSpellModel.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpiritSpellModel.h"
#include "core/Errors.h"
#include "core/IProgressService.h"
#include "data/SpellLevelEntry.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {

// The fallback costs apply when a spell has no level row or its row holds a negative cost. A cost
// of 0 is kept and makes the spell free.
constexpr float Spell1FallbackCost = 1.f;
constexpr float UltimateFallbackCost = 10.f;
constexpr int32_t UltimateFallbackCooldown = 1800;
// Mana that must be present to open a channel. It is checked and not spent.
constexpr float ChannelStartMana = 10.f;
// The channel origin is clamped into this rectangle: a start at x 0.9 becomes 0.775.
constexpr float ChannelMinX = 0.225f;
constexpr float ChannelMaxX = 0.775f;
constexpr float ChannelMinY = 0.0325f;
constexpr float ChannelMaxY = 0.175f;
// Intensity at which the death channel reaches factor 1; 30 gives 0.5 and 90 is capped at 1.
constexpr float LichPowerFullIntensity = 60.f;
const std::string RestrictedSpellKey = "sorry_not_available_spell";

const char* LaunchSfx(MagicSchool school) {
    switch (school) {
        case MagicSchool::Ice: return "frost_launch";
        case MagicSchool::Death: return "death_launch";
        default: return "fireball_launch";
    }
}

const char* ChannelLoopSfx(MagicSchool school) {
    switch (school) {
        case MagicSchool::Ice: return "frost_2";
        case MagicSchool::Death: return "lich_power";
        default: return "fireloop";
    }
}

bool IsUltimateSlot(SpellSlotType slot) {
    return slot == SpellSlotType::Ultimate1 || slot == SpellSlotType::Ultimate2 || slot == SpellSlotType::Ultimate3;
}

}  // namespace

SpellCastManager::SpellCastManager(PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim,
                                   NavGridManager* navGrid, const IProgressService* progress)
    : _calc(calc), _effectsSim(effectsSim), _navGrid(navGrid), _progress(progress) {
    // These two are used without null checks everywhere below, so construction fails early. The
    // progress service may be null, and IsSchoolAvailable then takes another route.
    if (!calc) throw ArgumentNullError("calc");
    if (!effectsSim) throw ArgumentNullError("effectsSim");
}

bool SpellCastManager::IsSpellLearned(MagicSchool school, SpellSlotType slot) const {
    return _calc->GetSpellLevel(school, static_cast<int32_t>(slot)) > 0;
}

bool SpellCastManager::IsOnCooldown(MagicSchool school, SpellSlotType slot, WorldModel* world) const {
    // A world without a cooldown controller counts as having no cooldowns.
    return world->CooldownController && world->CooldownController->IsOnCooldown(school, slot);
}

bool SpellCastManager::IsSchoolAvailable(MagicSchool school) const {
    // The battle's allowed list comes first and overrules everything else. After that the progress
    // service alone decides if there is one; without it, one learned spell in any slot is enough.
    if (std::find(_allowedSchools.begin(), _allowedSchools.end(), school) == _allowedSchools.end()) return false;
    if (_progress) return _progress->IsSchoolUnlocked(school);
    for (SpellSlotType slot : {SpellSlotType::Spell1, SpellSlotType::Spell2, SpellSlotType::Ultimate1,
                               SpellSlotType::Ultimate2, SpellSlotType::Ultimate3})
        if (IsSpellLearned(school, slot)) return true;
    return false;
}

void SpellCastManager::ForceSwitchSchool(MagicSchool newSchool, WorldModel* world) {
    // Must run before _activeSchool changes, because StopSpell2 reads it to decide whether the
    // lich power buff has to be switched off and which school to report. It also runs when the
    // school stays the same, so choosing the current school again ends a channel, though no switch
    // is announced.
    StopSpell2(world);
    const MagicSchool old = _activeSchool;
    _activeSchool = newSchool;
    if (old != newSchool && world) world->Events.NotifySchoolSwitched(old, newSchool);
}

bool SpellCastManager::TrySwitchSchool(int32_t direction, WorldModel* world) {
    const int32_t n = static_cast<int32_t>(_allowedSchools.size());
    if (n < 2) return false;
    // Stays 0 if the active school is not in the allowed list, so the search then starts from the
    // first entry.
    int32_t i = 0;
    for (int32_t k = 0; k < n; ++k)
        if (_allowedSchools[static_cast<size_t>(k)] == _activeSchool) i = k;
    for (int32_t k = 1; k <= n; ++k) {
        // Adding 4 * n keeps the left side of the remainder positive when stepping back: with n =
        // 3, i = 0 and k = 1 it is (0 - 1 + 12) % 3 = 2, the last school. A direction of 0 counts
        // as forward.
        const int32_t idx = direction >= 0 ? (i + k + 4 * n) % n : (i - k + 4 * n) % n;
        const MagicSchool candidate = _allowedSchools[static_cast<size_t>(idx)];
        // Unavailable schools are skipped, so one request may move several places. If nothing else
        // qualifies, the method returns false and a running channel is left alone.
        if (candidate == _activeSchool || !IsSchoolAvailable(candidate)) continue;
        ForceSwitchSchool(candidate, world);
        return true;
    }
    return false;
}

bool SpellCastManager::TrySetSchool(MagicSchool school, WorldModel* world) {
    if (!IsSchoolAvailable(school)) return false;
    ForceSwitchSchool(school, world);
    return true;
}

void SpellCastManager::RestrictToSchool(MagicSchool school, WorldModel* world) {
    // Other values, such as None, are ignored and leave both the list and the active school as
    // they were.
    if (school != MagicSchool::Fire && school != MagicSchool::Ice && school != MagicSchool::Death) return;
    _allowedSchools = {school};
    // Switches without asking IsSchoolAvailable, so the school can become active with nothing
    // learned; its casts are then refused by the learned check.
    ForceSwitchSchool(school, world);
}

void SpellCastManager::AllowAllSchools() {
    // Widens the choice only; the active school and a running channel are not touched.
    _allowedSchools = {MagicSchool::Fire, MagicSchool::Ice, MagicSchool::Death};
}

bool SpellCastManager::BlockedByRestriction() {
    // Asked by the second spell and the ultimates, not by the first spell. The event is raised on
    // every refused attempt, so a held gesture can raise it repeatedly.
    if (!RestrictedToFirstSpell) return false;
    OnRestrictedSpellBlocked.Raise(RestrictedSpellKey);
    return true;
}

bool SpellCastManager::TryCastSpell1(float xNorm, float yNorm, float angleDeg, float speed, WorldModel* world) {
    if (!world || world->IsBattleEnded) return false;
    const MagicSchool school = _activeSchool;
    if (!IsSpellLearned(school, SpellSlotType::Spell1)) return false;
    if (IsOnCooldown(school, SpellSlotType::Spell1, world)) return false;
    const SpellLevelEntry* row = _calc->GetSpellEntry(school, static_cast<int32_t>(SpellSlotType::Spell1));
    const float cost = row && row->manaCost >= 0.f ? row->manaCost : Spell1FallbackCost;
    // Last of the checks, since it takes the mana: a cast refused earlier must not be charged.
    if (!world->ManaController || !world->ManaController->TryConsume(cost)) return false;

    std::shared_ptr<PreparedSpellModel> shot;
    switch (school) {
        case MagicSchool::Ice: shot = MakeRecycled<IceBallModel>(_calc); break;
        case MagicSchool::Death: shot = MakeRecycled<DeathShootModel>(_calc); break;
        default: shot = MakeRecycled<FireBallModel>(_calc); break;
    }
    // Launch has to come before the events below, which read the shot's position.
    shot->Launch(xNorm, yNorm, angleDeg, speed);
    world->PostPhysics.Enqueue(PostActionType::AddShoot, shot);
    // Without a row, or with 0 or fewer frames, the first spell gets no cooldown. There is no
    // fallback here, unlike for the ultimates.
    if (row && row->cooldownFrames > 0 && world->CooldownController)
        world->CooldownController->StartCooldown(school, SpellSlotType::Spell1, row->cooldownFrames);

    world->Events.RequestSfx(LaunchSfx(school), 1.f);
    world->Events.RequestVfx("bloom", shot->X, shot->Y, 1.f, static_cast<float>(school));
    world->Events.NotifySpellCast(school, SpellSlotType::Spell1, shot->X, shot->Y, angleDeg);
    return true;
}

bool SpellCastManager::TryStartOrUpdateSpell2(float xNorm, float yNorm, float angleDeg, float intensity,
                                              WorldModel* world) {
    if (!world || world->IsBattleEnded) return false;
    if (BlockedByRestriction()) return false;
    const MagicSchool school = _activeSchool;
    if (!IsSpellLearned(school, SpellSlotType::Spell2)) return false;
    if (IsOnCooldown(school, SpellSlotType::Spell2, world)) return false;
    // Stored before the mana check, so the angle changes even when the channel then fails to open.
    _currentChannelAngleDeg = angleDeg;

    // Origin, loop sound and start event are set once per channel. Later calls change the angle
    // and intensity but ignore the new x and y, so the channel stays where it began.
    if (!_isChanneling) {
        if (!world->ManaController || !world->ManaController->HasEnoughMana(ChannelStartMana)) return false;
        _isChanneling = true;
        _channelOriginX = std::clamp(xNorm, ChannelMinX, ChannelMaxX);
        _channelOriginY = std::clamp(yNorm, ChannelMinY, ChannelMaxY);
        _activeLoopSfxId = ChannelLoopSfx(school);
        world->Events.RequestLoopSfx(_activeLoopSfxId, true, 1.f);
        world->Events.NotifyChannelStarted(school, _channelOriginX, _channelOriginY, intensity);
    }

    // The death channel makes no stream; it raises a buff whose strength follows the intensity and
    // which UpdatePhysics pays for. The other schools pass their stream to the effects simulation.
    if (school == MagicSchool::Death) {
        _calc->IsLichPowerBuffEnabled = true;
        _calc->LichPowerChannelFactor = std::clamp(intensity / LichPowerFullIntensity, 0.f, 1.f);
        // The trailing 1 switches the buff on; StopSpell2 queues the same action with 0.
        world->PostPhysics.Enqueue(PostActionType::EnableLichPowerBuff, nullptr, nullptr, nullptr, 1);
    } else {
        _effectsSim->SetNapalmStream(true, school, _channelOriginX, _channelOriginY, angleDeg, intensity);
    }
    world->Events.NotifyChannelUpdated(school, _channelOriginX, _channelOriginY, intensity);
    return true;
}

void SpellCastManager::StopSpell2(WorldModel* world) {
    // Makes repeated calls harmless, which ForceSwitchSchool relies on, as it calls this whether
    // or not a channel is open.
    if (!_isChanneling) return;
    _isChanneling = false;
    // Stream and buff state are both cleared whatever the school, and also without a world. Only
    // the queued action and the events need one.
    _effectsSim->SetNapalmStream(false, _activeSchool, 0.f, 0.f, 0.f, 0.f);
    _calc->IsLichPowerBuffEnabled = false;
    _calc->LichPowerChannelFactor = 0.f;
    if (world) {
        if (_activeSchool == MagicSchool::Death)
            world->PostPhysics.Enqueue(PostActionType::EnableLichPowerBuff, nullptr, nullptr, nullptr, 0);
        // Stops the loop by the id remembered at the start, so the stop request names the same
        // sound as the start request.
        if (!_activeLoopSfxId.empty()) world->Events.RequestLoopSfx(_activeLoopSfxId, false, 1.f);
        world->Events.NotifyChannelEnded(_activeSchool);
    }
    _activeLoopSfxId.clear();
}

void SpellCastManager::UpdatePhysics(WorldModel* world) {
    if (!world || !_isChanneling || _activeSchool != MagicSchool::Death) return;
    IManaController* mana = world->ManaController;
    if (!mana) return;
    // The drain follows the channel strength: a factor of 0.5 costs half the base amount per tick.
    // When the drain is refused the channel closes. Fire and ice channels are not charged here.
    const float factor = std::clamp(_calc->LichPowerChannelFactor, 0.f, 1.f);
    if (!mana->TryDrainChannel(factor * CombatConstants::LichPowerDrainPerTickBase)) StopSpell2(world);
}

bool SpellCastManager::TryCastUltimate(SpellSlotType slot, float centerXNorm, float centerYNorm, WorldModel* world) {
    // Slots other than the three ultimates are refused before any mana is touched.
    if (!world || !IsUltimateSlot(slot) || world->IsBattleEnded) return false;
    if (BlockedByRestriction()) return false;
    const MagicSchool school = _activeSchool;
    if (!IsSpellLearned(school, slot) || IsOnCooldown(school, slot, world)) return false;
    const SpellLevelEntry* row = _calc->GetSpellEntry(school, static_cast<int32_t>(slot));
    const float cost = row && row->manaCost >= 0.f ? row->manaCost : UltimateFallbackCost;
    if (!world->ManaController || !world->ManaController->TryConsume(cost)) return false;

    // A missing row or a negative value gives the fallback of 1800, while a row holding 0 means no
    // cooldown at all.
    const int32_t cooldown = !row || row->cooldownFrames < 0 ? UltimateFallbackCooldown : row->cooldownFrames;
    if (cooldown > 0 && world->CooldownController) world->CooldownController->StartCooldown(school, slot, cooldown);
    ExecuteUltimate(school, slot, world);
    // The given centre is only reported in this event. ExecuteUltimate does not receive it and
    // uses the field centre or the houses instead.
    world->Events.NotifySpellCast(school, slot, centerXNorm, centerYNorm, 0.f);
    return true;
}

// Chooses the effect by school and slot; the last branch of each school is the third ultimate.
// Mana and cooldown are already settled by TryCastUltimate, so this must not be called on its own
// for a paid cast.
void SpellCastManager::ExecuteUltimate(MagicSchool school, SpellSlotType slot, WorldModel* world) {
    auto& ev = world->Events;
    auto& queue = world->PostPhysics;
    const int32_t delay = CombatConstants::DelayedUltiAnimTicks;
    if (school == MagicSchool::Fire) {
        if (slot == SpellSlotType::Ultimate1) {
            queue.Enqueue(PostActionType::AddShoot,
                          std::make_shared<MeteorSpellModel>(0.5f, 0.5f, false, _calc, _effectsSim));
            ev.RequestVfx("meteor_telegraph", 0.5f, 0.5f, 1.f, 30.f);
            ev.RequestSfx("fire_meteor", 1.f);
        } else if (slot == SpellSlotType::Ultimate2) {
            ev.RequestSfx("fire_burn", 1.f);
            ev.RequestVfx("ulti2_fire", 0.5f, 0.5f, 2.85f, 0.f);
            // The burn is queued after the delay, while the sound and visual start at once. The
            // callback uses the world it is handed and captures nothing.
            _effectsSim->ScheduleDelayedAction(delay, [](WorldModel* w) {
                if (w) w->PostPhysics.Enqueue(PostActionType::AddBurn, nullptr);
            });
        } else {
            queue.Enqueue(PostActionType::AddShoot, std::make_shared<FireRainSpellModel>(_calc, _effectsSim));
            ev.RequestVfx("fire_rain_start", 0.5f, 0.5f, 1.f, 0.f);
        }
    } else if (school == MagicSchool::Ice) {
        if (slot == SpellSlotType::Ultimate1) {
            ev.RequestSfx("ice_tower", 1.f);
            queue.Enqueue(PostActionType::CreateIceTower, nullptr);
        } else if (slot == SpellSlotType::Ultimate2) {
            ev.RequestSfx("ice_shield", 1.f);
            // Read once before the loop, so every house shielded by this cast gets the same
            // values.
            const int32_t duration = _calc->GetIceShieldDurationTicks();
            const float reduction = _calc->GetIceShieldDamageReductionFraction();
            const float regen = _calc->GetIceShieldRegenPerTick();
            for (size_t i = 0; i < world->TargetHouses.size(); ++i) {
                const auto entity = world->TargetHouses[i];
                auto* house = dynamic_cast<TargetHouseEntity*>(entity.get());
                // Entries that are not houses, or are inactive or destroyed, get neither shield
                // nor visual.
                if (!house || !house->IsActive || house->IsDestroyed) continue;
                house->ActivateIceShield(duration, reduction, regen);
                ev.RequestVfx("tower_ice_shiled", house->X, house->Y, 1.f, static_cast<float>(duration), entity);
            }
        } else {
            ev.RequestSfx("ice_ulty_intro", 1.f);
            queue.Enqueue(PostActionType::AddShoot, std::make_shared<SoulOfIceSpellModel>(_calc, _effectsSim));
        }
    } else if (school == MagicSchool::Death) {
        if (slot == SpellSlotType::Ultimate1) {
            ev.RequestSfx("death_ulty", 1.f);
            ev.RequestVfx("ulti1_death", 0.5f, 0.5f, 2.65f, 0.f);
            ev.RequestVfx("summon_gate", 0.5f, 0.5f, 1.35f, 3.f);
            int32_t count = 0;
            LichTier tier = LichTier::Normal;
            _calc->GetDeadArmyParams(count, tier);
            // Count and tier are captured by value because the locals are gone when the callback
            // runs. The army is therefore fixed at cast time, even if the calculator's values
            // change during the delay.
            _effectsSim->ScheduleDelayedAction(delay, [count, tier](WorldModel* w) {
                if (w)
                    w->PostPhysics.Enqueue(PostActionType::SpawnLiches, nullptr, nullptr, nullptr, count,
                                           static_cast<float>(tier));
            });
        } else if (slot == SpellSlotType::Ultimate2) {
            ev.RequestSfx("death_land", 1.f);
            ev.RequestVfx("ulti2_death", 0.5f, 0.5f, 2.35f, 0.f);
            // Takes effect at once, without the delay used by the second fire ultimate.
            _effectsSim->ActivateDeadLand(_calc->GetDeadLandDurationTicks(), world);
        } else {
            ev.RequestSfx("death_ulty_intro", 1.f);
            queue.Enqueue(PostActionType::AddShoot, std::make_shared<DeathSpiritSpellModel>(_calc, _effectsSim));
        }
    }
}

bool SpellCastManager::IsDeadLandActive() const { return _effectsSim->IsDeadLandActive(); }

void SpellCastManager::SetIsDeadLandActive(bool active) {
    // Switching off clears the simulation's state as well as the calculator's flag. Switching on
    // sets the flag alone; the running time is given through SetDeadLandRemainingTicks.
    if (!active) _effectsSim->SetDeadLandQuietly(false, 0);
    _calc->IsDeadLandActive = active;
}

int32_t SpellCastManager::DeadLandRemainingTicks() const { return _effectsSim->DeadLandRemainingTicks(); }

void SpellCastManager::SetDeadLandRemainingTicks(int32_t ticks) {
    // Zero or less means ended, so both the simulation and the calculator are cleared. A positive
    // count switches both on, keeping the two in step.
    if (ticks <= 0) {
        _effectsSim->SetDeadLandQuietly(false, 0);
        _calc->IsDeadLandActive = false;
        return;
    }
    _effectsSim->SetDeadLandQuietly(true, std::max(ticks, 1));
    _calc->IsDeadLandActive = true;
}

}  // namespace gv
