#include "engine/render/PostProcessStack.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/BatchRenderer.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PassProfiler.h"

namespace engine {

namespace {
void Bind(int unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}
constexpr unsigned CompositeBloom = 1, CompositeTonemap = 2, CompositeVignette = 4, CompositeVignetteInBloom = 8;
// The first bloom level's size against the source: bloom is a wide blur, and a quarter of
// the resolution keeps its look at a sixteenth of the pixels.
constexpr int BloomStartDivisor = 4;

struct HalvingFootprint {
    int taps = 0;
    std::array<float, 24> offsets{}, weights{};
};

// Across one axis, the footprint on the first bloom level of `halvings` halving passes, each
// weighting the four texels under and around its pixel 1,3,3,1; as filtered taps, each
// between two neighbouring texels with their weights' sum.
HalvingFootprint MakeFootprint(int halvings) {
    std::vector<double> weights{1.0};  // on texels from `first`, in texels of the first level
    double first = 0.0;
    for (int j = 0; j < halvings; ++j) {
        const int spacing = 1 << j;
        std::vector<double> next(weights.size() + static_cast<size_t>(3 * spacing), 0.0);
        const double share[4] = {1.0 / 8, 3.0 / 8, 3.0 / 8, 1.0 / 8};
        for (size_t t = 0; t < 4; ++t)
            for (size_t i = 0; i < weights.size(); ++i) next[i + t * static_cast<size_t>(spacing)] += weights[i] * share[t];
        first -= 1.5 * spacing;
        weights = std::move(next);
    }
    HalvingFootprint footprint;
    for (size_t i = 0; i + 1 < weights.size() && footprint.taps < static_cast<int>(footprint.offsets.size()); i += 2) {
        const double sum = weights[i] + weights[i + 1];
        const double at = first + static_cast<double>(i);
        footprint.offsets[static_cast<size_t>(footprint.taps)] = static_cast<float>(at + weights[i + 1] / sum);
        footprint.weights[static_cast<size_t>(footprint.taps)] = static_cast<float>(sum);
        ++footprint.taps;
    }
    return footprint;
}

const HalvingFootprint& Footprint(int halvings) {
    static const std::array<HalvingFootprint, PostProcessStack::MaxBloomLevels> footprints = [] {
        std::array<HalvingFootprint, PostProcessStack::MaxBloomLevels> all;
        for (int k = 0; k < PostProcessStack::MaxBloomLevels; ++k) all[static_cast<size_t>(k)] = MakeFootprint(k);
        return all;
    }();
    return footprints[static_cast<size_t>(std::clamp(halvings, 0, PostProcessStack::MaxBloomLevels - 1))];
}

// Texels around the levels are never drawn, yet a filtered read at a level's edge weighs them
// by zero, and zero times whatever the memory held may be no number: they are cleared, in
// the same pass as the drawing, which on a tiled driver costs next to nothing.
void ClearUndrawn() {
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

RenderTarget& Ensure(std::vector<std::unique_ptr<RenderTarget>>& chain, size_t i, int w, int h) {
    if (chain.size() <= i) chain.resize(i + 1);
    // Full floats: the levels are few pixels, each read by many taps.
    if (!chain[i]) chain[i] = std::make_unique<RenderTarget>(w, h, RenderTarget::Format::Float);
    chain[i]->Resize(w, h);
    return *chain[i];
}
}  // namespace

PostProcessStack::PostProcessStack()
    : _prefilter(BuiltinShaders::FullscreenVertex, BuiltinShaders::BloomPrefilter) {}

PostProcessStack::~PostProcessStack() {
    if (_texelSampler && _samplerGeneration == GraphicsDevice::Generation() && GraphicsDevice::Current())
        glDeleteSamplers(1, &_texelSampler);
}

unsigned PostProcessStack::TexelSampler() {
    if (_samplerGeneration != GraphicsDevice::Generation()) {
        _texelSampler = 0;
        _samplerGeneration = GraphicsDevice::Generation();
    }
    if (_texelSampler == 0) {
        glGenSamplers(1, &_texelSampler);
        glSamplerParameteri(_texelSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(_texelSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(_texelSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(_texelSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return _texelSampler;
}

GLProgram& PostProcessStack::Composite(unsigned effects) {
    auto& slot = _composites[effects % _composites.size()];
    if (!slot) {
        std::string defines;
        if (effects & CompositeBloom) defines += "#define BLOOM 1\n";
        if (effects & CompositeTonemap) defines += "#define TONEMAP 1\n";
        if (effects & CompositeVignetteInBloom) defines += "#define VIGNETTE_IN_BLOOM 1\n";
        else if (effects & CompositeVignette) defines += "#define VIGNETTE 1\n" + std::string(BuiltinShaders::Vignette);
        slot = std::make_unique<GLProgram>(BuiltinShaders::FullscreenVertex,
                                           defines + std::string(BuiltinShaders::Composite));
    }
    return *slot;
}

GLProgram& PostProcessStack::DownFromFirst(int halvings) {
    auto& slot = _downsFromFirst[static_cast<size_t>(std::clamp(halvings, 1, MaxBloomLevels - 1))];
    if (!slot) {
        const HalvingFootprint& footprint = Footprint(halvings);
        std::string offsets, weights;
        for (int t = 0; t < footprint.taps; ++t) {
            offsets += (t ? ", " : "") + std::to_string(footprint.offsets[static_cast<size_t>(t)]);
            weights += (t ? ", " : "") + std::to_string(footprint.weights[static_cast<size_t>(t)]);
        }
        slot = std::make_unique<GLProgram>(BuiltinShaders::FullscreenVertex,
                                           "#define TAPS " + std::to_string(footprint.taps) + "\n#define OFFSETS " +
                                                   offsets + "\n#define WEIGHTS " + weights + "\n" +
                                                   std::string(BuiltinShaders::BloomDownFromFirst));
    }
    return *slot;
}

GLProgram& PostProcessStack::Combine(bool vignette) {
    auto& slot = _combines[vignette ? 1 : 0];
    if (!slot)
        slot = std::make_unique<GLProgram>(
                BuiltinShaders::FullscreenVertex,
                (vignette ? "#define VIGNETTE 1\n" + std::string(BuiltinShaders::Vignette) : std::string()) +
                        std::string(BuiltinShaders::BloomRegionTaps) + std::string(BuiltinShaders::BloomCombine));
    return *slot;
}

GLProgram& PostProcessStack::Wide(int levels) {
    auto& slot = _wides[static_cast<size_t>(std::clamp(levels, 1, MaxBloomLevels) - 1)];
    if (!slot)
        slot = std::make_unique<GLProgram>(BuiltinShaders::FullscreenVertex,
                                           "#define LEVELS " + std::to_string(levels) + "\n" +
                                                   std::string(BuiltinShaders::BloomRegionTaps) +
                                                   std::string(BuiltinShaders::BloomWide));
    return *slot;
}

void PostProcessStack::VignetteShape::SetOn(GLProgram& program) const {
    program.Set("uVignetteScale", scaleX, scaleY);
    program.Set("uVignettePower", power);
}

// A chain of halving levels upsampled back level by level looks the same as this: every
// level's glow is a blur of the bright parts, the next one twice as wide, and each level
// adds its share. On a tiled software driver each render target drawn costs about the same
// however small it is, and a pass lasts as long as its slowest tile, so the levels take
// four passes: the first level; every smaller one straight from it, side by side in one
// atlas; the wide part of the glow at the second level's size, every smaller level spread
// as far as the upsampling chain spread it less what the last pass adds; and the glow at
// the first level's size, the first level plus the wide part spread as the second level was.
// The wide part at a quarter of the pixels takes three quarters of the taps off the last
// pass, whose tiles were the slowest of all.
PostProcessStack::BloomResult PostProcessStack::Bloom(RenderTarget& source, const BloomSettings& bloom,
                                                      const VignetteShape& vignette) {
    const int w = std::max(1, source.Width() / BloomStartDivisor), h = std::max(1, source.Height() / BloomStartDivisor);
    // The chain ends as small as it did from half resolution: one level fewer.
    const int maxLevels = std::min(MaxBloomLevels, std::max(1, std::clamp(bloom.maxIterations, 1, 8) - 1));
    // The sizes of the halving chain; it stops before a level two texels across or less.
    std::array<int, MaxBloomLevels> widths{}, heights{};
    widths[0] = w;
    heights[0] = h;
    int count = 1;
    while (count < maxLevels && widths[static_cast<size_t>(count - 1)] > 2 && heights[static_cast<size_t>(count - 1)] > 2) {
        widths[static_cast<size_t>(count)] = std::max(1, widths[static_cast<size_t>(count - 1)] / 2);
        heights[static_cast<size_t>(count)] = std::max(1, heights[static_cast<size_t>(count - 1)] / 2);
        ++count;
    }
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);  // the atlas reaches past the camera's viewport
    RenderTarget& first = Ensure(_targets, 0, w, h);
    if (!first.Bind() || !_prefilter.Use()) return {};
    Bind(0, source.ColorTexture());
    _prefilter.SetTextureUnit("uSource", 0);
    _prefilter.Set("uTexel", 1.f / source.Width(), 1.f / source.Height());  // taps one texel off
    _prefilter.Set("uThreshold", std::max(bloom.threshold, 0.f));
    _prefilter.Set("uClamp", bloom.clamp > 0.f ? bloom.clamp : 65472.f);
    {
        PassProfiler::Scope pass("bloom prefilter");
        BatchRenderer::Shared().DrawFullscreen();
    }
    if (count == 1) return {first.ColorTexture(), false, {1.f, 1.f, 0.f, 0.f}};

    // Levels 1 and on, left to right in the atlas, each centred on a corner of the driver's
    // 64-pixel binning tiles: its threads draw a tile each, so a level's many taps are
    // shared out between four of them instead of falling to one.
    constexpr int DriverTile = 64;
    const auto tileUp = [](int x) { return (x + DriverTile - 1) / DriverTile * DriverTile; };
    std::array<int, MaxBloomLevels> atlasX{}, atlasY{};
    const int cornerY = tileUp(heights[1] / 2);
    int atlasWidth = 0;
    for (int k = 1; k < count; ++k) {
        const size_t i = static_cast<size_t>(k);
        const int cornerX = tileUp(atlasWidth + widths[i] / 2);
        atlasX[i] = cornerX - widths[i] / 2;
        atlasY[i] = cornerY - heights[i] / 2;
        atlasWidth = atlasX[i] + widths[i];
    }
    const int atlasHeight = cornerY + (heights[1] + 1) / 2;
    RenderTarget& atlas = Ensure(_targets, 1, atlasWidth, atlasHeight);
    atlas.Bind();
    ClearUndrawn();
    Bind(0, first.ColorTexture());
    {
        PassProfiler::Scope pass("bloom levels");
        for (int k = 1; k < count; ++k) {
            const size_t i = static_cast<size_t>(k);
            GLProgram& down = DownFromFirst(k);
            down.Use();
            down.SetTextureUnit("uSource", 0);
            down.Set("uTexel", 1.f / w, 1.f / h);
            glViewport(atlasX[i], atlasY[i], widths[i], heights[i]);
            BatchRenderer::Shared().DrawFullscreen();
        }
    }

    // Each level's share as the upsampling chain mixed it: level k keeps (1 - scatter) of
    // what reached it and passes scatter on, the last keeps all; the first level stands in
    // for the half-resolution level above it as well, so it passes scatter on twice.
    const float scatter = std::clamp(bloom.scatter, 0.f, 1.f);
    std::array<float, MaxBloomLevels> weights{};
    float passed = scatter * scatter;
    for (int k = 0; k < count; ++k) {
        weights[static_cast<size_t>(k)] = k == 0 ? 1.f - passed : k == count - 1 ? passed : passed * (1.f - scatter);
        if (k > 0) passed *= scatter;
    }
    // The reach (per axis, squared, in texels of level k) that the chain of upsampling tents
    // spread level k over: their spreads add up, a quarter as much in level k's texels for
    // each level above it.
    const auto chainSpread = [](int k) { return 0.75f * (1.f - std::pow(0.25f, static_cast<float>(k))); };
    const auto regionOf = [](int x, int y, int width, int height, int textureWidth, int textureHeight) {
        return std::array<float, 4>{static_cast<float>(x) / textureWidth, static_cast<float>(y) / textureHeight,
                                    static_cast<float>(width) / textureWidth, static_cast<float>(height) / textureHeight};
    };
    const auto setRegion = [](GLProgram& program, const char* name, const std::array<float, 4>& r) {
        program.Set(name, r[0], r[1], r[2], r[3]);
    };

    // The wide part of the glow, levels 1 and on, at level 1's size, centred on a tile corner
    // like the levels; with level 1 alone, it is level 1 itself.
    unsigned wideTexture = atlas.ColorTexture();
    std::array<float, 4> wideRegion = regionOf(atlasX[1], atlasY[1], widths[1], heights[1], atlasWidth, atlasHeight);
    std::array<float, 2> wideHalfTexel{0.5f / atlasWidth, 0.5f / atlasHeight};
    float wideWeight = weights[1];
    if (count > 2) {
        const int wideX = tileUp(widths[1] / 2) - widths[1] / 2, wideY = tileUp(heights[1] / 2) - heights[1] / 2;
        const int wideWidth = wideX + widths[1], wideHeight = wideY + heights[1];
        RenderTarget& wide = Ensure(_targets, 3, wideWidth, wideHeight);
        GLProgram& program = Wide(count);
        wide.Bind();
        ClearUndrawn();
        program.Use();
        Bind(0, atlas.ColorTexture());
        program.SetTextureUnit("uAtlas", 0);
        program.Set("uHalfTexel", 0.5f / atlasWidth, 0.5f / atlasHeight);
        for (int k = 1; k < count; ++k) {
            const size_t i = static_cast<size_t>(k);
            const std::string n = std::to_string(k);
            program.Set(("uWeight" + n).c_str(), weights[i]);
            setRegion(program, ("uRegion" + n).c_str(),
                      regionOf(atlasX[i], atlasY[i], widths[i], heights[i], atlasWidth, atlasHeight));
            if (k == 1) continue;
            // What the chain spread level k over, less what the combining pass spreads all of
            // this by: level 1's spread, a quarter as much in level k's texels for each level
            // between.
            const float spread =
                    std::max(0.f, chainSpread(k) - chainSpread(1) * std::pow(0.25f, static_cast<float>(k - 1)));
            const float diagonal = std::sqrt(spread);
            program.Set(("uDiagonal" + n).c_str(), diagonal / widths[i], diagonal / heights[i]);
        }
        glViewport(wideX, wideY, widths[1], heights[1]);
        {
            PassProfiler::Scope pass("bloom wide");
            BatchRenderer::Shared().DrawFullscreen();
        }
        wideTexture = wide.ColorTexture();
        wideRegion = regionOf(wideX, wideY, widths[1], heights[1], wideWidth, wideHeight);
        wideHalfTexel = {0.5f / wideWidth, 0.5f / wideHeight};
        wideWeight = 1.f;
    }

    // The glow with a border of one texel: the vignette's weight in its alpha goes on past
    // the edge, so that the composite reads it filtered there as well as inside.
    RenderTarget& out = Ensure(_targets, 2, w + 2, h + 2);
    GLProgram& combine = Combine(vignette.on);
    out.Bind();
    combine.Use();
    if (vignette.on) vignette.SetOn(combine);
    const float bw = static_cast<float>(w), bh = static_cast<float>(h);
    combine.Set("uInner", (bw + 2.f) / bw, (bh + 2.f) / bh, -1.f / bw, -1.f / bh);
    combine.Set("uInnerClamp", 0.5f / bw, 0.5f / bh, 1.f - 0.5f / bw, 1.f - 0.5f / bh);
    Bind(0, first.ColorTexture());
    glBindSampler(0, TexelSampler());  // read at its texels' centres only
    combine.SetTextureUnit("uLevel0", 0);
    Bind(1, wideTexture);
    combine.SetTextureUnit("uWide", 1);
    combine.Set("uHalfTexel", wideHalfTexel[0], wideHalfTexel[1]);
    setRegion(combine, "uWideRegion", wideRegion);
    combine.Set("uWeight0", weights[0]);
    combine.Set("uWideWeight", wideWeight);
    const float diagonal = std::sqrt(chainSpread(1));
    combine.Set("uWideDiagonal", diagonal / widths[1], diagonal / heights[1]);
    {
        PassProfiler::Scope pass("bloom up");
        BatchRenderer::Shared().DrawFullscreen();
    }
    glBindSampler(0, 0);
    return {out.ColorTexture(), vignette.on, {bw / (bw + 2.f), bh / (bh + 2.f), 1.f / (bw + 2.f), 1.f / (bh + 2.f)}};
}

void PostProcessStack::Apply(RenderTarget& source, const VolumeProfile& profile, PixelRect destination) {
    const auto& v = profile.vignette;
    VignetteShape vignette;
    const float vignetteIntensity = v.active ? std::max(v.intensity, 0.f) * 2.f : 0.f;
    vignette.on = vignetteIntensity > 0.f;
    if (vignette.on) {
        const float aspect =
                destination.height > 0 ? static_cast<float>(destination.width) / destination.height : 1.f;
        vignette.scaleX = vignetteIntensity * (v.rounded ? aspect : 1.f);
        vignette.scaleY = vignetteIntensity;
        vignette.power = std::clamp(v.smoothness, 0.01f, 1.f) * 5.f + 0.0001f;
    }
    BloomResult bloom;
    // Nothing glows when the brightest a texel may be stays under the threshold's soft knee.
    const float brightest = profile.bloom.clamp > 0.f ? profile.bloom.clamp : 65472.f;
    const bool useBloom = profile.bloom.active && profile.bloom.intensity > 0.f &&
                          brightest > std::max(profile.bloom.threshold, 0.f) * 0.5f;
    if (useBloom) bloom = Bloom(source, profile.bloom, vignette);
    unsigned effects = 0;
    if (bloom.texture) effects |= CompositeBloom;
    if (profile.tonemapping.active && profile.tonemapping.mode == TonemappingMode::ACES) effects |= CompositeTonemap;
    if (vignette.on) effects |= bloom.vignetteInAlpha ? CompositeVignetteInBloom : CompositeVignette;
    RenderTarget::BindDefault();
    glViewport(destination.x, destination.y, destination.width, destination.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(destination.x, destination.y, destination.width, destination.height);
    glDisable(GL_BLEND);
    GLProgram& composite = Composite(effects);
    if (!composite.Use()) return;
    // The source is the destination's size: read texel for texel, unfiltered, which the
    // software driver does faster than it fetches a texel by its number.
    Bind(0, source.ColorTexture());
    glBindSampler(0, TexelSampler());
    composite.SetTextureUnit("uSource", 0);
    if (bloom.texture) {
        Bind(1, bloom.texture);
        composite.SetTextureUnit("uBloom", 1);
        composite.Set("uBloomIntensity", profile.bloom.intensity);
        composite.Set("uBloomUV", bloom.uv[0], bloom.uv[1], bloom.uv[2], bloom.uv[3]);
    }
    if (vignette.on) {
        composite.Set("uVignetteColor", v.color.r, v.color.g, v.color.b, 1.f);
        if (!bloom.vignetteInAlpha) vignette.SetOn(composite);
    }
    {
        PassProfiler::Scope pass("composite to screen");
        BatchRenderer::Shared().DrawFullscreen();
    }
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
