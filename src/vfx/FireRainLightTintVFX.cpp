/*
 * Keeps a count of running fire rains and turns it into a blend weight between 0 and 1. With an
 * active lighting manager the count only sets the manager's target, and Update copies back the
 * weight it reports; without one, Update moves the weight itself and ApplyLight colours the 2D
 * light. Both paths end in ApplyOverlayOnly, which builds the tint quad on first need and
 * afterwards only recolours, shows or hides it.
 */
#include "vfx/FireRainLightTintVFX.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/CombatLightingManager.h"

namespace gv {
namespace {

// The tolerance is relative, about 0.000001 near 1, with a tiny floor. Against 0 it is practically
// an exact test, which works because MoveTowards lands on its target exactly.
bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       8.f * std::numeric_limits<float>::min());
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

float FireRainLightTintVFX::OverlayAlphaFor(float weight, float maxOverlayAlpha, bool lightingActive) {
    // At weight 0.5 with the default maximum of 0.24, the alpha is 0.07 with a manager and 0.12
    // without.
    const float cap = lightingActive ? std::min(maxOverlayAlpha, 0.14f) : maxOverlayAlpha;
    return std::clamp(cap * weight, 0.f, 1.f);
}

void FireRainLightTintVFX::Awake() {
    // A light assigned beforehand wins; otherwise one on the same object is used, and there may be
    // none.
    if (!globalLight) globalLight = GetGameObject()->GetComponent<engine::Light2D>();
    ApplyLight();
}

void FireRainLightTintVFX::OnDisable() { ResetImmediate(); }

// The overlay is an object of its own, so it is destroyed explicitly; the mesh and material
// references are released with it.
void FireRainLightTintVFX::OnDestroy() {
    if (engine::GameObject* overlay = _overlayObject.Get()) engine::Destroy(overlay);
    _overlayObject = nullptr;
    _overlayRenderer = nullptr;
    _overlayMesh.reset();
    _overlayMaterial.reset();
}

void FireRainLightTintVFX::SetFireRainActive(bool active) {
    // Rains may overlap: with two running, the first to end leaves the count at 1 and the tint
    // stays on. The floor at 0 stops a surplus end call from cancelling out the next start.
    _activeFireRainCount = active ? _activeFireRainCount + 1 : std::max(0, _activeFireRainCount - 1);
    if (CombatLightingManager* lighting = CombatLightingManager::Active())
        lighting->SetFireRainOverrideWeight(_activeFireRainCount > 0 ? 1.f : 0.f, false);
}

// Drops the count as well as the weight, so rains still running are forgotten. Disabling the
// component comes through here too.
void FireRainLightTintVFX::ResetImmediate() {
    _activeFireRainCount = 0;
    _blendWeight = 0.f;
    if (CombatLightingManager* lighting = CombatLightingManager::Active()) lighting->SetFireRainOverrideWeight(0.f, true);
    ApplyLight();
}

void FireRainLightTintVFX::Update() {
    if (CombatLightingManager* lighting = CombatLightingManager::Active()) {
        // The manager does the blending; the quad only follows its weight.
        const float weight = lighting->CurrentFireRainWeight();
        // Skips rewriting the quad while the weight stands still.
        if (Approximately(weight, _blendWeight)) return;
        _blendWeight = weight;
        ApplyOverlayOnly(true);
        return;
    }
    const float target = _activeFireRainCount > 0 ? 1.f : 0.f;
    if (Approximately(_blendWeight, target)) return;
    // At the default 0.35 seconds, a frame of 0.02 seconds moves the weight by about 0.057, so a
    // full blend takes 18 frames. The lower bound of 0.01 prevents a division by zero.
    _blendWeight = MoveTowards(_blendWeight, target, engine::Time::DeltaTime() / std::max(blendDurationSeconds, 0.01f));
    ApplyLight();
}

void FireRainLightTintVFX::ApplyLight() {
    const bool lightingActive = CombatLightingManager::Active() != nullptr;
    // With a manager active the 2D light is left untouched, so the two do not both write the
    // fire-rain colour.
    if (!lightingActive) {
        if (engine::Light2D* light = globalLight.Get()) {
            const float w = std::clamp(_blendWeight, 0.f, 1.f);
            const engine::Color& a = normalLightColor;
            const engine::Color& b = fireRainLightColor;
            light->color = {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
            light->intensity = normalIntensity + w * (fireRainIntensity - normalIntensity);
        }
    }
    ApplyOverlayOnly(lightingActive);
}

void FireRainLightTintVFX::ApplyOverlayOnly(bool lightingActive) {
    if (!enableWorldOverlayTint) return;
    // Below this threshold no quad is created, so a battle without fire rain does not build one;
    // an existing quad is just hidden.
    if (_blendWeight > 0.0001f) {
        EnsureOverlayQuad();
        engine::MeshRenderer* renderer = _overlayRenderer.Get();
        // EnsureOverlayQuad may decline to build, for instance while the scene is not loaded, so
        // the renderer can still be empty here.
        if (renderer == nullptr || !_overlayMesh) return;
        const float alpha = OverlayAlphaFor(_blendWeight, maxOverlayAlpha, lightingActive);
        const Color32 c = VfxMeshUtility::ToColor32({overlayTintColor.r, overlayTintColor.g, overlayTintColor.b, alpha});
        _overlayColors.fill(c);
        auto& colors = _overlayMesh->Colors();
        for (size_t i = 0; i < _overlayColors.size(); ++i) colors[i] = _overlayColors[i].ToColor();
        renderer->SetEnabled(true);
    } else if (engine::MeshRenderer* renderer = _overlayRenderer.Get()) {
        renderer->SetEnabled(false);
    }
}

void FireRainLightTintVFX::EnsureOverlayQuad() {
    if (!enableWorldOverlayTint || _overlayRenderer || !GetGameObject()->GetScene().IsLoaded()) return;
    engine::GameObject* go = engine::GameObject::Create("FireRainRedTintOverlay", GetGameObject());
    // The vertices below are field coordinates, so the quad is put at the origin, whatever the
    // position of its parent.
    go->GetTransform()->SetPosition({0.f, 0.f, 0.f});
    go->GetTransform()->SetLocalRotation(0.f);
    go->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
    _overlayObject = go;
    _overlayMesh = std::make_shared<engine::Mesh>();
    _overlayMesh->name = "FireRainRedTintQuad";
    // 120 units to spare at each side and 240 above and below the 480 x 800 view.
    _overlayMesh->SetVertices({{-120.f, -240.f, 0.f}, {600.f, -240.f, 0.f}, {-120.f, 1040.f, 0.f}, {600.f, 1040.f, 0.f}});
    _overlayMesh->SetColors(std::vector<engine::Color>(4, engine::Color::Clear()));
    _overlayMesh->SetUVs(VfxMeshUtility::BuildQuadUVs(1));
    _overlayMesh->SetTriangles(VfxMeshUtility::BuildQuadTriangles(1));
    // A white texture leaves the tint to the vertex colours that ApplyOverlayOnly writes.
    _overlayMaterial = VfxMeshUtility::CreateAlphaBlendMaterial(engine::Texture::White());
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = _overlayMesh;
    renderer->SetSharedMaterial(_overlayMaterial);
    VfxMeshUtility::ConfigureSorting(renderer, overlaySortingLayerName, overlaySortingOrder);
    renderer->SetEnabled(false);
    // Stored last, since this reference is what the check at the top uses to tell that the quad is
    // already built.
    _overlayRenderer = renderer;
}

}  // namespace gv
