/*
 * Flies a burst of motes from a kill to a pylon and reports when all are there. Launch scatters
 * the motes, fixes each one's velocity and start distance, and stores the callback. StepTick moves
 * them in straight lines, while RebuildMesh adds the sideways arc only to what is drawn. On the
 * first tick in which no mote moves, the siphon hides, pulses the pylon and calls back.
 */
#include "vfx/ManaRestoreSiphonVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Vec2;
using Siphon = ManaRestoreSiphonVFX;

}  // namespace

// An origin at exactly 240 goes left, the same rule Launch uses for _targetIsRightPylon; the two
// must agree or the wrong sword would pulse.
Vec2 Siphon::TargetPylon(float originX) {
    return originX > 240.f ? Vec2{MagicFieldParticleBar::EndRightX, MagicFieldParticleBar::SwordY}
                           : Vec2{MagicFieldParticleBar::EndLeftX, MagicFieldParticleBar::SwordY};
}

// With 50 of 200 left the progress is 0.75. A distance above the initial one counts as 0, and
// initialDistance must not be 0, which Launch ensures with its floor of 1.
float Siphon::FlightProgress(float distance, float initialDistance) {
    return 1.f - std::min(distance / initialDistance, 1.f);
}

void Siphon::Awake() {
    EnsureSetup();
    // The scene's mana bar, looked for once when the siphon is made (in battle the bar is there
    // before the first kill): a search on every arrival would cost a scene walk each time.
    _manaBar = engine::FindObjectOfType<MagicFieldParticleBar>();
}

void Siphon::FixedUpdate() {
    if (autoStepInFixedStep && _isActive) StepTick();
}

void Siphon::OnDestroy() {
    VfxMeshUtility::TearDownMeshRig(_rig);
}

void Siphon::EnsureSetup() {
    // The renderer stays as the object has it; the collapsed quads draw nothing until a launch.
    VfxMeshUtility::SetUpQuadMeshRig(*GetGameObject(),
                                     {"ManaRestoreSiphonMesh", ParticleCount, additiveMaterial,
                                      VfxMeshUtility::GetFallbackSparkTexture(), sortingLayerName, sortingOrder,
                                      false},
                                     _rig);
}

void Siphon::Launch(Vec2 originWorld, float manaAmount, std::shared_ptr<engine::Texture> schoolParticleTexture,
                    Arrived onArrive) {
    EnsureSetup();
    // The quads are written in world coordinates, so the object has to sit at the origin.
    GetTransform()->SetPosition({0.f, 0.f, 0.f});
    // A launch during a flight restarts all motes and replaces the earlier callback, which is then
    // not called.
    _onArrive = std::move(onArrive);
    _manaAmount = manaAmount;
    const Vec2 target = TargetPylon(originWorld.x);
    _targetX = target.x;
    _targetY = target.y;
    _targetIsRightPylon = originWorld.x > 240.f;
    _isActive = true;
    VfxMeshUtility::ApplyTextureToPropertyBlock(
        _rig.Renderer.Get(), _block, schoolParticleTexture ? schoolParticleTexture : VfxMeshUtility::GetFallbackSparkTexture());
    for (int i = 0; i < ParticleCount; ++i) {
        const size_t k = Idx(i);
        const float r1 = engine::Random::Value();
        const float r2 = engine::Random::Value();
        // Spreads the start by up to 20 to each side: a random value of 0 gives -20, 0.5 gives 0.
        _posX[k] = originWorld.x + 2.f * SpawnJitterHalf * r1 - SpawnJitterHalf;
        _posY[k] = originWorld.y + 2.f * SpawnJitterHalf * r2 - SpawnJitterHalf;
        const Vec2 d{_targetX - _posX[k], _targetY - _posY[k]};
        const float len = d.Length();
        _initialDistance[k] = std::max(len, 1.f);
        _arcSide[k] = i % 2 == 0 ? 1.f : -1.f;
        _arcAmp[k] = engine::Random::Range(10.f, 26.f);
        // A mote that starts on the target has no direction; zero velocity avoids dividing by
        // zero.
        if (len <= 0.0001f) {
            _velX[k] = _velY[k] = 0.f;
        } else {
            _velX[k] = SpeedPerTick * d.x / len;
            _velY[k] = SpeedPerTick * d.y / len;
        }
    }
    _rig.Renderer->SetEnabled(true);
    RebuildMesh();
}

bool Siphon::StepTick() {
    if (!_isActive) return false;
    bool moved = false;
    for (int i = 0; i < ParticleCount; ++i) {
        const size_t k = Idx(i);
        const float dx = _targetX - _posX[k];
        const float dy = _targetY - _posY[k];
        // Each step is as long as the arrival radius, so a mote cannot overshoot: from 130 away it
        // goes 110, 90, 70, 50, 30, 10 and stops there, waiting for the others.
        if (dx * dx + dy * dy > ArrivalRadiusSq) {
            _posX[k] += _velX[k];
            _posY[k] += _velY[k];
            moved = true;
        }
    }
    if (moved) {
        RebuildMesh();
        return true;
    }
    _isActive = false;
    _rig.Renderer->SetEnabled(false);
    TriggerPylonArrivalPulse();
    // The callback is moved out and the member emptied before the call, so a Launch made inside it
    // can store a new callback without losing it.
    Arrived done = std::move(_onArrive);
    _onArrive = nullptr;
    if (done) done(_manaAmount);
    if (destroyOnComplete) engine::Destroy(GetGameObject());
    return false;
}

void Siphon::RebuildMesh() {
    auto& positions = _rig.Mesh->Vertices();
    auto& colors = _rig.Mesh->Colors();
    const Color32 white{255, 255, 255, 255};
    for (int i = 0; i < ParticleCount; ++i) {
        const size_t k = Idx(i);
        const float dist = std::hypot(_targetX - _posX[k], _targetY - _posY[k]);
        const float p = FlightProgress(dist, _initialDistance[k]);
        // The offset is 0 at the start and largest halfway: an amplitude of 20 gives 20 at
        // progress 0.5 and about 6 at 0.9.
        const float o = std::sin(std::numbers::pi_v<float> * p) * _arcAmp[k] * _arcSide[k];
        // The left normal of the flight direction.
        const float nx = -_velY[k] / SpeedPerTick;
        const float ny = _velX[k] / SpeedPerTick;
        VfxMeshUtility::WriteQuad(positions, colors, i, _posX[k] + nx * o, _posY[k] + ny * o, HalfSizeAt(p), white);
    }
}

// The bar's pulse is preferred; a light at the pylon stands in only when there is no bar and a
// lighting manager is active.
void Siphon::TriggerPylonArrivalPulse() {
    if (MagicFieldParticleBar* bar = _manaBar.Get()) {
        bar->TriggerPylonPulse(_targetIsRightPylon);
        return;
    }
    if (CombatLightingManager* lights = CombatLightingManager::Active())
        lights->AcquireLight({_targetX, _targetY}, {0.55f, 0.9f, 1.f, 1.f}, 110.f, 1.25f, 0.22f, 0.25f);
}

}  // namespace gv
