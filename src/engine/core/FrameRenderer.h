#pragma once
// What the frame loop draws through. Without one (headless) nothing is drawn.
namespace engine {

class IFrameRenderer {
public:
    virtual ~IFrameRenderer() = default;
    // Last step of a frame, after destruction.
    virtual void RenderFrame() = 0;
    // The drawable area changed (pixels).
    virtual void OnScreenResized(int /*width*/, int /*height*/) {}
};

}  // namespace engine
