/*
 * Writes the fixed portrait reference setup into a canvas scaler on enable, looking the scaler up
 * on the same object if none was assigned; without a scaler, or with enforceOnEnable off, enabling
 * writes nothing.
 */
#include "ui/HybridDualSpaceScaler.h"

#include "engine/core/GameObject.h"

namespace gv {

void HybridDualSpaceScaler::ApplyScalerSettings() {
    engine::CanvasScaler* scaler = canvasScaler.Get();
    if (scaler == nullptr) return;
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {ReferenceWidth, ReferenceHeight};
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    scaler->referencePixelsPerUnit = 1.f;
}

void HybridDualSpaceScaler::OnEnable() {
    if (canvasScaler == nullptr) canvasScaler = GetComponent<engine::CanvasScaler>();
    if (enforceOnEnable) ApplyScalerSettings();
}

}  // namespace gv
