#pragma once
// The geometry one camera (or one screen-space pass) draws this frame: items
// with their material, texture and sort keys, sorted and merged into batches.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// Pointers are borrowed for the frame: the submitting renderer keeps them alive.
struct DrawState {
    Material* material = nullptr;            // null: the default sprite material
    Texture* texture = nullptr;              // null: the material's or the block's _MainTex
    const MaterialPropertyBlock* block = nullptr;
    int sortingLayerValue = 0;               // back to front
    int sortingOrder = 0;
    bool lit = false;                        // modulated by the light buffer
    PixelRect clip;                          // pixels of the target; width 0: no clipping (UI masks)
};

struct DrawCommand {
    DrawState state;
    uint32_t sequence = 0;  // submission order: hierarchy order breaks ties
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices into the list's vertices (not the command's)
};

// Consecutive sorted commands that share a draw state.
struct DrawBatch {
    Material* material = nullptr;
    Texture* texture = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    bool lit = false;
    PixelRect clip;
    uint32_t firstIndex = 0, indexCount = 0;  // into DrawList::SortedIndices
};

// Commands are only appended between clears. Building resolves each new command once (its
// texture, a move onto the shared atlas) and rewrites its vertices in place; the vertices are
// uploaded in submission order and only the indices are put in drawing order. The drawing
// order of the last build is kept and seeds the next sort, as a frame mostly draws in the
// order the one before did.
class DrawList {
public:
    void Clear();
    // Indices are relative to the given vertices.
    void Add(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
    // Four vertices in the order bottom-left, bottom-right, top-left, top-right,
    // for the caller to fill; triangles (0, 2, 1) and (2, 3, 1).
    Vertex* AddQuad(const DrawState& state);

    // Room for a mesh written in place: vertexCount vertices, then up to maxIndices indices,
    // each below vertexCount and offset by firstVertex (they index the list's vertices);
    // EndMesh says how many indices were written (a mesh with less than a triangle is
    // dropped). No other command may be added in between.
    struct MeshRoom {
        Vertex* vertices;
        uint32_t* indices;
        uint32_t firstVertex;
    };
    MeshRoom BeginMesh(const DrawState& state, uint32_t vertexCount, uint32_t maxIndices);
    void EndMesh(uint32_t indexCount);

    // Sorts back to front and merges runs into batches; fills the index array in drawing
    // order. Nothing to do when nothing was added since the last build.
    void Build();
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    // What the GL backend uploads: every vertex (atlas coordinates applied by Build) and
    // the indices in drawing order.
    std::span<const Vertex> Vertices() const { return {_vertices.data(), _vertexCount}; }
    std::span<const uint32_t> SortedIndices() const { return {_sortedIndices.data(), _indexCount}; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    bool Empty() const { return _commands.empty(); }

private:
    // What Build worked out for a command, once.
    struct Resolved {
        Material* material = nullptr;
        Texture* texture = nullptr;
    };
    struct SortEntry {
        uint64_t key;    // sorting layer, then order
        uint32_t index;  // the command: submission order breaks ties
    };
    DrawCommand& Append(const DrawState& state, uint32_t vertexCount, uint32_t indexCount);
    void ResolveNew();
    void Sort();

    std::vector<DrawCommand> _commands;
    std::vector<Resolved> _resolved;
    // Storage only grows: the first _vertexCount / _indexCount entries are this list's, so an
    // added command's room is not initialised before its writer fills it.
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    size_t _vertexCount = 0;
    size_t _indexCount = 0;
    std::vector<SortEntry> _order;  // kept across clears: the next sort starts from it
    std::vector<DrawBatch> _batches;
    std::vector<uint32_t> _sortedIndices;  // grows only; the first _indexCount are this build's
    bool _built = false;
};

// The texture a command samples: block, then command, then material, then white.
Texture* ResolveMainTexture(const DrawState& state);

}  // namespace engine
