#pragma once
// The frame of every modal dialog, back to front: a full-screen dim backdrop, an
// interior fill tinted by magic school with an ambient school glow, and the frame art
// (one nine-sliced sprite when a bordered one is available, else four tiled edges and
// four mirrored corners), with a content viewport and a foreground overlay inside.
// The whole frame fades in through its canvas group.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gv {

class NineSliceDialogFrame : public engine::Component {
public:
    static constexpr float BorderThickness = 64.f;
    static constexpr float CornerSize = 64.f;
    static constexpr float CornerOverlapPx = 1.f;
    static constexpr float InteriorInset = 8.f;
    static constexpr float ScissorInset = 8.f;
    static constexpr float FadeInDuration = 1.f;
    static constexpr float HdVisualBorderInset = 26.f;
    static constexpr float HdVisualShadowInset = 29.f;
    static constexpr float HdCornerOrnamentInset = 39.f;
    static constexpr float HdSafeContentPadding = 36.f;
    static constexpr float HdSafeCornerSidePadding = 44.f;

    static constexpr engine::Color ColorDefault{0.094f, 0.133f, 0.224f, 0.8f};
    static constexpr engine::Color ColorFire{0.322f, 0.086f, 0.094f, 0.8f};
    static constexpr engine::Color ColorIce{0.082f, 0.216f, 0.365f, 0.8f};
    static constexpr engine::Color ColorDeath{0.165f, 0.094f, 0.267f, 0.8f};
    static constexpr engine::Color ColorOther{0.224f, 0.184f, 0.09f, 0.8f};
    static constexpr engine::Color DimMaskColor{0.f, 0.f, 0.f, 0.7f};

    // Where the legacy pieces go for a frame of W x H (rounded half to even).
    struct LegacyLayout {
        float horizontalLength = 0.f;  // top and bottom edges
        float verticalLength = 0.f;    // left and right edges
        float mx = 0.f;                // centre-to-piece distances
        float my = 0.f;
    };
    static LegacyLayout ComputeLegacyLayout(float width, float height);
    // The interior tint and ambient glow of a school id (1 fire, 2 ice, 3 death, 4 other).
    static engine::Color SchoolInteriorColor(int schoolId);
    static engine::Color SchoolGlowColor(int schoolId);

    // Settings, all optional.
    engine::Ref<engine::RectTransform> frameRoot;
    engine::Ref<engine::Image> dimBackdrop;
    engine::Ref<engine::Image> interiorFill;
    engine::Ref<engine::RectTransform> contentViewport;
    engine::Ref<engine::RectTransform> foregroundOverlay;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> slicedFrameImage;
    engine::Ref<engine::Image> ambientGlowImage;
    engine::Ref<engine::Image> borderTop, borderBottom, borderLeft, borderRight;
    engine::Ref<engine::Image> cornerBL, cornerBR, cornerTR, cornerTL;
    bool playFadeInOnShow = true;

    engine::RectTransform* FrameRoot() const;
    engine::RectTransform* ContentViewport() const { return contentViewport.Get(); }
    engine::RectTransform* ForegroundOverlay() const { return foregroundOverlay.Get(); }
    engine::Image* DimBackdrop() const { return dimBackdrop.Get(); }
    bool IsUnified() const;
    bool IsFading() const { return _fading; }

    float CurrentAlpha() const;
    void SetAlpha(float alpha);
    void SetFrameSize(float width, float height);
    void ApplyFrameLayout();
    void SetBackgroundColor(engine::Color color);
    void SetInteriorAlpha(float alpha);
    void SetSchoolColor(int schoolId);
    void SetAmbientGlowColor(engine::Color glowColor);
    void SetDimBackdropVisible(bool visible);
    void SetDimBackdropAlpha(float alpha);
    void StartFadeIn(bool forceFade);
    void ApplySprites(std::shared_ptr<engine::Sprite> borderSprite, std::shared_ptr<engine::Sprite> cornerSprite);
    void ApplyUnifiedSlicedSprite(std::shared_ptr<engine::Sprite> sprite);

    void OnEnable() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;

private:
    void LookUpUnifiedSpriteOnce();
    void Layout(float width, float height);
    void PlaceLegacy(float width, float height);
    void SetLegacyActive(bool active);

    bool _fading = false;
    float _fadeTimer = 0.f;
    bool _unifiedLookedUp = false;
    engine::Color _ambientBase{0.f, 0.f, 0.f, 0.f};
};

}  // namespace gv
