#pragma once
// Covers the screen while the screen router loads a scene: a localised loading line
// and, after five 1/60 s ticks, a looping spinner. One overlay per process follows the
// router (ActiveInstance); its root should be a child so the view keeps listening.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gv {

class ScreenRouter;
class SpriteSheetAnimator;

class LoadingOverlayView : public engine::Component {
public:
    static constexpr int SpinnerDelayTicks = 5;
    static constexpr const char* FallbackLoadingText = "Tuning the Ley-Strings...";

    engine::Ref<engine::GameObject> overlayRoot;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<SpriteSheetAnimator> spinnerAnimator;
    std::vector<std::shared_ptr<engine::Sprite>> loaderFrames;
    engine::Ref<engine::Text> loadingLabel;

    static LoadingOverlayView* ActiveInstance() { return _activeInstance.Get(); }
    // Process start and tests.
    static void ResetStaticState() { _activeInstance = nullptr; }

    void HandleLoadProgress(float progress);
    bool IsShowing() const { return _showing; }
    bool IsBound() const { return _router != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Bind();
    void Unbind();
    void Show();
    void Hide();
    void ShowSpinner();

    int _delayTicks = 0;
    bool _showing = false;
    float _accumulator = 0.f;
    engine::Ref<ScreenRouter> _router;
    engine::SubscriptionToken _token = 0;
    static inline engine::Ref<LoadingOverlayView> _activeInstance;
};

}  // namespace gv
