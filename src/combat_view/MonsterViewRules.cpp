/*
 * Turns a creep's archetype, facing, attack index and phase into drawing numbers, keeping no state
 * between calls. MonsterView advances the phase by JuicePhaseSpeed on each animation tick, passes
 * it to ComputeJuice and adds the resulting offsets to those of ComputeBodyPlacement. Large clips
 * get a canvas boost and, by default, weaker motion than small ones, whose placement stays
 * neutral; the whisp motion is the same for both. A calibration can override the boosts, the
 * anchors and the strength of a large clip's attack.
 */
#include "combat_view/MonsterViewRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Numeric.h"
#include "data/MonsterAnimCalibrationSO.h"

namespace gv {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

struct BoostRow {
    std::string_view key;
    float walk;
    float hit;
};

// Large clips are drawn on canvases bigger than the creep's box; these scale the drawn size back.
constexpr BoostRow BoostTable[] = {
    {"fly_v", 1.42f, 1.42f},  {"fly_a", 1.45f, 1.45f},   {"fly_h", 1.4f, 1.4f},     {"simple_v", 1.f, 1.64f},
    {"orc_h", 1.f, 1.15f},    {"heavy_v", 1.f, 1.79f},   {"heavy_a", 1.f, 1.74f},   {"heavy_h", 1.f, 1.62f},
    {"mage_v", 1.f, 1.52f},   {"mage_a", 1.f, 1.98f},    {"mage_h", 1.f, 1.82f},    {"scorpion_a", 1.f, 1.72f},
};

bool IsSide(AnimDirectionType d) { return d == AnimDirectionType::Left || d == AnimDirectionType::Right; }

}  // namespace

// An unknown key leaves both boosts at 1. Each calibration value counts by itself: for orc_h, a
// hit boost of 1.3 with a walk boost of 0 gives walk 1 and hit 1.3.
MonsterCanvasBoosts MonsterViewRules::CanvasBoostsForKey(std::string_view key,
                                                         const MonsterAnimCalibrationEntry* calibration) {
    MonsterCanvasBoosts boosts;
    for (const auto& row : BoostTable) {
        if (row.key != key) continue;
        boosts = {row.walk, row.hit};
        break;
    }
    if (calibration && calibration->enabled) {
        if (calibration->walkCanvasBoost > 0.f) boosts.walk = calibration->walkCanvasBoost;
        if (calibration->hitCanvasBoost > 0.f) boosts.hit = calibration->hitCanvasBoost;
    }
    return boosts;
}

int MonsterViewRules::FrameTicks(float slowFactor, int baseTicks) {
    // A factor below 1 can't speed the clip up: 0.5 counts as 1, while 1.3 on 4 base ticks gives
    // 5.2, so 5.
    const double slow = std::max(static_cast<double>(slowFactor), 1.0);
    return std::max(SafeRoundToInt(slow * baseTicks), 1);
}

int MonsterViewRules::AttackFrameForSimIndex(int simIndex, int clipFrames) {
    // A 16-frame clip matches the simulation one to one, so its index passes through unclamped,
    // even when negative. An 8-frame clip shows frame 2 at index 5 (2.5 rounded down).
    if (clipFrames <= 0 || clipFrames == 16) return simIndex;
    const int frame = SafeFloorToInt(static_cast<double>(simIndex) / 16.0 * clipFrames);
    return std::clamp(frame, 0, clipFrames - 1);
}

int MonsterViewRules::Pose2x2(AnimDirectionType direction, bool attacking, int simIndex, int poses) {
    int pose = 0;
    // While attacking, indices 0 to 5 still show the facing pose; the attack pose begins at 6. A
    // sheet that lacks the wanted pose falls back to a lower one, in the end to 0.
    if (attacking && (simIndex < 0 || simIndex > 5) && poses >= 4) pose = 3;
    else if (IsSide(direction)) pose = poses < 2 ? 0 : 1;
    else if (direction == AnimDirectionType::Back) pose = poses < 3 ? 0 : 2;
    return std::clamp(pose, 0, std::max(poses - 1, 0));
}

// Radians per tick: at 0.17 a full sine cycle takes about 37 ticks, and a slow cuts the step to
// 0.0935.
float MonsterViewRules::JuicePhaseSpeed(MonsterArchetype archetype, bool slowed) {
    const float speed = archetype == MonsterArchetype::Fly ? 0.2f : archetype == MonsterArchetype::Heavy ? 0.12f : 0.17f;
    return (slowed ? 0.55f : 1.f) * speed;
}

engine::Vec2 MonsterViewRules::DirectionVector(AnimDirectionType direction) {
    switch (direction) {
        case AnimDirectionType::Back: return {0.f, 1.f};
        case AnimDirectionType::Left: return {-1.f, 0.f};
        case AnimDirectionType::Right: return {1.f, 0.f};
        default: return {0.f, -1.f};
    }
}

// The first matching branch wins: whisp, Mage, Fly, then the attack lunge and the walking hop for
// the rest. Fields a branch doesn't set keep their neutral defaults.
MonsterJuice MonsterViewRules::ComputeJuice(const MonsterJuiceInput& in) {
    MonsterJuice j;
    const float p = in.phase;
    if (in.whisp || in.archetype == MonsterArchetype::Whisp) {
        const float s = std::sin(0.9f * p);
        j.offsetX = 2.5f * std::cos(0.55f * p);
        j.offsetY = 4.5f * s;
        j.scale = 1.f + 0.03f * s;
        j.shadowHeight = 0.5f + 0.5f * s;
        return j;
    }
    if (in.archetype == MonsterArchetype::Mage) {
        const float k = in.large ? 0.25f : 1.f;
        const float a = std::sin(0.65f * p);
        j.offsetY = 5.f * a * k;
        j.tiltDeg = 2.5f * std::cos(0.45f * p) * k;
        j.shadowHeight = std::clamp((in.large ? 0.5f : 1.f) * 0.7f * (0.5f + 0.5f * a), 0.f, 1.f);
        if (in.attacking && in.simIndex >= 0) {
            // Half a sine wave over indices 0 to 15, so the extra lift starts and ends at zero and
            // peaks midway.
            const float o = std::sin(std::min(static_cast<float>(in.simIndex) / 15.f, 1.f) * Pi);
            j.offsetY += 6.5f * o * k;
            j.scale = 1.f + 0.06f * o * k;
        }
        return j;
    }
    if (in.archetype == MonsterArchetype::Fly) {
        const float k = in.large ? 0.25f : 1.f;
        const float s = std::sin(0.95f * p);
        const float c = std::cos(0.95f * p);
        const float lean =
            in.facing == AnimDirectionType::Left ? 6.f : in.facing == AnimDirectionType::Right ? -6.f : 0.f;
        j.offsetY = 7.5f * s * k;
        j.tiltDeg = (3.5f * c + lean) * k;
        j.scale = 1.f + 0.025f * std::abs(s) * k;
        j.shadowHeight = (in.large ? 0.5f : 1.f) * (0.5f + 0.5f * s);
        return j;
    }
    const bool heavy = in.archetype == MonsterArchetype::Heavy;
    if (in.attacking && in.simIndex >= 0) {
        float g = 1.f;
        // Zero is a valid calibration that switches the lunge off through the return below; only a
        // negative value falls back to 0.25.
        if (in.large) g = in.attackJuiceScale >= 0.f ? in.attackJuiceScale : 0.25f;
        if (g <= 0.0001f) return j;
        const engine::Vec2 dir = DirectionVector(in.facing);
        const float m = g * (heavy ? 8.5f : 6.5f);
        const bool left = in.facing == AnimDirectionType::Left;
        const float i = static_cast<float>(in.simIndex);
        // Up to index 9 the body draws back, then it lunges. For a small Simple creep facing
        // right, offsetX is about -3.6 at index 9, 1.7 at 10 and 6.5 from 15 on, where the min
        // holds it.
        if (in.simIndex <= 9) {
            const float e = std::sin(i / 9.f * Pi / 2.f);
            j.offsetX = -0.55f * m * e * dir.x;
            j.offsetY = 2.5f * g * e - 0.45f * m * e * dir.y;
            j.tiltDeg = g * e * (left ? -8.f : 8.f);
        } else {
            const float f = std::sin(std::min((i - 9.f) / 6.f, 1.f) * Pi / 2.f);
            j.offsetX = m * f * dir.x;
            j.offsetY = 0.85f * m * f * dir.y + 3.5f * g * f;
            j.tiltDeg = g * f * (left ? 9.f : -9.f);
            j.scale = 1.f + 0.065f * g * f;
            j.shadowHeight = 0.45f * g * f;
        }
        return j;
    }
    const float k = in.large ? 0.15f : 1.f;
    const float s = std::sin(p);
    const float amp = (heavy ? 3.5f : 5.5f) * k;
    // The absolute value gives two hops per cycle, while the signed tilt below leans to one side
    // on the first and to the other on the second.
    j.offsetY = std::abs(s) * amp;
    j.tiltDeg = s * amp;
    j.scale = 1.f + 0.03f * std::abs(s) * k;
    j.shadowHeight = 0.65f * std::abs(s) * k;
    return j;
}

MonsterBodyPlacement MonsterViewRules::ComputeBodyPlacement(const MonsterBodyPlacementInput& in) {
    MonsterBodyPlacement out;
    if (!in.large) return out;
    const float b = in.attacking ? in.boosts.hit : in.boosts.walk;
    out.boost = b;
    const auto* cal = in.calibration;
    float foot = 0.46f;
    if (in.attacking && cal && cal->hitFootAnchorY >= 0.f) foot = cal->hitFootAnchorY;
    float lift = 0.f;
    // Enlarging the picture about its centre would push the feet down, so the body is raised by
    // the same amount: a boost of 1.79 at height 64 with foot 0.46 lifts it about 23.3. Fly gets
    // no lift.
    if (b > 1.001f && in.archetype != MonsterArchetype::Fly) lift = (b - 1.f) * foot * in.logicalHeight;
    float ax = 0.f;
    float ay = 0.f;
    if (cal) {
        // Attacks use both anchor offsets, side walks only the horizontal one, and front or back
        // walks none.
        if (in.attacking) {
            ax = cal->hitAnchorOffsetX;
            ay = cal->hitAnchorOffsetY;
        } else if (IsSide(in.facing)) {
            ax = cal->walkAnchorOffsetX;
        }
    }
    // Anchors are fractions of the logical box, so they grow with the boost. Mirroring reverses
    // only the horizontal one.
    float dx = std::abs(ax) > 0.0001f ? b * ax * in.logicalWidth : 0.f;
    if (in.mirrored) dx = -dx;
    const float dy = std::abs(ay) > 0.0001f ? b * ay * in.logicalHeight : 0.f;
    out.localX = dx;
    out.localY = dy + lift;
    return out;
}

engine::Vec2 MonsterViewRules::MeleeEdgeOffset(AnimDirectionType direction, float w, float h) {
    switch (direction) {
        case AnimDirectionType::Back: return {0.f, 0.38f * h};
        case AnimDirectionType::Left: return {-0.44f * w, 0.f};
        case AnimDirectionType::Right: return {0.44f * w, 0.f};
        default: return {0.f, -0.38f * h};
    }
}

float MonsterViewRules::CrownSide(float logicalWidth, BossAuraTier tier) {
    // A width of 64 gives 28.16 for Aura2; 40 without it gives 15.2, raised to 20.
    return std::clamp(logicalWidth * (tier == BossAuraTier::Aura2 ? 0.44f : 0.38f), 20.f, 44.f);
}

}  // namespace gv
