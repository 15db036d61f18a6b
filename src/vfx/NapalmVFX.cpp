/*
 * Drives a stream of fading blobs held in a fixed particle array and draws them as quads of one
 * mesh. BeginStream resets the state and stores the hooks, and StepTick does nothing until it has
 * run. Each step then moves and ages the live window, asks the hit query, spawns, refreshes the
 * light and rewrites the mesh. Once spawning has stopped and the last particle is gone, the step
 * recycles the stream and runs the completion hook. Particles join at the back with equal
 * lifetimes, so they expire from the front, and the window arithmetic depends on that order.
 */
#include "vfx/NapalmVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kSpinPerTick = 0.05f;
constexpr float kLeadPx = 22.f;
constexpr float kMinBirthY = 102.f;
// Highest window end at which a birth needs no shift: the newcomer then lands at index 298, inside
// the 300 slots.
constexpr int kWindowEnd = 298;

Color Lerp(Color s, Color e, float t) {
    return {s.r + (e.r - s.r) * t, s.g + (e.g - s.g) * t, s.b + (e.b - s.b) * t, s.a + (e.a - s.a) * t};
}

}  // namespace

// Grows linearly as life runs out: 22 at life 37, 44 at life 0. The clamp holds any other input to
// that range.
float NapalmVFX::HalfSizeAt(int lifeAfterStep) {
    const float u = std::clamp(1.f - static_cast<float>(lifeAfterStep) / MaxLifetimeTicks, 0.f, 1.f);
    return 22.f + 22.f * u;
}

void NapalmVFX::Awake() { EnsureSetup(); }

void NapalmVFX::FixedUpdate() {
    if (autoStepInFixedStep && _isActive) StepTick();
}

void NapalmVFX::OnDisable() { ReleaseStreamLight(); }

void NapalmVFX::OnDestroy() {
    ReleaseStreamLight();
    VfxMeshUtility::TearDownMeshRig(_rig);
}

// Awake and BeginStream both call this, so a stream begun before Awake still gets its mesh rig,
// and the early return keeps it from being built twice.
void NapalmVFX::EnsureSetup() {
    if (_rig.IsBuilt()) return;
    VfxMeshUtility::SetUpQuadMeshRig(*GetGameObject(),
                                     {"NapalmStreamMesh", MaxParticles, additiveMaterial,
                                      VfxMeshUtility::GetFallbackSoftCircleTexture(), sortingLayerName, sortingOrder},
                                     _rig);
}

void NapalmVFX::BeginStream(StreamType streamType, Vec2 originWorld, float speed, float angleDeg,
                            float manaCostPerParticle, bool isElementalMode, ManaConsumer tryConsumeMana,
                            ParticleHitQuery onParticleHitQuery, Completed onComplete,
                            std::shared_ptr<engine::Texture> overrideTexture) {
    EnsureSetup();
    // Vertices are written from world positions, so the object itself must sit at the origin or
    // the stream would be drawn offset.
    GetTransform()->SetPosition({0.f, 0.f, 0.f});
    _streamType = streamType;
    _spawnCenterX = originWorld.x;
    _spawnCenterY = originWorld.y;
    _manaCostPerParticle = manaCostPerParticle;
    _isElementalMode = isElementalMode;
    _tryConsumeMana = std::move(tryConsumeMana);
    _onParticleHitQuery = std::move(onParticleHitQuery);
    _onComplete = std::move(onComplete);
    // Emptying the window drops particles left from an earlier stream, whose completion hook was
    // replaced above without being called.
    _stPoint = _count = 0;
    _spawnCounter = 0.f;
    _enabledSpawn = true;
    _isActive = true;

    std::shared_ptr<engine::Texture> texture;
    if (streamType == StreamType::Fire) {
        _defaultStartColor = {1.f, 0.48f, 0.08f, 0.42f};
        _defaultEndColor = {0.95f, 0.14f, 0.02f, 0.f};
        texture = fireTexture;
    } else {
        _defaultStartColor = {0.14f, 0.78f, 1.f, 0.36f};
        _defaultEndColor = {0.04f, 0.44f, 0.96f, 0.f};
        texture = iceTexture;
    }
    if (overrideTexture) texture = std::move(overrideTexture);
    VfxMeshUtility::ApplyTextureToPropertyBlock(_rig.Renderer.Get(), _block,
                                                texture ? texture : VfxMeshUtility::GetFallbackSoftCircleTexture());
    UpdateAim(speed, angleDeg);
    _rig.Renderer->SetEnabled(true);
    RebuildMesh();
    UpdateStreamLight();
}

// Affects later births only; particles in flight keep their speeds. The clamp also keeps the spawn
// interval finite: speed 6 gives 24 / 6 = 4 ticks between batches, while speed 0 becomes 0.5 and
// gives 48.
void NapalmVFX::UpdateAim(float speed, float angleDeg) {
    const float s = ClampSpeed(speed);
    const float a = angleDeg * (std::numbers::pi_v<float> / 180.f);
    _emitSpeedX = s * std::cos(a);
    _emitSpeedY = s * std::sin(a);
    _spawnRate = 24.f / s;
}

void NapalmVFX::SetOrigin(Vec2 originWorld) {
    _spawnCenterX = originWorld.x;
    _spawnCenterY = originWorld.y;
}

bool NapalmVFX::StepTick() {
    if (!_isActive) return false;
    const int begin = _stPoint;
    // Both bounds are taken before the loop because deaths change _stPoint and _count while it
    // runs.
    const int end = _stPoint + _count;
    const int maxHits = _isElementalMode ? ElementalHitCap : -1;
    for (int i = begin; i < end; ++i) {
        Particle& p = _particles[static_cast<size_t>(i)];
        // t is 0 on the first step (Life 37) and 1 on the last (Life 0), after which Life drops to
        // -1 and the slot is released.
        const float t = 1.f - static_cast<float>(p.Life) / MaxLifetimeTicks;
        p.SpeedX = p.StartSpeedX + t * (p.EndSpeedX - p.StartSpeedX);
        p.SpeedY = p.StartSpeedY + t * (p.EndSpeedY - p.StartSpeedY);
        p.X += p.SpeedX;
        p.Y += p.SpeedY;
        p.Spin += kSpinPerTick;
        p.Color = Lerp(p.StartColor, p.EndColor, t);
        if (_onParticleHitQuery && IsQueryable(p.X, p.Y)) {
            // The hook receives the constant half size of 64, not the drawn 22 to 44. A cap of -1
            // is passed outside elemental mode.
            const int h = _onParticleHitQuery({p.X, p.Y}, ParticleHalfSize, p.Hits, maxHits);
            if (h > 0) {
                p.Hits += h;
                // Removing a particle from the middle would break the front-first order, so it
                // lives on. The start and end alphas are zeroed too, or the next Lerp would make
                // it visible again.
                if (_isElementalMode && p.Hits >= ElementalHitCap) {
                    p.StartColor.a = p.EndColor.a = p.Color.a = 0.f;  // spent: alive but unseen
                }
            }
        }
        p.Life -= 1;
        if (p.Life < 0) {
            _stPoint += 1;
            _count -= 1;
        }
    }
    if (_enabledSpawn) CheckAndSpawn();
    UpdateStreamLight();
    RebuildMesh();
    if (_enabledSpawn || _count > 0) return true;
    // Taken out before Recycle clears it and run afterwards, so a stream begun inside the callback
    // is not wiped by Recycle.
    Completed done = std::move(_onComplete);
    _onComplete = nullptr;
    Recycle();
    if (done) done(this);
    if (destroyOnComplete) engine::Destroy(GetGameObject());
    return false;
}

// Guarantees a free slot behind the window. With start 100 and count 199 the end is 299, so the
// particles slide down to index 0. If 299 particles already start at 0, the oldest is dropped and
// 298 remain.
void NapalmVFX::MakeRoom() {
    if (_stPoint + _count <= kWindowEnd) return;
    if (_stPoint > 0) {
        std::copy(_particles.begin() + _stPoint, _particles.begin() + _stPoint + _count, _particles.begin());
        _stPoint = 0;
    } else {
        std::copy(_particles.begin() + 1, _particles.begin() + _count, _particles.begin());
        _count -= 1;
    }
}

// Spawns at most one batch per tick and carries the remainder, so fractional intervals average
// out: at speed 10 the interval is 2.4 and batches come on ticks 3, 5 and 8.
void NapalmVFX::CheckAndSpawn() {
    _spawnCounter += 1.f;
    if (_spawnCounter < _spawnRate) return;
    _spawnCounter -= _spawnRate;
    const int n = engine::Random::Range(2, 4);
    for (int k = 0; k < n && _enabledSpawn; ++k) {
        MakeRoom();
        // Mana is asked per particle, so a batch can be cut short. One refusal ends spawning until
        // the next BeginStream, while live particles drain normally.
        if (_tryConsumeMana && !_tryConsumeMana(_manaCostPerParticle)) {
            _enabledSpawn = false;
            return;
        }
        InitParticle(_particles[static_cast<size_t>(_stPoint + _count)]);
        _count += 1;
    }
}

void NapalmVFX::InitParticle(Particle& p) {
    Vec2 d{_emitSpeedX, _emitSpeedY};
    if (d.SqrLength() <= 0.0001f) {
        d = {0.f, 1.f};
    } else {
        d = d * (1.f / d.Length());
    }
    const float r1 = engine::Random::Value();
    p.X = _spawnCenterX + kLeadPx * d.x + (2.f * r1 - 1.f) * SpawnRangeX;
    const float r2 = engine::Random::Value();
    // The floor applies before the jitter of 4 either way, so a birth can still lie as low as 98.
    p.Y = std::max(_spawnCenterY + kLeadPx * d.y, kMinBirthY) + (2.f * r2 - 1.f) * 4.f;
    const float r3 = engine::Random::Value();
    p.StartSpeedX = _emitSpeedX + (5.f * r3 - 2.5f) * 0.25f;
    p.StartSpeedY = _emitSpeedY;
    const float r4 = engine::Random::Value();
    // Sideways variation widens from 0.625 at the start to 2.5 at the end while the Y speed
    // halves, which makes the stream fan out.
    p.EndSpeedX = _emitSpeedX + (20.f * r4 - 10.f) * 0.25f;
    p.EndSpeedY = 0.5f * _emitSpeedY;
    p.SpeedX = p.StartSpeedX;
    p.SpeedY = p.StartSpeedY;
    p.Spin = engine::Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
    p.Life = MaxLifetimeTicks;
    p.Hits = 0;
    p.StartColor = _defaultStartColor;
    p.EndColor = _defaultEndColor;
    p.Color = _defaultStartColor;
}

// Places the light ten ticks of travel ahead of the origin. Once spawning stops, intensity follows
// the particle count: 15 left gives 15 / 30 = 0.5.
void NapalmVFX::UpdateStreamLight() {
    CombatLightingManager* lights = CombatLightingManager::Active();
    if (lights == nullptr) return;
    if (_isActive && (_enabledSpawn || _count > 0)) {
        const Vec2 pos{_spawnCenterX + 10.f * _emitSpeedX, _spawnCenterY + 10.f * _emitSpeedY};
        const Color color = _streamType == StreamType::Fire ? Color{1.f, 0.5f, 0.12f, 1.f} : Color{0.18f, 0.88f, 1.f, 1.f};
        const float intensity = _enabledSpawn ? 1.25f : std::clamp(static_cast<float>(_count) / 30.f, 0.f, 1.f);
        int slot = -1;
        if (_streamLightHandle >= 0 && lights->TryResolveHandle(_streamLightHandle, slot)) {
            lights->UpdateAnchorLight(_streamLightHandle, pos, color, 210.f, intensity);
        } else {
            _streamLightHandle = lights->AcquireAnchorLight(pos, color, 210.f, intensity, 0.16f, 14.f);
        }
    } else {
        ReleaseStreamLight();
    }
}

// Repeated calls do nothing more, since the handle becomes -1 even when no lighting manager is
// active.
void NapalmVFX::ReleaseStreamLight() {
    if (_streamLightHandle >= 0) {
        if (CombatLightingManager* lights = CombatLightingManager::Active()) lights->ReleaseAnchorLight(_streamLightHandle);
    }
    _streamLightHandle = -1;
}

void NapalmVFX::RebuildMesh() {
    auto& positions = _rig.Mesh->Vertices();
    auto& colors = _rig.Mesh->Colors();
    int quad = 0;
    for (int i = _stPoint; i < _stPoint + _count; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        // Particles outside the field go undrawn but stay alive. Quads are packed without gaps, so
        // clearing from the final count onward removes leftovers of the previous step.
        if (!IsDrawable(p.X, p.Y)) continue;
        const float half = HalfSizeAt(p.Life);
        VfxMeshUtility::WriteRotatedQuad(positions, colors, quad++, p.X, p.Y, half, half, p.Spin,
                                         VfxMeshUtility::ToColor32(p.Color));
    }
    _drawnQuads = quad;
    VfxMeshUtility::ClearTrailingQuads(positions, colors, quad, MaxParticles);
}

// Stops at once without running the completion hook; StepTick takes the hook out first when a
// stream ends by itself.
void NapalmVFX::Recycle() {
    _enabledSpawn = false;
    _isActive = false;
    _count = _stPoint = 0;
    _tryConsumeMana = nullptr;
    _onParticleHitQuery = nullptr;
    _onComplete = nullptr;
    ReleaseStreamLight();
    if (engine::MeshRenderer* r = _rig.Renderer.Get()) r->SetEnabled(false);
}

}  // namespace gv
