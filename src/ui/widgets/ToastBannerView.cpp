/*
 * Shows one message at a time and then hides its own object. ShowMessage fills in the label, picks
 * the frame and resets the timer; Update advances the timer, takes the alpha from AlphaAt and
 * calls HideNow once it reaches zero.
 */
#include "ui/widgets/ToastBannerView.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/UiVisualGuard.h"

namespace gv {

// With a hold of 2 and a fade of 0.5, a timer of 2.25 gives 0.5. The floor of 0.05 prevents a
// division by zero when no fade is set.
float ToastBannerView::AlphaAt(float timer, float hold, float fade) {
    if (timer <= hold) return 1.f;
    return std::clamp(1.f - (timer - hold) / std::max(fade, 0.05f), 0.f, 1.f);
}

void ToastBannerView::Awake() {
    if (canvasGroup == nullptr) canvasGroup = GetComponent<engine::CanvasGroup>();
    HideNow();
}

// An empty message is ignored and leaves the current banner running. A new one replaces the text
// and starts the hold again.
void ToastBannerView::ShowMessage(const std::string& message) {
    if (message.empty()) return;
    if (engine::Text* label = messageText.Get()) {
        label->color = GameConstants::ColorGold;
        label->wrap = false;
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = 26;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->text = message;
    }
    engine::Image* own = GetComponent<engine::Image>();
    engine::Image* accent = accentBorderImage.Get();
    const engine::Color accentColor = GameConstants::ColorGold.WithAlpha(0.85f);
    // Bordered art brings its own frame, so the accent border is needed only without it.
    if (own != nullptr && UiVisualGuard::HasBorder(own->sprite.get())) {
        UiVisualGuard::EnforceSlicedPanel(own);
        own->color = engine::Color::White();
        if (accent != nullptr) accent->GetGameObject()->SetActive(false);
    } else if (accent != nullptr) {
        if (own != nullptr) accent->GetGameObject()->SetActive(true);
        accent->color = accentColor;
    }
    _timer = 0.f;
    _active = true;
    GetGameObject()->SetActive(true);
    SetAlpha(1.f);
}

void ToastBannerView::Update() {
    if (!_active) return;
    _timer += std::max(engine::Time::UnscaledDeltaTime(), 0.f);
    const float alpha = AlphaAt(_timer, holdDurationSeconds, fadeDurationSeconds);
    SetAlpha(alpha);
    if (alpha <= 0.f) HideNow();
}

void ToastBannerView::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = alpha;
        group->blocksRaycasts = false;
    }
}

void ToastBannerView::HideNow() {
    _active = false;
    SetAlpha(0.f);
    GetGameObject()->SetActive(false);
}

}  // namespace gv
