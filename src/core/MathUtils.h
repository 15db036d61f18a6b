#pragma once
// Shared battle maths: the simulation's one random source, angles, distances,
// containment and overlap tests, meteor launch and animation facing.
// Positions are normalised (0..1, y up) unless a name says pixels; sizes are dp.
#include <cmath>
#include <cstdint>
#include <span>

#include "core/Enums.h"
#include "core/GameConfig.h"
#include "engine/core/MathTypes.h"

namespace gv {

struct RealSizeEntry;

// Small fast generator (xoshiro128**) seeded through SplitMix64.
class SimRandom {
public:
    explicit SimRandom(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [0, 1).
    float NextFloat();

private:
    uint32_t _s[4];
};

// std::fmax's result (the other value when one is NaN) without the library call it costs
// when NaNs must be honoured.
inline float MaxOf(float a, float b) { return (b > a || std::isnan(a)) ? b : a; }

class MathUtils {
public:
    // Random: every draw of the battle comes from this one shared source. Each 64-bit
    // seed gives its own sequence; one in int range gives the sequence it always gave.
    static void SetRandomSeed(int64_t seed);
    static void ResetRandom();
    static int RandomInt(int maxExclusive);
    static int RandomRange(int minInclusive, int maxExclusive);
    static float RandomFloat();
    static float RandomRange(float min, float max);
    static bool RandomBool(float probability);

    // Angles (degrees, counter-clockwise from +x) and distances.
    static float CalculateAngle(float x1, float y1, float x2, float y2);
    static float NormalizeAngle(float angleDeg);
    static float DistanceSq(float x1, float y1, float x2, float y2);
    static float Distance(float x1, float y1, float x2, float y2);
    static float DistancePixelsFromNorm(float x1Norm, float y1Norm, float x2Norm, float y2Norm);
    static bool IsInRangeCircle(float cx, float cy, float px, float py, float radius);
    // The whole line counts, not only the segment; a horizontal line gives false and hitX = x1.
    static bool LineIntersectHorizontal(float x1, float y1, float x2, float y2, float targetY, float& hitX);
    static void ClampNormalizedPosition(float& x, float& y, float minX, float maxX, float minY, float maxY);

    // Containment and overlap.
    static bool ContainsPoint(std::span<const engine::Vec2> polygon, engine::Vec2 point);
    static bool ContainsPoint(std::span<const float> xs, std::span<const float> ys, float x, float y);
    static bool SimpleBoxIntersect(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);
    // Inline so that loops stepping one pair forward keep the reach out of the loop.
    static bool BroadPhaseIntersect(float x1Norm, float y1Norm, float w1Dp, float h1Dp, float x2Norm, float y2Norm,
                                    float w2Dp, float h2Dp) {
        const float r = (MaxOf(w1Dp, h1Dp) + MaxOf(w2Dp, h2Dp)) * GameConfig::Msm() * 0.5f * 1.5f;
        return std::fabs(x1Norm - x2Norm) * GameConfig::ViewWidth() < r &&
               std::fabs(y1Norm - y2Norm) * GameConfig::ViewHeight() < r;
    }
    // Hit boxes of two sprites; touching boxes overlap. Null records count as the default.
    static bool Intersect(float x1Norm, float y1Norm, float w1Dp, float h1Dp, const RealSizeEntry* rs1, bool flipX1,
                          float x2Norm, float y2Norm, float w2Dp, float h2Dp, const RealSizeEntry* rs2, bool flipX2,
                          float mult, bool flipY1, bool flipY2);
    // Rotated boxes by centre, full size and rotation; touching boxes do not overlap.
    static bool RotatedIntersect(float cx1, float cy1, float w1, float h1, float rot1Deg, float cx2, float cy2, float w2,
                                 float h2, float rot2Deg);

    // Launch and facing.
    static void CalculateMeteorLaunch(float targetXNorm, float targetYNorm, float startZ, int flightTicks,
                                      float& startXNorm, float& startYNorm, float& vxPerTick, float& vyPerTick,
                                      float& vzPerTick);
    static AnimDirectionType GetMoveDirection(float dx, float dy);
    static AnimDirectionType GetAnimAttackDirection(float fromX, float fromY, float toX, float toY);

    // Only an exact or denormal zero counts.
    static bool IsAboutZero(float v);

private:
    static SimRandom& Source();
};

}  // namespace gv
