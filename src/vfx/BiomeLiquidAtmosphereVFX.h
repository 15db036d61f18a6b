#pragma once
// Brings a map's liquid tiles to life: over every lava tile a slow heat pulse and rising embers, over
// every oasis pool widening ripples and brief sparkles. At most 140 particles over at most 32 tiles,
// drawn as additive quads of one dynamic mesh on a two-cell atlas; each particle is reborn at its own
// tile with its own kind, so the count stays constant.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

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

enum class LiquidParticleKind : uint8_t { LavaEmber = 0, LavaHeatPulse = 1, OasisRipple = 2, OasisSparkle = 3 };

struct LiquidAnchor {
    engine::Vec2 Center{};
    float HalfWidth = 0.f;
    float HalfHeight = 0.f;
    bool IsOasis = false;
    constexpr LiquidAnchor() = default;
    constexpr LiquidAnchor(engine::Vec2 center, float halfWidth, float halfHeight, bool isOasis)
        : Center(center), HalfWidth(halfWidth), HalfHeight(halfHeight), IsOasis(isOasis) {}
};

struct LiquidParticleData {
    int AnchorIndex = 0;
    LiquidParticleKind Kind = LiquidParticleKind::LavaEmber;
    float X = 0.f, Y = 0.f, Vx = 0.f, Vy = 0.f;
    float Age = 0.f, Lifetime = 0.f;
    float StartSize = 0.f, EndSize = 0.f;
    float Phase = 0.f, SwayAmp = 0.f, SwayFreq = 0.f;
    float MaxAlpha = 0.f;
    engine::Color StartColor{}, EndColor{};
};

// The drawn shape of a particle at life fraction t.
struct LiquidQuadShape {
    float HalfWidth, HalfHeight, Envelope;
};

class BiomeLiquidAtmosphereVFX : public engine::Component {
public:
    static constexpr int MaxParticles = 140;
    static constexpr int MaxAnchors = 32;

    std::string sortingLayerName = "GroundEffects";
    int sortingOrder = 18;

    static BiomeLiquidAtmosphereVFX* EnsureInScene(engine::GameObject* parent);
    // Particles each of n anchors is given before the 140 cap.
    static int ParticlesPerAnchor(int anchorCount);
    static LiquidParticleKind KindFor(bool isOasis, int indexInAnchor);
    static LiquidQuadShape ShapeAt(const LiquidParticleData& p, float t);

    void ConfigureAnchors(std::span<const LiquidAnchor> anchors);
    void StepSimulation(float dt);
    void Clear();
    void SetExternalSimulationStepping(bool enabled) { _useExternalSimulationStep = enabled; }
    void SetPaused(bool paused) { _isPaused = paused; }

    int AnchorCount() const { return _anchorCount; }
    int ActiveParticleCount() const { return _activeCount; }
    const LiquidParticleData& Particle(int index) const { return _particles[static_cast<size_t>(index)]; }
    engine::MeshRenderer* Renderer() const { return _meshRenderer.Get(); }
    const std::shared_ptr<engine::Mesh>& ParticleMesh() const { return _mesh; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EnsureInitialized();
    void InitParticle(LiquidParticleData& p, int anchorIndex, LiquidParticleKind kind, bool randomProgress);
    void RebuildMesh();

    engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<engine::Mesh> _mesh;
    std::shared_ptr<engine::Material> _runtimeMaterial;
    engine::MaterialPropertyBlock _propBlock;
    std::array<LiquidParticleData, MaxParticles> _particles{};
    std::array<LiquidAnchor, MaxAnchors> _anchors{};
    int _anchorCount = 0;
    int _activeCount = 0;
    bool _isPaused = false;
    bool _useExternalSimulationStep = false;
    bool _initialized = false;
};

}  // namespace gv
