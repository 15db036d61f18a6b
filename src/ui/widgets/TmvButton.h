#pragma once
// The button of every screen and modal dialog: background art with an optional icon,
// blink overlay, selection bloom and label. It reports clicks to one callback set by
// code (and to listeners authored with the scene), plays an optional click sound and
// gives its own feedback: pressed art at 0.94 scale while held, a spring rebound after
// release, a blinking overlay, a breathing call-to-action pulse, a greyed look when not
// interactable, and a label fitted to the art by one of four layout styles.
// Runs on unscaled time capped at 0.05 s a frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gv {

class TmvButton final : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerClickHandler {
public:
    enum class LabelColorStyle { Gold = 1, Navy = 2, White = 3 };
    enum class ButtonLayoutStyle { StandardSword = 0, ShopOrb = 1, Symmetric = 2, GraphicOnly = 3 };
    enum class ButtonTextAlign { Center = 0, Left = 1, Right = 2 };

    static constexpr float PressedScale = 0.94f;
    static constexpr float SpringDuration = 0.18f;
    static constexpr float SpringPeak = 1.03f;
    static constexpr float BreathingSpeed = 2.6f;
    static constexpr float BreathingAmplitude = 0.025f;
    static constexpr float MaxFrameSeconds = 0.05f;
    static constexpr int BlinkStepsPerHalfPulse = 50;  // 0.02 alpha per 1/60 s tick
    static constexpr engine::Color DisabledLabelColor{0.847f, 0.8f, 0.706f, 0.92f};
    static constexpr engine::Color CreamLabelColor{1.f, 0.975f, 0.89f, 1.f};

    // Label insets at the sides of the button and where the text sits.
    struct LabelInsets {
        float left = 0.f;
        float right = 0.f;
        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    };
    static LabelInsets ComputeLabelInsets(ButtonLayoutStyle style, ButtonTextAlign align, bool flipped,
                                          bool referenceHasBorder, float width, float xFix);
    static engine::Color ComputeLabelColor(bool interactable, LabelColorStyle style, const std::string& referenceSpriteName);
    // Smallest and largest auto-size font (the label's own sizes fill in what is unset).
    struct FontRange {
        int min = 14;
        int max = 32;
    };
    static FontRange ComputeFontRange(float minFontSize, float maxFontSize, bool labelBestFit, int labelMaxSize,
                                      int labelFontSize);

    // Settings (authored with the scene; code goes through the operations below).
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> blinkOverlayImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Image> selectionBloomImage;
    engine::Ref<engine::Text> labelText;
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> pressedSprite;
    LabelColorStyle colorStyle = LabelColorStyle::Gold;
    bool flipBackgroundX = false;
    bool interactable = true;
    bool blinkEnabled = false;
    bool selectedHighlight = false;
    std::string clickSfxId;
    engine::Color normalTint = engine::Color::White();
    ButtonLayoutStyle layoutStyle = ButtonLayoutStyle::StandardSword;
    ButtonTextAlign textAlign = ButtonTextAlign::Center;
    float alignXFix = 0.f;
    bool autoSizeLabel = true;
    // With auto-sizing: the label may run onto more lines before it shrinks (a sentence on a
    // button); off, it stays on one line.
    bool wrapLabel = false;
    float minFontSize = 14.f;
    float maxFontSize = 0.f;
    bool ctaBreathingEnabled = false;
    engine::Multicast<> onClick;  // scene-authored listeners

    engine::Multicast<> Clicked;
    // Replaces every click callback with this one.
    void SetOnClick(std::function<void()> callback);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlinkEnabled() const { return blinkEnabled; }
    void SetBlinkEnabled(bool value);
    bool SelectedHighlight() const { return selectedHighlight; }
    void SetSelectedHighlight(bool value);
    bool FlipX() const { return flipBackgroundX; }
    void SetFlipX(bool flipX);
    engine::Color NormalTint() const { return normalTint; }
    void SetNormalTint(engine::Color tint);
    bool CtaBreathingEnabled() const { return ctaBreathingEnabled; }
    void SetCtaBreathingEnabled(bool value);
    void SetSprites(std::shared_ptr<engine::Sprite> normal, std::shared_ptr<engine::Sprite> pressed);
    void SetButtonSprites(std::shared_ptr<engine::Sprite> normal, std::shared_ptr<engine::Sprite> pressed,
                          std::optional<engine::Color> tint = std::nullopt);
    void SetIcon(std::shared_ptr<engine::Sprite> icon, bool visible);
    void SetText(const std::string& text);
    void SetLabelColorStyle(LabelColorStyle style);
    void ConfigureTextLayout(ButtonLayoutStyle style, ButtonTextAlign align, float xFix, bool autoSize, float minSize,
                             float maxSize);

    ButtonLayoutStyle LayoutStyle() const { return layoutStyle; }
    ButtonTextAlign TextAlign() const { return textAlign; }
    float AlignXFix() const { return alignXFix; }
    bool AutoSizeLabel() const { return autoSizeLabel; }
    float MinFontSize() const { return minFontSize; }
    float MaxFontSize() const { return maxFontSize; }
    engine::Text* Label() const { return labelText.Get(); }
    engine::Image* BackgroundImage() const { return backgroundImage.Get(); }
    engine::Image* IconImage() const { return iconImage.Get(); }
    engine::Image* SelectionBloomImage() const { return selectionBloomImage.Get(); }
    engine::Multicast<>& OnClickEvent() { return onClick; }

    bool IsPressed() const { return _pressed; }
    bool IsSpringing() const { return _springTimer >= 0.f; }
    float BlinkAlpha() const { return static_cast<float>(_blinkStep) / static_cast<float>(BlinkStepsPerHalfPulse); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;

    void ApplyVisualState();
    void LayoutLabel();

private:
    void Release();
    void ApplyArtScale(float s);
    const engine::Sprite* ReferenceSprite() const;

    bool _pressed = false;
    int _blinkStep = 0;  // blink alpha in 1/50 steps
    int _blinkDirection = 1;
    float _blinkAccumulator = 0.f;
    float _springTimer = -1.f;
    float _ctaPhase = 0.f;
};

}  // namespace gv
