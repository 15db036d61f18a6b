#pragma once
// The per-screen message banner (home and shop): one gold line held for 2 s and faded
// out in 0.5 s on unscaled time, never blocking touches.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gv {

class ToastBannerView : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;  // the one on this object when unset
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Image> accentBorderImage;
    float holdDurationSeconds = 2.f;
    float fadeDurationSeconds = 0.5f;

    // The banner's alpha a time after it was shown.
    static float AlphaAt(float timer, float hold, float fade);

    void ShowMessage(const std::string& message);
    bool IsShowing() const { return _active; }

    void Awake() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    void HideNow();

    float _timer = 0.f;
    bool _active = false;
};

}  // namespace gv
