#pragma once
// A polyline drawn as a strip of quads with mitred joints, widths and
// colours blended from start to end (or along a colour gradient), and optional round caps.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Colour along a line: colour keys and alpha keys by position 0..1, each blended linearly
// between its neighbouring keys and held past the first and last.
struct LineGradient {
    struct ColorKey {
        Color color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    bool IsSet() const { return !colorKeys.empty() || !alphaKeys.empty(); }
    Color Evaluate(float t) const;
};

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // false: positions are local to the transform
    bool loop = false;
    float startWidth = 1.f;
    float endWidth = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    LineGradient colorGradient;  // when set, it colours the line instead of start and end colours
    int numCapVertices = 0;     // > 0: round caps with that many segments

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void Submit(DrawList& list) override;

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
