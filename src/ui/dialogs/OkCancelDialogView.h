#pragma once
// A question with OK and Cancel. Each button closes the dialog first, then runs its
// callback; a dialog closed any other way runs neither.
#include <functional>

#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class OkCancelDialogView final : public BaseDialogView {
public:
    engine::Ref<engine::Text> messageText;
    engine::Ref<TmvButton> btnOk;
    engine::Ref<TmvButton> btnCancel;

    // Centred for a short single line (under 29 characters), else top-left.
    static bool IsCentredMessage(const std::string& text);

    void Awake() override;

protected:
    void OnShow(const std::any& payload) override;
    void OnHide() override;

private:
    void Press(bool ok);

    std::function<void()> _onOk;
    std::function<void()> _onCancel;
};

}  // namespace gv
