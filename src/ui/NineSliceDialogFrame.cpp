/*
 * Draws a dialog frame in one of two ways: as a single sliced image when its sprite has a border,
 * or as four edge strips and four mirrored corners. Resizing, enabling and new sprites all lead to
 * Layout, which asks IsUnified, shows one set of pieces and hides the other. StartFadeIn and
 * SetAmbientGlowColor only set the starting state and the base colour; Update then carries the
 * fade and the glow pulse from frame to frame.
 */
#include "ui/NineSliceDialogFrame.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

constexpr const char* AmbientGlowChildName = "AmbientSchoolGlow";

// Accepts null and compares the object's own flag first, so repeated layouts do not switch an
// object that is already in the wanted state.
void SetObjectActive(engine::Component* c, bool active) {
    if (c != nullptr && c->GetGameObject()->ActiveSelf() != active) c->GetGameObject()->SetActive(active);
}

engine::RectTransform* RectOf(const engine::Component* c) {
    return c == nullptr ? nullptr : engine::RectTransform::Of(c->GetGameObject());
}

// Edges and corners sit on the frame's centre; mirroring is a negative scale.
void PlacePiece(engine::Image* image, engine::Vec2 position, engine::Vec2 size, float rotation, engine::Vec2 mirror) {
    if (image == nullptr) return;
    engine::RectTransform* rt = RectOf(image);
    if (rt == nullptr) return;
    // Brings back pieces that SetLegacyActive switched off while the sliced image was in use.
    SetObjectActive(image, true);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    rt->SetLocalRotation(rotation);
    rt->SetLocalScale({mirror.x, mirror.y, 1.f});
}

}  // namespace

// Works out strip lengths and the distance of the piece centres from the frame's centre, on whole
// units. It touches no object, so it can be called for any size.
NineSliceDialogFrame::LegacyLayout NineSliceDialogFrame::ComputeLegacyLayout(float width, float height) {
    const float w = RoundHalfEven(width), h = RoundHalfEven(height);
    // Each strip is shorter than the frame by two corners, less the overlap: it runs
    // CornerOverlapPx under the corner at either end, which leaves no gap at the joint.
    const float span = 2.f * (CornerSize - CornerOverlapPx);
    LegacyLayout out;
    // A frame smaller than the two corners would give a negative length; zero keeps the strip
    // empty instead.
    out.horizontalLength = std::max(RoundHalfEven(w - span), 0.f);
    out.verticalLength = std::max(RoundHalfEven(h - span), 0.f);
    // With the centre at (w - CornerSize) / 2, adding half a corner gives w / 2, so the corner's
    // outer edge meets the frame's edge, give or take the rounding.
    out.mx = RoundHalfEven((w - CornerSize) / 2.f);
    out.my = RoundHalfEven((h - CornerSize) / 2.f);
    return out;
}

engine::Color NineSliceDialogFrame::SchoolInteriorColor(int schoolId) {
    switch (schoolId) {
        case 1: return ColorFire;
        case 2: return ColorIce;
        case 3: return ColorDeath;
        case 4: return ColorOther;
        default: return ColorDefault;
    }
}

// These alphas are peaks, because Update only pulses downwards from them: 0.34 for id 1 swings
// between about 0.238 and 0.34.
engine::Color NineSliceDialogFrame::SchoolGlowColor(int schoolId) {
    switch (schoolId) {
        case 1: return UiVisualGuard::PalettePyro.WithAlpha(0.34f);
        case 2: return UiVisualGuard::PaletteCryo.WithAlpha(0.32f);
        case 3: return UiVisualGuard::PaletteSpirit.WithAlpha(0.36f);
        case 4: return UiVisualGuard::PaletteTalentGold.WithAlpha(0.3f);
        default: return engine::Color::Clear();
    }
}

engine::RectTransform* NineSliceDialogFrame::FrameRoot() const {
    if (auto* set = frameRoot.Get()) return set;
    return engine::RectTransform::Of(GetGameObject());
}

bool NineSliceDialogFrame::IsUnified() const {
    const engine::Image* image = slicedFrameImage.Get();
    return image != nullptr && UiVisualGuard::HasBorder(image->sprite.get());
}

// Without a canvas group SetAlpha has no effect, so the frame counts as fully opaque.
float NineSliceDialogFrame::CurrentAlpha() const {
    const engine::CanvasGroup* group = canvasGroup.Get();
    return group ? group->alpha : 1.f;
}

void NineSliceDialogFrame::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = std::clamp(alpha, 0.f, 1.f);
}

// Sets the root's size and lays out at once with the same rounded numbers, without reading the
// rectangle back.
void NineSliceDialogFrame::SetFrameSize(float width, float height) {
    engine::RectTransform* root = FrameRoot();
    if (root == nullptr) return;
    const float w = RoundHalfEven(width), h = RoundHalfEven(height);
    root->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w);
    root->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
    Layout(w, h);
}

void NineSliceDialogFrame::ApplyFrameLayout() {
    engine::RectTransform* root = FrameRoot();
    if (root == nullptr) return;
    const engine::Vec2 size = root->Size();
    // Each axis falls back on its own to the size delta when the measured size is zero. A measured
    // 0 x 300 with a size delta of 200 x 300 is laid out as 200 x 300.
    Layout(size.x != 0.f ? size.x : root->sizeDelta().x, size.y != 0.f ? size.y : root->sizeDelta().y);
}

void NineSliceDialogFrame::SetBackgroundColor(engine::Color color) {
    if (engine::Image* fill = interiorFill.Get()) fill->color = color;
}

void NineSliceDialogFrame::SetInteriorAlpha(float alpha) {
    if (engine::Image* fill = interiorFill.Get()) fill->color.a = std::clamp(alpha, 0.f, 1.f);
}

void NineSliceDialogFrame::SetSchoolColor(int schoolId) {
    SetBackgroundColor(SchoolInteriorColor(schoolId));
    SetAmbientGlowColor(SchoolGlowColor(schoolId));
}

void NineSliceDialogFrame::SetAmbientGlowColor(engine::Color glowColor) {
    // Kept apart from the image's colour, which Update overwrites each frame; pulsing from the
    // image's own value would make the alpha shrink further and further.
    _ambientBase = glowColor;
    engine::Image* glow = ambientGlowImage.Get();
    // A practically transparent glow is disabled, and no glow image is created for it.
    if (glowColor.a <= 0.001f) {
        if (glow != nullptr) glow->SetEnabled(false);
        return;
    }
    engine::Image* fill = interiorFill.Get();
    if (glow == nullptr && fill != nullptr) {
        // A child of that name is reused before a new one is made, so the fill does not collect
        // several glow objects.
        engine::GameObject* child = fill->GetGameObject()->FindChild(AmbientGlowChildName);
        if (child != nullptr) glow = child->GetComponent<engine::Image>();
        if (glow == nullptr) {
            engine::RectTransform* rt =
                child != nullptr ? engine::RectTransform::Of(child) : engine::CreateUiObject(AmbientGlowChildName, fill->GetGameObject());
            if (rt != nullptr) {
                rt->Stretch();
                glow = rt->GetGameObject()->AddComponent<engine::Image>();
                glow->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
                // The glow is stretched over the whole fill, so as a raycast target it could take
                // pointer input meant for the dialog.
                glow->raycastTarget = false;
            }
        }
        ambientGlowImage = glow;
    }
    if (glow == nullptr) return;
    if (!glow->sprite) glow->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
    glow->color = glowColor;
    glow->SetEnabled(true);
}

void NineSliceDialogFrame::SetDimBackdropVisible(bool visible) {
    engine::Image* dim = dimBackdrop.Get();
    if (dim == nullptr) return;
    // Showing or hiding resets the colour, so an alpha from SetDimBackdropAlpha has to be set
    // after this call to last.
    dim->color = DimMaskColor;
    SetObjectActive(dim, visible);
}

void NineSliceDialogFrame::SetDimBackdropAlpha(float alpha) {
    if (engine::Image* dim = dimBackdrop.Get()) dim->color = {0.f, 0.f, 0.f, std::clamp(alpha, 0.f, 1.f)};
}

// Alpha drops to zero right here, not in the next Update, so the frame does not flash at its old
// opacity. The other branch also ends a fade that is still running.
void NineSliceDialogFrame::StartFadeIn(bool forceFade) {
    if (forceFade || playFadeInOnShow) {
        _fading = true;
        _fadeTimer = 0.f;
        SetAlpha(0.f);
    } else {
        _fading = false;
        SetAlpha(1.f);
    }
}

// Either sprite may be null, which keeps the one already on the pieces; type, raycast and scale
// settings are applied regardless.
void NineSliceDialogFrame::ApplySprites(std::shared_ptr<engine::Sprite> borderSprite,
                                        std::shared_ptr<engine::Sprite> cornerSprite) {
    for (engine::Image* edge : {borderTop.Get(), borderBottom.Get(), borderLeft.Get(), borderRight.Get()}) {
        if (edge == nullptr) continue;
        if (borderSprite) edge->sprite = borderSprite;
        edge->type = engine::Image::Type::Tiled;
        edge->pixelsPerUnitMultiplier = 1.f;
        edge->raycastTarget = false;
    }
    // Same order as the corner array below: bottom left, bottom right, top right, top left. The
    // corner art is used unmirrored at the bottom left, and the others flip it on x, y or both.
    // Changing one list means changing the other, and PlaceLegacy uses the same signs.
    const engine::Vec2 mirrors[] = {{1.f, 1.f}, {-1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}};
    engine::Image* corners[] = {cornerBL.Get(), cornerBR.Get(), cornerTR.Get(), cornerTL.Get()};
    for (int i = 0; i < 4; ++i) {
        engine::Image* corner = corners[i];
        if (corner == nullptr) continue;
        if (cornerSprite) corner->sprite = cornerSprite;
        corner->type = engine::Image::Type::Simple;
        corner->preserveAspect = true;
        corner->raycastTarget = false;
        corner->GetTransform()->SetLocalScale({mirrors[i].x, mirrors[i].y, 1.f});
    }
    ApplyFrameLayout();
}

void NineSliceDialogFrame::ApplyUnifiedSlicedSprite(std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* image = slicedFrameImage.Get();
    if (image == nullptr || !sprite) return;
    UiVisualGuard::EnforceSlicedPanel(image, std::move(sprite));
    // The layout asks IsUnified again, so the switch between the sliced image and the separate
    // pieces happens here.
    ApplyFrameLayout();
}

void NineSliceDialogFrame::OnEnable() {
    // Looked up before the layout, so the first layout already takes a sprite found here into
    // account.
    LookUpUnifiedSpriteOnce();
    ApplyFrameLayout();
}

void NineSliceDialogFrame::OnRectTransformDimensionsChange() { ApplyFrameLayout(); }

void NineSliceDialogFrame::Update() {
    if (_fading) {
        // Unscaled time lets the fade run while the game's time scale is zero, and a negative step
        // counts as none.
        _fadeTimer += std::max(engine::Time::UnscaledDeltaTime(), 0.f);
        const float t = _fadeTimer / FadeInDuration;
        if (t >= 1.f) {
            SetAlpha(1.f);
            _fading = false;
        } else {
            SetAlpha(std::max(t, 0.f));
        }
    }
    engine::Image* glow = ambientGlowImage.Get();
    if (glow != nullptr && glow->Enabled() && _ambientBase.a > 0.001f) {
        // The factor runs from 0.70 to 1.00, and one full pulse takes 2 pi / 2.2, about 2.9
        // seconds.
        const float pulse = 0.85f + 0.15f * std::sin(2.2f * engine::Time::UnscaledTime());
        glow->color = _ambientBase.WithAlpha(_ambientBase.a * pulse);
    }
}

void NineSliceDialogFrame::LookUpUnifiedSpriteOnce() {
    if (_unifiedLookedUp) return;
    // Set before the checks, so there is a single attempt per component, whatever its outcome.
    _unifiedLookedUp = true;
    engine::Image* image = slicedFrameImage.Get();
    // A sprite already on the image takes precedence over the registry.
    if (image != nullptr && image->sprite) return;
    const auto* registry = ServiceLocator::TryGet<SpriteRegistrySO>();
    if (registry == nullptr) return;
    std::shared_ptr<engine::Sprite> candidate = UiSpriteResolver::Resolve(registry->GetSprite("dialog_frame_9slice"));
    // Only a sprite with a border can be sliced. The second name is tried when the first has none,
    // and if neither qualifies the image is left alone and the separate pieces draw the frame.
    if (!UiVisualGuard::HasBorder(candidate.get())) {
        auto fallback = UiSpriteResolver::Resolve(registry->GetSprite("dialog_border"));
        if (UiVisualGuard::HasBorder(fallback.get())) candidate = fallback;
    }
    if (UiVisualGuard::HasBorder(candidate.get()) && image != nullptr) UiVisualGuard::EnforceSlicedPanel(image, candidate);
}

void NineSliceDialogFrame::Layout(float width, float height) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes;
    // the previous layout then stays.
    if (!(width > 0.f) || !(height > 0.f)) return;
    const float w = RoundHalfEven(width), h = RoundHalfEven(height);
    engine::RectTransform* root = FrameRoot();
    engine::Image* fill = interiorFill.Get();
    if (engine::RectTransform* rt = RectOf(fill)) {
        // The fill and the content viewport get the same inset in both ways of drawing, so content
        // does not shift when the frame changes from one to the other.
        rt->Stretch(InteriorInset, InteriorInset, InteriorInset, InteriorInset);
        rt->SetLocalScale({1.f, 1.f, 1.f});
    }
    if (engine::RectTransform* content = contentViewport.Get())
        content->Stretch(InteriorInset, InteriorInset, InteriorInset, InteriorInset);
    if (engine::RectTransform* overlay = foregroundOverlay.Get()) overlay->Stretch();

    const bool unified = IsUnified();
    engine::Image* sliced = slicedFrameImage.Get();
    // The sliced object is also switched off when its sprite has no border, so it cannot show
    // behind the separate pieces.
    if (sliced != nullptr) SetObjectActive(sliced, unified);
    if (unified) {
        engine::RectTransform* rt = RectOf(sliced);
        rt->Stretch();
        // A sibling index only means something within one parent, so the order is changed just for
        // direct children of the root. The sliced image goes first, which puts the root's other
        // children after it.
        if (root != nullptr && sliced->GetGameObject()->Parent() == root->GetGameObject())
            sliced->GetGameObject()->SetAsFirstSibling();
        sliced->raycastTarget = false;
        UiVisualGuard::EnforceSlicedPanel(sliced);
    }
    if (fill != nullptr) {
        // Only the image component is disabled, not its object: the glow created by
        // SetAmbientGlowColor is a child of the fill and must stay active.
        fill->SetEnabled(!unified);
        if (unified && root != nullptr && fill->GetGameObject()->Parent() == root->GetGameObject())
            fill->GetGameObject()->SetSiblingIndex(1);
    }
    if (!unified) {
        PlaceLegacy(w, h);
        return;
    }
    engine::Image* glow = ambientGlowImage.Get();
    engine::RectTransform* content = contentViewport.Get();
    if (glow != nullptr && root != nullptr && content != nullptr && glow->GetGameObject()->Parent() == root->GetGameObject())
        glow->GetGameObject()->SetSiblingIndex(std::min(content->GetGameObject()->SiblingIndex(), 1));
    SetLegacyActive(false);
}

// Places the eight pieces from one computed layout; PlacePiece skips those that are not assigned.
void NineSliceDialogFrame::PlaceLegacy(float width, float height) {
    const LegacyLayout l = ComputeLegacyLayout(width, height);
    // The strip is upright before rotation, so its length goes into the y size even for the
    // horizontal edges; the quarter turn lays it flat.
    PlacePiece(borderTop.Get(), {0.f, l.my}, {BorderThickness, l.horizontalLength}, -90.f, {1.f, 1.f});
    PlacePiece(borderBottom.Get(), {0.f, -l.my}, {BorderThickness, l.horizontalLength}, 90.f, {1.f, 1.f});
    PlacePiece(borderLeft.Get(), {-l.mx, 0.f}, {BorderThickness, l.verticalLength}, 0.f, {1.f, 1.f});
    // Turned by half, so the strip's inner and outer sides are swapped relative to the left edge.
    PlacePiece(borderRight.Get(), {l.mx, 0.f}, {BorderThickness, l.verticalLength}, 180.f, {1.f, 1.f});
    for (engine::Image* edge : {borderTop.Get(), borderBottom.Get(), borderLeft.Get(), borderRight.Get()})
        if (edge != nullptr) edge->pixelsPerUnitMultiplier = 1.f;
    const engine::Vec2 corner{CornerSize, CornerSize};
    // Corners are mirrored by scale and not rotated, so each sign pair must match the corner's
    // position: a flip on x at the right, a flip on y at the top.
    PlacePiece(cornerBL.Get(), {-l.mx, -l.my}, corner, 0.f, {1.f, 1.f});
    PlacePiece(cornerBR.Get(), {l.mx, -l.my}, corner, 0.f, {-1.f, 1.f});
    PlacePiece(cornerTR.Get(), {l.mx, l.my}, corner, 0.f, {-1.f, -1.f});
    PlacePiece(cornerTL.Get(), {-l.mx, l.my}, corner, 0.f, {1.f, -1.f});
    for (engine::Image* c : {cornerBL.Get(), cornerBR.Get(), cornerTR.Get(), cornerTL.Get()})
        if (c != nullptr) c->preserveAspect = true;
}

// Layout calls this to hide the pieces under the sliced image; PlacePiece turns them on again one
// by one.
void NineSliceDialogFrame::SetLegacyActive(bool active) {
    for (engine::Image* piece : {borderTop.Get(), borderBottom.Get(), borderLeft.Get(), borderRight.Get(), cornerBL.Get(),
                                 cornerBR.Get(), cornerTR.Get(), cornerTL.Get()})
        SetObjectActive(piece, active);
}

}  // namespace gv
