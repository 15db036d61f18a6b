/*
 * Keeps the state of a glowing string held at two anchors: where its pocket is, how tense it is,
 * where the shot aims and how strongly it pulses. The pull methods write that state from the
 * touch, and a release turns the held tension into a starting velocity. StepTick then lets a
 * damped spring carry the pocket back to the midpoint, fades the pulse and has the drawing rebuilt
 * from the result. One anchor light follows the pocket while the string is visible; its handle is
 * given back on hide, disable and destroy.
 */
#include "vfx/GlintvaneStringVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Numeric.h"
#include "engine/render/MeshRenderer.h"
#include "input/MuzzleCalibration.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kRestLineY = GlintvaneStringVFX::DefaultAnchorY;  // pull limits use the fixed rest line
constexpr float kDt = VfxMeshUtility::FixedStepDelta;
constexpr float kPulseDecayPerTick = 0.06333333f;  // 3.8 per second
// At this rate a full change from 0 to 1 takes 14 ticks.
constexpr float kTensionFollowPerTick = 0.075f;

Vec2 NormalizedOrZero(Vec2 v) {
    const float len = v.Length();
    return len > 0.f ? v / len : Vec2{};
}

struct SlingRow {
    Color base, accent, core;
};

SlingRow SlingRowFor(int schoolId) {
    switch (schoolId) {
        case 2: return {{0.173f, 0.902f, 1.f}, {0.78f, 0.97f, 1.f}, {0.76f, 0.96f, 1.f}};
        case 3: return {{0.659f, 0.333f, 0.969f}, {0.55f, 0.92f, 1.f}, {0.9f, 0.78f, 1.f}};
        default: return {{1.f, 0.416f, 0.102f}, {1.f, 0.86f, 0.44f}, {1.f, 0.87f, 0.56f}};
    }
}

}  // namespace

Color GlintvaneStringVFX::GetSlingBaseColor(int schoolId) { return SlingRowFor(schoolId).base; }
Color GlintvaneStringVFX::GetSlingMoteAccentColor(int schoolId) { return SlingRowFor(schoolId).accent; }

Color GlintvaneStringVFX::GetSlingOuterHdrColor(int schoolId, float multiplier) {
    const Color c = SlingRowFor(schoolId).base;
    return {c.r * multiplier, c.g * multiplier, c.b * multiplier, 1.f};
}

Color GlintvaneStringVFX::GetSlingCoreHdrColor(int schoolId, float multiplier) {
    const Color c = SlingRowFor(schoolId).core;
    return {c.r * multiplier, c.g * multiplier, c.b * multiplier, 1.f};
}

// The pocket stays 12 px inside both anchors and may drop further than it may rise. With the
// default anchors and a limit of 76, x runs from 108 to 372 and y from 15 to 140.4.
Vec2 GlintvaneStringVFX::ClampPullPocket(Vec2 touch, Vec2 leftAnchor, Vec2 rightAnchor, float maxPullDistance) {
    const float minX = leftAnchor.x + 12.f;
    // std::clamp needs a low bound that is not above the high one, so anchors less than 24 px
    // apart collapse the range to minX.
    const float maxX = std::max(rightAnchor.x - 12.f, minX);
    return {std::clamp(touch.x, minX, maxX),
            std::clamp(touch.y, kRestLineY - maxPullDistance, kRestLineY + 0.65f * maxPullDistance)};
}

Vec2 GlintvaneStringVFX::RestSeekingAim(Vec2 pocket, Vec2 rest) {
    const float dx = rest.x - pocket.x;
    float dy = rest.y - pocket.y;
    if (dy < 8.f) dy = std::fabs(dy) + 24.f;  // a pocket at or above the rest line still aims upward
    return NormalizedOrZero({dx, dy});
}

// Height counts in full and sideways offset at 15 %. With a limit of 76, a pocket 38 px below the
// rest line and 40 px to the side gives (38 + 6) / 76, about 0.58.
float GlintvaneStringVFX::PullTension(Vec2 pocket, Vec2 rest, float maxPullDistance) {
    return std::clamp((std::fabs(pocket.y - kRestLineY) + 0.15f * std::fabs(pocket.x - rest.x)) /
                          std::max(maxPullDistance, 1.f),
                      0.f, 1.f);
}

// A weak pull still counts as 0.35, so the speed runs from 351 to 520.
float GlintvaneStringVFX::ReleaseSpeed(float tension) {
    return 260.f * (1.f + std::clamp(std::max(tension, 0.35f), 0.f, 1.f));
}

void GlintvaneStringVFX::SpringStep(Vec2& pocket, Vec2& velocity, Vec2 rest, float stiffness, float damping) {
    const Vec2 displacement = pocket - rest;
    const float displacementSqBefore = displacement.SqrLength();
    const Vec2 acceleration = displacement * -stiffness - velocity * damping;
    velocity += acceleration * kDt;
    pocket += velocity * kDt;
    // Displacement is taken before the step and speed after it; both must be small, so a pocket
    // that merely passes through rest at speed is not stopped.
    if (displacementSqBefore < 0.08f && velocity.SqrLength() < 1.5f) {
        pocket = rest;
        velocity = {};
    }
}

// The pulse is added outside the clamp and can widen the ribbon past maxHalf. With halves 8.5 and
// 13, tension 0.5, mana 0.4 and pulse 1, w is 0.525 and the result about 13.36.
float GlintvaneStringVFX::RibbonHalfWidth(float baseHalf, float maxHalf, float tension, float manaRatio, float pulse) {
    const float w = std::clamp(0.85f * tension + 0.25f * manaRatio, 0.f, 1.f);
    return baseHalf + (maxHalf - baseHalf) * w + 2.5f * pulse;
}

// The sine is zero at both ends of the string, so the swelling, 16 % at full tension, peaks at s =
// 0.5.
float GlintvaneStringVFX::RibbonLocalHalfWidth(float halfWidth, float tension, float s) {
    return halfWidth * (1.f + 0.16f * tension * std::sin(std::numbers::pi_v<float> * s));
}

int GlintvaneStringVFX::AimDotCount(float tension) {
    const float n = RoundHalfEven(7.f + 11.f * std::clamp(tension, 0.f, 1.f));
    return std::clamp(static_cast<int>(n), 6, MaxAimDots);
}

// Many motes are dimmed: 62 give 0.78, and from 100 on the value stays at 0.56.
float GlintvaneStringVFX::MoteBrightness(int drawnMotes) {
    if (drawnMotes <= 24) return 1.f;
    return 1.f - 0.44f * std::clamp(static_cast<float>(drawnMotes - 24) / 76.f, 0.f, 1.f);
}

// Solves (left + 2c + right) / 4 = pocket for c. Anchors at y 91 and a pocket at y 51 put the
// control point at y 11.
Vec2 GlintvaneStringVFX::ControlPoint(Vec2 left, Vec2 pocket, Vec2 right) {
    // Passes the curve through the pocket at t = 0.5.
    return pocket * 2.f - (left + right) * 0.5f;
}

Vec2 GlintvaneStringVFX::EvalQuadraticBezier(Vec2 p0, Vec2 c, Vec2 p1, float t) {
    const float u = 1.f - t;
    return p0 * (u * u) + c * (2.f * t * u) + p1 * (t * t);
}

Vec2 GlintvaneStringVFX::EvalQuadraticBezierTangent(Vec2 p0, Vec2 c, Vec2 p1, float t) {
    return (c - p0) * (2.f * (1.f - t)) + (p1 - c) * (2.f * t);
}

Vec2 GlintvaneStringVFX::GetAimDirection() const {
    if (_aimDirection.SqrLength() <= 0.0001f) return {0.f, 1.f};
    return NormalizedOrZero(_aimDirection);
}

float GlintvaneStringVFX::GetAimAngleDeg() const {
    const Vec2 d = GetAimDirection();
    return std::atan2(d.y, d.x) * 180.f / std::numbers::pi_v<float>;
}

void GlintvaneStringVFX::Awake() { EnsureSetup(); }

void GlintvaneStringVFX::OnDisable() { ReturnAnchorLight(); }

void GlintvaneStringVFX::OnDestroy() {
    ReturnAnchorLight();
    DestroyDrawing();
}

void GlintvaneStringVFX::FixedUpdate() {
    if (autoStepInFixedStep) StepTick();
}

void GlintvaneStringVFX::SetPylonAnchors(Vec2 leftAnchorWorld, Vec2 rightAnchorWorld) {
    _leftAnchor = leftAnchorWorld;
    _rightAnchor = rightAnchorWorld;
    _restMidpoint = (leftAnchorWorld + rightAnchorWorld) * 0.5f;
    // A string at rest moves with its anchors at once; one still swinging is left to the spring,
    // which now pulls towards the new midpoint.
    if (!_pulling && _pocketVelocity.SqrLength() < 0.01f) _pocket = _restMidpoint;
}

void GlintvaneStringVFX::SetVisible(bool visible) {
    EnsureSetup();
    _visible = visible;
    if (!visible) ReturnAnchorLight();
    RefreshMaterialProperties();
    RebuildRibbon();
    RebuildMotes();
    RebuildAimPreview();
}

void GlintvaneStringVFX::StepTick() {
    EnsureSetup();
    // While hidden the string is frozen: spring, pulse and scroll resume where they stopped.
    if (!_visible) return;
    if (!_pulling) {
        SpringStep(_pocket, _pocketVelocity, _restMidpoint, springStiffness, springDamping);
        const float target = std::clamp((_pocket - _restMidpoint).Length() / maxPullDistancePx, 0.f, 1.f);
        const float delta = target - _tension;
        // Limits the change to one step per tick: from 1 towards 0.5 the first value is 0.925.
        // Within one step it lands exactly on the target, so it cannot jitter around it.
        _tension = std::fabs(delta) <= kTensionFollowPerTick ? target
                                                             : _tension + std::copysign(kTensionFollowPerTick, delta);
    }
    _pulsePhase = std::max(_pulsePhase - kPulseDecayPerTick, 0.f);
    _aimScrollPhase = std::fmod(_aimScrollPhase + aimScrollSpeed / 60.f, 1.f);
    // fmod keeps the sign of its first argument, so a negative scroll speed needs this wrap to
    // stay between 0 and 1.
    if (_aimScrollPhase < 0.f) _aimScrollPhase += 1.f;
    SlideMotes();
    RefreshMaterialProperties();
    RebuildRibbon();
    RebuildAimPreview();
    RebuildMotes();
    UpdateAnchorLight();
}

void GlintvaneStringVFX::SetMana(int availableMana, int maxMana) {
    EnsureSetup();
    const int oldAvailable = _availableMana;
    // The maximum is settled first because both the buffer size and the clamp on available mana
    // depend on it. A rise from 10 to 14 then calls SeedMotes(10, 14); a drop seeds nothing.
    _maxMana = std::clamp(maxMana, 1, MaxMoteCapacity);
    if (_moteCapacity < _maxMana) GrowMoteBuffers(_maxMana);
    _availableMana = std::clamp(availableMana, 0, _maxMana);
    if (_availableMana > oldAvailable) SeedMotes(oldAvailable, _availableMana);
    RefreshMaterialProperties();
}

void GlintvaneStringVFX::SetSchool(int magicSchoolId) {
    EnsureSetup();
    // The stored id is held to 1, 2 or 3, whatever is passed in.
    _schoolId = magicSchoolId > 3 ? 3 : (magicSchoolId < 2 ? 1 : magicSchoolId);
    RefreshMaterialProperties();
    UpdateAnchorLight();
}

void GlintvaneStringVFX::TriggerPylonPulse(bool isRightSide) {
    // Taking the larger value keeps a fresh release pulse of 1 from being cut down to 0.85.
    _pulsePhase = std::max(_pulsePhase, 0.85f);
    if (CombatLightingManager* lights = CombatLightingManager::Active())
        lights->AcquireLight(isRightSide ? _rightAnchor : _leftAnchor, VfxMeshUtility::GetSchoolHdrColor(_schoolId, 1.f, 1.f),
                             115.f, 1.35f, 0.26f, 0.25f);
}

void GlintvaneStringVFX::BeginPull(Vec2 touchWorldPos) {
    EnsureSetup();
    _pulling = true;
    _aimShown = true;
    // The spring is not stepped during a pull, so a velocity left over here would come back after
    // CancelPull.
    _pocketVelocity = {};
    UpdatePull(touchWorldPos, {0.f, 1.f});
}

void GlintvaneStringVFX::UpdatePull(Vec2 touchWorldPos, Vec2 aimDirectionWorld) {
    EnsureSetup();
    _pulling = true;
    _aimShown = true;
    // The clamped pocket must be set first: the fallback aim and the tension are measured from it,
    // not from the raw touch.
    _pocket = ClampPullPocket(touchWorldPos, _leftAnchor, _rightAnchor, maxPullDistancePx);
    _aimDirection = aimDirectionWorld.SqrLength() > 0.0001f ? NormalizedOrZero(aimDirectionWorld)
                                                            : RestSeekingAim(_pocket, _restMidpoint);
    _tension = PullTension(_pocket, _restMidpoint, maxPullDistancePx);
    RefreshMaterialProperties();
}

// Unlike UpdatePull, this takes the tension from the caller, allows the same distance above and
// below the rest line, and aims straight up when no direction is given.
void GlintvaneStringVFX::UpdateAimPreview(Vec2 originWorld, Vec2 aimDirectionWorld, float tension01) {
    EnsureSetup();
    _pulling = true;
    _aimShown = true;
    _pocket = {MuzzleCalibration::ClampSlingX(originWorld.x),
               std::clamp(originWorld.y, kRestLineY - maxPullDistancePx, kRestLineY + maxPullDistancePx)};
    _aimDirection = aimDirectionWorld.SqrLength() > 0.0001f ? NormalizedOrZero(aimDirectionWorld) : Vec2{0.f, 1.f};
    _tension = std::clamp(tension01, 0.f, 1.f);
    RefreshMaterialProperties();
}

// Only the direction of the given velocity is used. The speed comes from the tension still held
// from the pull, so _tension must not be cleared before this call.
void GlintvaneStringVFX::ReleasePull(Vec2 releaseVelocityWorld) {
    EnsureSetup();
    _pulling = false;
    _aimShown = false;
    _pulsePhase = 1.f;
    const Vec2 direction =
        releaseVelocityWorld.SqrLength() > 0.01f ? NormalizedOrZero(releaseVelocityWorld) : GetAimDirection();
    // The pocket is not moved here: the spring takes over on the next tick and overshoots along the shot.
    _pocketVelocity = direction * ReleaseSpeed(_tension);
    if (CombatLightingManager* lights = CombatLightingManager::Active())
        lights->AcquireLight(_pocket, VfxMeshUtility::GetSchoolHdrColor(_schoolId, 1.f, 1.f), 125.f, 1.45f, 0.22f,
                             0.25f);
    RefreshMaterialProperties();
}

// The pocket stays where it is and the spring brings it back from the next tick, without the pulse
// or launch velocity of a release.
void GlintvaneStringVFX::CancelPull() {
    _pulling = false;
    _aimShown = false;
    _tension = 0.f;
    if (auto* aim = _aimRenderer.Get()) aim->SetEnabled(false);
}

float GlintvaneStringVFX::ManaRatio() const {
    if (_maxMana < 1) return 0.f;
    return std::clamp(static_cast<float>(_availableMana) / static_cast<float>(_maxMana), 0.f, 1.f);
}

void GlintvaneStringVFX::UpdateAnchorLight() {
    // Without this check, SetSchool on a hidden string would take back the light that SetVisible
    // had returned.
    if (!_visible) return;
    CombatLightingManager* lights = CombatLightingManager::Active();
    if (lights == nullptr) return;
    const float m = ManaRatio();
    const Color color = GetSlingBaseColor(_schoolId).WithAlpha(1.f);
    // Mana and tension do not add up here; the larger one sets the radius, from 105 to 150.
    const float radius = 105.f + 45.f * std::clamp(std::max(m, _tension), 0.f, 1.f);
    const float intensity = 0.36f + 0.36f * m + 0.3f * _tension + 0.36f * _pulsePhase;
    int slot = -1;
    // A handle the manager no longer honours (all lights were released) is asked for again.
    if (_anchorLightHandle >= 0 && lights->TryResolveHandle(_anchorLightHandle, slot)) {
        lights->UpdateAnchorLight(_anchorLightHandle, _pocket, color, radius, intensity);
        return;
    }
    _anchorLightHandle = lights->AcquireAnchorLight(_pocket, color, radius, intensity, 0.08f, 3.0f);
}

// Resetting the handle to -1 makes repeated calls harmless, so OnDisable followed by OnDestroy
// releases the light once.
void GlintvaneStringVFX::ReturnAnchorLight() {
    if (_anchorLightHandle < 0) return;
    if (CombatLightingManager* lights = CombatLightingManager::Active()) lights->ReleaseAnchorLight(_anchorLightHandle);
    _anchorLightHandle = -1;
}

}  // namespace gv
