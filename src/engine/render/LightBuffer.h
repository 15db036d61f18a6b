#pragma once
// The light of one camera's view: ambient from the global lights plus every
// point light, in an HDR buffer the lit layers multiply with (sampled filtered
// across the view, so it may be smaller than the view: see Render).
#include <memory>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Light2D;

class LightBuffer {
public:
    LightBuffer();
    // Renders the lights for a view of width x height pixels; returns the texture, 0 without GL.
    unsigned Render(const std::vector<Light2D*>& lights, const Mat4& viewProjection, int width, int height);

private:
    std::unique_ptr<RenderTarget> _target;
    GLProgram _pointProgram;
    std::vector<Vertex> _quads;  // kept across frames
    std::vector<uint32_t> _indices;
};

}  // namespace engine
