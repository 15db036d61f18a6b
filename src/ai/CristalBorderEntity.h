#pragma once
// The crystal wall a mage's shot drops: invulnerable while it grows (40 ticks),
// then it takes damage until it breaks. Player shots stop at it; monsters walk through.
#include "simulation/BaseModel.h"

namespace gv {

class CristalBorderEntity : public BaseModel {
public:
    static constexpr ModelKind EntityKind = ModelKind::CristalBorder;

    CristalBorderEntity(float x, float y);

    // Borders never expire: false once the battle holds as many as it may.
    static bool HasRoomForAnother(const WorldModel& world);

    bool IsFinishedGrowing() const;
    int32_t GrowTicks() const { return _growTicks; }
    void ForceFinishedGrowing();

    void UpdatePhysics(WorldModel* world) override;
    float OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) override;

private:
    int32_t DamageFrame() const;
    int32_t _growTicks = 0;
};

}  // namespace gv
