#pragma once
// A message with one OK button. Short messages sit centred in the default card; long
// or many-lined ones get a taller card with the text top-left, and the next show
// returns to the default layout.
#include <functional>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class OkDialogView final : public BaseDialogView {
public:
    static constexpr engine::Vec2 FallbackFrameSize{430.f, 300.f};
    static constexpr float TallFrameMinHeight = 444.f;

    // How a message is laid out, from its text alone.
    struct MessageShape {
        bool multiLine = false;
        bool compact = true;
        bool shortText = true;
        int minFontSize = 15;
        int maxFontSize = 30;
    };
    static MessageShape MeasureMessage(const std::string& text);

    engine::Ref<engine::Text> messageText;
    engine::Ref<TmvButton> btnOk;

    void Awake() override;

protected:
    void OnShow(const std::any& payload) override;
    void OnHide() override;

private:
    void CaptureDefaultLayout();
    void RestoreDefaultLayout();
    void OnOkPressed();

    std::function<void()> _onOk;
    bool _layoutCaptured = false;
    engine::Vec2 _defaultFrameSize = FallbackFrameSize;
    engine::Vec2 _messageAnchorMin{}, _messageAnchorMax{}, _messageOffsetMin{}, _messageOffsetMax{};
};

}  // namespace gv
