#pragma once
// The base of the player's aimed projectiles (first spells and orbs): flies straight,
// hits the first creep it meets, or stops at a grown crystal border, a portal or an
// obstacle that blocks player shots; its hit is applied through the post-actions.
#include <string>

#include "core/Enums.h"
#include "simulation/BaseModel.h"

namespace gv {

class PassiveSkillCalculator;
class MovableComponent;

class PreparedSpellModel : public BaseModel {
public:
    static constexpr ModelKind EntityKind = ModelKind::PreparedSpell;

    MagicSchool School = MagicSchool::None;
    SpellSlotType Slot = SpellSlotType::Spell1;
    std::string HitEffectKey;
    std::string HitSfxKey;
    const PassiveSkillCalculator* Calc = nullptr;
    bool HasHit = false;

    void UpdatePhysics(WorldModel* world) override;
    virtual void Launch(float startXNorm, float startYNorm, float angleDeg, float speed);
    virtual float GetDamage() const = 0;
    virtual void RegisterHit(BaseModel* target, WorldModel* world);

    MovableComponent* Mover() const { return _mover.get(); }

protected:
    PreparedSpellModel(MagicSchool school, gv::ElementType element, const PassiveSkillCalculator* calc);

private:
    static bool BlocksPlayerProjectiles(const BaseModel* building);
    std::shared_ptr<MovableComponent> _mover;
};

}  // namespace gv
