/*
 * Draws rune circles as scaled copies of one shared quad whose look is set through a property
 * block on each renderer. One-shot decals come from a shared pool: Spawn rents one, the Play
 * methods start it, StepDelta ages it, and StopImmediate hides it and returns it. Persistent
 * decals are set up by ConfigurePersistent, do not age and change only through the setters. Three
 * shared lists hold the free, the rented and the ageing decals, so the steps that start, stop or
 * destroy a decal must keep them in agreement.
 */
#include "vfx/ArcaneRuneDecalVFX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using Decal = ArcaneRuneDecalVFX;
using DecalRef = engine::Ref<ArcaneRuneDecalVFX>;

// One quad of unit size shared by every decal of the process.
const std::shared_ptr<engine::Mesh>& SharedUnitQuad() {
    // Built on the first call. The sides are one unit long, so a decal's local scale is its
    // diameter. Both triangles are wound clockwise with y up.
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "GlintvaneUnitQuadMesh";
        m->SetVertices({{-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}});
        m->SetColors({Color::White(), Color::White(), Color::White(), Color::White()});
        m->SetUVs({{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}});
        m->SetTriangles({0, 2, 1, 2, 3, 1});
        return m;
    }();
    return mesh;
}

const std::shared_ptr<engine::Material>& SharedRuneMaterial() {
    static const std::shared_ptr<engine::Material> material =
        VfxMeshUtility::CreateShaderMaterial(GlintvaneShaderIds::ShaderArcaneRuneCircle, nullptr);
    return material;
}

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1.f}; }

void EraseRef(std::vector<DecalRef>& list, const Decal* decal) {
    list.erase(std::remove_if(list.begin(), list.end(), [decal](const DecalRef& r) { return r.Get() == decal; }),
               list.end());
}

void PruneList(std::vector<DecalRef>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const DecalRef& r) { return !r; }), list.end());
}

bool Contains(const std::vector<DecalRef>& list, const Decal* decal) {
    return std::any_of(list.begin(), list.end(), [decal](const DecalRef& r) { return r.Get() == decal; });
}

}  // namespace

// Colour parts above 1 are HDR values, and a negative spin turns the other way. Only the default
// case reads schoolId, taking both colours from the school's palette.
Decal::PresetLook Decal::GetPresetLook(RunePreset preset, int schoolId) {
    switch (preset) {
        case RunePreset::MeteorTelegraph:
            return {{1.95f, 0.36f, 0.08f, 1.f}, {1.65f, 0.78f, 0.14f, 1.f}, 1.65f, 0.f, 12.f, 0.95f};
        case RunePreset::ThermalResonance:
            return {{1.85f, 0.56f, 0.08f, 1.f}, {0.12f, 1.65f, 2.05f, 1.f}, 2.4f, 1.f, 14.f, 1.f};
        case RunePreset::PhantomSummonGate:
            return {{0.35f, 1.65f, 1.5f, 1.f}, {1.15f, 0.45f, 1.95f, 1.f}, -1.35f, 0.35f, 12.f, 0.95f};
        case RunePreset::EliteAuraTier1:
            return {{1.75f, 1.25f, 0.25f, 1.f}, {1.55f, 0.8f, 0.15f, 1.f}, 0.95f, 0.f, 10.f, 0.85f};
        case RunePreset::EliteAuraTier2:
            return {{1.65f, 0.4f, 2.05f, 1.f}, {1.9f, 1.25f, 0.3f, 1.f}, -1.25f, 0.5f, 14.f, 0.92f};
        case RunePreset::PrismaticCoreFusion:
            return {{1.9f, 0.72f, 0.18f, 1.f}, {0.28f, 1.65f, 2.05f, 1.f}, 2.1f, 0.85f, 16.f, 0.95f};
        case RunePreset::EclipseDomain:
            return {{0.82f, 0.32f, 1.75f, 1.f}, {0.35f, 1.35f, 1.55f, 1.f}, 0.42f, 0.25f, 18.f, 0.62f};
        default:
            return {Scale(VfxMeshUtility::GetSchoolCoreHdrColor(schoolId, 1.f, 1.f), 1.75f),
                    Scale(VfxMeshUtility::GetSchoolHdrColor(schoolId, 1.f, 1.f), 1.65f), 2.2f, 0.f, 10.f, 0.92f};
    }
}

// Expansion takes a share of the duration d up to a cap, so long effects still open quickly. In
// the default case 0.5 s gives 0.175 s, while everything from 0.8 s on gives 0.28 s.
Decal::OneShotTiming Decal::GetOneShotTiming(RunePreset preset, float d) {
    switch (preset) {
        case RunePreset::MeteorTelegraph: return {0.2f, std::min(0.72f * d, 0.42f)};
        case RunePreset::ThermalResonance: return {0.55f, std::min(0.35f * d, 0.18f)};
        case RunePreset::SpellImpact: return {0.65f, std::min(0.35f * d, 0.1f)};
        default: return {0.3f, std::min(0.35f * d, 0.28f)};
    }
}

// Radii under 12 share the smallest diameter, 24, and those over 220 stop at 440. The two branches
// meet at 12, so there is no jump.
float Decal::OneShotDiameter(float radiusPx) { return radiusPx < 12.f ? 24.f : 2.f * std::min(radiusPx, 220.f); }

// Quadratic ease-out: halfway through the expansion the result is already 1 - 0.5 * 0.5 = 0.75. A
// duration near zero counts as finished, which avoids the division.
float Decal::EaseOutExpansion(float age, float expandDuration) {
    const float e = expandDuration <= 0.001f ? 1.f : std::clamp(age / expandDuration, 0.f, 1.f);
    return 1.f - (1.f - e) * (1.f - e);
}

// Full strength until the last part of the life, then a linear fall to 0. With duration 1 and
// fraction 0.3 the fade starts at 0.7 and reaches 0.5 at age 0.85. The fraction is held between
// 0.05 and 0.9, so there is some fade and some time at full strength.
float Decal::FadeFactor(float age, float duration, float fadeOutFraction) {
    const float start = duration * (fadeOutFraction < 0.05f ? 0.95f : 1.f - std::min(fadeOutFraction, 0.9f));
    if (age <= start) return 1.f;
    return std::clamp(1.f - (age - start) / std::max(duration - start, 0.01f), 0.f, 1.f);
}

// --- Pool ---

void Decal::PruneDestroyed() {
    PruneList(_pooledInactive);
    PruneList(_pooledActive);
    PruneList(_activeOneShots);
}

Decal* Decal::RentPooled(engine::GameObject* parent) {
    // Pruned first, so the entries taken below from the back or the front are live decals.
    PruneDestroyed();
    Decal* decal = nullptr;
    if (!_pooledInactive.empty()) {
        decal = _pooledInactive.back().Get();
        _pooledInactive.pop_back();
    } else if (static_cast<int>(_pooledActive.size()) >= MaxPoolSize) {
        decal = _pooledActive.front().Get();  // the oldest playing decal restarts
        _pooledActive.erase(_pooledActive.begin());
    } else {
        engine::GameObject* go = engine::GameObject::Create(PooledObjectName, parent);
        decal = go->AddComponent<Decal>();
        decal->_isPooledInstance = true;
    }
    engine::GameObject* go = decal->GetGameObject();
    if (parent != nullptr && go->Parent() != parent) go->SetParent(parent, false);
    // Added at the back, which keeps the list in rental order and makes its front the oldest. A
    // decal pointer returned by Spawn may therefore be playing another effect later.
    _pooledActive.emplace_back(decal);
    return decal;
}

Decal* Decal::Spawn(RunePreset preset, engine::Vec2 worldPos, float radiusPx, float durationSeconds, int schoolId,
                    engine::GameObject* parent) {
    Decal* decal = RentPooled(parent);
    decal->PlayOneShot(preset, worldPos, radiusPx, durationSeconds, schoolId);
    return decal;
}

Decal* Decal::SpawnCustom(engine::Vec2 worldPos, float radiusPx, float durationSeconds, Color innerColor,
                          Color outerColor, float spinSpeed, bool dualMix, float expandSeconds,
                          engine::GameObject* parent) {
    Decal* decal = RentPooled(parent);
    decal->PlayCustomOneShot(worldPos, radiusPx, durationSeconds, innerColor, outerColor, spinSpeed,
                             dualMix ? 1.f : 0.f, expandSeconds);
    return decal;
}

void Decal::StepAllActive(float dt) {
    if (!(dt > 0.f)) return;
    // Walk a copy, newest first: a decal stopped, restarted or rented while the walk runs cannot
    // shift the entries still to come. The copy reuses its capacity, so a warm pool allocates nothing.
    static int depth = 0;
    // A step started from inside another step gets its own list, because the shared one is still
    // being walked.
    std::vector<DecalRef> nested;
    std::vector<DecalRef>& walk = depth == 0 ? _stepScratch : nested;
    walk.assign(_activeOneShots.begin(), _activeOneShots.end());
    ++depth;
    bool sawDestroyed = false;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        Decal* decal = it->Get();
        if (decal == nullptr) {
            sawDestroyed = true;
            continue;
        }
        decal->StepDelta(dt);
    }
    --depth;
    walk.clear();
    if (sawDestroyed) PruneList(_activeOneShots);
}

void Decal::ReleaseAllPooled() {
    PruneList(_pooledActive);
    // StopImmediate removes the decal from this list, so the walk runs backwards and the index is
    // checked again in case a stop removed more than one entry.
    for (int i = static_cast<int>(_pooledActive.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(_pooledActive.size())) continue;
        if (Decal* decal = _pooledActive[static_cast<size_t>(i)].Get()) decal->StopImmediate();
    }
    PruneDestroyed();
}

int Decal::PooledActiveCount() {
    PruneDestroyed();
    return static_cast<int>(_pooledActive.size());
}
int Decal::PooledInactiveCount() {
    PruneDestroyed();
    return static_cast<int>(_pooledInactive.size());
}
int Decal::ActiveOneShotCount() {
    PruneDestroyed();
    return static_cast<int>(_activeOneShots.size());
}

void Decal::ResetForTests() {
    _pooledInactive.clear();
    _pooledActive.clear();
    _activeOneShots.clear();
    _useExternalSimulationStep = false;
}

// --- Instance ---

void Decal::Awake() { EnsureComponents(); }

void Decal::Update() {
    // Left out under external stepping, where StepAllActive ages the decals; doing both would
    // shorten their life.
    if (_isActive && _isOneShot && !_useExternalSimulationStep) StepDelta(engine::Time::DeltaTime());
}

void Decal::OnDestroy() {
    EraseRef(_pooledInactive, this);
    EraseRef(_pooledActive, this);
    EraseRef(_activeOneShots, this);
}

void Decal::EnsureComponents() {
    if (!_renderer) {
        auto* renderer = GetGameObject()->GetComponent<engine::MeshRenderer>();
        _renderer = renderer ? renderer : GetGameObject()->AddComponent<engine::MeshRenderer>();
    }
    engine::MeshRenderer* renderer = _renderer.Get();
    if (!renderer->mesh) renderer->mesh = SharedUnitQuad();
    // A material set on the component wins, then one already on the renderer; the shared one is
    // the last resort.
    if (runeCircleMaterial) {
        renderer->SetSharedMaterial(runeCircleMaterial);
    } else if (!renderer->sharedMaterial()) {
        renderer->SetSharedMaterial(SharedRuneMaterial());
    }
    VfxMeshUtility::ConfigureSorting(renderer, sortingLayerName, sortingOrder);
}

void Decal::ApplyPresetParameters(RunePreset preset, int schoolId) {
    const PresetLook look = GetPresetLook(preset, schoolId);
    _innerColor = look.Inner;
    _outerColor = look.Outer;
    _spinSpeed = look.Spin;
    _dualMix = look.DualMix;
    _ringDensity = look.RingDensity;
    _baseAlpha = look.BaseAlpha;
}

void Decal::PlayOneShot(RunePreset preset, engine::Vec2 worldPos, float radiusPx, float durationSeconds,
                        int schoolId) {
    EnsureComponents();
    ApplyPresetParameters(preset, schoolId);
    const OneShotTiming timing = GetOneShotTiming(preset, durationSeconds);
    // Fade fraction, ring density and base alpha are set before the hand-over, because
    // PlayCustomOneShot takes no arguments for them and uses what the decal holds.
    _fadeOutFraction = timing.FadeOutFraction;
    PlayCustomOneShot(worldPos, radiusPx, durationSeconds, _innerColor, _outerColor, _spinSpeed, _dualMix,
                      timing.ExpandSeconds);
}

void Decal::PlayCustomOneShot(engine::Vec2 worldPos, float radiusPx, float durationSeconds, Color innerColor,
                              Color outerColor, float spinSpeed, float dualMix, float expandSeconds) {
    EnsureComponents();
    _isOneShot = true;
    _isActive = true;
    _innerColor = innerColor;
    _outerColor = outerColor;
    _age = 0.f;
    // The duration must be settled first, since it limits the expansion: a request of 0.01 s with
    // 0.5 s of expansion becomes 0.05 s for both.
    _duration = std::max(durationSeconds, 0.05f);
    _expandDuration = expandSeconds < 0.02f ? 0.02f : std::min(expandSeconds, _duration);
    _spinSpeed = spinSpeed;
    _dualMix = std::clamp(dualMix, 0.f, 1.f);
    // A reused decal would otherwise keep the dimming of its last use.
    _dynamicAlpha = 1.f;

    engine::Transform* t = GetTransform();
    t->SetPosition({worldPos.x, worldPos.y, 0.f});
    const float d = OneShotDiameter(radiusPx);
    t->SetLocalScale({d, d, 1.f});

    engine::MeshRenderer* renderer = _renderer.Get();
    VfxMeshUtility::ConfigureSorting(renderer, sortingLayerName, sortingOrder);
    GetGameObject()->SetActive(true);
    renderer->SetEnabled(true);
    // A decal restarted while playing is still in the list; a second entry would age it twice per
    // step.
    if (!Contains(_activeOneShots, this)) _activeOneShots.emplace_back(this);
    // Written now so that the first frame starts from an expansion of 0.05 and not from the values
    // of the previous use.
    WriteProperties(0.05f, _baseAlpha);
}

// Leaves the position, the active state of the object and _dynamicAlpha as they are, and draws
// fully expanded. The diameter is at least 8, so a radius of 3 gives 8 and not 6.
void Decal::ConfigurePersistent(RunePreset preset, float radiusPx, int customSortingOrder, int schoolId) {
    EnsureComponents();
    _isOneShot = false;
    _isActive = true;
    sortingOrder = customSortingOrder;
    ApplyPresetParameters(preset, schoolId);
    const float d = std::max(2.f * radiusPx, 8.f);
    GetTransform()->SetLocalScale({d, d, 1.f});
    engine::MeshRenderer* renderer = _renderer.Get();
    VfxMeshUtility::ConfigureSorting(renderer, sortingLayerName, sortingOrder);
    renderer->SetEnabled(true);
    WriteProperties(1.f, _baseAlpha * _dynamicAlpha);
}

void Decal::SetDynamicAlpha(float alpha) {
    _dynamicAlpha = std::clamp(alpha, 0.f, 1.f);
    // At or below 0.002 the renderer is switched off instead of drawing an invisible quad. A
    // one-shot picks the new alpha up in its next StepDelta, while a persistent decal has no step
    // and is written here.
    const bool visible = _isActive && _baseAlpha * _dynamicAlpha > 0.002f;
    if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetEnabled(visible);
    if (visible && !_isOneShot) WriteProperties(1.f, _baseAlpha * _dynamicAlpha);
}

void Decal::SetExpandProgress(float progress01) {
    // The progress is not stored, so the next step of a one-shot or the next setter that writes
    // properties replaces it.
    WriteProperties(std::clamp(progress01, 0.f, 1.f), _baseAlpha * _dynamicAlpha);
}

void Decal::SetDualColors(Color inner, Color outer, float dualMix) {
    _innerColor = inner;
    _outerColor = outer;
    _dualMix = std::clamp(dualMix, 0.f, 1.f);
    if (_isActive) WriteProperties(1.f, _baseAlpha * _dynamicAlpha);
}

void Decal::StepDelta(float dt) {
    if (!_isActive || !_isOneShot || !(dt > 0.f)) return;
    _age += dt;
    if (_age >= _duration) {
        StopImmediate();
        return;
    }
    const float f = FadeFactor(_age, _duration, _fadeOutFraction);
    WriteProperties(EaseOutExpansion(_age, _expandDuration), f * _baseAlpha * _dynamicAlpha);
}

void Decal::StopImmediate() {
    _isActive = false;
    EraseRef(_activeOneShots, this);
    if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetEnabled(false);
    if (_isPooledInstance) {
        EraseRef(_pooledActive, this);
        // Stopping twice must not list the decal twice, or two rentals could receive the same one.
        if (!Contains(_pooledInactive, this)) _pooledInactive.emplace_back(this);
        GetGameObject()->SetActive(false);
    }
}

void Decal::WriteProperties(float expansion, float alpha) {
    engine::MeshRenderer* renderer = _renderer.Get();
    if (renderer == nullptr) return;
    // Starts from the renderer's current block so that properties set elsewhere are kept. Using a
    // block instead of the material lets decals share one material and still look different.
    renderer->GetPropertyBlock(_block);
    _block.SetColor(GlintvaneShaderIds::InnerColor, _innerColor);
    _block.SetColor(GlintvaneShaderIds::OuterColor, _outerColor);
    _block.SetFloat(GlintvaneShaderIds::SpinSpeed, _spinSpeed);
    _block.SetFloat(GlintvaneShaderIds::ExpandProgress, expansion);
    _block.SetFloat(GlintvaneShaderIds::DualMix, _dualMix);
    _block.SetFloat(GlintvaneShaderIds::Alpha, std::clamp(alpha, 0.f, 1.f));
    _block.SetFloat(GlintvaneShaderIds::RingDensity, _ringDensity);
    renderer->SetPropertyBlock(_block);
}

}  // namespace gv
