/*
 * Turns a tick counter into a frame index and an alpha value and writes both to a sprite renderer,
 * a UI image or both. Play stores the clip and settings and resets the counter; StepTick then
 * moves it one tick by the rule of the play mode, and ApplyVisualState draws the result. Ticks
 * come either from Update, which cuts frame time into fixed steps, or from an outside caller of
 * StepTick once self-stepping is off. Modes with an end finish through Complete, which fires the
 * stored callback once; Loop and PingPong run until stopped.
 */
#include "vfx/SpriteSheetAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

// Integer division holds each frame for ticksPerFrame ticks, and the clamp keeps out-of-range
// counters on the first or last frame. With 3 ticks per frame and 4 frames, tick 7 gives frame 2
// and tick 12 would give 4, so it stays on 3.
int SpriteSheetAnimator::FrameIndexFor(int tickCounter, int ticksPerFrame, int frameCount, SpriteSheetPlayMode mode) {
    if (frameCount <= 0 || mode == SpriteSheetPlayMode::FadeOut) return 0;
    return std::clamp(tickCounter / std::max(ticksPerFrame, 1), 0, frameCount - 1);
}

float SpriteSheetAnimator::FadeFactor(int tickCounter, int fadeOutTicks) {
    return std::clamp(1.f - static_cast<float>(tickCounter) / static_cast<float>(std::max(fadeOutTicks, 1)), 0.f, 1.f);
}

int SpriteSheetAnimator::CurrentFrameIndex() const {
    return FrameIndexFor(_tickCounter, ticksPerFrame, FrameCount(), playMode);
}

void SpriteSheetAnimator::Awake() { FindTargets(); }

void SpriteSheetAnimator::FindTargets() {
    // References that are already set win; the lookup on the own object only fills the gaps.
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!uiImage) uiImage = GetComponent<engine::Image>();
}

void SpriteSheetAnimator::OnEnable() {
    if (!playWhenEnabled || frames.empty()) return;
    // The stored clip replays with the stored settings; the callback stays with it.
    std::function<void()> callback = std::move(_onFinished);
    // Passing the stored frames as the clip makes Play skip the copy. Without a tint baseColor
    // survives, while the false flip argument clears any earlier mirroring.
    Play(frames, playMode, ticksPerFrame, fadeOutTicks, std::move(callback), false, std::nullopt);
}

void SpriteSheetAnimator::Play(Clip clipFrames, SpriteSheetPlayMode mode, int frameTicks, int maxFadeTicks,
                               std::function<void()> onFinished, bool flipX, std::optional<engine::Color> tint) {
    // Play may be called before Awake has looked up the targets.
    if (!spriteRenderer && !uiImage) FindTargets();
    const auto* stored = frames.data();
    const bool sameClip = clipFrames.data() == stored && clipFrames.size() == frames.size();
    // The clip may be a view into the stored vector, and a vector must not be assigned from its
    // own elements. The same range needs no copy, a part of it goes through a temporary, and
    // anything else is assigned directly.
    const bool inStored = !frames.empty() && clipFrames.data() >= stored && clipFrames.data() < stored + frames.size();
    if (inStored && !sameClip) {
        // A slice of the stored clip: copy it out before the storage is rewritten.
        std::vector<std::shared_ptr<engine::Sprite>> slice(clipFrames.begin(), clipFrames.end());
        // The old storage now belongs to the temporary and is freed with it, so clipFrames must
        // not be read after this block.
        frames.swap(slice);
    } else if (!sameClip) {
        frames.assign(clipFrames.begin(), clipFrames.end());
    }
    // A callback still pending from the previous clip is replaced here without being called.
    _onFinished = std::move(onFinished);
    playMode = mode;
    ticksPerFrame = std::max(frameTicks, 1);
    fadeOutTicks = std::max(maxFadeTicks, 1);
    if (tint) baseColor = *tint;
    _pingPongDirection = 1;
    _accumulator = 0.f;
    _playing = true;
    _finished = false;
    // Reverse starts on the last tick of the last frame: 4 frames of 3 ticks start at 11, and 11 /
    // 3 is frame 3. This needs the new frames and ticksPerFrame, so it comes after both.
    _tickCounter = (mode == SpriteSheetPlayMode::Reverse && !frames.empty()) ? FrameCount() * ticksPerFrame - 1 : 0;
    SetFlipX(flipX);
    SetTargetVisible(true);
    ApplyVisualState();
}

bool SpriteSheetAnimator::StepTick() {
    if (!_playing || _finished) return false;
    const int total = FrameCount() * ticksPerFrame;
    // An empty clip finishes at once, except in FadeOut, which needs only the alpha and no frames.
    if (frames.empty() && playMode != SpriteSheetPlayMode::FadeOut) {
        Complete();
        return false;
    }
    switch (playMode) {
        case SpriteSheetPlayMode::Loop:
            ++_tickCounter;
            if (_tickCounter >= total) _tickCounter -= total;
            ApplyVisualState();
            return true;
        case SpriteSheetPlayMode::OnceWithCallback:
            ++_tickCounter;
            // The last frame keeps its full time: with 4 frames of 3 ticks, ticks 9 to 11 show
            // frame 3 and tick 12 completes. Nothing is drawn on that tick, so frame 3 stays on
            // the target unless it is hidden.
            if (_tickCounter / ticksPerFrame < FrameCount()) {
                ApplyVisualState();
                return true;
            }
            Complete();
            return false;
        case SpriteSheetPlayMode::FadeOut:
            ++_tickCounter;
            // Drawing comes before the end test so that the final tick still writes a factor of 0.
            ApplyVisualState();
            if (_tickCounter < fadeOutTicks) return true;
            Complete();
            return false;
        case SpriteSheetPlayMode::Reverse:
            --_tickCounter;
            if (_tickCounter >= 0) {
                ApplyVisualState();
                return true;
            }
            Complete();
            return false;
        case SpriteSheetPlayMode::PingPong:
            // The counter bounces between 0 and total - 1, and a single frame just stands still.
            // With 4 frames of 3 ticks it runs 9, 10, 11, 10, 9 at the top, so an end frame shows
            // for 5 ticks and a middle one for 3 per pass.
            if (FrameCount() >= 2) {
                _tickCounter += _pingPongDirection;
                if (_tickCounter >= total - 1) {
                    _tickCounter = total - 1;
                    _pingPongDirection = -1;
                } else if (_tickCounter <= 0) {
                    _tickCounter = 0;
                    _pingPongDirection = 1;
                }
            }
            ApplyVisualState();
            return true;
    }
    return false;
}

// The state is settled and the callback moved out before it runs, so a callback may call Play and
// store a new one without it being overwritten here.
void SpriteSheetAnimator::Complete() {
    _playing = false;
    _finished = true;
    if (hideWhenFinished) SetTargetVisible(false);
    std::function<void()> callback = std::move(_onFinished);
    _onFinished = nullptr;
    if (callback) callback();
}

void SpriteSheetAnimator::Stop(bool invokeCallback) {
    _playing = false;
    _finished = true;
    if (hideWhenFinished) SetTargetVisible(false);
    // A silent stop leaves the callback stored, and a later OnEnable replay can still hand it on.
    if (!invokeCallback) return;
    std::function<void()> callback = std::move(_onFinished);
    _onFinished = nullptr;
    if (callback) callback();
}

void SpriteSheetAnimator::ApplyVisualState() {
    const int index = CurrentFrameIndex();
    // An empty clip yields index 0, which the bounds test rejects. For a missing or null frame the
    // target keeps its present sprite and only its colour changes.
    const std::shared_ptr<engine::Sprite>* sprite =
        index < FrameCount() && frames[static_cast<size_t>(index)] ? &frames[static_cast<size_t>(index)] : nullptr;
    engine::Color color = baseColor;
    if (playMode == SpriteSheetPlayMode::FadeOut) color.a *= FadeFactor(_tickCounter, fadeOutTicks);
    if (auto* sr = spriteRenderer.Get()) {
        if (sprite) sr->sprite = *sprite;
        sr->color = color;
    }
    if (auto* image = uiImage.Get()) {
        if (sprite) image->sprite = *sprite;
        image->color = color;
    }
}

void SpriteSheetAnimator::SetFrame(int frameIndex) {
    if (frames.empty()) return;
    // Jumps to the first tick of the frame, so frame 2 at 3 ticks each sets the counter to 6.
    // Whether the clip is playing does not change.
    _tickCounter = ticksPerFrame * std::clamp(frameIndex, 0, FrameCount() - 1);
    ApplyVisualState();
}

void SpriteSheetAnimator::SetColor(engine::Color color) {
    baseColor = color;
    ApplyVisualState();
}

void SpriteSheetAnimator::SetAlpha(float alpha) {
    // This is the base alpha; in FadeOut the fade factor is multiplied onto it.
    baseColor.a = std::clamp(alpha, 0.f, 1.f);
    ApplyVisualState();
}

void SpriteSheetAnimator::SetFlipX(bool flipX) {
    if (auto* sr = spriteRenderer.Get()) sr->flipX = flipX;
    if (auto* image = uiImage.Get()) {
        engine::Transform* t = image->GetTransform();
        engine::Vec3 scale = t->LocalScale();
        // The image is mirrored through a negative x scale. Taking the absolute value first makes
        // repeated calls give the same result instead of toggling, and a zero scale becomes 1.
        float sx = std::fabs(scale.x);
        if (sx == 0.f) sx = 1.f;
        scale.x = flipX ? -sx : sx;
        t->SetLocalScale(scale);
    }
}

void SpriteSheetAnimator::SetTargetVisible(bool visible) {
    if (auto* sr = spriteRenderer.Get()) sr->SetEnabled(visible);
    if (auto* image = uiImage.Get()) image->SetEnabled(visible);
}

void SpriteSheetAnimator::SetAutoStep(bool enabled) {
    autoStepEachFrame = enabled;
    // Dropping the leftover time keeps it from causing an extra tick when self-stepping is
    // switched on again.
    if (!enabled) _accumulator = 0.f;
}

void SpriteSheetAnimator::PlayDirectionalSlice(Clip fullAtlas, int directionIndex, int framesPerDirection,
                                               int frameTicks) {
    if (fullAtlas.empty() || framesPerDirection <= 0) return;
    const int length = static_cast<int>(fullAtlas.size());
    const int directions = length / framesPerDirection;
    // Out-of-range directions go to the nearest valid one: 32 sprites at 8 per direction make 4
    // directions, so index 5 becomes 3 and starts at sprite 24. An atlas shorter than one
    // direction still plays what it has as direction 0.
    const int direction = std::clamp(directionIndex, 0, std::max(directions - 1, 0));
    const int start = direction * framesPerDirection;
    const int count = std::min(framesPerDirection, length - start);
    if (count <= 0) return;
    Play(fullAtlas.subspan(static_cast<size_t>(start), static_cast<size_t>(count)), SpriteSheetPlayMode::Loop,
         frameTicks, 180, nullptr, false, std::nullopt);
}

void SpriteSheetAnimator::Update() {
    if (!autoStepEachFrame || !_playing || _finished) return;
    _accumulator += useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // A long frame runs several ticks and the remainder carries over to the next. Testing _playing
    // inside the loop ends it as soon as a tick completes the clip.
    while (_accumulator >= VfxMeshUtility::FixedStepDelta && _playing) {
        _accumulator -= VfxMeshUtility::FixedStepDelta;
        StepTick();
    }
}

}  // namespace gv
