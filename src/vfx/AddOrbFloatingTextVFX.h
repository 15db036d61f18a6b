#pragma once
// The orb gain popup: an orb icon with a "+N" label that pops in, rises 1.6 pixels per tick and
// fades out over about a second, with a cyan light flash where the orbs were won.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace gv {

class AddOrbFloatingTextVFX : public engine::Component {
public:
    using Completed = std::function<void(AddOrbFloatingTextVFX*)>;

    static constexpr float IconSize = 64.f;
    static constexpr float DriftYPerTick = 1.6f;
    static constexpr float AlphaStepPerTick = 1.f / 60.f;
    static constexpr float LabelSpacing = 8.f;
    // The label made at run time: its font size (see VfxMeshUtility::WorldTextGlyphPixels) and a
    // thin dark outline of about a fifth of a stroke, two pixels at this size.
    static constexpr int LabelFontSize = 360;
    static constexpr int LabelOutlinePx = 2;

    // Settings (template values).
    engine::Ref<engine::SpriteRenderer> orbIconRenderer;
    engine::Ref<engine::TextMesh> plusLabel;
    std::shared_ptr<engine::Sprite> orbGainSprite;
    engine::Color labelColor{1.f, 0.88f, 0.45f, 1.f};
    std::string sortingLayerName = "Effects";
    int sortingOrder = 32;
    bool autoStepInFixedStep = true;
    bool destroyOnComplete = true;

    // Numeric rules.
    static float PopScale(int elapsedTicks);
    // "+N" for a gain, the bare number otherwise; written into `out` (kept short enough to stay inline).
    static void FormatAmount(int amount, std::string& out);

    void Play(engine::Vec2 worldPosition, int amount, Completed onComplete = nullptr);
    bool StepTick();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    bool IsActive() const { return _isActive; }
    float Alpha() const { return _alpha; }
    int ElapsedTicks() const { return _elapsedTicks; }

    void Awake() override;
    void FixedUpdate() override;

private:
    void ConfigureRenderers();
    void ApplyVisuals();

    float _alpha = 0.f;
    int _elapsedTicks = 0;
    engine::Vec3 _position{};
    bool _isActive = false;
    Completed _onComplete;
};

}  // namespace gv
