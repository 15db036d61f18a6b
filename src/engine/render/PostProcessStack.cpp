#include "engine/render/PostProcessStack.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/BatchRenderer.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
void Bind(int unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}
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
      _up(BuiltinShaders::FullscreenVertex, BuiltinShaders::BloomUp),
      _composite(BuiltinShaders::FullscreenVertex, BuiltinShaders::Composite) {}

unsigned PostProcessStack::Bloom(RenderTarget& source, const BloomSettings& bloom) {
    int w = std::max(1, source.Width() / 2), h = std::max(1, source.Height() / 2);
    const int levels = std::clamp(bloom.maxIterations, 1, 8);
    glDisable(GL_BLEND);
    RenderTarget& first = Ensure(_downChain, 0, w, h);
    if (!first.Bind() || !_prefilter.Use()) return 0;
    Bind(0, source.ColorTexture());
    _prefilter.SetTextureUnit("uSource", 0);
    _prefilter.Set("uTexel", 1.f / source.Width(), 1.f / source.Height());
    _prefilter.Set("uThreshold", std::max(bloom.threshold, 0.f));
    _prefilter.Set("uClamp", bloom.clamp > 0.f ? bloom.clamp : 65472.f);
    BatchRenderer::Shared().DrawFullscreen();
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
        _up.Set("uScatter", std::clamp(bloom.scatter, 0.f, 1.f));
        BatchRenderer::Shared().DrawFullscreen();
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
    RenderTarget::BindDefault();
    glViewport(destination.x, destination.y, destination.width, destination.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(destination.x, destination.y, destination.width, destination.height);
    glDisable(GL_BLEND);
    if (!_composite.Use()) return;
    const unsigned white = Texture::White()->Handle();  // binds as it uploads: fetch before binding units
    Bind(0, source.ColorTexture());
    Bind(1, bloom ? bloom : white);
    _composite.SetTextureUnit("uSource", 0);
    _composite.SetTextureUnit("uBloom", 1);
    _composite.Set("uBloomIntensity", bloom ? profile.bloom.intensity : 0.f);
    _composite.Set("uTonemap", profile.tonemapping.active && profile.tonemapping.mode == TonemappingMode::ACES ? 1.f : 0.f);
    const auto& v = profile.vignette;
    _composite.Set("uVignetteColor", v.color.r, v.color.g, v.color.b, 1.f);
    _composite.Set("uVignetteIntensity", v.active ? std::max(v.intensity, 0.f) * 2.f : 0.f);
    _composite.Set("uVignetteSmoothness", std::clamp(v.smoothness, 0.01f, 1.f));
    const float aspect = destination.height > 0 ? static_cast<float>(destination.width) / destination.height : 1.f;
    _composite.Set("uAspect", v.rounded ? aspect : 1.f, 1.f);
    BatchRenderer::Shared().DrawFullscreen();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
