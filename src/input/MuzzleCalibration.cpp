/*
 * Supplies the points where shots, orbs and blows begin, as offsets scaled by a figure's width and
 * height or as fixed positions, together with tower glow colours. It also keeps one program-wide
 * list of recent shots for debugging. RecordShot adds to that list and DrawGizmos draws it; both
 * first remove expired records, and both do nothing while DebugDraw is off.
 */
#include "input/MuzzleCalibration.h"

#include <cmath>

#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "engine/core/Time.h"

namespace gv {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

engine::Vec2 MuzzleCalibration::GetOrbCrucibleOriginWorld(bool fromLeftWell) {
    const engine::Vec2 norm = GetOrbCrucibleOriginNorm(fromLeftWell);
    return {norm.x * 480.f, norm.y * 800.f};
}

// Normalised units are not square, so each axis is scaled to pixels first: on a 480 x 800 view a
// step of 0.1 by 0.1 is 48 by 80 and points at about 59 degrees, not 45.
float MuzzleCalibration::ComputePixelAngleDeg(float fromNormX, float fromNormY, float toNormX, float toNormY) {
    return MathUtils::CalculateAngle(0.f, 0.f, (toNormX - fromNormX) * GameConfig::ViewWidth(),
                                     (toNormY - fromNormY) * GameConfig::ViewHeight());
}

engine::Vec2 MuzzleCalibration::GetIceTowerMuzzleOffsetWorld(float heightPx) {
    // The floor applies below a height of about 89: a height of 50 gives 18 and is raised to 32,
    // while 100 gives 36.
    return {0.f, std::max(0.36f * heightPx, 32.f)};
}

engine::Vec2 MuzzleCalibration::GetLichWandTipOffsetWorld(float widthPx, float heightPx, AnimDirectionType facing) {
    switch (facing) {
        case AnimDirectionType::Back: return {0.24f * widthPx, 0.16f * heightPx};
        case AnimDirectionType::Left: return {-0.40f * widthPx, 0.03f * heightPx};
        case AnimDirectionType::Right: return {0.40f * widthPx, 0.03f * heightPx};
        default: return {0.36f * widthPx, 0.f};
    }
}

engine::Vec2 MuzzleCalibration::GetLichWandTipOffsetNorm(float widthDp, float heightDp, AnimDirectionType facing) {
    const engine::Vec2 px =
        GetLichWandTipOffsetWorld(widthDp * GameConfig::Msm(), heightDp * GameConfig::Msm(), facing);
    return {px.x / GameConfig::ViewWidth(), px.y / GameConfig::ViewHeight()};
}

engine::Vec2 MuzzleCalibration::GetMageStaffTipOffsetWorld(float widthPx, float heightPx, bool flippedX) {
    const float x = 0.42f * widthPx;
    return {flippedX ? -x : x, 0.04f * heightPx};
}

// Returns a position with the attacker's own already added, unlike the offset methods above.
// Facings not listed take the default, below the attacker.
engine::Vec2 MuzzleCalibration::GetMeleeWeaponEdgeWorldPos(float attackerWorldX, float attackerWorldY, float widthPx,
                                                           float heightPx, AnimDirectionType facing) {
    switch (facing) {
        case AnimDirectionType::Back: return {attackerWorldX, attackerWorldY + 0.38f * heightPx};
        case AnimDirectionType::Left: return {attackerWorldX - 0.44f * widthPx, attackerWorldY};
        case AnimDirectionType::Right: return {attackerWorldX + 0.44f * widthPx, attackerWorldY};
        default: return {attackerWorldX, attackerWorldY - 0.38f * heightPx};
    }
}

engine::Vec2 MuzzleCalibration::GetTowerCrystalApexOffsetFraction(std::string_view key) {
    // Keys are matched whole, so a name that merely begins like a listed one keeps this value.
    float f = 0.34f;
    if (key.empty()) f = 0.30f;
    else if (key == "h_tower") f = 0.37f;
    else if (key == "a_tower_big") f = 0.38f;
    else if (key == "a_tower_small") f = 0.35f;
    else if (key == "v_tower") f = 0.31f;
    else if (key == "v_tower_small") f = 0.30f;
    else if (key == "ch_f_smithy_tower") f = 0.33f;
    else if (key == "ch_i_tower") f = 0.36f;
    return {0.f, f};
}

// Goes by prefix, and no two of these prefixes can match the same key, so their order does not
// matter. h_tower matches none and takes the last colour.
engine::Color MuzzleCalibration::GetTowerCrystalGlowColor(std::string_view key) {
    if (StartsWith(key, "ch_i")) return {0.38f, 0.94f, 1.f, 1.f};
    if (StartsWith(key, "ch_f")) return {1.f, 0.56f, 0.16f, 1.f};
    if (StartsWith(key, "a_")) return {0.32f, 0.92f, 1.f, 1.f};
    if (StartsWith(key, "v_")) return {1.f, 0.8f, 0.28f, 1.f};
    return {0.28f, 0.9f, 1.f, 1.f};
}

std::vector<MuzzleCalibration::ShotDebugRecord>& MuzzleCalibration::RecentRecords() {
    static std::vector<ShotDebugRecord> records = [] {
        std::vector<ShotDebugRecord> list;
        list.reserve(MaxDebugRecords);
        return list;
    }();
    return records;
}

// Hands out the live list, so a later RecordShot or DrawGizmos can change it under the caller.
const std::vector<MuzzleCalibration::ShotDebugRecord>& MuzzleCalibration::ActiveDebugRecords() {
    return RecentRecords();
}

void MuzzleCalibration::ClearDebugRecords() { RecentRecords().clear(); }

void MuzzleCalibration::PruneExpired(float now) {
    auto& records = RecentRecords();
    // Walking backwards keeps the erase from skipping entries: it shifts only those already
    // checked.
    for (std::size_t i = records.size(); i-- > 0;) {
        if (records[i].ExpireUnscaledTime <= now) records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void MuzzleCalibration::RecordShot(std::string_view label, engine::Vec2 originWorld, float angleDeg,
                                   engine::Color color, std::optional<engine::Vec2> targetWorld) {
    if (!DebugDraw) return;
    const float now = engine::Time::UnscaledTime();
    // Expired records go first, so that a full list gives up a live one only when it must; the
    // front is the oldest because records are appended.
    PruneExpired(now);
    auto& records = RecentRecords();
    if (records.size() >= MaxDebugRecords) records.erase(records.begin());
    const float rad = angleDeg * 0.017453292f;
    ShotDebugRecord record;
    record.Label = std::string(label);
    record.OriginWorld = originWorld;
    record.DirectionNormalized = {std::cos(rad), std::sin(rad)};
    record.TargetWorld = targetWorld.value_or(engine::Vec2{});
    // Needed because TargetWorld holds a plain default when no target was given.
    record.HasTarget = targetWorld.has_value();
    record.AngleDeg = MathUtils::NormalizeAngle(angleDeg);
    record.ExpireUnscaledTime = now + DebugRecordLifetimeSec;
    record.Color = color;
    records.push_back(std::move(record));
}

void MuzzleCalibration::DrawGizmos(const GizmoSink& sink) {
    if (!DebugDraw) return;
    PruneExpired(engine::Time::UnscaledTime());
    constexpr engine::Color originColor{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
    constexpr engine::Color targetColor{0.2f, 1.f, 0.85f, 0.85f};
    for (const auto& r : RecentRecords()) {
        const engine::Vec3 origin{r.OriginWorld, 0.f};
        // Either callback may be left empty; the other is still used.
        if (sink.Sphere) sink.Sphere(origin, 4.5f, originColor, true);
        if (sink.Line) sink.Line(origin, engine::Vec3{r.OriginWorld + r.DirectionNormalized * 90.f, 0.f}, r.Color);
        if (!r.HasTarget) continue;
        const engine::Vec3 target{r.TargetWorld, 0.f};
        if (sink.Line) sink.Line(origin, target, targetColor);
        if (sink.Sphere) sink.Sphere(target, 6.f, targetColor, false);
    }
}

}  // namespace gv
