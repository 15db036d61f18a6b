#pragma once
// Typed publish and subscribe for notifications from services and the battle to the
// screens. Main thread only; no locks.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/GameEvents.h"

namespace gv {

// A callback with an identity, so the same function bound to the same object can be
// recognised again (for duplicate subscriptions and for unsubscribing).
template <class T>
class EventHandler {
public:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    EventHandler() = default;
    // `owner` and `key` together identify the handler; handlers made from two different
    // lambdas must use different keys.
    EventHandler(const void* owner, Key key, std::function<void(const T&)> fn)
        : _owner(owner), _key(key), _fn(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool operator==(const EventHandler& other) const { return _owner == other._owner && _key == other._key; }
    void operator()(const T& evt) const { _fn(evt); }

    static Key KeyOf(uintptr_t value) {
        Key key{};
        std::memcpy(key.data(), &value, sizeof(value));
        return key;
    }

private:
    const void* _owner = nullptr;
    Key _key{};
    std::function<void(const T&)> _fn;
};

// A member function bound to an object.
template <class T, class C>
EventHandler<T> MakeHandler(C* obj, void (C::*method)(const T&)) {
    typename EventHandler<T>::Key key{};
    static_assert(sizeof(method) <= sizeof(key), "member function pointer too large");
    std::memcpy(key.data(), &method, sizeof(method));
    if (obj == nullptr) return {};
    return EventHandler<T>(obj, key, [obj, method](const T& e) { (obj->*method)(e); });
}

template <class T, class C>
EventHandler<T> MakeHandler(C* obj, void (C::*method)(T)) {
    typename EventHandler<T>::Key key{};
    static_assert(sizeof(method) <= sizeof(key), "member function pointer too large");
    std::memcpy(key.data(), &method, sizeof(method));
    if (obj == nullptr) return {};
    return EventHandler<T>(obj, key, [obj, method](const T& e) { (obj->*method)(e); });
}

// A free function.
template <class T>
EventHandler<T> MakeHandler(void (*fn)(const T&)) {
    if (fn == nullptr) return {};
    return EventHandler<T>(nullptr, EventHandler<T>::KeyOf(reinterpret_cast<uintptr_t>(fn)), fn);
}

class GameEventBus {
public:
    // A null handler is ignored; a handler already subscribed is not added twice.
    template <class T>
    static void Subscribe(const EventHandler<T>& handler) {
        if (!handler) return;
        auto& list = ListFor<T>(true);
        for (const auto& h : list)
            if (h == handler) return;
        list.push_back(handler);
    }

    // Removes the first equal handler; nothing when there is none.
    template <class T>
    static void Unsubscribe(const EventHandler<T>& handler) {
        if (!handler) return;
        auto* list = TryListFor<T>();
        if (list == nullptr) return;
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (*it == handler) {
                list->erase(it);
                return;
            }
        }
    }

    // Calls the handlers in subscription order over a snapshot of the list: changes made
    // during delivery only affect later publishes. A handler's exception is not caught.
    template <class T>
    static void Publish(const T& evt) {
        auto* list = TryListFor<T>();
        if (list == nullptr || list->empty()) return;
        const std::vector<EventHandler<T>> snapshot = *list;
        for (const auto& handler : snapshot) {
            T copy = evt;
            handler(copy);
        }
    }

    template <class T>
    static size_t HandlerCount() {
        auto* list = TryListFor<T>();
        return list == nullptr ? 0 : list->size();
    }

    static void Clear() { Lists().clear(); }

private:
    struct ListBase {
        virtual ~ListBase() = default;
    };
    template <class T>
    struct List : ListBase {
        std::vector<EventHandler<T>> handlers;
    };

    static std::unordered_map<std::type_index, std::unique_ptr<ListBase>>& Lists() {
        static std::unordered_map<std::type_index, std::unique_ptr<ListBase>> lists(32);
        return lists;
    }

    template <class T>
    static std::vector<EventHandler<T>>* TryListFor() {
        auto& lists = Lists();
        auto it = lists.find(std::type_index(typeid(T)));
        if (it == lists.end()) return nullptr;
        return &static_cast<List<T>*>(it->second.get())->handlers;
    }

    template <class T>
    static std::vector<EventHandler<T>>& ListFor(bool create) {
        auto* existing = TryListFor<T>();
        if (existing != nullptr || !create) return *existing;
        auto list = std::make_unique<List<T>>();
        list->handlers.reserve(4);
        auto* raw = list.get();
        Lists()[std::type_index(typeid(T))] = std::move(list);
        return raw->handlers;
    }
};

}  // namespace gv
