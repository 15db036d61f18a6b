/*
 * Declares a simulation object that owns its running spell effects and advances them when the
 * world calls UpdatePhysics. Public calls describe new work, such as an explosion, a stream
 * setting, a chain or a delayed callback, and a private step method is declared for each kind.
 * Explosions, chains and callbacks live in growing lists, while stream particles share one fixed
 * array with a cursor. The const getters let other code read this state without changing it.
 */
#pragma once
// The world's spell-effects step: area effects that outlive the entity or gesture
// that caused them (explosions, the second spell's particle stream, orb chain
// lightning, dead land, delayed ultimate callbacks).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "combat/SpellEffectRecords.h"
#include "core/Enums.h"
#include "simulation/WorldControllers.h"

namespace gv {

// Only pointers to these two types appear below, so declaring them is enough and their headers
// stay out of this one.
class PassiveSkillCalculator;
class BaseModel;

class ActiveSpellEffectsSim : public IEffectsTickController {
public:
    static constexpr int32_t NapalmRingSize = 300;
    using NapalmRing = std::array<NapalmParticle, NapalmRingSize>;

    // The calculator is held as a raw pointer and no destructor is declared to free it, so its
    // owner must keep it alive as long as this object uses it.
    explicit ActiveSpellEffectsSim(PassiveSkillCalculator* calc);

    void UpdatePhysics(WorldModel* world) override;

    void SpawnExplosion(float xNorm, float yNorm, int32_t particleCount, int32_t lifeTicks, float speedMultiplier,
                        float damage, ElementType element, bool applySlow, int32_t lichRaiseChancePct,
                        std::string_view vfxPresetKey, float bloomScale, WorldModel* world);
    void SetNapalmStream(bool emitting, MagicSchool school, float originXNorm, float originYNorm, float angleDeg,
                         float rawSpeed);
    void EnqueueOrbChainLightning(float startXNorm, float startYNorm,
                                  const std::vector<std::shared_ptr<BaseModel>>* targets, float damagePerHop);
    void ActivateDeadLand(int32_t durationTicks, WorldModel* world);
    void RestoreDeadLandState(int32_t remainingTicks, WorldModel* world);
    // Dead land set or cleared without any event or effect (the spell controller's setters).
    void SetDeadLandQuietly(bool active, int32_t remainingTicks);
    // The callback is handed the world when it runs, so it need not capture one; whatever else it
    // captures must still be valid after the delay.
    void ScheduleDelayedAction(int32_t delayTicks, std::function<void(WorldModel*)> callback);
    void Reset();

    bool IsDeadLandActive() const { return _isDeadLandActive; }
    int32_t DeadLandRemainingTicks() const { return _deadLandRemainingTicks; }
    bool IsNapalmEmitting() const { return _napalmEmitting; }
    int32_t ActiveExplosionCount() const { return static_cast<int32_t>(_explosions.size()); }
    int32_t ActiveChainCount() const { return static_cast<int32_t>(_chains.size()); }
    int32_t DelayedCallbackCount() const { return static_cast<int32_t>(_delayedCallbacks.size()); }
    // Returns the live list, not a copy: iterators into it do not survive an explosion being added
    // or removed.
    const std::vector<std::unique_ptr<ActiveExplosion>>& Explosions() const { return _explosions; }
    const NapalmRing& NapalmParticles() const { return _napalmPool; }
    int32_t NapalmCursor() const { return _napalmCursor; }

private:
    void StepDelayedCallbacks(WorldModel* world);
    void StepDeadLand(WorldModel* world);
    void StepExplosions(WorldModel* world);
    void StepStreamParticles(WorldModel* world);
    void EmitStream(WorldModel* world);
    void StepChains(WorldModel* world);
    void ThermalResonanceCheck(BaseModel* monster, ElementType element, WorldModel* world, int64_t cooldownTicks);
    void RaiseLichFromCorpse(BaseModel* corpse, int32_t chancePct, WorldModel* world);
    void SetDeadLandFlag(bool active);

    PassiveSkillCalculator* _calc;
    // Each record has its own heap block, so when the list grows only the pointers move and a
    // reference to a record stays good.
    std::vector<std::unique_ptr<ActiveExplosion>> _explosions;
    std::vector<std::unique_ptr<ActiveChainLightning>> _chains;
    std::vector<std::unique_ptr<DelayedCallback>> _delayedCallbacks;
    std::unordered_map<int32_t, int64_t> _thermalVfxLastTick;
    NapalmRing _napalmPool{};
    int32_t _napalmCursor = 0;
    float _napalmSpawnAccum = 0.f;
    bool _napalmEmitting = false;
    MagicSchool _napalmSchool = MagicSchool::None;
    // By their names these hold pixels and radians, whereas SetNapalmStream takes a normalised
    // origin and degrees, so values cannot be copied across unchanged.
    float _napalmOriginPxX = 0.f;
    float _napalmOriginPxY = 0.f;
    float _napalmAngleRad = 0.f;
    float _napalmSpeedPx = 0.f;
    // The flag and the counter below are separate fields; code that changes one must keep the
    // other in step.
    bool _isDeadLandActive = false;
    int32_t _deadLandRemainingTicks = 0;
};

}  // namespace gv
