/*
 * Asks a question and runs at most one of two callbacks, taken from the payload on show. Both
 * buttons go through Press, which clears the pair before closing, and hiding the dialog clears it
 * too.
 */
#include "ui/dialogs/OkCancelDialogView.h"

#include "core/GameConstants.h"
#include "engine/platform/Utf8.h"
#include "ui/DialogPayloads.h"

namespace gv {

// Counts code points, not bytes, so accented letters do not make a text seem longer. A single line
// of 28 is centred; one of 29, one with a line break or an empty one is not.
bool OkCancelDialogView::IsCentredMessage(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos && engine::Utf8::CodePointCount(text) < 29;
}

void OkCancelDialogView::Awake() {
    if (TmvButton* ok = btnOk.Get()) ok->SetOnClick([this] { Press(true); });
    if (TmvButton* cancel = btnCancel.Get()) {
        cancel->SetFlipX(false);
        cancel->SetOnClick([this] { Press(false); });
    }
}

void OkCancelDialogView::OnShow(const std::any& payload) {
    const auto* ask = std::any_cast<OkCancelDialogPayload>(&payload);
    _onOk = ask != nullptr ? ask->OnOk : nullptr;
    _onCancel = ask != nullptr ? ask->OnCancel : nullptr;
    const std::string text = ask != nullptr ? ResolveLocalized(ask->Message, ask->MessageKey, ask->FormatArgs) : "";
    if (engine::Text* label = messageText.Get()) {
        label->color = GameConstants::ColorGold;
        label->wrap = true;
        label->overflow = engine::TextOverflow::Truncate;
        label->text = text;
        label->alignment = IsCentredMessage(text) ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::UpperLeft;
        // Text that does not fit at 26 shrinks down to 18, and what still does not fit is cut off.
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = 26;
        label->fontSize = 26;
    }
    // An empty key in the payload means the standard caption.
    const std::string okKey = ask != nullptr && !ask->OkButtonKey.empty() ? ask->OkButtonKey : "ok";
    const std::string cancelKey = ask != nullptr && !ask->CancelButtonKey.empty() ? ask->CancelButtonKey : "cancel";
    if (TmvButton* ok = btnOk.Get()) ok->SetText(ResolveLocalized("", okKey));
    if (TmvButton* cancel = btnCancel.Get()) cancel->SetText(ResolveLocalized("", cancelKey));
}

void OkCancelDialogView::OnHide() {
    _onOk = nullptr;
    _onCancel = nullptr;
}

void OkCancelDialogView::Press(bool ok) {
    // The chosen callback is moved out before CloseSelf, because OnHide clears both members.
    // Running it last lets it open another dialog without this one on top.
    auto callback = std::move(ok ? _onOk : _onCancel);
    _onOk = nullptr;
    _onCancel = nullptr;
    CloseSelf();
    if (callback) callback();
}

}  // namespace gv
