#pragma once
// Weak handle to an engine-owned object. It reads as null once the target has been
// destroyed, so game code can keep it across frames without dangling.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    Ref& operator=(std::nullptr_t) { Reset(nullptr); return *this; }
    Ref& operator=(T* target) { Reset(target); return *this; }

    // The target, or nullptr when it has been destroyed or was never set.
    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& r, std::nullptr_t) { return r.Get() == nullptr; }
    template <typename U>
    friend bool operator==(const Ref& a, const Ref<U>& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Reset(T* target) {
        _target = target;
        if (target) {
            _life = static_cast<const Object*>(target)->LifeToken();
        } else {
            _life.reset();
        }
    }

    T* _target = nullptr;
    std::weak_ptr<const void> _life;
};

// Narrowing cast between handles (nullptr when the target is not a U).
template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
