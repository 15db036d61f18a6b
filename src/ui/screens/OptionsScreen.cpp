/*
 * Runs the options screen: it gathers or builds its controls, lays them out in one panel, and
 * carries clicks and drags to the audio, localization, router and sign-out services. Start fixes
 * the order, because later steps use references that earlier ones fill in. Switches write at once,
 * while slider drags are held as pending values and written after a short pause, or sooner when a
 * toggle, leaving or disabling flushes them. RefreshLabels and SyncSlidersFromAudio bring the
 * display back in line with the services, letting a pending value win over the stored one. Two
 * flags guard input: _leaving blocks most actions once Back has begun, and _signOutRunning blocks
 * a second sign-out.
 */
#include "ui/screens/OptionsScreen.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/IAudioService.h"
#include "core/ILocalizationService.h"
#include "core/IScreenRouter.h"
#include "core/IVelkorSdkService.h"
#include "core/Numeric.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "services/AudioManager.h"
#include "services/LocalizationService.h"
#include "ui/DialogPayloads.h"
#include "ui/GlobalToast.h"
#include "ui/UISlideAnimator.h"
#include "ui/UiPolishAnimator.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/ScreenSprites.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/UiImageOutline.h"

namespace gv {
namespace {

// A named type rather than a lambda, so that OnDisable can ask the stored function for its target
// and tell whether the hook belongs to this screen.
struct OptionsBackKey {
    OptionsScreen* screen;
    bool operator()() const { return screen->HandleBackKey(); }
};

// The scale is reset to 1 along with the layout, so a node scaled in the scene still gets the size
// given here. A null rect is ignored, which lets callers pass optional controls straight in.
void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    if (rt == nullptr) return;
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    rt->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f));
}

engine::RectTransform* RectOf(const engine::Component* c) {
    return c != nullptr ? engine::RectTransform::Of(c->GetGameObject()) : nullptr;
}

engine::GameObject* ChildOf(const engine::Component* c, const char* name) {
    return c != nullptr ? c->GetGameObject()->FindChild(name) : nullptr;
}

// The anchor doubles as the pivot, so the position is an inset from that edge: {0, 0.5} with x 8
// starts the text 8 units in from the left, {1, 0.5} with x -8 ends it 8 units before the right.
void PlaceLabel(engine::Text* label, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                engine::TextAnchor alignment, engine::Color color) {
    if (label == nullptr) return;
    Place(RectOf(label), anchor, anchor, position, size);
    label->alignment = alignment;
    label->fontSize = 18;
    label->color = color;
}

// Plaque looks get a rim; authored art draws its own, so a rim left from before is switched off.
void SetOutline(engine::Image* image, bool on, engine::Color color = {}, engine::Vec2 distance = {}) {
    if (image == nullptr) return;
    auto* outline = image->GetComponent<UiImageOutline>();
    // Switching off does not add a component, and an existing one is disabled rather than removed,
    // so it can be turned on again later.
    if (!on) {
        if (outline != nullptr) outline->SetEnabled(false);
        return;
    }
    if (outline == nullptr) outline = image->GetGameObject()->AddComponent<UiImageOutline>();
    outline->SetEnabled(true);
    outline->effectColor = color;
    outline->effectDistance = distance;
}

// The height is raised to at least 1 to keep the division defined for an empty sprite rect.
float Sprite2DRatio(const engine::Sprite& sprite) { return sprite.rect().width / std::max(sprite.rect().height, 1.f); }

}  // namespace

std::string OptionsScreen::VolumePercentText(float volume) {
    return std::to_string(SafeRoundToInt(RoundHalfEven(static_cast<double>(volume) * 100.0))) + "%";
}

// Used when the localization service is missing or is not a LocalizationService. An empty answer,
// or the key itself coming back, counts as a missing translation and gives the fallback.
std::string OptionsScreen::FallbackLanguageLabel(ILocalizationService* localization, LanguageType language) {
    auto text = [localization](const char* key, const char* fallback) {
        if (localization == nullptr) return std::string(fallback);
        std::string t = localization->Get(key);
        return t.empty() || t == key ? std::string(fallback) : t;
    };
    // The switch runs on the integer value so that 7, written as a plain number, can stand beside
    // the named languages. Values without a case read as English.
    switch (static_cast<int>(language)) {
        case static_cast<int>(LanguageType::System): return text("sys", "Auto");
        case static_cast<int>(LanguageType::Russian): return text("rus", "Rus");
        case static_cast<int>(LanguageType::German): return "Deutsch";
        case static_cast<int>(LanguageType::French): return "Français";
        case static_cast<int>(LanguageType::Italian): return "Italiano";
        case 7: return "简体中文";
        default: return "English";
    }
}

// OnEnable looks for the AppBootstrap instance and Start for the registered services, so the
// bootstrap is requested here.
void OptionsScreen::Awake() { AppBootstrap::EnsureBootstrapped(); }

void OptionsScreen::OnEnable() {
    // Each subscription has to be matched in OnDisable by an equal MakeHandler call on the same
    // object and method.
    GameEventBus::Subscribe(MakeHandler(this, &OptionsScreen::OnLanguageChanged));
    GameEventBus::Subscribe(MakeHandler(this, &OptionsScreen::OnAudioSettingsChanged));
    if (AppBootstrap* boot = AppBootstrap::Instance()) boot->BackKeyInterceptor = OptionsBackKey{this};
}

// Update no longer runs on a disabled screen, so a volume still waiting for its delay is written
// now or it would be lost.
void OptionsScreen::OnDisable() {
    FlushPendingVolumes();
    GameEventBus::Unsubscribe(MakeHandler(this, &OptionsScreen::OnLanguageChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &OptionsScreen::OnAudioSettingsChanged));
    if (AppBootstrap* boot = AppBootstrap::Instance()) {
        // target gives null when the interceptor holds some other type. Together with the screen
        // comparison this leaves alone a hook that another owner installed in the meantime.
        const OptionsBackKey* hook = boot->BackKeyInterceptor.target<OptionsBackKey>();
        if (hook != nullptr && hook->screen == this) boot->BackKeyInterceptor = nullptr;
    }
}

// The order matters. Missing sliders are built first, captions are then found beside them, the
// layout starts from the music slider, and wiring and label text come last, when all references
// are filled in.
void OptionsScreen::Start() {
    _audio = ServiceLocator::TryGet<IAudioService>();
    _localization = ServiceLocator::TryGet<ILocalizationService>();
    _router = ServiceLocator::TryGet<IScreenRouter>();
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    HideVersionLabel();
    BuildRuntimePanel();
    FindSliderCaptions();
    UnifyIntoCodex();
    // Comes after UnifyIntoCodex because PlaceSliderRow sets the fill's plain colour; run the
    // other way round, that colour would tint the fill art.
    if (_sprites != nullptr) {
        ApplySliderArt(bgmVolumeSlider.Get(), SliderFillGold);
        ApplySliderArt(sfxVolumeSlider.Get(), SliderFillCyan);
    }
    WireControls();
    SyncSlidersFromAudio();
    RefreshLabels();
    // The codex layout disables the slide animator, so a unified panel pops in instead. The slide
    // remains for a scene in which no codex panel could be found.
    if (engine::RectTransform* panel = _codexPanel.Get())
        UiPolishAnimator::GetOrAdd(panel->GetGameObject())->PlayModalPopIn(panel, 0.22f, 0.9f);
    else if (UISlideAnimator* slide = slideAnimator.Get())
        slide->PlaySlideIn();
}

// Safe to repeat: Start and UnifyIntoCodex both call it. Hiding clears the text but not the font
// name, which ControlsFont still reads as its last source.
void OptionsScreen::HideVersionLabel() {
    if (versionText.Get() == nullptr)
        if (engine::GameObject* child = GetGameObject()->FindChild("VersionText"))
            versionText = child->GetComponent<engine::Text>();
    if (engine::Text* label = versionText.Get()) {
        label->text.clear();
        label->SetEnabled(false);
        label->GetGameObject()->SetActive(false);
    }
}

// Takes the first non-empty font from the back and music buttons, then whatever the version label
// has. The result can be empty, which new labels treat as the default font.
std::string OptionsScreen::ControlsFont() const {
    for (const TmvButton* button : {btnBack.Get(), btnMusic.Get()})
        if (button != nullptr && button->Label() != nullptr && !button->Label()->fontName.empty())
            return button->Label()->fontName;
    if (const engine::Text* version = versionText.Get()) return version->fontName;
    return {};
}

void OptionsScreen::BuildRuntimePanel() {
    // One missing slider is enough to build both rows, and both slider references then point at
    // the new ones.
    if (bgmVolumeSlider.Get() != nullptr && sfxVolumeSlider.Get() != nullptr) return;
    // The panel goes beside the back button where there is one, and otherwise directly under this
    // screen's own rect.
    engine::RectTransform* parent = btnBack.Get() != nullptr ? engine::RectTransform::Of(btnBack->GetGameObject()->Parent())
                                                             : RectOf(this);
    OptionsRuntimeControls made;
    if (!OptionsRuntimePanel::Build(parent, ControlsFont(), made)) return;
    // Kept for later: PlaceRuntimeChip moves or hides these chips and RefreshLabels writes their
    // text. If nothing was built, the references stay empty and both skip them.
    _runtime = made;
    bgmVolumeSlider = made.music.slider;
    bgmSliderLabelText = made.music.caption;
    bgmVolumeValueText = made.music.percent;
    sfxVolumeSlider = made.effects.slider;
    sfxSliderLabelText = made.effects.caption;
    sfxVolumeValueText = made.effects.percent;
    // The chips call the same methods as the scene buttons. They are wired here because
    // WireControls handles the scene buttons and the sliders but not the chips.
    made.effectsChip.button->onClick.Subscribe([this] { ToggleSfx(); });
    made.vibrationChip.button->onClick.Subscribe([this] { ToggleVibration(); });
    made.shakeChip.button->onClick.Subscribe([this] { ToggleScreenShake(); });
    made.signOutChip.button->onClick.Subscribe([this] { SignOut(); });
}

// Looks for a caption among the slider's siblings, trying a node named Label before any other
// text. The percent text is passed over, otherwise RefreshLabels would write both caption and
// number into the same label.
void OptionsScreen::FindSliderCaptions() {
    auto find = [](engine::Slider* slider, engine::Text* percent) -> engine::Text* {
        engine::GameObject* parent = slider != nullptr ? slider->GetGameObject()->Parent() : nullptr;
        if (parent == nullptr) return nullptr;
        if (engine::GameObject* label = parent->FindChild("Label"))
            if (auto* text = label->GetComponent<engine::Text>(); text != nullptr && text != percent) return text;
        for (engine::Text* text : parent->GetComponentsInChildren<engine::Text>(true))
            if (text != percent) return text;
        return nullptr;
    };
    if (bgmSliderLabelText.Get() == nullptr) bgmSliderLabelText = find(bgmVolumeSlider.Get(), bgmVolumeValueText.Get());
    if (sfxSliderLabelText.Get() == nullptr) sfxSliderLabelText = find(sfxVolumeSlider.Get(), sfxVolumeValueText.Get());
}

// Takes the slider's grandparent as the panel, which fits the built tree: Slider, BgmVolumeRow,
// panel. Without one, _codexPanel stays empty, and that is what later makes PlaceChip do nothing,
// Start and Back use the slide animation, and ApplySwitchLook keep the scene's look.
void OptionsScreen::UnifyIntoCodex() {
    engine::Slider* music = bgmVolumeSlider.Get();
    engine::GameObject* row = music != nullptr ? music->GetGameObject()->Parent() : nullptr;
    engine::GameObject* panelObject = row != nullptr ? row->Parent() : nullptr;
    engine::RectTransform* panel = engine::RectTransform::Of(panelObject);
    if (panel == nullptr) return;
    _codexPanel = panel;
    if (UISlideAnimator* slide = slideAnimator.Get()) slide->SetEnabled(false);
    Place(panel, {0.5f, 0.52f}, {0.5f, 0.5f}, {0.f, 0.f}, {436.f, 592.f});
    if (auto* image = panelObject->GetComponent<engine::Image>()) {
        auto art = UiVisualGuard::TryResolveSprite(_sprites, {"dialog_frame_9slice", "dialog_border"});
        // Frame art is used only if it has slice borders, since without them the whole picture
        // would be stretched to 436 by 592. The plaque that replaces it gets a dark tint, while
        // art is shown in its own colours.
        if (UiVisualGuard::HasBorder(art.get())) {
            UiVisualGuard::EnforceSlicedPanel(image, art);
            image->color = engine::Color::White();
        } else {
            UiVisualGuard::EnforceSlicedPanel(image, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
            image->color = engine::Color(0.075f, 0.105f, 0.195f, 0.94f);
        }
    }
    // Checks the panel's children as well as the reference, so a panel that already carries a
    // title does not get a second title and divider. The title's text is filled in by
    // RefreshLabels.
    if (_codexHeader.Get() == nullptr && panelObject->FindChild("CodexHeaderTitle") == nullptr) {
        engine::RectTransform* headerRect = engine::CreateUiObject("CodexHeaderTitle", panel);
        Place(headerRect, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {360.f, 44.f});
        auto* header = headerRect->GetGameObject()->AddComponent<engine::Text>();
        header->alignment = engine::TextAnchor::MiddleCenter;
        header->fontSize = 32;
        header->bold = true;
        header->color = UiVisualGuard::PaletteWarmGold;
        header->raycastTarget = false;
        header->fontName = ControlsFont();
        _codexHeader = header;
        engine::RectTransform* divider = engine::CreateUiObject("HeaderDivider", panel);
        Place(divider, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -76.f}, {348.f, 2.f});
        auto* line = divider->GetGameObject()->AddComponent<engine::Image>();
        line->color = UiVisualGuard::PaletteWarmGold.WithAlpha(0.45f);
        line->raycastTarget = false;
    }
    // From here y is the distance down from the panel's top to a control's centre. The rows are 58
    // high, so -118 covers 89 to 147 and -190 covers 161 to 219; the first chips, 46 high at -264,
    // begin at 241.
    PlaceSliderRow(music, bgmSliderLabelText.Get(), bgmVolumeValueText.Get(), -118.f, SliderFillGold);
    PlaceSliderRow(sfxVolumeSlider.Get(), sfxSliderLabelText.Get(), sfxVolumeValueText.Get(), -190.f, SliderFillCyan);
    // Two columns: 174 wide at -92 and 92 leaves 10 between the chips, and the pair spans 358,
    // close to the 356 of the language button below.
    PlaceChip(btnMusic.Get(), {-92.f, -264.f}, {174.f, 46.f}, true);
    PlaceChip(btnSfx.Get(), {92.f, -264.f}, {174.f, 46.f}, true);
    PlaceChip(btnVibration.Get(), {-92.f, -320.f}, {174.f, 46.f}, true);
    PlaceChip(btnScreenShake.Get(), {92.f, -320.f}, {174.f, 46.f}, true);
    PlaceChip(btnLanguage.Get(), {0.f, -384.f}, {356.f, 50.f}, false);
    ConfigureSignOutButton();
    // With an exit button the last row is shared between sign-out and exit; without one, sign-out
    // is centred and widened to 224.
    if (btnExit.Get() != nullptr) {
        PlaceChip(btnCredits.Get(), {-92.f, -444.f}, {174.f, 46.f}, false);
        PlaceExitButton({92.f, -444.f}, {174.f, 46.f});
    } else {
        PlaceChip(btnCredits.Get(), {0.f, -442.f}, {224.f, 46.f}, false);
    }
    // The built chips were laid out for the small panel, where the codex now puts its
    // volume rows: they take the places of the scene buttons they stand in for, and
    // give way to those the scene has.
    PlaceRuntimeChip(_runtime.effectsChip, btnSfx.Get(), {92.f, -264.f}, {174.f, 46.f});
    PlaceRuntimeChip(_runtime.vibrationChip, btnVibration.Get(), {-92.f, -320.f}, {174.f, 46.f});
    PlaceRuntimeChip(_runtime.shakeChip, btnScreenShake.Get(), {92.f, -320.f}, {174.f, 46.f});
    // Follows the same split as the scene's own sign-out button above, so the chip does not land
    // on the exit button.
    if (btnExit.Get() != nullptr)
        PlaceRuntimeChip(_runtime.signOutChip, btnCredits.Get(), {-92.f, -444.f}, {174.f, 46.f});
    else
        PlaceRuntimeChip(_runtime.signOutChip, btnCredits.Get(), {0.f, -442.f}, {224.f, 46.f});
    // Reparented before placing, because the anchors refer to the new parent. Its bottom is 36
    // above the panel's and it is 64 high, so its top lies 492 below the panel's top, clear of the
    // last chip row, which ends at 467.
    if (TmvButton* back = btnBack.Get()) {
        back->GetGameObject()->SetParent(panelObject, false);
        Place(RectOf(back), {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 36.f}, {256.f, 64.f});
        auto normal = UiVisualGuard::TryResolveSprite(_sprites, {"button_normal"});
        if (!normal) normal = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        auto pressed = UiVisualGuard::TryResolveSprite(_sprites, {"button_click"});
        // Whether the art can be sliced decides the tint and the text layout together, so the two
        // stay matched.
        const bool bordered = UiVisualGuard::HasBorder(normal.get());
        back->SetButtonSprites(normal, pressed ? pressed : normal,
                               bordered ? engine::Color::White() : engine::Color(0.18f, 0.25f, 0.42f, 0.96f));
        back->ConfigureTextLayout(bordered ? TmvButton::ButtonLayoutStyle::Symmetric
                                           : TmvButton::ButtonLayoutStyle::StandardSword,
                                  TmvButton::ButtonTextAlign::Center, 0.f, true, 18.f, 28.f);
    }
    HideVersionLabel();
}

// Moves the whole row and then arranges its parts. The slider, 28 high at -12, reaches up to 2
// above the row's middle, and the texts, 24 high at 16, start at 4, so they do not overlap. A null
// caption or percent is skipped.
void OptionsScreen::PlaceSliderRow(engine::Slider* slider, engine::Text* caption, engine::Text* percent, float y,
                                   engine::Color fill) {
    if (slider == nullptr) return;
    engine::RectTransform* row = engine::RectTransform::Of(slider->GetGameObject()->Parent());
    if (row == nullptr) return;
    Place(row, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, y}, {352.f, 58.f});
    PlaceLabel(caption, {0.f, 0.5f}, {8.f, 16.f}, {240.f, 24.f}, engine::TextAnchor::MiddleLeft,
               UiVisualGuard::PaletteWarmGold);
    if (caption != nullptr) RectOf(caption)->SetPivot({0.f, 0.5f});
    PlaceLabel(percent, {1.f, 0.5f}, {-8.f, 16.f}, {80.f, 24.f}, engine::TextAnchor::MiddleRight, engine::Color::White());
    if (percent != nullptr) RectOf(percent)->SetPivot({1.f, 0.5f});
    Place(RectOf(slider), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -12.f}, {336.f, 28.f});
    // Built sliders name the track TrackBg; Background is accepted as the other name, as Handle
    // Slide Area is for the handle's area.
    engine::GameObject* track = ChildOf(slider, "TrackBg");
    if (track == nullptr) track = ChildOf(slider, "Background");
    if (auto* rt = engine::RectTransform::Of(track)) {
        rt->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({0.f, 0.f});
        rt->SetSizeDelta({0.f, 20.f});
    }
    if (auto* rt = engine::RectTransform::Of(ChildOf(slider, "FillArea"))) {
        rt->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({0.f, 0.f});
        // A negative width delta on stretched anchors is an inset: the 336 slider gives a fill
        // area of 320, 8 in from each end. With 12 of the track's 20 in height, 4 units of track
        // show above and below.
        rt->SetSizeDelta({-16.f, 12.f});
    }
    engine::GameObject* handleArea = ChildOf(slider, "HandleArea");
    if (handleArea == nullptr) handleArea = ChildOf(slider, "Handle Slide Area");
    // The inset of 14 is just over half the 26 wide knob, so at either end of its travel the knob
    // stays within the slider.
    if (auto* rt = engine::RectTransform::Of(handleArea)) rt->Stretch(14.f, 0.f, 14.f, 0.f);
    if (engine::RectTransform* fillRect = slider->fillRect.Get()) {
        fillRect->SetOffsetMin({0.f, 0.f});
        fillRect->SetOffsetMax({0.f, 0.f});
        if (auto* image = fillRect->GetGameObject()->GetComponent<engine::Image>()) image->color = fill;
    }
    if (engine::RectTransform* handle = slider->handleRect.Get()) {
        // Just the vertical values are set. The horizontal anchors and position are read back
        // unchanged, because they hold where the knob stands along the track.
        handle->SetAnchorMin({handle->anchorMin().x, 0.5f});
        handle->SetAnchorMax({handle->anchorMax().x, 0.5f});
        handle->SetPivot({0.5f, 0.5f});
        handle->SetAnchoredPosition({handle->anchoredPosition().x, 0.f});
        handle->SetSizeDelta({26.f, 26.f});
        if (auto* image = handle->GetGameObject()->GetComponent<engine::Image>()) {
            if (!image->sprite) image->sprite = ScreenSprites::GetOrCreateSolidDiscSprite();
            image->color = engine::Color::White();
            UiVisualGuard::EnforceAspectSafe(image, false, false);
        }
    }
}

// Needs the codex panel, so UnifyIntoCodex must have set it first. The button is moved into that
// panel and placed from its top edge.
void OptionsScreen::PlaceChip(TmvButton* button, engine::Vec2 position, engine::Vec2 size, bool pill) {
    if (button == nullptr || _codexPanel.Get() == nullptr) return;
    button->GetGameObject()->SetParent(_codexPanel->GetGameObject(), false);
    Place(RectOf(button), {0.5f, 1.f}, {0.5f, 0.5f}, position, size);
    std::shared_ptr<engine::Sprite> normal, pressed;
    // A pill skips the art lookup and so starts on the plaque with a rim. ApplySwitchLook replaces
    // that according to the on or off state when RefreshLabels runs.
    if (!pill) {
        normal = UiVisualGuard::TryResolveSprite(_sprites, {"btn_help_read", "home_btn_settings"});
        pressed = UiVisualGuard::TryResolveSprite(_sprites, {"btn_help_read_clicked", "home_btn_settings_press"});
    }
    if (!UiVisualGuard::HasBorder(normal.get())) {
        auto plaque = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        button->SetButtonSprites(plaque, plaque, engine::Color(0.14f, 0.2f, 0.34f, 0.96f));
        SetOutline(button->BackgroundImage(), true, UiVisualGuard::PaletteWarmGold.WithAlpha(0.72f), {1.5f, -1.5f});
    } else {
        // Missing pressed art falls back to the normal sprite, so the button does not go blank
        // while held down.
        button->SetButtonSprites(normal, pressed ? pressed : normal, engine::Color::White());
        SetOutline(button->BackgroundImage(), false);
    }
    // Set after the sprites so that the corners keep their shape when the image is drawn at the
    // chip's size.
    if (engine::Image* bg = button->BackgroundImage()) bg->type = engine::Image::Type::Sliced;
    button->SetLabelColorStyle(TmvButton::LabelColorStyle::Gold);
    button->ConfigureTextLayout(TmvButton::ButtonLayoutStyle::Symmetric, TmvButton::ButtonTextAlign::Center, 0.f, true,
                                13.f, pill ? 19.f : 20.f);
    if (engine::Text* label = button->Label()) {
        // Taken from both sides: a 174 by 46 pill leaves 150 by 38 for its text.
        const float side = pill ? 12.f : 16.f;
        label->margins = {side, 4.f, side, 4.f};
    }
}

// Gives each function one visible control. If the scene has its own button, the chip is
// deactivated; otherwise it moves to that button's place. An empty chip means no panel was built.
void OptionsScreen::PlaceRuntimeChip(const OptionsRuntimeChip& chip, const TmvButton* sceneButton,
                                     engine::Vec2 position, engine::Vec2 size) {
    engine::Button* button = chip.button.Get();
    if (button == nullptr) return;
    if (sceneButton != nullptr) {
        button->GetGameObject()->SetActive(false);
        return;
    }
    Place(RectOf(button), {0.5f, 1.f}, {0.5f, 0.5f}, position, size);
    // The label has a fixed size around the chip's centre and does not follow it, so it is resized
    // with the same allowance BuildChip uses: 224 by 46 gives 212 by 40.
    if (engine::Text* label = chip.label.Get()) RectOf(label)->SetSizeDelta({size.x - 12.f, size.y - 6.f});
}

// Works like PlaceChip but with its own art and, failing that, a red plaque and rim that set it
// apart from the other buttons.
void OptionsScreen::PlaceExitButton(engine::Vec2 position, engine::Vec2 size) {
    TmvButton* exit = btnExit.Get();
    if (exit == nullptr || _codexPanel.Get() == nullptr) return;
    exit->GetGameObject()->SetParent(_codexPanel->GetGameObject(), false);
    Place(RectOf(exit), {0.5f, 1.f}, {0.5f, 0.5f}, position, size);
    auto normal = UiVisualGuard::TryResolveSprite(_sprites, {"home_btn_exit"});
    if (!UiVisualGuard::HasBorder(normal.get())) {
        auto plaque = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        exit->SetButtonSprites(plaque, plaque, engine::Color(0.54f, 0.14f, 0.17f, 0.96f));
        SetOutline(exit->BackgroundImage(), true, engine::Color(0.96f, 0.45f, 0.40f, 0.85f), {1.5f, -1.5f});
    } else {
        auto pressed = UiVisualGuard::TryResolveSprite(_sprites, {"home_btn_exit_press", "home_btn_exit"});
        exit->SetButtonSprites(normal, pressed ? pressed : normal, engine::Color::White());
        SetOutline(exit->BackgroundImage(), false);
    }
    if (engine::Image* bg = exit->BackgroundImage()) bg->type = engine::Image::Type::Sliced;
    exit->SetLabelColorStyle(TmvButton::LabelColorStyle::Gold);
    exit->ConfigureTextLayout(TmvButton::ButtonLayoutStyle::Symmetric, TmvButton::ButtonTextAlign::Center, 0.f, true,
                              13.f, 20.f);
    if (engine::Text* label = exit->Label()) label->margins = {14.f, 4.f, 14.f, 4.f};
}

// Dresses track, fill and knob separately, so one missing piece of art falls back on its own while
// the others are still used. It changes looks, not layout.
void OptionsScreen::ApplySliderArt(engine::Slider* slider, engine::Color fill) {
    if (slider == nullptr) return;
    // Art must have slice borders and be at least four times as wide as high: 256 by 64 passes,
    // 128 by 64 gives 2 and is refused. The border test comes first, which keeps a null sprite
    // from being dereferenced.
    auto passes = [](const std::shared_ptr<engine::Sprite>& s) {
        return UiVisualGuard::HasBorder(s.get()) && Sprite2DRatio(*s) >= 4.f;
    };
    engine::GameObject* trackObject = ChildOf(slider, "TrackBg");
    if (trackObject == nullptr) trackObject = ChildOf(slider, "Background");
    if (engine::Image* track = trackObject != nullptr ? trackObject->GetComponent<engine::Image>() : nullptr) {
        auto art = UiVisualGuard::TryResolveSprite(_sprites, {"ui_slider_track_9slice"});
        if (passes(art)) {
            UiVisualGuard::EnforceSlicedPanel(track, art);
            // Scales the borders to the 20 unit track height set by PlaceSliderRow: art 64 high
            // gives 3.2. A larger multiplier already on the image is kept. The fill does the same
            // with its height of 12.
            track->pixelsPerUnitMultiplier = std::max(track->pixelsPerUnitMultiplier, art->rect().height / 20.f);
            track->color = engine::Color::White();
            SetOutline(track, false);
        } else {
            UiVisualGuard::EnforceSlicedPanel(track, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
            track->color = engine::Color(0.06f, 0.09f, 0.17f, 0.96f);
            SetOutline(track, true, UiVisualGuard::PaletteWarmGold.WithAlpha(0.65f), {1.5f, -1.5f});
        }
    }
    if (engine::Image* fillImage = slider->fillRect.Get() != nullptr
                                       ? slider->fillRect->GetGameObject()->GetComponent<engine::Image>()
                                       : nullptr) {
        auto art = UiVisualGuard::TryResolveSprite(_sprites, {"ui_slider_fill_9slice"});
        if (passes(art)) {
            UiVisualGuard::EnforceSlicedPanel(fillImage, art);
            fillImage->pixelsPerUnitMultiplier = std::max(fillImage->pixelsPerUnitMultiplier, art->rect().height / 12.f);
            // The fill colour also tells the rows apart: the gold one shows the art untinted, the
            // other gets a cyan tint.
            fillImage->color = fill == SliderFillGold ? engine::Color::White() : engine::Color(0.45f, 0.94f, 1.f, 1.f);
        } else {
            UiVisualGuard::EnforceSlicedPanel(fillImage, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
            fillImage->color = fill;
        }
    }
    if (engine::Image* handle = slider->handleRect.Get() != nullptr
                                    ? slider->handleRect->GetGameObject()->GetComponent<engine::Image>()
                                    : nullptr) {
        auto knob = UiVisualGuard::TryResolveSprite(_sprites, {"ui_slider_knob_crystal"});
        handle->sprite = knob ? knob : ScreenSprites::GetOrCreateSolidDiscSprite();
        handle->color = engine::Color::White();
        UiVisualGuard::EnforceAspectSafe(handle, false, false);
    }
}

// Runs after the runtime panel is built, so the sliders may be the scene's or the built ones.
// Absent controls are skipped.
void OptionsScreen::WireControls() {
    if (TmvButton* b = btnMusic.Get()) b->SetOnClick([this] { ToggleMusic(); });
    if (TmvButton* b = btnSfx.Get()) b->SetOnClick([this] { ToggleSfx(); });
    if (TmvButton* b = btnLanguage.Get()) b->SetOnClick([this] { CycleLanguage(); });
    if (TmvButton* b = btnVibration.Get()) b->SetOnClick([this] { ToggleVibration(); });
    if (TmvButton* b = btnScreenShake.Get()) b->SetOnClick([this] { ToggleScreenShake(); });
    ConfigureSignOutButton();
    if (TmvButton* b = btnExit.Get()) b->SetOnClick([this] { Exit(); });
    if (TmvButton* b = btnBack.Get()) b->SetOnClick([this] { Back(); });
    if (engine::Slider* s = bgmVolumeSlider.Get()) {
        // Handlers already on the slider are dropped first, so one movement reports once to this
        // screen.
        s->onValueChanged.Clear();
        s->onValueChanged.Subscribe([this](float v) { OnMusicSliderChanged(v); });
    }
    if (engine::Slider* s = sfxVolumeSlider.Get()) {
        s->onValueChanged.Clear();
        s->onValueChanged.Subscribe([this](float v) { OnSfxSliderChanged(v); });
    }
}

// The btnCredits reference serves as the sign-out button here, which is why it is renamed and its
// earlier click handlers are cleared. UnifyIntoCodex and WireControls both call this; the clearing
// keeps a repeat from stacking handlers.
void OptionsScreen::ConfigureSignOutButton() {
    TmvButton* button = btnCredits.Get();
    if (button == nullptr) return;
    button->GetGameObject()->SetName(LogoutButtonNodeName);
    button->OnClickEvent().Clear();
    button->SetOnClick([this] { SignOut(); });
    // Setting it from the flag keeps a repeated call from enabling the button while a request is
    // still open.
    button->SetInteractable(!_signOutRunning);
}

// Without an audio service the stored configuration answers instead, so the screen still shows
// sensible values.
bool OptionsScreen::MusicOn() const { return _audio != nullptr ? _audio->IsMusicEnabled() : GameConfig::MusicEnabled(); }
bool OptionsScreen::SfxOn() const { return _audio != nullptr ? _audio->IsSfxEnabled() : GameConfig::SfxEnabled(); }
float OptionsScreen::BgmVolume() const {
    // While a drag waits to be written, its value counts as the current one; otherwise slider and
    // label would jump back to the stored volume.
    if (_bgmPending) return _pendingBgm;
    return _audio != nullptr ? _audio->BgmVolume() : GameConfig::BgmVolume();
}
float OptionsScreen::SfxVolume() const {
    if (_sfxPending) return _pendingSfx;
    return _audio != nullptr ? _audio->SfxVolume() : GameConfig::SfxVolume();
}

void OptionsScreen::SyncSlidersFromAudio() {
    // SetValue may report a change like a drag does. The flag keeps this refresh from being taken
    // for user input and queued as a volume write.
    _suppressSliderCallbacks = true;
    // A channel that is switched off shows 0 and not its stored volume: music off at 0.8 puts the
    // slider at 0. A pending drag overrides this, so the knob stays where the user put it.
    const bool musicShown = MusicOn() || _bgmPending;
    const bool sfxShown = SfxOn() || _sfxPending;
    if (engine::Slider* s = bgmVolumeSlider.Get()) s->SetValue(std::clamp(musicShown ? BgmVolume() : 0.f, 0.f, 1.f));
    if (engine::Slider* s = sfxVolumeSlider.Get()) s->SetValue(std::clamp(sfxShown ? SfxVolume() : 0.f, 0.f, 1.f));
    _suppressSliderCallbacks = false;
}

std::string OptionsScreen::Text(const std::string& key, const std::string& fallback) const {
    if (_localization == nullptr) return fallback;
    std::string text = _localization->Get(key);
    return text.empty() || text == key ? fallback : text;
}

// Rewrites all texts and switch looks from the current state, so it can be called after any
// change. It does not move the sliders; SyncSlidersFromAudio does that.
void OptionsScreen::RefreshLabels() {
    const std::string on = Text("on", "ON"), off = Text("off", "OFF");
    // Dragging a switched-off channel above 0.001 already shows it as on, with its percentage,
    // before the value is written.
    const bool music = MusicOn() || (_bgmPending && _pendingBgm > 0.001f);
    const bool sfx = SfxOn() || (_sfxPending && _pendingSfx > 0.001f);
    const bool vibration = AudioManager::VibrationEnabled();
    const bool shake = AudioManager::ScreenShakeEnabled();
    if (engine::Text* header = _codexHeader.Get()) header->text = Text("options", "Options");
    // The text goes to both button and chip, giving for example "Music: ON", but a chip is
    // restyled only when there is no button, since PlaceRuntimeChip hides it otherwise.
    auto setSwitch = [&](TmvButton* button, engine::Text* chip, const std::string& key, const std::string& fallback,
                         bool state) {
        const std::string text = Text(key, fallback) + ": " + (state ? on : off);
        if (chip != nullptr) chip->text = text;
        if (button != nullptr) {
            button->SetText(text);
            ApplySwitchLook(button, state);
        } else if (chip != nullptr) {
            ApplyChipLook(chip, state);
        }
    };
    // The built panel has no music chip, so a null is passed and this call does nothing when the
    // music button is missing too.
    setSwitch(btnMusic.Get(), nullptr, "music", "Music", music);
    setSwitch(btnSfx.Get(), _runtime.effectsChip.label.Get(), "sfx", "SFX", sfx);
    setSwitch(btnVibration.Get(), _runtime.vibrationChip.label.Get(), "vibration", "Vibration", vibration);
    setSwitch(btnScreenShake.Get(), _runtime.shakeChip.label.Get(), "screen_shake", "Screen Shake", shake);
    if (engine::Text* chip = _runtime.signOutChip.label.Get()) chip->text = Text("logout", "Logout");
    if (engine::Text* t = bgmSliderLabelText.Get()) t->text = Text("bgm_volume", "BGM Volume");
    if (engine::Text* t = sfxSliderLabelText.Get()) t->text = Text("sfx_volume", "SFX Volume");
    if (engine::Text* t = bgmVolumeValueText.Get()) t->text = VolumePercentText(music ? BgmVolume() : 0.f);
    if (engine::Text* t = sfxVolumeValueText.Get()) t->text = VolumePercentText(sfx ? SfxVolume() : 0.f);
    if (TmvButton* b = btnCredits.Get()) b->SetText(Text("logout", "Logout"));
    if (TmvButton* b = btnExit.Get()) b->SetText(Text("exit", "Exit"));
    if (TmvButton* b = btnBack.Get()) b->SetText(Text("back", "Back"));
    if (TmvButton* b = btnLanguage.Get()) {
        const LanguageType current = _localization != nullptr ? _localization->CurrentLanguage() : GameConfig::Language();
        // The cast also gives null for a null service, so both a missing service and another
        // implementation end up at FallbackLanguageLabel.
        auto* game = dynamic_cast<LocalizationService*>(_localization);
        const std::string label =
            game != nullptr ? game->GetLanguageShortLabel(current) : FallbackLanguageLabel(_localization, current);
        b->SetText(Text("lang", "Language") + ": " + label);
    }
}

// Called on each label refresh, so it must set the full look for either state and not rely on the
// previous one. With neither pill art nor a codex panel, the button keeps its scene look.
void OptionsScreen::ApplySwitchLook(TmvButton* button, bool on) {
    auto pill = UiVisualGuard::TryResolveSprite(_sprites, {on ? "ui_toggle_pill_on" : "ui_toggle_pill_off"});
    // Pill art drawn with its knob cannot stretch under a label: only sliceable art is taken.
    if (!UiVisualGuard::HasBorder(pill.get())) pill = nullptr;
    if (pill) {
        button->SetButtonSprites(pill, pill, on ? engine::Color(0.76f, 0.88f, 0.82f, 1.f) : engine::Color::White());
        if (engine::Image* bg = button->BackgroundImage()) UiVisualGuard::EnforceSlicedPanel(bg, pill);
        SetOutline(button->BackgroundImage(), false);
        button->SetLabelColorStyle(on ? TmvButton::LabelColorStyle::White : TmvButton::LabelColorStyle::Gold);
    } else if (_codexPanel.Get() != nullptr) {
        auto plaque = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
        // The sprite stays the same here and the tint alone tells on from off: greenish for on,
        // dark blue for off.
        button->SetButtonSprites(plaque, plaque,
                                 on ? engine::Color(0.11f, 0.30f, 0.28f, 0.96f) : engine::Color(0.13f, 0.16f, 0.25f, 0.96f));
    }
}

// Climbs from the label to the chip, whose image is the background. Without pill art just the
// colour changes, using the same two tints as ApplySwitchLook.
void OptionsScreen::ApplyChipLook(engine::Text* chipLabel, bool on) {
    engine::GameObject* chip = chipLabel->GetGameObject()->Parent();
    engine::Image* image = chip != nullptr ? chip->GetComponent<engine::Image>() : nullptr;
    if (image == nullptr) return;
    auto pill = UiVisualGuard::TryResolveSprite(_sprites, {on ? "ui_toggle_pill_on" : "ui_toggle_pill_off"});
    if (UiVisualGuard::HasBorder(pill.get())) {
        UiVisualGuard::EnforceSlicedPanel(image, pill);
        image->color = engine::Color::White();
    } else {
        image->color = on ? engine::Color(0.11f, 0.30f, 0.28f, 0.96f) : engine::Color(0.13f, 0.16f, 0.25f, 0.96f);
    }
}

// A waiting slider value is written first, so the toggle works on a state that includes it and no
// delayed write arrives afterwards to undo it. The sliders are then synced, because switching off
// moves them to 0.
void OptionsScreen::ToggleMusic() {
    if (_leaving || _audio == nullptr) return;
    FlushPendingVolumes();
    _audio->SetMusicEnabled(!_audio->IsMusicEnabled());
    SyncSlidersFromAudio();
    RefreshLabels();
}

// Reached from the scene button or the effects chip; the order of steps is the same as in
// ToggleMusic and matters for the same reason.
void OptionsScreen::ToggleSfx() {
    if (_leaving || _audio == nullptr) return;
    FlushPendingVolumes();
    _audio->SetSfxEnabled(!_audio->IsSfxEnabled());
    SyncSlidersFromAudio();
    RefreshLabels();
}

// Vibration and shake are static settings of AudioManager, so these two toggles work without an
// audio service and touch no slider.
void OptionsScreen::ToggleVibration() {
    if (_leaving) return;
    AudioManager::SetVibrationEnabled(!AudioManager::VibrationEnabled());
    RefreshLabels();
}

void OptionsScreen::ToggleScreenShake() {
    if (_leaving) return;
    AudioManager::SetScreenShakeEnabled(!AudioManager::ScreenShakeEnabled());
    RefreshLabels();
}

// Records the value and restarts the delay without calling the audio service, so a long drag
// causes one write at its end and not one for each step. The label follows at once through the
// pending value.
void OptionsScreen::OnMusicSliderChanged(float value) {
    if (_suppressSliderCallbacks || _audio == nullptr) return;
    _bgmPending = true;
    _pendingBgm = std::clamp(value, 0.f, 1.f);
    _pendingAge = 0.f;
    RefreshLabels();
}

void OptionsScreen::OnSfxSliderChanged(float value) {
    if (_suppressSliderCallbacks || _audio == nullptr) return;
    _sfxPending = true;
    _pendingSfx = std::clamp(value, 0.f, 1.f);
    // The age is shared with the music slider, so moving either one postpones the write of both.
    _pendingAge = 0.f;
    RefreshLabels();
}

// Writes what is pending, and returns at once if nothing is, so callers need not check first.
void OptionsScreen::FlushPendingVolumes() {
    if (_audio == nullptr || (!_bgmPending && !_sfxPending)) return;
    // Values are copied and the flags cleared before any setter runs. A settings event raised by a
    // setter comes back into this screen, and it must then read the service and not find the same
    // write still pending.
    const bool bgm = _bgmPending, sfx = _sfxPending;
    const float bgmValue = _pendingBgm, sfxValue = _pendingSfx;
    _bgmPending = _sfxPending = false;
    // AudioManager can set one volume alone. The plain interface takes both, so the other one is
    // passed along as it stands, or as 0 if its channel is off: music at 0.4 with effects off
    // becomes SetVolumes(0.4, 0).
    auto* game = dynamic_cast<AudioManager*>(_audio);
    if (bgm) {
        if (game != nullptr)
            game->SetBgmVolume(bgmValue);
        else
            _audio->SetVolumes(bgmValue, _audio->IsSfxEnabled() ? _audio->SfxVolume() : 0.f);
    }
    // Runs after the music write, so on the interface route the music volume read here already
    // includes it.
    if (sfx) {
        if (game != nullptr)
            game->SetSfxVolume(sfxValue);
        else
            _audio->SetVolumes(_audio->IsMusicEnabled() ? _audio->BgmVolume() : 0.f, sfxValue);
    }
    // Done here as well, so the labels are right even if the audio service raises no event.
    RefreshLabels();
}

// Counts unscaled time, so a game paused through its time scale does not hold back the write.
void OptionsScreen::Update() {
    if (!_bgmPending && !_sfxPending) return;
    _pendingAge += engine::Time::UnscaledDeltaTime();
    if (_pendingAge >= VolumeWriteDelaySeconds) FlushPendingVolumes();
}

void OptionsScreen::CycleLanguage() {
    if (_leaving || _localization == nullptr) return;
    // The plain service steps through 1 to 6 and wraps: 5 gives 6, 6 gives 1. From 7 it goes to 2,
    // and it does not reach 7 by itself; LocalizationService has its own cycle for that.
    if (auto* game = dynamic_cast<LocalizationService*>(_localization))
        game->CycleNextLanguageWithChinese();
    else
        _localization->SetLanguage(static_cast<LanguageType>(static_cast<int>(_localization->CurrentLanguage()) % 6 + 1));
    RefreshLabels();
}

// The flag is what stops a second request from the built sign-out chip, which is not among the
// buttons disabled below.
void OptionsScreen::SignOut() {
    if (_leaving || _signOutRunning) return;
    _signOutRunning = true;
    for (TmvButton* b : {btnCredits.Get(), btnBack.Get(), btnExit.Get()})
        if (b != nullptr) b->SetInteractable(false);
    if (auto* sdk = ServiceLocator::TryGet<IVelkorSdkService>()) {
        // The SDK answers later; a refused sign-out gives the buttons back if the screen is still here.
        engine::Ref<OptionsScreen> self(this);
        // The callback holds a Ref and not a bare this, and checks it before use, because the
        // screen may be gone by the time the answer comes.
        sdk->RequestLogout([self] {
            if (OptionsScreen* screen = self.Get()) screen->RestoreAfterSignOut();
        });
        return;
    }
    // No platform account to leave without the SDK: say so and give the buttons back.
    GlobalToast::Show("Sign out failed. Please retry.", "logout_failed", 2.2f);
    RestoreAfterSignOut();
}

// The common end of both routes, the SDK's answer and the missing SDK. The flag is cleared along
// with the buttons, so sign-out can be tried again.
void OptionsScreen::RestoreAfterSignOut() {
    _signOutRunning = false;
    for (TmvButton* b : {btnCredits.Get(), btnBack.Get(), btnExit.Get()})
        if (b != nullptr) b->SetInteractable(true);
}

// Only opens the question; quitting happens in the dialog's OK handler. The texts are passed as
// localization keys.
void OptionsScreen::Exit() {
    if (_leaving || _router == nullptr) return;
    OkCancelDialogPayload payload;
    payload.MessageKey = "quit";
    payload.OkButtonKey = "exit";
    payload.CancelButtonKey = "cancel";
    // Captures nothing, so it does not depend on this screen still existing. State is flushed
    // before Quit, since nothing after that call can be relied on to run.
    payload.OnOk = [] {
        if (AppBootstrap* boot = AppBootstrap::Instance()) boot->FlushPersistentState(false);
        engine::Platform::Quit();
    };
    _router->OpenDialog(DialogId::OkCancel, payload);
}

void OptionsScreen::Back() {
    if (_leaving) return;
    // Set before anything else, so a second press during the slide-out does not navigate twice and
    // the toggles stop reacting.
    _leaving = true;
    FlushPendingVolumes();
    // The slide-out applies only without a codex panel, because UnifyIntoCodex disables the
    // animator; navigation waits for its end. The callback takes the router by value and so does
    // not touch the screen.
    if (_codexPanel.Get() == nullptr && slideAnimator.Get() != nullptr) {
        slideAnimator->PlaySlideOut([router = _router] {
            if (router != nullptr) router->GoTo(ScreenId::Home);
        });
        return;
    }
    if (_router != nullptr) _router->GoTo(ScreenId::Home);
}

// Returns true even when Back did nothing because the screen is already leaving, so the press
// still counts as handled.
bool OptionsScreen::HandleBackKey() {
    Back();
    return true;
}

// Raised for changes made here or elsewhere. Pending values win in both calls, so an event in the
// middle of a drag does not pull the knob away from the user.
void OptionsScreen::OnAudioSettingsChanged(const AudioSettingsChangedEvent&) {
    SyncSlidersFromAudio();
    RefreshLabels();
}

// Texts alone depend on the language, so the sliders are left as they are.
void OptionsScreen::OnLanguageChanged(const LanguageChangedEvent&) { RefreshLabels(); }

}  // namespace gv
