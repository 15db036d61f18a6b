#pragma once
// A dynamic triangle mesh: positions, vertex colours, UV0 and indices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Mesh {
public:
    std::string name;

    void SetVertices(std::vector<Vec3> positions) { _positions = std::move(positions); }
    void SetColors(std::vector<Color> colors) { _colors = std::move(colors); }
    void SetUVs(std::vector<Vec2> uvs) { _uvs = std::move(uvs); }
    void SetTriangles(std::vector<int> indices) { _triangles = std::move(indices); }
    // In-place rewrites for meshes updated every frame.
    std::vector<Vec3>& Vertices() { return _positions; }
    std::vector<Color>& Colors() { return _colors; }
    std::vector<Vec2>& UVs() { return _uvs; }
    std::vector<int>& Triangles() { return _triangles; }
    const std::vector<Vec3>& Vertices() const { return _positions; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<Vec2>& UVs() const { return _uvs; }
    const std::vector<int>& Triangles() const { return _triangles; }
    int VertexCount() const { return static_cast<int>(_positions.size()); }
    void Clear();

private:
    std::vector<Vec3> _positions;
    std::vector<Color> _colors;   // missing entries draw white
    std::vector<Vec2> _uvs;       // missing entries sample (0, 0)
    std::vector<int> _triangles;  // indices out of range are dropped with their triangle
};

}  // namespace engine
