/*
 * Creates the objects of a dialog frame and stores each part in the NineSliceDialogFrame that will
 * drive them. Build does this while the frame object is inactive, then gives it back its earlier
 * active state. UsePlaqueWhenNoFrameArt is a separate step for a finished frame, since it reads
 * the frame's state and recolours the image Build made.
 */
#include "ui/DialogFrameFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

// Raycasts are off by default so that decorative images do not take touches; Build turns them on
// for the backdrop and the interior fill.
engine::Image* AddImage(engine::RectTransform* parent, const char* name, engine::Color color, bool raycast = false) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->Stretch();
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

}  // namespace

NineSliceDialogFrame* DialogFrameFactory::Build(engine::RectTransform* dialogRoot, float width, float height) {
    if (dialogRoot == nullptr) return nullptr;
    engine::RectTransform* frameObject = engine::CreateUiObject(FrameObjectName, dialogRoot);
    frameObject->Stretch();
    engine::GameObject* go = frameObject->GetGameObject();
    // Everything is wired before the frame first wakes.
    const bool wasActive = go->ActiveSelf();
    // Components added to an inactive object do not wake yet, so the frame cannot run with its
    // references still empty.
    go->SetActive(false);
    auto* frame = go->AddComponent<NineSliceDialogFrame>();
    frame->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    // The backdrop catches touches so nothing below the dialog can be pressed.
    frame->dimBackdrop = AddImage(frameObject, DimBackdropName, NineSliceDialogFrame::DimMaskColor, true);

    engine::RectTransform* root = engine::CreateUiObject(FrameRootName, frameObject);
    // Both anchors sit at the parent's centre, so the size delta is the size itself: 600 by 400
    // stays so whatever the parent measures.
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetSizeDelta({width, height});
    frame->frameRoot = root;
    frame->slicedFrameImage = AddImage(root, SlicedFrameName, engine::Color::White());
    frame->interiorFill = AddImage(root, InteriorFillName, NineSliceDialogFrame::ColorDefault, true);
    const char* pieceNames[] = {"BorderTop", "BorderBottom", "BorderLeft", "BorderRight",
                                "CornerBL",  "CornerBR",     "CornerTR",   "CornerTL"};
    // This array and pieceNames are matched by index, for example entry 4 is "CornerBL" and
    // cornerBL. A new piece needs an entry at the same place in both, and a higher loop bound.
    engine::Ref<engine::Image>* pieces[] = {&frame->borderTop, &frame->borderBottom, &frame->borderLeft, &frame->borderRight,
                                            &frame->cornerBL,  &frame->cornerBR,     &frame->cornerTR,   &frame->cornerTL};
    for (int i = 0; i < 8; ++i) *pieces[i] = AddImage(root, pieceNames[i], UiVisualGuard::PaletteWarmGold);
    engine::RectTransform* content = engine::CreateUiObject(ContentViewportName, root);
    content->Stretch();
    frame->contentViewport = content;
    engine::RectTransform* overlay = engine::CreateUiObject(ForegroundOverlayName, root);
    overlay->Stretch();
    frame->foregroundOverlay = overlay;
    // If the object was active, the frame wakes here at the earliest, with all its parts assigned.
    go->SetActive(wasActive);
    return frame;
}

void DialogFrameFactory::UsePlaqueWhenNoFrameArt(NineSliceDialogFrame* frame) {
    // A frame that is already unified keeps its sprite and colour.
    if (frame == nullptr || frame->IsUnified()) return;
    frame->ApplyUnifiedSlicedSprite(UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    // Build left this image white, so the plaque gets its slate colour here.
    if (engine::Image* sliced = frame->slicedFrameImage.Get()) sliced->color = UiVisualGuard::PaletteSlateBg;
}

}  // namespace gv
