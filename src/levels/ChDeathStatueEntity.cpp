/*
 * Runs a statue that fades in, waits out its shoot period and then strikes one target: the first
 * live summoner or, failing that, the first player shot. A strike sets alpha and the counter back
 * to zero, so the fade and the full wait come before the next one. Removal is queued in
 * PostPhysics, which leaves the world's lists unchanged during the search.
 */
#include "levels/ChDeathStatueEntity.h"

#include <algorithm>
#include <array>

#include "combat/PreparedSpellModel.h"
#include "levels/ChallengeHazardRules.h"
#include "simulation/WorldModel.h"

namespace gv {

// A period of zero or less becomes 1, which means a search on every tick once the fade is done.
ChDeathStatueEntity::ChDeathStatueEntity(float x, float y, int32_t shootPeriodTicks, const PassiveSkillCalculator* calc)
    : _shootPeriodTicks(shootPeriodTicks < 2 ? 1 : shootPeriodTicks), _calc(calc) {
    X = x;
    Y = y;
    WidthDp = 43.f;
    HeightDp = 86.f;
    SetResourceKey("ch_d_necr_scull");
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Loop;
    AnimSpeedTicks = 4;
    IsActive = true;
    IsVisible = true;
    Alpha = 0.f;
    AddProperty(EntityPropertyFlags::DrawOnTop);
    AddProperty(EntityPropertyFlags::Invulnerable);
}

void ChDeathStatueEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world) return;
    RunBaseStep(world);
    if (Alpha < 1.f) {
        // With a delay of 60 ticks alpha gains 0.5 / 60 per tick, about 120 ticks in all. The
        // floor of 1 prevents division by zero.
        Alpha = std::min(1.f, Alpha + 0.5f / std::max(1.f, hazard::DelayTicks(_calc)));
        return;
    }
    _pollCounter += 1;
    if (_pollCounter < _shootPeriodTicks) return;
    // Reset even when nothing is found, so an empty search also costs a full period.
    _pollCounter = 0;
    for (size_t i = 0; i < world->Summoners.size(); ++i) {
        const BaseModel* lich = world->Summoners[i].get();
        if (lich && lich->IsActive && !lich->IsDestroyed) {
            const std::shared_ptr<BaseModel> held = world->Summoners[i];
            FireDarkLightning(held, PostActionType::KillSummoner, world);
            return;
        }
    }
    for (size_t i = 0; i < world->Shoots.size(); ++i) {
        if (hazard::IsPlayerShot(world->Shoots[i].get())) {
            const std::shared_ptr<BaseModel> held = world->Shoots[i];
            FireDarkLightning(held, PostActionType::RemoveShoot, world);
            return;
        }
    }
}

void ChDeathStatueEntity::FireDarkLightning(const std::shared_ptr<BaseModel>& target, PostActionType action,
                                            WorldModel* world) {
    // Switched off at once, so another summoner search skips it before the queue is handled.
    target->IsActive = false;
    world->PostPhysics.Enqueue(action, target);
    world->Events.RequestVfx("ch_death_lightning", target->X, target->Y, 1.f, 0.f,
                             VfxPayload{std::array<float, 4>{X, Y, target->X, target->Y}});
    if (const auto* spell = dynamic_cast<const PreparedSpellModel*>(target.get()); spell && !spell->HitEffectKey.empty())
        world->Events.RequestVfx(spell->HitEffectKey, target->X, target->Y, 1.f);
    Alpha = 0.f;
    _pollCounter = 0;
}

}  // namespace gv
