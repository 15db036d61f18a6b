#pragma once
// The modal dialog stack of the active scene, as the router sees it.
#include <any>

#include "core/Enums.h"

namespace gv {

class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    // None when no dialog is open.
    virtual DialogId TopDialogId() const = 0;
    virtual bool HasOpenDialogs() const = 0;
    virtual void OpenDialog(DialogId dialogId, const std::any& payload) = 0;
    virtual void CloseTopDialog() = 0;
    virtual void CloseAllDialogs() = 0;
};

}  // namespace gv
