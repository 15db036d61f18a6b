#pragma once
// Strokes as a hand draws them, made from a parametric outline of each rune rather than from the
// shipped template points: random size, proportions, slant, start position, drawing speed, wobbly
// corners and tremor. Scribbles come from the same hand model, so only the shape differs.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/MathTypes.h"

namespace gv::test {

struct TimedPoint {
    engine::Vec2 Pos;  // reference pixels, y up
    float TimeSec = 0.f;
};

class RuneStrokeFactory {
public:
    explicit RuneStrokeFactory(uint32_t seed) : _rng(seed) {}

    // Corner outlines in a unit box, y up, in drawing order.
    static std::vector<engine::Vec2> ZigzagOutline() {
        return {{0.f, 1.f}, {0.25f, 0.f}, {0.5f, 1.f}, {0.75f, 0.f}, {1.f, 1.f}};
    }
    static std::vector<engine::Vec2> HourglassOutline() {
        return {{0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}};
    }
    static std::vector<engine::Vec2> StarOutline() {
        // Pentagram: lower-left point up to the top, down to the right, across and back.
        std::vector<engine::Vec2> pts;
        const int order[] = {2, 0, 3, 1, 4, 2};
        for (int k : order) {
            const float a = std::numbers::pi_v<float> / 2.f + k * 2.f * std::numbers::pi_v<float> / 5.f;
            pts.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        return pts;
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    int UniformInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

    // A hand-drawn stroke through the corners of a unit outline.
    std::vector<TimedPoint> Draw(const std::vector<engine::Vec2>& outline) {
        std::vector<engine::Vec2> corners = outline;
        const bool closed = (outline.front() - outline.back()).SqrLength() < 1e-6f;
        for (size_t i = 0; i < corners.size(); ++i) {
            if (closed && i + 1 == corners.size()) {
                // The hand rarely closes a loop exactly: it overshoots or stops short.
                corners[i] = corners.front() + engine::Vec2(Uniform(-0.06f, 0.06f), Uniform(-0.06f, 0.06f));
            } else {
                corners[i] += engine::Vec2(Uniform(-0.07f, 0.07f), Uniform(-0.07f, 0.07f));
            }
        }
        return Render(RoundCorners(corners, Uniform(0.f, 0.12f)));
    }

    // Shapes that are no rune: loops, lines, waves, arcs, crossing-out and random polylines.
    std::vector<TimedPoint> Scribble(int kind) {
        std::vector<engine::Vec2> path;
        const float pi = std::numbers::pi_v<float>;
        switch (kind % 6) {
            case 0: {  // circle, sometimes one and a half times round
                const float turns = Uniform(1.f, 1.5f), phase = Uniform(0.f, 2.f * pi);
                for (int i = 0; i <= 48; ++i) {
                    const float a = phase - turns * 2.f * pi * i / 48.f;
                    path.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
                }
                break;
            }
            case 1:  // a straight line
                path = {{0.f, Uniform(0.f, 1.f)}, {1.f, Uniform(0.f, 1.f)}};
                break;
            case 2: {  // a wave with several crests
                const float crests = Uniform(3.f, 5.f);
                for (int i = 0; i <= 60; ++i) {
                    const float t = i / 60.f;
                    path.emplace_back(t, 0.5f + 0.3f * std::sin(t * crests * 2.f * pi));
                }
                break;
            }
            case 3: {  // crossing out: fast back and forth
                const int strokes = UniformInt(6, 9);
                for (int i = 0; i <= strokes; ++i) path.emplace_back(i % 2 ? 1.f : 0.f, i / float(strokes) + Uniform(-0.05f, 0.05f));
                break;
            }
            case 4: {  // a spiral inward
                for (int i = 0; i <= 72; ++i) {
                    const float t = i / 72.f, a = t * 5.f * pi, r = 0.5f * (1.f - 0.8f * t);
                    path.emplace_back(0.5f + r * std::cos(a), 0.5f + r * std::sin(a));
                }
                break;
            }
            default: {  // a random walk of many short legs
                engine::Vec2 p(0.5f, 0.5f);
                path.push_back(p);
                const int legs = UniformInt(8, 14);
                for (int i = 0; i < legs; ++i) {
                    p = engine::Vec2(std::clamp(p.x + Uniform(-0.4f, 0.4f), 0.f, 1.f),
                                     std::clamp(p.y + Uniform(-0.4f, 0.4f), 0.f, 1.f));
                    path.push_back(p);
                }
                break;
            }
        }
        return Render(path);
    }

private:
    // Replaces each inner corner by a short quadratic curve, as a hand cuts corners.
    static std::vector<engine::Vec2> RoundCorners(const std::vector<engine::Vec2>& pts, float amount) {
        if (amount <= 0.f || pts.size() < 3) return pts;
        std::vector<engine::Vec2> out{pts.front()};
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            const engine::Vec2 a = pts[i] + (pts[i - 1] - pts[i]) * amount;
            const engine::Vec2 b = pts[i] + (pts[i + 1] - pts[i]) * amount;
            for (int k = 0; k <= 4; ++k) {
                const float t = k / 4.f;
                out.push_back(a * ((1 - t) * (1 - t)) + pts[i] * (2 * t * (1 - t)) + b * (t * t));
            }
        }
        out.push_back(pts.back());
        return out;
    }

    // Places a unit path on the rune area of the view and samples it at 60 Hz at a speed that
    // slows into turns, with a little tremor.
    std::vector<TimedPoint> Render(const std::vector<engine::Vec2>& unitPath) {
        const float size = Uniform(90.f, 260.f);
        const float aspect = Uniform(0.8f, 1.25f);
        const float slant = Uniform(-0.2f, 0.2f);  // radians
        const float w = size * aspect, h = size / aspect;
        const engine::Vec2 origin(Uniform(20.f, std::max(21.f, 460.f - w)), Uniform(200.f, std::max(201.f, 780.f - h)));
        const float c = std::cos(slant), s = std::sin(slant);
        std::vector<engine::Vec2> path;
        for (const engine::Vec2& u : unitPath) {
            const engine::Vec2 local((u.x - 0.5f) * w, (u.y - 0.5f) * h);
            path.push_back(origin + engine::Vec2(w / 2, h / 2) + engine::Vec2(local.x * c - local.y * s, local.x * s + local.y * c));
        }

        const float speed = Uniform(400.f, 2200.f);  // px per second on straight runs
        std::vector<TimedPoint> out{{path.front(), 0.f}};
        float t = 0.f;
        const float dt = 1.f / 60.f;
        size_t seg = 0;
        float along = 0.f;
        while (seg + 1 < path.size()) {
            const engine::Vec2 a = path[seg], b = path[seg + 1];
            const float len = (b - a).Length();
            // Slow down near the ends of each leg.
            const float edge = std::min(along, len - along);
            const float v = speed * std::clamp(0.35f + edge / 40.f, 0.35f, 1.f);
            along += v * dt;
            t += dt;
            while (seg + 1 < path.size() && along >= (path[seg + 1] - path[seg]).Length()) {
                along -= (path[seg + 1] - path[seg]).Length();
                ++seg;
            }
            if (seg + 1 >= path.size()) break;
            const engine::Vec2 p0 = path[seg], p1 = path[seg + 1];
            const float l = (p1 - p0).Length();
            engine::Vec2 p = l > 0.f ? p0 + (p1 - p0) * (along / l) : p0;
            p += engine::Vec2(Uniform(-1.5f, 1.5f), Uniform(-1.5f, 1.5f));
            out.push_back({p, t});
        }
        out.push_back({path.back(), t + dt});
        return out;
    }

    std::mt19937 _rng;
};

}  // namespace gv::test
