#pragma once
// Where orbs and spells leave the battle field and where the views anchor their muzzles: the orb
// crucibles beside the magic field, the sling's pylons and pocket, the crystal apex of the ice
// tower and of each target house, a lich's wand tip, a mage's staff tip and a melee monster's
// weapon edge. Input, the battle driver and the views share these numbers so that a shot visibly
// starts where the simulation starts it. Positions are reference pixels unless a name ends in Norm.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/core/MathTypes.h"

namespace gv {

struct MuzzleCalibration {
    static constexpr float LeftOrbCrucibleNormX = 0.09f;
    static constexpr float RightOrbCrucibleNormX = 0.91f;
    static constexpr float OrbCrucibleNormY = 0.115f;
    static constexpr float SlingLeftPylonX = 96.f;
    static constexpr float SlingRightPylonX = 384.f;
    static constexpr float SlingPylonY = 100.f;
    static constexpr float SlingRestY = 91.f;
    static constexpr float SlingMinPocketX = 108.f;
    static constexpr float SlingMaxPocketX = 372.f;
    static constexpr float SlingMinPocketY = 26.f;
    static constexpr float SlingMaxPocketY = 140.f;
    static constexpr float IceTowerApexOffsetYPx = 46.f;
    static constexpr float DebugRecordLifetimeSec = 2.5f;

    // One recent launch, kept for a short while so the driver can draw it while debugging aim.
    struct ShotDebugRecord {
        std::string Label;
        engine::Vec2 OriginWorld;
        engine::Vec2 DirectionNormalized;
        engine::Vec2 TargetWorld;
        bool HasTarget = false;
        float AngleDeg = 0.f;
        float ExpireUnscaledTime = 0.f;
        engine::Color Color;
    };

    // Off at start; nothing in the game switches it on.
    static inline bool DebugDraw = false;

    static constexpr float IceTowerApexOffsetNormY() { return IceTowerApexOffsetYPx / 800.f; }

    static constexpr engine::Vec2 GetOrbCrucibleOriginNorm(bool fromLeftWell) {
        return {fromLeftWell ? LeftOrbCrucibleNormX : RightOrbCrucibleNormX, OrbCrucibleNormY};
    }
    static engine::Vec2 GetOrbCrucibleOriginWorld(bool fromLeftWell);
    static constexpr float ClampSlingX(float worldX) { return std::clamp(worldX, SlingMinPocketX, SlingMaxPocketX); }
    static constexpr engine::Vec2 ClampSlingPocketWorld(engine::Vec2 worldPos) {
        return {ClampSlingX(worldPos.x), std::clamp(worldPos.y, SlingMinPocketY, SlingMaxPocketY)};
    }

    // Direction between two normalised points measured in pixels of the view, in [0, 360).
    static float ComputePixelAngleDeg(float fromNormX, float fromNormY, float toNormX, float toNormY);
    static engine::Vec2 GetIceTowerMuzzleOffsetWorld(float heightPx);
    static engine::Vec2 GetLichWandTipOffsetWorld(float widthPx, float heightPx, AnimDirectionType facing);
    static engine::Vec2 GetLichWandTipOffsetNorm(float widthDp, float heightDp, AnimDirectionType facing);
    static engine::Vec2 GetMageStaffTipOffsetWorld(float widthPx, float heightPx, bool flippedX);
    static engine::Vec2 GetMeleeWeaponEdgeWorldPos(float attackerWorldX, float attackerWorldY, float widthPx,
                                                   float heightPx, AnimDirectionType facing);
    // (0, f): the crystal's height above a target house's origin as a share of its drawn height.
    static engine::Vec2 GetTowerCrystalApexOffsetFraction(std::string_view textureKey);
    static engine::Color GetTowerCrystalGlowColor(std::string_view textureKey);

    // Debug records of recent shots, oldest first; empty while DebugDraw is off.
    static const std::vector<ShotDebugRecord>& ActiveDebugRecords();
    static void ClearDebugRecords();
    static void RecordShot(std::string_view label, engine::Vec2 originWorld, float angleDeg, engine::Color color,
                           std::optional<engine::Vec2> targetWorld = std::nullopt);
    static void PruneExpired(float nowUnscaledTime);

    // The debug picture of the records: origin dots, 90-pixel rays and target links, handed to
    // whatever draws debug shapes (the engine has no editor drawing of its own).
    struct GizmoSink {
        std::function<void(engine::Vec3 center, float radius, engine::Color color, bool solid)> Sphere;
        std::function<void(engine::Vec3 from, engine::Vec3 to, engine::Color color)> Line;
    };
    static void DrawGizmos(const GizmoSink& sink);

private:
    static constexpr std::size_t MaxDebugRecords = 48;
    static std::vector<ShotDebugRecord>& RecentRecords();
};

}  // namespace gv
