/*
 * Dresses the loading scene, then runs a timer that ends in one move to the home screen. Start
 * makes sure the bootstrap has been asked for first, because the styling steps look their services
 * up in the locator, and it arms the sequence last. Update then advances the clock and the bar
 * until the minimum time has passed and neither the boot nor the SDK holds it back. Art from the
 * registry is optional throughout, so a missing sprite changes the look but not the flow.
 */
#include "ui/screens/ResourceLoaderScreen.h"

#include <algorithm>
#include <vector>

#include "core/GameConstants.h"
#include "core/ILocalizationService.h"
#include "core/IScreenRouter.h"
#include "core/IVelkorSdkService.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/ScreenText.h"

namespace gv {
namespace {

// The height is floored at 1, so a sprite of zero height cannot divide by zero. A 200 x 50 sprite
// gives 4.
float WidthOverHeight(const engine::Sprite& sprite) {
    return sprite.rect().width / std::max(sprite.rect().height, 1.f);
}

// Returned by reference so that the maker below can fill the slot on its first call and find it
// filled later.
std::shared_ptr<engine::Sprite>& ScrimSprite() {
    static std::shared_ptr<engine::Sprite> sprite;  // kept for the life of the process
    return sprite;
}

}  // namespace

// With a minimum of 0.6 s, 0.3 s gives 0.5. At 0.6 s the bar is at 1, or at 0.9 while held. The
// 0.05 floor keeps a minimum of zero from dividing by zero.
float ResourceLoaderScreen::FillAmountAt(float elapsed, float minimumDisplaySeconds, bool held) {
    const float progress = std::clamp(elapsed / std::max(minimumDisplaySeconds, 0.05f), 0.f, 1.f);
    return held ? std::min(progress, HeldProgressCap) : progress;
}

// A smoothstep curve scaled by 0.58, so the fade has no visible edge at either end. Row 21 has t =
// 2/3, which gives about 0.43. The divisor 63 is the last row index, so it must follow the texture
// height.
float ResourceLoaderScreen::ScrimAlpha(int row) {
    const float t = 1.f - static_cast<float>(row) / 63.f;
    return 0.58f * t * t * (3.f - 2.f * t);
}

std::shared_ptr<engine::Sprite> ResourceLoaderScreen::GetOrCreateSmoothScrimSprite() {
    std::shared_ptr<engine::Sprite>& sprite = ScrimSprite();
    if (sprite) return sprite;
    auto texture = std::make_shared<engine::Texture>(1, 64, "ResourceLoader_SmoothScrim");
    // Clamping keeps the dense bottom row from bleeding into the clear top row, and bilinear
    // filtering smooths the 64 steps when the strip is stretched.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Bilinear;
    for (int i = 0; i < 64; ++i) texture->SetPixel(0, i, engine::Color(0.04f, 0.06f, 0.13f, ScrimAlpha(i)));
    sprite = engine::Sprite::Create(texture, {0, 0, 1, 64}, {0.5f, 0.5f}, 1.f);
    sprite->name = "ResourceLoader_SmoothScrim";
    return sprite;
}

bool ResourceLoaderScreen::IsSdkReady() {
    auto* sdk = ServiceLocator::TryGet<IVelkorSdkService>();
    return sdk == nullptr || sdk->IsBootstrapReady();
}

void ResourceLoaderScreen::Start() {
    AppBootstrap::EnsureBootstrapped();
    if (engine::Image* background = backgroundImage.Get()) {
        background->SetEnabled(true);
        background->GetGameObject()->SetActive(true);
    }
    ApplyLowerScrim();
    ApplyLogo();
    ApplyTrack();
    ApplyFill();
    ApplyStatus();
    _elapsed = 0.f;
    _sequenceRunning = true;
}

// Looks the child up by name and leaves the scene as it is when the object or its image is
// missing. With zero offsets the rect equals its anchors, the lower 46 % of the parent.
void ResourceLoaderScreen::ApplyLowerScrim() {
    engine::GameObject* child = GetGameObject()->FindChild("LowerScrim");
    engine::Image* image = child ? child->GetComponent<engine::Image>() : nullptr;
    auto* rt = engine::RectTransform::Of(child);
    if (image == nullptr || rt == nullptr) return;
    rt->SetAnchors({0.f, 0.f}, {1.f, 0.46f});
    rt->SetOffsetMin({0.f, 0.f});
    rt->SetOffsetMax({0.f, 0.f});
    image->sprite = GetOrCreateSmoothScrimSprite();
    image->type = engine::Image::Type::Simple;
    image->preserveAspect = false;
    image->color = engine::Color::White();
}

void ResourceLoaderScreen::ApplyLogo() {
    engine::Image* logo = logoImage.Get();
    if (logo == nullptr) return;
    // A logo set in the scene wins; the registry fills an empty slot only.
    if (!logo->sprite) {
        if (auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>())
            logo->sprite = UiVisualGuard::TryResolveSprite(sprites, {"glint_vane_logo"});
    }
    logo->SetEnabled(logo->sprite != nullptr);
    UiVisualGuard::EnforceAspectSafe(logo, false, false);
}

// Registry art replaces the scene's track only if it has a border and is at least 3.5 times as
// wide as high. The border test stands before the ratio, which dereferences the sprite.
void ResourceLoaderScreen::ApplyTrack() {
    engine::Image* track = progressTrackImage.Get();
    if (track == nullptr) return;
    if (auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>()) {
        auto sprite = UiVisualGuard::TryResolveSprite(sprites, {"ui_slider_track_9slice", "ui_ledger_pill_9slice"});
        if (UiVisualGuard::HasBorder(sprite.get()) && WidthOverHeight(*sprite) >= 3.5f) track->sprite = sprite;
    }
    if (!UiVisualGuard::HasBorder(track->sprite.get()))
        track->type = engine::Image::Type::Simple;
    else
        UiVisualGuard::EnforceSlicedPanel(track, track->sprite);
    track->color = engine::Color::White();
}

void ResourceLoaderScreen::ApplyFill() {
    engine::Image* fill = progressFillImage.Get();
    if (fill == nullptr) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>())
        sprite = UiVisualGuard::TryResolveSprite(sprites, {"loading_bar_fill", "resource_loader_progress"});
    // Art narrower than 4 to 1 is refused: 256 x 64 passes, 128 x 64 does not. The plaque used
    // instead gets the bar's colour from the tint.
    if (sprite && WidthOverHeight(*sprite) >= 4.f) {
        fill->sprite = sprite;
        fill->color = engine::Color::White();
    } else {
        fill->sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        fill->color = engine::Color(0.32f, 0.84f, 1.f, 0.96f);
    }
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
    fill->preserveAspect = false;
    fill->SetFillAmount(0.f);
}

void ResourceLoaderScreen::ApplyStatus() {
    engine::Text* status = loadingStatusText.Get();
    if (status == nullptr) return;
    status->text = ScreenText::Resolve(ServiceLocator::TryGet<ILocalizationService>(), "loadingResources",
                                       FallbackStatusText);
    status->color = GameConstants::ColorGold;
}

void ResourceLoaderScreen::Update() {
    if (!_sequenceRunning) return;
    // Worked out anew each frame, as the boot and the SDK may finish at different times. Elapsed
    // time keeps growing while held, so once the hold ends after the minimum, the next Update goes
    // home without a further wait.
    const bool held = !AppBootstrap::IsInitialized() || !IsSdkReady();
    if (_elapsed < minimumDisplaySeconds || held) {
        // Unscaled time keeps the bar moving even when the game's time scale is zero.
        _elapsed += engine::Time::UnscaledDeltaTime();
        if (engine::Image* fill = progressFillImage.Get())
            fill->SetFillAmount(FillAmountAt(_elapsed, minimumDisplaySeconds, held));
        return;
    }
    // Both flags are set before the router is called, so a later Update or a second Start cannot
    // navigate again.
    _sequenceRunning = false;
    if (engine::Image* fill = progressFillImage.Get()) fill->SetFillAmount(1.f);
    if (_completed) return;
    _completed = true;
    if (auto* router = ServiceLocator::TryGet<IScreenRouter>()) router->GoTo(ScreenId::Home);
}

}  // namespace gv
