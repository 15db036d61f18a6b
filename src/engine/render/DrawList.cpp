#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/TextureAtlas.h"

namespace engine {

namespace {
const int kMainTex = Shader::PropertyToID("_MainTex");

// Room for n, growing geometrically: an exact reserve would reallocate again on every
// frame that draws a little more than the last.
template <typename T>
void Reserve(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
}

bool UvsInUnitSquare(const Vertex* v, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!(v[i].u >= 0.f && v[i].u <= 1.f && v[i].v >= 0.f && v[i].v <= 1.f)) return false;
    return true;
}

bool BlocksCompatible(const MaterialPropertyBlock* a, const MaterialPropertyBlock* b) {
    if (a == b) return true;
    const bool aEmpty = a == nullptr || a->IsEmpty();
    const bool bEmpty = b == nullptr || b->IsEmpty();
    if (aEmpty || bEmpty) return aEmpty && bEmpty;
    return a->SameValues(*b);
}
}  // namespace

Texture* ResolveMainTexture(const DrawState& state) {
    if (state.block != nullptr)
        if (const auto* v = state.block->Find(kMainTex); v && std::holds_alternative<std::shared_ptr<Texture>>(*v))
            if (auto* t = std::get<std::shared_ptr<Texture>>(*v).get()) return t;
    if (state.texture != nullptr) return state.texture;
    Material* material = state.material ? state.material : Material::DefaultSprite().get();
    if (auto* t = material->Values().GetTexture(kMainTex).get()) return t;
    return Texture::White().get();
}

void DrawList::Clear() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _sortedVertices.clear();
    _sortedIndices.clear();
}

void DrawList::Add(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    DrawCommand cmd;
    cmd.state = state;
    cmd.sequence = static_cast<uint32_t>(_commands.size());
    cmd.firstVertex = static_cast<uint32_t>(_vertices.size());
    cmd.vertexCount = static_cast<uint32_t>(vertices.size());
    cmd.firstIndex = static_cast<uint32_t>(_indices.size());
    cmd.indexCount = static_cast<uint32_t>(indices.size() - indices.size() % 3);
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (uint32_t i = 0; i < cmd.indexCount; ++i)
        _indices.push_back(indices[i] < cmd.vertexCount ? indices[i] : 0);  // out-of-range indices collapse
    _commands.push_back(cmd);
}

Vertex* DrawList::AddQuad(const DrawState& state) {
    DrawCommand cmd;
    cmd.state = state;
    cmd.sequence = static_cast<uint32_t>(_commands.size());
    cmd.firstVertex = static_cast<uint32_t>(_vertices.size());
    cmd.vertexCount = 4;
    cmd.firstIndex = static_cast<uint32_t>(_indices.size());
    cmd.indexCount = 6;
    _vertices.resize(_vertices.size() + 4);
    for (uint32_t i : {0u, 2u, 1u, 2u, 3u, 1u}) _indices.push_back(i);
    _commands.push_back(cmd);
    return _vertices.data() + cmd.firstVertex;
}

void DrawList::Build() {
    _order.resize(_commands.size());
    for (uint32_t i = 0; i < _order.size(); ++i) _order[i] = i;
    std::sort(_order.begin(), _order.end(), [this](uint32_t l, uint32_t r) {
        const auto& a = _commands[l];
        const auto& b = _commands[r];
        if (a.state.sortingLayerValue != b.state.sortingLayerValue)
            return a.state.sortingLayerValue < b.state.sortingLayerValue;
        if (a.state.sortingOrder != b.state.sortingOrder) return a.state.sortingOrder < b.state.sortingOrder;
        return a.sequence < b.sequence;
    });
    _batches.clear();
    _sortedVertices.clear();
    _sortedIndices.clear();
    Reserve(_sortedVertices, _vertices.size());
    Reserve(_sortedIndices, _indices.size());
    TextureAtlas& atlas = TextureAtlas::Shared();
    for (uint32_t index : _order) {
        const DrawCommand& cmd = _commands[index];
        Material* material = cmd.state.material ? cmd.state.material : Material::DefaultSprite().get();
        Texture* texture = ResolveMainTexture(cmd.state);
        // The default sprite shader reads its texture only at the vertex UV, so solid fills
        // and small textures can sample their copy on the shared atlas: the same pixels in
        // fewer batches (text, panels and fills share a page).
        bool white = false;
        const TextureAtlas::Placement* placed = nullptr;
        if (material->shader() == Shader::Default() && (cmd.state.block == nullptr || cmd.state.block->IsEmpty())) {
            if (texture == Texture::White().get()) {
                white = true;
                texture = atlas.WhitePage();
            } else if (UvsInUnitSquare(_vertices.data() + cmd.firstVertex, cmd.vertexCount)) {
                if ((placed = atlas.Place(*texture))) texture = placed->page;
            }
        }
        const bool startNew = _batches.empty() || _batches.back().material != material ||
                              _batches.back().texture != texture || _batches.back().lit != cmd.state.lit ||
                              !(_batches.back().clip == cmd.state.clip) ||
                              !BlocksCompatible(_batches.back().block, cmd.state.block);
        if (startNew) {
            DrawBatch batch;
            batch.material = material;
            batch.texture = texture;
            batch.block = cmd.state.block;
            batch.lit = cmd.state.lit;
            batch.clip = cmd.state.clip;
            batch.firstIndex = static_cast<uint32_t>(_sortedIndices.size());
            _batches.push_back(batch);
        }
        const uint32_t base = static_cast<uint32_t>(_sortedVertices.size());
        _sortedVertices.insert(_sortedVertices.end(), _vertices.begin() + cmd.firstVertex,
                               _vertices.begin() + cmd.firstVertex + cmd.vertexCount);
        if (white) {
            const Vec2 uv = atlas.WhiteUV();
            for (size_t i = base; i < _sortedVertices.size(); ++i) _sortedVertices[i].u = uv.x, _sortedVertices[i].v = uv.y;
        } else if (placed) {
            const Rect& r = placed->uv;
            for (size_t i = base; i < _sortedVertices.size(); ++i) {
                Vertex& v = _sortedVertices[i];
                v.u = r.x + v.u * r.width;
                v.v = r.y + v.v * r.height;
            }
        }
        for (uint32_t i = 0; i < cmd.indexCount; ++i) _sortedIndices.push_back(base + _indices[cmd.firstIndex + i]);
        _batches.back().indexCount += cmd.indexCount;
    }
}

}  // namespace engine
