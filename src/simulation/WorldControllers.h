/*
 * Abstract interfaces through which WorldModel drives the battle's rules without knowing their
 * implementations. StepTick calls the per-tick ones in a fixed order and skips a slot that is
 * null, so an implementation may rely on what ran earlier in the tick. Each call that needs the
 * world gets it as an argument. The snapshot methods write into, or read from, a structure that
 * the caller supplies.
 */
#pragma once
// The slots through which the battle's controllers plug into the world. The world
// only refers to them; the battle session owns them. Positions are normalised,
// angles in degrees.
#include <cstdint>
#include <vector>

#include "core/Enums.h"

namespace gv {

class WorldModel;
class PostAction;
struct BattleSnapshotData;
struct ManaSnapshotData;
struct OrbFieldSnapshotData;
struct WaveManagerSnapshotData;
// Named only inside references to a vector here, so the declaration is enough; an implementation
// needs the full type before it touches the elements.
struct CooldownSnapshotData;

// Updated after the spell and orb controllers, so what those two spend in a tick is already gone
// from the pool when this update runs.
class IManaController {
public:
    virtual ~IManaController() = default;
    virtual float AvailableMana() const = 0;
    virtual float MaxMana() const = 0;
    virtual float ManaRegenPerTick() const = 0;
    virtual void UpdatePhysics(WorldModel* world) = 0;
    virtual bool HasEnoughMana(float cost) const = 0;
    virtual bool TryConsume(float cost) = 0;
    virtual void RestoreMana(float amount) = 0;
    // Pays one particle or tick of a channelled spell; false when the pool cannot cover it
    // (the channel then ends).
    virtual bool TryDrainChannel(float costPerTick) = 0;
    virtual void CaptureSnapshot(ManaSnapshotData& dst) const = 0;
    virtual void RestoreSnapshot(const ManaSnapshotData& src) = 0;
};

// The first controller updated once the creeps, summoners, shots, buildings and houses have
// stepped, so it sees their new positions.
class ISpellController {
public:
    virtual ~ISpellController() = default;
    virtual MagicSchool ActiveSchool() const = 0;
    virtual bool IsChanneling() const = 0;
    virtual bool IsDeadLandActive() const = 0;
    virtual void SetIsDeadLandActive(bool active) = 0;
    virtual int32_t DeadLandRemainingTicks() const = 0;
    virtual void SetDeadLandRemainingTicks(int32_t ticks) = 0;
    virtual void UpdatePhysics(WorldModel* world) = 0;
    virtual bool TrySwitchSchool(int32_t direction, WorldModel* world) = 0;
    virtual bool TrySetSchool(MagicSchool school, WorldModel* world) = 0;
    virtual bool TryCastSpell1(float xNorm, float yNorm, float angleDeg, float speed, WorldModel* world) = 0;
    virtual bool TryStartOrUpdateSpell2(float xNorm, float yNorm, float angleDeg, float intensity, WorldModel* world) = 0;
    virtual void StopSpell2(WorldModel* world) = 0;
    virtual bool TryCastUltimate(SpellSlotType slot, float centerXNorm, float centerYNorm, WorldModel* world) = 0;
};

// Updated between the spell and mana controllers.
class IOrbController {
public:
    virtual ~IOrbController() = default;
    virtual int32_t LeftOrbCount() const = 0;
    virtual int32_t RightOrbCount() const = 0;
    virtual int32_t TotalPlayerOrbs() const = 0;
    virtual void UpdatePhysics(WorldModel* world) = 0;
    virtual bool TryLaunchOrb(bool fromLeftWell, float xNorm, float yNorm, float angleDeg, float speed,
                              WorldModel* world) = 0;
    virtual void SyncWithPlayerOrbs(int32_t totalOrbs) = 0;
    virtual void CaptureSnapshot(OrbFieldSnapshotData& dst) const = 0;
    virtual void RestoreSnapshot(const OrbFieldSnapshotData& src) = 0;
};

// Updated after mana and before the HUD. Creeps that it queues as post-physics actions join the
// world at the end of the same tick.
class IWavesController {
public:
    virtual ~IWavesController() = default;
    virtual int32_t CurrentWaveIndex() const = 0;
    virtual int32_t TotalWaves() const = 0;
    virtual bool AllWavesCompleted() const = 0;
    virtual void UpdatePhysics(WorldModel* world) = 0;
    virtual void HoldSpawn(int32_t ticks) = 0;
    virtual void FasterSpawn(WorldModel* world) = 0;
    virtual void CaptureSnapshot(WaveManagerSnapshotData& dst) const = 0;
    virtual void RestoreSnapshot(const WaveManagerSnapshotData& src) = 0;
};

// Updated after the other objects have stepped and before the end of the battle is evaluated. A
// cooldown is addressed by school and slot together.
class ICooldownController {
public:
    virtual ~ICooldownController() = default;
    virtual void UpdatePhysics(WorldModel* world) = 0;
    virtual bool IsOnCooldown(MagicSchool school, SpellSlotType slot) const = 0;
    virtual int32_t GetRemainingTicks(MagicSchool school, SpellSlotType slot) const = 0;
    virtual int32_t GetTotalTicks(MagicSchool school, SpellSlotType slot) const = 0;
    virtual void StartCooldown(MagicSchool school, SpellSlotType slot, int32_t totalTicks) = 0;
    virtual void CaptureSnapshot(std::vector<CooldownSnapshotData>& dst) const = 0;
    virtual void RestoreSnapshot(const std::vector<CooldownSnapshotData>& src) = 0;
};

// Asked once per tick, before the tick's post-physics actions are applied, so kills and hits of
// this tick may still be queued. StepTick reads isVictory only when the answer is true.
class IEndGameEvaluator {
public:
    virtual ~IEndGameEvaluator() = default;
    // True when the battle is over; isVictory then tells how it ended.
    virtual bool Evaluate(WorldModel* world, bool& isVictory) = 0;
};

// Runs after the post-physics flush, so it sees the lists with this tick's additions and removals.
// It is not run in the tick that ends the battle.
class IEffectsTickController {
public:
    virtual ~IEffectsTickController() = default;
    virtual void UpdatePhysics(WorldModel* world) = 0;
};

// Updated after the wave controller, so the spell, orb, mana and wave updates of the tick are done
// by then.
class IHudDisplayTickController {
public:
    virtual ~IHudDisplayTickController() = default;
    virtual void UpdatePhysics(WorldModel* world) = 0;
};

// Changes only mark the grid, and the rebuild happens at one point of the tick, before the
// entities step. Several buildings changed in one tick thus need a single rebuild.
class IPathGridController {
public:
    virtual ~IPathGridController() = default;
    virtual void MarkDirty() = 0;
    virtual void RebuildIfDirty(WorldModel* world) = 0;
};

// Deals with the entity lists; the mana, orb, wave and cooldown controllers capture their own
// state.
class IWorldSnapshotSerializer {
public:
    virtual ~IWorldSnapshotSerializer() = default;
    virtual void CaptureEntities(WorldModel* world, BattleSnapshotData& snapshot) = 0;
    virtual void RestoreEntities(WorldModel* world, const BattleSnapshotData& snapshot) = 0;
};

// Gets each action before the world does and regardless of its type, so it can also replace the
// world's own treatment of a type.
class IPostPhysicsActionHandler {
public:
    virtual ~IPostPhysicsActionHandler() = default;
    // True when the handler took the action (the world then does nothing with it).
    virtual bool HandleAction(PostAction* action, WorldModel* world) = 0;
};

}  // namespace gv
