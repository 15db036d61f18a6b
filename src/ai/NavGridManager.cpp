/*
 * Keeps a grid of square cells that says where monsters can walk and what blocks the rest.
 * AllocateGrid lays out the cells from the view size, and BakeGrid tests each one against houses,
 * buildings and ground tiles. MarkDirty only sets a flag, so many changes cost one bake at the
 * next RebuildIfDirty, while FreeSquare updates just the cells of one holder. Callers get raw
 * pointers into the cell array, and a raised GridVersion tells them that paths made earlier are
 * out of date.
 */
#include "ai/NavGridManager.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatCollisionUtils.h"
#include "combat/CombatConstants.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "simulation/WorldModel.h"

namespace gv {

NavGridManager::NavGridManager() {
    GridVersion = 1;
    _isDirty = true;
    AllocateGrid();
}

void NavGridManager::AllocateGrid() {
    const float w = GameConfig::ViewWidth();
    const float h = GameConfig::ViewHeight();
    const float s = h > 700.f ? 20.f : 10.f;
    const float half = s / 2.f;
    SquareSizePx = s;
    // A column counts once its centre fits in the view. For 1920 by 1080 the side is 20 and half
    // is 10: 1910 / 20 = 95.5 gives 95 + 1 = 96 columns, and 1089.999 / 20 gives 54 rows.
    Cols = std::max(1, SafeFloorToInt((w - half) / s) + 1);
    Rows = std::max(1, SafeFloorToInt((h + half - 0.001f) / s));
    if (s * static_cast<float>(Cols) > w + half) Cols = SafeFloorToInt(w / s);
    if (s * static_cast<float>(Rows) > h + half) Rows = SafeFloorToInt(h / s);
    // A view side shorter than half a cell ends up with a count of 0 and an empty grid, which the
    // lookups test for.
    Cols = std::max(Cols, 0);
    Rows = std::max(Rows, 0);

    // Refilling the array may move it, so NavCell pointers taken before this call must not be used
    // afterwards.
    _cells.assign(static_cast<size_t>(Rows) * static_cast<size_t>(Cols), NavCell{});
    for (int32_t i = 0; i < Rows; ++i) {
        for (int32_t j = 0; j < Cols; ++j) {
            NavCell& c = _cells[static_cast<size_t>(i * Cols + j)];
            c.Index = i * Cols + j;
            c.Col = j;
            c.Row = i;
            c.CenterPxX = half + s * static_cast<float>(j);
            c.CenterPxY = half + s * static_cast<float>(i);
            c.CenterNormX = c.CenterPxX / w;
            c.CenterNormY = c.CenterPxY / h;
        }
    }
    _scratch.reserve(_cells.size());
    _isDirty = true;
    GridVersion += 1;
}

void NavGridManager::RebuildIfDirty(WorldModel* world) {
    if (world && _isDirty) BakeGrid(world);
}

void NavGridManager::BakeGrid(WorldModel* world) {
    if (_cells.empty()) AllocateGrid();
    // Without a world the grid stays dirty, so a later RebuildIfDirty still bakes it.
    if (!world) return;
    for (auto& c : _cells) {
        c.HolderObject.reset();
        c.IsFree = true;
        c.CanBeHolderDestroyed = false;
    }
    for (auto& c : _cells) EvaluateCellOccupancy(c, world);
    _isDirty = false;
    GridVersion += 1;
}

// Only ever marks a cell as held, so the caller must reset it to free first. The first hit wins in
// the order houses, buildings, tiles: a breakable building standing on a blocking tile makes the
// cell breakable until the building is gone.
void NavGridManager::EvaluateCellOccupancy(NavCell& cell, const WorldModel* world) const {
    if (!world) return;
    // The cell side is converted from pixels to dp, the unit of the objects' width and height.
    const float sideDp = SquareSizePx / GameConfig::Msm();
    auto overlaps = [&](float x, float y, float wDp, float hDp, const RealSizeEntry& rs, bool fx, bool fy, float mult) {
        return CombatCollisionUtils::IntersectRects(cell.CenterNormX, cell.CenterNormY, sideDp, sideDp, nullptr, false,
                                                    false, x, y, wDp, hDp, &rs, fx, fy, mult);
    };
    for (const auto& house : world->TargetHouses) {
        if (!house || house->IsDestroyed || !house->IsActiveForPathFind) continue;
        if (overlaps(house->X, house->Y, house->WidthDp, house->HeightDp, house->RealSize, house->FlipX, house->FlipY,
                     CombatConstants::CollMultTowerNavBake)) {
            cell.HolderObject = house;
            cell.IsFree = false;
            cell.CanBeHolderDestroyed = true;
            return;
        }
    }
    for (const auto& b : world->Buildings) {
        if (!b || b->IsDestroyed || !b->IsActiveForPathFind) continue;
        if (overlaps(b->X, b->Y, b->WidthDp, b->HeightDp, b->RealSize, b->FlipX, b->FlipY,
                     CombatConstants::CollMultObstacleNavBake)) {
            cell.HolderObject = b;
            cell.IsFree = false;
            cell.CanBeHolderDestroyed = b->CanBeDestroyed;
            return;
        }
    }
    for (const auto& tile : world->BackgroundTiles) {
        if (tile.CanWalkThrough) continue;
        if (overlaps(tile.X, tile.Y, tile.WidthDp, tile.HeightDp, tile.RealSize, tile.FlipX, tile.FlipY,
                     CombatConstants::CollMultObstacleNavBake)) {
            // A tile leaves no holder and cannot be destroyed, so such a cell stays closed even to
            // movers that break obstacles.
            cell.HolderObject.reset();
            cell.IsFree = false;
            cell.CanBeHolderDestroyed = false;
            return;
        }
    }
}

// The holder must already be destroyed or inactive for path finding when a world is given, or the
// new test would find it again. Testing again matters because another building or a blocking tile
// may lie under the same cell. The version rises once, however many cells were freed.
void NavGridManager::FreeSquare(const BaseModel* destroyedHolder, const WorldModel* world) {
    if (!destroyedHolder || _cells.empty()) return;
    bool freed = false;
    for (auto& c : _cells) {
        if (c.HolderObject.get() != destroyedHolder) continue;
        c.HolderObject.reset();
        c.IsFree = true;
        c.CanBeHolderDestroyed = false;
        if (world) EvaluateCellOccupancy(c, world);
        freed = true;
    }
    if (freed) GridVersion += 1;
}

NavCell* NavGridManager::GetCell(int32_t index) {
    if (index < 0 || index >= CellCount()) return nullptr;
    return &_cells[static_cast<size_t>(index)];
}

NavCell* NavGridManager::GetCell(int32_t col, int32_t row) {
    if (col < 0 || row < 0 || col >= Cols || row >= Rows) return nullptr;
    return GetCell(col + row * Cols);
}

// Points outside the view map to the nearest edge cell, unlike GetCell, which returns null. The
// empty test must come first, since std::clamp needs an upper bound no lower than 0.
NavCell* NavGridManager::GetCellAtPixel(float xPx, float yPx) {
    if (_cells.empty()) return nullptr;
    const int32_t col = std::clamp(SafeFloorToInt(xPx / SquareSizePx), 0, Cols - 1);
    const int32_t row = std::clamp(SafeFloorToInt(yPx / SquareSizePx), 0, Rows - 1);
    return GetCell(col, row);
}

NavCell* NavGridManager::GetCellAtNorm(float xNorm, float yNorm) {
    return GetCellAtPixel(xNorm * GameConfig::ViewWidth(), yNorm * GameConfig::ViewHeight());
}

// Indices run row by row from the bottom, so a band of fractions is a horizontal strip. With 96 by
// 54 = 5184 cells, 0.7 to 1.0 covers indices 3628 to 5183, the upper part of the field. The upper
// bound is at least lo + 1, so the strip holds one cell or more.
NavCell* NavGridManager::GetRandomFreeCell(float minBandFraction, float maxBandFraction) {
    const int32_t n = CellCount();
    if (n == 0) return nullptr;
    const int32_t lo = std::clamp(SafeFloorToInt(static_cast<float>(n) * minBandFraction), 0, n - 1);
    const int32_t hi = std::clamp(SafeFloorToInt(static_cast<float>(n) * maxBandFraction), lo + 1, n);
    _scratch.clear();
    for (int32_t i = lo; i < hi; ++i)
        if (_cells[static_cast<size_t>(i)].IsFree) _scratch.push_back(&_cells[static_cast<size_t>(i)]);
    // With no free cell in the strip the whole grid is tried; if that fails too, the middle cell
    // is returned although it is held.
    if (_scratch.empty())
        for (auto& c : _cells)
            if (c.IsFree) _scratch.push_back(&c);
    if (_scratch.empty()) return &_cells[static_cast<size_t>(n / 2)];
    return _scratch[static_cast<size_t>(MathUtils::RandomInt(static_cast<int>(_scratch.size())))];
}

}  // namespace gv
