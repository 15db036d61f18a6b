#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/TextureAtlas.h"

namespace engine {

namespace {
const int kMainTex = Shader::PropertyToID("_MainTex");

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
    _resolved.clear();
    _vertexCount = 0;
    _indexCount = 0;
    _batches.clear();
    _built = false;
}

DrawCommand& DrawList::Append(const DrawState& state, uint32_t vertexCount, uint32_t indexCount) {
    DrawCommand& cmd = _commands.emplace_back();
    cmd.state = state;
    cmd.sequence = static_cast<uint32_t>(_commands.size() - 1);
    cmd.firstVertex = static_cast<uint32_t>(_vertexCount);
    cmd.vertexCount = vertexCount;
    cmd.firstIndex = static_cast<uint32_t>(_indexCount);
    cmd.indexCount = indexCount;
    _vertexCount += vertexCount;
    _indexCount += indexCount;
    if (_vertices.size() < _vertexCount) _vertices.resize(std::max(_vertexCount, 2 * _vertices.size()));
    if (_indices.size() < _indexCount) _indices.resize(std::max(_indexCount, 2 * _indices.size()));
    _built = false;
    return cmd;
}

void DrawList::Add(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    const auto vertexCount = static_cast<uint32_t>(vertices.size());
    const DrawCommand& cmd = Append(state, vertexCount, static_cast<uint32_t>(indices.size() - indices.size() % 3));
    std::copy(vertices.begin(), vertices.end(), _vertices.begin() + cmd.firstVertex);
    uint32_t* out = _indices.data() + cmd.firstIndex;
    for (uint32_t i = 0; i < cmd.indexCount; ++i)
        out[i] = cmd.firstVertex + (indices[i] < vertexCount ? indices[i] : 0);  // out-of-range indices collapse
}

Vertex* DrawList::AddQuad(const DrawState& state) {
    const DrawCommand& cmd = Append(state, 4, 6);
    uint32_t* out = _indices.data() + cmd.firstIndex;
    const uint32_t b = cmd.firstVertex;
    out[0] = b, out[1] = b + 2, out[2] = b + 1, out[3] = b + 2, out[4] = b + 3, out[5] = b + 1;
    return _vertices.data() + cmd.firstVertex;
}

DrawList::MeshRoom DrawList::BeginMesh(const DrawState& state, uint32_t vertexCount, uint32_t maxIndices) {
    const DrawCommand& cmd = Append(state, vertexCount, maxIndices);
    return {_vertices.data() + cmd.firstVertex, _indices.data() + cmd.firstIndex, cmd.firstVertex};
}

void DrawList::EndMesh(uint32_t indexCount) {
    DrawCommand& cmd = _commands.back();
    indexCount = std::min(indexCount, cmd.indexCount);
    indexCount -= indexCount % 3;
    _indexCount = cmd.firstIndex + indexCount;
    if (cmd.vertexCount == 0 || indexCount < 3) {
        _vertexCount = cmd.firstVertex;
        _commands.pop_back();
        return;
    }
    cmd.indexCount = indexCount;
}

// The default sprite shader reads its texture only at the vertex UV, so solid fills and small
// textures can sample their copy on the shared atlas: the same pixels in fewer batches (text,
// panels and fills share a page). Consecutive commands mostly share material, texture and
// block, and then share what they resolve to.
void DrawList::ResolveNew() {
    TextureAtlas& atlas = TextureAtlas::Shared();
    Material* const defaultMaterial = Material::DefaultSprite().get();
    const Shader* const defaultShader = Shader::Default().get();
    Texture* const white = Texture::White().get();
    // What the last command resolved to, for the next one drawn with the same state.
    const DrawState* last = nullptr;
    Resolved lastResolved;
    bool lastOnAtlas = false;      // its texture may sample the atlas
    bool lastQualifies = false;    // its texture is of the kind the atlas copies in
    const TextureAtlas::Placement* lastPlaced = nullptr;
    bool lastPlacedKnown = false;
    for (size_t index = _resolved.size(); index < _commands.size(); ++index) {
        const DrawCommand& cmd = _commands[index];
        if (!last || last->material != cmd.state.material || last->texture != cmd.state.texture ||
            last->block != cmd.state.block) {
            lastResolved.material = cmd.state.material ? cmd.state.material : defaultMaterial;
            lastResolved.texture = ResolveMainTexture(cmd.state);
            lastOnAtlas = lastResolved.material->shader().get() == defaultShader &&
                          (cmd.state.block == nullptr || cmd.state.block->IsEmpty());
            lastQualifies = lastOnAtlas && lastResolved.texture != white && TextureAtlas::Qualifies(*lastResolved.texture);
            lastPlacedKnown = false;
            last = &cmd.state;
        }
        Resolved r = lastResolved;
        if (lastOnAtlas) {
            Vertex* v = _vertices.data() + cmd.firstVertex;
            if (r.texture == white) {
                r.texture = atlas.WhitePage();
                const Vec2 uv = atlas.WhiteUV();
                for (uint32_t i = 0; i < cmd.vertexCount; ++i) v[i].u = uv.x, v[i].v = uv.y;
            } else if (lastQualifies && UvsInUnitSquare(v, cmd.vertexCount)) {
                if (!lastPlacedKnown) {
                    lastPlaced = atlas.Place(*r.texture);
                    lastPlacedKnown = true;
                }
                if (lastPlaced) {
                    r.texture = lastPlaced->page;
                    const Rect& uv = lastPlaced->uv;
                    for (uint32_t i = 0; i < cmd.vertexCount; ++i) {
                        v[i].u = uv.x + v[i].u * uv.width;
                        v[i].v = uv.y + v[i].v * uv.height;
                    }
                }
            }
        }
        _resolved.push_back(r);
    }
}

namespace {
uint64_t SortKey(const DrawState& s) {
    const auto bias = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) ^ 0x80000000u); };
    return bias(s.sortingLayerValue) << 32 | bias(s.sortingOrder);
}
}  // namespace

void DrawList::Sort() {
    const auto n = static_cast<uint32_t>(_commands.size());
    // Start from the last build's order: commands that still exist where they were, new ones
    // after them. Any start gives the same result, as (key, index) orders every pair.
    size_t listed = 0;
    for (const SortEntry& e : _order)
        if (e.index < n) _order[listed++].index = e.index;
    _order.resize(n);
    for (auto i = static_cast<uint32_t>(listed); i < n; ++i) _order[i].index = i;
    for (SortEntry& e : _order) e.key = SortKey(_commands[e.index].state);
    const auto less = [](const SortEntry& a, const SortEntry& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    };
    // Insertion sort while the start is close to sorted; a full sort once it is not.
    size_t moves = 0;
    const size_t budget = 4 * static_cast<size_t>(n) + 64;
    for (size_t i = 1; i < _order.size(); ++i) {
        const SortEntry e = _order[i];
        size_t j = i;
        for (; j > 0 && less(e, _order[j - 1]); --j) _order[j] = _order[j - 1];
        _order[j] = e;
        moves += i - j;
        if (moves > budget) {
            std::sort(_order.begin(), _order.end(), less);
            break;
        }
    }
}

void DrawList::Build() {
    if (_built) return;
    _built = true;
    ResolveNew();
    Sort();
    _batches.clear();
    if (_sortedIndices.size() < _indexCount) _sortedIndices.resize(std::max(_indexCount, 2 * _sortedIndices.size()));
    uint32_t* out = _sortedIndices.data();
    for (const SortEntry& entry : _order) {
        const DrawCommand& cmd = _commands[entry.index];
        const Resolved& r = _resolved[entry.index];
        const bool startNew = _batches.empty() || _batches.back().material != r.material ||
                              _batches.back().texture != r.texture || _batches.back().lit != cmd.state.lit ||
                              !(_batches.back().clip == cmd.state.clip) ||
                              !BlocksCompatible(_batches.back().block, cmd.state.block);
        if (startNew) {
            DrawBatch& batch = _batches.emplace_back();
            batch.material = r.material;
            batch.texture = r.texture;
            batch.block = cmd.state.block;
            batch.lit = cmd.state.lit;
            batch.clip = cmd.state.clip;
            batch.firstIndex = static_cast<uint32_t>(out - _sortedIndices.data());
        }
        const uint32_t* in = _indices.data() + cmd.firstIndex;
        for (uint32_t i = 0; i < cmd.indexCount; ++i) out[i] = in[i];
        out += cmd.indexCount;
        _batches.back().indexCount += cmd.indexCount;
    }
}

}  // namespace engine
