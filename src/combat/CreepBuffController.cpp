/*
 * Keeps one creep's list of buffs and drives each through apply, step and removal. A new buff
 * either refreshes a held one of its type or joins the list and changes the creep through OnApply,
 * and OnRemove takes that change back. Stepping can kill the creep and so alter the list in
 * mid-loop, which is why the loops run by index from the end.
 */
#include "combat/CreepBuffController.h"

#include "combat/CreepBuffBurn.h"
#include "combat/CreepBuffSlow.h"
#include "simulation/BaseModel.h"

namespace gv {

void CreepBuffController::ApplyBuff(std::shared_ptr<CreepBuff> buff, BaseModel* owner, WorldModel* world) {
    if (!buff || !owner) return;
    // Auras carry the type None, so two of them would look alike; skipping the merge lets each be
    // added and applied.
    if (buff->Type() != BuffType::None) {
        for (const auto& held : _buffs) {
            if (held->Type() != buff->Type()) continue;
            held->RefreshLifetime(buff.get());
            // Only the slow buff is of the slow type.
            if (held->Type() == BuffType::Slow) owner->SlowFactor = static_cast<CreepBuffSlow*>(held.get())->SlowFactorS;
            return;
        }
    }
    _buffs.push_back(buff);
    buff->OnApply(owner, world);
}

void CreepBuffController::RemoveBuff(BuffType type, BaseModel* owner, WorldModel* world) {
    for (size_t i = _buffs.size(); i-- > 0;) {
        if (_buffs[i]->Type() != type) continue;
        // This copy keeps the buff alive through OnRemove and the erase.
        auto buff = _buffs[i];
        buff->OnRemove(owner, world);
        _buffs.erase(_buffs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CreepBuffController::RemoveAll(BaseModel* owner, WorldModel* world) {
    for (size_t i = _buffs.size(); i-- > 0;) {
        auto buff = _buffs[i];
        buff->OnRemove(owner, world);
    }
    _buffs.clear();
}

bool CreepBuffController::HasBuff(BuffType type) const {
    for (const auto& b : _buffs)
        if (b->Type() == type) return true;
    return false;
}

void CreepBuffController::UpdatePhysics(BaseModel* owner, WorldModel* world) {
    for (size_t i = _buffs.size(); i-- > 0;) {
        if (i >= _buffs.size()) continue;  // a burn's kill may have emptied the list
        auto buff = _buffs[i];
        buff->UpdatePhysics(owner, world);
        if (buff->MaxTicks != CreepBuff::LifetimeUnlimited && buff->RemainingTicks <= 0) {
            buff->OnRemove(owner, world);
            // The buff is looked up again by pointer because its index may be stale after
            // UpdatePhysics and OnRemove; if it has already gone, nothing is erased.
            for (size_t j = 0; j < _buffs.size(); ++j) {
                if (_buffs[j] == buff) {
                    _buffs.erase(_buffs.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
            }
        }
    }
}

void CreepBuffController::CaptureSnapshots(std::vector<BuffSnapshotData>& dst) const {
    dst.clear();
    for (const auto& b : _buffs) dst.push_back(b->ToSnapshot());
}

void CreepBuffController::RestoreSnapshots(const std::vector<BuffSnapshotData>& src, BaseModel* owner,
                                           WorldModel* world) {
    // Held buffs are undone first, or the restored ones would merge into them instead of being
    // applied.
    RemoveAll(owner, world);
    for (const auto& record : src) {
        if (record.buffType == static_cast<int32_t>(BuffType::Burn)) {
            // The remaining ticks become the full duration of the rebuilt buff, so it runs on for
            // just the time it had left.
            ApplyBuff(std::make_shared<CreepBuffBurn>(record.tickDamage, record.remainingTicks), owner, world);
        } else if (record.buffType == static_cast<int32_t>(BuffType::Slow)) {
            const float s = record.power > 0.f ? record.power : 1.2f;
            ApplyBuff(std::make_shared<CreepBuffSlow>(s, record.remainingTicks), owner, world);
        }
    }
}

}  // namespace gv
