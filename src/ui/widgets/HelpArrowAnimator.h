#pragma once
// Plays the tutorial pointer's frames forwards and back, three 1/60 s ticks a frame,
// each end frame held for five ticks at the turn. Unscaled time by default, at most
// 0.25 s a frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace gv {

class HelpArrowAnimator : public engine::Component {
public:
    static constexpr int TicksPerFrame = 3;
    static constexpr float MaxFrameSeconds = 0.25f;

    std::vector<std::shared_ptr<engine::Sprite>> frames;
    engine::Ref<engine::Image> uiImage;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool useUnscaledTime = true;

    // One tick of the back-and-forth rule: the next counter and direction, and the frame shown.
    struct TickState {
        int counter = 0;
        int direction = 1;
        int frame = 0;
    };
    static TickState Step(TickState state, int frameCount);

    void SetFrames(std::vector<std::shared_ptr<engine::Sprite>> pointerFrames);
    int TickCounter() const { return _state.counter; }
    int ShownFrame() const { return _shownFrame; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowFrame(int index);
    void Restart();

    TickState _state;
    float _accumulator = 0.f;
    int _shownFrame = -1;
};

}  // namespace gv
