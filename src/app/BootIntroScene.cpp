// "00_BootIntro": the brand splash over a dark sky, the logo and the skip hint.
#include "app/ScreenSceneKit.h"
#include "app/ScreenScenes.h"
#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/VideoIntroScreen.h"

namespace gv {

// Builds the tree under an inactive root, hands the finished parts to the screen component, and
// activates the root last.
void BuildBootIntroScene(const engine::Scene&) {
    using namespace scenekit;
    engine::RectTransform* canvas = CreateScreenCanvas("BootIntroCanvas");
    engine::RectTransform* root = engine::CreateUiObject("00_BootIntro", canvas);
    root->Stretch();
    root->GetGameObject()->SetActive(false);
    Backdrop(root, "Background", {0.02f, 0.03f, 0.08f, 1.f}, {0.09f, 0.07f, 0.2f, 1.f});

    // Glow, logo, texts and hint share this parent, so the screen can show or hide the whole
    // splash through one object while the backdrop stays.
    engine::RectTransform* splash = engine::CreateUiObject("BrandSplash", root);
    splash->Stretch();
    engine::RectTransform* glow = Box(splash, "LogoGlow", {0.5f, 0.5f}, {0.f, 40.f}, {460.f, 300.f});
    engine::Image* glowImage = AddImage(glow, {0.45f, 0.55f, 1.f, 0.22f}, UiVisualGuard::GetOrCreateSoftGlowSprite());
    // Glow and logo are decoration and must not catch taps.
    glowImage->raycastTarget = false;
    engine::RectTransform* logoRect = Box(splash, "BrandLogo", {0.5f, 0.5f}, {0.f, 40.f}, {400.f, 200.f});
    engine::Image* logo = AddImage(logoRect);
    // Keeps a logo of other proportions from being stretched to the 400 by 200 box.
    logo->preserveAspect = true;
    logo->raycastTarget = false;
    // Title and subtitle are offset from the same centre as the logo, so a change to the logo's
    // height or offset means moving them too.
    engine::Text* title = AddText(Box(splash, "BrandTitle", {0.5f, 0.5f}, {0.f, -92.f}, {400.f, 60.f}), "GLINTVANE", 46,
                                  GameConstants::ColorGold, true);
    title->outlineWidth = 2;
    title->outlineColor = {0.05f, 0.03f, 0.12f, 1.f};
    AddText(Box(splash, "BrandSubtitle", {0.5f, 0.5f}, {0.f, -136.f}, {400.f, 30.f}), "WARDSPIRE", 22,
            {0.75f, 0.88f, 1.f, 0.9f}, true);
    // Anchored to the bottom edge rather than the centre, so it keeps its distance from that edge
    // at any canvas height.
    engine::RectTransform* hintRect = Box(splash, "SkipHint", {0.5f, 0.f}, {0.f, 96.f}, {360.f, 30.f});
    engine::Text* hint = AddText(hintRect, "Tap to continue", 18, {1, 1, 1, 1});

    auto* screen = root->GetGameObject()->AddComponent<VideoIntroScreen>();
    screen->brandSplashRoot = splash->GetGameObject();
    screen->brandLogoImage = logo;
    screen->skipHintText = hint;
    // Done after the fields are set, so the screen does not become active with empty references.
    root->GetGameObject()->SetActive(true);
}

}  // namespace gv
