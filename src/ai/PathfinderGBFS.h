#pragma once
// Greedy best-first search over the nav grid (eight neighbours, Manhattan
// heuristic, diagonal steps cost like straight ones). Results are cached per grid
// version; an unreachable target gives a path to the closest explored cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ai/NavCell.h"
#include "core/Enums.h"

namespace gv {

class NavGridManager;
class BaseModel;

class PathfinderGBFS {
public:
    // East, north-east, north, north-west, west, south-west, south, south-east.
    static constexpr std::array<int32_t, 8> DirCol = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr std::array<int32_t, 8> DirRow = {0, 1, 1, 1, 0, -1, -1, -1};

    struct PathCacheKey {
        int32_t StartIdx = 0;
        int32_t TargetIdx = 0;
        bool Direct = false;
        bool CanDestroy = false;
        bool operator==(const PathCacheKey&) const = default;
    };
    struct PathCacheKeyHash {
        size_t operator()(const PathCacheKey& k) const {
            // Wrapping arithmetic, as a 32-bit hash fold.
            uint32_t h = 17;
            h = h * 31u + static_cast<uint32_t>(k.StartIdx);
            h = h * 31u + static_cast<uint32_t>(k.TargetIdx);
            h = h * 31u + (k.Direct ? 1u : 0u);
            h = h * 31u + (k.CanDestroy ? 2u : 0u);
            return static_cast<size_t>(h);
        }
    };

    // Throws ArgumentNullError("grid") for a null grid.
    explicit PathfinderGBFS(NavGridManager* grid);

    void ClearCache();
    NavPath FindPath(float startXNorm, float startYNorm, float targetXNorm, float targetYNorm, bool direct,
                     bool canDestroy, const BaseModel* targetHolder);
    static AnimDirectionType GetDirectionFromAngle(float angleDeg);

    // The open list of the last search, in heap order.
    const std::vector<NavCell*>& LastDebugOpenList() const { return _openList; }
    const std::vector<NavCell*>& LastDebugClosedList() const { return _closedList; }
    NavGridManager* Grid() const { return _grid; }

private:
    NavPath RunGbfs(NavCell* start, NavCell* target, bool direct, bool canDestroy, const BaseModel* targetHolder);

    NavGridManager* _grid;
    std::unordered_map<PathCacheKey, NavPath, PathCacheKeyHash> _pathCache;
    std::vector<NavCell*> _openList;
    std::vector<NavCell*> _closedList;
    int32_t _cachedGridVersion = -1;
    int32_t _searchStamp = 1;
};

}  // namespace gv
