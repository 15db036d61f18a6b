#pragma once
// Greedy best-first search over the nav grid (eight neighbours, Manhattan
// heuristic, diagonal steps cost like straight ones). Results are cached per grid
// version; an unreachable target gives a path to the closest explored cell.
// The open list is a bucket queue by heuristic, first in first out within a bucket:
// that is exactly "smallest H, then earliest inserted", in O(1) per cell. The search
// state lives in flat arrays stamped per search, so nothing is cleared or allocated
// between searches.
// A search whose target cannot be reached expands everything reachable only to return
// the path to the first expanded cell of least H. That cell's parent chain is final
// once it is expanded (parents are expanded cells, and expanded cells never change),
// so once one such search has walked an area, later searches from a free cell of the
// same area (the same cells reachable, the same least H) stop at that cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/NavCell.h"
#include "ai/PathArrayPool.h"
#include "ai/PathCache.h"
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
    // At most evictableLimit cached paths that no holder could change are kept (see PathCache).
    explicit PathfinderGBFS(NavGridManager* grid, size_t evictableLimit = 1024);

    void ClearCache();
    NavPath FindPath(float startXNorm, float startYNorm, float targetXNorm, float targetYNorm, bool direct,
                     bool canDestroy, const BaseModel* targetHolder);
    static AnimDirectionType GetDirectionFromAngle(float angleDeg);

    // The cells still open when the last search ended, in the order they would have been taken.
    const std::vector<NavCell*>& LastDebugOpenList() const { return _openList; }
    const std::vector<NavCell*>& LastDebugClosedList() const { return _closedList; }
    NavGridManager* Grid() const { return _grid; }
    size_t CachedPathCount() const { return _pathCache.Count(); }
    void SetEvictableLimit(size_t limit);

private:
    // holderMattered: the target's holder opened or closed a cell the search looked at, or
    // the search stopped early on what an earlier one with that holder learnt.
    NavPath RunGbfs(NavCell* start, NavCell* target, bool direct, bool canDestroy, const BaseModel* targetHolder,
                    bool& holderMattered);
    void PrepareScratch();
    // Cells known to lie in an area from which a target cannot be reached, for one
    // (target, holder, destroy rule) in one grid version, with the area's least H.
    struct UnreachableAreas {
        int32_t TargetIndex = -1;
        const BaseModel* TargetHolder = nullptr;
        bool CanDestroy = false;
        int32_t GridVersion = -1;
        int32_t Stamp = 0;
        std::vector<int32_t> CellStamp;  // == Stamp for a cell of a known area
        std::vector<int32_t> LeastH;
    };
    UnreachableAreas& AreasFor(int32_t targetIndex, bool canDestroy, const BaseModel* targetHolder);
    bool IsPassable(int32_t index, int32_t targetIndex, bool canDestroy, const BaseModel* targetHolder) const {
        const uint8_t flags = _cellFlags[static_cast<size_t>(index)];
        return (flags & 1u) || (targetHolder && _cellHolder[static_cast<size_t>(index)] == targetHolder) ||
               index == targetIndex || (canDestroy && (flags & 2u));
    }
    void PushOpen(int32_t index, int32_t h);
    int32_t PopOpen();

    NavGridManager* _grid;
    PathCache<PathCacheKey, PathCacheKeyHash> _pathCache;
    PathArrayPool _pathArrays;
    std::vector<NavCell*> _openList;
    std::vector<NavCell*> _closedList;
    int32_t _cachedGridVersion = -1;
    int32_t _searchStamp = 1;

    // Per-cell search state, indexed like the grid's cells.
    std::vector<int32_t> _stamp;
    std::vector<int32_t> _g;
    std::vector<int32_t> _h;
    std::vector<int32_t> _parent;
    std::vector<int32_t> _nextOpen;  // next cell in the same bucket, -1 at the tail
    std::vector<uint8_t> _closed;
    std::vector<uint8_t> _dirMask;   // bit d set when direction d stays inside the grid
    // What each cell allows, copied from the grid once per grid version (cells change
    // only through the grid, which raises its version): bit 0 free, bit 1 its holder
    // can be destroyed; and its holder, compared by address.
    std::vector<uint8_t> _cellFlags;
    std::vector<const BaseModel*> _cellHolder;
    int32_t _flagsGridVersion = -1;
    std::array<int32_t, 8> _dirOffset{};
    int32_t _scratchCols = -1;
    int32_t _scratchRows = -1;
    // Buckets of open cells by heuristic.
    std::vector<int32_t> _bucketHead;
    std::vector<int32_t> _bucketTail;
    int32_t _minBucket = 0;
    int32_t _openCount = 0;
    // A few targets are live at once (the houses, with and without the destroy rule).
    std::array<UnreachableAreas, 8> _areas{};
    size_t _areasNext = 0;
};

}  // namespace gv
