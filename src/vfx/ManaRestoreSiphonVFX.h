/*
 * Declares a component that is launched, stepped once per tick until it reports arrival, and can
 * then be launched again unless it destroys itself. The flight state lives in fixed arrays with
 * one entry per mote, so a launch needs no new storage for them.
 */
#pragma once
// The mana of a kill travelling home: ten small motes leave the kill, fly at 20 pixels per tick to
// the nearer sling pylon on gentle arcs that bend to alternating sides, and make the pylon pulse
// when the last one arrives.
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

class MagicFieldParticleBar;

class ManaRestoreSiphonVFX : public engine::Component {
public:
    using Arrived = std::function<void(float manaAmount)>;

    static constexpr int ParticleCount = 10;
    static constexpr float SpeedPerTick = 20.f;
    static constexpr float SpawnJitterHalf = 20.f;
    static constexpr float ArrivalRadius = 20.f;
    // Must stay the square of ArrivalRadius; comparing squares spares a root per mote and tick.
    static constexpr float ArrivalRadiusSq = 400.f;
    static constexpr float ParticleSize = 16.f;

    // Settings (template values).
    std::shared_ptr<engine::Material> additiveMaterial;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 10;
    bool autoStepInFixedStep = true;
    // When true, the whole game object goes after the callback has run, so the siphon serves a
    // single flight.
    bool destroyOnComplete = false;

    // Numeric rules.
    static engine::Vec2 TargetPylon(float originX);
    static float FlightProgress(float distance, float initialDistance);
    // Shrinks the mote on its way, from a half size of 8.8 at the start to 6.24 at progress 1.
    static float HalfSizeAt(float progress) { return 0.5f * ParticleSize * (1.1f - 0.32f * progress); }

    void Launch(engine::Vec2 originWorld, float manaAmount, std::shared_ptr<engine::Texture> schoolParticleTexture = nullptr,
                Arrived onArrive = nullptr);
    // Returns true while at least one mote moved, and false on the arriving tick and when idle.
    bool StepTick();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    bool IsActive() const { return _isActive; }
    engine::Vec2 Target() const { return {_targetX, _targetY}; }
    // Gives the point on the straight path, without the arc offset that is added for drawing.
    engine::Vec2 MotePosition(int i) const { return {_posX[Idx(i)], _posY[Idx(i)]}; }
    float MoteArcSide(int i) const { return _arcSide[Idx(i)]; }
    float MoteArcAmplitude(int i) const { return _arcAmp[Idx(i)]; }
    engine::MeshRenderer* Renderer() const { return _rig.Renderer.Get(); }
    const engine::Mesh* Mesh() const { return _rig.Mesh.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static size_t Idx(int i) { return static_cast<size_t>(i); }
    void EnsureSetup();
    void RebuildMesh();
    void TriggerPylonArrivalPulse();

    VfxMeshRig _rig;
    engine::MaterialPropertyBlock _block;
    // Per-mote state, written by Launch; only the positions change afterwards. Initial distances
    // are at least 1 and arc sides are 1 or -1.
    std::array<float, ParticleCount> _posX{}, _posY{}, _velX{}, _velY{}, _initialDistance{}, _arcSide{}, _arcAmp{};
    float _targetX = 0.f, _targetY = 0.f;
    float _manaAmount = 0.f;
    Arrived _onArrive;
    bool _isActive = false;
    bool _targetIsRightPylon = false;
    engine::Ref<MagicFieldParticleBar> _manaBar;
};

}  // namespace gv
