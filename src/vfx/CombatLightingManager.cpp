/*
 * Keeps target values apart from shown values: callers set a mood, a tint or a fire-rain weight,
 * StepSimulation eases the base values towards them, and ApplyMoodToGlobalLight writes the blend
 * to the global light. Point lights come from a pool built once, and a caller holds only a handle
 * of slot index and generation, which stops resolving when the slot is released or lent again.
 * Camera shake runs beside this on unscaled time and measures its offsets from a stored base
 * position. Awake registers the manager and builds the lights and volume; OnDestroy puts the
 * camera back and clears the registration.
 */
#include "vfx/CombatLightingManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Perlin.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Volume.h"
#include "services/AudioManager.h"

namespace gv {
namespace {

using engine::Color;

// The tolerance is a millionth of the larger magnitude. The tiny floor matters at zero: the
// comparison is strict, so without it 0 and 0 would count as different.
bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       8.f * std::numeric_limits<float>::min());
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The casts to unsigned char are needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Returns the target itself once it is within reach, so a value never overshoots and
// StepSimulation can see that it has arrived. From 0.85 to 0.9 in steps of 0.024 it gives 0.874,
// 0.898, then 0.9.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// A manager whose OnDestroy has run counts as absent even if the reference still reaches it.
// Callers must expect null.
CombatLightingManager* CombatLightingManager::Active() {
    CombatLightingManager* m = _active.Get();
    if (m == nullptr || m->_isDestroyed || m->GetGameObject() == nullptr) return nullptr;
    return m;
}

void CombatLightingManager::ResetForTests() { _active = nullptr; }

// Prefers the registered manager, then one found in the scene, and creates one last. The result is
// null only when a new one is needed and the given parent's scene is not loaded; a null parent
// skips that check.
CombatLightingManager* CombatLightingManager::EnsureInScene(engine::GameObject* parent) {
    if (CombatLightingManager* active = Active()) return active;
    CombatLightingManager* found = engine::FindObjectOfType<CombatLightingManager>();
    if (found != nullptr && found->_isDestroyed) found = nullptr;
    if (found == nullptr) {
        if (parent != nullptr && !parent->GetScene().IsLoaded()) return nullptr;
        engine::GameObject* go = engine::GameObject::Create("CombatLightingManager", parent);
        found = go->AddComponent<CombatLightingManager>();
    }
    _active = found;
    return found;
}

// Only the prefix counts and case is ignored: "CH_F2" gives TrialFire. An empty id or an unmatched
// one such as "ch_x" falls back to Act1Emerald.
BiomeMood CombatLightingManager::ResolveMoodFromLevelId(std::string_view levelId) {
    if (levelId.empty()) return BiomeMood::Act1Emerald;
    if (StartsWithIgnoreCase(levelId, "ch_i")) return BiomeMood::TrialIce;
    if (StartsWithIgnoreCase(levelId, "ch_f")) return BiomeMood::TrialFire;
    if (StartsWithIgnoreCase(levelId, "ch_d")) return BiomeMood::TrialSpirit;
    if (StartsWithIgnoreCase(levelId, "ch_u")) return BiomeMood::TrialChaos;
    if (StartsWithIgnoreCase(levelId, "a_")) return BiomeMood::Act2Aurelia;
    if (StartsWithIgnoreCase(levelId, "v_")) return BiomeMood::Act3Caldera;
    return BiomeMood::Act1Emerald;
}

void CombatLightingManager::GetMoodPreset(BiomeMood mood, Color& color, float& intensity) {
    switch (mood) {
        case BiomeMood::Act2Aurelia: color = {1.f, 233.f / 255.f, 196.f / 255.f, 1.f}, intensity = 0.9f; return;
        case BiomeMood::Act3Caldera: color = {0.88f, 0.82f, 0.96f, 1.f}, intensity = 0.96f; return;
        case BiomeMood::TrialIce: color = {214.f / 255.f, 241.f / 255.f, 1.f, 1.f}, intensity = 0.84f; return;
        case BiomeMood::TrialFire: color = {1.f, 0.85f, 0.76f, 1.f}, intensity = 0.88f; return;
        case BiomeMood::TrialSpirit: color = {0.86f, 0.8f, 0.97f, 1.f}, intensity = 0.88f; return;
        case BiomeMood::TrialChaos: color = {0.88f, 0.84f, 0.97f, 1.f}, intensity = 0.84f; return;
        // Serves Act1Emerald and any value outside the enum, so both outputs are written on every
        // path.
        default: color = {0.96f, 0.99f, 0.88f, 1.f}, intensity = 0.9f; return;
    }
}

// The slot takes the low 8 bits and the generation the bits above: slot 3 with generation 5 gives
// 5 * 256 + 3 = 1283. Since no handle is negative, -1 is free to mean failure.
int CombatLightingManager::EncodeHandle(int slotIndex, uint32_t generation) {
    return static_cast<int>(((generation & MaxGeneration) << 8) | (static_cast<uint32_t>(slotIndex) & 0xFFu));
}

// Linear decay that stops at zero. At a rate of 2.8 per second, full trauma drops to 0.72 after
// 0.1 s and is gone after about 0.36 s.
float DecayTrauma(float trauma, float decayRate, float dt) { return std::max(0.f, trauma - decayRate * dt); }

// Maps noise from 0..1 to -1..1, so 0.5 means no offset. Trauma is squared to make small hits much
// weaker: with a maximum of 9 and trauma 0.5 the scale is 2.25, and noise 0.75 gives 1.125.
engine::Vec2 ShakeOffsetFor(float noiseX, float noiseY, float maxOffset, float trauma) {
    const float scale = maxOffset * trauma * trauma;
    return {(2.f * noiseX - 1.f) * scale, (2.f * noiseY - 1.f) * scale};
}

void CombatLightingManager::Awake() {
    // Must come first, because the preference and post-processing steps below do nothing while
    // IsAlive() is false.
    _isDestroyed = false;
    CombatLightingManager* registered = _active.Get();
    // A live manager registered earlier keeps its place; this one takes over only an empty or dead
    // registration.
    if (registered == nullptr || registered->_isDestroyed || registered == this) _active = this;
    // The options page's switch reaches whichever manager runs the battle at that moment.
    if (!AudioManager::ScreenShakeSink)
        AudioManager::ScreenShakeSink = [](bool enabled) {
            // The lambda captures no manager and looks one up on each call, so it can outlive the
            // one that installed it.
            if (CombatLightingManager* active = Active()) active->SetScreenShakeEnabled(enabled);
        };
    SyncScreenShakePreference();
    EnsureGlobalLight(true);
    EnsurePointLightPool();
    EnsurePostProcessing(targetCamera.Get(), postProcessProfile);
    // Has to follow EnsureGlobalLight, since it returns without effect when there is no global
    // light.
    ApplyMoodToGlobalLight();
}

void CombatLightingManager::OnDestroy() {
    _isDestroyed = true;
    if (_active.Get() == this) _active = nullptr;
    // Called directly rather than through ResetShake, whose IsAlive() check already fails once
    // _isDestroyed is set.
    RestoreCameraBeforeTeardown();
    _runtimeVolumeProfile.reset();
}

void CombatLightingManager::Update() {
    if (!IsAlive()) return;
    // With external stepping on, time advances only through direct StepSimulation calls. The pause
    // flag is checked here and not inside StepSimulation, so such calls still advance the lights
    // during a pause.
    if (!_useExternalSimulationStep && !_isPaused) StepSimulation(engine::Time::DeltaTime());
    UpdateTraumaShake(engine::Time::UnscaledDeltaTime());
}

// Can be called repeatedly: a null camera or profile keeps the one already stored, and the volume
// is reused. Without a stored camera it falls back to the main one.
void CombatLightingManager::EnsurePostProcessing(engine::Camera* cam,
                                                 std::shared_ptr<engine::VolumeProfile> serializedProfile) {
    if (!IsAlive() || !SceneLoaded()) return;
    if (cam != nullptr) targetCamera = cam;
    else if (!targetCamera) targetCamera = engine::Camera::Main();
    if (engine::Camera* camera = targetCamera.Get()) camera->renderPostProcessing = true;
    if (serializedProfile) postProcessProfile = std::move(serializedProfile);

    if (!globalVolume) globalVolume = GetGameObject()->GetComponentInChildren<engine::Volume>(true);
    if (!globalVolume)
        globalVolume = engine::GameObject::Create("GlintvaneGlobalVolume", GetGameObject())->AddComponent<engine::Volume>();
    engine::Volume* volume = globalVolume.Get();
    // These three values are written on every call, so they also replace the settings of a volume
    // that was found rather than created.
    volume->isGlobal = true;
    volume->priority = 10.f;
    volume->weight = 1.f;

    // An assigned profile wins over the one built at runtime.
    std::shared_ptr<engine::VolumeProfile> profile = postProcessProfile;
    if (!profile) {
        // Built once; later calls reuse it as it stands, even when the settings changed since.
        if (!_runtimeVolumeProfile) {
            auto built = std::make_shared<engine::VolumeProfile>();
            built->name = "GlintvaneRuntimePostProcessProfile";
            built->bloom = {true, bloomThreshold, bloomIntensity, bloomScatter, 65472.f, true, 6};
            built->tonemapping = {true, engine::TonemappingMode::ACES};
            built->vignette = {true, vignetteColor, vignetteIntensity, vignetteSmoothness, false};
            _runtimeVolumeProfile = std::move(built);
        }
        profile = _runtimeVolumeProfile;
    }
    volume->sharedProfile = profile;
}

void CombatLightingManager::SyncScreenShakePreference() {
    if (!IsAlive()) return;
    // The current field value is the fallback for a preference that was never stored.
    SetScreenShakeEnabled(engine::Preferences::GetInt(ScreenShakePrefKey, screenShakeEnabled ? 1 : 0) != 0);
}

void CombatLightingManager::SetScreenShakeEnabled(bool enabled) {
    screenShakeEnabled = enabled;
    // Switching off clears the shake at once, so no old trauma resumes when it is switched on
    // again.
    if (!enabled) ResetShake();
}

void CombatLightingManager::AddTrauma(float amount) {
    // The negated comparison also rejects NaN, which would otherwise get through the clamp and
    // stay in _trauma.
    if (!(amount > 0.f) || !screenShakeEnabled) return;
    _trauma = std::clamp(_trauma + amount, 0.f, 1.f);
}

void CombatLightingManager::ResetShake() {
    _trauma = 0.f;
    _currentShakeOffset = {};
    if (IsAlive()) RestoreCameraBeforeTeardown();
}

void CombatLightingManager::SetShakeCamera(engine::Camera* cam, engine::Vec3 baseCameraPosition) {
    // The old camera must be put back before targetCamera changes, or it would keep its last shake
    // offset.
    RestoreCameraBeforeTeardown();
    targetCamera = cam;
    _shakeBaseCameraPos = baseCameraPosition;
    // With a null camera the base is forgotten too; the next shake then takes the main camera and
    // records its position.
    _hasShakeBaseCameraPos = cam != nullptr;
}

// Moves the camera only if a shake offset was applied, so repeated calls change nothing and an
// idle shake leaves the camera to others. It serves pauses and finished shakes as well as
// teardown.
void CombatLightingManager::RestoreCameraBeforeTeardown() {
    engine::Camera* camera = targetCamera.Get();
    if (_appliedCameraShakeOffset && camera != nullptr && _hasShakeBaseCameraPos)
        camera->GetTransform()->SetPosition(_shakeBaseCameraPos);
    _appliedCameraShakeOffset = false;
}

void CombatLightingManager::UpdateTraumaShake(float dt) {
    if (!IsAlive()) return;
    if (_isPaused) {
        // The trauma waits for the pause to end; the camera stands still meanwhile.
        RestoreCameraBeforeTeardown();
        _currentShakeOffset = {};
        return;
    }
    // Decay is cut off at 0.0001, and this branch also brings the camera back to its base when a
    // shake ends.
    if (!screenShakeEnabled || _trauma <= 0.0001f) {
        RestoreCameraBeforeTeardown();
        _currentShakeOffset = {};
        _trauma = 0.f;
        return;
    }
    _trauma = DecayTrauma(_trauma, traumaDecayRate, dt);
    _shakeClock += shakeNoiseFrequency * dt;
    // Each axis fixes a different noise coordinate, so x and y follow separate paths instead of
    // moving together. The offset uses the trauma after this frame's decay.
    _currentShakeOffset = ShakeOffsetFor(engine::PerlinNoise(_shakeClock, 1.37f), engine::PerlinNoise(7.91f, _shakeClock),
                                         maxShakeOffsetPx, _trauma);
    if (!targetCamera) targetCamera = engine::Camera::Main();
    engine::Camera* camera = targetCamera.Get();
    if (camera == nullptr) return;
    // Recorded once and kept until SetShakeCamera replaces it. Offsets are added to this base, not
    // to the camera's present position, so they cannot build up from frame to frame.
    if (!_hasShakeBaseCameraPos) {
        _shakeBaseCameraPos = camera->GetTransform()->Position();
        _hasShakeBaseCameraPos = true;
    }
    camera->GetTransform()->SetPosition(
        {_shakeBaseCameraPos.x + _currentShakeOffset.x, _shakeBaseCameraPos.y + _currentShakeOffset.y, _shakeBaseCameraPos.z});
    _appliedCameraShakeOffset = true;
}

// Turns false as soon as destruction is requested, before OnDestroy has run.
bool CombatLightingManager::IsAlive() const {
    return !_isDestroyed && GetGameObject() != nullptr && !GetGameObject()->IsDestroyRequested();
}

bool CombatLightingManager::SceneLoaded() const { return GetGameObject() && GetGameObject()->GetScene().IsLoaded(); }

void CombatLightingManager::SetExternalSimulationStepping(bool enabled) {
    if (IsAlive()) _useExternalSimulationStep = enabled;
}

void CombatLightingManager::SetPaused(bool paused) {
    if (!IsAlive()) return;
    _isPaused = paused;
    // Restores the camera right away instead of waiting for the next Update.
    if (paused) RestoreCameraBeforeTeardown();
}

// Adopts the first light of global type it finds and creates one only if allowed and the scene is
// loaded.
void CombatLightingManager::EnsureGlobalLight(bool allowCreate) {
    if (globalLight) return;
    for (engine::Light2D* light : engine::FindObjectsOfType<engine::Light2D>(true)) {
        if (light->lightType == engine::Light2D::LightType::Global) {
            globalLight = light;
            return;
        }
    }
    if (!allowCreate || !SceneLoaded()) return;
    engine::GameObject* go = engine::GameObject::Create("GlintvaneGlobalLight2D", GetGameObject());
    auto* light = go->AddComponent<engine::Light2D>();
    light->lightType = engine::Light2D::LightType::Global;
    light->blendStyleIndex = 0;
    globalLight = light;
}

void CombatLightingManager::EnsurePointLightPool() {
    if (_poolInitialized || !SceneLoaded()) return;
    // Set once and never cleared, so the pool is built a single time; a call before the scene is
    // loaded leaves it unset and a later call can try again.
    _poolInitialized = true;
    for (int i = 0; i < MaxActivePointLights; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "PooledPointLight2D_%02d", i);
        engine::GameObject* go = engine::GameObject::Create(name, GetGameObject());
        auto* light = go->AddComponent<engine::Light2D>();
        light->lightType = engine::Light2D::LightType::Point;
        light->blendStyleIndex = 0;
        light->falloffIntensity = 0.62f;
        light->pointLightInnerAngle = 360.f;
        light->pointLightOuterAngle = 360.f;
        light->intensity = 0.f;
        light->SetEnabled(false);
        _pool[static_cast<size_t>(i)] = PointLightSlot{};
        _pool[static_cast<size_t>(i)].Light = light;
    }
}

// Blends from the base mood, not the target, towards the fire-rain look. With base intensity 0.85,
// fire-rain intensity 1.15 and weight 0.5 the light gets 1.0.
void CombatLightingManager::ApplyMoodToGlobalLight() {
    engine::Light2D* light = globalLight.Get();
    if (light == nullptr) return;
    const float w = std::clamp(_fireRainWeight, 0.f, 1.f);
    const Color& b = _baseMoodColor;
    light->color = {b.r + (fireRainColor.r - b.r) * w, b.g + (fireRainColor.g - b.g) * w,
                    b.b + (fireRainColor.b - b.b) * w, b.a + (fireRainColor.a - b.a) * w};
    light->intensity = _baseMoodIntensity + w * (fireRainIntensity - _baseMoodIntensity);
}

// Without instant only the target changes and StepSimulation does the easing. The target is
// overwritten, which drops any earlier convergence tint, so the tint has to be applied after the
// mood.
void CombatLightingManager::ApplyBiomeMood(BiomeMood mood, bool instant) {
    if (!IsAlive()) return;
    _currentMood = mood;
    GetMoodPreset(mood, _targetMoodColor, _targetMoodIntensity);
    if (instant) {
        _baseMoodColor = _targetMoodColor;
        _baseMoodIntensity = _targetMoodIntensity;
    }
    EnsureGlobalLight(true);
    ApplyMoodToGlobalLight();
}

void CombatLightingManager::ApplyBiomeMoodForLevelId(std::string_view levelId, bool instant) {
    if (!IsAlive()) return;
    ApplyBiomeMood(ResolveMoodFromLevelId(levelId), instant);
}

void CombatLightingManager::ApplyElementalConvergenceTint(bool isElemental, bool instant) {
    if (!IsAlive() || !isElemental) return;
    const Color cool{0.84f, 0.9f, 1.f, 1.f};
    Color& t = _targetMoodColor;
    t = {t.r + (cool.r - t.r) * 0.28f, t.g + (cool.g - t.g) * 0.28f, t.b + (cool.b - t.b) * 0.28f,
         t.a + (cool.a - t.a) * 0.28f};
    _targetMoodIntensity = std::clamp(_targetMoodIntensity + 0.04f, 0.75f, 1.f);
    if (instant) {
        _baseMoodColor = _targetMoodColor;
        _baseMoodIntensity = _targetMoodIntensity;
    }
    ApplyMoodToGlobalLight();
}

void CombatLightingManager::SetFireRainOverrideWeight(float weight01, bool instant) {
    if (!IsAlive()) return;
    _targetFireRainWeight = std::clamp(weight01, 0.f, 1.f);
    if (instant) _fireRainWeight = _targetFireRainWeight;
    // Only looks for an existing global light. If none is found, the weights are still kept.
    if (!globalLight && _targetFireRainWeight > 0.0001f && !instant) EnsureGlobalLight(false);
    ApplyMoodToGlobalLight();
}

void CombatLightingManager::StepSimulation(float dt) {
    if (!IsAlive() || !(dt > 0.f)) return;
    _simTime += dt;
    bool changed = false;
    const Color& b = _baseMoodColor;
    const Color& t = _targetMoodColor;
    const float dr = t.r - b.r, dg = t.g - b.g, db = t.b - b.b, da = t.a - b.a;
    // Compares the squared colour distance, so easing stops at a distance of about 0.00001. The
    // proportional step below would otherwise go on approaching the target in ever smaller steps.
    if (dr * dr + dg * dg + db * db + da * da >= 1e-10f || !Approximately(_baseMoodIntensity, _targetMoodIntensity)) {
        // A tick of 0.02 s covers 7 % of the remaining distance. The clamp makes a tick longer
        // than about 0.29 s land on the target instead of passing it.
        const float k = std::clamp(3.5f * dt, 0.f, 1.f);
        // b refers to the very colour being assigned; this works because the new colour is
        // complete before the assignment starts.
        _baseMoodColor = {b.r + dr * k, b.g + dg * k, b.b + db * k, b.a + da * k};
        _baseMoodIntensity = MoveTowards(_baseMoodIntensity, _targetMoodIntensity, 1.5f * dt);
        changed = true;
    }
    if (!Approximately(_fireRainWeight, _targetFireRainWeight)) {
        // A full change from 0 to 1 takes the blend duration: at 0.35 s, a tick of 0.07 s moves
        // the weight by 0.2. The 0.05 floor prevents division by zero.
        _fireRainWeight =
            MoveTowards(_fireRainWeight, _targetFireRainWeight, dt / std::max(fireRainBlendDurationSeconds, 0.05f));
        changed = true;
    }
    if (changed) ApplyMoodToGlobalLight();
    UpdatePointLights(dt);
}

void CombatLightingManager::UpdatePointLights(float dt) {
    if (!_poolInitialized) return;
    // External stepping pulses on the summed step time, so the pulse follows the caller's ticks
    // rather than the frame clock.
    const float clock = _useExternalSimulationStep ? _simTime : engine::Time::GameTime();
    for (int i = 0; i < MaxActivePointLights; ++i) {
        PointLightSlot& slot = _pool[static_cast<size_t>(i)];
        engine::Light2D* light = slot.Light.Get();
        if (!slot.InUse || light == nullptr) continue;
        slot.Age += dt;
        if (slot.IsAnchor) {
            // The slot index shifts the phase, so anchors of equal speed do not pulse in unison.
            // An anchor with almost no amplitude or speed keeps the intensity set by
            // ConfigurePointLight.
            if (slot.PulseAmplitude > 0.001f && slot.PulseSpeed > 0.001f)
                light->intensity = std::max(
                    0.f, slot.BaseIntensity *
                             (1.f + slot.PulseAmplitude * std::sin(static_cast<float>(i) * 1.37f + clock * slot.PulseSpeed)));
            continue;
        }
        // Duration cannot be zero here, because AcquireLight gives transient lights at least 0.03
        // s.
        const float p = std::max(slot.Age / slot.Duration, 0.f);
        if (p >= 1.f) {
            ReleaseSlot(i);
            continue;
        }
        // Quadratic fade: halfway through its life a light has a quarter of its base intensity.
        light->intensity = (1.f - p) * (1.f - p) * slot.BaseIntensity;
    }
}

// Takes the first free slot, else the transient light furthest through its life: age 0.2 of 0.4 s
// (0.5) is taken before 0.3 of 1 s (0.3). Anchors are never taken, so a pool full of them gives
// -1.
int CombatLightingManager::FindAvailableSlot(bool allowStealTransient) const {
    for (int i = 0; i < MaxActivePointLights; ++i)
        if (!_pool[static_cast<size_t>(i)].InUse) return i;
    if (!allowStealTransient) return -1;
    int best = -1;
    float bestProgress = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < MaxActivePointLights; ++i) {
        const PointLightSlot& slot = _pool[static_cast<size_t>(i)];
        if (slot.IsAnchor) continue;
        const float duration = slot.Duration <= 0.001f ? 1.f : slot.Duration;
        const float progress = slot.Age / duration;
        if (progress > bestProgress) {
            bestProgress = progress;
            best = i;
        }
    }
    return best;
}

uint32_t CombatLightingManager::TakeGeneration() {
    const uint32_t generation = _nextGeneration;
    // Wraps to 1 and skips 0, the generation of a slot that was never lent.
    _nextGeneration = _nextGeneration >= MaxGeneration ? 1u : _nextGeneration + 1u;
    return generation;
}

// Shared by both kinds of light. The radius is at least 8 and alpha is forced to 1, but intensity
// passes unchanged, so callers must limit it first.
void CombatLightingManager::ConfigurePointLight(engine::Light2D* light, engine::Vec2 worldPos, Color color,
                                                float outerRadius, float intensity, float innerRadiusRatio) {
    if (light == nullptr) return;
    light->GetTransform()->SetPosition({worldPos.x, worldPos.y, 0.f});
    light->pointLightOuterRadius = std::max(outerRadius, 8.f);
    light->pointLightInnerRadius = light->pointLightOuterRadius * std::clamp(innerRadiusRatio, 0.f, 1.f);
    light->color = {std::clamp(color.r, 0.f, 1.f), std::clamp(color.g, 0.f, 1.f), std::clamp(color.b, 0.f, 1.f), 1.f};
    light->intensity = intensity;
}

// Returns -1 when no light can be lent. If a running light's slot is taken over, the new
// generation makes its old handle stale.
int CombatLightingManager::AcquireLight(engine::Vec2 worldPos, Color color, float outerRadius, float intensity,
                                        float durationSeconds, float innerRadiusRatio) {
    if (!IsAlive() || !SceneLoaded()) return -1;
    EnsurePointLightPool();
    if (!_poolInitialized) return -1;
    const int index = FindAvailableSlot(true);
    if (index < 0) return -1;
    PointLightSlot& slot = _pool[static_cast<size_t>(index)];
    engine::Light2D* light = slot.Light.Get();
    if (light == nullptr) return -1;
    slot.InUse = true;
    slot.IsAnchor = false;
    slot.Generation = TakeGeneration();
    slot.Age = 0.f;
    slot.Duration = std::max(durationSeconds, 0.03f);
    slot.BaseIntensity = std::max(intensity, 0.01f);
    slot.PulseAmplitude = 0.f;
    slot.PulseSpeed = 0.f;
    ConfigurePointLight(light, worldPos, color, outerRadius, slot.BaseIntensity, innerRadiusRatio);
    // Enabled only after configuration, so the slot's previous position and colour do not show.
    light->SetEnabled(true);
    return EncodeHandle(index, slot.Generation);
}

// May displace a transient light, and then holds its slot until released. Unlike a transient light
// it may have zero intensity.
int CombatLightingManager::AcquireAnchorLight(engine::Vec2 worldPos, Color color, float outerRadius, float intensity,
                                              float pulseAmplitude, float pulseSpeed) {
    if (!IsAlive() || !SceneLoaded()) return -1;
    EnsurePointLightPool();
    if (!_poolInitialized) return -1;
    const int index = FindAvailableSlot(true);
    if (index < 0) return -1;
    PointLightSlot& slot = _pool[static_cast<size_t>(index)];
    engine::Light2D* light = slot.Light.Get();
    if (light == nullptr) return -1;
    slot.InUse = true;
    slot.IsAnchor = true;
    slot.Generation = TakeGeneration();
    slot.Age = 0.f;
    slot.Duration = 0.f;
    slot.BaseIntensity = std::max(intensity, 0.f);
    // The cap of 0.5 keeps the pulse between half and one and a half times the base intensity.
    slot.PulseAmplitude = std::clamp(pulseAmplitude, 0.f, 0.5f);
    slot.PulseSpeed = std::max(pulseSpeed, 0.f);
    ConfigurePointLight(light, worldPos, color, outerRadius, slot.BaseIntensity, 0.28f);
    light->SetEnabled(true);
    return EncodeHandle(index, slot.Generation);
}

// Splits the handle again: 1283 gives slot 3 and generation 5. On failure slotIndex is -1, which
// also covers the -1 of a failed acquire.
bool CombatLightingManager::TryResolveHandle(int handle, int& slotIndex) const {
    slotIndex = -1;
    if (handle < 0 || !_poolInitialized) return false;
    const int index = handle & 0xFF;
    // The low 8 bits can hold up to 255, so the index must be checked before it reaches the pool.
    if (index >= MaxActivePointLights) return false;
    const PointLightSlot& slot = _pool[static_cast<size_t>(index)];
    if (!slot.InUse || slot.Generation != (static_cast<uint32_t>(handle) >> 8)) return false;
    slotIndex = index;
    return true;
}

// Keeps the slot's age and pulse settings; a pulsing anchor gets its intensity recomputed from the
// new base at the next step. A stale handle is ignored.
void CombatLightingManager::UpdateAnchorLight(int handle, engine::Vec2 worldPos, Color color, float outerRadius,
                                              float intensity) {
    int index = -1;
    if (!IsAlive() || !TryResolveHandle(handle, index)) return;
    PointLightSlot& slot = _pool[static_cast<size_t>(index)];
    slot.BaseIntensity = std::max(intensity, 0.f);
    ConfigurePointLight(slot.Light.Get(), worldPos, color, outerRadius, slot.BaseIntensity, 0.28f);
}

void CombatLightingManager::ReleaseAnchorLight(int handle) {
    int index = -1;
    // The handle is checked for generation but not for kind, so a transient light's handle ends
    // that light early.
    if (!IsAlive() || !TryResolveHandle(handle, index)) return;
    ReleaseSlot(index);
}

// Releases anchors too, so every handle given out before stops resolving.
void CombatLightingManager::ReleaseAllLights() {
    if (!IsAlive() || !_poolInitialized) return;
    for (int i = 0; i < MaxActivePointLights; ++i) ReleaseSlot(i);
}

// Leaves the generation alone: clearing InUse already invalidates the handle, and the next loan
// brings a new number. The light object stays in the pool, dark and disabled, and releasing a free
// slot again changes nothing.
void CombatLightingManager::ReleaseSlot(int index) {
    PointLightSlot& slot = _pool[static_cast<size_t>(index)];
    slot.InUse = false;
    slot.IsAnchor = false;
    slot.Age = 0.f;
    slot.Duration = 0.f;
    slot.BaseIntensity = 0.f;
    if (engine::Light2D* light = slot.Light.Get()) {
        light->intensity = 0.f;
        light->SetEnabled(false);
    }
}

// Counts anchors and transient lights alike.
int CombatLightingManager::GetActivePointLightCount() const {
    if (!_poolInitialized) return 0;
    int n = 0;
    for (const PointLightSlot& slot : _pool) n += slot.InUse ? 1 : 0;
    return n;
}

}  // namespace gv
