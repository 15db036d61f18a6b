/*
 * Keeps two numbers apart: the orbs loaded in the wells for this fight and the player's whole
 * balance. Launching lowers both, while an elite drop raises only the balance. When a progress
 * service exists it owns the balance and _totalPlayerOrbs mirrors it for display; without one the
 * member itself is the balance. Display listeners are notified after the counts have changed.
 */
#include "combat/OrbSuperweaponManager.h"

#include <algorithm>
#include <memory>

#include "combat/CombatConstants.h"
#include "combat/OrbModel.h"
#include "core/BattleSnapshotData.h"
#include "core/IProgressService.h"
#include "simulation/WorldModel.h"

namespace gv {

OrbSuperweaponManager::OrbSuperweaponManager(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim,
                                             IProgressService* progress)
    : _calc(calc), _effectsSim(effectsSim), _progress(progress) {
    _totalPlayerOrbs = _progress ? std::max(_progress->Orbs(), 0) : 0;
    FillWells(_totalPlayerOrbs);
}

// Caps the orbs per fight and gives an odd one to the left well: 5 orbs become 3 left and 2 right,
// provided the cap allows 5.
void OrbSuperweaponManager::FillWells(int32_t orbs) {
    const int32_t n = std::clamp(orbs, 0, CombatConstants::MaxOrbsPerFight);
    _leftOrbCount = (n + 1) / 2;
    _rightOrbCount = n - _leftOrbCount;
}

int32_t OrbSuperweaponManager::CurrentBalance() const {
    return _progress ? std::max(_progress->Orbs(), 0) : _totalPlayerOrbs;
}

// Refills both wells from the new total, discarding whatever they held.
void OrbSuperweaponManager::SyncWithPlayerOrbs(int32_t totalOrbs) {
    _totalPlayerOrbs = std::max(totalOrbs, 0);
    FillWells(_totalPlayerOrbs);
}

// Picks up balance changes made elsewhere. The wells keep their counts, so orbs gained during a
// fight are not loaded here.
void OrbSuperweaponManager::UpdatePhysics(WorldModel* world) {
    if (!_progress || _progress->Orbs() == _totalPlayerOrbs) return;
    _totalPlayerOrbs = std::max(_progress->Orbs(), 0);
    if (world) world->Events.NotifyOrbsDisplayChanged(_leftOrbCount, _rightOrbCount, _totalPlayerOrbs);
}

bool OrbSuperweaponManager::TryLaunchOrb(bool fromLeftWell, float xNorm, float yNorm, float angleDeg, float speed,
                                         WorldModel* world) {
    if (!world || world->IsBattleEnded) return false;
    // A reference, so the decrement after payment reaches the chosen member.
    int32_t& well = fromLeftWell ? _leftOrbCount : _rightOrbCount;
    if (well <= 0) return false;
    // The orb is paid before it leaves the well: a refused payment leaves everything as it was.
    // Only a payment the balance covers is announced: the announcement opens a save.
    if (_progress) {
        if (_progress->Orbs() < 1) return false;
        world->Events.NotifyOrbsChangingHands();
        if (!_progress->TrySpendOrbs(1)) return false;
        _totalPlayerOrbs = _progress->Orbs();
    } else if (_totalPlayerOrbs > 0) {
        // Without a service the wells may still hold orbs when the total is 0; the check keeps it
        // from going negative.
        --_totalPlayerOrbs;
    }
    --well;
    ++world->Stats.orbsSpent;

    auto orb = std::make_shared<OrbModel>(_calc, _effectsSim);
    orb->Launch(xNorm, yNorm, angleDeg, speed);
    // The orb joins the world through the post-physics queue, not during this call.
    world->PostPhysics.Enqueue(PostActionType::AddShoot, orb);

    world->Events.RequestVfx("bloom", xNorm, yNorm, 1.f, 5.f);
    world->Events.RequestSfx("frost_launch", 1.f);
    world->Events.NotifyOrbLaunched(fromLeftWell, xNorm, yNorm, angleDeg, speed);
    world->Events.NotifyOrbsDisplayChanged(_leftOrbCount, _rightOrbCount, _totalPlayerOrbs);
    return true;
}

void OrbSuperweaponManager::OnEliteOrbDropped(float xNorm, float yNorm, WorldModel* world) {
    if (!world) return;
    ++world->Stats.orbsFound;
    if (_progress) {
        // Announced before the balance changes, in the same order as in TryLaunchOrb.
        world->Events.NotifyOrbsChangingHands();
        _progress->AddOrbs(1);
        _totalPlayerOrbs = _progress->Orbs();
    } else {
        ++_totalPlayerOrbs;
    }
    world->Events.RequestFloatingOrbGain(xNorm, yNorm, 1);
    world->Events.NotifyOrbsDisplayChanged(_leftOrbCount, _rightOrbCount, _totalPlayerOrbs);
}

// Saves only the wells; the balance is not part of the snapshot.
void OrbSuperweaponManager::CaptureSnapshot(OrbFieldSnapshotData& dst) const {
    dst.leftCount = _leftOrbCount;
    dst.rightCount = _rightOrbCount;
}

void OrbSuperweaponManager::RestoreSnapshot(const OrbFieldSnapshotData& src) {
    // Widened to 64 bits so that adding two huge saved counts cannot overflow.
    const int64_t left = std::max(src.leftCount, 0);
    const int64_t right = std::max(src.rightCount, 0);
    // A snapshot cannot put more orbs into the wells than the balance pays for.
    const int64_t allowed = std::min(CurrentBalance(), CombatConstants::MaxOrbsPerFight);
    // With 4 orbs allowed, a saved 3 and 3 is refilled as 2 and 2, while a saved 1 and 3 fits and
    // keeps its uneven split.
    if (left + right > allowed) {
        FillWells(static_cast<int32_t>(allowed));
        return;
    }
    _leftOrbCount = static_cast<int32_t>(left);
    _rightOrbCount = static_cast<int32_t>(right);
}

}  // namespace gv
