#include "ai/PathfinderGBFS.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "ai/NavGridManager.h"
#include "core/Errors.h"
#include "core/MathUtils.h"

namespace gv {

namespace {
int32_t Manhattan(const NavCell& a, const NavCell& b) { return std::abs(a.Col - b.Col) + std::abs(a.Row - b.Row); }

// Heap order of the open list: smallest H first, ties to the earliest inserted.
bool OpenAfter(const NavCell* a, const NavCell* b) {
    return a->H != b->H ? a->H > b->H : a->OpenSeq > b->OpenSeq;
}

const NavPath& EmptyPath() {
    static const NavPath empty = std::make_shared<const std::vector<NavCell*>>();
    return empty;
}
}  // namespace

PathfinderGBFS::PathfinderGBFS(NavGridManager* grid) : _grid(grid) {
    if (!grid) throw ArgumentNullError("grid");
    _pathCache.reserve(256);
    _openList.reserve(256);
    _closedList.reserve(512);
}

void PathfinderGBFS::ClearCache() {
    _pathCache.clear();
    _cachedGridVersion = _grid->GridVersion;
}

NavPath PathfinderGBFS::FindPath(float startXNorm, float startYNorm, float targetXNorm, float targetYNorm, bool direct,
                                 bool canDestroy, const BaseModel* targetHolder) {
    if (_grid->GridVersion != _cachedGridVersion) {
        _pathCache.clear();
        _cachedGridVersion = _grid->GridVersion;
    }
    NavCell* start = _grid->GetCellAtNorm(startXNorm, startYNorm);
    NavCell* target = _grid->GetCellAtNorm(targetXNorm, targetYNorm);
    if (!start || !target) return EmptyPath();
    if (start == target) return std::make_shared<const std::vector<NavCell*>>(1, start);

    const PathCacheKey key{start->Index, target->Index, direct, canDestroy};
    if (auto it = _pathCache.find(key); it != _pathCache.end()) return it->second;
    if (!targetHolder) targetHolder = target->HolderObject.get();
    NavPath path = RunGbfs(start, target, direct, canDestroy, targetHolder);
    _pathCache.emplace(key, path);
    return path;
}

NavPath PathfinderGBFS::RunGbfs(NavCell* start, NavCell* target, bool direct, bool canDestroy,
                                const BaseModel* targetHolder) {
    _searchStamp += 1;
    if (_searchStamp >= std::numeric_limits<int32_t>::max() - 2) {
        _searchStamp = 1;
        _grid->ResetSearchStamps();
    }
    const int32_t stamp = _searchStamp;
    _openList.clear();
    _closedList.clear();

    start->G = 0;
    start->SearchStamp = stamp;
    start->H = Manhattan(*start, *target);
    start->ParentIndex = -1;
    start->Closed = false;
    int32_t seq = 0;
    start->OpenSeq = seq++;
    _openList.push_back(start);
    NavCell* best = start;
    int32_t bestH = start->H;
    NavCell* end = nullptr;

    while (!_openList.empty()) {
        std::pop_heap(_openList.begin(), _openList.end(), OpenAfter);
        NavCell* current = _openList.back();
        _openList.pop_back();
        current->Closed = true;
        _closedList.push_back(current);
        if (current->H < bestH) {
            best = current;
            bestH = current->H;
        }
        if (current == target) {
            end = current;
            break;
        }
        for (size_t d = 0; d < DirCol.size(); ++d) {
            NavCell* n = _grid->GetCell(current->Col + DirCol[d], current->Row + DirRow[d]);
            if (!n) continue;
            const bool touched = n->SearchStamp == stamp;
            if (touched && n->Closed) continue;
            bool passable = direct || n->IsFree || (targetHolder && n->HolderObject.get() == targetHolder);
            if (!passable) passable = n == target || (canDestroy && n->CanBeHolderDestroyed);
            if (!passable) continue;
            if (!touched) {
                n->SearchStamp = stamp;
                n->G = current->G + 1;
                n->H = Manhattan(*n, *target);
                n->Closed = false;
                n->ParentIndex = current->Index;
                n->OpenSeq = seq++;
                _openList.push_back(n);
                std::push_heap(_openList.begin(), _openList.end(), OpenAfter);
            } else if (current->G + 1 < n->G) {
                n->G = current->G + 1;
                n->ParentIndex = current->Index;
            }
        }
    }
    if (!end) end = best;

    std::vector<NavCell*> cells;
    const int32_t count = _grid->CellCount();
    NavCell* walk = end;
    for (int32_t steps = 0; walk && steps <= count; ++steps) {
        cells.push_back(walk);
        const int32_t parent = walk->ParentIndex;
        if (parent < 0 || parent >= count) break;
        walk = _grid->GetCell(parent);
    }
    std::reverse(cells.begin(), cells.end());
    if (cells.size() >= 2) cells.erase(cells.begin());
    return std::make_shared<const std::vector<NavCell*>>(std::move(cells));
}

AnimDirectionType PathfinderGBFS::GetDirectionFromAngle(float angleDeg) {
    const float a = MathUtils::NormalizeAngle(angleDeg);
    if (a >= 215.f && a <= 325.f) return AnimDirectionType::Front;
    if (a > 55.f && a < 125.f) return AnimDirectionType::Back;
    if (a >= 125.f && a < 215.f) return AnimDirectionType::Left;
    return AnimDirectionType::Right;
}

}  // namespace gv

