#pragma once
// Slides a column of UI rectangles in from the right edge, staggered, and out again
// (the options screen's entrance and exit), in steps of 1/60 s on unscaled time.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace gv {

class UISlideAnimator : public engine::Component {
public:
    static constexpr float DefaultSpeedRefPxPerTick = 50.f;
    static constexpr int DefaultFadeOutFrames = 50;
    enum class SlideState { Idle = 0, SlideIn = 1, SlideOut = 2 };

    std::vector<engine::Ref<engine::RectTransform>> slideTargets;
    float speedPerTick = DefaultSpeedRefPxPerTick;
    float restingAnchoredX = 179.2f;
    float screenRightEdgeX = 480.f;
    float staggerSpacing = 179.2f;

    void ConfigureTargets(std::vector<engine::Ref<engine::RectTransform>> targets, float restX, float rightEdgeX,
                          float stagger);
    void PlaySlideIn(std::function<void()> onComplete = nullptr);
    void PlaySlideOut(std::function<void()> onComplete = nullptr);
    bool IsAnimating() const { return _state != SlideState::Idle; }
    SlideState State() const { return _state; }
    float RightEdge() const;

    void Update() override;

private:
    void StepIn();
    void StepOut();
    void Complete();

    SlideState _state = SlideState::Idle;
    std::function<void()> _onComplete;
    float _accumulator = 0.f;
};

}  // namespace gv
