#include "engine/render/BatchRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/DrawOpacity.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PassProfiler.h"
#include "engine/render/RenderStats.h"

namespace engine {

BatchRenderer& BatchRenderer::Shared() {
    static BatchRenderer renderer;
    return renderer;
}

bool BatchRenderer::Ensure() {
    if (GraphicsDevice::Current() == nullptr) return false;
    if (_glGeneration != GraphicsDevice::Generation()) {
        _vao = _vbo = _ibo = 0;
        _glGeneration = GraphicsDevice::Generation();
    }
    if (_vao == 0) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    }
    glBindVertexArray(_vao);
    return true;
}

void BatchRenderer::Upload(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
                 GL_STREAM_DRAW);
}

void BatchRenderer::ApplyBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (mode) {
        case BlendMode::Alpha:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Opaque:
            break;
    }
}

namespace {

void BindTexture(int unit, Texture* texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture->Handle());
}

void ApplyProperties(const ShaderProgram& program, const Shader& shader, const Material& material,
                     const MaterialPropertyBlock* block, Texture* mainTexture) {
    const auto& props = shader.Properties();
    for (const auto& binding : program.bindings) {
        const ShaderProperty& prop = props[static_cast<size_t>(binding.propertyIndex)];
        const MaterialPropertyBlock::Value* value = block ? block->Find(prop.id) : nullptr;
        if (value == nullptr) value = material.Values().Find(prop.id);
        switch (prop.type) {
            case ShaderPropertyType::Float: {
                const float f = value && std::holds_alternative<float>(*value) ? std::get<float>(*value)
                                                                              : prop.defaultValue.r;
                glUniform1f(binding.location, f);
                break;
            }
            case ShaderPropertyType::Color: {
                const Color c = value && std::holds_alternative<Color>(*value) ? std::get<Color>(*value)
                                                                              : prop.defaultValue;
                glUniform4f(binding.location, c.r, c.g, c.b, c.a);
                break;
            }
            case ShaderPropertyType::Texture: {
                if (binding.textureUnit == 0) {
                    BindTexture(0, mainTexture);
                    break;
                }
                Texture* t = nullptr;
                if (value && std::holds_alternative<std::shared_ptr<Texture>>(*value))
                    t = std::get<std::shared_ptr<Texture>>(*value).get();
                BindTexture(binding.textureUnit, t ? t : Texture::White().get());
                break;
            }
        }
    }
}

// The shader's property keywords this draw turns on: its float properties that are not zero.
uint32_t PropertyKeywordSet(const Shader& shader, const Material& material, const MaterialPropertyBlock* block) {
    uint32_t set = 0;
    const auto& keywords = shader.PropertyKeywords();
    const auto& props = shader.Properties();
    for (size_t i = 0; i < keywords.size(); ++i) {
        const ShaderProperty& prop = props[keywords[i].propertyIndex];
        const MaterialPropertyBlock::Value* value = block ? block->Find(prop.id) : nullptr;
        if (value == nullptr) value = material.Values().Find(prop.id);
        const float f = value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : prop.defaultValue.r;
        if (f != 0.f) set |= 1u << i;
    }
    return set;
}

const char* BlendName(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque: return "opaque";
        case BlendMode::Alpha: return "alpha";
        case BlendMode::Additive: return "additive";
        case BlendMode::Multiply: return "multiply";
        case BlendMode::Premultiplied: return "premultiplied";
    }
    return "?";
}

// "<shader> <blend> <texture w>x<h>[ lit]" for the pass profiler.
std::string BatchLabel(const Shader& shader, BlendMode blend, const DrawBatch& batch, bool lit) {
    std::string label = shader.Name() + " " + BlendName(blend);
    if (batch.texture) label += " " + std::to_string(batch.texture->Width()) + "x" + std::to_string(batch.texture->Height());
    if (lit) label += " lit";
    return label;
}

}  // namespace

void BatchRenderer::Draw(DrawList& list, const RenderView& view) {
    if (list.Empty()) return;
    list.Build();
    RenderStats::Current().submittedItems += static_cast<int>(list.Commands().size());
    if (!Ensure()) return;
    const auto& vertices = list.Vertices();
    const auto& indices = list.SortedIndices();
    Upload(vertices.data(), vertices.size(), indices.data(), indices.size());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    const Material* lastMaterial = nullptr;
    uint32_t lastKeywordSet = 0;
    const ShaderProgram* program = nullptr;
    int lastBlend = -1;
    for (const DrawBatch& batch : list.Batches()) {
        Material& material = *batch.material;
        const Shader& shader = *material.shader();
        const uint32_t keywordSet =
                shader.PropertyKeywords().empty() ? 0u : PropertyKeywordSet(shader, material, batch.block);
        if (&material != lastMaterial || keywordSet != lastKeywordSet) {
            program = material.shader()->Use(material.Keywords(), keywordSet);
            lastMaterial = &material;
            lastKeywordSet = keywordSet;
            if (program) {
                glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, view.viewProjection.m);
                glUniform4f(program->viewport, static_cast<float>(view.viewport.x),
                            static_cast<float>(view.viewport.y), static_cast<float>(view.viewport.width),
                            static_cast<float>(view.viewport.height));
                glUniform1f(program->time, view.time);
                if (program->mainTexture >= 0) glUniform1i(program->mainTexture, 0);
            }
        }
        if (program == nullptr) continue;
        // Opaque pixels come out the same unblended, for less work per pixel.
        const BlendMode blend = DrawsOpaque(list, batch) ? BlendMode::Opaque : material.blendMode;
        if (static_cast<int>(blend) != lastBlend) {
            ApplyBlend(blend);
            lastBlend = static_cast<int>(blend);
        }
        PixelRect scissor = view.viewport;
        if (batch.clip.width > 0) {
            const int x0 = std::max(scissor.x, batch.clip.x), y0 = std::max(scissor.y, batch.clip.y);
            const int x1 = std::min(scissor.x + scissor.width, batch.clip.x + batch.clip.width);
            const int y1 = std::min(scissor.y + scissor.height, batch.clip.y + batch.clip.height);
            scissor = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        if (scissor.width <= 0 || scissor.height <= 0) continue;  // masked away entirely
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
        const bool lit = batch.lit && view.lightTexture != 0;
        glUniform1f(program->lit, lit ? 1.f : 0.f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, lit ? view.lightTexture : Texture::White()->Handle());
        // A shader whose source names no properties still samples the main texture.
        BindTexture(0, batch.texture);
        ApplyProperties(*program, *program->owner, material, batch.block, batch.texture);
        glBindVertexArray(_vao);
        PassProfiler::Scope pass(PassProfiler::Enabled() ? BatchLabel(shader, blend, batch, lit) : std::string());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
        auto& stats = RenderStats::Current();
        ++stats.drawCalls;
        ++stats.batches;
        stats.triangles += static_cast<int>(batch.indexCount / 3);
    }
    RenderStats::Current().vertices += static_cast<int>(vertices.size());
}

void BatchRenderer::DrawTriangles(const Vertex* vertices, int vertexCount, const uint32_t* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || !Ensure()) return;
    Upload(vertices, static_cast<size_t>(vertexCount), indices, static_cast<size_t>(indexCount));
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    auto& stats = RenderStats::Current();
    ++stats.drawCalls;
    stats.vertices += vertexCount;
    stats.triangles += indexCount / 3;
}

void BatchRenderer::DrawFullscreen() {
    Vertex quad[4];
    const float corners[4][2] = {{-1.f, -1.f}, {1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = corners[i][0];
        quad[i].y = corners[i][1];
        quad[i].u = (corners[i][0] + 1.f) * 0.5f;
        quad[i].v = (corners[i][1] + 1.f) * 0.5f;
    }
    const uint32_t indices[6] = {0, 2, 1, 2, 3, 1};
    DrawTriangles(quad, 4, indices, 6);
}

}  // namespace engine
