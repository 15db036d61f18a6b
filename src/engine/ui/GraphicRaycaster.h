#pragma once
// Lets pointers hit the graphics of the root canvas on the same object. A canvas
// without one (or with it disabled) is drawn but never catches a pointer.
#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine
