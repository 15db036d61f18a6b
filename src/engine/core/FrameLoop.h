#pragma once
// One frame in the engine's fixed order: input, Update, fixed steps, LateUpdate,
// scene loads, end-of-frame destruction, render. Any fault that escapes is logged
// here and the next frame runs normally.
#include "engine/core/FrameRenderer.h"

namespace engine {

class FrameLoop {
public:
    void SetRenderer(IFrameRenderer* renderer) { _renderer = renderer; }
    IFrameRenderer* Renderer() const { return _renderer; }

    void RunFrame(double unscaledDelta);

private:
    void RunPhases(double unscaledDelta);
    IFrameRenderer* _renderer = nullptr;
};

}  // namespace engine
