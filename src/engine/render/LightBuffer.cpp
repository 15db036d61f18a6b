#include "engine/render/LightBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Light2D.h"
#include "engine/render/PassProfiler.h"

namespace engine {

namespace {
std::string_view Section(std::string_view source, std::string_view stage) {
    // The built-in light shader keeps both stages in one text, like the shader files.
    const auto begin = source.find(std::string("#ifdef ") + std::string(stage));
    const auto end = source.find("#endif", begin);
    const auto lineEnd = source.find('\n', begin);
    return source.substr(lineEnd + 1, end - lineEnd - 1);
}
}  // namespace

LightBuffer::LightBuffer()
    : _pointProgram(Section(BuiltinShaders::PointLight, "VERTEX"), Section(BuiltinShaders::PointLight, "FRAGMENT")) {}

unsigned LightBuffer::Render(const std::vector<Light2D*>& lights, const Mat4& viewProjection, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    bool anyPoint = false;
    for (const Light2D* light : lights)
        anyPoint = anyPoint || (light->lightType == Light2D::LightType::Point && light->intensity > 0.f);
    // Lit layers sample the buffer filtered across the view, so its size is the detail the
    // light has: one texel holds ambient light alone, and the soft round falloff of point
    // lights keeps its shape at half the view's resolution.
    const int w = anyPoint ? (width + 1) / 2 : 1, h = anyPoint ? (height + 1) / 2 : 1;
    if (!_target) _target = std::make_unique<RenderTarget>(w, h, true);
    _target->Resize(w, h);
    if (!_target->Bind()) return 0;
    Color ambient{0.f, 0.f, 0.f, 1.f};
    for (const Light2D* light : lights)
        if (light->lightType == Light2D::LightType::Global) {
            ambient.r += light->color.r * light->intensity;
            ambient.g += light->color.g * light->intensity;
            ambient.b += light->color.b * light->intensity;
        }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(ambient.r, ambient.g, ambient.b, 1.f);
    {
        PassProfiler::Scope pass("light buffer clear (ambient)", true);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!anyPoint || !_pointProgram.Use()) return _target->ColorTexture();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUniformMatrix4fv(_pointProgram.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    // One draw for every light: additive blending in submission order adds up as one draw per light did.
    _quads.clear();
    _indices.clear();
    for (const Light2D* light : lights) {
        if (light->lightType != Light2D::LightType::Point || light->intensity <= 0.f) continue;
        const float outer = std::max(light->pointLightOuterRadius, 0.001f);
        const float inner = std::clamp(light->pointLightInnerRadius / outer, 0.f, 1.f);
        const float falloff = std::clamp(light->falloffIntensity, 0.f, 1.f);
        const Vec3 p = light->GetTransform()->Position();
        const uint32_t base = static_cast<uint32_t>(_quads.size());
        const float cx[4] = {-1, 1, -1, 1}, cy[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            Vertex v;
            v.x = p.x + cx[i] * outer;
            v.y = p.y + cy[i] * outer;
            v.u = inner;
            v.v = falloff;
            v.SetColor({light->color.r * light->intensity, light->color.g * light->intensity,
                        light->color.b * light->intensity, 1.f});
            _quads.push_back(v);
        }
        for (uint32_t i : {0u, 2u, 1u, 2u, 3u, 1u}) _indices.push_back(base + i);
    }
    PassProfiler::Scope pass("light buffer point lights");
    if (!_quads.empty())
        BatchRenderer::Shared().DrawTriangles(_quads.data(), static_cast<int>(_quads.size()), _indices.data(),
                                              static_cast<int>(_indices.size()));
    return _target->ColorTexture();
}

}  // namespace engine
