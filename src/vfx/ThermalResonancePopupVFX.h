#pragma once
// The burst that celebrates a thermal resonance (ice on a burning creep, fire on a slowed one): a
// comic label with the damage multiplier pops, overshoots, settles, drifts up and fades within
// 0.85 s, with a dark outline and drop shadow; sixteen alternating warm and cool steam puffs burst
// outward behind it; a rune circle and a warm light go with it. Popups come from a class-wide pool
// of at most 12 that holds weak references only, so a scene change leaves no dangling entries.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "vfx/VfxMeshUtility.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace gv {

class ThermalResonancePopupVFX : public engine::Component {
public:
    using Completed = std::function<void(ThermalResonancePopupVFX*)>;

    struct SteamLook {
        float Alpha = 0.f;
        float Spread = 0.f;
        float Whitening = 0.f;
        float SizeFactor = 0.f;
    };

    static constexpr int MaxPoolSize = 12;
    static constexpr int SteamParticleCount = 16;
    static constexpr const char* PooledObjectName = "Pooled_ThermalResonancePopup";
    static constexpr std::array<engine::Vec2, 5> ComicOutlineOffsets = {
        engine::Vec2{-2.6f, -2.6f}, engine::Vec2{2.6f, -2.6f}, engine::Vec2{-2.6f, 2.6f}, engine::Vec2{2.6f, 2.6f},
        engine::Vec2{3.8f, -4.4f}};

    // Settings.
    float totalDurationSeconds = 0.85f;
    float driftUpPx = 56.f;
    int fontSize = 420;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 45;

    // Numeric rules.
    static float LabelScale(float t);
    static float LabelOpacity(float t);
    static float DriftFraction(float t) { return 1.f - (1.f - t) * (1.f - t); }
    static SteamLook SteamAt(float t);
    // "×2!" for whole multipliers, else at most two decimals ("×1.5!", "×2.25!").
    static void FormatMultiplier(float multiplier, std::string& out);

    // Class-wide pool.
    static ThermalResonancePopupVFX* Spawn(engine::Vec2 worldPos, float multiplier, engine::GameObject* parent);
    static void StepAllActive(float dt);
    static void SetExternalSimulationStepping(bool enabled) { _useExternalSimulationStep = enabled; }
    static bool UseExternalSimulationStep() { return _useExternalSimulationStep; }
    static void ReleaseAllPooled();
    static int PooledActiveCount();
    static int PooledInactiveCount();
    static int ActiveCount();
    static void ResetForTests();

    void Play(engine::Vec2 worldPos, float multiplier, Completed onComplete = nullptr);
    void StepDelta(float dt);
    void StopImmediate();

    bool IsActive() const { return _isActive; }
    float Age() const { return _age; }
    engine::TextMesh* Label() const { return _label.Get(); }
    engine::TextMesh* OutlineLabel(int i) const { return _outlineLabels[static_cast<size_t>(i)].Get(); }
    engine::MeshRenderer* SteamRenderer() const { return _steam.Renderer.Get(); }
    const engine::Mesh* SteamMesh() const { return _steam.Mesh.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static ThermalResonancePopupVFX* RentPooled(engine::GameObject* parent);
    static void PruneDestroyed();
    void EnsureInitialized();
    void UpdateAnimation(float t);
    void SetLabelsEnabled(bool enabled);

    static inline std::vector<engine::Ref<ThermalResonancePopupVFX>> _pooledInactive;
    static inline std::vector<engine::Ref<ThermalResonancePopupVFX>> _pooledActive;
    static inline std::vector<engine::Ref<ThermalResonancePopupVFX>> _activeInstances;
    struct WalkEntry {
        engine::Ref<ThermalResonancePopupVFX> Instance;
        uint32_t PlaySerial = 0;
    };
    static inline std::vector<WalkEntry> _stepScratch;
    static inline bool _useExternalSimulationStep = false;

    engine::Ref<engine::TextMesh> _label;
    std::array<engine::Ref<engine::TextMesh>, 5> _outlineLabels;
    VfxMeshRig _steam;
    std::array<engine::Vec2, SteamParticleCount> _steamDir{};
    std::array<float, SteamParticleCount> _steamSpeed{};
    std::array<float, SteamParticleCount> _steamSize{};
    std::array<bool, SteamParticleCount> _steamWarm{};
    float _age = 0.f;
    bool _isActive = false;
    bool _isPooled = false;
    bool _initialized = false;
    uint32_t _playSerial = 0;
    Completed _onComplete;
};

}  // namespace gv
