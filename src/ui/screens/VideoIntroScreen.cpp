/*
 * Runs a timed splash off one clock, which drives the logo's pulse and decides when to leave.
 * Timeout and skip both end in Advance, whose flag lets the hand-over happen once. Services and
 * scene references are checked for null, so a missing one loses only its own effect.
 */
#include "ui/screens/VideoIntroScreen.h"

#include <cmath>

#include "core/GameConstants.h"
#include "core/IAudioService.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "ui/UiVisualGuard.h"

namespace gv {

// Swings between 0.985 and 1.015 about every 2.86 seconds (2 pi / 2.2), starting at exactly 1.
float VideoIntroScreen::LogoPulseScale(float elapsed) { return 1.f + 0.015f * std::sin(elapsed * 2.2f); }

void VideoIntroScreen::Awake() { AppBootstrap::EnsureBootstrapped(); }

void VideoIntroScreen::Start() {
    if (auto* audio = ServiceLocator::TryGet<IAudioService>()) audio->PauseBgm();
    if (engine::GameObject* root = brandSplashRoot.Get()) root->SetActive(true);
    if (engine::Image* logo = brandLogoImage.Get()) {
        if (!logo->sprite) {
            if (auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>())
                logo->sprite = UiVisualGuard::TryResolveSprite(sprites, {LogoSpriteKey});
        }
        // Checked after the lookup, so the logo is hidden only if neither the scene nor the
        // registry gave a sprite.
        logo->SetEnabled(logo->sprite != nullptr);
        UiVisualGuard::EnforceAspectSafe(logo, false, false);
    }
    if (engine::Text* hint = skipHintText.Get()) {
        engine::Color gold = GameConstants::ColorGold;
        gold.a = 0.78f;
        hint->color = gold;
        hint->GetGameObject()->SetActive(allowTapToSkip);
    }
}

void VideoIntroScreen::Update() {
    if (engine::Image* logo = brandLogoImage.Get()) {
        const float s = LogoPulseScale(_elapsed);
        logo->GetTransform()->SetLocalScale(engine::Vec3(s, s, 1.f));
    }
    // The clock stops after the hand-over, so the logo then holds its last scale.
    if (_hasAdvanced) return;
    _elapsed += engine::Time::UnscaledDeltaTime();
    if (_elapsed >= splashDurationSeconds) {
        Advance();
        return;
    }
    // An early press is dropped, not queued: with the defaults, a tap at 0.1 s needs repeating
    // from 0.25 s on.
    if (SkipAllowed(allowTapToSkip, _elapsed, minSecondsBeforeSkip) && SkipRequestedThisFrame()) Advance();
}

bool VideoIntroScreen::SkipRequestedThisFrame() {
    if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) return true;
    return engine::Input::GetMouseButtonDown(engine::MouseButton::Left) ||
           engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetKeyDown(engine::KeyCode::Return);
}

void VideoIntroScreen::Advance() {
    if (_hasAdvanced) return;
    // Set before the calls below, so a nested call returns at once.
    _hasAdvanced = true;
    if (auto* audio = ServiceLocator::TryGet<IAudioService>(); audio != nullptr && audio->IsMusicEnabled())
        audio->PlayBgm(TitleMusicId);
    if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) router->GoTo(nextScreen);
}

}  // namespace gv
