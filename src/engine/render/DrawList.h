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
    uint32_t firstIndex = 0, indexCount = 0;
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

class DrawList {
public:
    void Clear();
    // Indices are relative to the given vertices.
    void Add(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
    // Four vertices in the order bottom-left, bottom-right, top-left, top-right,
    // for the caller to fill; triangles (0, 2, 1) and (2, 3, 1).
    Vertex* AddQuad(const DrawState& state);

    // Sorts back to front and merges runs into batches; fills the sorted
    // vertex and index arrays the GL backend uploads.
    void Build();
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    const std::vector<Vertex>& SortedVertices() const { return _sortedVertices; }
    const std::vector<uint32_t>& SortedIndices() const { return _sortedIndices; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    bool Empty() const { return _commands.empty(); }

private:
    std::vector<DrawCommand> _commands;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<uint32_t> _order;
    std::vector<DrawBatch> _batches;
    std::vector<Vertex> _sortedVertices;
    std::vector<uint32_t> _sortedIndices;
};

// The texture a command samples: block, then command, then material, then white.
Texture* ResolveMainTexture(const DrawState& state);

}  // namespace engine
