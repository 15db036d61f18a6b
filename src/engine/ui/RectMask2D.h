#pragma once
// Clips everything below it (drawing and pointer hits) to its rectangle.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    RectMask2D() { MarkKind(ComponentKind::RectMask2D); }
};

}  // namespace engine
