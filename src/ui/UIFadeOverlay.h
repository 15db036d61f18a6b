#pragma once
// Fades a full-screen overlay in or out over a number of 1/60 s ticks on unscaled
// time and reports once when done; a faded-out overlay deactivates itself.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace gv {

class UIFadeOverlay : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;  // the one on this object when unset
    int fadeFrames = 50;

    void FadeOut(std::function<void()> onDone = nullptr);
    void FadeIn(std::function<void()> onDone = nullptr);
    bool IsFading() const { return _active; }
    float Alpha() const { return _alpha; }

    void Update() override;

private:
    void Begin(float alpha, bool fadingIn, std::function<void()> onDone);

    bool _active = false;
    float _alpha = 0.f;
    // The fade counts whole ticks, so 50 steps of 1/50 end exactly at 0 or 1.
    int _ticks = 0;
    int _totalTicks = 1;
    bool _fadingIn = false;
    float _accumulator = 0.f;
    std::function<void()> _onDone;
};

}  // namespace gv
