#pragma once
// A soft additive glow in a school's colour that shrinks and fades by 4 % per tick, with a light
// flash that grows with the pulse's scale: the small punctuation of explosions, strikes, muzzles
// and finished rune gestures.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Sprite.h"

namespace engine {
class Material;
class SpriteRenderer;
}  // namespace engine

namespace gv {

class BloomPulseVFX : public engine::Component {
public:
    using Completed = std::function<void(BloomPulseVFX*)>;

    struct Flash {
        float Radius = 0.f;
        float Intensity = 0.f;
        float Seconds = 0.f;
    };

    static constexpr float BaseLogicalSize = 80.f;
    static constexpr float StopLogicalSize = 20.f;
    static constexpr float DecayFactor = 0.96f;

    // Settings (template values).
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> bloomSprite;
    std::shared_ptr<engine::Material> additiveMaterial;
    std::string sortingLayerName = "Effects";
    int sortingOrder = 30;
    bool autoStepInFixedStep = true;
    bool destroyOnComplete = false;

    // Numeric rules.
    static float EffectiveScale(float scaleMultiplier) { return scaleMultiplier > 0.25f ? scaleMultiplier : 0.25f; }
    static Flash FlashFor(float scale);
    static float DrawnDiameter(float logicalSize);

    void Play(engine::Vec2 worldPosition, int magicType, float scaleMultiplier, Completed onComplete = nullptr);
    bool StepTick();
    void Recycle();
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    bool IsActive() const { return _isActive; }
    float LogicalSize() const { return _logicalSize; }
    float Alpha() const { return _alpha; }
    int MagicType() const { return _magicType; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ApplySpriteTextureToMaterial();
    void ApplyVisuals();

    std::shared_ptr<engine::Material> _runtimeMaterial;
    engine::MaterialPropertyBlock _propBlock;
    float _logicalSize = BaseLogicalSize;
    float _alpha = 1.f;
    int _magicType = 1;
    bool _isActive = false;
    Completed _onComplete;
};

}  // namespace gv
