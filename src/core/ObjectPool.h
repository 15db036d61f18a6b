#pragma once
// Generic pool of reusable items with a cap on how many idle items it keeps.
#include <functional>
#include <vector>

#include "core/Errors.h"

namespace gv {

// T is held by value-like handle (a pointer type such as std::shared_ptr<X> or X*).
template <class T>
class ObjectPool {
public:
    using Factory = std::function<T()>;
    using Hook = std::function<void(T&)>;

    ObjectPool(Factory factory, Hook onGet, Hook onRelease, int initialCapacity, int maxCapacity)
        : _factory(std::move(factory)), _onGet(std::move(onGet)), _onRelease(std::move(onRelease)),
          _maxCapacity(maxCapacity <= 0 ? 1024 : maxCapacity) {
        if (!_factory) throw ArgumentNullError("factory");
        _stack.reserve(static_cast<size_t>(initialCapacity <= 0 ? 16 : initialCapacity));
    }

    int CountAll() const { return _countAll; }
    int CountInactive() const { return static_cast<int>(_stack.size()); }
    int CountActive() const { return _countAll - CountInactive(); }
    int MaxCapacity() const { return _maxCapacity; }

    void Prewarm(int count) {
        const int target = count < _maxCapacity ? count : _maxCapacity;
        while (static_cast<int>(_stack.size()) < target) {
            T item = Make();
            if (_onRelease) _onRelease(item);
            _stack.push_back(std::move(item));
        }
    }

    T Get() {
        T item;
        if (!_stack.empty()) {
            item = std::move(_stack.back());
            _stack.pop_back();
        } else {
            item = Make();
        }
        if (_onGet) _onGet(item);
        return item;
    }

    // The pool does not track items that are out: releasing one twice stacks it twice.
    void Release(T item) {
        if (!item) return;
        if (_onRelease) _onRelease(item);
        if (static_cast<int>(_stack.size()) < _maxCapacity) _stack.push_back(std::move(item));
    }

    void Clear() {
        _stack.clear();
        _countAll = 0;
    }

private:
    T Make() {
        ++_countAll;
        return _factory();
    }

    Factory _factory;
    Hook _onGet;
    Hook _onRelease;
    int _maxCapacity;
    int _countAll = 0;
    std::vector<T> _stack;
};

}  // namespace gv
