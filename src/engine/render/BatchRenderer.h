#pragma once
// The GL side of drawing: uploads a built DrawList once and issues one draw
// call per batch, setting blend state, textures and material uniforms.
#include <cstdint>

#include "engine/render/DrawList.h"

namespace engine {

struct RenderView {
    Mat4 viewProjection;
    PixelRect viewport;        // in the bound target; also where the light buffer maps
    unsigned lightTexture = 0; // 0: no light buffer this view
    float time = 0.f;
};

class BatchRenderer {
public:
    static BatchRenderer& Shared();

    // Builds the list when needed and draws it into the bound target.
    void Draw(DrawList& list, const RenderView& view);
    // Raw triangles with the vertex layout, for the engine's own passes.
    void DrawTriangles(const Vertex* vertices, int vertexCount, const uint32_t* indices, int indexCount);
    // A quad over the whole bound viewport (positions -1..1, UV 0..1).
    void DrawFullscreen();

    static void ApplyBlend(BlendMode mode);

private:
    bool Ensure();
    void Upload(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);

    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    uint64_t _glGeneration = 0;
};

}  // namespace engine
