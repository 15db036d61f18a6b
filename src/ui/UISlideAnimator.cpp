/*
 * Moves a list of rectangles horizontally, keeping their y. PlaySlideIn and PlaySlideOut set the
 * state and callback, Update spends frame time in fixed ticks on StepIn or StepOut, and both end
 * in Complete. List order matters: it sets the starting places on the way in and who leaves first
 * on the way out. Empty references are skipped throughout.
 */
#include "ui/UISlideAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/UiTicks.h"

namespace gv {
namespace {

engine::RectTransform* ParentRect(const engine::Component* c) {
    engine::GameObject* parent = c->GetGameObject()->Parent();
    return parent ? engine::RectTransform::Of(parent) : nullptr;
}

}  // namespace

void UISlideAnimator::ConfigureTargets(std::vector<engine::Ref<engine::RectTransform>> targets, float restX,
                                       float rightEdgeX, float stagger) {
    slideTargets = std::move(targets);
    restingAnchoredX = restX;
    screenRightEdgeX = rightEdgeX;
    staggerSpacing = stagger;
}

// Takes the first width above 0, trying the targets' parents, then this object, then its parent.
// The configured edge is used only when none of them has a width, and 480 when that isn't positive
// either.
float UISlideAnimator::RightEdge() const {
    for (const auto& ref : slideTargets) {
        const engine::RectTransform* target = ref.Get();
        if (target == nullptr) continue;
        const engine::RectTransform* parent = ParentRect(target);
        if (parent != nullptr && parent->Size().x > 0.f) return parent->Size().x;
    }
    if (const auto* own = engine::RectTransform::Of(GetGameObject()); own && own->Size().x > 0.f) return own->Size().x;
    if (const auto* parent = ParentRect(this); parent && parent->Size().x > 0.f) return parent->Size().x;
    return screenRightEdgeX > 0.f ? screenRightEdgeX : 480.f;
}

void UISlideAnimator::PlaySlideIn(std::function<void()> onComplete) {
    const float edge = RightEdge();
    int k = 1;
    bool any = false;
    for (const auto& ref : slideTargets) {
        engine::RectTransform* target = ref.Get();
        if (target == nullptr) continue;
        any = true;
        // Only live targets advance k, so an empty reference leaves no gap. With an edge of 480
        // and a spacing of 179.2, the first two start at 659.2 and 838.4.
        target->SetAnchoredPosition({edge + static_cast<float>(k++) * staggerSpacing, target->anchoredPosition().y});
    }
    _onComplete = std::move(onComplete);
    _accumulator = 0.f;
    _state = SlideState::SlideIn;
    // With nothing to move, the callback runs before this call returns. The state has to be set
    // earlier, because Complete puts it back to Idle.
    if (!any) Complete();
}

void UISlideAnimator::PlaySlideOut(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    _accumulator = 0.f;
    _state = SlideState::SlideOut;
    if (std::none_of(slideTargets.begin(), slideTargets.end(), [](const auto& r) { return r != nullptr; })) Complete();
}

void UISlideAnimator::Update() {
    if (_state == SlideState::Idle) return;
    _accumulator += std::max(engine::Time::UnscaledDeltaTime(), 0.f);
    while (_state != SlideState::Idle && ConsumeUiTick(_accumulator)) {
        if (_state == SlideState::SlideIn) {
            StepIn();
        } else {
            StepOut();
        }
    }
}

// All targets move at the same speed, so the stagger lasts until each one stops at the resting x.
// From 659.2 to 179.2 at 50 a tick takes ten ticks, the last one cut short by the max. Targets
// already at or left of the resting x stay where they are.
void UISlideAnimator::StepIn() {
    bool allArrived = true;
    for (const auto& ref : slideTargets) {
        engine::RectTransform* target = ref.Get();
        if (target == nullptr) continue;
        const engine::Vec2 p = target->anchoredPosition();
        if (p.x <= restingAnchoredX) continue;
        const float x = std::max(p.x - speedPerTick, restingAnchoredX);
        target->SetAnchoredPosition({x, p.y});
        if (x > restingAnchoredX) allArrived = false;
    }
    if (allArrived) Complete();
}

// Targets leave one after another. From a common x with a spacing of 179.2 and a speed of 50, the
// first is 200 ahead after its fourth step, so the second starts in that same tick. A target that
// must wait ends the whole step, which holds back those after it and keeps Complete from running
// too early.
void UISlideAnimator::StepOut() {
    const float edge = RightEdge();
    bool allOut = true;
    const engine::RectTransform* previous = nullptr;
    bool first = true;
    for (const auto& ref : slideTargets) {
        engine::RectTransform* target = ref.Get();
        if (target == nullptr) continue;
        // Each target follows once the one before it is a stagger ahead.
        if (!first && previous != nullptr &&
            previous->anchoredPosition().x - target->anchoredPosition().x < staggerSpacing)
            return;
        first = false;
        const engine::Vec2 p = target->anchoredPosition();
        target->SetAnchoredPosition({p.x + speedPerTick, p.y});
        // A target counts as out once its x is its own width past the edge; it keeps moving until
        // the others are out too.
        if (p.x + speedPerTick < edge + target->Size().x) allOut = false;
        previous = target;
    }
    if (allOut) Complete();
}

// The state is Idle and the stored callback cleared before the call, so the callback can start the
// next slide. Both steps call this after their loops, so it can also replace the target list.
void UISlideAnimator::Complete() {
    _state = SlideState::Idle;
    auto done = std::move(_onComplete);
    _onComplete = nullptr;
    if (done) done();
}

}  // namespace gv
