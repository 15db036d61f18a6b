#pragma once
// Multicast callback list: subscribing returns a token, unsubscribing takes it back,
// raising works on a copy so handlers may (un)subscribe while it runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionToken = uint64_t;

template <typename... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionToken Subscribe(Handler handler) {
        const SubscriptionToken token = ++_lastToken;
        _handlers.emplace_back(token, std::move(handler));
        return token;
    }

    bool Unsubscribe(SubscriptionToken token) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == token) {
                _handlers.erase(it);
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) const {
        const auto copy = _handlers;
        for (const auto& entry : copy) {
            if (IsSubscribed(entry.first)) entry.second(args...);
        }
    }

    bool IsSubscribed(SubscriptionToken token) const {
        for (const auto& entry : _handlers) {
            if (entry.first == token) return true;
        }
        return false;
    }

    int Count() const { return static_cast<int>(_handlers.size()); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<std::pair<SubscriptionToken, Handler>> _handlers;
    SubscriptionToken _lastToken = 0;
};

}  // namespace engine
