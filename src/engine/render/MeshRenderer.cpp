#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void MeshRenderer::Submit(DrawList& list) {
    if (!mesh || mesh->Vertices().empty()) return;
    const Affine2D t = GetTransform()->LocalToWorld();
    const auto& pos = mesh->Vertices();
    const auto& colors = mesh->Colors();
    const auto& uvs = mesh->UVs();
    _vertices.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vec3 w = t.Apply(pos[i]);
        Vertex& v = _vertices[i];
        v.x = w.x;
        v.y = w.y;
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{};
        v.u = uv.x;
        v.v = uv.y;
        v.SetColor(i < colors.size() ? colors[i] : Color::White());
    }
    _indices.clear();
    const auto& tris = mesh->Triangles();
    const int count = static_cast<int>(pos.size());
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        _indices.push_back(static_cast<uint32_t>(a));
        _indices.push_back(static_cast<uint32_t>(b));
        _indices.push_back(static_cast<uint32_t>(c));
    }
    list.Add(BaseState(), _vertices, _indices);
}

}  // namespace engine
