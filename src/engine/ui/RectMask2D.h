#pragma once
// Clips everything below it (drawing and pointer hits) to its rectangle.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
