#pragma once
// Strokes as a hand draws them, made from a parametric outline of each shape rather than from the
// shipped template points: random size (80-280 px), proportions (0.75-1.3 of the shape's own),
// slant (up to 15 degrees either way), uneven speed that slows into turns, rounded corners and a
// tremor of a few pixels. The shapes that must never cast come from the same hand.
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
    static constexpr float Pi = std::numbers::pi_v<float>;

    explicit RuneStrokeFactory(uint32_t seed) : _rng(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    int UniformInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    bool Coin() { return UniformInt(0, 1) == 1; }

    // Outlines, y up, in drawing order, at any scale (Render fits them to the stroke's size).

    // A circle started at startRad (0 = right, pi/2 = top), anticlockwise for direction +1. The hand
    // stops a little short or overshoots, and the loop is never quite round.
    std::vector<engine::Vec2> Circle(float startRad, int direction) {
        const float sweep = Uniform(0.92f, 1.1f) * 2.f * Pi;
        const float wobble = Uniform(0.f, 0.07f), wobblePhase = Uniform(0.f, 2.f * Pi);
        std::vector<engine::Vec2> out;
        for (int i = 0; i <= 90; ++i) {
            const float a = startRad + direction * sweep * i / 90.f;
            const float r = 1.f + wobble * std::sin(2.f * a + wobblePhase);
            out.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        return out;
    }

    // Up to a peak, then down; legs of uneven length and a peak off centre.
    std::vector<engine::Vec2> Chevron(bool fromLeft) {
        std::vector<engine::Vec2> corners = {
            {0.f, Uniform(-0.1f, 0.1f)}, {0.5f + Uniform(-0.1f, 0.1f), 1.f}, {1.f, Uniform(-0.1f, 0.15f)}};
        if (!fromLeft) std::reverse(corners.begin(), corners.end());
        return RoundCorners(corners, Uniform(0.02f, 0.2f));
    }

    // The same legs down to a point and up again: the rune turned over.
    std::vector<engine::Vec2> Vee() {
        std::vector<engine::Vec2> pts = Chevron(Coin());
        for (engine::Vec2& p : pts) p.y = 1.f - p.y;
        return pts;
    }

    // Two loops side by side (a lemniscate), first into the right or the left loop, first going
    // up or down, begun at the crossing or at the loop's far end. Loops differ a little in size.
    std::vector<engine::Vec2> Infinity(bool rightLoopFirst, bool upFirst, bool fromCrossing) {
        // On x = cos t / (1 + sin^2 t), y = sin t cos t / (1 + sin^2 t) the crossing is t = pi/2
        // and 3pi/2, the far ends t = 0 (right) and t = pi (left).
        float start = 0.f;
        int direction = 1;
        if (fromCrossing) {
            // t rising from pi/2 enters the left loop going down, from 3pi/2 the right loop going down.
            start = rightLoopFirst == upFirst ? Pi / 2.f : 3.f * Pi / 2.f;
            direction = upFirst ? -1 : 1;
        } else {
            // t rising from either far end goes up.
            start = rightLoopFirst ? 0.f : Pi;
            direction = upFirst ? 1 : -1;
        }
        const float leftScale = Uniform(0.85f, 1.15f);
        const float sweep = Uniform(0.95f, 1.06f) * 2.f * Pi;
        std::vector<engine::Vec2> out;
        for (int i = 0; i <= 120; ++i) {
            const float t = start + direction * sweep * i / 120.f;
            const float d = 1.f + std::sin(t) * std::sin(t);
            engine::Vec2 p(std::cos(t) / d, std::sin(t) * std::cos(t) / d);
            if (p.x < 0.f) p = p * leftScale;
            out.push_back(p);
        }
        return out;
    }

    // A straight or slightly bowed line in any direction.
    std::vector<engine::Vec2> Line() {
        const float a = Uniform(0.f, 2.f * Pi), bow = Uniform(-0.08f, 0.08f);
        const engine::Vec2 dir(std::cos(a), std::sin(a)), normal(-dir.y, dir.x);
        std::vector<engine::Vec2> out;
        for (int i = 0; i <= 20; ++i) {
            const float t = i / 20.f;
            out.push_back(dir * t + normal * (bow * std::sin(Pi * t)));
        }
        return out;
    }

    // Three to six legs across, starting up or down, from either side.
    std::vector<engine::Vec2> Zigzag() {
        const int legs = UniformInt(3, 6), up = UniformInt(0, 1);
        std::vector<engine::Vec2> corners;
        for (int i = 0; i <= legs; ++i)
            corners.emplace_back(float(i) / legs + Uniform(-0.03f, 0.03f), float((i + up) % 2) + Uniform(-0.08f, 0.08f));
        if (Coin()) std::reverse(corners.begin(), corners.end());
        return RoundCorners(corners, Uniform(0.02f, 0.15f));
    }

    // From any corner, either way round, closed roughly.
    std::vector<engine::Vec2> Square() {
        const engine::Vec2 box[] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
        const int first = UniformInt(0, 3);
        std::vector<engine::Vec2> corners;
        for (int i = 0; i <= 4; ++i) corners.push_back(box[(first + i) % 4] + engine::Vec2(Uniform(-0.04f, 0.04f), Uniform(-0.04f, 0.04f)));
        if (Coin()) std::reverse(corners.begin(), corners.end());
        return RoundCorners(corners, Uniform(0.f, 0.12f));
    }

    // A smooth random curve through five to nine points of a box.
    std::vector<engine::Vec2> Scribble() {
        std::vector<engine::Vec2> knots;
        for (int i = UniformInt(5, 9); i > 0; --i) knots.emplace_back(Uniform(0.f, 1.f), Uniform(0.f, 1.f));
        return CatmullRom(knots);
    }

    // A restless walk of eight to fourteen straight legs.
    std::vector<engine::Vec2> RandomWalk() {
        engine::Vec2 p(0.5f, 0.5f);
        std::vector<engine::Vec2> corners{p};
        for (int i = UniformInt(8, 14); i > 0; --i) {
            p = engine::Vec2(std::clamp(p.x + Uniform(-0.4f, 0.4f), 0.f, 1.f), std::clamp(p.y + Uniform(-0.4f, 0.4f), 0.f, 1.f));
            corners.push_back(p);
        }
        return RoundCorners(corners, Uniform(0.f, 0.15f));
    }

    // A hand-drawn stroke along an outline: sized 80-280 px on its longer side.
    std::vector<TimedPoint> Draw(const std::vector<engine::Vec2>& outline) { return Render(outline, Uniform(80.f, 280.f)); }

    // A short fast swipe, sometimes hooked at the end as the finger lifts.
    std::vector<TimedPoint> Flick() {
        std::vector<engine::Vec2> pts = {{0.f, 0.f}, {1.f, 0.f}};
        if (Coin()) pts.emplace_back(1.f + Uniform(-0.1f, 0.05f), Uniform(-0.25f, 0.25f));
        const float a = Uniform(0.f, 2.f * Pi);
        for (engine::Vec2& p : pts) p = engine::Vec2(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
        return Render(pts, Uniform(34.f, 110.f), 2.5f);
    }

    // A finger put down and lifted, moving a few pixels.
    std::vector<TimedPoint> Tap() {
        const engine::Vec2 at(Uniform(60.f, 420.f), Uniform(250.f, 700.f));
        std::vector<TimedPoint> out;
        for (int i = UniformInt(1, 6); i >= 0; --i)
            out.push_back({at + engine::Vec2(Uniform(-4.f, 4.f), Uniform(-4.f, 4.f)), out.size() / 60.f});
        return out;
    }

private:
    // Replaces each inner corner by a short quadratic curve, as a hand cuts corners.
    static std::vector<engine::Vec2> RoundCorners(const std::vector<engine::Vec2>& pts, float amount) {
        if (amount <= 0.f || pts.size() < 3) return pts;
        std::vector<engine::Vec2> out{pts.front()};
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            const engine::Vec2 a = pts[i] + (pts[i - 1] - pts[i]) * amount;
            const engine::Vec2 b = pts[i] + (pts[i + 1] - pts[i]) * amount;
            for (int k = 0; k <= 6; ++k) {
                const float t = k / 6.f;
                out.push_back(a * ((1 - t) * (1 - t)) + pts[i] * (2 * t * (1 - t)) + b * (t * t));
            }
        }
        out.push_back(pts.back());
        return out;
    }

    static std::vector<engine::Vec2> CatmullRom(const std::vector<engine::Vec2>& k) {
        std::vector<engine::Vec2> out;
        for (size_t i = 0; i + 1 < k.size(); ++i) {
            const engine::Vec2 p0 = k[i ? i - 1 : 0], p1 = k[i], p2 = k[i + 1], p3 = k[std::min(i + 2, k.size() - 1)];
            for (int j = 0; j < 10; ++j) {
                const float t = j / 10.f, t2 = t * t, t3 = t2 * t;
                out.push_back((p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) * 0.5f);
            }
        }
        out.push_back(k.back());
        return out;
    }

    // Places an outline on the rune area of the view (its longer side `size` px after the random
    // proportions), turns it by the slant and samples it at 60 Hz as a hand moves along it.
    std::vector<TimedPoint> Render(const std::vector<engine::Vec2>& outline, float size, float speedScale = 1.f) {
        float minX = outline.front().x, maxX = minX, minY = outline.front().y, maxY = minY;
        for (const engine::Vec2& p : outline) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const float aspect = Uniform(0.75f, 1.3f);
        const float sx = std::sqrt(aspect), sy = 1.f / sx;
        const float scale = size / std::max({(maxX - minX) * sx, (maxY - minY) * sy, 1e-6f});
        const float slant = Uniform(-15.f, 15.f) * Pi / 180.f, c = std::cos(slant), s = std::sin(slant);
        const engine::Vec2 centre(Uniform(140.f, 340.f), Uniform(300.f, 650.f));
        const engine::Vec2 mid((minX + maxX) / 2.f, (minY + maxY) / 2.f);
        std::vector<engine::Vec2> path;
        std::vector<float> along{0.f};
        for (const engine::Vec2& u : outline) {
            const engine::Vec2 l((u.x - mid.x) * sx * scale, (u.y - mid.y) * sy * scale);
            path.push_back(centre + engine::Vec2(l.x * c - l.y * s, l.x * s + l.y * c));
            if (path.size() > 1) along.push_back(along.back() + (path.back() - path[path.size() - 2]).Length());
        }
        const float total = along.back();

        const float speed = Uniform(300.f, 1600.f) * speedScale;  // px per second on straight runs
        const float surge = Uniform(0.1f, 0.45f), surgeRate = Uniform(1.f, 4.f), surgePhase = Uniform(0.f, 2.f * Pi);
        const float tremor = Uniform(0.5f, 2.5f), tremorRate = Uniform(0.02f, 0.06f), tremorPhase = Uniform(0.f, 2.f * Pi);
        std::vector<TimedPoint> out;
        size_t seg = 0;
        float d = 0.f, t = 0.f;
        while (true) {
            while (seg + 2 < path.size() && along[seg + 1] < d) ++seg;
            const engine::Vec2 a = path[seg], b = path[seg + 1];
            const float len = along[seg + 1] - along[seg];
            const engine::Vec2 dir = len > 0.f ? (b - a) * (1.f / len) : engine::Vec2(1.f, 0.f);
            const engine::Vec2 onPath = len > 0.f ? a + (b - a) * std::clamp((d - along[seg]) / len, 0.f, 1.f) : a;
            const float sway = tremor * std::sin(d * tremorRate + tremorPhase);
            out.push_back({onPath + engine::Vec2(-dir.y, dir.x) * sway + engine::Vec2(Uniform(-1.2f, 1.2f), Uniform(-1.2f, 1.2f)), t});
            if (d >= total) break;
            // Slower into the turns: the sharper the bend just ahead, the slower.
            float bend = 0.f;
            if (seg + 2 < path.size()) {
                const engine::Vec2 next = path[seg + 2] - b;
                const float nextLen = next.Length();
                if (nextLen > 0.f && len > 0.f) bend = 1.f - std::clamp((dir.x * next.x + dir.y * next.y) / nextLen, -1.f, 1.f);
            }
            const float v = speed * (1.f + surge * std::sin(surgePhase + surgeRate * 2.f * Pi * d / total)) / (1.f + 1.5f * bend);
            d = std::min(total, d + std::max(v, 60.f) / 60.f);
            t += 1.f / 60.f;
        }
        return out;
    }

    std::mt19937 _rng;
};

}  // namespace gv::test
