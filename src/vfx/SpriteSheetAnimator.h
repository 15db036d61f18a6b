#pragma once
// Plays a clip of sprite frames on a sprite renderer and/or a UI image, counted in 1/60 s ticks.
// In battle the owner switches self-stepping off and calls StepTick from the battle tick, so the
// animation advances and freezes with the simulation; elsewhere it steps itself from frame time.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace gv {

enum class SpriteSheetPlayMode : int { Loop = 1, OnceWithCallback = 2, FadeOut = 3, Reverse = 4, PingPong = 5 };

class SpriteSheetAnimator : public engine::Component {
public:
    using Clip = std::span<const std::shared_ptr<engine::Sprite>>;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Image> uiImage;
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    SpriteSheetPlayMode playMode = SpriteSheetPlayMode::Loop;
    int ticksPerFrame = 3;
    int fadeOutTicks = 180;
    bool playWhenEnabled = true;
    bool useUnscaledTime = false;
    bool autoStepEachFrame = true;
    bool hideWhenFinished = false;
    engine::Color baseColor = engine::Color::White();

    bool IsPlaying() const { return _playing; }
    bool IsFinished() const { return _finished; }
    int FrameCount() const { return static_cast<int>(frames.size()); }
    int CurrentFrameIndex() const;
    SpriteSheetPlayMode PlayMode() const { return playMode; }
    int TickCounter() const { return _tickCounter; }

    void Play(Clip clipFrames, SpriteSheetPlayMode mode, int frameTicks, int maxFadeTicks = 180,
              std::function<void()> onFinished = nullptr, bool flipX = false,
              std::optional<engine::Color> tint = std::nullopt);
    // True while the clip goes on after this tick.
    bool StepTick();
    void SetFrame(int frameIndex);
    void SetColor(engine::Color color);
    void SetAlpha(float alpha);
    void SetFlipX(bool flipX);
    void SetTargetVisible(bool visible);
    void SetAutoStep(bool enabled);
    void Stop(bool invokeCallback);
    void PlayDirectionalSlice(Clip fullAtlas, int directionIndex, int framesPerDirection, int frameTicks);

    // Frame shown for a tick counter (pure rule; 0 without a clip or while fading out).
    static int FrameIndexFor(int tickCounter, int ticksPerFrame, int frameCount, SpriteSheetPlayMode mode);
    // Alpha factor of a FadeOut at that tick counter.
    static float FadeFactor(int tickCounter, int fadeOutTicks);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void FindTargets();
    void ApplyVisualState();
    void Complete();

    int _tickCounter = 0;
    int _pingPongDirection = 1;
    bool _playing = false;
    bool _finished = false;
    float _accumulator = 0.f;
    std::function<void()> _onFinished;
};

}  // namespace gv
