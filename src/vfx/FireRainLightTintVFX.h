#pragma once
// While fire rains burn the battle turns red: the tint counts the rains in progress, drives the
// lighting manager's fire-rain weight (or blends a 2D light of its own when no manager exists) and
// lays a faint red quad over the whole battle view in step with that weight.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "vfx/VfxMeshUtility.h"

namespace engine {
class GameObject;
class Light2D;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace gv {

class FireRainLightTintVFX : public engine::Component {
public:
    engine::Ref<engine::Light2D> globalLight;
    engine::Color normalLightColor{1.f, 1.f, 1.f, 1.f};
    engine::Color fireRainLightColor{1.f, 0.4f, 0.34f, 1.f};
    float normalIntensity = 1.f;
    float fireRainIntensity = 1.15f;
    float blendDurationSeconds = 0.35f;
    bool enableWorldOverlayTint = true;
    std::string overlaySortingLayerName = "WorldOverlay";
    int overlaySortingOrder = 5;
    engine::Color overlayTintColor{1.f, 0.22f, 0.14f, 1.f};
    float maxOverlayAlpha = 0.24f;

    void SetFireRainActive(bool active);
    void ResetImmediate();
    bool IsFireRainActive() const { return _activeFireRainCount > 0; }
    float CurrentBlendWeight() const { return _blendWeight; }
    int ActiveFireRainCount() const { return _activeFireRainCount; }
    // Read access for tests and screenshots.
    engine::MeshRenderer* OverlayRenderer() const { return _overlayRenderer.Get(); }
    const std::shared_ptr<engine::Mesh>& OverlayMesh() const { return _overlayMesh; }

    // The quad's alpha for a weight: with a lighting manager the cap is lowered to 0.14 so the two reds
    // do not stack into a wash.
    static float OverlayAlphaFor(float weight, float maxOverlayAlpha, bool lightingActive);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyLight();
    void ApplyOverlayOnly(bool lightingActive);
    void EnsureOverlayQuad();

    int _activeFireRainCount = 0;
    float _blendWeight = 0.f;
    engine::Ref<engine::GameObject> _overlayObject;
    engine::Ref<engine::MeshRenderer> _overlayRenderer;
    std::shared_ptr<engine::Mesh> _overlayMesh;
    std::shared_ptr<engine::Material> _overlayMaterial;
    std::array<Color32, 4> _overlayColors{};
};

}  // namespace gv
