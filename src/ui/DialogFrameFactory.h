#pragma once
// Builds the object tree of a standard dialog under a parent: the dialog's root
// (stretched over the parent), its frame object with the dim backdrop and canvas
// group, and the frame root (centred, the given size) holding the frame art, the
// interior fill, the legacy pieces, the content viewport and the foreground overlay.
// Scene builders and dialog templates use it so every dialog has the same parts.
#include <string>

#include "engine/ui/RectTransform.h"

namespace gv {

class NineSliceDialogFrame;

class DialogFrameFactory {
public:
    // Child names of the tree.
    static constexpr const char* FrameObjectName = "DialogFrame";
    static constexpr const char* DimBackdropName = "DimBackdrop";
    static constexpr const char* FrameRootName = "FrameRoot";
    static constexpr const char* SlicedFrameName = "SlicedFrame";
    static constexpr const char* InteriorFillName = "InteriorFill";
    static constexpr const char* ContentViewportName = "ContentViewport";
    static constexpr const char* ForegroundOverlayName = "ForegroundOverlay";

    // The frame of a dialog root (an object stretched over its parent). The root and
    // the frame object are created under `dialogRoot`; the caller adds its dialog view
    // to `dialogRoot` and its widgets under the content viewport.
    static NineSliceDialogFrame* Build(engine::RectTransform* dialogRoot, float width, float height);

    // When the catalog gave no bordered frame art, the rounded plaque stands in for it.
    static void UsePlaqueWhenNoFrameArt(NineSliceDialogFrame* frame);
};

}  // namespace gv
