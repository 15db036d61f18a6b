#pragma once
// The expanding particle ring of the large spell explosions (fire rain impacts, the meteor, the ice
// and death ultimates): up to 300 additive quads fly outward, fade from a start to an end colour,
// shrink and turn, and all die together after a fixed number of ticks. A preset also flashes a
// school-coloured point light and lays a spell-impact rune circle under the blast. When the
// simulation hands over its damage ring, the first particle rides exactly on the ring's front.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "vfx/VfxMeshUtility.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace gv {

class ExplosionShockwaveVFX : public engine::Component {
public:
    enum class Preset : int { FireRain = 0, Meteor = 1, SoulOfIce = 2, DeathSpirit = 3 };

    // One row of the preset table: the ring, then its light, shake and rune circle.
    struct PresetRow {
        int Particles = 0;
        int LifeTicks = 0;
        float SpeedFactor = 1.f;
        engine::Color StartColor;
        engine::Color EndColor;
        int School = 1;
        float LightRadius = 0.f;
        float LightIntensity = 0.f;
        float LightSeconds = 0.f;
        float Trauma = 0.f;
        float DecalRadius = 0.f;
    };

    using ShockwaveUpdated = std::function<void(engine::Vec2 center, float frontDistanceSq)>;
    using Completed = std::function<void(ExplosionShockwaveVFX*)>;

    static constexpr int MaxParticleCapacity = 300;
    static constexpr int FireRainCount = 100;
    static constexpr int UltimateCount = 300;
    static constexpr int FireRainLifeTicks = 20;
    static constexpr int UltimateLifeTicks = 60;
    static constexpr float ParticleSize = 50.f;
    static constexpr float BaseRadius = 10.f;
    static constexpr float BaseSpeed = 10.f;

    // Settings (template values).
    std::shared_ptr<engine::Material> additiveMaterial;
    std::shared_ptr<engine::Texture> fireExplosionTexture;
    std::shared_ptr<engine::Texture> iceExplosionTexture;
    std::shared_ptr<engine::Texture> deathExplosionTexture;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 20;
    bool autoStepInFixedStep = true;
    bool destroyOnComplete = false;

    // Numeric rules.
    static bool TryGetPresetRow(int preset, PresetRow& row);
    // Progress of a particle with `life` ticks left of `maxLife` (before this tick's decrement).
    static float LifeProgress(int life, int maxLife);
    static float HalfSizeAt(float t) { return 0.5f * ParticleSize * (0.86f - 0.38f * t); }
    static engine::Color ColorAt(engine::Color start, engine::Color end, float t);

    void PlayPreset(Preset preset, engine::Vec2 centerWorld, ShockwaveUpdated onShockwaveUpdated = nullptr,
                    Completed onComplete = nullptr, std::shared_ptr<engine::Texture> overrideTexture = nullptr);
    void PlayCustom(engine::Vec2 centerWorld, int particleCount, int maxLifetimeTicks, float speedMult,
                    engine::Color startColor, engine::Color endColor, std::shared_ptr<engine::Texture> texture,
                    ShockwaveUpdated onShockwaveUpdated = nullptr, Completed onComplete = nullptr);
    void SetDeterministicProbe(float probeSpeedPxPerTick, float initOffsetPx);
    bool StepTick();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }
    void Recycle();

    bool IsActive() const { return _isActive; }
    engine::Vec2 Center() const { return _center; }
    float SpeedMultiplier() const { return _speedMultiplier; }
    int ParticleCount() const { return _count; }
    int MaxLifetime() const { return _maxLifetime; }
    engine::Vec2 ParticlePosition(int i) const { return {_posX[Idx(i)], _posY[Idx(i)]}; }
    engine::Vec2 ParticleVelocity(int i) const { return {_velX[Idx(i)], _velY[Idx(i)]}; }
    int ParticleLife(int i) const { return _life[Idx(i)]; }
    engine::MeshRenderer* Renderer() const { return _rig.Renderer.Get(); }
    const engine::Mesh* Mesh() const { return _rig.Mesh.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static size_t Idx(int i) { return static_cast<size_t>(i); }
    void EnsureSetup();
    void TriggerShockwaveAtmosphere(const PresetRow& row);
    void ApplyProbe(float speed, float offset);
    void DrawStartFrame();
    void Upload();

    VfxMeshRig _rig;
    engine::MaterialPropertyBlock _block;
    std::array<float, MaxParticleCapacity> _posX{}, _posY{}, _velX{}, _velY{}, _baseAngle{};
    std::array<int, MaxParticleCapacity> _life{};
    engine::Vec2 _center{};
    int _count = 0;
    int _maxLifetime = 1;
    float _speedMultiplier = 1.f;
    engine::Color _startColor;
    engine::Color _endColor;
    bool _isActive = false;
    bool _hasPendingProbe = false;
    float _pendingProbeSpeed = 0.f;
    float _pendingInitOffset = 0.f;
    ShockwaveUpdated _onShockwaveUpdated;
    Completed _onComplete;
};

}  // namespace gv
