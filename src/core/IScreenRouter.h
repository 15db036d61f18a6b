#pragma once
// Moves between the game's screens and forwards dialog requests.
#include <any>
#include <string>

#include "core/Enums.h"

namespace gv {

class IScreenRouter {
public:
    virtual ~IScreenRouter() = default;

    virtual ScreenId CurrentScreen() const = 0;
    // The registered dialog host's top dialog; None without a host.
    virtual DialogId ActiveDialog() const = 0;
    virtual void GoTo(ScreenId targetScreen, const std::any& payload = {}) = 0;
    virtual void StartBattle(const std::string& levelId, GameMode mode, bool resumeFromSnapshot) = 0;
    virtual void OpenDialog(DialogId dialogId, const std::any& payload = {}) = 0;
    virtual void CloseTopDialog() = 0;
    virtual void CloseAllDialogs() = 0;
};

}  // namespace gv
