#pragma once
// The player's mana pool: regeneration, the costs of casts and channels, and the
// mana of a kill, which reaches the crucible a few ticks after the kill.
#include <cstdint>
#include <vector>

#include "simulation/WorldControllers.h"

namespace gv {

class PassiveSkillCalculator;

struct PendingSiphon {
    float ManaAmount = 0.f;
    int32_t RemainingTicks = 0;
};

class ManaController : public IManaController {
public:
    explicit ManaController(const PassiveSkillCalculator* calculator);

    float AvailableMana() const override { return _availableMana; }
    float MaxMana() const override { return _maxMana; }
    float ManaRegenPerTick() const override { return _manaRegenPerTick; }
    void UpdatePhysics(WorldModel* world) override;
    bool HasEnoughMana(float cost) const override;
    bool TryConsume(float cost) override;
    void RestoreMana(float amount) override;
    // When the pool cannot cover the cost it empties and the call fails.
    bool TryDrainChannel(float costPerTick) override;
    void CaptureSnapshot(ManaSnapshotData& dst) const override;
    void RestoreSnapshot(const ManaSnapshotData& src) override;

    void InitializeForBattle();
    void EnqueueManaSiphon(float fromXNorm, float fromYNorm, float baseMana, WorldModel* world);

    const std::vector<PendingSiphon>& PendingSiphons() const { return _pendingSiphons; }

private:
    const PassiveSkillCalculator* _calc;
    std::vector<PendingSiphon> _pendingSiphons;
    float _availableMana = 0.f;
    float _maxMana = 0.f;
    float _manaRegenPerTick = 0.f;
};

}  // namespace gv
