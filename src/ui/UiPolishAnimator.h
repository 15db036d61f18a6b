#pragma once
// Small scale animations of UI rectangles (a dialog frame's pop-in, a spring press
// with rebound, a breathing pulse) and the easing curves the rest of the UI shares.
// Runs on unscaled time capped at 0.05 s a frame, so it keeps moving while paused.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace gv {

class UiPolishAnimator : public engine::Component {
public:
    enum class AnimMode { Idle = 0, ModalPopIn = 1, SpringRebound = 2 };

    static constexpr float DefaultModalPopDuration = 0.22f;
    static constexpr float DefaultModalPopFromScale = 0.9f;
    static constexpr float DefaultSpringReleaseDuration = 0.18f;
    static constexpr float DefaultPressedScale = 0.94f;
    static constexpr float DefaultReboundOvershoot = 1.03f;
    static constexpr float MaxFrameSeconds = 0.05f;

    // Curves: t clamped to [0, 1] where it is a share of the time.
    static float EaseOutCubic(float t);
    static float EaseOutBack(float t, float overshoot);
    static float EvaluateSpringRebound(float t, float fromScale, float peakScale);
    static float EvaluateBreathingScale(float phaseRad, float amplitude);
    static float EvaluateShimmerAlpha(float phaseRad, float minAlpha, float maxAlpha);
    static float GlideValue(float current, float target, float dt, float speed);
    // The pop-in's scale at share t of its time.
    static float EvaluateModalPopIn(float t, float fromScale);

    // The object's animator, added when missing; null for no object.
    static UiPolishAnimator* GetOrAdd(engine::GameObject* go);

    engine::RectTransform* TargetRect() const;
    void SetTargetRect(engine::RectTransform* target) { _targetRect = target; }
    bool IsAnimating() const { return _mode != AnimMode::Idle; }
    AnimMode Mode() const { return _mode; }

    void PlayModalPopIn(engine::RectTransform* target = nullptr, float duration = DefaultModalPopDuration,
                        float fromScale = DefaultModalPopFromScale);
    void PlaySpringPress(bool pressed, engine::RectTransform* target = nullptr, bool preserveFlipX = false);
    void SetBreathingPulse(bool enabled, float amplitude = 0.028f, float speed = 2.6f);
    void SnapScale(float scale);

    void Update() override;
    void OnDisable() override;

private:
    void ApplyScale(float s);

    engine::Ref<engine::RectTransform> _targetRect;
    AnimMode _mode = AnimMode::Idle;
    float _elapsed = 0.f;
    float _duration = 0.f;
    float _fromScale = 1.f;
    bool _breathing = false;
    float _breathingAmplitude = 0.028f;
    float _breathingSpeed = 2.6f;
    float _breathingPhase = 0.f;
    bool _preserveFlip = false;
};

}  // namespace gv
