#pragma once
// Slow ambient motes that give each biome its air: fireflies, desert dust, lava embers, a three-layer
// snowstorm, spirit wisps or school-coloured motes. Up to 150 additive quads of one dynamic mesh drift
// with a sine sway, flicker and wrap around a box a little larger than the view, so the count stays
// fixed while a preset is shown.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace gv {

enum class BiomeAmbientPreset : int {
    None = 0,
    Act1Fireflies = 1,
    Act2DesertDust = 2,
    Act3LavaEmbers = 3,
    TrialSnowstorm = 4,
    TrialSpiritWisps = 5,
    TrialChaosMotes = 6,
};

struct AmbientParticleData {
    float X = 0.f, Y = 0.f;
    float Vx = 0.f, Vy = 0.f;
    float Size = 0.f;
    float Phase = 0.f;
    float Freq = 0.f;
    float SwayAmp = 0.f;
    float BaseAlpha = 0.f;
    engine::Color Tint{};
    int Layer = 0;
};

// The seeding ranges of one preset (one snowstorm layer), as uniform ranges.
struct AmbientSeedRanges {
    float VxMin, VxMax, VyMin, VyMax, SizeMin, SizeMax, FreqMin, FreqMax, SwayMin, SwayMax, AlphaMin, AlphaMax;
};

class AmbientBiomeParticlesVFX : public engine::Component {
public:
    static constexpr int MaxParticles = 150;

    std::shared_ptr<engine::Material> additiveMaterial;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 40;
    float minX = -30.f, maxX = 510.f;
    float minY = -80.f, maxY = 880.f;

    static AmbientBiomeParticlesVFX* EnsureInScene(engine::GameObject* parent);
    static BiomeAmbientPreset ResolvePresetFromLevelId(std::string_view levelId);
    // Particles shown by a preset; 0 for None and values outside the table.
    static int ParticleCountFor(BiomeAmbientPreset preset);
    // Ranges of a preset for particle `index` (the snowstorm's layer follows the index).
    static AmbientSeedRanges SeedRangesFor(BiomeAmbientPreset preset, int index);
    static int SnowLayerFor(int index) { return index < 45 ? 0 : (index < 90 ? 1 : 2); }
    // Flicker of a non-snow mote: 0.55 sin(1.4 phase) + 0.45.
    static float FlickerFor(BiomeAmbientPreset preset, float phase);

    void SetPresetForLevelId(std::string_view levelId);
    void SetPreset(BiomeAmbientPreset preset);
    void StepSimulation(float dt);
    void Clear();
    void SetExternalSimulationStepping(bool enabled) { _useExternalSimulationStep = enabled; }
    void SetPaused(bool paused) { _isPaused = paused; }

    BiomeAmbientPreset CurrentPreset() const { return _preset; }
    int ActiveParticleCount() const { return _activeCount; }
    bool UseExternalSimulationStep() const { return _useExternalSimulationStep; }
    const AmbientParticleData& Particle(int index) const { return _particles[static_cast<size_t>(index)]; }
    engine::MeshRenderer* Renderer() const { return _meshRenderer.Get(); }
    const std::shared_ptr<engine::Mesh>& ParticleMesh() const { return _mesh; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EnsureInitialized();
    void StepParticles(float dt);
    void InitParticle(AmbientParticleData& p, int index, BiomeAmbientPreset preset, bool randomHeight);
    void RebuildMesh();

    engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<engine::Mesh> _mesh;
    std::shared_ptr<engine::Material> _runtimeMaterial;
    engine::MaterialPropertyBlock _propBlock;
    std::array<AmbientParticleData, MaxParticles> _particles{};
    BiomeAmbientPreset _preset = BiomeAmbientPreset::None;
    int _activeCount = 0;
    bool _isPaused = false;
    bool _useExternalSimulationStep = false;
    bool _initialized = false;
};

}  // namespace gv
