/*
 * Simulates particles tied to liquid tiles and writes them as quads into one preallocated mesh.
 * ConfigureAnchors copies the tiles, hands out the particles and builds the first mesh. After that
 * Update, or an outside caller, drives StepSimulation, which ages and moves the particles,
 * restarts expired ones and ends in RebuildMesh. Particles refer to their tile by index and read
 * it again at each rebirth, so the anchor array and the particles must be replaced together.
 */
#include "vfx/BiomeLiquidAtmosphereVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using Kind = LiquidParticleKind;
constexpr float kPi = std::numbers::pi_v<float>;

float U(float a, float b) { return engine::Random::Range(a, b); }

}  // namespace

// Reuses a component that is already there; parent matters only when a new object has to be
// created.
BiomeLiquidAtmosphereVFX* BiomeLiquidAtmosphereVFX::EnsureInScene(engine::GameObject* parent) {
    if (auto* found = engine::FindObjectOfType<BiomeLiquidAtmosphereVFX>()) return found;
    return engine::GameObject::Create("BiomeLiquidAtmosphereVFX", parent)->AddComponent<BiomeLiquidAtmosphereVFX>();
}

// Up to 10 anchors get 14 particles each, and 11 get 140 / 11 = 12. At 28 the division gives
// exactly 5, and beyond that the share is held at 5 instead of dropping to 4. The total can then
// exceed the pool (29 * 5 = 145), so the caller must cap it.
int BiomeLiquidAtmosphereVFX::ParticlesPerAnchor(int anchorCount) {
    if (anchorCount <= 0) return 0;
    if (anchorCount > 28) return 5;
    return std::min(14, MaxParticles / anchorCount);
}

// The lava pulse sits at index 0, so a lava tile with any particles has exactly one. An oasis tile
// with 5 gets ripples at 0, 2 and 4 and sparkles at 1 and 3.
LiquidParticleKind BiomeLiquidAtmosphereVFX::KindFor(bool isOasis, int indexInAnchor) {
    if (isOasis) return indexInAnchor % 2 == 0 ? Kind::OasisRipple : Kind::OasisSparkle;
    return indexInAnchor == 0 ? Kind::LavaHeatPulse : Kind::LavaEmber;
}

// Expects t from 0 to 1. The two envelope branches meet at 1 when t is 0.22; at t = 0.61 the fall
// gives 0.5 to the power 1.35, about 0.39. The inner max keeps the base of pow from going negative
// through rounding, which would yield NaN.
LiquidQuadShape BiomeLiquidAtmosphereVFX::ShapeAt(const LiquidParticleData& p, float t) {
    // A quick rise and a long fall.
    float envelope = t < 0.22f ? t / 0.22f : std::pow(std::max(0.f, 1.f - (t - 0.22f) / 0.78f), 1.35f);
    const float span = p.EndSize - p.StartSize;
    switch (p.Kind) {
        case Kind::OasisSparkle: {
            // A sparkle ignores the shared envelope: it reaches EndSize and full alpha at half its
            // life, then shrinks back. At t = 0.25 the sine is 0.707, so the envelope is 0.5. The
            // clamp below absorbs a sine slightly under zero at t = 1.
            const float s = std::sin(kPi * t);
            const float size = p.StartSize + std::clamp(s, 0.f, 1.f) * span;
            return {size, size, s * s};
        }
        case Kind::OasisRipple: {
            // Fast at first, easing out; a flat ellipse on the water.
            const float w = p.StartSize + std::clamp(1.f - (1.f - t) * (1.f - t), 0.f, 1.f) * span;
            // Half way through its life a ripple has done three quarters of its growth, 1 - 0.5 *
            // 0.5 = 0.75.
            return {w, 0.46f * w, envelope};
        }
        // Both lava kinds change size linearly. Embers have a negative span and shrink, while heat
        // pulses grow.
        default: {
            const float size = p.StartSize + t * span;
            return {size, size, envelope};
        }
    }
}

void BiomeLiquidAtmosphereVFX::Awake() { EnsureInitialized(); }

// The renderer may have been on the object before this component, so it is detached from the mesh
// and material first. A material that someone else has since assigned is left in place.
void BiomeLiquidAtmosphereVFX::OnDestroy() {
    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        renderer->mesh = nullptr;
        if (_runtimeMaterial && renderer->sharedMaterial() == _runtimeMaterial) renderer->SetSharedMaterial(nullptr);
    }
    _mesh.reset();
    _runtimeMaterial.reset();
}

// Runs once, from whichever of Awake and ConfigureAnchors comes first, so anchors can be set
// before Awake.
void BiomeLiquidAtmosphereVFX::EnsureInitialized() {
    if (_initialized) return;
    _initialized = true;
    engine::GameObject* go = GetGameObject();
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    _meshRenderer = renderer != nullptr ? renderer : go->AddComponent<engine::MeshRenderer>();
    const auto& atlas = VfxMeshUtility::GetBiomeLiquidAtmosphereTexture();
    _runtimeMaterial = VfxMeshUtility::CreateAdditiveMaterial(atlas);
    _meshRenderer->SetSharedMaterial(_runtimeMaterial);
    VfxMeshUtility::ApplyTextureToPropertyBlock(_meshRenderer.Get(), _propBlock, atlas);
    _mesh = std::make_shared<engine::Mesh>();
    _mesh->name = "BiomeLiquidAtmosphereMesh";
    // Buffers are sized for the full pool, 140 * 4 = 560 vertices, and later rebuilds only
    // overwrite them. Unused quads start with zero area and clear colour.
    _mesh->Vertices().assign(static_cast<size_t>(MaxParticles) * 4, engine::Vec3{});
    _mesh->Colors().assign(static_cast<size_t>(MaxParticles) * 4, Color::Clear());
    _mesh->SetUVs(VfxMeshUtility::BuildQuadUVs(MaxParticles));
    _mesh->SetTriangles(VfxMeshUtility::BuildQuadTriangles(MaxParticles));
    _meshRenderer->mesh = _mesh;
    VfxMeshUtility::ConfigureSorting(_meshRenderer.Get(), sortingLayerName, sortingOrder);
    // Stays hidden until ConfigureAnchors has particles to show.
    _meshRenderer->SetEnabled(false);
}

// Replaces the whole previous setup. The anchors are copied, so the caller's span need not outlive
// the call; an empty span just hides the renderer.
void BiomeLiquidAtmosphereVFX::ConfigureAnchors(std::span<const LiquidAnchor> anchors) {
    EnsureInitialized();
    _anchorCount = 0;
    _activeCount = 0;
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (anchors.empty()) {
        if (renderer != nullptr) renderer->SetEnabled(false);
        return;
    }
    // Anchors past the array size are ignored.
    const int n = std::min(static_cast<int>(anchors.size()), MaxAnchors);
    for (int i = 0; i < n; ++i) _anchors[static_cast<size_t>(i)] = anchors[static_cast<size_t>(i)];
    _anchorCount = n;
    const int perAnchor = ParticlesPerAnchor(n);
    int given = 0;
    // Stops when the pool is used up. With 32 anchors at 5 each, the first 28 take all 140
    // particles and the last four get none, so the order of the span decides who is served.
    for (int a = 0; a < n && given < MaxParticles; ++a) {
        const int count = std::min(perAnchor, MaxParticles - given);
        for (int i = 0; i < count; ++i, ++given)
            InitParticle(_particles[static_cast<size_t>(given)], a, KindFor(_anchors[static_cast<size_t>(a)].IsOasis, i),
                         true);
    }
    _activeCount = given;
    if (renderer != nullptr && given > 0) renderer->SetEnabled(true);
    // Built at once so that the new particles show even while paused and no quads of the former
    // setup remain.
    RebuildMesh();
}

// Leaves the mesh data as it is, since the renderer is hidden and the next ConfigureAnchors
// rebuilds it. Also works before initialisation, when there is no renderer yet.
void BiomeLiquidAtmosphereVFX::Clear() {
    _anchorCount = 0;
    _activeCount = 0;
    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) renderer->SetEnabled(false);
}

void BiomeLiquidAtmosphereVFX::Update() {
    if (_useExternalSimulationStep || _isPaused || _activeCount <= 0) return;
    StepSimulation(std::min(engine::Time::DeltaTime(), 0.05f));
}

void BiomeLiquidAtmosphereVFX::StepSimulation(float dt) {
    // Written as a negated comparison so that NaN is rejected too; dt <= 0 would let it through.
    if (_isPaused || !(dt > 0.f)) return;
    // Repeats the cap from Update because outside callers come here directly. A step of 0.2
    // seconds advances the particles by only 0.05.
    dt = std::min(dt, 0.05f);
    if (_activeCount <= 0) return;
    for (int i = 0; i < _activeCount; ++i) {
        LiquidParticleData& p = _particles[static_cast<size_t>(i)];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            // The particle restarts at age 0, without the time left over, and first moves on the
            // next step.
            InitParticle(p, p.AnchorIndex, p.Kind, false);
            continue;
        }
        p.Phase += dt * p.SwayFreq;
        // Sway is added to the velocity, not the position, so the swing to each side is SwayAmp /
        // SwayFreq: 12 and 3 give 4 units.
        p.X += dt * (p.Vx + std::sin(p.Phase) * p.SwayAmp);
        p.Y += dt * p.Vy;
    }
    RebuildMesh();
}

// Overwrites every field, so a slot can change tile or kind without leftovers. anchorIndex must
// refer to an anchor already copied.
void BiomeLiquidAtmosphereVFX::InitParticle(LiquidParticleData& p, int anchorIndex, LiquidParticleKind kind,
                                            bool randomProgress) {
    const LiquidAnchor& a = _anchors[static_cast<size_t>(anchorIndex)];
    const float cx = a.Center.x, cy = a.Center.y, hw = a.HalfWidth, hh = a.HalfHeight;
    p.AnchorIndex = anchorIndex;
    p.Kind = kind;
    p.Phase = U(0.f, 2.f * kPi);
    switch (kind) {
        case Kind::LavaEmber:
            p.X = cx + U(-0.28f * hw, 0.28f * hw);
            p.Y = cy + U(-0.2f * hh, 0.18f * hh);
            p.Vx = U(-6.f, 6.f);
            p.Vy = U(16.f, 38.f);
            p.Lifetime = U(1.05f, 2.05f);
            p.StartSize = U(3.2f, 6.2f);
            p.EndSize = U(1.2f, 2.4f);
            p.SwayAmp = U(8.f, 18.f);
            p.SwayFreq = U(2.4f, 4.5f);
            p.MaxAlpha = U(0.55f, 0.88f);
            p.StartColor = {1.f, 0.86f, 0.36f, 1.f};
            p.EndColor = {0.95f, 0.26f, 0.04f, 1.f};
            break;
        case Kind::LavaHeatPulse:
            p.X = cx + U(-0.14f * hw, 0.14f * hw);
            p.Y = cy + U(-0.1f * hh, 0.1f * hh);
            p.Vx = U(-1.5f, 1.5f);
            p.Vy = U(3.f, 8.f);
            p.Lifetime = U(1.2f, 2.f);
            // Scales with the shorter half side: 64 by 64 gives 0.22 * 64 = 14.08, growing to
            // about 20.4. The clamp keeps very small or large tiles between 10 and 22.
            p.StartSize = std::clamp(0.22f * std::min(hw, hh), 10.f, 22.f);
            p.EndSize = 1.45f * p.StartSize;
            p.SwayAmp = 2.5f;
            p.SwayFreq = 1.4f;
            p.MaxAlpha = U(0.16f, 0.28f);
            p.StartColor = {1.f, 0.56f, 0.12f, 1.f};
            p.EndColor = {0.85f, 0.18f, 0.03f, 1.f};
            break;
        case Kind::OasisRipple:
            p.X = cx + U(-0.26f * hw, 0.26f * hw);
            p.Y = cy + U(-0.16f * hh, 0.14f * hh);
            p.Vx = U(1.5f, 4.f);
            p.Vy = U(0.4f, 1.8f);
            p.Lifetime = U(1.7f, 2.8f);
            p.StartSize = U(4.5f, 7.5f);
            p.EndSize = std::clamp(hw * U(0.22f, 0.34f), 16.f, 34.f);
            // Zero sway makes ripples drift in a straight line.
            p.SwayAmp = 0.f;
            p.SwayFreq = 0.f;
            p.MaxAlpha = U(0.2f, 0.34f);
            p.StartColor = {0.84f, 0.99f, 0.96f, 1.f};
            p.EndColor = {0.45f, 0.88f, 0.88f, 1.f};
            break;
        case Kind::OasisSparkle:
            p.X = cx + U(-0.28f * hw, 0.28f * hw);
            p.Y = cy + U(-0.16f * hh, 0.16f * hh);
            p.Vx = U(2.5f, 6.5f);
            p.Vy = U(0.5f, 2.5f);
            p.Lifetime = U(0.55f, 1.15f);
            p.StartSize = U(3.f, 5.5f);
            p.EndSize = U(5.5f, 9.5f);
            p.SwayAmp = 1.5f;
            p.SwayFreq = 2.f;
            p.MaxAlpha = U(0.42f, 0.78f);
            p.StartColor = {1.f, 0.98f, 0.86f, 1.f};
            p.EndColor = {0.82f, 0.98f, 0.98f, 1.f};
            break;
    }
    if (randomProgress) {
        // A fresh configuration starts mid-flow.
        p.Age = U(0.f, p.Lifetime);
        // Moves the particle to where its drift would have taken it: Vy 20 at age 1.5 puts it 30
        // units higher. Otherwise aged particles would all sit in the spawn area. Sway is left out
        // of this jump.
        p.X += p.Vx * p.Age;
        p.Y += p.Vy * p.Age;
    } else {
        p.Age = 0.f;
    }
}

void BiomeLiquidAtmosphereVFX::RebuildMesh() {
    if (!_mesh) return;
    auto& positions = _mesh->Vertices();
    auto& colors = _mesh->Colors();
    auto& uvs = _mesh->UVs();
    for (int i = 0; i < _activeCount; ++i) {
        const LiquidParticleData& p = _particles[static_cast<size_t>(i)];
        // The floor on the lifetime prevents a division by zero.
        const float t = std::clamp(p.Age / std::max(p.Lifetime, 0.01f), 0.f, 1.f);
        const LiquidQuadShape shape = ShapeAt(p, t);
        const Color& a = p.StartColor;
        const Color& b = p.EndColor;
        const Color32 c = VfxMeshUtility::ToColor32({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                                     a.b + (b.b - a.b) * t,
                                                     std::clamp(shape.Envelope * p.MaxAlpha, 0.f, 1.f)});
        VfxMeshUtility::WriteRotatedQuad(positions, colors, i, p.X, p.Y, shape.HalfWidth, shape.HalfHeight, 0.f, c);
        const bool ring = p.Kind == Kind::OasisRipple;
        // Ripples use the right half of the atlas, the other kinds the left. The 0.005 inset keeps
        // texture filtering from picking up the neighbouring cell.
        const float u0 = ring ? 0.505f : 0.005f;
        const float u1 = ring ? 0.995f : 0.495f;
        const size_t v = static_cast<size_t>(i) * 4;
        // Corners run left to right along v = 0, then along v = 1. This must agree with the vertex
        // order of the quad writer and the triangle list.
        uvs[v] = {u0, 0.f};
        uvs[v + 1] = {u1, 0.f};
        uvs[v + 2] = {u0, 1.f};
        uvs[v + 3] = {u1, 1.f};
    }
    // Blanks the slots that a larger earlier setup may have filled.
    VfxMeshUtility::ClearTrailingQuads(positions, colors, _activeCount, MaxParticles);
}

}  // namespace gv
