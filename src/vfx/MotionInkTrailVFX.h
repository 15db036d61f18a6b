#pragma once
// The glowing ink ribbon that follows the finger while a rune is drawn above the magic field. The
// recogniser's live match confidence swells and warms it; when the stroke ends it either flares
// (accepted: a light at the stroke's centre) or fizzles (refused), and fades out in 20 steps.
// The battle steps it from its per-frame update in whole 1/60 s steps, so the ink keeps up with
// the finger rather than with the battle tick.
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

struct InkPoint {
    engine::Vec2 Position;
    float Age = 0.f;
    float MaxLife = 0.f;
};

class MotionInkTrailVFX : public engine::Component {
public:
    static constexpr int MaxStrokePoints = 160;
    static constexpr float MinPointDistance = 6.f;
    static constexpr float OuterGlowSize = 22.f;
    static constexpr int ReleaseFadeTicks = 20;
    static constexpr int MaxRibbonVerts = 320;
    static constexpr int MaxRibbonSegments = 159;
    static constexpr int MaxInterpolatedSteps = 8;

    // Settings (template values).
    std::shared_ptr<engine::Material> skyScribeMaterial;
    std::shared_ptr<engine::Material> additiveMaterial;
    std::shared_ptr<engine::Texture> sparkPointTexture;
    engine::Color outerGlowColor{1.75f, 1.05f, 0.18f, 1.f};
    engine::Color innerCoreColor{2.1f, 1.95f, 1.65f, 1.f};
    float strokePointLifeTicks = 32.f;
    std::string sortingLayerName = "WorldOverlay";
    int sortingOrder = 5;
    bool autoStepInFixedStep = true;

    // Numeric rules.
    static float RibbonWidth(float confidence) { return 0.5f * OuterGlowSize * (1.f + 0.35f * confidence); }
    static float HalfWidthAt(float width, float s);
    static float VertexAlpha(float fade, float s, bool drawing);

    bool IsDrawing() const { return _drawing; }
    bool IsFading() const { return _fading; }
    int ActivePointCount() const { return static_cast<int>(_points.size()); }
    float MatchConfidence() const { return _confidence; }
    float FizzleAmount() const { return _fizzle; }
    int FadeTicksLeft() const { return _fadeTicks; }
    const InkPoint& Point(int index) const { return _points[static_cast<size_t>(index)]; }
    engine::Color ActiveGlowColor() const { return _glowColor; }
    engine::Color ActiveCoreColor() const { return _coreColor; }
    engine::MeshRenderer* Renderer() const { return _renderer.Get(); }
    engine::Vec2 Centroid() const;

    void BeginStroke(engine::Vec2 worldPos);
    void AddPoint(engine::Vec2 worldPos);
    void SetMatchFeedback(float confidence01);
    void TriggerMatchSuccess();
    void TriggerFizzle();
    void EndStroke();
    void Clear();
    void SetSchoolTint(int magicSchoolId);
    void StepTick();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void EnsureSetup();
    void Append(engine::Vec2 position);
    void StartFade();
    float CurrentFade() const;
    void RebuildMesh();
    void PushShaderProperties(float alpha);

    bool _setupDone = false;
    engine::Ref<engine::MeshRenderer> _renderer;
    std::shared_ptr<engine::Mesh> _mesh;
    std::shared_ptr<engine::Material> _runtimeMaterial;
    engine::MaterialPropertyBlock _block;
    std::vector<InkPoint> _points;
    bool _drawing = false;
    bool _fading = false;
    bool _fizzling = false;
    int _fadeTicks = ReleaseFadeTicks;
    engine::Color _glowColor{1.75f, 1.05f, 0.18f, 1.f};
    engine::Color _coreColor{2.1f, 1.95f, 1.65f, 1.f};
    float _confidence = 0.f;
    float _fizzle = 0.f;
};

}  // namespace gv
