#pragma once
// The walkability grid over the battle view: square cells (20 px when the view is
// taller than 700 px, else 10 px), each free or held by a target house, a building
// or a blocking ground tile. Every change raises GridVersion so movers plan again.
#include <cstdint>
#include <vector>

#include "ai/NavCell.h"
#include "simulation/WorldControllers.h"

namespace gv {

class WorldModel;

class NavGridManager : public IPathGridController {
public:
    NavGridManager();

    float SquareSizePx = 0.f;
    int32_t Cols = 0;
    int32_t Rows = 0;
    int32_t GridVersion = 1;

    int32_t CellCount() const { return static_cast<int32_t>(_cells.size()); }
    const std::vector<NavCell>& AllCells() const { return _cells; }
    bool IsDirty() const { return _isDirty; }

    void AllocateGrid();
    void MarkDirty() override { _isDirty = true; }
    void RebuildIfDirty(WorldModel* world) override;
    void BakeGrid(WorldModel* world);
    void EvaluateCellOccupancy(NavCell& cell, const WorldModel* world) const;
    void FreeSquare(const BaseModel* destroyedHolder, const WorldModel* world);

    NavCell* GetCell(int32_t index);
    NavCell* GetCell(int32_t col, int32_t row);
    NavCell* GetCellAtPixel(float xPx, float yPx);
    NavCell* GetCellAtNorm(float xNorm, float yNorm);
    NavCell* GetRandomFreeCell(float minBandFraction, float maxBandFraction);

private:
    std::vector<NavCell> _cells;
    bool _isDirty = true;
    std::vector<NavCell*> _scratch;
};

}  // namespace gv
