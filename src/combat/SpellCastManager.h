#pragma once
// Turns the player's gestures into spells: keeps the active school and the schools
// the battle allows, checks and pays each cast (learned level, cooldown, mana),
// queues the spell models into the world, runs the channelled second spell and the
// three ultimates of each school, and fronts the dead-land state for the snapshot.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "simulation/MulticastEvent.h"
#include "simulation/WorldControllers.h"

namespace gv {

class PassiveSkillCalculator;
class ActiveSpellEffectsSim;
class NavGridManager;
class IProgressService;

class SpellCastManager : public ISpellController {
public:
    SpellCastManager(PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim, NavGridManager* navGrid,
                     const IProgressService* progress);

    MagicSchool ActiveSchool() const override { return _activeSchool; }
    bool IsChanneling() const override { return _isChanneling; }
    bool IsDeadLandActive() const override;
    void SetIsDeadLandActive(bool active) override;
    int32_t DeadLandRemainingTicks() const override;
    void SetDeadLandRemainingTicks(int32_t ticks) override;
    void UpdatePhysics(WorldModel* world) override;
    bool TrySwitchSchool(int32_t direction, WorldModel* world) override;
    bool TrySetSchool(MagicSchool school, WorldModel* world) override;
    bool TryCastSpell1(float xNorm, float yNorm, float angleDeg, float speed, WorldModel* world) override;
    bool TryStartOrUpdateSpell2(float xNorm, float yNorm, float angleDeg, float intensity, WorldModel* world) override;
    void StopSpell2(WorldModel* world) override;
    bool TryCastUltimate(SpellSlotType slot, float centerXNorm, float centerYNorm, WorldModel* world) override;

    void RestrictToSchool(MagicSchool school, WorldModel* world);
    void AllowAllSchools();
    bool IsSchoolAvailable(MagicSchool school) const;
    const std::vector<MagicSchool>& AllowedSchools() const { return _allowedSchools; }
    NavGridManager* NavGrid() const { return _navGrid; }

    bool RestrictedToFirstSpell = false;
    float CurrentChannelAngleDeg() const { return _currentChannelAngleDeg; }
    float ChannelOriginX() const { return _channelOriginX; }
    float ChannelOriginY() const { return _channelOriginY; }
    // Raised with a localisation key when a restricted spell is attempted.
    MulticastEvent<const std::string&> OnRestrictedSpellBlocked;

private:
    void ForceSwitchSchool(MagicSchool newSchool, WorldModel* world);
    bool IsSpellLearned(MagicSchool school, SpellSlotType slot) const;
    bool IsOnCooldown(MagicSchool school, SpellSlotType slot, WorldModel* world) const;
    bool BlockedByRestriction();
    void ExecuteUltimate(MagicSchool school, SpellSlotType slot, WorldModel* world);

    PassiveSkillCalculator* _calc;
    ActiveSpellEffectsSim* _effectsSim;
    NavGridManager* _navGrid;
    const IProgressService* _progress;
    std::vector<MagicSchool> _allowedSchools{MagicSchool::Fire, MagicSchool::Ice, MagicSchool::Death};
    MagicSchool _activeSchool = MagicSchool::Fire;
    bool _isChanneling = false;
    float _channelOriginX = 0.f;
    float _channelOriginY = 0.f;
    std::string _activeLoopSfxId;
    float _currentChannelAngleDeg = 90.f;
};

}  // namespace gv
