#pragma once
// Recycles the path finder's result arrays. A path is shared with the cache and the
// movers and only read. Arrays the cache no longer holds (dropped, cleared, or never
// cached) wait here; once the pool holds the last reference to one, nobody can see it any
// more and it is refilled in place, so planning again allocates nothing once the pool holds
// as many arrays as were ever in use at once.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "ai/NavCell.h"

namespace gv {

class PathArrayPool {
public:
    explicit PathArrayPool(size_t capacity = 4096) : _capacity(capacity) { _spare.reserve(capacity); }

    // An empty array with room for at least `size` cells, seen by nobody else.
    std::shared_ptr<std::vector<NavCell*>> Take(size_t size) {
        // A look from where the last one was found, through every waiting array before a new
        // one is made: when the whole field plans again (the grid changed), most of them are
        // still held by the paths being replaced, and the few free ones may lie anywhere.
        for (size_t i = 0, count = _spare.size(); i < count; ++i) {
            _next = (_next + 1) % count;
            auto& candidate = _spare[_next];
            if (candidate.use_count() == 1 && candidate->capacity() >= size) {
                auto taken = std::move(candidate);
                candidate = std::move(_spare.back());
                _spare.pop_back();
                taken->clear();
                return taken;
            }
        }
        auto fresh = std::make_shared<std::vector<NavCell*>>();
        fresh->reserve(std::max<size_t>(size, kMinCapacity));
        return fresh;
    }

    // An array the cache lets go of, or one handed out without being cached; it is reused
    // once its last reader drops it.
    void GiveBack(std::shared_ptr<const std::vector<NavCell*>> path) {
        if (!path || _spare.size() >= _capacity) return;
        // Every array comes from Take, which makes them mutable.
        _spare.push_back(std::const_pointer_cast<std::vector<NavCell*>>(std::move(path)));
    }

    size_t SpareCount() const { return _spare.size(); }

private:
    static constexpr size_t kMinCapacity = 48;

    size_t _capacity;
    size_t _next = 0;
    std::vector<std::shared_ptr<std::vector<NavCell*>>> _spare;
};

}  // namespace gv
