/*
 * Advances spell effects that outlast their cast, one simulation tick per UpdatePhysics call:
 * delayed callbacks, the dead-land timer, expanding explosions, stream particles and chain
 * lightning. Other methods queue or switch these effects, and the step methods then find targets
 * in the world, deal damage and request visuals through the world's events. Explosions and
 * particles live in view pixels, while entity positions and chain points are fractions of the
 * view. The passive-skill calculator supplies mana costs, damage and the resonance scale, and
 * carries a copy of the dead-land flag. Lists are walked from the back, so an erased entry does
 * not make the loop skip another.
 */
#include "combat/ActiveSpellEffectsSim.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ai/BuildingObstacleEntity.h"
#include "ai/CreepEntity.h"
#include "ai/LichEntity.h"
#include "combat/CombatConstants.h"
#include "combat/CreepBuffSlow.h"
#include "combat/ManaController.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {

constexpr float DegToRad = 0.017453292f;
// Also bounds the gap between bursts: at 0.5 the interval is 24 / 0.5 = 48 ticks.
constexpr float MinStreamSpeedPx = 0.5f;
constexpr float StreamSpawnBase = 24.f;
// The two thermal cooldowns are the least ticks between resonance visuals on one monster; they do
// not limit damage.
constexpr int64_t ExplosionThermalCooldown = 10;
constexpr int64_t StreamThermalCooldown = 24;
// Ticks spent waiting between hops. The hop comes on the tick after the count reaches zero, so
// hops are four ticks apart.
constexpr int32_t ChainHopCooldownTicks = 3;
// The fallback values apply when there is no passive-skill calculator.
constexpr float FallbackStreamMana = 0.09f;
constexpr float FallbackBlizzardTickDamage = 0.032f;
constexpr float FallbackNapalmTickDamage = 0.04f;

// Gives null for anything a spell must not touch: a non-creep, an inactive or destroyed creep, or
// an invulnerable one.
CreepEntity* LiveMonster(BaseModel* e) {
    auto* creep = AsCreep(e);
    if (!creep || !creep->IsActive || creep->IsDestroyed || creep->HasProperty(EntityPropertyFlags::Invulnerable))
        return nullptr;
    return creep;
}

// Obstacles count only when they can be destroyed and also fall to a single hit. The argument must
// not be null; LiveSpellTargetBuilding tests that first.
bool DamageableBySpells(const BaseModel* b) {
    switch (b->Kind()) {
        case ModelKind::Portal:
        case ModelKind::CristalBorder: return true;
        case ModelKind::Obstacle: {
            const auto* obstacle = static_cast<const BuildingObstacleEntity*>(b);
            return obstacle->CanBeDestroyed && obstacle->DestroyOnSingleHit;
        }
        default: return false;
    }
}

BaseModel* LiveSpellTargetBuilding(BaseModel* b) {
    if (!b || !b->IsActive || b->IsDestroyed || b->HasProperty(EntityPropertyFlags::Invulnerable)) return nullptr;
    return DamageableBySpells(b) ? b : nullptr;
}

float DistSq(float ax, float ay, float bx, float by) {
    const float dx = ax - bx;
    const float dy = ay - by;
    return dx * dx + dy * dy;
}

// Within the radius of the point (pixels), by the entity's position alone; w and h are the
// view's size, so this is the distance of its pixel position.
bool Near(const BaseModel& e, float w, float h, float pxX, float pxY, float r2) {
    // Squares are compared to save a root. A target exactly on the radius counts here, whereas the
    // explosion ring leaves it out.
    return !(DistSq(e.X * w, e.Y * h, pxX, pxY) > r2);
}

void ApplySlowOnce(CreepEntity* creep, const PassiveSkillCalculator* calc, WorldModel* world) {
    // A creep that is already slowed gets no new buff, so a stream touching it tick after tick
    // does not stack or renew the slow from here.
    if (creep->HasProperty(EntityPropertyFlags::Slowed)) return;
    creep->Buffs.ApplyBuff(CreepBuffSlow::Create(calc), creep, world);
}

}  // namespace

// The calculator may be null; the methods that read its values or set its flag test for it.
ActiveSpellEffectsSim::ActiveSpellEffectsSim(PassiveSkillCalculator* calc) : _calc(calc) {}

void ActiveSpellEffectsSim::UpdatePhysics(WorldModel* world) {
    if (!world) return;
    // Callbacks run first, so an explosion or chain that one of them starts takes its first step
    // in this same tick. The steps below rely on the null test above and do not repeat it.
    StepDelayedCallbacks(world);
    StepDeadLand(world);
    StepExplosions(world);
    StepStreamParticles(world);
    StepChains(world);
}

void ActiveSpellEffectsSim::SpawnExplosion(float xNorm, float yNorm, int32_t particleCount, int32_t lifeTicks,
                                           float speedMultiplier, float damage, ElementType element, bool applySlow,
                                           int32_t lichRaiseChancePct, std::string_view vfxPresetKey,
                                           float bloomScale, WorldModel* world) {
    // One random speed drives both the damage ring and the visual. With a probe of 9, a multiplier
    // of 1, a starting radius of 5 and 20 ticks of life, the ring ends at 5 + 20 * 9 = 185 pixels.
    const float probe = MathUtils::RandomRange(8.f, 10.f);
    const float initialRadius = MathUtils::RandomRange(2.f, 10.f);
    auto ex = std::make_unique<ActiveExplosion>();
    ex->CenterPxX = GameConfig::ViewWidth() * xNorm;
    ex->CenterPxY = GameConfig::ViewHeight() * yNorm;
    ex->RadiusPx = initialRadius;
    ex->ProbeSpeedPxPerTick = probe * speedMultiplier;
    ex->RemainingTicks = lifeTicks;
    ex->Damage = damage;
    ex->Element = element;
    ex->ApplySlow = applySlow;
    ex->LichRaiseChancePct = lichRaiseChancePct;
    _explosions.push_back(std::move(ex));
    // Without a world the explosion is still queued and just has no visual. The particle count
    // matters to the visual alone, and the probe data hands over the speed and radius used above.
    if (world)
        world->Events.RequestVfx(vfxPresetKey, xNorm, yNorm, bloomScale, static_cast<float>(particleCount),
                                 ExplosionProbeData(speedMultiplier, probe * speedMultiplier, initialRadius));
}

void ActiveSpellEffectsSim::SetNapalmStream(bool emitting, MagicSchool school, float originXNorm, float originYNorm,
                                            float angleDeg, float rawSpeed) {
    // Switching off stops new particles only; those in flight finish their lives. The aim and
    // school are left as they were, since switching on writes them afresh.
    _napalmEmitting = emitting;
    if (!emitting) return;
    _napalmSchool = school;
    _napalmOriginPxX = originXNorm * GameConfig::ViewWidth();
    _napalmOriginPxY = originYNorm * GameConfig::ViewHeight();
    _napalmAngleRad = angleDeg * DegToRad;
    _napalmSpeedPx = std::clamp(rawSpeed, MinStreamSpeedPx, CombatConstants::NapalmMaxSpeedPx);
}

void ActiveSpellEffectsSim::EnqueueOrbChainLightning(float startXNorm, float startYNorm,
                                                     const std::vector<std::shared_ptr<BaseModel>>* targets,
                                                     float damagePerHop) {
    if (!targets || targets->empty()) return;
    auto chain = std::make_unique<ActiveChainLightning>();
    chain->LastXNorm = startXNorm;
    chain->LastYNorm = startYNorm;
    chain->DamagePerHop = damagePerHop;
    // The first hop waits this many ticks and comes on the tick after.
    chain->DelayBeforeFirstHopTicks = CombatConstants::OrbExplosionDelayTicks;
    chain->HopCooldownTicks = 0;
    // Copies the shared pointers, so the chain keeps its targets alive until it has passed them
    // and does not depend on the caller's list.
    for (const auto& t : *targets)
        if (t) chain->RemainingTargets.push_back(t);
    _chains.push_back(std::move(chain));
}

// The flag exists here and in the calculator. Changing it through this method keeps the two equal.
void ActiveSpellEffectsSim::SetDeadLandFlag(bool active) {
    _isDeadLandActive = active;
    if (_calc) _calc->IsDeadLandActive = active;
}

void ActiveSpellEffectsSim::ActivateDeadLand(int32_t durationTicks, WorldModel* world) {
    // A second activation replaces the time left instead of adding to it. Zero or negative
    // durations become one tick.
    _deadLandRemainingTicks = std::max(durationTicks, 1);
    SetDeadLandFlag(true);
    if (!world) return;
    world->Events.NotifyDeadLandStateChanged(true, _deadLandRemainingTicks);
    world->Events.RequestVfx("dead_land_start", 0.5f, 0.5f, 1.f, static_cast<float>(_deadLandRemainingTicks));
}

// A positive remainder goes through ActivateDeadLand, so it also sends the notification and the
// start visual. Anything else clears the state without an event.
void ActiveSpellEffectsSim::RestoreDeadLandState(int32_t remainingTicks, WorldModel* world) {
    if (remainingTicks > 0) {
        ActivateDeadLand(remainingTicks, world);
        return;
    }
    SetDeadLandQuietly(false, 0);
}

// Sets the timer and flag without telling the world, for callers that want no event.
void ActiveSpellEffectsSim::SetDeadLandQuietly(bool active, int32_t remainingTicks) {
    if (!active) {
        _deadLandRemainingTicks = 0;
        SetDeadLandFlag(false);
        return;
    }
    _deadLandRemainingTicks = std::max(remainingTicks, 1);
    SetDeadLandFlag(true);
}

void ActiveSpellEffectsSim::ScheduleDelayedAction(int32_t delayTicks, std::function<void(WorldModel*)> callback) {
    if (!callback) return;
    auto cb = std::make_unique<DelayedCallback>();
    // The count is at least 1, which means the next step. A delay of 3 runs on the third step from
    // now.
    cb->RemainingTicks = std::max(delayTicks, 1);
    cb->Callback = std::move(callback);
    _delayedCallbacks.push_back(std::move(cb));
}

// Pending callbacks are dropped without being run, and dead land ends without a notification.
void ActiveSpellEffectsSim::Reset() {
    _explosions.clear();
    _chains.clear();
    _delayedCallbacks.clear();
    // Stale tick numbers would hold back resonance visuals if the simulation tick started again
    // from a lower value.
    _thermalVfxLastTick.clear();
    _napalmPool.fill(NapalmParticle{});
    _napalmCursor = 0;
    _napalmSpawnAccum = 0.f;
    _napalmEmitting = false;
    SetDeadLandQuietly(false, 0);
}

void ActiveSpellEffectsSim::StepDelayedCallbacks(WorldModel* world) {
    for (size_t i = _delayedCallbacks.size(); i-- > 0;) {
        auto& cb = _delayedCallbacks[i];
        // Tests the value before the decrement, so a count of 1 is due now. Walking from the back
        // means that of two callbacks due in the same tick, the one added later runs first.
        const int32_t was = cb->RemainingTicks--;
        if (was > 1) continue;
        // Taken out before it runs, so a callback may schedule another.
        auto due = std::move(_delayedCallbacks[i]);
        _delayedCallbacks.erase(_delayedCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
        // Anything the callback schedules is appended at or beyond this index, which the loop has
        // already passed, so it starts counting on the next tick.
        due->Callback(world);
    }
}

void ActiveSpellEffectsSim::StepDeadLand(WorldModel* world) {
    if (!_isDeadLandActive) return;
    // A duration of 3 ends on the third step. If a delayed callback started dead land earlier in
    // this tick, this step already uses up one tick of it.
    const int32_t was = _deadLandRemainingTicks--;
    if (was > 1) return;
    _deadLandRemainingTicks = 0;
    SetDeadLandFlag(false);
    world->Events.NotifyDeadLandStateChanged(false, 0);
}

void ActiveSpellEffectsSim::RaiseLichFromCorpse(BaseModel* corpse, int32_t chancePct, WorldModel* world) {
    const int32_t roll = MathUtils::RandomInt(100);
    if (roll > chancePct) return;
    // A tier of zero or less means this corpse yields no lich. The cap on liches is checked before
    // one is made, and the new lich takes the corpse's position.
    const int32_t tier = LichEntity::ResolveLichTierFromCorpse(corpse);
    if (tier <= 0 || !LichEntity::HasRoomForAnother(*world)) return;
    auto lich = std::make_shared<LichEntity>(static_cast<LichTier>(tier), corpse->X, corpse->Y, _calc);
    world->InsertDirect(world->Summoners, lich);
}

void ActiveSpellEffectsSim::StepExplosions(WorldModel* world) {
    for (size_t i = _explosions.size(); i-- > 0;) {
        // The explosion is held by pointer, so this reference stays valid even if the damage below
        // leads to another explosion being added and the list moves. Such an addition lands behind
        // the loop and waits for the next tick.
        ActiveExplosion& ex = *_explosions[i];
        // The ring grows before it is tested, so the first step already reaches beyond the
        // starting radius.
        ex.RadiusPx += ex.ProbeSpeedPxPerTick;
        const float r2 = ex.RadiusPx * ex.RadiusPx;

        // The distance first: most of the field is outside the ring.
        for (size_t c = 0; c < world->Creeps.size(); ++c) {
            // Indexing with a fresh size on each pass keeps the loop valid if damage makes the
            // list grow.
            BaseModel* entity = world->Creeps[c].get();
            if (!entity || !(DistSq(entity->PixelX(), entity->PixelY(), ex.CenterPxX, ex.CenterPxY) < r2)) continue;
            CreepEntity* creep = LiveMonster(entity);
            // The id set limits an explosion to one hit per entity while its ring keeps widening.
            // The live test comes first, so an invulnerable creep is not recorded and can still be
            // hit later if it loses that protection in time. Creeps and buildings share the set.
            if (!creep || !ex.HitEntityIds.insert(creep->Id).second) continue;
            if (ex.ApplySlow) ApplySlowOnce(creep, _calc, world);
            // Runs before the damage, so it reads the monster's burning or slowed state as it was
            // before this hit landed, though after any slow applied just above.
            ThermalResonanceCheck(creep, ex.Element, world, ExplosionThermalCooldown);
            creep->OnDamage(ex.Damage, ex.Element, nullptr, world);
            // The creep was active a moment ago, so being inactive now means this hit brought it
            // down.
            if (!creep->IsActive && ex.LichRaiseChancePct > 0) RaiseLichFromCorpse(creep, ex.LichRaiseChancePct, world);
        }

        for (size_t b = 0; b < world->Buildings.size(); ++b) {
            BaseModel* entity = world->Buildings[b].get();
            if (!entity || !(DistSq(entity->PixelX(), entity->PixelY(), ex.CenterPxX, ex.CenterPxY) < r2)) continue;
            BaseModel* building = LiveSpellTargetBuilding(entity);
            if (!building || !ex.HitEntityIds.insert(building->Id).second) continue;
            building->OnDamage(ex.Damage, ex.Element, nullptr, world);
        }

        // The last tick still deals damage before the removal. A life of zero or less therefore
        // gives one step.
        const int32_t was = ex.RemainingTicks--;
        if (was <= 1) _explosions.erase(_explosions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ActiveSpellEffectsSim::StepStreamParticles(WorldModel* world) {
    const float w = GameConfig::ViewWidth();
    const float h = GameConfig::ViewHeight();
    const float radius = CombatConstants::NapalmParticleDiameterDp * 0.5f * GameConfig::Msm();
    const float r2 = radius * radius;
    const bool elemental = world->GameMode == GameMode::Elemental;
    const float lifeTicks = static_cast<float>(CombatConstants::NapalmParticleLifeTicks);

    for (auto& p : _napalmPool) {
        if (!p.Alive) continue;
        // Runs from 0 on the first move to 1 on the last, blending the start velocity into the end
        // velocity. With a life of 4, the five moves use t = 0, 0.25, 0.5, 0.75 and 1.
        const float t = 1.f - static_cast<float>(p.LifeTicks) / lifeTicks;
        p.PxX += p.StartVxPx + (p.EndVxPx - p.StartVxPx) * t;
        p.PxY += p.StartVyPx + (p.EndVyPx - p.StartVyPx) * t;

        // The sides and the bottom bound the hit test, with a margin of one radius; a particle
        // above the view is still tested. One outside goes on moving and ageing.
        if (p.PxX >= -radius && p.PxX <= w + radius && p.PxY <= h + radius && p.ElementalHitsRemaining >= 1) {
            // The distance first: a particle touches a few creeps of the field at most.
            for (size_t c = 0; c < world->Creeps.size() && p.ElementalHitsRemaining > 0; ++c) {
                BaseModel* entity = world->Creeps[c].get();
                if (!entity || !Near(*entity, w, h, p.PxX, p.PxY, r2)) continue;
                CreepEntity* creep = LiveMonster(entity);
                if (!creep) continue;
                if (p.ApplySlow) ApplySlowOnce(creep, _calc, world);
                ThermalResonanceCheck(creep, p.Element, world, StreamThermalCooldown);
                // No record of hits is kept, so a particle hurts a creep again on each tick that
                // it overlaps it.
                creep->OnDamage(p.TickDamage, p.Element, nullptr, world);
                // In elemental mode the hits are a budget spent across creeps and ticks. Otherwise
                // the count stays at its maximum and only age ends the particle.
                if (elemental) --p.ElementalHitsRemaining;
            }
            // Stream particles leave buildings alone in elemental mode.
            if (!elemental) {
                for (size_t b = 0; b < world->Buildings.size(); ++b) {
                    BaseModel* entity = world->Buildings[b].get();
                    if (!entity || !Near(*entity, w, h, p.PxX, p.PxY, r2)) continue;
                    BaseModel* building = LiveSpellTargetBuilding(entity);
                    if (!building) continue;
                    building->OnDamage(p.TickDamage, p.Element, nullptr, world);
                }
            }
        }

        --p.LifeTicks;
        // Death comes below zero, not at zero, which gives the final move at t = 1.
        if (p.LifeTicks < 0 || (elemental && p.ElementalHitsRemaining <= 0)) p.Alive = false;
    }

    // Emitting after the loop means new particles make their first move on the next tick.
    if (_napalmEmitting) EmitStream(world);
}

void ActiveSpellEffectsSim::EmitStream(WorldModel* world) {
    const float s = std::clamp(_napalmSpeedPx, MinStreamSpeedPx, CombatConstants::NapalmMaxSpeedPx);
    const float interval = StreamSpawnBase / s;
    _napalmSpawnAccum += 1.f;
    if (_napalmSpawnAccum < interval) return;
    // Keeps the remainder, so fractional intervals average out. At speed 10 the interval is 2.4
    // ticks, and bursts fall on ticks 3, 5, 8, 10 and 12: five in twelve ticks.
    _napalmSpawnAccum -= interval;

    const int32_t count = MathUtils::RandomBool(0.5f) ? 2 : 3;
    const bool ice = _napalmSchool == MagicSchool::Ice;
    const ElementType element = ice ? ElementType::Ice : ElementType::Fire;
    float manaPerParticle = FallbackStreamMana;
    float tickDamage = ice ? FallbackBlizzardTickDamage : FallbackNapalmTickDamage;
    if (_calc) {
        manaPerParticle = ice ? _calc->GetBlizzardManaPerParticle() : _calc->GetNapalmManaPerParticle();
        tickDamage = ice ? _calc->GetBlizzardPerParticleTickDamage() : _calc->GetNapalmPerParticleTickDamage();
    }
    const float vx = s * std::cos(_napalmAngleRad);
    const float vy = s * std::sin(_napalmAngleRad);
    const bool elemental = world->GameMode == GameMode::Elemental;
    IManaController* mana = world->ManaController;

    for (int32_t k = 0; k < count; ++k) {
        // Mana is paid particle by particle. When it runs out, the burst ends part-way, those
        // already released fly on, and the spell controller is told to stop the spell. Without a
        // mana controller the stream costs nothing.
        if (mana && !mana->TryDrainChannel(manaPerParticle)) {
            _napalmEmitting = false;
            if (world->SpellController) world->SpellController->StopSpell2(world);
            return;
        }
        // The pool is a ring: the cursor takes the next slot even if its particle is still alive,
        // so the number of particles is bounded and nothing is allocated.
        NapalmParticle& p = _napalmPool[static_cast<size_t>(_napalmCursor)];
        _napalmCursor = (_napalmCursor + 1) % NapalmRingSize;
        const float a = MathUtils::RandomRange(-2.5f, 2.5f);
        const float b = MathUtils::RandomRange(-10.f, 10.f);
        const float jx = MathUtils::RandomRange(-0.01f * GameConfig::ViewWidth(), 0.01f * GameConfig::ViewWidth());
        const float jy = MathUtils::RandomRange(-0.01f * GameConfig::ViewHeight(), 0.01f * GameConfig::ViewHeight());
        p.Alive = true;
        // Sideways scatter starts within 0.625 pixels per tick and widens to 2.5 by the end of
        // life, so the stream fans out. The vertical speed meanwhile falls to half.
        p.StartVxPx = vx + 0.25f * a;
        p.EndVxPx = vx + 0.25f * b;
        p.PxX = _napalmOriginPxX + jx;
        p.PxY = _napalmOriginPxY + jy;
        p.StartVyPx = vy;
        p.EndVyPx = 0.5f * vy;
        p.LifeTicks = CombatConstants::NapalmParticleLifeTicks;
        p.ElementalHitsRemaining = elemental ? CombatConstants::NapalmElementalMaxHits : INT_MAX;
        p.TickDamage = tickDamage;
        p.Element = element;
        p.ApplySlow = ice;
    }
}

void ActiveSpellEffectsSim::StepChains(WorldModel* world) {
    for (size_t i = _chains.size(); i-- > 0;) {
        ActiveChainLightning& chain = *_chains[i];
        // The opening delay and the hop cooldown each use up whole ticks, and a tick that counts
        // either down does not hop.
        if (chain.DelayBeforeFirstHopTicks > 0) {
            --chain.DelayBeforeFirstHopTicks;
            continue;
        }
        if (chain.HopCooldownTicks > 0) {
            --chain.HopCooldownTicks;
            continue;
        }
        std::shared_ptr<BaseModel> target;
        // Targets that died while waiting are passed over within the same tick, so they cost the
        // chain no time.
        while (!chain.RemainingTargets.empty()) {
            auto next = chain.RemainingTargets.front();
            chain.RemainingTargets.pop_front();
            if (next && next->IsActive && !next->IsDestroyed) {
                target = std::move(next);
                break;
            }
        }
        // The chain is removed when no live target is left, which is noticed only after the last
        // hop's cooldown has run out.
        if (!target) {
            _chains.erase(_chains.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The visual joins the previous point to the target; for the first hop that is the chain's
        // starting point.
        world->Events.RequestVfx("chain_lightning_hop", target->X, target->Y, 1.f, 0.f,
                                 std::array<float, 4>{chain.LastXNorm, chain.LastYNorm, target->X, target->Y});
        target->OnDamage(chain.DamagePerHop, ElementType::Orb, nullptr, world);
        chain.HopCooldownTicks = ChainHopCooldownTicks;
        // The local shared pointer keeps the target alive through its own damage, so its position
        // can still be read as the start of the next hop.
        chain.LastXNorm = target->X;
        chain.LastYNorm = target->Y;
    }
}

// Requests a visual and changes no damage. It fires when ice meets a burning monster or fire meets
// a slowed one; other elements return at once.
void ActiveSpellEffectsSim::ThermalResonanceCheck(BaseModel* monster, ElementType element, WorldModel* world,
                                                  int64_t cooldownTicks) {
    if (!_calc) return;
    if (element == ElementType::Ice) {
        if (!monster->HasProperty(EntityPropertyFlags::Burning)) return;
    } else if (element == ElementType::Fire) {
        if (!monster->HasProperty(EntityPropertyFlags::Slowed)) return;
    } else {
        return;
    }
    const float scale = _calc->GetFireAndIceMultiplier();
    // A multiplier of about 1 means no bonus, so there is nothing to show.
    if (!(scale > 1.001f)) return;
    auto it = _thermalVfxLastTick.find(monster->Id);
    // With a cooldown of 10 and a last visual at tick 100, tick 109 is skipped and tick 110 shows
    // one. Explosions and streams share the record, so either one's visual also delays the
    // other's.
    if (it != _thermalVfxLastTick.end() && world->SimulationTick - it->second < cooldownTicks) return;
    _thermalVfxLastTick[monster->Id] = world->SimulationTick;
    world->Events.RequestVfx("thermal_resonance", monster->X, monster->Y, scale, static_cast<float>(element),
                             SharedOf(monster));
}

}  // namespace gv
