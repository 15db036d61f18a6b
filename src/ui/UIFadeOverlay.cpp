/*
 * Drives a canvas group's alpha by counting fixed ticks. FadeIn and FadeOut both start through
 * Begin, which wakes the object and resets the counters; Update then turns frame time into ticks,
 * writes the alpha and ends the fade. Starting a new fade replaces a running one, whose callback
 * is dropped.
 */
#include "ui/UIFadeOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/UiTicks.h"

namespace gv {

void UIFadeOverlay::Begin(float alpha, bool fadingIn, std::function<void()> onDone) {
    if (canvasGroup == nullptr) canvasGroup = GetComponent<engine::CanvasGroup>();
    GetGameObject()->SetActive(true);
    _onDone = std::move(onDone);
    _alpha = alpha;
    _fadingIn = fadingIn;
    _ticks = 0;
    // At least one tick, so the division in Update never has a zero divisor.
    _totalTicks = fadeFrames < 2 ? 1 : fadeFrames;
    _accumulator = 0.f;
    _active = true;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

void UIFadeOverlay::FadeOut(std::function<void()> onDone) {
    Begin(1.f, false, std::move(onDone));
    // Input passes through to what lies behind from the start of the fade-out, not only at its
    // end.
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = false;
}

void UIFadeOverlay::FadeIn(std::function<void()> onDone) { Begin(0.f, true, std::move(onDone)); }

void UIFadeOverlay::Update() {
    if (!_active) return;
    _accumulator += std::max(engine::Time::UnscaledDeltaTime(), 0.f);
    bool ended = false;
    // A long frame can use up several ticks. With 50 in total, tick 25 of a fade-out gives 0.5.
    while (_active && ConsumeUiTick(_accumulator)) {
        ++_ticks;
        const float done = static_cast<float>(_ticks) / static_cast<float>(_totalTicks);
        _alpha = std::clamp(_fadingIn ? done : 1.f - done, 0.f, 1.f);
        if (_ticks >= _totalTicks) {
            _alpha = _fadingIn ? 1.f : 0.f;
            _active = false;
            ended = true;
        }
    }
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = _alpha;
    if (!ended) return;
    if (_alpha <= 0.f) GetGameObject()->SetActive(false);
    // The callback is moved out and runs last, after the deactivation, so it can start another
    // fade: Begin reactivates the object and stores a new callback that nothing here overwrites.
    auto done = std::move(_onDone);
    _onDone = nullptr;
    if (done) done();
}

}  // namespace gv
