#pragma once
// Recycles the path finder's result arrays. A path is shared with the cache and the
// movers and only read; once the pool holds the last reference to an array, nobody can
// see it any more and it is refilled in place, so planning again allocates nothing once
// the pool is warm.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "ai/NavCell.h"

namespace gv {

class PathArrayPool {
public:
    explicit PathArrayPool(size_t capacity = 1024) : _capacity(capacity) { _arrays.reserve(capacity); }

    // An empty array with room for at least `size` cells, no longer seen by anyone else.
    std::shared_ptr<std::vector<NavCell*>> Take(size_t size) {
        // A few probes from where the last search left off; arrays are given back by their
        // readers in roughly the order they were handed out.
        const size_t probes = std::min<size_t>(_arrays.size(), 8);
        for (size_t i = 0; i < probes; ++i) {
            _next = (_next + 1) % _arrays.size();
            auto& candidate = _arrays[_next];
            if (candidate.use_count() == 1 && candidate->capacity() >= size) {
                candidate->clear();
                return candidate;
            }
        }
        auto fresh = std::make_shared<std::vector<NavCell*>>();
        fresh->reserve(std::max<size_t>(size, 48));
        if (_arrays.size() < _capacity) {
            _arrays.push_back(fresh);
        } else {
            _arrays[_next] = fresh;  // the old one lives on with its readers
        }
        return fresh;
    }

private:
    size_t _capacity;
    size_t _next = 0;
    std::vector<std::shared_ptr<std::vector<NavCell*>>> _arrays;
};

}  // namespace gv
