#pragma once
// Hook for a quality-assurance menu: two notifications a debug menu may raise and the
// combat scene driver listens to while a battle is wired. Nothing in the game raises them.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace gv {

class DevQaMenuController : public engine::Component {
public:
    using Callback = std::function<void()>;
    struct Notification {
        // Returns a handle for Remove.
        int Add(Callback callback);
        void Remove(int handle);
        void Raise() const;
        size_t Count() const { return _entries.size(); }
        void Clear() { _entries.clear(); }

    private:
        std::vector<std::pair<int, Callback>> _entries;
        int _next = 1;
    };

    static Notification OnKillAllMonstersRequested;
    static Notification OnWinCurrentLevelRequested;

    static void RaiseKillAllMonsters() { OnKillAllMonstersRequested.Raise(); }
    static void RaiseWinCurrentLevel() { OnWinCurrentLevelRequested.Raise(); }
    static void ResetStaticState();
};

}  // namespace gv
