#pragma once
// The path finder's cache: paths by (start cell, target cell, direct, destroy rule), in an
// open-addressing table whose slots are kept across clears, so filling it again after a
// grid change allocates nothing until it outgrows what it held before.
// A path that the target's holder could not have changed may be dropped again: at most
// `evictableLimit` of them are kept, the oldest leaving first, so a long battle of
// wanderers planning to random cells does not grow the cache without end. Searching such
// a key again gives the same cells. Every other path stays until the cache is cleared.
// What leaves the cache is handed to a sink (the path finder gives it to its array pool).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/NavCell.h"

namespace gv {

template <class Key, class Hash>
class PathCache {
public:
    explicit PathCache(size_t capacity = 512, size_t evictableLimit = 1024)
        : _slots(RoundUpToPowerOfTwo(capacity)), _ring(evictableLimit) {}

    const NavPath* Find(const Key& key) const {
        for (size_t i = Hash{}(key) & Mask();; i = (i + 1) & Mask()) {
            const Slot& s = _slots[i];
            if (!s.Used) return nullptr;
            if (s.K == key) return &s.Path;
        }
    }

    // For a key that Find does not hold.
    template <class Sink>
    void Insert(const Key& key, NavPath path, bool evictable, Sink&& sink) {
        if (evictable) {
            if (_ring.empty()) {
                sink(std::move(path));
                return;
            }
            if (_ringCount == _ring.size()) {
                sink(Remove(_ring[_ringHead]));
                _ringHead = (_ringHead + 1) % _ring.size();
                --_ringCount;
            }
            _ring[(_ringHead + _ringCount) % _ring.size()] = key;
            ++_ringCount;
        }
        if ((_count + 1) * 4 > _slots.size() * 3) Grow();
        Place(key, std::move(path));
    }

    template <class Sink>
    void Clear(Sink&& sink) {
        _ringHead = 0;
        _ringCount = 0;
        if (_count == 0) return;
        for (Slot& s : _slots) {
            if (!s.Used) continue;
            s.Used = false;
            sink(std::move(s.Path));
            s.Path.reset();
        }
        _count = 0;
    }

    // Keeps at most `limit` droppable paths from now on, dropping the oldest beyond it.
    template <class Sink>
    void SetEvictableLimit(size_t limit, Sink&& sink) {
        for (; _ringCount > limit; --_ringCount) {
            sink(Remove(_ring[_ringHead]));
            _ringHead = (_ringHead + 1) % _ring.size();
        }
        std::vector<Key> ring(limit);
        for (size_t i = 0; i < _ringCount; ++i) ring[i] = _ring[(_ringHead + i) % _ring.size()];
        _ring.swap(ring);
        _ringHead = 0;
    }

    size_t Count() const { return _count; }
    size_t EvictableCount() const { return _ringCount; }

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
                s.K = key;
                s.Path = std::move(path);
                s.Used = true;
                ++_count;
                return;
            }
            if (s.K == key) {
                s.Path = std::move(path);
                return;
            }
        }
    }

    // Takes a key out, moving later entries of its probe run back so every lookup still
    // finds them; returns its path (null when the key is not held).
    NavPath Remove(const Key& key) {
        size_t i = Hash{}(key) & Mask();
        for (;; i = (i + 1) & Mask()) {
            if (!_slots[i].Used) return nullptr;
            if (_slots[i].K == key) break;
        }
        NavPath path = std::move(_slots[i].Path);
        _slots[i].Path.reset();
        _slots[i].Used = false;
        --_count;
        for (size_t j = (i + 1) & Mask(); _slots[j].Used; j = (j + 1) & Mask()) {
            const size_t home = Hash{}(_slots[j].K) & Mask();
            // The entry may move into the hole when its home does not lie in (i, j].
            const bool homeBetween = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (homeBetween) continue;
            _slots[i].K = _slots[j].K;
            _slots[i].Path = std::move(_slots[j].Path);
            _slots[i].Used = true;
            _slots[j].Path.reset();
            _slots[j].Used = false;
            i = j;
        }
        return path;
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
    // Keys of the paths that may be dropped, oldest first.
    std::vector<Key> _ring;
    size_t _ringHead = 0;
    size_t _ringCount = 0;
};

}  // namespace gv
