/*
 * Answers whether two hit boxes overlap, now or on their future courses, leaving the box geometry
 * to MathUtils. Intersect reads position, size, flips and real-size records from two models and
 * goes through IntersectRects. RotatedIntersect falls back to Intersect when neither model is
 * turned, and CanBeShotPredictive moves two points tick by tick and calls IntersectRects along the
 * way. Nothing is stored between calls, and a null model gives false.
 */
#include "combat/CombatCollisionUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/CombatConstants.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/BaseModel.h"

namespace gv {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

}  // namespace

bool CombatCollisionUtils::SimpleBoxIntersect(const BaseModel* m1, const BaseModel* m2) {
    if (!m1 || !m2) return false;
    return MathUtils::BroadPhaseIntersect(m1->X, m1->Y, m1->WidthDp, m1->HeightDp, m2->X, m2->Y, m2->WidthDp,
                                          m2->HeightDp);
}

// Only reorders the arguments: MathUtils::Intersect wants both vertical flips after mult. Bools
// and floats convert to each other silently, so a swapped argument would still compile.
bool CombatCollisionUtils::IntersectRects(float x1Norm, float y1Norm, float w1Dp, float h1Dp,
                                          const RealSizeEntry* rs1, bool flipX1, bool flipY1, float x2Norm,
                                          float y2Norm, float w2Dp, float h2Dp, const RealSizeEntry* rs2, bool flipX2,
                                          bool flipY2, float mult) {
    return MathUtils::Intersect(x1Norm, y1Norm, w1Dp, h1Dp, rs1, flipX1, x2Norm, y2Norm, w2Dp, h2Dp, rs2, flipX2, mult,
                                flipY1, flipY2);
}

// useProjection changes only which position is read, render or logical; sizes, flips and records
// are the same either way.
bool CombatCollisionUtils::Intersect(const BaseModel* m1, const BaseModel* m2, float mult, bool useProjection) {
    if (!m1 || !m2) return false;
    const float x1 = useProjection ? m1->RenderXNorm() : m1->X;
    const float y1 = useProjection ? m1->RenderYNorm() : m1->Y;
    const float x2 = useProjection ? m2->RenderXNorm() : m2->X;
    const float y2 = useProjection ? m2->RenderYNorm() : m2->Y;
    return IntersectRects(x1, y1, m1->WidthDp, m1->HeightDp, &m1->RealSize, m1->FlipX, m1->FlipY, x2, y2, m2->WidthDp,
                          m2->HeightDp, &m2->RealSize, m2->FlipX, m2->FlipY, mult);
}

bool CombatCollisionUtils::RotatedIntersect(const BaseModel* m1, const BaseModel* m2, float mult) {
    if (!m1 || !m2) return false;
    if (MathUtils::IsAboutZero(m1->RotationDeg) && MathUtils::IsAboutZero(m2->RotationDeg))
        return Intersect(m1, m2, mult, false);
    const RealSizeEntry& a = m1->RealSize;
    const RealSizeEntry& b = m2->RealSize;
    // The record's offsets are fractions of the model's size, and a flip mirrors them. With a
    // width of 100 px and xcMod 0.1 the centre moves 10 px right, or 10 px left when flipped; the
    // vertical sign is the reverse, minus unless flipped.
    const float cx1 = m1->PixelX() + (m1->FlipX ? -1.f : 1.f) * m1->WidthPx() * a.xcMod;
    const float cy1 = m1->PixelY() + (m1->FlipY ? 1.f : -1.f) * m1->HeightPx() * a.ycMod;
    const float cx2 = m2->PixelX() + (m2->FlipX ? -1.f : 1.f) * m2->WidthPx() * b.xcMod;
    const float cy2 = m2->PixelY() + (m2->FlipY ? 1.f : -1.f) * m2->HeightPx() * b.ycMod;
    // With xS 0.5 and mult 0.8, a 100 px width counts as 50 px for the first model but 40 px for
    // the second.
    return MathUtils::RotatedIntersect(cx1, cy1, m1->WidthPx() * a.xS, m1->HeightPx() * a.yS, m1->RotationDeg, cx2, cy2,
                                       m2->WidthPx() * b.xS * mult, m2->HeightPx() * b.yS * mult, m2->RotationDeg);
}

bool CombatCollisionUtils::CanBeShotPredictive(const BaseModel* creep, float creepSpeed, float creepAngleDeg,
                                               const BaseModel* shoot, float shootSpeed, float shootAngleDeg,
                                               float& hitXNorm, float& hitYNorm, int maxSimTicks) {
    // Cleared before the checks, so the caller reads 0, 0 after every false result.
    hitXNorm = 0.f;
    hitYNorm = 0.f;
    if (!creep || !shoot || shootSpeed <= 0.000001f || maxSimTicks <= 0) return false;
    // The ratio scales the vertical part of both courses; applying it to one alone would change
    // how they move relative to each other.
    const float ratio = GameConfig::ViewRatio();
    const float shotDx = shootSpeed * std::cos(shootAngleDeg * kDegToRad);
    const float shotDy = shootSpeed * std::sin(shootAngleDeg * kDegToRad) * ratio;
    const float creepDx = creepSpeed * std::cos(creepAngleDeg * kDegToRad);
    const float creepDy = creepSpeed * std::sin(creepAngleDeg * kDegToRad) * ratio;
    float sx = shoot->X, sy = shoot->Y, cx = creep->X, cy = creep->Y;
    // The broad test's reach and the view's scale stay the same over the steps: the same sums as
    // MathUtils::BroadPhaseIntersect, worked out once.
    const float reach = (MaxOf(shoot->WidthDp, shoot->HeightDp) + MaxOf(creep->WidthDp, creep->HeightDp)) *
                        GameConfig::Msm() * 0.5f * 1.5f;
    const float viewWidth = GameConfig::ViewWidth(), viewHeight = GameConfig::ViewHeight();
    // Both points move before the test, so the first overlap tested is the one after a full tick,
    // not the starting positions.
    for (int t = 0; t < maxSimTicks; ++t) {
        sy += shotDy;
        // A shot that leaves the view ends the search, while exactly 0 or 1 still counts as
        // inside. Rising 0.02 a tick from 0.95, it passes 0.97 and 0.99 and gives up at 1.01.
        if (sy < 0.f || sy > 1.f) return false;
        sx += shotDx;
        if (sx < 0.f || sx > 1.f) return false;
        cx += creepDx;
        cy += creepDy;
        // The cheap distance check runs first, so the full box test is skipped for distant pairs.
        // With longer sides of 20 and 60 dp and Msm at 2, reach is (20 + 60) * 2 * 0.5 * 1.5 = 120
        // px on each axis.
        if (std::fabs(sx - cx) * viewWidth < reach && std::fabs(sy - cy) * viewHeight < reach &&
            IntersectRects(sx, sy, shoot->WidthDp, shoot->HeightDp, &shoot->RealSize, shoot->FlipX, shoot->FlipY, cx,
                           cy, creep->WidthDp, creep->HeightDp, &creep->RealSize, creep->FlipX, creep->FlipY,
                           CombatConstants::CollMultProjectileVsCreep)) {
            hitXNorm = sx;
            hitYNorm = sy;
            return true;
        }
    }
    return false;
}

}  // namespace gv
