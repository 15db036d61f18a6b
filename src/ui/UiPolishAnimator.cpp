/*
 * Turns elapsed time into a uniform scale on one rectangle. The play methods set the mode,
 * duration and starting scale; Update advances the time, picks the curve and hands the result to
 * ApplyScale, where the scale is written. Pop-in and rebound take precedence over breathing, which
 * moves only while the mode is Idle. The static curves keep no state and can be used without an
 * animator.
 */
#include "ui/UiPolishAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace gv {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// NaN and negative frame times count as no time; long frames are capped.
float FrameDelta() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (!(dt > 0.f)) return 0.f;
    // The cap keeps a hitch from skipping an animation: a pop-in of 0.22 s takes at least five
    // updates.
    return std::min(dt, UiPolishAnimator::MaxFrameSeconds);
}

constexpr float ModalPopOvershoot = 1.35f;
constexpr float SpringSplit = 0.45f;

}  // namespace

float UiPolishAnimator::EaseOutCubic(float t) {
    const float c = 1.f - Clamp01(t);
    return 1.f - c * c * c;
}

// Starts at 0 and ends at 1 but passes above 1 on the way: t = 0.5 with an overshoot of 1.35 gives
// about 1.044. Callers must accept values over 1.
float UiPolishAnimator::EaseOutBack(float t, float overshoot) {
    const float b = Clamp01(t) - 1.f;
    return 1.f + (overshoot + 1.f) * b * b * b + overshoot * b * b;
}

// Rises to the peak in the first 45% of the time, then settles to 1. Both parts give peakScale at
// the split, so there is no jump. From 0.94 with a peak of 1.03, t = 0.225 gives about 1.019.
float UiPolishAnimator::EvaluateSpringRebound(float t, float fromScale, float peakScale) {
    t = Clamp01(t);
    if (t < SpringSplit) return fromScale + (peakScale - fromScale) * EaseOutCubic(t / SpringSplit);
    return peakScale + (1.f - peakScale) * EaseOutCubic((t - SpringSplit) / (1.f - SpringSplit));
}

float UiPolishAnimator::EvaluateBreathingScale(float phaseRad, float amplitude) {
    return 1.f + std::sin(phaseRad) * amplitude;
}

float UiPolishAnimator::EvaluateShimmerAlpha(float phaseRad, float minAlpha, float maxAlpha) {
    return minAlpha + (maxAlpha - minAlpha) * Clamp01(0.5f + 0.5f * std::sin(phaseRad));
}

float UiPolishAnimator::GlideValue(float current, float target, float dt, float speed) {
    // The exponential step alone would only approach the target, so the last 0.05 is jumped. That
    // is an absolute distance, and plainly visible for values that run from 0 to 1.
    if (std::fabs(target - current) < 0.05f) return target;
    // The exponential makes the result depend on total time rather than frame count: two steps of
    // dt / 2 cover the same distance as one of dt.
    return current + (target - current) * Clamp01(1.f - std::exp(-std::max(dt, 0.f) * speed));
}

float UiPolishAnimator::EvaluateModalPopIn(float t, float fromScale) {
    return fromScale + (1.f - fromScale) * EaseOutBack(t, ModalPopOvershoot);
}

UiPolishAnimator* UiPolishAnimator::GetOrAdd(engine::GameObject* go) {
    if (go == nullptr) return nullptr;
    if (auto* own = go->GetComponent<UiPolishAnimator>()) return own;
    return go->AddComponent<UiPolishAnimator>();
}

engine::RectTransform* UiPolishAnimator::TargetRect() const {
    if (auto* set = _targetRect.Get()) return set;
    return engine::RectTransform::Of(GetGameObject());
}

void UiPolishAnimator::PlayModalPopIn(engine::RectTransform* target, float duration, float fromScale) {
    if (target != nullptr) _targetRect = target;
    // An inactive object gets no Update, so it goes straight to full size instead of staying at
    // the starting scale.
    if (!GetGameObject()->ActiveInHierarchy()) {
        _mode = AnimMode::Idle;
        ApplyScale(1.f);
        return;
    }
    _mode = AnimMode::ModalPopIn;
    _elapsed = 0.f;
    _duration = std::max(duration, 0.04f);
    _fromScale = std::clamp(fromScale, 0.5f, 1.f);
    _preserveFlip = false;
    // Applied at once, so the rectangle isn't drawn at its old scale before the first Update.
    ApplyScale(_fromScale);
}

// A press jumps to 0.94 without animation, and with breathing off it stays there until the release
// starts the rebound from that same scale.
void UiPolishAnimator::PlaySpringPress(bool pressed, engine::RectTransform* target, bool preserveFlipX) {
    if (target != nullptr) _targetRect = target;
    _preserveFlip = preserveFlipX;
    if (!GetGameObject()->ActiveInHierarchy() || pressed) {
        _mode = AnimMode::Idle;
        ApplyScale(pressed ? DefaultPressedScale : 1.f);
        return;
    }
    _mode = AnimMode::SpringRebound;
    _elapsed = 0.f;
    _duration = DefaultSpringReleaseDuration;
    _fromScale = DefaultPressedScale;
}

void UiPolishAnimator::SetBreathingPulse(bool enabled, float amplitude, float speed) {
    _breathing = enabled;
    _breathingAmplitude = std::clamp(amplitude, 0.f, 0.08f);
    _breathingSpeed = std::max(speed, 0.2f);
    // A running pop-in or rebound is left alone, as it ends at 1 by itself.
    if (!enabled && _mode == AnimMode::Idle) ApplyScale(1.f);
}

// Breathing isn't switched off here, so while it is enabled the next Update replaces this scale.
void UiPolishAnimator::SnapScale(float scale) {
    _mode = AnimMode::Idle;
    _elapsed = 0.f;
    ApplyScale(scale);
}

void UiPolishAnimator::Update() {
    const float dt = FrameDelta();
    if (_mode == AnimMode::ModalPopIn || _mode == AnimMode::SpringRebound) {
        _elapsed += dt;
        const float t = Clamp01(_duration > 0.f ? _elapsed / _duration : 1.f);
        if (t >= 1.f) {
            _mode = AnimMode::Idle;
            ApplyScale(1.f);
            return;
        }
        ApplyScale(_mode == AnimMode::ModalPopIn ? EvaluateModalPopIn(t, _fromScale)
                                                 : EvaluateSpringRebound(t, _fromScale, DefaultReboundOvershoot));
        return;
    }
    if (_breathing) {
        _breathingPhase += dt * _breathingSpeed;
        ApplyScale(EvaluateBreathingScale(_breathingPhase, _breathingAmplitude));
    }
}

// Restores full size so that a half-played scale doesn't remain on the rectangle. The breathing
// flag is kept, so the pulse resumes once updates do. With no animation and no breathing, a scale
// set by SnapScale or a press survives.
void UiPolishAnimator::OnDisable() {
    if (_mode != AnimMode::Idle || _breathing) {
        _mode = AnimMode::Idle;
        ApplyScale(1.f);
    }
}

void UiPolishAnimator::ApplyScale(float s) {
    engine::RectTransform* target = TargetRect();
    if (target == nullptr) return;
    // Reads the mirroring from the current sign of x, so a flipped rectangle at scale 0.94 gets x
    // = -0.94 and y = 0.94. Without _preserveFlip, x becomes positive.
    const float x = (_preserveFlip && target->LocalScale().x < 0.f) ? -s : s;
    target->SetLocalScale({x, s, 1.f});
}

}  // namespace gv
