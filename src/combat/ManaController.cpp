/*
 * Holds the player's mana: a pool that regenerates each tick, pays for spells and channels, and
 * takes in siphons from kills after a travel delay. The calculator's power multiplier scales the
 * starting pool, cap and regeneration at battle start, and each siphon when it is queued. Gains
 * stop at the cap, and each update reports the pool to the event sink.
 */
#include "combat/ManaController.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/BattleSnapshotData.h"
#include "core/Errors.h"
#include "core/GameConfig.h"
#include "core/Numeric.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr float CrucibleLeftXFrac = 0.2f;
constexpr float CrucibleRightXFrac = 0.8f;
constexpr float CrucibleYFrac = 0.125f;
}  // namespace

ManaController::ManaController(const PassiveSkillCalculator* calculator) : _calc(calculator) {
    if (!calculator) throw ArgumentNullError("calculator");
    InitializeForBattle();
}

void ManaController::InitializeForBattle() {
    const float m = _calc->GetPowerControlMultiplier();
    _availableMana = CombatConstants::BaseInitMana * m;
    _maxMana = std::trunc(CombatConstants::BaseMaxMana * m);
    _manaRegenPerTick = CombatConstants::BaseManaRegenPerTick * m;
    _pendingSiphons.clear();
}

bool ManaController::HasEnoughMana(float cost) const {
    if (GameConfig::DebugFlags::UnlimitedMana) return true;
    // The comparison is strict: a cost of 10 needs more than 10 in the pool. TryConsume keeps the
    // same rule.
    return cost < _availableMana;
}

bool ManaController::TryConsume(float cost) {
    if (GameConfig::DebugFlags::UnlimitedMana) return true;
    // Free spells pass before the strict test, which would refuse them on an empty pool.
    if (cost <= 0.f) return true;
    if (cost >= _availableMana) return false;
    _availableMana -= cost;
    return true;
}

bool ManaController::TryDrainChannel(float costPerTick) {
    if (GameConfig::DebugFlags::UnlimitedMana) return true;
    if (_availableMana > costPerTick) {
        _availableMana -= costPerTick;
        return true;
    }
    // A channel that cannot be paid in full still empties the pool: 3 left against a cost of 5
    // leaves 0 and returns false.
    _availableMana = 0.f;
    return false;
}

void ManaController::RestoreMana(float amount) {
    // Written as a negated test so that NaN is turned away along with zero and negative amounts.
    if (!(amount > 0.f)) return;
    _availableMana = std::min(_maxMana, _availableMana + amount);
}

void ManaController::EnqueueManaSiphon(float fromXNorm, float fromYNorm, float baseMana, WorldModel* world) {
    if (!(baseMana > 0.f)) return;
    const float amount = baseMana * _calc->GetPowerControlMultiplier();
    const float w = GameConfig::ViewWidth();
    const float h = GameConfig::ViewHeight();
    const float fromPxX = fromXNorm * w;
    const float fromPxY = fromYNorm * h;
    // The siphon flies to the crucible on its own half of the screen; the exact middle counts as
    // left.
    const float targetX = (fromPxX <= w * 0.5f ? CrucibleLeftXFrac : CrucibleRightXFrac) * w;
    const float targetY = CrucibleYFrac * h;
    const float d = std::hypot(targetX - fromPxX, targetY - fromPxY);
    // Rounded up, so a path of 2.5 steps takes 3 ticks, and a kill right at the crucible still
    // takes 1.
    const int32_t ticks = std::max(1, SafeCeilToInt(std::max(0.f, d) / CombatConstants::ManaSiphonParticleSpeedPx));
    _pendingSiphons.push_back({amount, ticks});
    if (world) world->Events.RequestManaSiphon(fromXNorm, fromYNorm, amount);
}

void ManaController::UpdatePhysics(WorldModel* world) {
    if (GameConfig::DebugFlags::UnlimitedMana)
        _availableMana = _maxMana;
    else if (_availableMana < _maxMana)
        _availableMana = std::min(_maxMana, _availableMana + _manaRegenPerTick);

    // Running from the end lets a finished siphon be erased without shifting those still to visit.
    // One queued with 3 ticks is lowered twice and paid on the third update.
    for (size_t i = _pendingSiphons.size(); i-- > 0;) {
        auto& s = _pendingSiphons[i];
        if (s.RemainingTicks > 1) {
            --s.RemainingTicks;
            continue;
        }
        if (s.ManaAmount > 0.f) _availableMana = std::min(_maxMana, _availableMana + s.ManaAmount);
        _pendingSiphons.erase(_pendingSiphons.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (world) world->Events.NotifyManaChanged(_availableMana, _maxMana);
}

void ManaController::CaptureSnapshot(ManaSnapshotData& dst) const {
    dst.availableMana = _availableMana;
    dst.maxMana = _maxMana;
    dst.manaRegenPerTick = _manaRegenPerTick;
}

void ManaController::RestoreSnapshot(const ManaSnapshotData& src) {
    // The cap is restored first because the clamp below uses it; a stored cap or regeneration that
    // is not positive leaves the current value.
    if (src.maxMana > 0.f) _maxMana = src.maxMana;
    // A NaN from a damaged snapshot must not poison the pool.
    const float stored = std::isnan(src.availableMana) ? 0.f : src.availableMana;
    _availableMana = std::clamp(stored, 0.f, _maxMana);
    if (src.manaRegenPerTick > 0.f) _manaRegenPerTick = src.manaRegenPerTick;
    // Siphons in flight are not part of the snapshot, so those of the battle being replaced are
    // dropped and cannot pay into the restored pool.
    _pendingSiphons.clear();
}

}  // namespace gv
