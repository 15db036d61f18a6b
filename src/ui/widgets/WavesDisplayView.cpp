/*
 * Announces a wave on a banner that pops in, holds, fades and then deactivates itself. ShowWave
 * sets the text and progress line and rewinds the tick counter; Update turns frame time into fixed
 * ticks, and StepTick derives scale and alpha from the counter. ApplyBannerStyle builds the
 * missing decoration once, before the first use.
 */
#include "ui/widgets/WavesDisplayView.h"

#include <algorithm>
#include <string>

#include "core/ILocalizationService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTicks.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/UiImageOutline.h"

namespace gv {
namespace {

engine::Image* NewImage(const char* name, engine::GameObject* parent) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

// The anchors span 22% to 78% of the parent, and the zero width delta makes the track follow it:
// about 128 units on a 228 wide banner.
void PlaceFilamentTrack(engine::RectTransform* track) {
    track->SetAnchors({0.22f, 0.f}, {0.78f, 0.f});
    track->SetPivot({0.5f, 0.f});
    track->SetAnchoredPosition({0.f, 7.f});
    track->SetSizeDelta({0.f, 3.5f});
}

}  // namespace

// Eases out from 0.9 to 1: halfway through the pop-in e is 0.75, which gives 0.975. A negative
// count stays at 0.9.
float WavesDisplayView::ScaleAt(int elapsed) {
    if (elapsed > PopInTicks) return 1.f;
    const float t = static_cast<float>(elapsed) / static_cast<float>(PopInTicks);
    const float e = 1.f - (1.f - t) * (1.f - t);
    return e < 0.f ? 0.9f : 0.9f + 0.1f * std::min(e, 1.f);
}

// The two early returns leave only ticks strictly inside the fade for the division, so FadeTicks
// can't be zero there.
float WavesDisplayView::AlphaAt(int elapsed) {
    if (elapsed <= HoldTicks) return 1.f;
    if (elapsed >= HoldTicks + FadeTicks) return 0.f;
    return 1.f - static_cast<float>(elapsed - HoldTicks) / static_cast<float>(FadeTicks);
}

// Wave 3 of 10 gives 0.3, and a wave beyond the total stays at 1. An unknown total gives 0 instead
// of dividing by it.
float WavesDisplayView::FilamentFill(int currentWave, int totalWaves) {
    if (totalWaves <= 0) return 0.f;
    return std::clamp(static_cast<float>(currentWave) / static_cast<float>(totalWaves), 0.f, 1.f);
}

void WavesDisplayView::Awake() {
    if (canvasGroup == nullptr) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (bannerBackgroundImage == nullptr) bannerBackgroundImage = GetComponent<engine::Image>();
    ApplyBannerStyle();
    HideImmediate();
}

void WavesDisplayView::ApplyBannerStyle() {
    // Both Awake and ShowWave call this, so the flag keeps later waves from restyling the banner.
    if (_styled) return;
    _styled = true;
    engine::GameObject* go = GetGameObject();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(GetTransform())) {
        rt->SetAnchoredPosition({-30.f, -36.f});
        rt->SetSizeDelta({228.f, 48.f});
        rt->SetLocalScale({1.f, 1.f, 1.f});
    }
    bool authoredArt = false;
    if (engine::Image* bg = bannerBackgroundImage.Get()) {
        UiImageOutline* outline = bg->GetComponent<UiImageOutline>();
        // A sprite with a border counts as finished art: it is drawn in white, without outline or
        // gems. Otherwise a plaque, a slate colour and a gold outline are supplied.
        if (!UiVisualGuard::HasBorder(bg->sprite.get())) {
            UiVisualGuard::EnforceSlicedPanel(bg, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
            bg->color = UiVisualGuard::PaletteSlateBg;
            if (outline == nullptr) outline = bg->GetGameObject()->AddComponent<UiImageOutline>();
            outline->SetEnabled(true);
            outline->effectColor = UiVisualGuard::PaletteWarmGold;
            outline->effectDistance = {2.f, -2.f};
        } else {
            authoredArt = true;
            UiVisualGuard::EnforceSlicedPanel(bg);
            bg->color = engine::Color::White();
            if (outline != nullptr) outline->SetEnabled(false);
        }
        bg->raycastTarget = false;
    }
    if (authoredArt) {
        for (const char* name : {"GemLeft", "GemRight"})
            if (engine::GameObject* gem = go->FindChild(name)) gem->SetActive(false);
    } else if (go->FindChild("GemLeft") == nullptr) {
        struct Gem { const char* name; float anchorX, offsetX; };
        for (Gem g : {Gem{"GemLeft", 0.f, 14.f}, Gem{"GemRight", 1.f, -14.f}}) {
            engine::Image* gem = NewImage(g.name, go);
            engine::RectTransform* rt = gem->rectTransform();
            rt->SetAnchors({g.anchorX, 0.5f}, {g.anchorX, 0.5f});
            rt->SetPivot({0.5f, 0.5f});
            rt->SetSizeDelta({8.f, 8.f});
            rt->SetAnchoredPosition({g.offsetX, 0.f});
            // Turns the 8 by 8 square into a diamond about 11.3 across.
            rt->SetLocalRotation(45.f);
            rt->SetLocalScale({1.f, 1.f, 1.f});
            gem->color = UiVisualGuard::PaletteCryo;
        }
    }
    // An existing track is only repositioned. A new one is built only when no fill image has been
    // assigned either, so an assigned fill is never replaced.
    if (engine::GameObject* track = go->FindChild("WaveFilamentTrack")) {
        if (auto* rt = dynamic_cast<engine::RectTransform*>(track->GetTransform())) PlaceFilamentTrack(rt);
    } else if (waveProgressFilamentFill.Get() == nullptr) {
        engine::Image* trackImage = NewImage("WaveFilamentTrack", go);
        PlaceFilamentTrack(trackImage->rectTransform());
        trackImage->color = FilamentTrackColor;
        engine::Image* fill = NewImage("Fill", trackImage->GetGameObject());
        fill->rectTransform()->Stretch();
        fill->sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Horizontal;
        fill->fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
        fill->fillAmount = 0.f;
        fill->color = UiVisualGuard::PaletteCryo;
        waveProgressFilamentFill = fill;
    }
}

void WavesDisplayView::ShowWave(int currentWave, int totalWaves) {
    ApplyBannerStyle();
    ILocalizationService* localization = ServiceLocator::TryGet<ILocalizationService>();
    const std::string word = localization != nullptr ? localization->Get("wave") : "WAVE";
    // An unknown total shows dashes in place of a number, and without a localization service the
    // fixed words are used.
    const std::string total =
        totalWaves > 0 ? std::to_string(totalWaves) : (localization != nullptr ? localization->Get("dashes_") : "--");
    if (engine::Text* label = waveLabelText.Get()) {
        if (engine::RectTransform* rt = label->rectTransform()) rt->Stretch(30.f, 7.f, 30.f, 5.f);
        label->color = BannerLabelWarmGold;
        label->wrap = false;
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 15;
        label->resizeTextMaxSize = 24;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->text = word + " " + std::to_string(currentWave) + " / " + total;
    }
    if (engine::Image* fill = waveProgressFilamentFill.Get()) {
        // The track is the fill's parent, so hiding it hides the whole progress line when there is
        // no total to measure against.
        if (engine::GameObject* track = fill->GetGameObject()->Parent()) track->SetActive(totalWaves > 0);
        if (totalWaves > 0) {
            fill->SetFillAmount(FilamentFill(currentWave, totalWaves));
            // The last wave, or one past it, changes the line's colour.
            fill->color = currentWave < totalWaves ? UiVisualGuard::PaletteCryo : UiVisualGuard::PalettePyro;
        }
    }
    // Rewinding lets a new wave take over a banner that is still showing; clearing the accumulator
    // drops the part of a tick left from before.
    _elapsedTicks = 0;
    _accumulator = 0.f;
    _showing = true;
    GetGameObject()->SetActive(true);
    // Matches ScaleAt(0), so the first tick continues from here without a jump.
    GetTransform()->SetLocalScale({0.9f, 0.9f, 1.f});
    SetAlpha(1.f);
}

void WavesDisplayView::StepTick() {
    if (!_showing || _paused) return;
    ++_elapsedTicks;
    if (_elapsedTicks <= PopInTicks) {
        const float s = ScaleAt(_elapsedTicks);
        GetTransform()->SetLocalScale({s, s, 1.f});
    } else if (GetTransform()->LocalScale().x < 0.999f) {
        GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
    }
    if (_elapsedTicks >= HoldTicks + FadeTicks) {
        HideImmediate();
        // Without this return the alpha would be written again on a banner that has just been
        // hidden.
        return;
    }
    SetAlpha(AlphaAt(_elapsedTicks));
}

// Counts DeltaTime, not the unscaled time the toast and button use. With autoStepInUpdate off, the
// banner advances only through direct calls to StepTick.
void WavesDisplayView::Update() {
    if (!autoStepInUpdate || !_showing || _paused) return;
    // The loop below checks _showing before each tick because StepTick may hide the banner while
    // ticks are still waiting.
    _accumulator += std::max(engine::Time::DeltaTime(), 0.f);
    while (_showing && ConsumeUiTick(_accumulator)) StepTick();
}

void WavesDisplayView::HideImmediate() {
    _showing = false;
    // Leaves the object at its normal size even when it is hidden during the pop-in.
    GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
    SetAlpha(0.f);
    GetGameObject()->SetActive(false);
}

void WavesDisplayView::SetAlpha(float alpha) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    group->alpha = std::clamp(alpha, 0.f, 1.f);
    group->blocksRaycasts = false;
}

}  // namespace gv
