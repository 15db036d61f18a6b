#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

// The vertices go straight into the list's storage; triangles with an index out of range are
// dropped whole.
void MeshRenderer::Submit(DrawList& list) {
    if (!mesh || mesh->Vertices().empty()) return;
    const Affine2D t = GetTransform()->LocalToWorld();
    const auto& pos = mesh->Vertices();
    const auto& colors = mesh->Colors();
    const auto& uvs = mesh->UVs();
    const auto& tris = mesh->Triangles();
    const auto count = static_cast<uint32_t>(pos.size());
    const DrawList::MeshRoom room = list.BeginMesh(BaseState(), count, static_cast<uint32_t>(tris.size()));
    Vertex* v = room.vertices;
    for (uint32_t i = 0; i < count; ++i) {
        const Vec3 p = pos[i];
        v[i].x = t.a * p.x + t.c * p.y + t.tx;
        v[i].y = t.b * p.x + t.d * p.y + t.ty;
    }
    const uint32_t withUv = std::min(count, static_cast<uint32_t>(uvs.size()));
    for (uint32_t i = 0; i < withUv; ++i) v[i].u = uvs[i].x, v[i].v = uvs[i].y;
    for (uint32_t i = withUv; i < count; ++i) v[i].u = 0.f, v[i].v = 0.f;
    const uint32_t withColor = std::min(count, static_cast<uint32_t>(colors.size()));
    for (uint32_t i = 0; i < withColor; ++i) v[i].SetColor(colors[i]);
    for (uint32_t i = withColor; i < count; ++i) v[i].SetColor(Color::White());
    uint32_t* out = room.indices;
    const uint32_t base = room.firstVertex;
    uint32_t written = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto a = static_cast<uint32_t>(tris[i]), b = static_cast<uint32_t>(tris[i + 1]),
                   c = static_cast<uint32_t>(tris[i + 2]);
        if (a >= count || b >= count || c >= count) continue;  // negative ones wrap past the count too
        out[written] = base + a, out[written + 1] = base + b, out[written + 2] = base + c;
        written += 3;
    }
    list.EndMesh(written);
}

}  // namespace engine
