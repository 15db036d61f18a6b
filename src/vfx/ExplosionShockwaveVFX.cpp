/*
 * Simulates a burst of particles in fixed arrays and writes them as rotated quads into one reused
 * mesh. PlayPreset looks up a table row, hands it to PlayCustom and adds light, shake and a rune
 * decal; PlayCustom seeds the particles and draws the first frame. StepTick then moves, recolours
 * and redraws them, reports the distance of particle 0 and, once the shared lifetime has run out,
 * recycles the component before reporting completion. SetDeterministicProbe replaces the random
 * speeds with a given one, either at once or at the next play.
 */
#include "vfx/ExplosionShockwaveVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using Shock = ExplosionShockwaveVFX;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
// Equals HalfSizeAt(0), 0.5 * 50 * 0.86, so the start frame joins the first step without a jump in
// size. Change it together with that formula.
constexpr float kStartHalfSize = 21.5f;
// Radians, added to the particle's launch angle in proportion to its progress: about 80 degrees by
// the end.
constexpr float kTurnOverLife = 1.4f;

}  // namespace

// The braces fill PresetRow by position, so the values must follow its field order. An unknown
// preset returns false and leaves row as it was.
bool Shock::TryGetPresetRow(int preset, PresetRow& row) {
    switch (preset) {
        case 0:
            row = {FireRainCount, FireRainLifeTicks, 0.8f, {1.f, 0.56f, 0.14f, 0.56f}, {1.f, 0.2f, 0.04f, 0.f},
                   1, 155.f, 1.15f, 0.28f, 0.16f, 56.f};
            return true;
        case 1:
            row = {UltimateCount, UltimateLifeTicks, 1.f, {1.f, 0.58f, 0.16f, 0.52f}, {0.95f, 0.18f, 0.04f, 0.f},
                   1, 240.f, 1.45f, 0.52f, 0.36f, 112.f};
            return true;
        case 2:
            row = {UltimateCount, UltimateLifeTicks, 1.f, {0.2f, 0.82f, 1.f, 0.46f}, {0.06f, 0.52f, 1.f, 0.f},
                   2, 250.f, 1.35f, 0.56f, 0.38f, 122.f};
            return true;
        case 3:
            row = {UltimateCount, UltimateLifeTicks, 1.f, {0.68f, 0.34f, 1.f, 0.5f}, {0.42f, 0.12f, 0.92f, 0.f},
                   3, 250.f, 1.4f, 0.56f, 0.38f, 122.f};
            return true;
        default: return false;
    }
}

float Shock::LifeProgress(int life, int maxLife) {
    // With a lifetime of 20, a life of 20 gives 0, 5 gives 0.75 and 0 gives 1. Raising maxLife to
    // at least 1 avoids a division by zero.
    return std::clamp(1.f - static_cast<float>(life) / static_cast<float>(std::max(maxLife, 1)), 0.f, 1.f);
}

// Plain linear blend without a clamp of its own; StepTick passes a t that LifeProgress has already
// limited to 0..1.
Color Shock::ColorAt(Color s, Color e, float t) {
    return {s.r + (e.r - s.r) * t, s.g + (e.g - s.g) * t, s.b + (e.b - s.b) * t, s.a + (e.a - s.a) * t};
}

void Shock::Awake() { EnsureSetup(); }

void Shock::FixedUpdate() {
    if (autoStepInFixedStep && _isActive) StepTick();
}

void Shock::OnDestroy() {
    VfxMeshUtility::TearDownMeshRig(_rig);
}

void Shock::EnsureSetup() {
    if (_rig.IsBuilt()) return;
    VfxMeshUtility::SetUpQuadMeshRig(*GetGameObject(),
                                     {"ExplosionShockwaveMesh", MaxParticleCapacity, additiveMaterial,
                                      VfxMeshUtility::GetFallbackSparkTexture(), sortingLayerName, sortingOrder},
                                     _rig);
}

void Shock::PlayPreset(Preset preset, Vec2 centerWorld, ShockwaveUpdated onShockwaveUpdated, Completed onComplete,
                       std::shared_ptr<engine::Texture> overrideTexture) {
    _speedMultiplier = 1.f;
    PresetRow row;
    // An unknown preset stops here, so a burst already in flight keeps its particles and
    // callbacks.
    if (!TryGetPresetRow(static_cast<int>(preset), row)) return;
    std::shared_ptr<engine::Texture> texture = overrideTexture;
    if (!texture) {
        // Schools other than 2 and 3 use the fire texture. If the chosen setting is empty,
        // PlayCustom falls back to the spark texture.
        texture = row.School == 2 ? iceExplosionTexture : (row.School == 3 ? deathExplosionTexture : fireExplosionTexture);
    }
    PlayCustom(centerWorld, row.Particles, row.LifeTicks, row.SpeedFactor, row.StartColor, row.EndColor,
               std::move(texture), std::move(onShockwaveUpdated), std::move(onComplete));
    // Must come after PlayCustom, which stores the _center that the light and the decal use.
    TriggerShockwaveAtmosphere(row);
}

void Shock::TriggerShockwaveAtmosphere(const PresetRow& row) {
    if (CombatLightingManager* lights = CombatLightingManager::Active()) {
        lights->AcquireLight(_center, VfxMeshUtility::GetSchoolHdrColor(row.School, 1.f, 1.f), row.LightRadius,
                             row.LightIntensity, row.LightSeconds, 0.25f);
        lights->AddTrauma(row.Trauma);
    }
    // The decal is given this object's parent, making it a sibling, so it does not hang on an
    // object that destroyOnComplete may remove. It is spawned even when no lighting manager is
    // active.
    engine::GameObject* parent = GetGameObject()->Parent();
    ArcaneRuneDecalVFX::Spawn(ArcaneRuneDecalVFX::RunePreset::SpellImpact, _center, row.DecalRadius,
                              row.LightSeconds, row.School, parent);
}

// Starts a burst, replacing one still in flight; the old completion callback is then discarded
// without being called. Count and lifetime are forced into range, so zero or negative values still
// give one particle and one tick.
void Shock::PlayCustom(Vec2 centerWorld, int particleCount, int maxLifetimeTicks, float speedMult, Color startColor,
                       Color endColor, std::shared_ptr<engine::Texture> texture, ShockwaveUpdated onShockwaveUpdated,
                       Completed onComplete) {
    EnsureSetup();
    // Particle positions are stored in world coordinates and written straight into the mesh, so
    // the object has to sit at the origin.
    GetTransform()->SetPosition({0.f, 0.f, 0.f});
    _onShockwaveUpdated = std::move(onShockwaveUpdated);
    _onComplete = std::move(onComplete);
    _center = centerWorld;
    _startColor = startColor;
    _endColor = endColor;
    _count = std::clamp(particleCount, 1, MaxParticleCapacity);
    _maxLifetime = std::max(maxLifetimeTicks, 1);
    _speedMultiplier = speedMult;
    _isActive = true;

    VfxMeshUtility::ApplyTextureToPropertyBlock(_rig.Renderer.Get(), _block,
                                                texture ? texture : VfxMeshUtility::GetFallbackSparkTexture());

    for (int i = 0; i < _count; ++i) {
        const size_t k = Idx(i);
        _life[k] = _maxLifetime;
        const float r1 = engine::Random::Value();
        const float a = static_cast<float>(engine::Random::Range(0, 360)) * kDegToRad;
        // Starts lie 2 to 10 pixels from the centre for r1 from 0 to 1. The speed below is 8 to 10
        // pixels a tick times speedMult, so 6.4 to 8 for fire rain.
        const float distance = 2.f + 0.8f * BaseRadius * r1;
        const float c = std::cos(a);
        const float s = std::sin(a);
        _posX[k] = centerWorld.x + distance * c;
        _posY[k] = centerWorld.y + distance * s;
        _baseAngle[k] = a;
        const float r2 = engine::Random::Value();
        const float speed = speedMult * (8.f + 0.2f * BaseSpeed * r2);
        _velX[k] = speed * c;
        _velY[k] = speed * s;
    }
    // A probe set before the play waits until now because it needs the seeded positions for its
    // directions. It is used once and overrides the speeds just drawn.
    if (_hasPendingProbe) {
        ApplyProbe(_pendingProbeSpeed, _pendingInitOffset);
        _hasPendingProbe = false;
    }
    _rig.Renderer->SetEnabled(true);
    DrawStartFrame();
}

void Shock::SetDeterministicProbe(float probeSpeedPxPerTick, float initOffsetPx) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative speeds.
    if (!(probeSpeedPxPerTick > 0.f)) return;
    const float offset = std::max(initOffsetPx, 0.f);
    if (_isActive && _count > 0) {
        ApplyProbe(probeSpeedPxPerTick, offset);
        DrawStartFrame();
        return;
    }
    _hasPendingProbe = true;
    _pendingProbeSpeed = probeSpeedPxPerTick;
    _pendingInitOffset = offset;
}

void Shock::ApplyProbe(float speed, float offset) {
    for (int i = 0; i < _count; ++i) {
        const size_t k = Idx(i);
        Vec2 d{_posX[k] - _center.x, _posY[k] - _center.y};
        const float len = d.Length();
        // A particle sitting on the centre has no direction, so it is sent along +x.
        d = len <= 0.0001f ? Vec2{1.f, 0.f} : d * (1.f / len);
        // Only particle 0 is exact: with offset 10 and speed 5 it is 25 pixels out after three
        // steps. The others keep their positions and get 0.94 to 1.04 of the speed, which gives
        // the ring some depth.
        if (i == 0) {
            _posX[k] = _center.x + d.x * offset;
            _posY[k] = _center.y + d.y * offset;
            _velX[k] = d.x * speed;
            _velY[k] = d.y * speed;
        } else {
            const float kf = engine::Random::Range(0.94f, 1.04f);
            _velX[k] = d.x * speed * kf;
            _velY[k] = d.y * speed * kf;
        }
    }
}

void Shock::DrawStartFrame() {
    auto& positions = _rig.Mesh->Vertices();
    auto& colors = _rig.Mesh->Colors();
    const Color32 color = VfxMeshUtility::ToColor32(_startColor);
    for (int i = 0; i < _count; ++i) {
        const size_t k = Idx(i);
        VfxMeshUtility::WriteRotatedQuad(positions, colors, i, _posX[k], _posY[k], kStartHalfSize, kStartHalfSize,
                                         _baseAngle[k], color);
    }
    Upload();
}

// Blanks the quads past _count. Without it, a burst of 100 after one of 300 would still show the
// last 200 old quads.
void Shock::Upload() { VfxMeshUtility::ClearTrailingQuads(_rig.Mesh->Vertices(), _rig.Mesh->Colors(), _count, MaxParticleCapacity); }

bool Shock::StepTick() {
    if (!_isActive) return false;
    auto& positions = _rig.Mesh->Vertices();
    auto& colors = _rig.Mesh->Colors();
    bool allFinished = true;
    for (int i = 0; i < _count; ++i) {
        const size_t k = Idx(i);
        _posX[k] += _velX[k];
        _posY[k] += _velY[k];
        const float t = LifeProgress(_life[k], _maxLifetime);
        const Color32 color = VfxMeshUtility::ToColor32(ColorAt(_startColor, _endColor, t));
        const float half = HalfSizeAt(t);
        VfxMeshUtility::WriteRotatedQuad(positions, colors, i, _posX[k], _posY[k], half, half,
                                         _baseAngle[k] + kTurnOverLife * t, color);
        // Tested before the decrement, so a lifetime of 20 takes 21 steps, and the last one is
        // drawn at progress 1.
        if (_life[k] > 0) allFinished = false;
        _life[k] -= 1;
    }
    Upload();
    if (_onShockwaveUpdated) {
        const float dx = _posX[0] - _center.x;
        const float dy = _posY[0] - _center.y;
        // Passes the squared distance, so 25 pixels arrive as 625. It also runs on the final step,
        // before completion is reported.
        _onShockwaveUpdated(_center, dx * dx + dy * dy);
    }
    if (!allFinished) return true;
    // Recycle clears _onComplete, so the callback is taken out first. It runs on an already idle
    // component, and the object is destroyed only afterwards, so the pointer it receives is still
    // valid.
    Completed done = std::move(_onComplete);
    _onComplete = nullptr;
    Recycle();
    if (done) done(this);
    if (destroyOnComplete) engine::Destroy(GetGameObject());
    return false;
}

// Stops and hides the burst without calling the completion callback, and drops a waiting probe
// too. Particle data, count and centre stay readable until the next play.
void Shock::Recycle() {
    _onShockwaveUpdated = nullptr;
    _onComplete = nullptr;
    _hasPendingProbe = false;
    _pendingProbeSpeed = 0.f;
    _pendingInitOffset = 0.f;
    _isActive = false;
    _speedMultiplier = 1.f;
    if (engine::MeshRenderer* r = _rig.Renderer.Get()) r->SetEnabled(false);
}

}  // namespace gv
