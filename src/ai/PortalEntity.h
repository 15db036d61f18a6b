#pragma once
// A monster portal of a portals-goal level: grows for 36 ticks, then loops; its
// destruction pays the portal mana.
#include "core/Enums.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;

class PortalEntity : public BaseModel {
public:
    static constexpr ModelKind EntityKind = ModelKind::Portal;

    PortalEntity(float x, float y, LevelBiomeType biome, const PassiveSkillCalculator* calc, int32_t spawnPointIndex);

    int32_t SpawnPointIndex = 0;
    LevelBiomeType Biome = LevelBiomeType::Human;
    int32_t GrowTicks() const { return _growTicks; }
    void SetGrowTicks(int32_t ticks) { _growTicks = ticks; }

    void UpdatePhysics(WorldModel* world) override;
    float OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) override;

private:
    int32_t _growTicks = 0;
    int32_t _loopCounter = 0;
};

}  // namespace gv
