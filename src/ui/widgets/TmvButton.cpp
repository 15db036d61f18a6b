/*
 * Drives a button's look, label and clicks from a few state flags. Pointer events and setters
 * change a flag and then call ApplyVisualState, which rewrites art, tint, overlay, bloom and label
 * colour from the current state, while LayoutLabel recomputes the label's box and font sizes.
 * Update handles what moves over time: the spring after a release, the breathing pulse and the
 * blink. Both ApplyVisualState and ApplyArtScale write the background's scale, so the last writer
 * in a frame wins. The Compute functions are static and depend only on their arguments.
 */
#include "ui/widgets/TmvButton.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/GameConstants.h"
#include "core/IAudioService.h"
#include "core/Numeric.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiPolishAnimator.h"
#include "ui/UiTicks.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

constexpr float LabelVerticalInset = 4.f;

// Only the text is lowered, so the needle has to be given in lower case. The lambda takes unsigned
// char because std::tolower is undefined for negative values.
bool ContainsIgnoreCase(const std::string& text, const char* needle) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(needle) != std::string::npos;
}

// An unset tint (black with no alpha) draws white.
engine::Color EffectiveTint(engine::Color tint) {
    if (tint.r == 0.f && tint.g == 0.f && tint.b == 0.f && tint.a <= 0.f) return engine::Color::White();
    return tint;
}

// NaN and infinity give 0, which ComputeFontRange reads as "not set". The clamp keeps the cast to
// int within range.
int FontSizeOf(float size) {
    if (!std::isfinite(size)) return 0;
    return static_cast<int>(std::clamp(RoundHalfEven(size), -10000.f, 10000.f));
}

engine::TextAnchor AnchorFor(TmvButton::ButtonTextAlign align) {
    switch (align) {
        case TmvButton::ButtonTextAlign::Left: return engine::TextAnchor::MiddleLeft;
        case TmvButton::ButtonTextAlign::Right: return engine::TextAnchor::MiddleRight;
        default: return engine::TextAnchor::MiddleCenter;
    }
}

}  // namespace

// The fractions of the width keep the text off the art's decorated end, and flipping the art swaps
// the two sides. With w = 200 and x = 0, a centred StandardSword label gets 22 on the left and 68
// on the right, or 68 and 22 when flipped. Adding x to one inset and taking it from the other
// shifts the text without changing its room.
TmvButton::LabelInsets TmvButton::ComputeLabelInsets(ButtonLayoutStyle style, ButtonTextAlign align, bool flipped,
                                                     bool referenceHasBorder, float w, float x) {
    LabelInsets out;
    const float k = w >= 110.f ? 0.12f : 0.08f;
    if (style == ButtonLayoutStyle::ShopOrb) {
        out = flipped ? LabelInsets{0.1f * w - x, 0.2f * w + x, AnchorFor(align)} : LabelInsets{0.2f * w + x, 0.1f * w - x, AnchorFor(align)};
    } else if (style == ButtonLayoutStyle::Symmetric || referenceHasBorder) {
        // Symmetric art and bordered sprites have no heavier side, so flipped plays no part here.
        out = {k * w + x, k * w - x, AnchorFor(align)};
    } else if (align == ButtonTextAlign::Left) {
        // Here x moves only the inset at the text's starting edge, which is the right one when
        // flipped; the anchor changes sides with it.
        out = flipped ? LabelInsets{0.32f * w, x + 50.f, engine::TextAnchor::MiddleRight}
                      : LabelInsets{x + 50.f, 0.32f * w, engine::TextAnchor::MiddleLeft};
    } else if (align == ButtonTextAlign::Right) {
        const float wide = std::max(0.32f * w, 0.5f * w - x);
        out = flipped ? LabelInsets{wide, 0.2f * w, engine::TextAnchor::MiddleLeft}
                      : LabelInsets{0.2f * w, wide, engine::TextAnchor::MiddleRight};
    } else {
        out = flipped ? LabelInsets{0.34f * w - x, 0.11f * w + x, engine::TextAnchor::MiddleCenter}
                      : LabelInsets{0.11f * w + x, 0.34f * w - x, engine::TextAnchor::MiddleCenter};
    }
    // A large x can push an inset below zero, which would let the text run past the button's edge.
    out.left = std::max(out.left, 0.f);
    out.right = std::max(out.right, 0.f);
    const float room = std::max(w - 8.f, 0.f);
    const float sum = out.left + out.right;
    // Insets that leave less than 8 units for text shrink in proportion. With w = 60, Left and x =
    // 0 they are 50 and 19.2, a sum of 69.2 against a room of 52, so they become about 37.6 and
    // 14.4. The second test keeps the division away from zero.
    if (sum > room && sum > 0.001f) {
        out.left *= room / sum;
        out.right *= room / sum;
    }
    return out;
}

// The disabled colour overrides every style. The default case also serves Gold, and there the
// sprite's name decides between cream and gold.
engine::Color TmvButton::ComputeLabelColor(bool isInteractable, LabelColorStyle style, const std::string& referenceSpriteName) {
    if (!isInteractable) return DisabledLabelColor;
    switch (style) {
        case LabelColorStyle::White: return GameConstants::ColorWhite;
        case LabelColorStyle::Navy: return GameConstants::ColorNavy;
        default:
            if (ContainsIgnoreCase(referenceSpriteName, "button_normal") || ContainsIgnoreCase(referenceSpriteName, "button_click"))
                return CreamLabelColor;
            return GameConstants::ColorGold;
    }
}

// The maximum comes from the first source that is set: maxSize, the label's best-fit maximum, then
// its plain font size, with 32 as the last resort. With minSize 14, maxSize 0 and a label of size
// 12 without best fit, the maximum is 12 and the minimum is lowered to 12 as well.
TmvButton::FontRange TmvButton::ComputeFontRange(float minSize, float maxSize, bool labelBestFit, int labelMaxSize,
                                                 int labelFontSize) {
    int max = maxSize > 0.f ? FontSizeOf(maxSize) : (labelBestFit && labelMaxSize > 0 ? labelMaxSize : labelFontSize);
    if (max <= 0) max = 32;
    int min = FontSizeOf(minSize);
    if (min <= 0) {
        min = std::min(14, max);
    } else if (min < 6) {
        min = 6;
    } else {
        min = std::min(min, max);
    }
    return {min, max};
}

// Clearing also removes listeners subscribed directly to Clicked, while the scene's onClick list
// is untouched. An empty callback leaves Clicked without listeners.
void TmvButton::SetOnClick(std::function<void()> callback) {
    Clicked.Clear();
    if (callback) Clicked.Subscribe(std::move(callback));
}

// Disabling during a press drops it without a spring, and the later pointer-up then finds nothing
// to release.
void TmvButton::SetInteractable(bool value) {
    interactable = value;
    if (!value) _pressed = false;
    ApplyVisualState();
}

// Setting the same value again returns early so a running pulse keeps its place. Turning the blink
// off rewinds it, so the next one starts from transparent.
void TmvButton::SetBlinkEnabled(bool value) {
    if (blinkEnabled == value) return;
    blinkEnabled = value;
    if (!value) {
        _blinkStep = 0;
        _blinkDirection = 1;
    }
    ApplyVisualState();
}

void TmvButton::SetSelectedHighlight(bool value) {
    selectedHighlight = value;
    ApplyVisualState();
}

// The label's insets depend on the flip, so the layout has to follow the art.
void TmvButton::SetFlipX(bool flipX) {
    flipBackgroundX = flipX;
    ApplyVisualState();
    LayoutLabel();
}

void TmvButton::SetNormalTint(engine::Color tint) {
    normalTint = tint;
    ApplyVisualState();
}

// Update stops writing the breathing scale once this is off, so the art is put back to 1 here.
void TmvButton::SetCtaBreathingEnabled(bool value) {
    ctaBreathingEnabled = value;
    if (!value) ApplyArtScale(1.f);
}

// Without pressed art the normal sprite stands in. It must be stored first, because the fallback
// reads the member after the argument has been moved from.
void TmvButton::SetSprites(std::shared_ptr<engine::Sprite> normal, std::shared_ptr<engine::Sprite> pressed) {
    normalSprite = std::move(normal);
    pressedSprite = pressed ? std::move(pressed) : normalSprite;
    ApplyVisualState();
}

// The tint is stored first so that the single refresh inside SetSprites already uses it.
void TmvButton::SetButtonSprites(std::shared_ptr<engine::Sprite> normal, std::shared_ptr<engine::Sprite> pressed,
                                 std::optional<engine::Color> tint) {
    if (tint) normalTint = *tint;
    SetSprites(std::move(normal), std::move(pressed));
}

void TmvButton::SetIcon(std::shared_ptr<engine::Sprite> icon, bool visible) {
    engine::Image* image = iconImage.Get();
    if (image == nullptr) return;
    // Worked out before the move below, which leaves icon null.
    const bool show = visible && icon != nullptr;
    image->sprite = std::move(icon);
    image->SetEnabled(show);
    UiVisualGuard::EnforceAspectSafe(image, false, false);
}

void TmvButton::SetText(const std::string& text) {
    if (engine::Text* label = labelText.Get()) label->text = text;
}

void TmvButton::SetLabelColorStyle(LabelColorStyle style) {
    colorStyle = style;
    ApplyVisualState();
}

void TmvButton::ConfigureTextLayout(ButtonLayoutStyle style, ButtonTextAlign align, float xFix, bool autoSize,
                                    float minSize, float maxSize) {
    layoutStyle = style;
    textAlign = align;
    alignXFix = xFix;
    autoSizeLabel = autoSize;
    // An unset minimum becomes 14 here, but maxSize is stored as given: 0 tells LayoutLabel to use
    // the label's own size.
    minFontSize = minSize > 0.f ? minSize : 14.f;
    maxFontSize = maxSize;
    LayoutLabel();
}

void TmvButton::OnPointerDown(engine::PointerEventData&) {
    if (!interactable) return;
    _pressed = true;
    // A spring still running from the last release would overwrite the pressed scale in Update.
    _springTimer = -1.f;
    ApplyVisualState();
}

void TmvButton::OnPointerUp(engine::PointerEventData&) { Release(); }
void TmvButton::OnPointerExit(engine::PointerEventData&) { Release(); }

// Shared by pointer-up and pointer-exit. The guard lets only the first of them start the rebound;
// a timer of 0 or more means it is running and -1 means idle.
void TmvButton::Release() {
    if (!_pressed) return;
    _pressed = false;
    _springTimer = 0.f;
    ApplyVisualState();
}

void TmvButton::OnPointerClick(engine::PointerEventData&) {
    if (!interactable) return;
    if (!clickSfxId.empty()) {
        if (auto* audio = ServiceLocator::TryGet<IAudioService>()) audio->PlaySfx(clickSfxId, 1.f);
    }
    // Scene listeners run before those set by code, and the sound has been requested before
    // either.
    onClick.Raise();
    Clicked.Raise();
}

void TmvButton::Awake() {
    if (backgroundImage == nullptr) backgroundImage = GetComponent<engine::Image>();
    // Remembers the image's own sprite; without it, a press that swaps in pressedSprite would have
    // nothing to swap back to on release.
    if (!normalSprite) {
        if (engine::Image* bg = backgroundImage.Get()) normalSprite = bg->sprite;
    }
    ApplyVisualState();
    LayoutLabel();
}

void TmvButton::OnEnable() {
    _pressed = false;
    _springTimer = -1.f;
    ApplyVisualState();
    LayoutLabel();
}

// Resets the scale so a button disabled in mid-press or mid-spring doesn't keep a distorted size.
void TmvButton::OnDisable() {
    _pressed = false;
    _springTimer = -1.f;
    ApplyArtScale(1.f);
}

void TmvButton::OnRectTransformDimensionsChange() {
    LayoutLabel();
    engine::Image* bg = backgroundImage.Get();
    if (bg != nullptr && bg->type == engine::Image::Type::Sliced)
        bg->pixelsPerUnitMultiplier = UiVisualGuard::ComputeAdaptivePpuMultiplier(bg);
}

void TmvButton::Update() {
    float dt = engine::Time::UnscaledDeltaTime();
    // The cap keeps a long frame from skipping the animation: at 0.05 s a frame the 0.18 s spring
    // still spans four frames.
    dt = dt > 0.f ? std::min(dt, MaxFrameSeconds) : 0.f;
    if (_springTimer >= 0.f) {
        _springTimer += dt;
        const float t = std::clamp(_springTimer / SpringDuration, 0.f, 1.f);
        if (t >= 1.f) {
            _springTimer = -1.f;
            ApplyArtScale(1.f);
        } else {
            ApplyArtScale(UiPolishAnimator::EvaluateSpringRebound(t, PressedScale, SpringPeak));
        }
    } else if (ctaBreathingEnabled && interactable && !_pressed) {
        _ctaPhase += dt * BreathingSpeed;
        ApplyArtScale(1.f + BreathingAmplitude * std::sin(_ctaPhase));
    }
    engine::Image* overlay = blinkOverlayImage.Get();
    if (blinkEnabled && interactable && overlay != nullptr) {
        _blinkAccumulator += dt;
        // Each tick moves the alpha by one step of 0.02, up to 50 and back to 0, so half a pulse
        // takes 50 ticks, about 0.83 s. A slow frame may consume several ticks.
        while (ConsumeUiTick(_blinkAccumulator)) {
            _blinkStep += _blinkDirection;
            if (_blinkStep >= BlinkStepsPerHalfPulse) {
                _blinkStep = BlinkStepsPerHalfPulse;
                _blinkDirection = -1;
            } else if (_blinkStep <= 0) {
                _blinkStep = 0;
                _blinkDirection = 1;
            }
        }
        overlay->SetEnabled(true);
        overlay->color = {1.f, 1.f, 1.f, BlinkAlpha()};
    }
}

// Prefers the normal sprite over the one being shown, so the label's colour and insets don't jump
// while the pressed art is up.
const engine::Sprite* TmvButton::ReferenceSprite() const {
    if (normalSprite) return normalSprite.get();
    const engine::Image* bg = backgroundImage.Get();
    return bg ? bg->sprite.get() : nullptr;
}

// Can be called at any time, since it derives everything from the fields. It scales only the
// background; the icon's scale is written by ApplyArtScale.
void TmvButton::ApplyVisualState() {
    const float p = (_pressed && interactable) ? PressedScale : 1.f;
    const bool graphicOnly = layoutStyle == ButtonLayoutStyle::GraphicOnly;
    if (engine::Image* bg = backgroundImage.Get()) {
        std::shared_ptr<engine::Sprite> sprite = (_pressed && pressedSprite) ? pressedSprite : normalSprite;
        if (sprite) {
            bg->sprite = sprite;
            if (UiVisualGuard::HasBorder(sprite.get())) {
                bg->type = engine::Image::Type::Sliced;
                bg->fillCenter = true;
                bg->pixelsPerUnitMultiplier = UiVisualGuard::ComputeAdaptivePpuMultiplier(bg);
            } else if (graphicOnly) {
                bg->type = engine::Image::Type::Simple;
                bg->preserveAspect = true;
            }
        }
        engine::Color tint = EffectiveTint(normalTint);
        // Halves the colour but keeps the alpha, so a disabled button darkens without turning
        // transparent.
        if (!interactable) tint = {tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, tint.a};
        bg->color = tint;
        // The flip is a negative x scale, so every write of this scale has to carry the sign, as
        // ApplyArtScale does.
        bg->GetTransform()->SetLocalScale({flipBackgroundX ? -p : p, p, 1.f});
    }
    if (engine::Image* icon = iconImage.Get()) {
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
        icon->color = interactable ? engine::Color::White() : engine::Color(0.5f, 0.5f, 0.5f, 1.f);
    }
    if (engine::Image* overlay = blinkOverlayImage.Get()) {
        if (pressedSprite) overlay->sprite = pressedSprite;
        if (graphicOnly) overlay->preserveAspect = true;
        const bool on = blinkEnabled && interactable;
        overlay->SetEnabled(on);
        // While the blink is on, the alpha is left to Update; writing it here would make the pulse
        // flicker at each state change.
        if (!on) overlay->color = {1.f, 1.f, 1.f, 0.f};
    }
    if (engine::Image* bloom = selectionBloomImage.Get()) {
        UiVisualGuard::EnforceAspectSafe(bloom, false, false);
        bloom->SetEnabled(selectedHighlight);
    }
    if (engine::Text* label = labelText.Get()) {
        const engine::Sprite* ref = ReferenceSprite();
        label->color = ComputeLabelColor(interactable, colorStyle, ref ? ref->name : std::string());
    }
}

void TmvButton::ApplyArtScale(float s) {
    if (engine::Image* bg = backgroundImage.Get()) bg->GetTransform()->SetLocalScale({flipBackgroundX ? -s : s, s, 1.f});
    if (engine::Image* icon = iconImage.Get()) icon->GetTransform()->SetLocalScale({s, s, 1.f});
}

// Runs again on each size change, so returning early while the width is still unknown is harmless.
void TmvButton::LayoutLabel() {
    engine::Text* label = labelText.Get();
    if (layoutStyle == ButtonLayoutStyle::GraphicOnly || label == nullptr) return;
    const engine::RectTransform* own = engine::RectTransform::Of(GetGameObject());
    if (own == nullptr) return;
    const float rectWidth = own->rect().width;
    // Falls back to the authored size when the rect has no width yet.
    const float w = rectWidth > 0.f ? rectWidth : own->sizeDelta().x;
    if (!(w > 0.f)) return;
    const LabelInsets insets = ComputeLabelInsets(layoutStyle, textAlign, flipBackgroundX,
                                                  UiVisualGuard::HasBorder(ReferenceSprite()), w, alignXFix);
    if (engine::RectTransform* rt = label->rectTransform()) {
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetOffsetMin({insets.left, LabelVerticalInset});
        // With stretched anchors the maximum offset is measured from the top right corner, so
        // insets are negative there.
        rt->SetOffsetMax({-insets.right, -LabelVerticalInset});
    }
    label->alignment = insets.alignment;
    if (autoSizeLabel) {
        // The results are written back into the label and read on the next call. With no maximum
        // set, a font size of 24 becomes the best-fit maximum of 24, and later calls find the same
        // 24.
        const FontRange range =
            ComputeFontRange(minFontSize, maxFontSize, label->resizeTextForBestFit, label->resizeTextMaxSize, label->fontSize);
        label->wrap = wrapLabel;
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = range.min;
        label->resizeTextMaxSize = range.max;
    } else {
        label->resizeTextForBestFit = false;
        if (maxFontSize > 0.f) label->fontSize = FontSizeOf(maxFontSize);
    }
}

}  // namespace gv
