#pragma once
// One square of the walkability grid, with the scratch state of the path search.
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
    int32_t G = 0;
    int32_t H = 0;
    int32_t ParentIndex = -1;
    int32_t SearchStamp = 0;
    bool Closed = false;
    int32_t OpenSeq = 0;  // insertion order into the open list of the last search
};

// A path: the cells after the start up to the end cell. Shared with the path
// finder's cache and only read.
using NavPath = std::shared_ptr<const std::vector<NavCell*>>;

}  // namespace gv
