#pragma once
// The running pieces of the area spell effects: expanding explosions, stream
// particles, orb chain lightnings and callbacks scheduled for a later tick.
// Positions, radii and speeds are in view pixels.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>

#include "core/Enums.h"

namespace gv {

class BaseModel;
class WorldModel;

class ActiveExplosion {
public:
    float CenterPxX = 0.f;
    float CenterPxY = 0.f;
    float RadiusPx = 0.f;
    float ProbeSpeedPxPerTick = 0.f;
    int32_t RemainingTicks = 0;
    float Damage = 0.f;
    ElementType Element = ElementType::Neutral;
    bool ApplySlow = false;
    int32_t LichRaiseChancePct = 0;
    std::unordered_set<int32_t> HitEntityIds;
};

struct NapalmParticle {
    bool Alive = false;
    float PxX = 0.f;
    float PxY = 0.f;
    float StartVxPx = 0.f;
    float EndVxPx = 0.f;
    float StartVyPx = 0.f;
    float EndVyPx = 0.f;
    int32_t LifeTicks = 0;
    int32_t ElementalHitsRemaining = 0;
    float TickDamage = 0.f;
    ElementType Element = ElementType::Neutral;
    bool ApplySlow = false;
};

class ActiveChainLightning {
public:
    int32_t DelayBeforeFirstHopTicks = 0;
    int32_t HopCooldownTicks = 0;
    float LastXNorm = 0.f;
    float LastYNorm = 0.f;
    float DamagePerHop = 0.f;
    std::deque<std::shared_ptr<BaseModel>> RemainingTargets;
};

class DelayedCallback {
public:
    int32_t RemainingTicks = 0;
    std::function<void(WorldModel*)> Callback;
};

}  // namespace gv
