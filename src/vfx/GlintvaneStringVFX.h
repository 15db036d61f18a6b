#pragma once
// The glowing energy string between the two pylon swords of the magic field. The sling pull drags
// its pocket down; it follows the finger, shows the aim, springs back when released or cancelled,
// glows with the active school's colours and carries one mote per point of mana. It is purely
// visual: the battle tells it where the pocket is and where the shot goes.
//
// State, pull physics and lights live in GlintvaneStringVFX.cpp; the ribbon, motes and aim preview
// are drawn by GlintvaneStringDrawing.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace gv {

class GlintvaneStringVFX : public engine::Component {
public:
    static constexpr float DefaultAnchorY = 91.f;
    static constexpr float DefaultLeftAnchorX = 96.f;
    static constexpr float DefaultRightAnchorX = 384.f;
    static constexpr int RibbonSamples = 37;
    static constexpr int RibbonVertexCount = RibbonSamples * 2;
    static constexpr int AimQuadCapacity = 19;
    static constexpr int MaxAimDots = 18;
    static constexpr int DefaultMaxManaCapacity = 220;
    static constexpr int MinMoteCapacity = 16;
    static constexpr int MaxMoteCapacity = 512;

    // Settings (template values).
    std::shared_ptr<engine::Material> stringMaterial;
    std::shared_ptr<engine::Material> moteAdditiveMaterial;
    std::shared_ptr<engine::Texture> moteParticleTexture;
    float baseRibbonHalfWidth = 8.5f;
    float maxRibbonHalfWidth = 13.f;
    float aimDotSpacingPx = 22.f;
    float aimDotSizePx = 11.f;
    float aimScrollSpeed = 2.6f;
    float springStiffness = 340.f;
    float springDamping = 14.5f;
    float maxPullDistancePx = 76.f;
    std::string sortingLayerName = "Effects";
    int baseSortingOrder = 3;
    bool autoStepInFixedStep = true;

    // Colour rows of the string by school (any id other than 2 and 3 is Fire).
    static engine::Color GetSlingBaseColor(int schoolId);
    static engine::Color GetSlingMoteAccentColor(int schoolId);
    static engine::Color GetSlingOuterHdrColor(int schoolId, float multiplier);
    static engine::Color GetSlingCoreHdrColor(int schoolId, float multiplier);

    // Numeric rules, pure so they can be table-checked.
    static engine::Vec2 ClampPullPocket(engine::Vec2 touch, engine::Vec2 leftAnchor, engine::Vec2 rightAnchor,
                                        float maxPullDistance);
    static engine::Vec2 RestSeekingAim(engine::Vec2 pocket, engine::Vec2 rest);
    static float PullTension(engine::Vec2 pocket, engine::Vec2 rest, float maxPullDistance);
    static float ReleaseSpeed(float tension);
    // One semi-implicit Euler step of 1/60 s; snaps to rest when the motion has died out.
    static void SpringStep(engine::Vec2& pocket, engine::Vec2& velocity, engine::Vec2 rest, float stiffness,
                           float damping);
    static float RibbonHalfWidth(float baseHalf, float maxHalf, float tension, float manaRatio, float pulse);
    static float RibbonLocalHalfWidth(float halfWidth, float tension, float s);
    static int AimDotCount(float tension);
    static float MoteBrightness(int drawnMotes);
    static engine::Vec2 ControlPoint(engine::Vec2 left, engine::Vec2 pocket, engine::Vec2 right);
    static engine::Vec2 EvalQuadraticBezier(engine::Vec2 p0, engine::Vec2 c, engine::Vec2 p1, float t);
    static engine::Vec2 EvalQuadraticBezierTangent(engine::Vec2 p0, engine::Vec2 c, engine::Vec2 p1, float t);

    void SetPylonAnchors(engine::Vec2 leftAnchorWorld, engine::Vec2 rightAnchorWorld);
    void SetVisible(bool visible);
    void StepTick();
    void SetMana(int availableMana, int maxMana);
    void SetSchool(int magicSchoolId);
    void TriggerPylonPulse(bool isRightSide);
    void BeginPull(engine::Vec2 touchWorldPos);
    void UpdatePull(engine::Vec2 touchWorldPos, engine::Vec2 aimDirectionWorld);
    void UpdateAimPreview(engine::Vec2 originWorld, engine::Vec2 aimDirectionWorld, float tension01);
    void ReleasePull(engine::Vec2 releaseVelocityWorld);
    void CancelPull();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    engine::Vec2 LeftAnchor() const { return _leftAnchor; }
    engine::Vec2 RightAnchor() const { return _rightAnchor; }
    float TensionAmount() const { return _tension; }
    bool IsPulling() const { return _pulling; }
    int ActiveSchoolId() const { return _schoolId; }
    int AvailableMana() const { return _availableMana; }
    int MaxMana() const { return _maxMana; }
    bool IsVisible() const { return _visible; }
    bool IsAimShown() const { return _aimShown; }
    float PulsePhase() const { return _pulsePhase; }
    float AimScrollPhase() const { return _aimScrollPhase; }
    engine::Vec2 PocketVelocity() const { return _pocketVelocity; }
    int AnchorLightHandle() const { return _anchorLightHandle; }
    int MoteCapacity() const { return _moteCapacity; }
    float MoteU(int index) const { return _moteU[static_cast<size_t>(index)]; }
    float MoteSpeed(int index) const { return _moteSpeed[static_cast<size_t>(index)]; }
    float MoteSideOffset(int index) const { return _moteSide[static_cast<size_t>(index)]; }
    engine::Vec2 GetLaunchPocketWorldPos() const { return _pocket; }
    engine::Vec2 GetAimDirection() const;
    float GetAimAngleDeg() const;
    engine::Vec2 ComputeControlPoint() const { return ControlPoint(_leftAnchor, _pocket, _rightAnchor); }

    // The drawing pieces (null until the one-time set-up ran).
    engine::MeshRenderer* RibbonRenderer() const { return _ribbonRenderer.Get(); }
    engine::MeshRenderer* MoteRenderer() const { return _moteRenderer.Get(); }
    engine::MeshRenderer* AimRenderer() const { return _aimRenderer.Get(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    // Drawing (GlintvaneStringDrawing.cpp).
    void EnsureSetup();
    void GrowMoteBuffers(int capacity);
    void SeedMotes(int from, int to);
    void SlideMotes();
    void RefreshMaterialProperties();
    void RebuildRibbon();
    void RebuildMotes();
    void RebuildAimPreview();
    void DestroyDrawing();
    float ManaRatio() const;

    void UpdateAnchorLight();
    void ReturnAnchorLight();

    bool _setupDone = false;
    engine::Vec2 _leftAnchor{DefaultLeftAnchorX, DefaultAnchorY};
    engine::Vec2 _rightAnchor{DefaultRightAnchorX, DefaultAnchorY};
    engine::Vec2 _restMidpoint{240.f, DefaultAnchorY};
    engine::Vec2 _pocket{240.f, DefaultAnchorY};
    engine::Vec2 _pocketVelocity{};
    engine::Vec2 _aimDirection{0.f, 1.f};
    int _schoolId = 1;
    int _availableMana = 10;
    int _maxMana = 100;
    float _tension = 0.f;
    float _pulsePhase = 0.f;
    float _aimScrollPhase = 0.f;
    bool _pulling = false;
    bool _aimShown = false;
    bool _visible = true;
    int _anchorLightHandle = -1;

    engine::Ref<engine::MeshRenderer> _ribbonRenderer;
    engine::Ref<engine::MeshRenderer> _moteRenderer;
    engine::Ref<engine::MeshRenderer> _aimRenderer;
    std::shared_ptr<engine::Mesh> _ribbonMesh;
    std::shared_ptr<engine::Mesh> _moteMesh;
    std::shared_ptr<engine::Mesh> _aimMesh;
    std::vector<std::shared_ptr<engine::Material>> _runtimeMaterials;
    engine::MaterialPropertyBlock _ribbonBlock;
    engine::MaterialPropertyBlock _moteBlock;
    engine::MaterialPropertyBlock _aimBlock;
    int _moteCapacity = 0;
    std::vector<float> _moteU;
    std::vector<float> _moteSpeed;
    std::vector<float> _moteSide;
    std::vector<float> _motePhase;
};

}  // namespace gv
