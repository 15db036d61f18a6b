#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Vec2 Normalized(Vec2 v) {
    const float l = v.Length();
    return l > 1e-6f ? v / l : Vec2{0.f, 0.f};
}
}  // namespace

Color LineGradient::Evaluate(float t) const {
    Color c = Color::White();
    if (!colorKeys.empty()) {
        c = colorKeys.front().color;
        for (size_t i = 0; i < colorKeys.size(); ++i) {
            const auto& k = colorKeys[i];
            if (t <= k.time) {
                if (i > 0) {
                    const auto& p = colorKeys[i - 1];
                    const float span = k.time - p.time;
                    c = Lerp(p.color, k.color, span > 0.f ? (t - p.time) / span : 1.f);
                } else {
                    c = k.color;
                }
                break;
            }
            c = k.color;
        }
    }
    if (!alphaKeys.empty()) {
        float a = alphaKeys.front().alpha;
        for (size_t i = 0; i < alphaKeys.size(); ++i) {
            const auto& k = alphaKeys[i];
            if (t <= k.time) {
                if (i > 0) {
                    const auto& p = alphaKeys[i - 1];
                    const float span = k.time - p.time;
                    a = p.alpha + (k.alpha - p.alpha) * (span > 0.f ? (t - p.time) / span : 1.f);
                } else {
                    a = k.alpha;
                }
                break;
            }
            a = k.alpha;
        }
        c.a = a;
    }
    return c;
}

void LineRenderer::Submit(DrawList& list) {
    std::vector<Vec2> pts;
    pts.reserve(positions.size() + 1);
    const Affine2D t = useWorldSpace ? Affine2D{} : GetTransform()->LocalToWorld();
    for (const Vec3& p : positions) {
        const Vec2 w = t.Apply(p).XY();
        if (pts.empty() || (w - pts.back()).SqrLength() > 1e-10f) pts.push_back(w);  // repeated points make no joint
    }
    if (pts.size() < 2) return;
    const bool closed = loop && pts.size() > 2;
    if (closed) pts.push_back(pts.front());
    const size_t n = pts.size();

    std::vector<float> along(n, 0.f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).Length();
    const float total = along.back() > 0.f ? along.back() : 1.f;

    _vertices.clear();
    _indices.clear();
    auto push = [&](Vec2 p, float u, float v, Color c) {
        Vertex vert;
        vert.x = p.x;
        vert.y = p.y;
        vert.u = u;
        vert.v = v;
        vert.SetColor(c);
        _vertices.push_back(vert);
        return static_cast<uint32_t>(_vertices.size() - 1);
    };
    for (size_t i = 0; i < n; ++i) {
        const float f = along[i] / total;
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * f);
        const Color c = colorGradient.IsSet() ? colorGradient.Evaluate(f) : Lerp(startColor, endColor, f);
        Vec2 dirIn = i > 0 ? Normalized(pts[i] - pts[i - 1]) : Vec2{};
        Vec2 dirOut = i + 1 < n ? Normalized(pts[i + 1] - pts[i]) : Vec2{};
        if (closed && i == 0) dirIn = Normalized(pts[0] - pts[n - 2]);
        if (closed && i == n - 1) dirOut = Normalized(pts[1] - pts[0]);
        if (i == 0 && !closed) dirIn = dirOut;
        if (i == n - 1 && !closed) dirOut = dirIn;
        const Vec2 normalIn{-dirIn.y, dirIn.x};
        Vec2 miter = Normalized(Vec2{-(dirIn.y + dirOut.y), dirIn.x + dirOut.x});
        if (miter.SqrLength() == 0.f) miter = normalIn;  // a full turn back
        // Mitre length grows as the joint sharpens; capped so spikes stay short.
        const float cosHalf = std::max(0.5f, Vec2::Dot(miter, normalIn));
        const Vec2 offset = miter * (half / cosHalf);
        push(pts[i] + offset, f, 1.f, c);
        push(pts[i] - offset, f, 0.f, c);
        if (i > 0) {
            const uint32_t a = static_cast<uint32_t>(2 * (i - 1));
            for (uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) _indices.push_back(k);
        }
    }
    if (numCapVertices > 0 && !closed) {
        const int segments = std::min(numCapVertices, 32) + 1;
        for (int end = 0; end < 2; ++end) {
            const size_t i = end == 0 ? 0 : n - 1;
            const Vec2 dir = end == 0 ? Normalized(pts[0] - pts[1]) : Normalized(pts[n - 1] - pts[n - 2]);
            const float half = 0.5f * (end == 0 ? startWidth : endWidth);
            const Color c = colorGradient.IsSet() ? colorGradient.Evaluate(end == 0 ? 0.f : 1.f)
                                                  : (end == 0 ? startColor : endColor);
            const Vec2 normal{-dir.y, dir.x};
            const uint32_t centre = push(pts[i], end == 0 ? 0.f : 1.f, 0.5f, c);
            uint32_t prev = 0;
            for (int s = 0; s <= segments; ++s) {
                // Half circle from +normal through the outward direction to -normal.
                const float a = 3.14159265f * static_cast<float>(s) / static_cast<float>(segments);
                const Vec2 p = pts[i] + (normal * std::cos(a) + dir * std::sin(a)) * half;
                const uint32_t cur = push(p, end == 0 ? 0.f : 1.f, 0.5f, c);
                if (s > 0) {
                    _indices.push_back(centre);
                    _indices.push_back(prev);
                    _indices.push_back(cur);
                }
                prev = cur;
            }
        }
    }
    list.Add(BaseState(), _vertices, _indices);
}

}  // namespace engine
