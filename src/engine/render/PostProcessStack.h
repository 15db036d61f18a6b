#pragma once
// Bloom, ACES tone mapping and vignette from a camera's HDR colour to its
// viewport on the screen.
#include <memory>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Volume.h"

namespace engine {

class PostProcessStack {
public:
    PostProcessStack();
    // Draws into the default framebuffer inside `destination`.
    void Apply(RenderTarget& source, const VolumeProfile& profile, PixelRect destination);

private:
    unsigned Bloom(RenderTarget& source, const BloomSettings& bloom);

    GLProgram _prefilter, _down, _up, _composite;
    std::vector<std::unique_ptr<RenderTarget>> _downChain, _upChain;
};

}  // namespace engine
