/*
 * Alternates a mage between waiting and casting. _counter measures the time from one cast start to
 * the next, while _castProgressTicks drives the animation and slows down with the mage. Partway
 * through the cast FireMageSpell flips a coin between a crystal aimed at a random field spot and a
 * shield aimed at a creep, and queues the projectile.
 */
#include "ai/MageSpellAttackingComponent.h"

#include <algorithm>

#include "ai/CreepEntity.h"
#include "ai/ParabolicProjectile3D.h"
#include "combat/CombatConstants.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

void MageSpellAttackingComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* world) {
    if (!world || !owner || !Enabled()) return;
    auto* mage = AsCreep(owner);
    if (!mage) return;
    // Counts during the cast too, so the period includes the cast's own duration.
    _counter += 1;
    if (!_isCasting) {
        if (_counter < CombatConstants::MageCastPeriodTicks) return;
        _counter = 0;
        _castProgressTicks = 0.f;
        _firedThisCast = false;
        _isCasting = true;
        mage->IsAttacking = true;
        // Faces the middle of the field until the throw turns the mage toward its real target.
        mage->AnimDirection = mage->X > 0.5f ? AnimDirectionType::Left : AnimDirectionType::Right;
        mage->AnimIndex = 0;
        return;
    }
    // A SlowFactor of 2 adds half a tick per update and stretches the cast to 128 updates; values
    // below 1 do not speed it up.
    _castProgressTicks += 1.f / std::max(mage->SlowFactor, 1.f);
    mage->AnimIndex = std::clamp(SafeFloorToInt(_castProgressTicks / 4.f), 0, 15);
    // Frame 8 is reached at progress 32 and later frames also pass this test, so _firedThisCast is
    // what limits a cast to one throw.
    if (!_firedThisCast && mage->AnimIndex > FireAnimFrame - 1) {
        _firedThisCast = true;
        FireMageSpell(*mage, *world);
    }
    if (_castProgressTicks >= BaseCastDurationTicks) {
        _isCasting = false;
        mage->IsAttacking = false;
        _castProgressTicks = 0.f;
    }
}

// Prefers creeps without a shield and falls back to shielded ones, drawing evenly within the
// group. Returns null when no creep is active and vulnerable.
std::shared_ptr<BaseModel> MageSpellAttackingComponent::PickShieldTarget(const WorldModel& world) {
    auto candidate = [](const std::shared_ptr<BaseModel>& c) {
        return c && c->IsActive && !c->IsDestroyed && !c->HasProperty(EntityPropertyFlags::Invulnerable);
    };
    auto unshielded = [&](const std::shared_ptr<BaseModel>& c) { return candidate(c) && c->ShieldHp <= 0.f; };
    auto pick = [&](auto pred) -> std::shared_ptr<BaseModel> {
        const int count = static_cast<int>(std::count_if(world.Creeps.begin(), world.Creeps.end(), pred));
        if (count == 0) return nullptr;
        int k = MathUtils::RandomInt(count);
        for (const auto& c : world.Creeps)
            if (pred(c) && k-- == 0) return c;
        return nullptr;
    };
    if (auto c = pick(unshielded)) return c;
    return pick(candidate);
}

void MageSpellAttackingComponent::FireMageSpell(CreepEntity& mage, WorldModel& world) {
    float tx = 0.f, ty = 0.f;
    bool crystal = false;
    std::shared_ptr<BaseModel> shieldTarget;
    if (MathUtils::RandomBool(0.5f)) {
        crystal = true;
        const int a = MathUtils::RandomInt(9);
        const int b = MathUtils::RandomInt(9);
        // The two draws choose a cell on a 9 by 9 grid: x from 0.3 to 0.7 in steps of 0.05, y from
        // 0.22 to 0.38 in steps of 0.02. A draw of 6 for x gives 0.6.
        tx = 0.5f + static_cast<float>(a - 4) * 0.05f;
        ty = 0.3f + static_cast<float>(b - 4) * 0.02f;
    } else {
        shieldTarget = PickShieldTarget(world);
        // With nobody to shield the throw is skipped; the cast still plays out and there is no
        // second try until the next one.
        if (!shieldTarget) return;
        tx = shieldTarget->X;
        ty = shieldTarget->Y;
    }
    mage.AnimDirection = tx < mage.X ? AnimDirectionType::Left : AnimDirectionType::Right;
    world.PostPhysics.Enqueue(PostActionType::AddShoot,
                              MakeRecycled<ParabolicProjectile3D>(mage.X, mage.Y, tx, ty, crystal, shieldTarget, true));
}

// Copies only the enabled state. The clone starts with a fresh counter and no cast in progress.
std::shared_ptr<ModelComponent> MageSpellAttackingComponent::Clone() const {
    auto c = std::make_shared<MageSpellAttackingComponent>();
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
