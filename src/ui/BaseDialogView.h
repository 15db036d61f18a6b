#pragma once
// Base of every dialog the modal stack shows. The stack binds it to itself and calls
// Show / Hide / OnReturnedToTop; a dialog overrides OnShow, OnHide and
// OnReturnedToTop and closes itself through CloseSelf or CloseAllModals.
#include <any>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/FormatArg.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace gv {

class ModalStackManager;
class NineSliceDialogFrame;

class BaseDialogView : public engine::Component {
public:
    // Dim of a dialog shown above another one (the first dialog dims by the frame's 0.7).
    static constexpr float StackedDimAlpha = 0.85f;

    // The dialog's frame; dialogs without one skip the dim, fade and pop-in.
    engine::Ref<NineSliceDialogFrame> dialogFrame;
    // Forces the frame's fade-in on every show.
    bool fadeInOnShow = false;

    void BindOwner(ModalStackManager* owner, gv::DialogId dialogId);
    ModalStackManager* ModalOwner() const { return _owner.Get(); }
    void SetModalOwner(ModalStackManager* owner);
    gv::DialogId DialogId() const { return _dialogId; }
    void SetDialogId(gv::DialogId dialogId) { _dialogId = dialogId; }
    NineSliceDialogFrame* DialogFrame() const;
    // The frame's root rectangle; null without a frame.
    engine::RectTransform* FrameRect() const;

    // Dim backdrop, fade-in, then OnShow, then the frame root's pop-in.
    void Show(const std::any& payload);
    // Snaps a running pop-in to full size, then OnHide.
    void Hide();
    // The frame takes this size (whole units, halves to even); nothing without a frame.
    void ResizeFrame(float width, float height);
    // Anchors the frame root at a normalised point of its parent, centred on it.
    void SetFrameNormalizedCenter(float x, float y);
    void CloseSelf();
    void CloseAllModals();

    virtual void OnReturnedToTop() {}

    // directText when set; else "" for no key; else the key's (formatted) text, or
    // the key itself without a localisation service.
    static std::string ResolveLocalized(const std::string& directText, const std::string& key,
                                        const std::vector<FormatArg>& formatArgs = {});

protected:
    virtual void OnShow(const std::any& /*payload*/) {}
    virtual void OnHide() {}

private:
    engine::Ref<ModalStackManager> _owner;
    gv::DialogId _dialogId = gv::DialogId::None;
};

}  // namespace gv
