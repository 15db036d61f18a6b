#pragma once
// A falling meteor: the large one of the fire school's first ultimate or a small one
// dropped by the fire rain. It lands after its flight and hands an expanding
// explosion to the spell effects.
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;
class ActiveSpellEffectsSim;

class MeteorSpellModel : public BaseModel {
public:
    MeteorSpellModel(float targetXNorm, float targetYNorm, bool isSmallRainMeteor, const PassiveSkillCalculator* calc,
                     ActiveSpellEffectsSim* effectsSim);

    bool IsSmallRainMeteor() const { return _isSmallRainMeteor; }
    float TargetXNorm() const { return _targetXNorm; }
    float TargetYNorm() const { return _targetYNorm; }
    float ShadowScale = 1.f;

    void UpdatePhysics(WorldModel* world) override;
    void HandleImpact(BaseModel* owner, WorldModel* world);

private:
    bool _isSmallRainMeteor;
    float _targetXNorm;
    float _targetYNorm;
    const PassiveSkillCalculator* _calc;
    ActiveSpellEffectsSim* _effectsSim;
};

}  // namespace gv
