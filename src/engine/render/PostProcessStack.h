#pragma once
// Bloom, ACES tone mapping and vignette from a camera's HDR colour to its
// viewport on the screen. Bloom works from a quarter of the resolution down in four
// passes; the composite is compiled for the effects in use, and an effect that shows
// nothing costs nothing.
#include <array>
#include <cstdint>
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
    ~PostProcessStack();
    PostProcessStack(const PostProcessStack&) = delete;
    PostProcessStack& operator=(const PostProcessStack&) = delete;
    // Draws into the default framebuffer inside `destination`.
    void Apply(RenderTarget& source, const VolumeProfile& profile, PixelRect destination);

private:
    // The vignette as the shaders take it; `on` when it shows.
    struct VignetteShape {
        bool on = false;
        float scaleX = 0.f, scaleY = 0.f, power = 1.f;
        void SetOn(GLProgram& program) const;
    };
    struct BloomResult {
        unsigned texture = 0;
        bool vignetteInAlpha = false;  // its alpha holds the vignette's weight of the scene
        std::array<float, 4> uv{1.f, 1.f, 0.f, 0.f};  // the view's UV to the texture's: scale, offset
    };
    // The glow to add to the scene; the vignette rides along in its alpha where a pass at
    // the glow's resolution can work it out.
    BloomResult Bloom(RenderTarget& source, const BloomSettings& bloom, const VignetteShape& vignette);
    // The composite for a set of effects (CompositeBloom | CompositeTonemap | CompositeVignette
    // or CompositeVignetteInBloom).
    GLProgram& Composite(unsigned effects);
    // The pass that sums the glow at the first level's size from the first level and the wide
    // part, with the vignette in its alpha or not.
    GLProgram& Combine(bool vignette);
    // The pass that sums the wide part of the glow of `levels` bloom levels at level 1's size.
    GLProgram& Wide(int levels);
    // The pass that draws the level `halvings` halvings below the first straight from it.
    GLProgram& DownFromFirst(int halvings);
    // Reads the nearest texel, clamped at the edges, whatever the texture's own filtering.
    unsigned TexelSampler();

    GLProgram _prefilter;
    std::array<std::unique_ptr<GLProgram>, MaxBloomLevels> _downsFromFirst;
    std::array<std::unique_ptr<GLProgram>, 16> _composites;
    std::array<std::unique_ptr<GLProgram>, 2> _combines;
    std::array<std::unique_ptr<GLProgram>, MaxBloomLevels> _wides;
    // The first level, the atlas of the smaller ones, the glow they add up to, its wide part.
    std::vector<std::unique_ptr<RenderTarget>> _targets;
    unsigned _texelSampler = 0;
    uint64_t _samplerGeneration = 0;
};

}  // namespace engine
