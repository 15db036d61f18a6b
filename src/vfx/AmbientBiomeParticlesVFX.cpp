/*
 * Keeps a fixed array of particles moving in world coordinates and redraws them as quads of one
 * mesh. SetPreset picks the texture and count and seeds the particles; after that StepParticles
 * moves them and RebuildMesh writes the result into the vertex and colour buffers. Steps come
 * either from Update with the frame time or from StepSimulation, and external stepping silences
 * Update so that the motes do not move twice. Pausing stops both paths, while Clear or the None
 * preset hides the renderer and sets the count to zero.
 */
#include "vfx/AmbientBiomeParticlesVFX.h"

#include <algorithm>
#include <cctype>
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
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// The casts to unsigned char are needed because std::tolower is undefined for negative char values
// other than EOF.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Alpha is fixed at 1 because a particle's opacity lives in BaseAlpha and is applied in
// RebuildMesh.
Color Lerp(Color a, Color b, float v) { return {a.r + (b.r - a.r) * v, a.g + (b.g - a.g) * v, a.b + (b.b - a.b) * v, 1.f}; }

float U(float a, float b) { return engine::Random::Range(a, b); }

}  // namespace

AmbientBiomeParticlesVFX* AmbientBiomeParticlesVFX::EnsureInScene(engine::GameObject* parent) {
    if (auto* found = engine::FindObjectOfType<AmbientBiomeParticlesVFX>()) return found;
    return engine::GameObject::Create("AmbientBiomeParticlesVFX", parent)->AddComponent<AmbientBiomeParticlesVFX>();
}

// Matches on the prefix without regard to case, so "CH_I2" gives the snowstorm and "v_3" the
// embers. An empty or unknown id falls back to the fireflies, never to None.
BiomeAmbientPreset AmbientBiomeParticlesVFX::ResolvePresetFromLevelId(std::string_view levelId) {
    if (levelId.empty()) return BiomeAmbientPreset::Act1Fireflies;
    if (StartsWithIgnoreCase(levelId, "ch_i")) return BiomeAmbientPreset::TrialSnowstorm;
    if (StartsWithIgnoreCase(levelId, "ch_f")) return BiomeAmbientPreset::Act3LavaEmbers;
    if (StartsWithIgnoreCase(levelId, "ch_d")) return BiomeAmbientPreset::TrialSpiritWisps;
    if (StartsWithIgnoreCase(levelId, "ch_u")) return BiomeAmbientPreset::TrialChaosMotes;
    if (StartsWithIgnoreCase(levelId, "a_")) return BiomeAmbientPreset::Act2DesertDust;
    if (StartsWithIgnoreCase(levelId, "v_")) return BiomeAmbientPreset::Act3LavaEmbers;
    return BiomeAmbientPreset::Act1Fireflies;
}

// Every count must stay within MaxParticles, since the particle array and the mesh buffers are
// sized by it and SetPreset does not check. The largest here is 126 of 150.
int AmbientBiomeParticlesVFX::ParticleCountFor(BiomeAmbientPreset preset) {
    switch (preset) {
        case BiomeAmbientPreset::Act1Fireflies: return 46;
        case BiomeAmbientPreset::Act2DesertDust: return 64;
        case BiomeAmbientPreset::Act3LavaEmbers: return 72;
        case BiomeAmbientPreset::TrialSnowstorm: return 126;
        case BiomeAmbientPreset::TrialSpiritWisps: return 54;
        case BiomeAmbientPreset::TrialChaosMotes: return 66;
        default: return 0;
    }
}

AmbientSeedRanges AmbientBiomeParticlesVFX::SeedRangesFor(BiomeAmbientPreset preset, int index) {
    switch (preset) {
        case BiomeAmbientPreset::Act1Fireflies: return {-10, 12, 6, 16, 7, 15, 1.4f, 3, 10, 24, 0.45f, 0.85f};
        case BiomeAmbientPreset::Act2DesertDust: return {16, 36, -8, 6, 6, 13, 1, 2.2f, 5, 12, 0.22f, 0.48f};
        case BiomeAmbientPreset::Act3LavaEmbers: return {-12, 14, 24, 58, 6, 13, 2.2f, 4.4f, 12, 28, 0.55f, 0.95f};
        case BiomeAmbientPreset::TrialSnowstorm:
            // Slow, middle and fast flakes, all falling toward the lower left; alpha fixed per layer.
            switch (SnowLayerFor(index)) {
                // With 126 flakes the layers hold 45, 45 and 36. The faster layers are also larger
                // and more opaque, so they read as nearer snow.
                case 0: return {-24, -14, -56, -38, 6, 9, 1.8f, 3.6f, 10, 10, 0.34f, 0.34f};
                case 1: return {-42, -24, -96, -68, 10, 14, 1.8f, 3.6f, 18, 18, 0.56f, 0.56f};
                default: return {-72, -45, -155, -112, 15, 20, 1.8f, 3.6f, 26, 26, 0.76f, 0.76f};
            }
        case BiomeAmbientPreset::TrialSpiritWisps: return {-8, 8, 14, 32, 8, 16, 1.6f, 3.1f, 14, 28, 0.4f, 0.78f};
        default: return {-14, 14, 10, 28, 7, 14, 1.8f, 3.4f, 12, 24, 0.42f, 0.82f};
    }
}

// The sine term takes the result from -0.1 to 1. RebuildMesh clamps the negative part to zero, so
// a mote goes fully dark for a moment in each cycle.
float AmbientBiomeParticlesVFX::FlickerFor(BiomeAmbientPreset preset, float phase) {
    if (preset == BiomeAmbientPreset::TrialSnowstorm) return 1.f;
    return 0.55f * std::sin(1.4f * phase) + 0.45f;
}

void AmbientBiomeParticlesVFX::Awake() { EnsureInitialized(); }

void AmbientBiomeParticlesVFX::OnDestroy() {
    // The renderer may have been on the object before this component and can outlive it, so it
    // must not keep the mesh. The material is detached only if it is the one made here; a supplied
    // additiveMaterial stays.
    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        renderer->mesh = nullptr;
        if (_runtimeMaterial && renderer->sharedMaterial() == _runtimeMaterial) renderer->SetSharedMaterial(nullptr);
    }
    _mesh.reset();
    _runtimeMaterial.reset();
}

void AmbientBiomeParticlesVFX::EnsureInitialized() {
    if (_initialized) return;
    _initialized = true;
    engine::GameObject* go = GetGameObject();
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    _meshRenderer = renderer != nullptr ? renderer : go->AddComponent<engine::MeshRenderer>();
    _mesh = std::make_shared<engine::Mesh>();
    _mesh->name = "AmbientBiomeParticlesMesh";
    // Buffers are sized once for 150 quads, 600 vertices, and start transparent. UVs and triangles
    // stay as set here; later only positions and colours are rewritten.
    _mesh->Vertices().assign(static_cast<size_t>(MaxParticles) * 4, engine::Vec3{});
    _mesh->Colors().assign(static_cast<size_t>(MaxParticles) * 4, Color::Clear());
    _mesh->SetUVs(VfxMeshUtility::BuildQuadUVs(MaxParticles));
    _mesh->SetTriangles(VfxMeshUtility::BuildQuadTriangles(MaxParticles));
    _meshRenderer->mesh = _mesh;
    if (additiveMaterial) {
        _meshRenderer->SetSharedMaterial(additiveMaterial);
    } else {
        _runtimeMaterial = VfxMeshUtility::CreateAdditiveMaterial(VfxMeshUtility::GetFallbackSoftCircleTexture());
        _meshRenderer->SetSharedMaterial(_runtimeMaterial);
    }
    VfxMeshUtility::ConfigureSorting(_meshRenderer.Get(), sortingLayerName, sortingOrder);
    _meshRenderer->SetEnabled(false);
}

void AmbientBiomeParticlesVFX::SetPresetForLevelId(std::string_view levelId) {
    SetPreset(ResolvePresetFromLevelId(levelId));
}

void AmbientBiomeParticlesVFX::SetPreset(BiomeAmbientPreset preset) {
    EnsureInitialized();
    _preset = preset;
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (preset == BiomeAmbientPreset::None) {
        _activeCount = 0;
        if (renderer != nullptr) renderer->SetEnabled(false);
        return;
    }
    // The texture goes through the property block, so switching between snowflake and soft circle
    // leaves the shared material untouched.
    VfxMeshUtility::ApplyTextureToPropertyBlock(renderer, _propBlock,
                                                preset == BiomeAmbientPreset::TrialSnowstorm
                                                    ? VfxMeshUtility::GetFallbackSnowflakeTexture()
                                                    : VfxMeshUtility::GetFallbackSoftCircleTexture());
    if (const int count = ParticleCountFor(preset); count > 0) _activeCount = count;
    for (int i = 0; i < _activeCount; ++i) InitParticle(_particles[static_cast<size_t>(i)], i, preset, true);
    if (renderer != nullptr) renderer->SetEnabled(true);
    // Drawn at once so that a paused effect shows the new preset without waiting for a step.
    RebuildMesh();
}

void AmbientBiomeParticlesVFX::Clear() {
    _preset = BiomeAmbientPreset::None;
    _activeCount = 0;
    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) renderer->SetEnabled(false);
}

void AmbientBiomeParticlesVFX::StepSimulation(float dt) {
    // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
    if (_isPaused || _preset == BiomeAmbientPreset::None || _activeCount <= 0 || !(dt > 0.f)) return;
    // A long step is cut to 0.05 s: after a 0.2 s stall the motes advance by 0.05 s and do not
    // jump.
    StepParticles(std::min(dt, 0.05f));
}

void AmbientBiomeParticlesVFX::Update() {
    if (_useExternalSimulationStep || _isPaused || _preset == BiomeAmbientPreset::None || _activeCount <= 0) return;
    const float dt = engine::Time::DeltaTime();
    if (dt > 0.f) StepParticles(std::min(dt, 0.05f));
}

void AmbientBiomeParticlesVFX::InitParticle(AmbientParticleData& p, int index, BiomeAmbientPreset preset,
                                            bool randomHeight) {
    p.X = U(minX, maxX);
    p.Y = randomHeight ? U(minY, maxY) : maxY;
    p.Phase = U(0.f, kTwoPi);
    p.Layer = 0;
    const AmbientSeedRanges r = SeedRangesFor(preset, index);
    p.Vx = U(r.VxMin, r.VxMax);
    p.Vy = U(r.VyMin, r.VyMax);
    p.Size = U(r.SizeMin, r.SizeMax);
    p.Freq = U(r.FreqMin, r.FreqMax);
    p.SwayAmp = U(r.SwayMin, r.SwayMax);
    p.BaseAlpha = U(r.AlphaMin, r.AlphaMax);
    const float v = std::clamp(engine::Random::Value(), 0.f, 1.f);
    switch (preset) {
        case BiomeAmbientPreset::Act1Fireflies: p.Tint = Lerp({1, 0.84f, 0.34f, 1}, {0.86f, 1, 0.56f, 1}, v); break;
        case BiomeAmbientPreset::Act2DesertDust: p.Tint = Lerp({1, 0.86f, 0.56f, 1}, {0.95f, 0.72f, 0.42f, 1}, v); break;
        case BiomeAmbientPreset::Act3LavaEmbers: p.Tint = Lerp({1, 0.42f, 0.08f, 1}, {1, 0.84f, 0.28f, 1}, v); break;
        case BiomeAmbientPreset::TrialSnowstorm:
            p.Tint = Lerp({0.84f, 0.96f, 1, 1}, {1, 1, 1, 1}, v);
            p.Layer = SnowLayerFor(index);
            break;
        case BiomeAmbientPreset::TrialSpiritWisps: p.Tint = Lerp({0.4f, 0.96f, 0.9f, 1}, {0.75f, 0.42f, 1, 1}, v); break;
        default:
            // Fire, ice and death motes alternate.
            p.Tint = VfxMeshUtility::GetSchoolHdrColor(index % 3 + 1, 0.95f, 1.f);
            break;
    }
    if (!randomHeight) {
        if (preset == BiomeAmbientPreset::Act3LavaEmbers || preset == BiomeAmbientPreset::TrialSpiritWisps) p.Y = minY;
        else if (preset == BiomeAmbientPreset::TrialSnowstorm) p.Y = maxY + U(0.f, 30.f);
    }
}

void AmbientBiomeParticlesVFX::StepParticles(float dt) {
    for (int i = 0; i < _activeCount; ++i) {
        AmbientParticleData& p = _particles[static_cast<size_t>(i)];
        p.Phase += p.Freq * dt;
        // Sway is added to the velocity, not the position, so its reach depends on the frequency:
        // SwayAmp 10 at Freq 2 swings about 10 / 2 = 5 units to each side.
        p.X += (p.Vx + std::sin(p.Phase) * p.SwayAmp) * dt;
        p.Y += p.Vy * dt;
        // Wrapping puts the particle exactly on the opposite edge and drops the overshoot: at x =
        // 512 with the default box it restarts at -30. Its speed, size and tint are kept, so
        // nothing is seeded again.
        if (p.X < minX) p.X = maxX;
        else if (p.X > maxX) p.X = minX;
        if (p.Y < minY) p.Y = maxY;
        else if (p.Y > maxY) p.Y = minY;
    }
    RebuildMesh();
}

void AmbientBiomeParticlesVFX::RebuildMesh() {
    if (!_mesh) return;
    auto& positions = _mesh->Vertices();
    auto& colors = _mesh->Colors();
    // Particles are stored in world coordinates, so the object's position is taken off to keep the
    // box in place wherever the object stands.
    const engine::Vec3 origin = GetGameObject()->GetTransform()->Position();
    const bool snow = _preset == BiomeAmbientPreset::TrialSnowstorm;
    for (int i = 0; i < _activeCount; ++i) {
        const AmbientParticleData& p = _particles[static_cast<size_t>(i)];
        const float alpha = std::clamp(FlickerFor(_preset, p.Phase) * p.BaseAlpha, 0.f, 1.f);
        const Color32 c = VfxMeshUtility::ToColor32({p.Tint.r, p.Tint.g, p.Tint.b, alpha});
        const float half = p.Size * 0.5f;
        if (snow)
            VfxMeshUtility::WriteRotatedQuad(positions, colors, i, p.X - origin.x, p.Y - origin.y, half, half,
                                             p.Phase * 0.65f, c);
        else
            VfxMeshUtility::WriteQuad(positions, colors, i, p.X - origin.x, p.Y - origin.y, half, c);
    }
    // Blanks quads a larger preset left behind: going from 126 flakes to 46 fireflies, quads 46 to
    // 125 would otherwise stay on screen.
    VfxMeshUtility::ClearTrailingQuads(positions, colors, _activeCount, MaxParticles);
}

}  // namespace gv
