/*
 * Keeps two static lists of callbacks, each entry stored under a handle by which its owner can
 * remove it.
 */
#include "ui/widgets/DevQaMenuController.h"

#include <algorithm>

namespace gv {

DevQaMenuController::Notification DevQaMenuController::OnKillAllMonstersRequested;
DevQaMenuController::Notification DevQaMenuController::OnWinCurrentLevelRequested;

int DevQaMenuController::Notification::Add(Callback callback) {
    // Handles start at 1, so 0 means nothing was added. Clear does not reset the counter, so an
    // old handle cannot match a later entry.
    if (!callback) return 0;
    const int handle = _next++;
    _entries.emplace_back(handle, std::move(callback));
    return handle;
}

void DevQaMenuController::Notification::Remove(int handle) {
    std::erase_if(_entries, [handle](const auto& e) { return e.first == handle; });
}

void DevQaMenuController::Notification::Raise() const {
    const auto copy = _entries;  // a handler may remove itself
    for (const auto& e : copy) e.second();
}

void DevQaMenuController::ResetStaticState() {
    OnKillAllMonstersRequested.Clear();
    OnWinCurrentLevelRequested.Clear();
}

}  // namespace gv
