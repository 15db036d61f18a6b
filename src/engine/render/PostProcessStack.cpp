#include "engine/render/PostProcessStack.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/render/BatchRenderer.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/PassProfiler.h"

namespace engine {

namespace {
void Bind(int unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}
constexpr unsigned CompositeBloom = 1, CompositeTonemap = 2, CompositeVignette = 4;
// The first bloom level's size against the source: bloom is a wide blur, and a quarter of
// the resolution keeps its look at a sixteenth of the pixels.
constexpr int BloomStartDivisor = 4;

RenderTarget& Ensure(std::vector<std::unique_ptr<RenderTarget>>& chain, size_t i, int w, int h) {
    if (chain.size() <= i) chain.resize(i + 1);
    if (!chain[i]) chain[i] = std::make_unique<RenderTarget>(w, h, true);
    chain[i]->Resize(w, h);
    return *chain[i];
}
}  // namespace

PostProcessStack::PostProcessStack()
    : _prefilter(BuiltinShaders::FullscreenVertex, BuiltinShaders::BloomPrefilter),
      _down(BuiltinShaders::FullscreenVertex, BuiltinShaders::BloomDown),
      _up(BuiltinShaders::FullscreenVertex, BuiltinShaders::BloomUp) {}

GLProgram& PostProcessStack::Composite(unsigned effects) {
    auto& slot = _composites[effects & 7u];
    if (!slot) {
        std::string defines;
        if (effects & CompositeBloom) defines += "#define BLOOM 1\n";
        if (effects & CompositeTonemap) defines += "#define TONEMAP 1\n";
        if (effects & CompositeVignette) defines += "#define VIGNETTE 1\n";
        slot = std::make_unique<GLProgram>(BuiltinShaders::FullscreenVertex,
                                           defines + std::string(BuiltinShaders::Composite));
    }
    return *slot;
}

unsigned PostProcessStack::Bloom(RenderTarget& source, const BloomSettings& bloom) {
    int w = std::max(1, source.Width() / BloomStartDivisor), h = std::max(1, source.Height() / BloomStartDivisor);
    // The chain ends as small as it did from half resolution: one level fewer.
    const int levels = std::max(1, std::clamp(bloom.maxIterations, 1, 8) - 1);
    glDisable(GL_BLEND);
    RenderTarget& first = Ensure(_downChain, 0, w, h);
    if (!first.Bind() || !_prefilter.Use()) return 0;
    Bind(0, source.ColorTexture());
    _prefilter.SetTextureUnit("uSource", 0);
    _prefilter.Set("uTexel", 1.f / source.Width(), 1.f / source.Height());  // taps one texel off
    _prefilter.Set("uThreshold", std::max(bloom.threshold, 0.f));
    _prefilter.Set("uClamp", bloom.clamp > 0.f ? bloom.clamp : 65472.f);
    {
        PassProfiler::Scope pass("bloom prefilter");
        BatchRenderer::Shared().DrawFullscreen();
    }
    int count = 1;
    while (count < levels && w > 2 && h > 2) {
        RenderTarget& prev = *_downChain[static_cast<size_t>(count - 1)];
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        RenderTarget& next = Ensure(_downChain, static_cast<size_t>(count), w, h);
        next.Bind();
        _down.Use();
        Bind(0, prev.ColorTexture());
        _down.SetTextureUnit("uSource", 0);
        _down.Set("uTexel", 1.f / prev.Width(), 1.f / prev.Height());
        PassProfiler::Scope pass(PassProfiler::Enabled() ? "bloom down " + std::to_string(count) : std::string());
        BatchRenderer::Shared().DrawFullscreen();
        ++count;
    }
    unsigned lower = _downChain[static_cast<size_t>(count - 1)]->ColorTexture();
    int lowerW = _downChain[static_cast<size_t>(count - 1)]->Width();
    int lowerH = _downChain[static_cast<size_t>(count - 1)]->Height();
    for (int i = count - 2; i >= 0; --i) {
        RenderTarget& level = *_downChain[static_cast<size_t>(i)];
        RenderTarget& out = Ensure(_upChain, static_cast<size_t>(i), level.Width(), level.Height());
        out.Bind();
        _up.Use();
        Bind(0, level.ColorTexture());
        Bind(1, lower);
        _up.SetTextureUnit("uSource", 0);
        _up.SetTextureUnit("uLower", 1);
        _up.Set("uTexel", 1.f / lowerW, 1.f / lowerH);
        // The first level stands in for the half-resolution level above it as well: mixing it
        // in by scatter twice keeps every level's share of the glow where it was.
        const float scatter = std::clamp(bloom.scatter, 0.f, 1.f);
        _up.Set("uScatter", i == 0 ? scatter * scatter : scatter);
        {
            PassProfiler::Scope pass(PassProfiler::Enabled() ? "bloom up " + std::to_string(i) : std::string());
            BatchRenderer::Shared().DrawFullscreen();
        }
        lower = out.ColorTexture();
        lowerW = out.Width();
        lowerH = out.Height();
    }
    return lower;
}

void PostProcessStack::Apply(RenderTarget& source, const VolumeProfile& profile, PixelRect destination) {
    unsigned bloom = 0;
    const bool useBloom = profile.bloom.active && profile.bloom.intensity > 0.f;
    if (useBloom) bloom = Bloom(source, profile.bloom);
    const auto& v = profile.vignette;
    const float vignetteIntensity = v.active ? std::max(v.intensity, 0.f) * 2.f : 0.f;
    unsigned effects = 0;
    if (bloom) effects |= CompositeBloom;
    if (profile.tonemapping.active && profile.tonemapping.mode == TonemappingMode::ACES) effects |= CompositeTonemap;
    if (vignetteIntensity > 0.f) effects |= CompositeVignette;
    RenderTarget::BindDefault();
    glViewport(destination.x, destination.y, destination.width, destination.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(destination.x, destination.y, destination.width, destination.height);
    glDisable(GL_BLEND);
    GLProgram& composite = Composite(effects);
    if (!composite.Use()) return;
    Bind(0, source.ColorTexture());
    composite.SetTextureUnit("uSource", 0);
    if (bloom) {
        Bind(1, bloom);
        composite.SetTextureUnit("uBloom", 1);
        composite.Set("uBloomIntensity", profile.bloom.intensity);
    }
    if (effects & CompositeVignette) {
        composite.Set("uVignetteColor", v.color.r, v.color.g, v.color.b, 1.f);
        composite.Set("uVignetteIntensity", vignetteIntensity);
        composite.Set("uVignetteSmoothness", std::clamp(v.smoothness, 0.01f, 1.f));
        const float aspect =
                destination.height > 0 ? static_cast<float>(destination.width) / destination.height : 1.f;
        composite.Set("uAspect", v.rounded ? aspect : 1.f, 1.f);
    }
    PassProfiler::Scope pass("composite to screen");
    BatchRenderer::Shared().DrawFullscreen();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
