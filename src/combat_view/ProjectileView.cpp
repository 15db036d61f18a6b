/*
 * Places a projectile's body, shadow and trail from positions that the caller supplies for the
 * flat or the arched path. ConfigureProjectile comes first and clears the state of the last
 * flight, including the muzzle offset, so SetLaunchMuzzleOffset has to follow it. The pose methods
 * then draw the body at the path plus the share of that offset still left, while StepAnimationTick
 * counts the share down. SetPlanarPose also feeds the trail, whose points are kept in a fixed
 * array, newest first, and copied to the line renderer. ResetForPool hides shadow and trail, and
 * the created trail line is kept for reuse.
 */
#include "combat_view/ProjectileView.h"

#include <algorithm>
#include <cmath>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/SpriteImageCache.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {
// Pi divided by 180, needed because std::cos and std::sin take radians.
constexpr float DegToRad = 0.017453292f;
}

// Fireball has no case of its own and shares the default with values outside the enum, so a new
// kind shows the fireball until it gets a case here.
std::string_view ProjectileView::GetSpriteKey(ProjectileKind kind) {
    switch (kind) {
        case ProjectileKind::Iceball: return "ice_ball";
        case ProjectileKind::DeathSoulBolt: return "death_shoot";
        case ProjectileKind::OrbShoot: return "orb_shoot";
        case ProjectileKind::LichShoot: return "lich_shoot";
        case ProjectileKind::MageShoot: return "mage_shoot";
        case ProjectileKind::WhispShoot: return "whisp_shoot";
        case ProjectileKind::ChallengeLava: return "ch_f_lava_ball";
        case ProjectileKind::ChallengeIce: return "ch_i_ice_ball";
        case ProjectileKind::SlowShoot: return "point_blue";
        default: return "fireball";
    }
}

// The kinds that cast a shadow by themselves; the others get one only when ConfigureProjectile is
// called with forceShadow.
bool ProjectileView::UsesGroundShadow(ProjectileKind kind) {
    return kind == ProjectileKind::MageShoot || kind == ProjectileKind::ChallengeLava ||
           kind == ProjectileKind::ChallengeIce;
}

// Falls linearly from 1 to 0: 9 of 18 ticks left gives 0.5. The duration is raised to at least 1,
// which rules out a division by zero.
float ProjectileView::MuzzleBlendFactor(int ticksLeft, int durationTicks) {
    if (ticksLeft < 1) return 0.f;
    return std::clamp(static_cast<float>(ticksLeft) / static_cast<float>(std::max(durationTicks, 1)), 0.f, 1.f);
}

// Perspective growth as the projectile nears a viewer at height 2: height 0 gives 1, height 1
// gives 2 and height 1.5 gives 4. From about 1.9 upwards the result stays at 20, which avoids
// dividing by zero at height 2 and a negative scale beyond it.
float ProjectileView::DepthScale(float heightNorm) {
    const float h = std::max(heightNorm, 0.f);
    return 2.f - h > 0.1f ? 2.f / (2.f - h) : 20.f;
}

engine::Vec2 ProjectileView::ParabolicLift(float heightNorm, bool verticalOnly) {
    const float lift = std::max(heightNorm, 0.f) * IsoProjectionFactor;
    return {verticalOnly ? 0.f : lift * 480.f, lift * 800.f};
}

// The shadow fades from 0.55 on the ground to 0.22 at height 0.5 and stays there above it; a
// height of 0.25 gives 0.385.
float ProjectileView::ParabolicShadowAlpha(float heightNorm) {
    return 0.55f - 0.33f * std::clamp(2.f * std::max(heightNorm, 0.f), 0.f, 1.f);
}

engine::LineRenderer* ProjectileView::WhispTrail() const { return _whispTrailRenderer.Get(); }

void ProjectileView::SetUpWhenCreated() {
    // Cleared before the base set-up, so that the set-up already finds the final value.
    useCombatLitShader = false;
    EntityViewBase::SetUpWhenCreated();
    if (auto* animator = sheetAnimator.Get()) animator->SetAutoStep(false);
}

void ProjectileView::ConfigureProjectile(const SpriteRegistrySO* registry, ProjectileKind kind, float widthPx,
                                         float heightPx, int frameTicks, bool forceShadow) {
    // At least one tick per frame, so a caller's zero or negative value never reaches the
    // animator.
    animFrameTicks = std::max(frameTicks, 1);
    projectileKind = kind;
    drawOnTop = true;
    showGroundShadow = forceShadow || UsesGroundShadow(kind);
    _currentHeightNorm = 0.f;
    // A reused view could still hold the last shot's offset; without this reset the new one would
    // start beside its path.
    _launchVisualOffsetWorld = {0.f, 0.f};
    _muzzleBlendTicks = 0;
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);

    if (registry) {
        // With no registry or no matching entry the body keeps the sprite it had, while size,
        // shadow and trail are still set up.
        if (auto entry = registry->GetEntry(GetSpriteKey(kind))) {
            auto* animator = sheetAnimator.Get();
            if (animator) animator->SetAutoStep(false);
            if (entry->IsAnimated() && animator) {
                animator->Play(SpriteImageCache::ResolveList(entry->frames), SpriteSheetPlayMode::Loop, animFrameTicks,
                               180, nullptr, false, std::nullopt);
            } else {
                // The animator may still be looping the previous kind's frames, so it is stopped
                // before the still image is set.
                if (animator) animator->Stop(false);
                SetBaseSprite(SpriteImageCache::Resolve(entry->GetFrame(0)));
            }
        }
        if (auto* shadow = shadowRenderer.Get()) shadow->sprite = ContactShadowBinder::GetOrCreateEllipticalShadowSprite(registry);
    }
    if (auto* shadow = shadowRenderer.Get()) shadow->SetEnabled(showGroundShadow);
    ConfigureWhispTrail(kind == ProjectileKind::WhispShoot);
    ApplySortingLayerNames();
}

// Both counters start equal, so the first pose shows the whole offset. With 18 ticks and an offset
// of 36 across, the body is 18 off the path after 9 ticks. A count below 1 becomes 1.
void ProjectileView::SetLaunchMuzzleOffset(engine::Vec2 worldOffsetPx, int blendTicks) {
    _launchVisualOffsetWorld = worldOffsetPx;
    _muzzleBlendDurationTicks = _muzzleBlendTicks = std::max(blendTicks, 1);
}

void ProjectileView::PoseShadow(float alpha) {
    auto* shadow = shadowRenderer.Get();
    if (!shadow) return;
    // The flag is applied on each pose, so a change to showGroundShadow takes effect with the next
    // one.
    shadow->SetEnabled(showGroundShadow);
    if (!showGroundShadow) return;
    shadow->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
    shadow->color = ContactShadowBinder::ShadowTint.WithAlpha(alpha);
    FitSpriteRendererToSize(shadow, logicalWidth * shadowScaleFactor, logicalHeight * shadowScaleFactor, true);
}

void ProjectileView::SetPlanarPose(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg) {
    _currentHeightNorm = 0.f;
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);
    // In flat flight the offset moves the whole view, so trail and sorting use the shifted
    // position too.
    const float b = MuzzleBlendFactor(_muzzleBlendTicks, _muzzleBlendDurationTicks);
    const float x = worldX + b * _launchVisualOffsetWorld.x;
    const float y = worldY + b * _launchVisualOffsetWorld.y;
    auto* t = GetTransform();
    t->SetPosition({x, y, t->Position().z});
    // The root scale is held at 1 because the size is applied by fitting the renderer; another
    // scale would multiply it.
    t->SetLocalScale({1.f, 1.f, 1.f});
    if (auto* body = mainRenderer.Get()) {
        // A body with its own node turns alone and leaves the root unrotated. Otherwise the root
        // has to turn with it.
        if (BodyOnChildNode()) {
            body->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
            body->GetTransform()->SetLocalRotation(rotationDeg);
        } else {
            t->SetLocalRotation(rotationDeg);
        }
        FitSpriteRendererToSize(body, logicalWidth, logicalHeight, true);
    }
    PoseShadow(0.55f);
    UpdateWhispTrailSample(x, y, rotationDeg);
    UpdateSortingOrder(y);
}

void ProjectileView::SetParabolicPose(float groundWorldX, float groundWorldY, float heightNorm, float widthPx,
                                      float heightPx, float rotationDeg, bool verticalOnly) {
    const float h = std::max(heightNorm, 0.f);
    _currentHeightNorm = h;
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);
    auto* t = GetTransform();
    // The depth is read before the root moves and is written back unchanged, since the pose only
    // sets x and y.
    const float z = t->Position().z;
    t->SetPosition({groundWorldX, groundWorldY, z});
    t->SetLocalScale({1.f, 1.f, 1.f});
    const float s = DepthScale(h);
    const engine::Vec2 lift = ParabolicLift(h, verticalOnly);
    const float b = MuzzleBlendFactor(_muzzleBlendTicks, _muzzleBlendDurationTicks);
    // The lift and the fading muzzle offset are added here, so a shot can leave the muzzle while
    // already climbing.
    const engine::Vec2 offset{lift.x + b * _launchVisualOffsetWorld.x, lift.y + b * _launchVisualOffsetWorld.y};
    if (auto* body = mainRenderer.Get()) {
        // With the body on a child node, the root stays at the ground point and only the child is
        // raised. Otherwise the root itself is moved by the offset.
        if (BodyOnChildNode()) {
            body->GetTransform()->SetLocalPosition({offset.x, offset.y, 0.f});
            body->GetTransform()->SetLocalRotation(rotationDeg);
        } else {
            t->SetPosition({groundWorldX + offset.x, groundWorldY + offset.y, z});
            t->SetLocalRotation(rotationDeg);
        }
        FitSpriteRendererToSize(body, s * logicalWidth, s * logicalHeight, true);
    }
    PoseShadow(ParabolicShadowAlpha(h));
    // Sorted by the ground position, not the lifted one, so height doesn't alter the value used
    // for draw order.
    UpdateSortingOrder(groundWorldY);
}

// Takes ground positions as fractions of a 480 by 800 field: (0.5, 0.25) becomes (240, 200).
void ProjectileView::SetParabolicPoseNormalized(float groundNormX, float groundNormY, float heightNorm, float widthPx,
                                                float heightPx, float rotationDeg, bool verticalOnly) {
    SetParabolicPose(groundNormX * 480.f, groundNormY * 800.f, heightNorm, widthPx, heightPx, rotationDeg,
                     verticalOnly);
}

void ProjectileView::ConfigureWhispTrail(bool active) {
    // A count of zero makes the next sample seed a new trail, so the beam doesn't stretch from the
    // last flight's end to the new start.
    _whispTrailCount = 0;
    // The line is built only when a whisp shot first needs it, and later flights reuse it.
    if (active && !_whispTrailRenderer) {
        auto* child = engine::GameObject::Create("WhispBeamTrail", GetGameObject());
        child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        auto* line = child->AddComponent<engine::LineRenderer>();
        line->useWorldSpace = true;
        line->numCapVertices = 4;
        line->startWidth = 10.5f;
        line->endWidth = 1.5f;
        line->SetSharedMaterial(VfxMeshUtility::CreateAdditiveMaterial(nullptr));
        VfxMeshUtility::ConfigureSorting(line, LayerEffects, 14);
        line->colorGradient.colorKeys = {{{0.95f, 0.98f, 1.f, 1.f}, 0.f},
                                         {{0.45f, 0.9f, 1.f, 1.f}, 0.35f},
                                         {{0.92f, 0.42f, 1.f, 1.f}, 0.72f},
                                         {{1.f, 0.72f, 0.28f, 1.f}, 1.f}};
        // The head of the trail is point 0, so the beam is widest and brightest there and fades to
        // nothing at the tail.
        line->colorGradient.alphaKeys = {{0.88f, 0.f}, {0.58f, 0.45f}, {0.f, 1.f}};
        line->positions.reserve(WhispTrailCapacity);
        _whispTrailRenderer = line;
    }
    auto* line = _whispTrailRenderer.Get();
    if (!line) return;
    line->positions.clear();
    line->SetEnabled(active);
}

void ProjectileView::UpdateWhispTrailSample(float worldX, float worldY, float rotationDeg) {
    auto* line = _whispTrailRenderer.Get();
    if (projectileKind != ProjectileKind::WhispShoot || !line) return;
    const float z = GetTransform()->Position().z;
    const engine::Vec3 head{worldX, worldY, z};
    // The first sample has no history, so two points are laid 14 and 28 units behind the head,
    // against the flight direction. For rotation 0 and a head at x = 100 they lie at 86 and 72,
    // and the beam is visible at once.
    if (_whispTrailCount == 0) {
        const float r = rotationDeg * DegToRad;
        const engine::Vec3 back{std::cos(r), std::sin(r), 0.f};
        _whispTrailPoints[0] = head;
        _whispTrailPoints[1] = head - back * 14.f;
        _whispTrailPoints[2] = head - back * 28.f;
        _whispTrailCount = 3;
    } else {
        const engine::Vec3 d = head - _whispTrailPoints[0];
        // Compares squared lengths, so 4 means a step of 2 units. A shorter step only drags the
        // head along, which keeps the few points from bunching up.
        if (d.x * d.x + d.y * d.y + d.z * d.z >= 4.f) {
            _whispTrailCount = std::min(_whispTrailCount + 1, WhispTrailCapacity);
            // Copies from the tail towards the head so that no point is overwritten before it has
            // moved. At full capacity the oldest point drops out.
            for (int i = _whispTrailCount - 1; i > 0; --i) _whispTrailPoints[static_cast<size_t>(i)] = _whispTrailPoints[static_cast<size_t>(i - 1)];
            _whispTrailPoints[0] = head;
        } else {
            _whispTrailPoints[0].x = worldX;
            _whispTrailPoints[0].y = worldY;
        }
    }
    HandTrailToRenderer();
}

// Expects an existing line; UpdateWhispTrailSample has checked this before calling. Only the
// filled part of the array is copied.
void ProjectileView::HandTrailToRenderer() {
    auto* line = _whispTrailRenderer.Get();
    line->positions.assign(_whispTrailPoints.begin(), _whispTrailPoints.begin() + _whispTrailCount);
}

void ProjectileView::StepAnimationTick() {
    EntityViewBase::StepAnimationTick();
    // Counts ticks rather than pose calls, so the glide takes equally long however often the pose
    // is set.
    if (_muzzleBlendTicks > 0) --_muzzleBlendTicks;
}

void ProjectileView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _currentHeightNorm = 0.f;
    showGroundShadow = false;
    _launchVisualOffsetWorld = {0.f, 0.f};
    _muzzleBlendTicks = 0;
    // An arched flight leaves the child node raised and turned, so it is put back before the view
    // is reused.
    if (auto* body = mainRenderer.Get(); body && BodyOnChildNode()) {
        body->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        body->GetTransform()->SetLocalRotation(0.f);
    }
    if (auto* shadow = shadowRenderer.Get()) shadow->SetEnabled(false);
    _whispTrailCount = 0;
    if (auto* line = _whispTrailRenderer.Get()) {
        line->positions.clear();
        line->SetEnabled(false);
    }
    if (auto* animator = sheetAnimator.Get()) animator->Stop(false);
}

}  // namespace gv
