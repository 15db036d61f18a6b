/*
 * An unseen, invulnerable emitter that queues meteors at random points on a fixed beat, announces
 * each with a warning effect and a sound, then queues its own removal.
 */
#include "combat/FireRainSpellModel.h"

#include <memory>

#include "combat/MeteorSpellModel.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/MathUtils.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

FireRainSpellModel::FireRainSpellModel(const PassiveSkillCalculator* calc, ActiveSpellEffectsSim* effectsSim)
    : _calc(calc), _effectsSim(effectsSim), _spawnDelayTicks(calc ? calc->GetFireRainSpawnDelayTicks() : 6) {
    IsActive = true;
    IsVisible = false;
    AddProperty(EntityPropertyFlags::Invulnerable);
}

void FireRainSpellModel::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world) return;
    // The counter is compared before it is raised, so a delay of 6 gives a meteor every 8 steps:
    // at steps 8, 16 and so on up to 88, eleven in all over the 92 steps.
    if (_spawnCounter++ > _spawnDelayTicks) {
        _spawnCounter = 0;
        const float x = MathUtils::RandomRange(0.12f, 0.84f);
        const float y = MathUtils::RandomRange(0.28f, 0.84f);
        world->PostPhysics.Enqueue(PostActionType::AddShoot,
                                   MakeRecycled<MeteorSpellModel>(x, y, true, _calc, _effectsSim));
        world->Events.RequestVfx("meteor_telegraph", x, y, 0.65f, 30.f);
        world->Events.RequestSfx("fire_meteor", 1.f);
    }
    if (_life-- < 0) {
        IsActive = false;
        world->Events.RequestVfx("fire_rain_end", 0.5f, 0.5f, 1.f, 0.f);
        world->PostPhysics.Enqueue(PostActionType::RemoveShoot, SharedSelf());
    }
}

}  // namespace gv
