#pragma once
// The death school's dead land: the whole battlefield darkened in violet by one five-vertex fan
// (stronger at its centre than at its corners, textured with a repeating tile when there is one)
// and an eclipse rune sigil in the middle of the field. It fades in when activated, holds, and
// fades out over its last 150 ticks. One per battle: it is kept, not rented per use, and a new
// activation while it runs only extends it.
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
class Texture;
}  // namespace engine

namespace gv {

class ArcaneRuneDecalVFX;

class DeadLandFanVFX : public engine::Component {
public:
    using Expired = std::function<void()>;

    static constexpr int AnimRampTicks = 150;
    static constexpr float TileSizePx = 256.f;
    static constexpr float AlphaStep = 1.f / 75.f;
    static constexpr int MinimumLifetimeTicks = AnimRampTicks + 1;
    static constexpr float StartAlpha = 0.78f;
    static constexpr float MaxAlpha = 2.f;
    static constexpr const char* SigilChildName = "EclipseDomainRuneSigil";

    // Settings (template values).
    std::shared_ptr<engine::Material> alphaBlendMaterial;
    std::shared_ptr<engine::Texture> deadLandTileTexture;
    std::string sortingLayerName = "GroundEffects";
    int sortingOrder = 0;
    bool autoStepInFixedStep = true;

    // Numeric rules: the fan's vertex colours at an intensity (centre first, then the corners).
    static engine::Color CentreColor(float alphaParam);
    static engine::Color CornerColor(float alphaParam);
    static engine::Vec3 VertexPosition(int vertex);
    static engine::Vec2 VertexUV(int vertex);

    void Activate(int lifetimeTicks, Expired onExpired = nullptr,
                  std::shared_ptr<engine::Texture> overrideTileTexture = nullptr);
    bool StepTick();
    void ForceStop(bool invokeExpired);
    void RefreshDuration(int lifetimeTicks) { _lifeTicks = std::max(lifetimeTicks, MinimumLifetimeTicks); }
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    bool IsActive() const { return _isActive; }
    int RemainingTicks() const { return _lifeTicks; }
    float CurrentAlphaParam() const { return _alpha; }
    engine::Color VertexColor(int vertex) const { return _vertexColors[static_cast<size_t>(vertex)]; }
    ArcaneRuneDecalVFX* EclipseSigil() const { return _eclipseRuneSigil.Get(); }
    engine::MeshRenderer* Renderer() const { return _rig.Renderer.Get(); }
    const engine::Mesh* Mesh() const { return _rig.Mesh.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void EnsureSetup();
    void EnsureEclipseSigil();
    void ApplyTileTexture(const std::shared_ptr<engine::Texture>& texture);
    void UpdateVertexColors();
    void HideSigil();

    VfxMeshRig _rig;
    engine::MaterialPropertyBlock _block;
    engine::Ref<ArcaneRuneDecalVFX> _eclipseRuneSigil;
    std::array<engine::Color, 5> _vertexColors{};
    int _lifeTicks = -1;
    float _alpha = 0.f;
    bool _isActive = false;
    Expired _onExpired;
};

}  // namespace gv
