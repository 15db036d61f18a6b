#pragma once
// Progress of a scene load: 0..0.9 while loading, 1 once the new scene is active.
#include <functional>

#include "engine/core/Multicast.h"

namespace engine {

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // While false the load waits at 0.9 and the old scene stays.
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

    SubscriptionToken SubscribeCompleted(std::function<void()> handler) { return _completed.Subscribe(std::move(handler)); }
    void UnsubscribeCompleted(SubscriptionToken token) { _completed.Unsubscribe(token); }

private:
    friend class SceneManager;
    float _progress = 0.f;
    bool _done = false;
    bool _allowActivation = true;
    int _buildIndex = -1;
    Multicast<> _completed;
};

}  // namespace engine
