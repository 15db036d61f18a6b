/*
 * Implements the battle's random draws and geometry. Every draw goes through Source() to one
 * shared generator, so the results after seeding depend on the number and order of draws, and an
 * added or removed draw shifts all later ones. The geometry functions keep no state of their own;
 * those that work in pixels read the view size from GameConfig at each call. Strict and inclusive
 * comparisons differ between the overlap tests, so they are not interchangeable at the edges.
 */
#include "core/MathUtils.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "core/GameConfig.h"
#include "core/RealSize.h"

namespace gv {

namespace {

// Moves the caller's state on by an odd constant, then scrambles a copy of it; the state must be
// passed on for the next call to give a new value.
uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 31, because a shift by 32 is undefined; the callers use 7 and 11.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// Built on first use with a clock seed, so draws made before SetRandomSeed differ from run to run.
SimRandom& SharedSource() {
    static SimRandom source(ClockSeed());
    return source;
}

}  // namespace

// Two 64-bit outputs fill the four words, low half first. The mixing is one-to-one and the two
// inputs differ, so both outputs cannot be zero; an all-zero state would make the generator return
// 0 forever.
SimRandom::SimRandom(uint64_t seed) {
    uint64_t state = seed;
    for (int i = 0; i < 4; i += 2) {
        uint64_t v = SplitMix64(state);
        _s[i] = static_cast<uint32_t>(v);
        _s[i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

// The result and t are taken from _s[1] before the update changes it. The xor steps feed on each
// other's new values, so reordering them gives a different sequence.
uint32_t SimRandom::NextU32() {
    const uint32_t result = Rotl(_s[1] * 5u, 7) * 9u;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float SimRandom::NextFloat() {
    // 24 random bits: exactly representable, always below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

SimRandom& MathUtils::Source() { return SharedSource(); }

void MathUtils::SetRandomSeed(int64_t seed) { Source() = SimRandom(static_cast<uint64_t>(seed)); }
void MathUtils::ResetRandom() { Source() = SimRandom(ClockSeed()); }

// Scales a 32-bit draw by the limit and keeps the upper half: a draw of 0x80000000 with limit 6
// gives 3. A limit of zero or less returns 0 without using up a draw.
int MathUtils::RandomInt(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    return static_cast<int>((static_cast<uint64_t>(Source().NextU32()) * static_cast<uint64_t>(maxExclusive)) >> 32);
}

int MathUtils::RandomRange(int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) return minInclusive;
    // Widened to 64 bits before subtracting, since the span from a very low to a very high int
    // does not fit an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(Source().NextU32()) * span) >> 32));
}

float MathUtils::RandomFloat() { return Source().NextFloat(); }
float MathUtils::RandomRange(float min, float max) { return (max - min) * Source().NextFloat() + min; }
// NextFloat stays below 1, so a probability of 1 is always true and 0 always false; both still use
// up a draw.
bool MathUtils::RandomBool(float probability) { return Source().NextFloat() < probability; }

// The relative term is below |v| for any nonzero v, so the fixed term decides: about 9.4e-38. It
// is no tolerance for ordinary rounding errors.
bool MathUtils::IsAboutZero(float v) {
    return std::fabs(v) < std::fmax(1e-6f * std::fabs(v), 8.f * std::numeric_limits<float>::min());
}

// atan2 gives -180 to 180 degrees, and negative results are moved up a turn: from (0,0) to (0,-1)
// gives -90, then 270. Coincident points give 0.
float MathUtils::CalculateAngle(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (IsAboutZero(dx) && IsAboutZero(dy)) return 0.f;
    float a = std::atan2(dy, dx) * 57.29578f;
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    // fmod of a tiny negative angle plus 360 can round up to 360 itself.
    if (a >= 360.f) a = 0.f;
    return a;
}

// fmod keeps the sign of its input, hence the added turn: -450 becomes -90, then 270.
float MathUtils::NormalizeAngle(float angleDeg) {
    float a = std::fmod(angleDeg, 360.f);
    if (a < 0.f) a += 360.f;
    return a;
}

float MathUtils::DistanceSq(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return dx * dx + dy * dy;
}

float MathUtils::Distance(float x1, float y1, float x2, float y2) { return std::sqrt(DistanceSq(x1, y1, x2, y2)); }

// Each axis is scaled by its own view size before the root, as equal normalised steps in x and y
// can differ in pixels.
float MathUtils::DistancePixelsFromNorm(float x1Norm, float y1Norm, float x2Norm, float y2Norm) {
    const float dx = (x2Norm - x1Norm) * GameConfig::ViewWidth();
    const float dy = (y2Norm - y1Norm) * GameConfig::ViewHeight();
    return std::sqrt(dx * dx + dy * dy);
}

bool MathUtils::IsInRangeCircle(float cx, float cy, float px, float py, float radius) {
    const float dx = px - cx;
    const float dy = py - cy;
    return dx * dx + dy * dy <= radius * radius;
}

bool MathUtils::LineIntersectHorizontal(float x1, float y1, float x2, float y2, float targetY, float& hitX) {
    if (std::fabs(y2 - y1) < 1e-5f) {
        hitX = x1;
        return false;
    }
    // Interpolates along the line: from (0,0) to (4,2) with targetY 1, the fraction is 0.5 and
    // hitX is 2.
    hitX = (x2 - x1) * ((targetY - y1) / (y2 - y1)) + x1;
    return true;
}

void MathUtils::ClampNormalizedPosition(float& x, float& y, float minX, float maxX, float minY, float maxY) {
    if (x < minX) x = minX;
    else if (x > maxX) x = maxX;
    if (y < minY) y = minY;
    else if (y > maxY) y = maxY;
}

namespace {
// Counts the edges crossed by a ray going right from the point; an odd count means inside. In a
// square from (0,0) to (2,2), the point (1,1) crosses just the edge at x = 2.
template <class GetX, class GetY>
bool EvenOdd(size_t n, GetX gx, GetY gy, float px, float py) {
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = gx(i), yi = gy(i), xj = gx(j), yj = gy(j);
        // The first test skips horizontal edges, which keeps the division from meeting zero. Its
        // strict comparisons on both ends count a corner shared by a rising pair of edges once,
        // not twice.
        if ((py < yj) != (py < yi) && px < xi + (py - yi) * (xj - xi) / (yj - yi)) inside = !inside;
    }
    return inside;
}
}  // namespace

bool MathUtils::ContainsPoint(std::span<const engine::Vec2> polygon, engine::Vec2 point) {
    if (polygon.size() < 3) return false;
    return EvenOdd(
        polygon.size(), [&](size_t i) { return polygon[i].x; }, [&](size_t i) { return polygon[i].y; }, point.x,
        point.y);
}

bool MathUtils::ContainsPoint(std::span<const float> xs, std::span<const float> ys, float x, float y) {
    if (xs.size() != ys.size() || xs.size() < 3) return false;
    return EvenOdd(xs.size(), [&](size_t i) { return xs[i]; }, [&](size_t i) { return ys[i]; }, x, y);
}

// Positions are centres, and doubling the distance avoids halving the sizes. Touching boxes fail:
// widths 2 and 4 at distance 3 compare 6 < 6.
bool MathUtils::SimpleBoxIntersect(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
    return std::fabs(x1 - x2) * 2.f < w1 + w2 && std::fabs(y1 - y2) * 2.f < h1 + h2;
}

// Shifts each centre by a fraction of the sprite's size, mirrored when flipped, then compares
// pixel distances with half the summed hit sizes. mult scales that reach but not the shifts: hit
// widths 40 and 20 overlap in x up to 30 at mult 1.
bool MathUtils::Intersect(float x1Norm, float y1Norm, float w1Dp, float h1Dp, const RealSizeEntry* rs1, bool flipX1,
                          float x2Norm, float y2Norm, float w2Dp, float h2Dp, const RealSizeEntry* rs2, bool flipX2,
                          float mult, bool flipY1, bool flipY2) {
    const RealSizeEntry& e1 = rs1 ? *rs1 : RealSizeEntry::Default();
    const RealSizeEntry& e2 = rs2 ? *rs2 : RealSizeEntry::Default();
    const float msm = GameConfig::Msm();
    const float vw = GameConfig::ViewWidth();
    const float vh = GameConfig::ViewHeight();
    const float cx1 = vw * x1Norm + (flipX1 ? -1.f : 1.f) * msm * w1Dp * e1.xcMod;
    const float cy1 = vh * y1Norm + (flipY1 ? 1.f : -1.f) * msm * h1Dp * e1.ycMod;
    const float cx2 = vw * x2Norm + (flipX2 ? -1.f : 1.f) * msm * w2Dp * e2.xcMod;
    const float cy2 = vh * y2Norm + (flipY2 ? 1.f : -1.f) * msm * h2Dp * e2.ycMod;
    const float wA = msm * w1Dp * e1.xS, hA = msm * h1Dp * e1.yS;
    const float wB = msm * w2Dp * e2.xS, hB = msm * h2Dp * e2.yS;
    return std::fabs(cx1 - cx2) <= (wA + wB) * mult * 0.5f && std::fabs(cy1 - cy2) <= (hA + hB) * mult * 0.5f;
}

// Separating-axis test: boxes are apart if their projections fail to overlap on one of the four
// side directions. Unrotated boxes take the cheaper direct comparison.
bool MathUtils::RotatedIntersect(float cx1, float cy1, float w1, float h1, float rot1Deg, float cx2, float cy2,
                                 float w2, float h2, float rot2Deg) {
    if (IsAboutZero(rot1Deg) && IsAboutZero(rot2Deg)) {
        return std::fabs(cx1 - cx2) * 2.f < w1 + w2 && std::fabs(cy1 - cy2) * 2.f < h1 + h2;
    }
    const float kDegToRad = 3.14159265f / 180.f;
    const float r1 = rot1Deg * kDegToRad;
    const float r2 = rot2Deg * kDegToRad;
    const engine::Vec2 a1{std::cos(r1), std::sin(r1)}, b1{-std::sin(r1), std::cos(r1)};
    const engine::Vec2 a2{std::cos(r2), std::sin(r2)}, b2{-std::sin(r2), std::cos(r2)};
    const engine::Vec2 d{cx2 - cx1, cy2 - cy1};
    const float hw1 = w1 / 2.f, hh1 = h1 / 2.f, hw2 = w2 / 2.f, hh2 = h2 / 2.f;
    const engine::Vec2 axes[4] = {a1, b1, a2, b2};
    for (const auto& l : axes) {
        using engine::Vec2;
        const float proj = std::fabs(Vec2::Dot(l, d));
        const float reach = std::fabs(Vec2::Dot(l, a1)) * hw1 + std::fabs(Vec2::Dot(l, b1)) * hh1 +
                            std::fabs(Vec2::Dot(l, a2)) * hw2 + std::fabs(Vec2::Dot(l, b2)) * hh2;
        // With 2 by 2 boxes 3 apart in x, the second turned 45 degrees, the first axis gives proj
        // 3 against reach 2.414, so they are apart. The negated form also returns false for NaN.
        if (!(proj < reach)) return false;
    }
    return true;
}

// Starts at x = 1.5, raised in proportion to the horizontal distance, and spreads the way evenly
// so position and height reach the target and 0 after n ticks. For target x 0.5 and 20 ticks, vx
// is -0.05. Counts below 2 become 1, which rules out dividing by zero.
void MathUtils::CalculateMeteorLaunch(float targetXNorm, float targetYNorm, float startZ, int flightTicks,
                                      float& startXNorm, float& startYNorm, float& vxPerTick, float& vyPerTick,
                                      float& vzPerTick) {
    startXNorm = 1.5f;
    startYNorm = (1.5f - targetXNorm) * GameConfig::ViewRatio() + targetYNorm;
    const float n = static_cast<float>(flightTicks < 2 ? 1 : flightTicks);
    vxPerTick = (targetXNorm - startXNorm) / n;
    vyPerTick = (targetYNorm - startYNorm) / n;
    vzPerTick = -startZ / n;
}

// The larger component decides. Equal sizes fall through to the vertical choice, so no movement at
// all gives Front.
AnimDirectionType MathUtils::GetMoveDirection(float dx, float dy) {
    if (std::fabs(dx) > std::fabs(dy)) return dx >= 0.f ? AnimDirectionType::Right : AnimDirectionType::Left;
    return dy > 0.f ? AnimDirectionType::Back : AnimDirectionType::Front;
}

AnimDirectionType MathUtils::GetAnimAttackDirection(float fromX, float fromY, float toX, float toY) {
    return GetMoveDirection(toX - fromX, toY - fromY);
}

}  // namespace gv
