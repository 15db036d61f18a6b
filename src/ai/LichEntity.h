#pragma once
// A lich raised by a death spell: every 64 ticks it shoots at a random creep (or,
// with no creep left, a portal), one shot in flight at a time, for 2700 ticks.
#include <memory>

#include "core/Enums.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;

class LichEntity : public BaseModel {
public:
    static constexpr ModelKind EntityKind = ModelKind::Lich;

    static constexpr int32_t AttackCycleTicks = 64;
    static constexpr int32_t NoTier = -1;

    LichEntity(LichTier tier, float x, float y, const PassiveSkillCalculator* calc);

    LichTier Tier = LichTier::Normal;
    int32_t RemainingLifeTicks = 0;
    bool HasShotInFlight = false;
    bool IsPowerBuffEnabled = false;
    bool IsAttackingAnim = false;
    const std::shared_ptr<BaseModel>& CurrentTarget() const { return _currentTarget; }

    // The tier of the lich a dead creep may raise, or NoTier.
    // False once the battle holds as many liches as it may.
    static bool HasRoomForAnother(const WorldModel& world);
    static int32_t ResolveLichTierFromCorpse(const BaseModel* corpse);
    static std::shared_ptr<BaseModel> AcquireTarget(const WorldModel* world);

    void UpdatePhysics(WorldModel* world) override;

private:
    const PassiveSkillCalculator* _calc;
    int32_t _attackAnimTicks = 0;
    std::shared_ptr<BaseModel> _currentTarget;
};

}  // namespace gv
