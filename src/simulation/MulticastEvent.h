#pragma once
// A list of callbacks raised in subscription order. Subscribing returns a token;
// unsubscribing by token removes exactly that subscription. A raise works on the
// list as it stood when the raise began (copy-on-write), so handlers may subscribe
// or unsubscribe while being called, and a raise allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gv {

using EventToken = uint64_t;

template <typename... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        if (!handler) return 0;
        auto next = _subscribers ? std::make_shared<List>(*_subscribers) : std::make_shared<List>();
        const EventToken token = ++_lastToken;
        next->push_back({token, std::move(handler)});
        _subscribers = std::move(next);
        return token;
    }

    bool Unsubscribe(EventToken token) {
        if (!_subscribers || token == 0) return false;
        for (size_t i = _subscribers->size(); i-- > 0;) {
            if ((*_subscribers)[i].Token == token) {
                auto next = std::make_shared<List>(*_subscribers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _subscribers = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) const {
        if (!_subscribers) return;
        const std::shared_ptr<const List> snapshot = _subscribers;
        for (const auto& entry : *snapshot) entry.Callback(args...);
    }

    bool HasSubscribers() const { return _subscribers != nullptr; }
    size_t SubscriberCount() const { return _subscribers ? _subscribers->size() : 0; }
    void Clear() { _subscribers.reset(); }

private:
    struct Entry {
        EventToken Token;
        Handler Callback;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> _subscribers;
    EventToken _lastToken = 0;
};

}  // namespace gv
