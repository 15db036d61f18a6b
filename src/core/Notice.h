#pragma once
// A multicast callback list: Subscribe returns a token, Unsubscribe takes it back,
// Raise calls a copy of the list so handlers may subscribe or unsubscribe meanwhile.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gv {

template <class... Args>
class Notice {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Handler handler) {
        if (!handler) return 0;
        const Token token = ++_lastToken;
        _handlers.emplace_back(token, std::move(handler));
        return token;
    }

    void Unsubscribe(Token token) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == token) {
                _handlers.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        const auto snapshot = _handlers;
        for (const auto& entry : snapshot) entry.second(args...);
    }

    size_t Count() const { return _handlers.size(); }

private:
    std::vector<std::pair<Token, Handler>> _handlers;
    Token _lastToken = 0;
};

}  // namespace gv
