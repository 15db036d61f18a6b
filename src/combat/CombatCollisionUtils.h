#pragma once
// Hit-box tests shared by movers, melee, projectiles, hazards and the nav-grid bake.
// Positions are normalised (y up), sizes dp; the tests work in view pixels.
#include "core/RealSize.h"

namespace gv {

class BaseModel;

class CombatCollisionUtils {
public:
    // Broad square test on logical positions (strict).
    static bool SimpleBoxIntersect(const BaseModel* m1, const BaseModel* m2);
    // Hit boxes with their real-size records and flips; touching boxes overlap.
    static bool Intersect(const BaseModel* m1, const BaseModel* m2, float mult, bool useProjection);
    static bool IntersectRects(float x1Norm, float y1Norm, float w1Dp, float h1Dp, const RealSizeEntry* rs1,
                               bool flipX1, bool flipY1, float x2Norm, float y2Norm, float w2Dp, float h2Dp,
                               const RealSizeEntry* rs2, bool flipX2, bool flipY2, float mult);
    // Rotated boxes; only the second box is scaled by the factor.
    static bool RotatedIntersect(const BaseModel* m1, const BaseModel* m2, float mult);
    // Whether a shot on a straight course would hit a creep on its straight course
    // within maxSimTicks; the shot's predicted position on a hit.
    static bool CanBeShotPredictive(const BaseModel* creep, float creepSpeed, float creepAngleDeg,
                                    const BaseModel* shoot, float shootSpeed, float shootAngleDeg, float& hitXNorm,
                                    float& hitYNorm, int maxSimTicks);
};

}  // namespace gv
