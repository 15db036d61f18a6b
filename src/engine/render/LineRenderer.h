#pragma once
// A polyline drawn as a strip of quads with mitred joints, widths and
// colours blended from start to end, and optional round caps.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // false: positions are local to the transform
    bool loop = false;
    float startWidth = 1.f;
    float endWidth = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    int numCapVertices = 0;     // > 0: round caps with that many segments

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void Submit(DrawList& list) override;

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
