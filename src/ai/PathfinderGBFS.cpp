/*
 * Turns a pair of normalised points into a list of grid cells to walk. A query first drops cached
 * paths if the grid version moved on, then maps the points to cells, tries the cache and only then
 * runs the search. The search refreshes its per-cell arrays before anything else, because the area
 * records, the passability test and the bucket queue all index into them. These arrays, the queue
 * and the debug lists are members shared by successive searches, so one instance can run only one
 * search at a time. Finished paths sit in the cache and go to the array pool when they are
 * dropped.
 */
#include "ai/PathfinderGBFS.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "ai/NavGridManager.h"
#include "core/Errors.h"
#include "core/MathUtils.h"

namespace gv {

namespace {
// Diagonal steps cost one, so this can exceed the real step count: from (0,0) to (3,3) it gives 6
// while three diagonal steps are enough. It orders the search and picks the closest cell, but is
// no lower bound on path length.
int32_t Manhattan(const NavCell& a, const NavCell& b) { return std::abs(a.Col - b.Col) + std::abs(a.Row - b.Row); }

// One shared empty array answers queries whose start or target has no cell, so callers get a path
// they can ask for its size instead of a null pointer.
const NavPath& EmptyPath() {
    static const NavPath empty = std::make_shared<const std::vector<NavCell*>>();
    return empty;
}
}  // namespace

PathfinderGBFS::PathfinderGBFS(NavGridManager* grid, size_t evictableLimit)
    : _grid(grid), _pathCache(512, evictableLimit) {
    // Later methods dereference the grid without testing it, so a null one has to be refused here.
    if (!grid) throw ArgumentNullError("grid");
    _openList.reserve(256);
    _closedList.reserve(512);
}

// Recording the version here is what stops FindPath from clearing again on the next query. The
// unreachable areas need no clearing, as each record carries its own grid version.
void PathfinderGBFS::ClearCache() {
    _pathCache.Clear([this](NavPath p) { _pathArrays.GiveBack(std::move(p)); });
    _cachedGridVersion = _grid->GridVersion;
}

void PathfinderGBFS::SetEvictableLimit(size_t limit) {
    _pathCache.SetEvictableLimit(limit, [this](NavPath p) { _pathArrays.GiveBack(std::move(p)); });
}

NavPath PathfinderGBFS::FindPath(float startXNorm, float startYNorm, float targetXNorm, float targetYNorm, bool direct,
                                 bool canDestroy, const BaseModel* targetHolder) {
    // This has to come before the cache lookup: the key holds no version, so a path planned on the
    // old grid would otherwise still be found.
    if (_grid->GridVersion != _cachedGridVersion) ClearCache();
    NavCell* start = _grid->GetCellAtNorm(startXNorm, startYNorm);
    NavCell* target = _grid->GetCellAtNorm(targetXNorm, targetYNorm);
    if (!start || !target) return EmptyPath();
    if (start == target) {
        // Not cached: a fresh one-cell array, which goes back to the pool straight away
        // and is reused once its reader lets go.
        auto single = _pathArrays.Take(1);
        single->push_back(start);
        NavPath path = std::move(single);
        _pathArrays.GiveBack(path);
        return path;
    }

    const PathCacheKey key{start->Index, target->Index, direct, canDestroy};
    if (const NavPath* cached = _pathCache.Find(key)) return *cached;
    // Without a holder from the caller, the one on the target cell is used, so other cells held by
    // that same object can be entered too.
    if (!targetHolder) targetHolder = target->HolderObject.get();
    bool holderMattered = false;
    NavPath path = RunGbfs(start, target, direct, canDestroy, targetHolder, holderMattered);
    // The key does not name the holder: whoever asks for it next gets this path. So only a
    // path that no holder could have changed may be dropped again, as searching it anew,
    // with whatever holder that query brings, gives the same cells.
    _pathCache.Insert(key, path, !holderMattered, [this](NavPath p) { _pathArrays.GiveBack(std::move(p)); });
    return path;
}

void PathfinderGBFS::PrepareScratch() {
    const auto count = static_cast<size_t>(_grid->CellCount());
    // Flags and holders follow the grid version, while the search arrays below depend only on the
    // cell count and the direction tables only on the grid's shape.
    if (_cellFlags.size() != count || _flagsGridVersion != _grid->GridVersion) {
        _cellFlags.resize(count);
        _cellHolder.resize(count);
        const std::vector<NavCell>& cells = _grid->AllCells();
        for (size_t i = 0; i < count; ++i) {
            _cellFlags[i] = static_cast<uint8_t>((cells[i].IsFree ? 1u : 0u) | (cells[i].CanBeHolderDestroyed ? 2u : 0u));
            _cellHolder[i] = cells[i].HolderObject.get();
        }
        _flagsGridVersion = _grid->GridVersion;
    }
    if (_stamp.size() != count) {
        // Stamp 0 means never touched: the search stamp is at least 1 whenever a search reads it.
        _stamp.assign(count, 0);
        _g.assign(count, 0);
        _h.assign(count, 0);
        _parent.assign(count, -1);
        _nextOpen.assign(count, -1);
        _closed.assign(count, 0);
        // Makes the shape test below fail, so that the direction masks and buckets are rebuilt for
        // the new size.
        _scratchCols = -1;
    }
    // Both sides are compared because a 20 by 10 and a 10 by 20 grid have equal cell counts but
    // different offsets.
    if (_scratchCols == _grid->Cols && _scratchRows == _grid->Rows) return;
    _scratchCols = _grid->Cols;
    _scratchRows = _grid->Rows;
    _dirMask.assign(count, 0);
    // Relies on cells being numbered row by row. With 20 columns, the north-east step (1, 1)
    // becomes 1 + 1 * 20 = 21.
    for (size_t d = 0; d < DirCol.size(); ++d) _dirOffset[d] = DirCol[d] + DirRow[d] * _scratchCols;
    for (const NavCell& c : _grid->AllCells()) {
        uint8_t mask = 0;
        for (size_t d = 0; d < DirCol.size(); ++d) {
            const int32_t col = c.Col + DirCol[d];
            const int32_t row = c.Row + DirRow[d];
            // An offset alone cannot tell where a row ends: +1 from the last column would land in
            // the next row. The corner cell (0, 0) of a larger grid keeps only directions 0, 1 and
            // 2, which gives mask 7.
            if (col >= 0 && row >= 0 && col < _scratchCols && row < _scratchRows) mask |= static_cast<uint8_t>(1u << d);
        }
        _dirMask[static_cast<size_t>(c.Index)] = mask;
    }
    // Manhattan distances run from 0 to (cols - 1) + (rows - 1).
    const auto buckets = static_cast<size_t>(std::max(1, _scratchCols + _scratchRows - 1));
    _bucketHead.assign(buckets, -1);
    _bucketTail.assign(buckets, -1);
}

// Returns the record for this target, holder and rule in the current grid version, or takes over
// the next slot in turn and starts it with no known cells. PrepareScratch must have run, as it
// sets the version compared here. The reference points into the fixed array, so a later call may
// reuse the slot for another target.
PathfinderGBFS::UnreachableAreas& PathfinderGBFS::AreasFor(int32_t targetIndex, bool canDestroy,
                                                           const BaseModel* targetHolder) {
    for (UnreachableAreas& a : _areas)
        if (a.GridVersion == _flagsGridVersion && a.TargetIndex == targetIndex && a.TargetHolder == targetHolder &&
            a.CanDestroy == canDestroy)
            return a;
    UnreachableAreas& a = _areas[_areasNext];
    _areasNext = (_areasNext + 1) % _areas.size();
    a.GridVersion = _flagsGridVersion;
    a.TargetIndex = targetIndex;
    a.TargetHolder = targetHolder;
    a.CanDestroy = canDestroy;
    const auto count = static_cast<size_t>(_grid->CellCount());
    if (a.CellStamp.size() != count) {
        a.CellStamp.assign(count, 0);
        a.LeastH.assign(count, 0);
        a.Stamp = 0;
    }
    // Raising the stamp forgets every cell of the slot's former target at once, without clearing
    // the array.
    a.Stamp += 1;
    // Before the counter can overflow, the old marks are wiped and counting restarts at 1, so no
    // stale mark can match.
    if (a.Stamp == std::numeric_limits<int32_t>::max()) {
        std::fill(a.CellStamp.begin(), a.CellStamp.end(), 0);
        a.Stamp = 1;
    }
    return a;
}

// Appends the cell to the tail of bucket h, which keeps equal cells in order of arrival. A cell
// has a single link, so it may be in the queue only once; RunGbfs ensures this by pushing a cell
// only when it is first touched.
void PathfinderGBFS::PushOpen(int32_t index, int32_t h) {
    const auto b = static_cast<size_t>(h);
    _nextOpen[static_cast<size_t>(index)] = -1;
    if (_bucketTail[b] < 0) {
        _bucketHead[b] = index;
    } else {
        _nextOpen[static_cast<size_t>(_bucketTail[b])] = index;
    }
    _bucketTail[b] = index;
    // PopOpen scans upwards from this bucket, so a nearer cell has to pull the start of the scan
    // back down.
    if (h < _minBucket) _minBucket = h;
    ++_openCount;
}

// Takes the oldest cell of the lowest filled bucket. The queue must not be empty, or the scan
// would run past the last bucket; callers test _openCount first.
int32_t PathfinderGBFS::PopOpen() {
    while (_bucketHead[static_cast<size_t>(_minBucket)] < 0) ++_minBucket;
    const auto b = static_cast<size_t>(_minBucket);
    const int32_t index = _bucketHead[b];
    const int32_t next = _nextOpen[static_cast<size_t>(index)];
    _bucketHead[b] = next;
    // The tail must be reset with the head, or the next push would link behind a cell already
    // taken and the bucket would still look empty.
    if (next < 0) _bucketTail[b] = -1;
    --_openCount;
    return index;
}

// Expands the open cell nearest to the target until it takes the target, reaches the early stop
// value or runs out of cells. In the last case the path leads to the first expanded cell of least
// H. The parent links are then followed back from the end cell to build the result.
NavPath PathfinderGBFS::RunGbfs(NavCell* start, NavCell* target, bool direct, bool canDestroy,
                                const BaseModel* targetHolder, bool& holderMattered) {
    PrepareScratch();
    _searchStamp += 1;
    if (_searchStamp >= std::numeric_limits<int32_t>::max() - 2) {
        _searchStamp = 1;
        std::fill(_stamp.begin(), _stamp.end(), 0);
    }
    const int32_t stamp = _searchStamp;
    _openList.clear();
    _closedList.clear();
    std::fill(_bucketHead.begin(), _bucketHead.end(), -1);
    std::fill(_bucketTail.begin(), _bucketTail.end(), -1);
    // Starts at the highest bucket, so that pushes can only lower it.
    _minBucket = static_cast<int32_t>(_bucketHead.size()) - 1;
    _openCount = 0;

    NavCell* cells = _grid->GetCell(0);
    const int32_t count = _grid->CellCount();
    const int32_t targetIndex = target->Index;
    const int32_t targetCol = target->Col;
    const int32_t targetRow = target->Row;

    const auto s0 = static_cast<size_t>(start->Index);
    _g[s0] = 0;
    _stamp[s0] = stamp;
    _h[s0] = Manhattan(*start, *target);
    _parent[s0] = -1;
    _closed[s0] = 0;
    PushOpen(start->Index, _h[s0]);
    int32_t best = start->Index;
    int32_t bestH = _h[s0];
    int32_t end = -1;

    // A free start in an area already known not to reach the target stops at the area's
    // least H (see the header). A blocked start reaches the areas of its free neighbours:
    // when each of them is known, so is the whole.
    UnreachableAreas* areas = nullptr;
    bool startPassable = false;
    int32_t stopAtH = -1;
    // A direct search may enter every cell of the grid, so its target is always reachable and
    // there are no areas to remember.
    if (!direct) {
        areas = &AreasFor(targetIndex, canDestroy, targetHolder);
        startPassable = IsPassable(start->Index, targetIndex, canDestroy, targetHolder);
        if (startPassable) {
            if (areas->CellStamp[s0] == areas->Stamp) stopAtH = areas->LeastH[s0];
        } else {
            // The blocked start is itself a candidate for the closest cell. If no neighbour can be
            // entered, its own H stays the least and the search ends on its first cell.
            int32_t least = _h[s0];
            bool allKnown = true;
            const uint8_t mask = _dirMask[s0];
            for (size_t d = 0; d < DirCol.size() && allKnown; ++d) {
                if (!(mask & (1u << d))) continue;
                const int32_t n = start->Index + _dirOffset[d];
                if (!IsPassable(n, targetIndex, canDestroy, targetHolder)) continue;
                const auto ni = static_cast<size_t>(n);
                // LeastH may be stale for an unknown neighbour. That does no harm, because the
                // minimum is used only when all of them are known.
                allKnown = areas->CellStamp[ni] == areas->Stamp;
                least = std::min(least, areas->LeastH[ni]);
            }
            if (allKnown) stopAtH = least;
        }
    }
    // An early stop leans on what an earlier search with this holder learnt.
    holderMattered = stopAtH >= 0;

    while (_openCount > 0) {
        const int32_t current = PopOpen();
        const auto ci = static_cast<size_t>(current);
        _closed[ci] = 1;
        _closedList.push_back(&cells[ci]);
        // The strict comparison keeps the first expanded cell among equals, the same cell at which
        // an early stop ends.
        if (_h[ci] < bestH) {
            best = current;
            bestH = _h[ci];
        }
        if (current == targetIndex || _h[ci] == stopAtH) {
            end = current;
            break;
        }
        const uint8_t mask = _dirMask[ci];
        const int32_t nextG = _g[ci] + 1;
        const int32_t curCol = cells[ci].Col;
        const int32_t curRow = cells[ci].Row;
        for (size_t d = 0; d < DirCol.size(); ++d) {
            if (!(mask & (1u << d))) continue;
            const int32_t n = current + _dirOffset[d];
            const auto ni = static_cast<size_t>(n);
            const bool touched = _stamp[ni] == stamp;
            if (touched && _closed[ni]) continue;
            const uint8_t flags = _cellFlags[ni];
            // The same rule as IsPassable plus the direct case, with the holder tested separately
            // below so that its influence can be recorded. The two must agree, or the remembered
            // areas would not match what a search really reaches.
            bool passable = direct || (flags & 1u) || n == targetIndex || (canDestroy && (flags & 2u));
            if (!passable) {
                // A held cell that only its holder may enter: another holder would have
                // decided otherwise.
                const BaseModel* holder = _cellHolder[ni];
                if (!holder) continue;
                holderMattered = true;
                if (holder != targetHolder) continue;
            }
            if (!touched) {
                _stamp[ni] = stamp;
                _g[ni] = nextG;
                _h[ni] = std::abs(curCol + DirCol[d] - targetCol) + std::abs(curRow + DirRow[d] - targetRow);
                _closed[ni] = 0;
                _parent[ni] = current;
                PushOpen(n, _h[ni]);
            } else if (nextG < _g[ni]) {
                _g[ni] = nextG;
                _parent[ni] = current;
            }
        }
    }
    if (end < 0) {
        end = best;
        // Everything reachable was expanded: remember the area, so the next search from
        // any free cell of it stops early. (A blocked start reaches more than its area.)
        if (areas && startPassable) {
            for (const NavCell* c : _closedList) {
                const auto i = static_cast<size_t>(c->Index);
                areas->CellStamp[i] = areas->Stamp;
                areas->LeastH[i] = bestH;
            }
        }
    }
    // What is left open, in the order it would have been taken (for the debug view).
    while (_openCount > 0) _openList.push_back(&cells[static_cast<size_t>(PopOpen())]);

    // Measured first, then written back to front into an array of its final size.
    size_t length = 0;
    // The step limit ends the walk even if the parent links formed a loop.
    for (int32_t walk = end, steps = 0; steps <= count; ++steps) {
        ++length;
        const int32_t parent = _parent[static_cast<size_t>(walk)];
        if (parent < 0 || parent >= count) break;
        walk = parent;
    }
    // A chain of start, A, B, target has length 4 and keeps 3 cells. A chain of the start alone
    // keeps it, so a search never returns an empty path.
    const size_t kept = length >= 2 ? length - 1 : length;  // the start is dropped from a longer path
    auto path = _pathArrays.Take(kept);
    path->resize(kept);
    int32_t walk = end;
    for (size_t i = kept; i-- > 0;) {
        (*path)[i] = &cells[static_cast<size_t>(walk)];
        walk = _parent[static_cast<size_t>(walk)];
    }
    return path;
}

// Front and Back are centred on 270 and 90 degrees. The shared borders 215 and 325 belong to Front
// and 125 to Left, while 55 falls through to Right with the rest of the circle.
AnimDirectionType PathfinderGBFS::GetDirectionFromAngle(float angleDeg) {
    const float a = MathUtils::NormalizeAngle(angleDeg);
    if (a >= 215.f && a <= 325.f) return AnimDirectionType::Front;
    if (a > 55.f && a < 125.f) return AnimDirectionType::Back;
    if (a >= 125.f && a < 215.f) return AnimDirectionType::Left;
    return AnimDirectionType::Right;
}

}  // namespace gv

