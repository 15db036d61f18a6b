#pragma once
// Per-child layout settings: a child with ignoreLayout set keeps its own place and size
// and is skipped by the layout group of its parent (decorations behind a row of buttons).
#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
};

}  // namespace engine
