#pragma once
// Vertex layout and the small 2D transform and projection types of the renderer.
#include <cmath>

#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"  // Affine2D

namespace engine {

// World-space position, texture coordinate and (possibly HDR) colour.
struct Vertex {
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    void SetColor(Color c) { r = c.r, g = c.g, b = c.b, a = c.a; }
};

// Column-major 4x4 for GL; only orthographic 2D projections are ever built.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Ortho(float left, float right, float bottom, float top) {
        Mat4 r;
        r.m[0] = 2.f / (right - left);
        r.m[5] = 2.f / (top - bottom);
        r.m[10] = -1.f;
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        return r;
    }
    // Maps a world point to normalised device coordinates (-1..1).
    Vec2 Apply(Vec2 p) const { return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]}; }
};

// A pixel rectangle of a render target, origin bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
