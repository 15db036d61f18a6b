/*
 * Simulates orbs circling a fixed centre under the pull of two moving attractors, and shows them
 * through child sprites with a background ring, a steady light and recurring lightning. Initialize
 * sets the centre, the starting motion and the renderers; Awake runs it with no orbs shown. Each
 * StepTick applies both attractors, moves the orbs inside a limiting circle, handles the lightning
 * and copies positions to the sprites. Hidden orbs are simulated as well, so changing the visible
 * count affects only the display and the steady light, not the motion.
 */
#include "vfx/OrbGravityWellVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Vec2;

constexpr float kTargetRadius = 12.96f;
// Added per tick until the target radius is reached, which takes about 12.96 / 0.216 = 60 ticks.
constexpr float kRadiusGrowth = 0.216f;
constexpr float kStartRingRadius = 17.55f;
// Multiplied by the orb index. Both attractor passes count the same delay down, so 12 lasts 6
// ticks: orb 0 is pulled at once, orb 1 after 6 ticks, orb 2 after 12.
constexpr int kStartDelayStep = 12;
constexpr float kBounceKeep = 0.82f;

// Stand-in for a missing orb sprite: the toolkit's glow orb.
const std::shared_ptr<engine::Sprite>& FallbackOrbSprite() {
    // Built on first use and then shared by all wells.
    static std::shared_ptr<engine::Sprite> sprite = engine::Sprite::FromTexture(VfxMeshUtility::GetFallbackSoftCircleTexture());
    return sprite;
}

// Looks the child up by name first, so repeated setup reuses the existing object and renderer
// instead of adding duplicates.
engine::SpriteRenderer* MakeSpriteChild(engine::GameObject* owner, const std::string& name) {
    engine::GameObject* child = owner->FindChild(name);
    if (child == nullptr) {
        child = engine::GameObject::Create(name, owner);
        child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
    }
    auto* renderer = child->GetComponent<engine::SpriteRenderer>();
    return renderer ? renderer : child->AddComponent<engine::SpriteRenderer>();
}

}  // namespace

// The clamp to twice the per-well limit means neither half can exceed that limit, and a negative
// total gives 0 and 0. Where the limit allows, 5 orbs split into 3 and 2.
void OrbGravityWellVFX::SplitPlayerOrbs(int totalOrbs, int& leftOrbs, int& rightOrbs) {
    const int total = std::clamp(totalOrbs, 0, 2 * MaxOrbsPerWell);
    leftOrbs = (total + 1) / 2;  // half, rounded up, on the left
    rightOrbs = total - leftOrbs;
}

// The current radii start at 0, so the attractor sets out from the centre and spirals outward;
// initialAngle decides the direction in which it leaves.
void OrbGravityWellVFX::PrepareWell(GravityWellState& well, Vec2 center, double initialAngle) {
    well.CenterX = center.x;
    well.CenterY = center.y;
    well.X = center.x;
    well.Y = center.y;
    well.TargetRx = well.TargetRy = kTargetRadius;
    well.TempRx = well.TempRy = 0.f;
    well.Drx = well.Dry = kRadiusGrowth;
    well.AngleRad = initialAngle;
    well.Direction = 1.f;
}

// Orbs are pulled toward the attractor's position from the previous tick, and only then does the
// attractor advance. Velocities accumulate here; positions change later in MoveOrb, after both
// attractors have contributed.
void OrbGravityWellVFX::UpdateAttractor(GravityWellState& well, std::array<Vec2, MaxOrbsPerWell>& orbPositions,
                                        std::array<Vec2, MaxOrbsPerWell>& orbVelocities,
                                        std::array<int, MaxOrbsPerWell>& startDelays) {
    for (size_t i = 0; i < MaxOrbsPerWell; ++i) {
        if (startDelays[i] > 0) {
            --startDelays[i];
            continue;
        }
        const Vec2 d{well.X - orbPositions[i].x, well.Y - orbPositions[i].y};
        const float r2 = d.SqrLength();
        // An orb exactly on the attractor has no pull direction, and the division below would be
        // by zero.
        if (r2 == 0.f) continue;
        // A pull of GravityPower / max(r^2, EpsilonSq) toward the attractor, softened up close.
        orbVelocities[i] += d * (GravityPower / (std::sqrt(r2) * std::max(r2, EpsilonSq)));
    }
    well.AngleRad += static_cast<double>(well.Direction) * AngularStepRad;
    // The radius is tested before it grows, so it may end up to one growth step past the target.
    if (well.TempRx < well.TargetRx) well.TempRx += well.Drx;
    if (well.TempRy < well.TargetRy) well.TempRy += well.Dry;
    well.X = well.CenterX + static_cast<float>(std::cos(well.AngleRad)) * well.TempRx;
    well.Y = well.CenterY + static_cast<float>(std::sin(well.AngleRad)) * well.TempRy;
}

// An orb that leaves the limiting circle is put back on its edge along the same direction from the
// centre. Its velocity keeps its heading but shrinks to 82 percent, so a speed of 5 becomes 4.1.
void OrbGravityWellVFX::MoveOrb(Vec2& position, Vec2& velocity, Vec2 center) {
    position += velocity;
    const Vec2 offset = position - center;
    const float distance = offset.Length();
    if (distance > MaxOrbOrbitRadiusPx) {
        position = center + offset * (MaxOrbOrbitRadiusPx / distance);
        velocity = velocity * kBounceKeep;
    }
}

// Scales by the larger side so the whole sprite fits the diameter: 64 by 32 into 16 gives 0.25. A
// result of 0 means there is nothing to measure, and callers then leave the existing scale alone.
float OrbGravityWellVFX::FitScale(const engine::Sprite* sprite, float diameter) {
    if (sprite == nullptr) return 0.f;
    const Vec2 size = sprite->Size();
    const float larger = std::max(size.x, size.y);
    return larger <= 0.001f ? 0.f : diameter / larger;
}

void OrbGravityWellVFX::Awake() { Initialize(isRightWell, 0); }

void OrbGravityWellVFX::OnDisable() { ReturnAnchorLight(); }

void OrbGravityWellVFX::OnDestroy() { ReturnAnchorLight(); }

void OrbGravityWellVFX::FixedUpdate() {
    if (autoStepInFixedStep) StepTick();
}

// The index must lie between 0 and MaxOrbsPerWell - 1. The start delay is untouched, so a delayed
// orb drifts at this velocity until its delay ends.
void OrbGravityWellVFX::SetOrbMotion(int index, Vec2 position, Vec2 velocity) {
    _orbPos[static_cast<size_t>(index)] = position;
    _orbVel[static_cast<size_t>(index)] = velocity;
}

void OrbGravityWellVFX::Initialize(bool rightSide, int visibleCount) {
    isRightWell = rightSide;
    // The centre is settled first because the attractors, the starting ring and the light are all
    // placed from it.
    _center = useCustomCenter ? customCenterOverride : Vec2{rightSide ? RightWellX : LeftWellX, WellY};
    engine::Transform* t = GetTransform();
    t->SetPosition({_center.x, _center.y, t->Position().z});
    PrepareWell(_attractors[0], _center, 0.0);
    // Half a turn from the first attractor, so with equal radii and steps the two stay on opposite
    // sides of the centre.
    PrepareWell(_attractors[1], _center, std::numbers::pi);
    for (int i = 0; i < MaxOrbsPerWell; ++i) {
        const double a = 2.0 * std::numbers::pi * i / MaxOrbsPerWell;
        _orbPos[static_cast<size_t>(i)] = _center + Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))} *
                                                        kStartRingRadius;
        _orbVel[static_cast<size_t>(i)] = {};
        _startDelay[static_cast<size_t>(i)] = kStartDelayStep * i;
    }
    _sparkCountdown = 0;  // the first lightning comes on the first tick
    EnsureRenderers();
    PrepareRenderers();
    SetVisibleOrbs(visibleCount);
    PlaceOrbs();
}

// Fills only empty references, so renderers assigned beforehand are kept.
void OrbGravityWellVFX::EnsureRenderers() {
    engine::GameObject* owner = GetGameObject();
    if (!backgroundRingRenderer) backgroundRingRenderer = MakeSpriteChild(owner, "OrbWellRing");
    for (int i = 0; i < MaxOrbsPerWell; ++i)
        if (!orbRenderers[static_cast<size_t>(i)])
            orbRenderers[static_cast<size_t>(i)] = MakeSpriteChild(owner, "OrbWellOrb" + std::to_string(i));
}

// A configured sprite replaces whatever the renderer holds; otherwise its own sprite stays. Orbs
// with neither get the fallback, while the ring has none. Orbs sort one step above the ring.
void OrbGravityWellVFX::PrepareRenderers() {
    if (engine::SpriteRenderer* ring = backgroundRingRenderer.Get()) {
        if (orbBackgroundSprite) ring->sprite = orbBackgroundSprite;
        ring->color = {1.f, 1.f, 1.f, BgAlpha};
        ring->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        VfxMeshUtility::ConfigureSorting(ring, sortingLayerName, baseSortingOrder);
        if (const float s = FitScale(ring->sprite.get(), BgSize); s > 0.f) ring->GetTransform()->SetLocalScale({s, s, 1.f});
    }
    for (auto& ref : orbRenderers) {
        engine::SpriteRenderer* orb = ref.Get();
        if (orb == nullptr) continue;
        if (orbParticleSprite) {
            orb->sprite = orbParticleSprite;
        } else if (!orb->sprite) {
            orb->sprite = FallbackOrbSprite();
        }
        VfxMeshUtility::ConfigureSorting(orb, sortingLayerName, baseSortingOrder + 1);
        if (const float s = FitScale(orb->sprite.get(), OrbSize); s > 0.f) orb->GetTransform()->SetLocalScale({s, s, 1.f});
    }
}

// Shows the lowest-numbered orbs and refreshes the light, whose strength depends on the count.
// Positions are not written here, which is why Initialize calls PlaceOrbs afterwards.
void OrbGravityWellVFX::SetVisibleOrbs(int count) {
    _visibleOrbs = std::clamp(count, 0, MaxOrbsPerWell);
    for (int i = 0; i < MaxOrbsPerWell; ++i)
        if (engine::SpriteRenderer* orb = orbRenderers[static_cast<size_t>(i)].Get()) orb->SetEnabled(i < _visibleOrbs);
    UpdateAnchorLight();
}

void OrbGravityWellVFX::StepTick() {
    UpdateAttractor(_attractors[0], _orbPos, _orbVel, _startDelay);
    UpdateAttractor(_attractors[1], _orbPos, _orbVel, _startDelay);
    for (int i = 0; i < MaxOrbsPerWell; ++i) MoveOrb(_orbPos[static_cast<size_t>(i)], _orbVel[static_cast<size_t>(i)], _center);
    // The spark animator is stepped with the well when the well is stepped from outside.
    if (SpriteSheetAnimator* spark = lightningSparkAnimator.Get(); spark && !autoStepInFixedStep) spark->StepTick();
    // The tick that fires only reloads the counter, so lightning recurs every SparkIntervalTicks +
    // 1 ticks: a value of 3 would fire on ticks 1, 5 and 9.
    if (_sparkCountdown <= 0) {
        FireSpark();
        _sparkCountdown = SparkIntervalTicks;
    } else {
        --_sparkCountdown;
    }
    PlaceOrbs();
}

// Writes world positions, since the simulation runs in world space, and takes z from the well so
// the orbs stay at its depth.
void OrbGravityWellVFX::PlaceOrbs() {
    const float z = GetTransform()->Position().z;
    for (int i = 0; i < MaxOrbsPerWell; ++i) {
        engine::SpriteRenderer* orb = orbRenderers[static_cast<size_t>(i)].Get();
        if (orb == nullptr) continue;
        orb->SetEnabled(i < _visibleOrbs);
        if (i < _visibleOrbs) {
            const Vec2 p = _orbPos[static_cast<size_t>(i)];
            orb->GetTransform()->SetPosition({p.x, p.y, z});
        }
    }
}

// The brief light needs at least one visible orb; the lightning animation depends only on having
// an animator and frames. Each strike gets a random rotation so that repeats look different.
void OrbGravityWellVFX::FireSpark() {
    if (_visibleOrbs > 0)
        if (CombatLightingManager* lights = CombatLightingManager::Active())
            lights->AcquireLight(_center, {0.24f, 0.9f, 1.f, 1.f}, 92.f, 0.85f, 0.22f, 0.25f);
    SpriteSheetAnimator* spark = lightningSparkAnimator.Get();
    if (spark == nullptr || orbLightningFrames.empty()) return;
    engine::Transform* t = spark->GetTransform();
    t->SetLocalPosition({0.f, 0.f, 0.f});
    t->SetLocalRotation(static_cast<float>(engine::Random::Range(0, 360)));
    if (engine::SpriteRenderer* renderer = spark->GetComponent<engine::SpriteRenderer>()) {
        VfxMeshUtility::ConfigureSorting(renderer, sortingLayerName, baseSortingOrder + 3);
        if (const float s = FitScale(orbLightningFrames.front().get(), BgSize); s > 0.f) t->SetLocalScale({s, s, 1.f});
    }
    // Mirrors the well's own stepping mode, because StepTick advances the animator by hand only
    // when automatic stepping is off; a mismatch would step it twice or not at all.
    spark->SetAutoStep(autoStepInFixedStep);
    spark->Play(orbLightningFrames, SpriteSheetPlayMode::OnceWithCallback, 3);
}

// Radius and intensity rise with the share of orbs shown: half of them gives radius 66 and
// intensity 0.38, all of them 78 and 0.52. A handle that no longer resolves is replaced by a newly
// acquired light.
void OrbGravityWellVFX::UpdateAnchorLight() {
    CombatLightingManager* lights = CombatLightingManager::Active();
    if (lights == nullptr) return;
    if (_visibleOrbs <= 0) {
        ReturnAnchorLight();
        return;
    }
    const float k = std::clamp(static_cast<float>(_visibleOrbs) / MaxOrbsPerWell, 0.f, 1.f);
    const engine::Color color{0.24f, 0.88f, 1.f, 1.f};
    const float radius = 54.f + 24.f * k;
    const float intensity = 0.24f + 0.28f * k;
    int slot = -1;
    if (_anchorLightHandle >= 0 && lights->TryResolveHandle(_anchorLightHandle, slot)) {
        lights->UpdateAnchorLight(_anchorLightHandle, _center, color, radius, intensity);
        return;
    }
    _anchorLightHandle = lights->AcquireAnchorLight(_center, color, radius, intensity, 0.12f, 3.2f);
}

// Clearing the handle makes a second call harmless, as when OnDisable is followed by OnDestroy.
void OrbGravityWellVFX::ReturnAnchorLight() {
    if (_anchorLightHandle < 0) return;
    if (CombatLightingManager* lights = CombatLightingManager::Active()) lights->ReleaseAnchorLight(_anchorLightHandle);
    _anchorLightHandle = -1;
}

}  // namespace gv
