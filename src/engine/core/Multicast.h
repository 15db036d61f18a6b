#pragma once
// Multicast callback list: subscribing returns a token, unsubscribing takes it back.
// Handlers may (un)subscribe while a raise runs: a raise calls the handlers subscribed
// when it began and still subscribed when their turn comes. Raising copies nothing:
// while a raise runs, entries only grow at the back (a deque keeps the running handler
// in place) and unsubscribed ones are blanked, then swept when the outermost raise ends.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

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
        if (token == kNone) return false;
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first != token) continue;
            if (_raising > 0) {
                it->first = kNone;  // the handler may be the one running: it stays until the sweep
                _swept = false;
            } else {
                _handlers.erase(it);
            }
            return true;
        }
        return false;
    }

    void Raise(Args... args) const {
        struct Depth {
            const Multicast& list;
            explicit Depth(const Multicast& l) : list(l) { ++list._raising; }
            ~Depth() {
                if (--list._raising == 0 && !list._swept) list.Sweep();
            }
        } depth(*this);
        const size_t count = _handlers.size();  // later subscribers wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            const auto& entry = _handlers[i];
            if (entry.first != kNone) entry.second(args...);
        }
    }

    bool IsSubscribed(SubscriptionToken token) const {
        if (token == kNone) return false;
        for (const auto& entry : _handlers) {
            if (entry.first == token) return true;
        }
        return false;
    }

    int Count() const {
        return static_cast<int>(std::count_if(_handlers.begin(), _handlers.end(),
                                              [](const auto& entry) { return entry.first != kNone; }));
    }

    void Clear() {
        if (_raising == 0) {
            _handlers.clear();
            return;
        }
        for (auto& entry : _handlers) entry.first = kNone;
        _swept = false;
    }

private:
    static constexpr SubscriptionToken kNone = 0;  // tokens start at 1

    void Sweep() const {
        std::erase_if(_handlers, [](const auto& entry) { return entry.first == kNone; });
        _swept = true;
    }

    // Mutable: a const raise still sweeps the entries its handlers unsubscribed.
    mutable std::deque<std::pair<SubscriptionToken, Handler>> _handlers;
    mutable int _raising = 0;
    mutable bool _swept = true;
    SubscriptionToken _lastToken = 0;
};

}  // namespace engine
