// "01_ResourceLoader": backdrop with its lower scrim, the logo, the progress bar and
// the status line.
#include "app/ScreenSceneKit.h"
#include "app/ScreenScenes.h"
#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/ResourceLoaderScreen.h"

namespace gv {

// The root is inactive until the screen component has all its references; activating it earlier
// would let the screen wake up with unset fields.
void BuildResourceLoaderScene(const engine::Scene&) {
    using namespace scenekit;
    engine::RectTransform* canvas = CreateScreenCanvas("ResourceLoaderCanvas");
    engine::RectTransform* root = engine::CreateUiObject("01_ResourceLoader", canvas);
    root->Stretch();
    root->GetGameObject()->SetActive(false);

    engine::RectTransform* bgRect = engine::CreateUiObject("Background", root);
    bgRect->Stretch();
    // The gradient is wrapped in a sprite here instead of using Backdrop, because Backdrop makes a
    // RawImage and the screen is given an Image to switch on.
    auto gradient = GradientTexture({0.05f, 0.07f, 0.16f, 1.f}, {0.16f, 0.13f, 0.3f, 1.f}, "Loader_Gradient");
    engine::Image* background = AddImage(bgRect, engine::Color::White(), engine::Sprite::FromTexture(gradient));
    background->raycastTarget = false;
    background->SetEnabled(false);  // the screen switches it on

    // Without the map sprite the veil is simply left out, and nothing later in the build refers to
    // it.
    if (auto map = Sprite("map_full")) {
        engine::RectTransform* mapRect = Box(root, "MapVeil", {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 800.f});
        engine::Image* veil = AddImage(mapRect, {0.5f, 0.55f, 0.8f, 0.16f}, map);
        veil->raycastTarget = false;
        scenekit::CoverParent(mapRect, 1.05f);  // past the map art's own dark rim
    }
    engine::RectTransform* scrim = engine::CreateUiObject("LowerScrim", root);
    AddImage(scrim)->raycastTarget = false;

    // The glow shares the logo's anchor and centre, and at 440 by 280 against 380 by 190 it
    // reaches 30 units past each side and 45 above and below. Move the two together.
    engine::RectTransform* glow = Box(root, "LogoGlow", {0.5f, 0.5f}, {0.f, 120.f}, {440.f, 280.f});
    AddImage(glow, {0.45f, 0.55f, 1.f, 0.2f}, UiVisualGuard::GetOrCreateSoftGlowSprite())->raycastTarget = false;
    // No sprite is given here; the image goes to the screen as logoImage, and preserveAspect keeps
    // whatever art it gets undistorted inside the box.
    engine::Image* logo = AddImage(Box(root, "Logo", {0.5f, 0.5f}, {0.f, 120.f}, {380.f, 190.f}));
    logo->preserveAspect = true;
    logo->raycastTarget = false;

    // The logo's lower edge is at 120 - 95 = 25 and the title's upper edge at -4 + 28 = 24, so the
    // title begins just under the logo.
    engine::Text* title = AddText(Box(root, "BrandTitle", {0.5f, 0.5f}, {0.f, -4.f}, {400.f, 56.f}), "GLINTVANE", 42,
                                  GameConstants::ColorGold, true);
    title->outlineWidth = 2;
    title->outlineColor = {0.05f, 0.03f, 0.12f, 1.f};
    engine::RectTransform* trackRect = Box(root, "ProgressTrack", {0.5f, 0.f}, {0.f, 150.f}, {340.f, 22.f});
    auto trackArt = Sprite("ui_slider_track_9slice");
    // The plaque stands in when the registry has no track art, so the bar has a visible frame
    // either way.
    engine::Image* track = AddImage(trackRect, {1, 1, 1, 1}, trackArt ? trackArt : UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    track->raycastTarget = false;
    engine::RectTransform* fillRect = engine::CreateUiObject("ProgressFill", trackRect);
    // The inset of 3 on every side leaves the track's rim visible: a track of 340 by 22 gives a
    // fill of 334 by 16.
    fillRect->Stretch(3.f, 3.f, 3.f, 3.f);
    engine::Image* fill = AddImage(fillRect);
    fill->raycastTarget = false;
    // The status line covers 176 to 208 above the lower edge and the track ends at 161, which
    // leaves a gap of 15 between them.
    engine::Text* status =
        AddText(Box(root, "LoadingStatus", {0.5f, 0.f}, {0.f, 192.f}, {400.f, 32.f}), "", 20, {1, 1, 1, 1}, true);

    auto* screen = root->GetGameObject()->AddComponent<ResourceLoaderScreen>();
    screen->backgroundImage = background;
    screen->logoImage = logo;
    screen->progressTrackImage = track;
    screen->progressFillImage = fill;
    screen->loadingStatusText = status;
    root->GetGameObject()->SetActive(true);
}

}  // namespace gv
