#pragma once
// Bloom, ACES tone mapping and vignette from a camera's HDR colour to its
// viewport on the screen. Bloom works from a quarter of the resolution down in three
// passes; the composite is compiled for the effects in use, and an effect that shows
// nothing costs nothing.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Volume.h"

namespace engine {

class PostProcessStack {
public:
    // Bloom levels at most, from a quarter of the resolution on, each half the last one.
    static constexpr int MaxBloomLevels = 5;

    PostProcessStack();
    // Draws into the default framebuffer inside `destination`.
    void Apply(RenderTarget& source, const VolumeProfile& profile, PixelRect destination);

private:
    unsigned Bloom(RenderTarget& source, const BloomSettings& bloom);
    // The composite for a set of effects (CompositeBloom | CompositeTonemap | CompositeVignette).
    GLProgram& Composite(unsigned effects);
    // The pass that sums the glow of `levels` bloom levels.
    GLProgram& Combine(int levels);
    // The pass that draws the level `halvings` halvings below the first straight from it.
    GLProgram& DownFromFirst(int halvings);

    GLProgram _prefilter;
    std::array<std::unique_ptr<GLProgram>, MaxBloomLevels> _downsFromFirst;
    std::array<std::unique_ptr<GLProgram>, 8> _composites;
    std::array<std::unique_ptr<GLProgram>, MaxBloomLevels> _combines;
    // The first level, the atlas of the smaller ones, the glow they add up to.
    std::vector<std::unique_ptr<RenderTarget>> _targets;
};

}  // namespace engine
