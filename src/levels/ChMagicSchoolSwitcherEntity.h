#pragma once
// The ultimate trial's school switcher: forces a random school on the player when
// placed and then every four challenge delays.
#include <cstdint>

#include "core/Enums.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;
class SpellCastManager;

class ChMagicSchoolSwitcherEntity : public BaseModel {
public:
    ChMagicSchoolSwitcherEntity(float x, float y, SpellCastManager* spellManager, const PassiveSkillCalculator* calc);

    MagicSchool ForcedSchool() const { return _forcedSchool; }
    int32_t SwitchSerial() const { return _switchSerial; }
    int32_t TicksUntilSwitch() const { return _ticksUntilSwitch; }

    void OnAddedToWorld(WorldModel* world) override;
    void UpdatePhysics(WorldModel* world) override;

private:
    void ResetSwitchTimer();
    void PerformSchoolSwitch(WorldModel* world);

    SpellCastManager* _spellManager;
    const PassiveSkillCalculator* _calc;
    int32_t _ticksUntilSwitch = 0;
    MagicSchool _forcedSchool = MagicSchool::Fire;
    int32_t _switchSerial = 0;
};

}  // namespace gv
