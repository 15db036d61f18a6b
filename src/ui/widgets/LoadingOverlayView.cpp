/*
 * Turns the router's load progress into showing and hiding an overlay. Awake claims the single
 * active slot, Bind subscribes that one instance to the router, and each progress value then goes
 * through HandleLoadProgress to Show or Hide. While the overlay is up, Update counts unscaled
 * ticks until the spinner is due.
 */
#include "ui/widgets/LoadingOverlayView.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/ILocalizationService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "services/ScreenRouter.h"
#include "ui/BgFullBleedFitter.h"
#include "ui/UiTicks.h"
#include "ui/UiVisualGuard.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {

void LoadingOverlayView::Awake() {
    if (_activeInstance == nullptr) _activeInstance = this;
    Hide();
}

void LoadingOverlayView::OnEnable() { Bind(); }
// A second attempt for the case where the router was not registered yet in OnEnable; once bound,
// Bind returns at once.
void LoadingOverlayView::Start() { Bind(); }
void LoadingOverlayView::OnDisable() { Unbind(); }

void LoadingOverlayView::OnDestroy() {
    Unbind();
    if (_activeInstance == this) _activeInstance = nullptr;
}

void LoadingOverlayView::Bind() {
    // The _router test prevents a second subscription, whose token would overwrite the first and
    // leave that one impossible to remove.
    if (_activeInstance != this || _router != nullptr) return;
    auto* router = dynamic_cast<ScreenRouter*>(ServiceLocator::TryGet<IScreenRouter>());
    if (router == nullptr) return;
    // The callback captures this, so the subscription must end before the view does; OnDisable and
    // OnDestroy both call Unbind.
    _token = router->SubscribeLoadProgressChanged([this](float p) { HandleLoadProgress(p); });
    _router = router;
}

void LoadingOverlayView::Unbind() {
    if (ScreenRouter* router = _router.Get()) router->UnsubscribeLoadProgressChanged(_token);
    _router = nullptr;
    _token = 0;
}

void LoadingOverlayView::HandleLoadProgress(float progress) {
    if (progress < 1.f) {
        // Further values below 1 leave a visible overlay alone, so they do not restart the spinner
        // delay.
        if (!_showing) Show();
    } else {
        Hide();
    }
}

void LoadingOverlayView::Show() {
    _delayTicks = 0;
    _showing = true;
    _accumulator = 0.f;
    if (engine::GameObject* root = overlayRoot.Get()) root->SetActive(true);
    if (engine::Image* bg = backgroundImage.Get()) {
        bg->SetEnabled(true);
        if (auto* fitter = bg->GetComponent<BgFullBleedFitter>()) fitter->Apply();
    }
    if (engine::Text* label = loadingLabel.Get()) {
        std::string text;
        if (auto* localization = ServiceLocator::TryGet<ILocalizationService>()) text = localization->Get("loadingResources");
        label->text = text.empty() ? FallbackLoadingText : text;
        label->color = GameConstants::ColorGold;
        label->GetGameObject()->SetActive(true);
    }
    if (SpriteSheetAnimator* spinner = spinnerAnimator.Get()) {
        spinner->Stop(false);
        spinner->GetGameObject()->SetActive(false);
    }
}

void LoadingOverlayView::Hide() {
    _showing = false;
    if (SpriteSheetAnimator* spinner = spinnerAnimator.Get()) spinner->GetGameObject()->SetActive(false);
    if (engine::GameObject* root = overlayRoot.Get()) root->SetActive(false);
}

void LoadingOverlayView::Update() {
    // Once the count reaches the limit this returns early, so the spinner starts once per Show.
    if (!_showing || spinnerAnimator == nullptr || _delayTicks >= SpinnerDelayTicks) return;
    _accumulator += std::max(engine::Time::UnscaledDeltaTime(), 0.f);
    // One slow frame can hold several ticks, hence the loop; the break keeps ShowSpinner from
    // running again on those left over.
    while (ConsumeUiTick(_accumulator)) {
        if (++_delayTicks >= SpinnerDelayTicks) {
            ShowSpinner();
            break;
        }
    }
}

void LoadingOverlayView::ShowSpinner() {
    SpriteSheetAnimator* spinner = spinnerAnimator.Get();
    if (spinner == nullptr) return;
    engine::GameObject* go = spinner->GetGameObject();
    go->SetActive(true);
    if (engine::RectTransform* rt = engine::RectTransform::Of(go)) {
        rt->SetAnchors({0.5f, 0.52f}, {0.5f, 0.52f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({0.f, 0.f});
        rt->SetSizeDelta({128.f, 128.f});
        rt->SetLocalScale({1.f, 1.f, 1.f});
    }
    UiVisualGuard::EnforceAspectSafe(go->GetComponent<engine::Image>(), false, false);
    if (!loaderFrames.empty()) spinner->Play(loaderFrames, SpriteSheetPlayMode::Loop, 3, 180, nullptr, false, std::nullopt);
}

}  // namespace gv
