#pragma once
// A timed effect held by one creep: the ice school's slow, the fire school's burn
// and the boss aura. Buffs of one kind merge; they step before the creep moves.
#include <cstdint>

#include "core/BattleSnapshotData.h"
#include "core/Enums.h"

namespace gv {

class BaseModel;
class WorldModel;

class CreepBuff {
public:
    static constexpr int32_t LifetimeUnlimited = -666;

    virtual ~CreepBuff() = default;

    BuffType Type() const { return _type; }
    int32_t RemainingTicks = 0;
    int32_t MaxTicks = 0;
    bool IsExpired() const { return MaxTicks != LifetimeUnlimited && RemainingTicks <= 0; }

    virtual void OnApply(BaseModel* /*target*/, WorldModel* /*world*/) {}
    virtual void RefreshLifetime(const CreepBuff* incoming);
    virtual void UpdatePhysics(BaseModel* target, WorldModel* world);
    virtual void OnRemove(BaseModel* /*target*/, WorldModel* /*world*/) {}
    virtual BuffSnapshotData ToSnapshot() const = 0;

protected:
    CreepBuff(BuffType type, int32_t durationTicks) : RemainingTicks(durationTicks), MaxTicks(durationTicks), _type(type) {}

private:
    BuffType _type;
};

}  // namespace gv
