/*
 * Runs the fixed show and hide sequence around a dialog's own OnShow and OnHide, and routes
 * closing through the modal stack. The owner and the frame are both optional references, looked up
 * when a method needs them. Without a frame the visual steps are skipped; without an owner the
 * close methods only deactivate the dialog's object.
 */
#include "ui/BaseDialogView.h"

#include "core/ILocalizationService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "ui/ModalStackManager.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiPolishAnimator.h"

namespace gv {

void BaseDialogView::BindOwner(ModalStackManager* owner, gv::DialogId dialogId) {
    _owner = owner;
    _dialogId = dialogId;
}

void BaseDialogView::Show(const std::any& payload) {
    NineSliceDialogFrame* frame = dialogFrame.Get();
    if (frame != nullptr) {
        ModalStackManager* owner = _owner.Get();
        frame->SetDimBackdropVisible(true);
        // An owner reporting a depth of 2 or more gives the 0.85 dim; depth 1 or no owner gives
        // the frame's own mask alpha.
        const bool stacked = owner != nullptr && owner->StackDepth() >= 2;
        frame->SetDimBackdropAlpha(stacked ? StackedDimAlpha : NineSliceDialogFrame::DimMaskColor.a);
        frame->StartFadeIn(fadeInOnShow);
    }
    OnShow(payload);
    // The frame is looked up again because OnShow is the dialog's own code and may have replaced
    // or cleared it.
    frame = dialogFrame.Get();
    if (frame != nullptr) {
        if (engine::RectTransform* root = frame->FrameRoot()) {
            UiPolishAnimator::GetOrAdd(root->GetGameObject())
                ->PlayModalPopIn(root, UiPolishAnimator::DefaultModalPopDuration, UiPolishAnimator::DefaultModalPopFromScale);
        }
    }
}

void BaseDialogView::Hide() {
    if (NineSliceDialogFrame* frame = dialogFrame.Get()) {
        // Only an existing animator is used here, so hiding a dialog that never popped in adds no
        // component.
        if (engine::RectTransform* root = frame->FrameRoot())
            if (auto* animator = root->GetGameObject()->GetComponent<UiPolishAnimator>()) animator->SnapScale(1.f);
    }
    OnHide();
}

void BaseDialogView::SetModalOwner(ModalStackManager* owner) { _owner = owner; }

NineSliceDialogFrame* BaseDialogView::DialogFrame() const { return dialogFrame.Get(); }

engine::RectTransform* BaseDialogView::FrameRect() const {
    NineSliceDialogFrame* frame = dialogFrame.Get();
    return frame != nullptr ? frame->FrameRoot() : nullptr;
}

void BaseDialogView::ResizeFrame(float width, float height) {
    if (NineSliceDialogFrame* frame = dialogFrame.Get()) frame->SetFrameSize(width, height);
}

void BaseDialogView::SetFrameNormalizedCenter(float x, float y) {
    engine::RectTransform* rect = FrameRect();
    if (rect == nullptr) return;
    // Equal anchors pin the rectangle to one point: x 0.5 puts it at half the parent's width.
    // Zeroing the position then removes any earlier offset. The unchecked dialogFrame use below
    // relies on FrameRect being null without a frame.
    rect->SetAnchors({x, y}, {x, y});
    rect->SetAnchoredPosition({0.f, 0.f});
    dialogFrame->ApplyFrameLayout();
}

void BaseDialogView::CloseSelf() {
    if (ModalStackManager* owner = _owner.Get()) {
        // The owner does the whole closing, so the object is not deactivated here as well.
        owner->CloseDialog(this);
        return;
    }
    GetGameObject()->SetActive(false);
}

void BaseDialogView::CloseAllModals() {
    if (ModalStackManager* owner = _owner.Get()) {
        owner->CloseAllDialogs();
        return;
    }
    GetGameObject()->SetActive(false);
}

std::string BaseDialogView::ResolveLocalized(const std::string& directText, const std::string& key,
                                             const std::vector<FormatArg>& formatArgs) {
    // Direct text is returned as it is; formatArgs apply only to text found through the key.
    if (!directText.empty()) return directText;
    if (key.empty()) return {};
    auto* localization = ServiceLocator::TryGet<ILocalizationService>();
    if (localization == nullptr) return key;
    return formatArgs.empty() ? localization->Get(key) : localization->GetFormatted(key, formatArgs);
}

}  // namespace gv
