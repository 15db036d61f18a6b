#pragma once
// The channelled stream of the fire and ice schools: soft additive blobs leave the sling pocket
// along the aim, slow down, spread, grow and fade over 37 ticks, lit by one anchor light that
// follows the stream. It spawns until its owner ends it, then drains. Two gameplay hooks: a mana
// consumer asked before each birth and a hit query asked for every live particle every tick.
// Live particles sit in one contiguous window of a fixed array, moved down only when it runs out.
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

class NapalmVFX : public engine::Component {
public:
    enum class StreamType : int { Fire = 1, Ice = 2 };
    using ParticleHitQuery = std::function<int(engine::Vec2 center, float hitRadius, int currentHits, int maxHits)>;
    using ManaConsumer = std::function<bool(float cost)>;
    using Completed = std::function<void(NapalmVFX*)>;

    struct Particle {
        float X = 0.f, Y = 0.f;
        float SpeedX = 0.f, SpeedY = 0.f;
        float StartSpeedX = 0.f, StartSpeedY = 0.f;
        float EndSpeedX = 0.f, EndSpeedY = 0.f;
        float Spin = 0.f;
        int Life = 0;
        int Hits = 0;
        engine::Color StartColor, EndColor, Color;
    };

    static constexpr int MaxParticles = 300;
    static constexpr int MaxLifetimeTicks = 37;
    static constexpr float ParticleSize = 128.f;
    static constexpr float ParticleHalfSize = 64.f;
    static constexpr float FlameNoise = 0.5f;
    static constexpr float MaxSpeedClamp = 30.f;
    static constexpr float SpawnRangeX = 4.8f;
    static constexpr float SpawnRangeY = 8.f;
    static constexpr int ElementalHitCap = 15;

    // Settings (template values).
    std::shared_ptr<engine::Material> additiveMaterial;
    std::shared_ptr<engine::Texture> fireTexture;
    std::shared_ptr<engine::Texture> iceTexture;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 20;
    bool autoStepInFixedStep = true;
    bool destroyOnComplete = false;

    // Numeric rules.
    static float ClampSpeed(float speed) { return speed < 0.5f ? 0.5f : (speed > MaxSpeedClamp ? MaxSpeedClamp : speed); }
    static float SpawnRateFor(float speed) { return 24.f / ClampSpeed(speed); }
    static float HalfSizeAt(int lifeAfterStep);
    static bool IsDrawable(float x, float y) { return x > -64.f && x < 544.f && y > -64.f && y < 864.f; }
    static bool IsQueryable(float x, float y) { return x >= -64.f && x <= 544.f && y <= 864.f; }

    void BeginStream(StreamType streamType, engine::Vec2 originWorld, float speed, float angleDeg,
                     float manaCostPerParticle, bool isElementalMode, ManaConsumer tryConsumeMana = nullptr,
                     ParticleHitQuery onParticleHitQuery = nullptr, Completed onComplete = nullptr,
                     std::shared_ptr<engine::Texture> overrideTexture = nullptr);
    void UpdateAim(float speed, float angleDeg);
    void SetOrigin(engine::Vec2 originWorld);
    void EndSpawn() { _enabledSpawn = false; }
    bool StepTick();
    void Recycle();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    bool IsActive() const { return _isActive; }
    bool IsSpawning() const { return _enabledSpawn; }
    int ActiveParticleCount() const { return _count; }
    int WindowStart() const { return _stPoint; }
    float SpawnRate() const { return _spawnRate; }
    engine::Vec2 EmitSpeed() const { return {_emitSpeedX, _emitSpeedY}; }
    // The i-th live particle, oldest first.
    const Particle& LiveParticle(int i) const { return _particles[static_cast<size_t>(_stPoint + i)]; }
    int DrawnQuadCount() const { return _drawnQuads; }
    int StreamLightHandle() const { return _streamLightHandle; }
    engine::MeshRenderer* Renderer() const { return _rig.Renderer.Get(); }
    const engine::Mesh* Mesh() const { return _rig.Mesh.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureSetup();
    void CheckAndSpawn();
    void InitParticle(Particle& p);
    void MakeRoom();
    void UpdateStreamLight();
    void ReleaseStreamLight();
    void RebuildMesh();

    VfxMeshRig _rig;
    engine::MaterialPropertyBlock _block;
    std::array<Particle, MaxParticles> _particles{};
    float _spawnCenterX = 0.f, _spawnCenterY = 0.f;
    float _emitSpeedX = 0.f, _emitSpeedY = 0.f;
    float _spawnRate = 2.f;
    float _spawnCounter = 0.f;
    engine::Color _defaultStartColor;
    engine::Color _defaultEndColor;
    float _manaCostPerParticle = 0.f;
    bool _isElementalMode = false;
    bool _enabledSpawn = false;
    bool _isActive = false;
    StreamType _streamType = StreamType::Fire;
    int _stPoint = 0;
    int _count = 0;
    int _streamLightHandle = -1;
    int _drawnQuads = 0;
    ManaConsumer _tryConsumeMana;
    ParticleHitQuery _onParticleHitQuery;
    Completed _onComplete;
};

}  // namespace gv
