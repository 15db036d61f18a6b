/*
 * Declares a component for a rune circle that either runs on its own timer or waits for its owner
 * to set alpha, expansion and colours. The static functions work on lists and a stepping flag
 * shared by the whole class, while age, colours, spin and alpha belong to each instance. Spawn and
 * SpawnCustom mirror the instance calls PlayOneShot and PlayCustomOneShot, adding a parent and
 * returning the decal. The numeric rules are static too, so they can be called without an
 * instance.
 */
#pragma once
// A glowing rune circle on the ground: one unit quad scaled to the circle's diameter and drawn with
// the rune circle shader. A one-shot expands, holds and fades over its duration; a persistent
// circle stays and its owner sets opacity and growth. One-shots come from a class-wide pool of at
// most 24 decals that holds weak references only, so a scene change leaves no dangling entries.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
// Forward declarations are enough because this header names these types only through pointers,
// shared_ptr and Ref. A source file that uses their members needs the full headers.
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace gv {

class ArcaneRuneDecalVFX : public engine::Component {
public:
    // The numbers are spelled out, so inserting or reordering an entry leaves the values of the
    // others unchanged.
    enum class RunePreset : int {
        MeteorTelegraph = 0,
        ThermalResonance = 1,
        PhantomSummonGate = 2,
        EliteAuraTier1 = 3,
        EliteAuraTier2 = 4,
        PrismaticCoreFusion = 5,
        EclipseDomain = 6,
        SpellImpact = 7,
    };

    // BaseAlpha is the only number that does not start at 0: a look that sets nothing but its
    // colours has full alpha and zero Spin, DualMix and RingDensity.
    struct PresetLook {
        engine::Color Inner;
        engine::Color Outer;
        float Spin = 0.f;
        float DualMix = 0.f;
        float RingDensity = 0.f;
        float BaseAlpha = 1.f;
    };
    // The two fields have different units: one is a share of the duration, the other is in
    // seconds. For a 2 second circle, a fraction of 0.25 stands for 0.5 seconds.
    struct OneShotTiming {
        float FadeOutFraction = 0.f;
        float ExpandSeconds = 0.f;
    };

    static constexpr int MaxPoolSize = 24;
    static constexpr const char* PooledObjectName = "Pooled_ArcaneRuneDecal";

    // Settings.
    std::shared_ptr<engine::Material> runeCircleMaterial;
    std::string sortingLayerName = "GroundEffects";
    // The liquid atmosphere component defaults to the same layer with order 18, so changing either
    // number can change how the two stack.
    int sortingOrder = 4;

    // Numeric rules.
    static PresetLook GetPresetLook(RunePreset preset, int schoolId);
    static OneShotTiming GetOneShotTiming(RunePreset preset, float durationSeconds);
    static float OneShotDiameter(float radiusPx);
    static float EaseOutExpansion(float age, float expandDuration);
    static float FadeFactor(float age, float duration, float fadeOutFraction);

    // Class-wide pool.
    static ArcaneRuneDecalVFX* Spawn(RunePreset preset, engine::Vec2 worldPos, float radiusPx, float durationSeconds,
                                     int schoolId, engine::GameObject* parent);
    // dualMix is a bool here but a float in PlayCustomOneShot and SetDualColors. A fractional
    // argument converts to true, so 0.3 arrives as the same value as 1.
    static ArcaneRuneDecalVFX* SpawnCustom(engine::Vec2 worldPos, float radiusPx, float durationSeconds,
                                           engine::Color innerColor, engine::Color outerColor, float spinSpeed,
                                           bool dualMix, float expandSeconds, engine::GameObject* parent);
    static void StepAllActive(float dt);
    // The flag is static: one call changes it for all decals, not just one instance.
    static void SetExternalSimulationStepping(bool enabled) { _useExternalSimulationStep = enabled; }
    static bool UseExternalSimulationStep() { return _useExternalSimulationStep; }
    static void ReleaseAllPooled();
    // Counts after pruning destroyed entries (for the pool's owner and tests).
    static int PooledActiveCount();
    static int PooledInactiveCount();
    static int ActiveOneShotCount();
    static void ResetForTests();

    void PlayOneShot(RunePreset preset, engine::Vec2 worldPos, float radiusPx, float durationSeconds, int schoolId);
    void PlayCustomOneShot(engine::Vec2 worldPos, float radiusPx, float durationSeconds, engine::Color innerColor,
                           engine::Color outerColor, float spinSpeed, float dualMix, float expandSeconds);
    void ConfigurePersistent(RunePreset preset, float radiusPx, int customSortingOrder, int schoolId);
    void SetDynamicAlpha(float alpha);
    void SetExpandProgress(float progress01);
    void SetDualColors(engine::Color inner, engine::Color outer, float dualMix);
    void StepDelta(float dt);
    void StopImmediate();

    bool IsActive() const { return _isActive; }
    bool IsOneShot() const { return _isOneShot; }
    bool IsPooledInstance() const { return _isPooledInstance; }
    float Age() const { return _age; }
    float Duration() const { return _duration; }
    float ExpandDuration() const { return _expandDuration; }
    float FadeOutFraction() const { return _fadeOutFraction; }
    float BaseAlpha() const { return _baseAlpha; }
    float DynamicAlpha() const { return _dynamicAlpha; }
    // Resolves the reference on each call. The pointer is not owned and can be null, so check it
    // before use.
    engine::MeshRenderer* Renderer() const { return _renderer.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static ArcaneRuneDecalVFX* RentPooled(engine::GameObject* parent);
    static void PruneDestroyed();
    void EnsureComponents();
    void ApplyPresetParameters(RunePreset preset, int schoolId);
    void WriteProperties(float expansion, float alpha);

    // Each list is one copy for the whole program. An entry may outlive the object it refers to,
    // so resolve it and test for null before use.
    static inline std::vector<engine::Ref<ArcaneRuneDecalVFX>> _pooledInactive;
    static inline std::vector<engine::Ref<ArcaneRuneDecalVFX>> _pooledActive;
    static inline std::vector<engine::Ref<ArcaneRuneDecalVFX>> _activeOneShots;
    static inline std::vector<engine::Ref<ArcaneRuneDecalVFX>> _stepScratch;
    static inline bool _useExternalSimulationStep = false;

    engine::Ref<engine::MeshRenderer> _renderer;
    engine::MaterialPropertyBlock _block;
    bool _isOneShot = false;
    bool _isPooledInstance = false;
    bool _isActive = false;
    float _age = 0.f;
    float _duration = 0.f;
    float _expandDuration = 0.f;
    float _fadeOutFraction = 0.25f;
    float _baseAlpha = 1.f;
    float _dynamicAlpha = 1.f;
    float _spinSpeed = 0.85f;
    float _dualMix = 0.f;
    float _ringDensity = 12.f;
    // Channels above 1 are HDR values. Clamping them to 1 would shift the hue as well as the
    // brightness: red to green here is about 3 to 1, and would drop to about 1.7 to 1.
    engine::Color _innerColor{1.75f, 0.58f, 0.12f, 1.f};
    engine::Color _outerColor{0.18f, 1.45f, 1.85f, 1.f};
};

}  // namespace gv
