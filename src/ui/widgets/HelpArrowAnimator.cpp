/*
 * Plays the pointer frames forwards and backwards in fixed ticks. Update gathers frame time, Step
 * advances the state once per tick, and ShowFrame puts the sprite on the image, the renderer or
 * both. Enabling the component or setting new frames restarts from frame 0.
 */
#include "ui/widgets/HelpArrowAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/UiTicks.h"
#include "ui/UiVisualGuard.h"

namespace gv {

HelpArrowAnimator::TickState HelpArrowAnimator::Step(TickState s, int n) {
    if (n <= 0) return s;
    const int next = s.counter + s.direction;
    // The test for next >= 0 is needed because integer division rounds -1 / TicksPerFrame to 0
    // when a frame lasts several ticks.
    if (next >= 0 && next / TicksPerFrame < n) {
        s.counter = next;
        s.frame = next / TicksPerFrame;
        return s;
    }
    // Turns round without repeating the end tick: with 2 frames of T ticks, a counter at 2T - 1
    // goes to 2T - 2. The clamp covers a single one-tick frame.
    s.counter = std::clamp(s.counter - s.direction, 0, TicksPerFrame * n - 1);
    s.direction = -s.direction;
    s.frame = std::min(s.counter / TicksPerFrame, n - 1);
    return s;
}

void HelpArrowAnimator::SetFrames(std::vector<std::shared_ptr<engine::Sprite>> pointerFrames) {
    frames = std::move(pointerFrames);
    Restart();
}

void HelpArrowAnimator::Awake() {
    if (uiImage == nullptr) uiImage = GetComponent<engine::Image>();
    if (spriteRenderer == nullptr) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void HelpArrowAnimator::OnEnable() { Restart(); }

void HelpArrowAnimator::Restart() {
    _accumulator = 0.f;
    _state = {};
    ShowFrame(0);
}

void HelpArrowAnimator::Update() {
    if (frames.empty()) return;
    const float dt = useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // The cap keeps a long stall from playing a burst of ticks.
    _accumulator += dt > 0.f ? std::min(dt, MaxFrameSeconds) : 0.f;
    const int n = static_cast<int>(frames.size());
    while (ConsumeUiTick(_accumulator)) {
        _state = Step(_state, n);
        ShowFrame(_state.frame);
    }
}

void HelpArrowAnimator::ShowFrame(int index) {
    if (index < 0 || index >= static_cast<int>(frames.size())) return;
    // SetFrames can lead here before Awake has looked up the targets.
    if (uiImage == nullptr && spriteRenderer == nullptr) {
        uiImage = GetComponent<engine::Image>();
        spriteRenderer = GetComponent<engine::SpriteRenderer>();
    }
    _shownFrame = index;
    if (engine::Image* image = uiImage.Get()) {
        image->sprite = frames[static_cast<size_t>(index)];
        UiVisualGuard::EnforceAspectSafe(image, true, true);
    }
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->sprite = frames[static_cast<size_t>(index)];
}

}  // namespace gv
