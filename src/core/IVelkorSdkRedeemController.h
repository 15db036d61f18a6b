#pragma once
// Gift-code redemption as the gift-code dialog sees it: the dialog hands over the
// typed text and follows the published state for its input and buttons.

#include <functional>
#include <string>

#include "core/Notice.h"

namespace gv {

struct RedeemUiState {
    RedeemUiState() = default;
    constexpr RedeemUiState(bool inputInteractable, bool claimInteractable, bool closeInteractable,
                            bool clearInputWithoutRefocus)
        : InputInteractable(inputInteractable),
          ClaimInteractable(claimInteractable),
          CloseInteractable(closeInteractable),
          ClearInputWithoutRefocus(clearInputWithoutRefocus) {}

    bool InputInteractable = true;
    bool ClaimInteractable = true;
    bool CloseInteractable = true;
    // Empty the input without giving it focus (after an in-time grant).
    bool ClearInputWithoutRefocus = false;

    bool operator==(const RedeemUiState&) const = default;
};

class IVelkorSdkRedeemController {
public:
    virtual ~IVelkorSdkRedeemController() = default;

    // A request is in flight or a grant is running.
    virtual bool IsBusy() const = 0;
    // The request timed out; its answer may still come.
    virtual bool IsAwaitingLateNativeResult() const = 0;
    virtual RedeemUiState CurrentUiState() const = 0;
    virtual Notice<const RedeemUiState&>& OnUiStateChanged() = 0;
    virtual void SubmitCode(const std::string& rawCode) = 0;
    virtual void NotifyPanelOpened() = 0;
    virtual void NotifyPanelClosed() = 0;
};

}  // namespace gv
