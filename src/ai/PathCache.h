#pragma once
// The path finder's cache: paths by (start cell, target cell, direct, destroy rule), in an
// open-addressing table whose slots are kept across clears, so filling it again after a
// grid change allocates nothing until it outgrows what it held before.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/NavCell.h"

namespace gv {

template <class Key, class Hash>
class PathCache {
public:
    explicit PathCache(size_t capacity = 512) : _slots(RoundUpToPowerOfTwo(capacity)) {}

    const NavPath* Find(const Key& key) const {
        for (size_t i = Hash{}(key) & Mask();; i = (i + 1) & Mask()) {
            const Slot& s = _slots[i];
            if (!s.Used) return nullptr;
            if (s.K == key) return &s.Path;
        }
    }

    void Insert(const Key& key, NavPath path) {
        if ((_count + 1) * 4 > _slots.size() * 3) Grow();
        Place(key, std::move(path));
    }

    void Clear() {
        if (_count == 0) return;
        for (Slot& s : _slots) {
            s.Used = false;
            s.Path.reset();
        }
        _count = 0;
    }

    size_t Count() const { return _count; }

private:
    struct Slot {
        Key K{};
        NavPath Path;
        bool Used = false;
    };

    static size_t RoundUpToPowerOfTwo(size_t n) {
        size_t p = 16;
        while (p < n) p *= 2;
        return p;
    }
    size_t Mask() const { return _slots.size() - 1; }

    void Place(const Key& key, NavPath path) {
        for (size_t i = Hash{}(key) & Mask();; i = (i + 1) & Mask()) {
            Slot& s = _slots[i];
            if (!s.Used) {
                s = Slot{key, std::move(path), true};
                ++_count;
                return;
            }
            if (s.K == key) {
                s.Path = std::move(path);
                return;
            }
        }
    }

    void Grow() {
        std::vector<Slot> old(_slots.size() * 2);
        old.swap(_slots);
        _count = 0;
        for (Slot& s : old)
            if (s.Used) Place(s.K, std::move(s.Path));
    }

    std::vector<Slot> _slots;
    size_t _count = 0;
};

}  // namespace gv
