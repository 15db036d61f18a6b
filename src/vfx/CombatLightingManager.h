#pragma once
// The one lighting component of a battle scene: it gives the scene's global 2D light a mood chosen
// from the level id (cooler in elemental battles, redder while a fire rain burns) and lends out a
// fixed pool of 14 point lights by integer handle. Transient lights flash and fade on their own;
// anchor lights stay, optionally pulsing, until their owner releases them. Effects reach it through
// Active() and never hold a light themselves. The same component owns the scene's post-processing
// volume (bloom, ACES, vignette) and the trauma-driven camera shake.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class Light2D;
class Volume;
class VolumeProfile;
}  // namespace engine

namespace gv {

enum class BiomeMood : int {
    Act1Emerald = 0,
    Act2Aurelia = 1,
    Act3Caldera = 2,
    TrialIce = 3,
    TrialFire = 4,
    TrialSpirit = 5,
    TrialChaos = 6,
};

struct PointLightSlot {
    engine::Ref<engine::Light2D> Light;
    bool InUse = false;
    bool IsAnchor = false;
    uint32_t Generation = 0;
    float Age = 0.f;
    float Duration = 0.f;
    float BaseIntensity = 0.f;
    float PulseAmplitude = 0.f;
    float PulseSpeed = 0.f;
};

class CombatLightingManager : public engine::Component {
public:
    static constexpr int MaxActivePointLights = 14;
    // Generations wrap inside 23 bits, so a handle (generation << 8 | slot) stays a positive int.
    static constexpr uint32_t MaxGeneration = 0x7FFFFFu;
    static constexpr const char* ScreenShakePrefKey = "Glintvane_ScreenShake";

    engine::Ref<engine::Light2D> globalLight;
    engine::Ref<engine::Volume> globalVolume;
    std::shared_ptr<engine::VolumeProfile> postProcessProfile;
    engine::Ref<engine::Camera> targetCamera;
    float bloomThreshold = 1.05f;
    float bloomIntensity = 0.42f;
    float bloomScatter = 0.65f;
    float vignetteIntensity = 0.18f;
    float vignetteSmoothness = 0.45f;
    engine::Color vignetteColor{22.f / 255.f, 18.f / 255.f, 36.f / 255.f, 1.f};
    engine::Color fireRainColor{1.f, 0.36f, 0.28f, 1.f};
    float fireRainIntensity = 1.15f;
    float fireRainBlendDurationSeconds = 0.35f;
    bool screenShakeEnabled = true;
    float maxShakeOffsetPx = 9.f;
    float traumaDecayRate = 2.8f;
    float shakeNoiseFrequency = 26.f;

    static CombatLightingManager* Active();
    static CombatLightingManager* EnsureInScene(engine::GameObject* parent);
    static BiomeMood ResolveMoodFromLevelId(std::string_view levelId);
    static void GetMoodPreset(BiomeMood mood, engine::Color& color, float& intensity);
    static int EncodeHandle(int slotIndex, uint32_t generation);
    static void ResetForTests();

    BiomeMood CurrentMood() const { return _currentMood; }
    float CurrentFireRainWeight() const { return _fireRainWeight; }
    bool UseExternalSimulationStep() const { return _useExternalSimulationStep; }
    engine::Light2D* GlobalLight() const { return globalLight.Get(); }
    bool IsPaused() const { return _isPaused; }

    void SetExternalSimulationStepping(bool enabled);
    void SetPaused(bool paused);
    void StepSimulation(float dt);
    void ApplyBiomeMood(BiomeMood mood, bool instant);
    void ApplyBiomeMoodForLevelId(std::string_view levelId, bool instant);
    void ApplyElementalConvergenceTint(bool isElemental, bool instant);
    void SetFireRainOverrideWeight(float weight01, bool instant);

    int AcquireLight(engine::Vec2 worldPos, engine::Color color, float outerRadius, float intensity,
                     float durationSeconds, float innerRadiusRatio);
    int AcquireAnchorLight(engine::Vec2 worldPos, engine::Color color, float outerRadius, float intensity,
                           float pulseAmplitude, float pulseSpeed);
    void UpdateAnchorLight(int handle, engine::Vec2 worldPos, engine::Color color, float outerRadius,
                           float intensity);
    void ReleaseAnchorLight(int handle);
    void ReleaseAllLights();
    int GetActivePointLightCount() const;
    bool TryResolveHandle(int handle, int& slotIndex) const;
    // Post-processing and camera shake.
    void EnsurePostProcessing(engine::Camera* cam, std::shared_ptr<engine::VolumeProfile> serializedProfile);
    void SyncScreenShakePreference();
    void SetScreenShakeEnabled(bool enabled);
    void AddTrauma(float amount);
    void ResetShake();
    void SetShakeCamera(engine::Camera* cam, engine::Vec3 baseCameraPosition);
    engine::Vec2 CurrentShakeOffset() const { return _currentShakeOffset; }
    float CurrentTrauma() const { return _trauma; }
    bool ScreenShakeEnabled() const { return screenShakeEnabled; }
    const std::shared_ptr<engine::VolumeProfile>& RuntimeVolumeProfile() const { return _runtimeVolumeProfile; }
    // One frame of the shake on unscaled time; Update() calls it with the frame's unscaled delta.
    void UpdateTraumaShake(float dt);

    // Read access for views and tests.
    const PointLightSlot& Slot(int index) const { return _pool[static_cast<size_t>(index)]; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsAlive() const;
    bool SceneLoaded() const;
    void EnsureGlobalLight(bool allowCreate);
    void EnsurePointLightPool();
    void ApplyMoodToGlobalLight();
    void UpdatePointLights(float dt);
    int FindAvailableSlot(bool allowStealTransient) const;
    static void ConfigurePointLight(engine::Light2D* light, engine::Vec2 worldPos, engine::Color color,
                                    float outerRadius, float intensity, float innerRadiusRatio);
    uint32_t TakeGeneration();
    void ReleaseSlot(int index);
    void RestoreCameraBeforeTeardown();

    static inline engine::Ref<CombatLightingManager> _active;

    std::array<PointLightSlot, MaxActivePointLights> _pool{};
    bool _poolInitialized = false;
    uint32_t _nextGeneration = 1;
    BiomeMood _currentMood = BiomeMood::Act1Emerald;
    engine::Color _baseMoodColor{255.f / 255.f, 241.f / 255.f, 214.f / 255.f, 1.f};
    float _baseMoodIntensity = 0.85f;
    engine::Color _targetMoodColor{255.f / 255.f, 241.f / 255.f, 214.f / 255.f, 1.f};
    float _targetMoodIntensity = 0.85f;
    float _fireRainWeight = 0.f;
    float _targetFireRainWeight = 0.f;
    bool _useExternalSimulationStep = false;
    bool _isPaused = false;
    bool _isDestroyed = false;
    float _simTime = 0.f;
    std::shared_ptr<engine::VolumeProfile> _runtimeVolumeProfile;
    engine::Vec3 _shakeBaseCameraPos{};
    bool _hasShakeBaseCameraPos = false;
    float _trauma = 0.f;
    float _shakeClock = 0.f;
    engine::Vec2 _currentShakeOffset{};
    bool _appliedCameraShakeOffset = false;
};

// Pure shake numbers, kept apart so tests can check them by table.
float DecayTrauma(float trauma, float decayRate, float dt);
engine::Vec2 ShakeOffsetFor(float noiseX, float noiseY, float maxOffset, float trauma);

}  // namespace gv
