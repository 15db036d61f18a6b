// "06_Options": the settings codex with its two volume rows, the switch chips, the
// language, sign-out and exit buttons and the way back; the screen lays them out.
#include "app/ScreenSceneKit.h"
#include "app/ScreenScenes.h"
#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/ModalStackManager.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/OptionsScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

using namespace scenekit;

// A volume row: caption "Label", percentage "Percent" and the slider with its parts.
engine::Slider* VolumeRow(engine::RectTransform* panel, const char* name, engine::Text*& caption, engine::Text*& percent) {
    // Both rows are built at this same spot below the panel's top edge and lie on each other until
    // the screen's layout moves them, so the position here is only a starting value.
    engine::RectTransform* row = Box(panel, name, {0.5f, 1.f}, {0.f, -120.f}, {352.f, 58.f});
    caption = AddText(Box(row, "Label", {0.f, 0.5f}, {8.f, 16.f}, {240.f, 24.f}), "", 18, GameConstants::ColorGold);
    percent = AddText(Box(row, "Percent", {1.f, 0.5f}, {-8.f, 16.f}, {80.f, 24.f}), "", 18, {1, 1, 1, 1});
    engine::RectTransform* sliderRect = Box(row, "Slider", {0.5f, 0.5f}, {0.f, -12.f}, {336.f, 28.f});
    engine::RectTransform* track = engine::CreateUiObject("TrackBg", sliderRect);
    track->Stretch();
    AddImage(track, OptionsScreen::SliderTrackDark);
    engine::RectTransform* fillArea = engine::CreateUiObject("FillArea", sliderRect);
    fillArea->Stretch();
    engine::RectTransform* fill = engine::CreateUiObject("Fill", fillArea);
    // Both anchors lie on the left edge and span the full height, so the fill takes its height
    // from the fill area but starts with no width of its own.
    fill->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    // The fill lies over the track, so it is taken out of pointer hits; the track and the handle
    // keep the component's default.
    AddImage(fill)->raycastTarget = false;
    engine::RectTransform* handleArea = engine::CreateUiObject("HandleArea", sliderRect);
    handleArea->Stretch();
    engine::RectTransform* handle = engine::CreateUiObject("Handle", handleArea);
    handle->SetSizeDelta({26.f, 26.f});
    AddImage(handle)->preserveAspect = true;
    // The slider sits on the box that holds the track, fill and handle, and it is added last so
    // that both parts it points to already exist.
    auto* slider = sliderRect->GetGameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    return slider;
}

// Every chip starts at the same place on the panel's top edge with an empty label, so it has
// neither its final position nor its text when this returns.
TmvButton* Chip(engine::RectTransform* panel, const char* name) {
    TmvButton* button = AddButton(Box(panel, name, {0.5f, 1.f}, {0.f, 0.f}, {174.f, 46.f}), "", 18);
    button->layoutStyle = TmvButton::ButtonLayoutStyle::Symmetric;
    return button;
}

}  // namespace

// The root stays inactive while the tree is built and the fields are filled, so OptionsScreen
// wakes up with its references already set. Add new widgets and bindings before the final
// SetActive(true).
void BuildOptionsScene(const engine::Scene&) {
    engine::RectTransform* canvas = CreateScreenCanvas("OptionsCanvas");
    engine::RectTransform* root = engine::CreateUiObject("06_Options", canvas);
    root->Stretch();
    engine::GameObject* rootObject = root->GetGameObject();
    rootObject->SetActive(false);
    Backdrop(root, "Background", {0.04f, 0.05f, 0.1f, 1.f}, {0.1f, 0.1f, 0.22f, 1.f});
    // The veil is optional: without the map sprite in the registry the gradient behind it is shown
    // alone.
    if (auto map = Sprite("map_full")) {
        engine::Image* veil = AddImage(Box(root, "MapVeil", {0.5f, 0.5f}, {0.f, 0.f}, {880.f, 880.f}),
                                       {0.3f, 0.34f, 0.5f, 0.28f}, map);
        veil->raycastTarget = false;
        CoverParent(engine::RectTransform::Of(veil->GetGameObject()), 1.1f);
    }
    // The anchor at 0.52 lifts the panel's centre by 2 percent of the root's height: 16 units on a
    // root 800 high.
    engine::RectTransform* panel = Box(root, "SettingsCodex", {0.5f, 0.52f}, {0.f, 0.f}, {436.f, 592.f});
    AddImage(panel, UiVisualGuard::PaletteSlateBg, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());

    auto* screen = rootObject->AddComponent<OptionsScreen>();
    // VolumeRow hands its labels back through reference parameters, so plain local pointers
    // receive them first and are then copied to the screen's fields.
    engine::Text *bgmCaption = nullptr, *bgmPercent = nullptr, *sfxCaption = nullptr, *sfxPercent = nullptr;
    screen->bgmVolumeSlider = VolumeRow(panel, "BgmVolumeRow", bgmCaption, bgmPercent);
    screen->sfxVolumeSlider = VolumeRow(panel, "SfxVolumeRow", sfxCaption, sfxPercent);
    screen->bgmSliderLabelText = bgmCaption;
    screen->bgmVolumeValueText = bgmPercent;
    screen->sfxSliderLabelText = sfxCaption;
    screen->sfxVolumeValueText = sfxPercent;
    screen->btnMusic = Chip(panel, "MusicButton");
    screen->btnSfx = Chip(panel, "SfxButton");
    screen->btnVibration = Chip(panel, "VibrationButton");
    screen->btnScreenShake = Chip(panel, "ScreenShakeButton");
    screen->btnLanguage = Chip(panel, "LanguageButton");
    screen->btnCredits = Chip(panel, "CreditsButton");
    screen->btnExit = Chip(panel, "ExitButton");
    // The way back hangs on the root, not on the codex panel, so it follows the lower window edge:
    // with its centre at 60 and a height of 64 it covers 28 to 92 above it.
    TmvButton* back = AddButton(Box(root, "BackButton", {0.5f, 0.f}, {0.f, 60.f}, {256.f, 64.f}), "", 26);
    back->colorStyle = TmvButton::LabelColorStyle::Gold;
    screen->btnBack = back;
    AddText(Box(root, "VersionText", {1.f, 0.f}, {-50.f, 14.f}, {90.f, 20.f}), OptionsScreen::VersionDisplayString, 12,
            {1, 1, 1, 0.5f});
    // The dialog stack is a sibling of the screen root under the canvas, and it is already
    // switched on when the root is activated on the next line.
    AddModalStack(canvas);
    rootObject->SetActive(true);
}

}  // namespace gv
