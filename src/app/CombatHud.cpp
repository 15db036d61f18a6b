/*
 * Builds the battle HUD in code and connects it to the combat controller. Layers are created from
 * back to front, because later siblings are drawn over earlier ones: playfield widgets, letterbox
 * bars, pause overlay, pause and speed buttons, dialogs, and the intro fade on top. The screen
 * component is then filled with references while inactive and switched on once complete. Last, the
 * controller receives the displays it lacks, a way to ask for the pause state, and subscriptions
 * to the screen's pause and exit events.
 */
#include "app/CombatHud.h"

#include <cmath>
#include <memory>

#include "app/ScreenSceneKit.h"
#include "combat_view/CombatSceneController.h"
#include "core/GameConstants.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ModalStackManager.h"
#include "ui/UIFadeOverlay.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/DialogLayoutKit.h"
#include "ui/screens/CombatScreen.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/WavesDisplayView.h"

namespace gv {

namespace {

// The wave banner near the top of the playfield: a plaque, its label and its fade group.
WavesDisplayView* WaveBanner(engine::RectTransform* playfield) {
    // The fade group and the image sit on the same object as the view; the label is a child and is
    // passed to it explicitly.
    engine::RectTransform* rt = scenekit::Box(playfield, "WavesDisplay", {0.5f, 1.f}, {0.f, 0.f}, {228.f, 48.f});
    engine::GameObject* go = rt->GetGameObject();
    go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<engine::Image>();
    engine::Text* label = scenekit::AddText(engine::CreateUiObject("WaveLabel", rt), "", 22, engine::Color::White(), true);
    auto* banner = go->AddComponent<WavesDisplayView>();
    banner->waveLabelText = label;
    return banner;
}

// The pause glyph (two bars) and the play glyph (a triangle), white on clear, 48 x 48.
std::shared_ptr<engine::Sprite> Glyph(bool play) {
    // Each call paints a new texture, so callers should keep the sprite rather than ask for it
    // every frame.
    auto texture = std::make_shared<engine::Texture>(48, 48, play ? "hud_play_glyph" : "hud_pause_glyph");
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            bool on;
            if (play) {
                // The centre 23.5 lies between rows 23 and 24, which makes the triangle symmetric.
                // Its half-height falls from 12 at column 16 to 0 at column 36: at column 26 it is
                // 6, so rows 18 to 29 are lit.
                const float fx = static_cast<float>(x) - 16.f, fy = std::fabs(static_cast<float>(y) - 23.5f);
                on = fx >= 0.f && fx <= 20.f && fy <= 12.f * (1.f - fx / 20.f);
            } else {
                // Two bars, each 7 wide and 24 high with 6 clear columns between them, leaving 14
                // clear columns on either side.
                on = y >= 12 && y < 36 && ((x >= 14 && x < 21) || (x >= 27 && x < 34));
            }
            // Clear pixels are written too, so the glyph does not depend on what a new texture
            // contains.
            texture->SetPixel(x, y, on ? engine::Color::White() : engine::Color::Clear());
        }
    return engine::Sprite::Create(texture, {0, 0, 48, 48});
}

// Creates a child that fills its parent. On the canvas, the order of these calls is also the
// drawing order, so moving one changes what covers what.
engine::RectTransform* Stretched(engine::RectTransform* parent, const char* name) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->Stretch();
    return rt;
}

// The card's buttons look like the dialogs' own: slate plaques on the dark card read as disabled.
TmvButton* CardButton(engine::RectTransform* card, const char* name, float y, const std::string& text,
                      DialogLayoutKit::ButtonLook look) {
    TmvButton* button = DialogLayoutKit::AddButton(card, name, {0.f, y}, {220.f, 54.f}, look);
    button->SetText(text);
    return button;
}

}  // namespace

// Returns the screen with its references filled. A null driver is allowed and leaves the HUD
// unconnected.
CombatScreen* BuildCombatHud(CombatSceneController* driver) {
    engine::RectTransform* canvas = scenekit::CreateScreenCanvas("CombatHudCanvas");

    engine::RectTransform* playfield = Stretched(canvas, "PlayfieldHudRoot");
    engine::RectTransform* cooldowns = engine::CreateUiObject("CooldownDisplay", playfield);
    auto* cooldownDisplay = cooldowns->GetGameObject()->AddComponent<SpellCooldownDisplayView>();
    // The slots are created up front, so the display already has its pool when the screen and the
    // controller receive it.
    cooldownDisplay->BuildSlotPool();
    WavesDisplayView* banner = WaveBanner(playfield);

    // Both bars are plain full-size rectangles at this point, with no image of their own.
    engine::RectTransform* top = Stretched(canvas, "TopLetterboxBar");
    engine::RectTransform* bottom = Stretched(canvas, "BottomLetterboxBar");

    // The card over a dim overlay; the pause button's frame is drawn above it.
    engine::RectTransform* overlay = Stretched(canvas, "PauseOverlay");
    scenekit::AddImage(overlay, CombatScreen::OverlayColor);
    engine::RectTransform* card = scenekit::Box(overlay, "PauseCard", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 320.f});
    engine::Image* cardImage = scenekit::AddImage(card, engine::Color::White(), scenekit::Sprite("dialog_frame_9slice"));
    // The plaque stands in when the frame sprite is missing; the white tint stays in either case.
    if (!cardImage->sprite) cardImage->sprite = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
    cardImage->type = engine::Image::Type::Sliced;
    engine::Text* title = scenekit::AddText(scenekit::Box(card, "PausedTitle", {0.5f, 1.f}, {0.f, -50.f}, {260.f, 44.f}),
                                            "Paused", 30, GameConstants::ColorGold, true);
    using Look = DialogLayoutKit::ButtonLook;
    // The buttons are 68 apart and 54 high, which leaves a gap of 14; a fourth one would go at
    // -164 and need a taller card.
    TmvButton* resume = CardButton(card, "BtnPauseResume", 40.f, "Resume", Look::Primary);
    TmvButton* help = CardButton(card, "BtnPauseHelp", -28.f, "Wiki", Look::Secondary);
    TmvButton* home = CardButton(card, "BtnPauseHome", -96.f, "Camp", Look::Secondary);
    // The overlay holds the dimming and the card together, so this one switch hides both until a
    // pause.
    overlay->GetGameObject()->SetActive(false);

    engine::RectTransform* frame = Stretched(canvas, "PauseButtonFrame");
    engine::RectTransform* pauseRect = engine::CreateUiObject("BtnPausePlay", frame);
    // The button starts with the pause glyph, matching a battle that begins unpaused; the screen
    // gets a sprite for each state below so that it can swap them.
    engine::Image* pauseImage = scenekit::AddImage(pauseRect, engine::Color::White(), Glyph(false));
    pauseImage->preserveAspect = true;
    auto* pause = pauseRect->GetGameObject()->AddComponent<TmvButton>();
    pause->backgroundImage = pauseImage;
    pause->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
    engine::RectTransform* speedRect = engine::CreateUiObject("BtnBattleSpeed", frame);
    TmvButton* speed = scenekit::AddButton(speedRect, "1\u00D7", 22);

    // Created after the pause button's frame, so an open dialog covers that button too.
    ModalStackManager* stack = scenekit::AddModalStack(canvas);

    engine::RectTransform* fadeRect = Stretched(canvas, "IntroFade");
    // The fade covers the whole canvas, so neither its image nor its group may block taps, or the
    // HUD below would stop responding.
    scenekit::AddImage(fadeRect, engine::Color::Black())->raycastTarget = false;
    fadeRect->GetGameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    auto* fade = fadeRect->GetGameObject()->AddComponent<UIFadeOverlay>();

    engine::GameObject* screenObject = engine::GameObject::Create("CombatScreen", canvas->GetGameObject());
    // Switched off before the component is added, so the screen does not start running with empty
    // fields. Any new reference belongs before the activation below.
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<CombatScreen>();
    screen->introFadeOverlay = fade;
    screen->btnPausePlay = pause;
    screen->pauseSprite = Glyph(false);
    screen->playSprite = Glyph(true);
    screen->btnBattleSpeed = speed;
    screen->wavesDisplay = banner;
    screen->cooldownDisplay = cooldownDisplay;
    screen->pauseOverlayRoot = overlay->GetGameObject();
    screen->pausedTitleText = title;
    screen->btnPauseResume = resume;
    screen->btnPauseHelp = help;
    screen->btnPauseHome = home;
    screen->playfieldHudRoot = playfield;
    screen->pauseButtonFrameRoot = frame;
    screen->topLetterboxBar = top;
    screen->bottomLetterboxBar = bottom;
    screen->modalStack = stack;
    screenObject->SetActive(true);

    if (driver != nullptr) {
        // Displays already assigned to the controller are kept; only empty fields are filled.
        if (!driver->wavesDisplay) driver->wavesDisplay = screen->WavesDisplay();
        if (!driver->cooldownDisplay) driver->cooldownDisplay = screen->CooldownDisplay();
        // The lambda holds a Ref and tests it on each call, so a screen that is gone counts as not
        // paused.
        driver->isScreenPaused = [s = engine::Ref<CombatScreen>(screen)] { return s && s->IsPaused(); };
        // This is the opposite direction: the screen announces a change and the controller applies
        // it. The Ref is tested first, so an event that arrives after the controller is gone does
        // nothing.
        screen->OnPauseStateChanged.Subscribe([d = engine::Ref<CombatSceneController>(driver)](bool paused) {
            if (d) d->ApplyPauseState(paused);
        });
        // Leaving the battle is the controller's work; the screen just raises the request.
        screen->OnExitBattleRequested.Subscribe([d = engine::Ref<CombatSceneController>(driver)] {
            if (d) d->HandleExitBattleRequested();
        });
    }
    return screen;
}

}  // namespace gv
