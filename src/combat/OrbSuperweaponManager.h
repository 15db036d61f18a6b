#pragma once
// The two orb wells beside the magic field: filled at the start of a battle from the
// player's orb balance; an orb in a well is fired as a super-weapon for one orb of the
// balance. Also credits the orbs that elite monsters drop.
#include <cstdint>

#include "simulation/WorldControllers.h"

namespace gv {

class PassiveSkillCalculator;
class ActiveSpellEffectsSim;
class IProgressService;

class OrbSuperweaponManager : public IOrbController {
public:
    OrbSuperweaponManager(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim,
                          IProgressService* progress);

    int32_t LeftOrbCount() const override { return _leftOrbCount; }
    int32_t RightOrbCount() const override { return _rightOrbCount; }
    int32_t TotalPlayerOrbs() const override { return _totalPlayerOrbs; }
    void UpdatePhysics(WorldModel* world) override;
    bool TryLaunchOrb(bool fromLeftWell, float xNorm, float yNorm, float angleDeg, float speed,
                      WorldModel* world) override;
    void SyncWithPlayerOrbs(int32_t totalOrbs) override;
    void CaptureSnapshot(OrbFieldSnapshotData& dst) const override;
    void RestoreSnapshot(const OrbFieldSnapshotData& src) override;

    void OnEliteOrbDropped(float xNorm, float yNorm, WorldModel* world);

private:
    void FillWells(int32_t orbs);
    int32_t CurrentBalance() const;

    const PassiveSkillCalculator* _calc;
    ActiveSpellEffectsSim* _effectsSim;
    IProgressService* _progress;
    int32_t _leftOrbCount = 0;
    int32_t _rightOrbCount = 0;
    int32_t _totalPlayerOrbs = 0;
};

}  // namespace gv
