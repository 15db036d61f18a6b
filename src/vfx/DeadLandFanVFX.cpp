/*
 * Drives one intensity value over a countdown of ticks and turns it into vertex colours for a
 * small mesh and into alpha and growth for a rune decal on a child object. Activate builds
 * whatever is still absent and starts or re-times the countdown; StepTick then moves the
 * intensity, repaints, and at the end hides both and reports expiry. The rig and the sigil are
 * kept between runs with the renderer switched off. Ticks come from FixedUpdate or, with
 * auto-stepping off, from whoever calls StepTick.
 */
#include "vfx/DeadLandFanVFX.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using Fan = DeadLandFanVFX;

// The 480 x 800 battle view: centre, then the corners clockwise from the top left.
constexpr std::array<Vec3, 5> kFanVertices = {
    Vec3{240.f, 400.f, 0.f}, Vec3{0.f, 800.f, 0.f}, Vec3{480.f, 800.f, 0.f}, Vec3{480.f, 0.f, 0.f}, Vec3{0.f, 0.f, 0.f}};

}  // namespace

// Saturates at an intensity of 1: the start value 0.78 gives an alpha of 0.624, and everything
// from 1 to 2 gives 0.8.
Color Fan::CentreColor(float a) { return {0.88f, 0.76f, 1.f, 0.8f * std::clamp(a, 0.f, 1.f)}; }

// The corners trail the centre: they stay clear up to 0.55 and reach their full 0.68 at 1.55. At
// the start value 0.78 their alpha is about 0.156.
Color Fan::CornerColor(float a) { return {0.76f, 0.6f, 1.f, 0.68f * std::clamp(a - 0.55f, 0.f, 1.f)}; }

Vec3 Fan::VertexPosition(int vertex) { return kFanVertices[static_cast<size_t>(std::clamp(vertex, 0, 4))]; }

// The tile repeats every 256 pixels of the field.
Vec2 Fan::VertexUV(int vertex) {
    const Vec3 p = VertexPosition(vertex);
    return {p.x / TileSizePx, p.y / TileSizePx};
}

void Fan::Awake() { EnsureSetup(); }

void Fan::FixedUpdate() {
    if (autoStepInFixedStep && _isActive) StepTick();
}

void Fan::OnDestroy() { VfxMeshUtility::TearDownMeshRig(_rig); }

void Fan::EnsureSetup() {
    if (_rig.IsBuilt()) return;
    engine::GameObject* go = GetGameObject();
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    _rig.Renderer = renderer ? renderer : go->AddComponent<engine::MeshRenderer>();
    _rig.Mesh = std::make_shared<engine::Mesh>();
    _rig.Mesh->name = "DeadLandRadialFanMesh";
    std::vector<Vec3> positions(kFanVertices.begin(), kFanVertices.end());
    std::vector<Vec2> uvs;
    for (int v = 0; v < 5; ++v) uvs.push_back(VertexUV(v));
    _rig.Mesh->SetVertices(std::move(positions));
    _rig.Mesh->SetUVs(std::move(uvs));
    _rig.Mesh->SetColors(std::vector<Color>(5, Color::Clear()));
    // Four triangles share the centre vertex 0; the last one returns to corner 1 to close the fan.
    _rig.Mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1});
    _rig.Renderer->mesh = _rig.Mesh;
    UpdateVertexColors();
    if (alphaBlendMaterial) {
        _rig.Renderer->SetSharedMaterial(alphaBlendMaterial);
    } else {
        _rig.RuntimeMaterial = VfxMeshUtility::CreateAlphaBlendMaterial(deadLandTileTexture);
        _rig.Renderer->SetSharedMaterial(_rig.RuntimeMaterial);
    }
    if (deadLandTileTexture) ApplyTileTexture(deadLandTileTexture);
    VfxMeshUtility::ConfigureSorting(_rig.Renderer.Get(), sortingLayerName, sortingOrder);
    _rig.Renderer->SetEnabled(false);
    EnsureEclipseSigil();
}

void Fan::ApplyTileTexture(const std::shared_ptr<engine::Texture>& texture) {
    // The UVs run to 1.875 across and 3.125 up, so the tile only covers the field when it repeats.
    // The mode is set on the shared texture object itself, not on a copy.
    texture->wrapMode = engine::TextureWrapMode::Repeat;
    VfxMeshUtility::ApplyTextureToPropertyBlock(_rig.Renderer.Get(), _block, texture);
}

void Fan::EnsureEclipseSigil() {
    if (_eclipseRuneSigil) return;
    engine::GameObject* go = GetGameObject();
    engine::GameObject* child = go->FindChild(SigilChildName);
    // A child that already has this name is reused where it stands; only a new one is placed, 16
    // pixels above the field's centre.
    if (child == nullptr) {
        child = engine::GameObject::Create(SigilChildName, go);
        child->GetTransform()->SetLocalPosition({240.f, 416.f, 0.f});
    }
    auto* sigil = child->GetComponent<ArcaneRuneDecalVFX>();
    if (sigil == nullptr) sigil = child->AddComponent<ArcaneRuneDecalVFX>();
    sigil->ConfigurePersistent(ArcaneRuneDecalVFX::RunePreset::EclipseDomain, 215.f, sortingOrder + 1, 1);
    sigil->SetDynamicAlpha(0.f);
    _eclipseRuneSigil = sigil;
}

void Fan::HideSigil() {
    if (ArcaneRuneDecalVFX* sigil = _eclipseRuneSigil.Get()) sigil->SetDynamicAlpha(0.f);
}

void Fan::Activate(int lifetimeTicks, Expired onExpired, std::shared_ptr<engine::Texture> overrideTileTexture) {
    EnsureSetup();
    GetTransform()->SetPosition({0.f, 0.f, 0.f});
    // EnsureSetup returns early once the rig is built, so this call restores a sigil whose
    // reference has become empty since.
    EnsureEclipseSigil();
    if (overrideTileTexture) ApplyTileTexture(overrideTileTexture);
    // The new lifetime replaces the remaining one and is not added to it. The floor of 151 lies
    // one above the ramp, so a call during the fade-out turns the intensity upward again.
    _lifeTicks = std::max(lifetimeTicks, MinimumLifetimeTicks);
    if (_isActive) {
        // Already darkening the field: only the remaining time changes (and the callback, when given).
        if (onExpired) _onExpired = std::move(onExpired);
        return;
    }
    _onExpired = std::move(onExpired);
    _alpha = StartAlpha;
    _isActive = true;
    _rig.Renderer->SetEnabled(true);
    if (CombatLightingManager* lights = CombatLightingManager::Active())
        lights->AcquireLight({240.f, 400.f}, {0.62f, 0.25f, 1.f, 1.f}, 340.f, 1.35f, 0.95f, 0.25f);
    UpdateVertexColors();
}

bool Fan::StepTick() {
    if (!_isActive) return false;
    const int before = _lifeTicks;
    // Climbing 1/75 a tick from 0.78 takes 92 ticks to reach 2, given a long enough lifetime. With
    // exactly 150 ticks left neither branch runs.
    if (_alpha < MaxAlpha && before > AnimRampTicks) {
        _alpha = std::min(_alpha + AlphaStep, MaxAlpha);
        UpdateVertexColors();
    }
    _lifeTicks -= 1;
    // The steps that begin with 149 down to 0 ticks left lower the intensity 150 times, which is
    // just the 2.0 of a full fade. A short run that peaked lower reaches 0 early and stays there
    // until expiry.
    if (before < AnimRampTicks) {
        _alpha = std::max(_alpha - AlphaStep, 0.f);
        UpdateVertexColors();
    }
    // The step that begins with 0 ticks left still counts, so a lifetime of 151 ends on the 152nd
    // step.
    if (_lifeTicks >= 0) return true;
    _isActive = false;
    _rig.Renderer->SetEnabled(false);
    HideSigil();
    // The callback is moved out and the state is already inactive before it runs, so it can call
    // Activate again without its new callback being cleared here.
    Expired done = std::move(_onExpired);
    _onExpired = nullptr;
    if (done) done();
    return false;
}

// Cuts the run off without a fade. An inactive effect returns early, so a second stop does not
// report again; with invokeExpired false the callback is dropped unused.
void Fan::ForceStop(bool invokeExpired) {
    if (!_isActive) return;
    _isActive = false;
    _lifeTicks = -1;
    _alpha = 0.f;
    if (engine::MeshRenderer* r = _rig.Renderer.Get()) r->SetEnabled(false);
    HideSigil();
    Expired done = std::move(_onExpired);
    _onExpired = nullptr;
    if (invokeExpired && done) done();
}

void Fan::UpdateVertexColors() {
    _vertexColors[0] = CentreColor(_alpha);
    for (size_t v = 1; v < _vertexColors.size(); ++v) _vertexColors[v] = CornerColor(_alpha);
    if (_rig.Mesh) {
        auto& colors = _rig.Mesh->Colors();
        for (size_t v = 0; v < _vertexColors.size() && v < colors.size(); ++v)
            colors[v] = VfxMeshUtility::Quantize(_vertexColors[v]);
    }
    if (ArcaneRuneDecalVFX* sigil = _eclipseRuneSigil.Get()) {
        sigil->SetDynamicAlpha(std::clamp(_alpha, 0.f, 1.f));
        // The sigil's alpha is full from an intensity of 1, but its growth goes on to 2: the start
        // value 0.78 gives a progress of 0.39.
        sigil->SetExpandProgress(std::clamp(0.5f * _alpha, 0.f, 1.f));
    }
}

}  // namespace gv
