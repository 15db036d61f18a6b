/*
 * Shows a message with a single button and adapts the frame and font to the length of the text.
 * The first show captures the designed layout before anything changes it; long messages then
 * stretch the frame, and short ones or hiding the dialog restore it. The callback is run only by
 * the button, after the dialog has closed.
 */
#include "ui/dialogs/OkDialogView.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "engine/platform/Utf8.h"
#include "ui/DialogPayloads.h"
#include "ui/NineSliceDialogFrame.h"

namespace gv {

// A single line is compact whatever its length: 10 characters get a maximum size of 30, and 200
// get 25. Four lines with 80 characters in total are compact at 21, while five lines, or two with
// 96 characters, take the tall layout at 19.
OkDialogView::MessageShape OkDialogView::MeasureMessage(const std::string& text) {
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    const size_t length = engine::Utf8::CodePointCount(text);
    MessageShape shape;
    shape.multiLine = lines >= 2;
    shape.compact = !shape.multiLine || (lines < 5 && length < 96);
    shape.shortText = !shape.multiLine && length < 29;
    shape.minFontSize = shape.compact ? 15 : 13;
    if (!shape.compact) shape.maxFontSize = 19;
    else if (shape.multiLine) shape.maxFontSize = 21;
    else if (shape.shortText) shape.maxFontSize = 30;
    else shape.maxFontSize = 25;
    return shape;
}

void OkDialogView::Awake() {
    if (TmvButton* ok = btnOk.Get()) ok->SetOnClick([this] { OnOkPressed(); });
}

// Runs its body once, since a later capture could record the stretched layout as the default.
void OkDialogView::CaptureDefaultLayout() {
    if (_layoutCaptured) return;
    _layoutCaptured = true;
    if (engine::RectTransform* frame = FrameRect()) {
        const engine::Vec2 size = frame->Size();
        // A frame not yet laid out can report a size near zero, and the preset default is kept in
        // that case.
        if (size.x > 1.f && size.y > 1.f) _defaultFrameSize = size;
    }
    if (engine::Text* label = messageText.Get()) {
        auto* rt = engine::RectTransform::Of(label->GetGameObject());
        _messageAnchorMin = rt->anchorMin();
        _messageAnchorMax = rt->anchorMax();
        _messageOffsetMin = rt->offsetMin();
        _messageOffsetMax = rt->offsetMax();
    }
}

void OkDialogView::RestoreDefaultLayout() {
    ResizeFrame(_defaultFrameSize.x, _defaultFrameSize.y);
    if (engine::Text* label = messageText.Get()) {
        auto* rt = engine::RectTransform::Of(label->GetGameObject());
        rt->SetAnchors(_messageAnchorMin, _messageAnchorMax);
        rt->SetOffsetMin(_messageOffsetMin);
        rt->SetOffsetMax(_messageOffsetMax);
    }
}

void OkDialogView::OnShow(const std::any& payload) {
    CaptureDefaultLayout();
    const auto* ok = std::any_cast<OkDialogPayload>(&payload);
    _onOk = ok != nullptr ? ok->OnOk : nullptr;
    const std::string text = ok != nullptr ? ResolveLocalized(ok->Message, ok->MessageKey, ok->FormatArgs) : "";
    const MessageShape shape = MeasureMessage(text);
    if (shape.compact) {
        RestoreDefaultLayout();
    } else {
        // The width stays and the height only grows: a default already above TallFrameMinHeight is
        // left as it is.
        ResizeFrame(_defaultFrameSize.x, std::max(_defaultFrameSize.y, TallFrameMinHeight));
    }
    if (engine::Text* label = messageText.Get()) {
        if (!shape.compact) {
            auto* rt = engine::RectTransform::Of(label->GetGameObject());
            // Stretches the label over its parent, with margins of 44 at the sides and top and 108
            // at the bottom to stay clear of the button.
            rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            rt->SetOffsetMin({44.f, 108.f});
            rt->SetOffsetMax({-44.f, -44.f});
        }
        label->color = GameConstants::ColorGold;
        label->wrap = true;
        label->overflow = engine::TextOverflow::Truncate;
        label->text = text;
        label->alignment = shape.multiLine ? engine::TextAnchor::UpperLeft : engine::TextAnchor::MiddleCenter;
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = shape.minFontSize;
        label->resizeTextMaxSize = shape.maxFontSize;
        label->fontSize = shape.maxFontSize;
    }
    const std::string okKey = ok != nullptr && !ok->OkButtonKey.empty() ? ok->OkButtonKey : "ok";
    if (TmvButton* button = btnOk.Get()) button->SetText(ResolveLocalized("", okKey));
}

void OkDialogView::OnHide() {
    _onOk = nullptr;
    // Without a capture there are no recorded anchors to restore, so a dialog hidden before its
    // first show is left untouched.
    if (_layoutCaptured) RestoreDefaultLayout();
}

void OkDialogView::OnOkPressed() {
    // Taken out before closing, because OnHide clears the member and the callback would be lost.
    auto callback = std::move(_onOk);
    _onOk = nullptr;
    CloseSelf();
    if (callback) callback();
}

}  // namespace gv
