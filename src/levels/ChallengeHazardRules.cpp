/*
 * Shared helpers give hazards their delay, pick out player shots, retire them and show the hit.
 */
#include "levels/ChallengeHazardRules.h"

#include "combat/PassiveSkillCalculator.h"
#include "combat/PreparedSpellModel.h"
#include "simulation/WorldModel.h"

namespace gv::hazard {

float DelayTicks(const PassiveSkillCalculator* calc) { return calc ? calc->ChallengeDelayTicks() : DefaultDelayTicks; }

bool IsPlayerShot(const BaseModel* shot) {
    return shot && shot->IsActive && !shot->IsDestroyed && ModelAs<PreparedSpellModel>(shot) != nullptr;
}

void RemoveShot(const std::shared_ptr<BaseModel>& shot, WorldModel* world) {
    // Clearing the flag at once makes IsPlayerShot reject this shot, so no second hazard can
    // consume it before the queued removal runs.
    shot->IsActive = false;
    world->PostPhysics.Enqueue(PostActionType::RemoveShoot, shot);
}

void RequestShotHitEffect(const BaseModel* shot, const char* fallback, float x, float y, WorldModel* world) {
    // A null shot or another type yields no spell and leads to the fallback; a null fallback then
    // means no effect.
    const auto* spell = dynamic_cast<const PreparedSpellModel*>(shot);
    if (spell && !spell->HitEffectKey.empty())
        world->Events.RequestVfx(spell->HitEffectKey, x, y, 1.f);
    else if (fallback && *fallback)
        world->Events.RequestVfx(fallback, x, y, 1.f);
}

}  // namespace gv::hazard
