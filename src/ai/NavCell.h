#pragma once
// One square of the walkability grid. The path search keeps its scratch state in flat
// arrays of its own, so the cells stay small and are only read while it runs.
#include <cstdint>
#include <memory>
#include <vector>

namespace gv {

class BaseModel;

struct NavCell {
    int32_t Index = 0;
    int32_t Col = 0;
    int32_t Row = 0;  // from the bottom
    float CenterPxX = 0.f;
    float CenterPxY = 0.f;
    float CenterNormX = 0.f;
    float CenterNormY = 0.f;
    bool IsFree = true;
    bool CanBeHolderDestroyed = false;
    std::shared_ptr<BaseModel> HolderObject;
};

// A path: the cells after the start up to the end cell. Shared with the path
// finder's cache and only read.
using NavPath = std::shared_ptr<const std::vector<NavCell*>>;

}  // namespace gv
