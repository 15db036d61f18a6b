/*
 * Runs the battle screen: pausing, the speed button, fitting the HUD to the playfield, the school
 * bar and handing the result to the progress service. The player's pause flag and the open dialogs
 * both shape the pause display, and each change goes through ApplyPauseVisuals and
 * NotifyPauseState so that the overlay, the wave banner and listeners agree. LateUpdate checks the
 * screen, the camera and the schools, and does the fitting or syncing only when something differs.
 * The battle driver is looked up again while it is missing, because it may appear after this
 * screen.
 */
#include "ui/screens/CombatScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/SpellCastManager.h"
#include "combat_view/CombatSceneController.h"
#include "core/GameConfig.h"
#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/IAudioService.h"
#include "core/IHelpTriggerService.h"
#include "core/ILocalizationService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ISaveService.h"
#include "core/LevelStatisticsData.h"
#include "core/ServiceLocator.h"
#include "data/BalanceConfigSO.h"
#include "data/LevelDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/AspectRatioFitter.h"
#include "levels/BattleSession.h"
#include "levels/SpawnWaveSource.h"
#include "services/AppBootstrap.h"
#include "services/AudioManager.h"
#include "services/HelpManager.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/UIFadeOverlay.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/CombatSchoolMedallionBar.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/UiImageOutline.h"
#include "ui/widgets/WavesDisplayView.h"
#include "vfx/CombatLightingManager.h"

namespace gv {

namespace {

// The tolerance is a millionth of the larger value, with a tiny floor for values near zero. Around
// 400 it is 0.0004, so 400 and 400.01 count as different and rounding noise does not.
bool NearlyEqual(float a, float b) {
    const float tol = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::min());
    return std::fabs(a - b) <= tol;
}

// Exact comparison is enough here, since a stored copy is held against a fresh reading and not
// against a calculated value.
bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Gives null both for a null component and for one without a RectTransform, so callers need a
// single check.
engine::RectTransform* RectOf(engine::Component* c) {
    return c != nullptr ? dynamic_cast<engine::RectTransform*>(c->GetTransform()) : nullptr;
}

}  // namespace

// ---- rules ---------------------------------------------------------------------

CombatScreen::HudFrame CombatScreen::ComputeHudFrame(float w, float h, engine::Rect safe, engine::Vec2 p0,
                                                     engine::Vec2 p1) {
    // Pixels become fractions of the screen, which then serve directly as anchors. w and h are
    // divisors and must be above zero; FitHudFrame returns early when either is below 1.
    const float safeL = Clamp01(safe.x / w), safeR = Clamp01((safe.x + safe.width) / w);
    const float safeB = Clamp01(safe.y / h), safeT = Clamp01((safe.y + safe.height) / h);
    // p0 and p1 are the playfield's lower left and upper right corners on the screen. Clamping
    // drops whatever part of the field lies outside it.
    const float worldL = Clamp01(p0.x / w), worldR = Clamp01(p1.x / w);
    const float worldB = Clamp01(p0.y / h), worldT = Clamp01(p1.y / h);
    HudFrame f;
    const float left = std::max(safeL, worldL), right = std::min(safeR, worldR);
    // The frame is the overlap of safe area and playfield. If that is no wider than a tenth of the
    // screen, the safe area alone is used, so the HUD cannot collapse to a sliver. A safe area of
    // 0 to 1 and a field of 0.2 to 0.8 give 0.2 to 0.8.
    if (right > left + 0.1f) f.left = left, f.right = right;
    else f.left = safeL, f.right = safeR;
    float top = std::min(safeT, worldT);
    // With a safe top of 1.0 and a field top of 0.9, the top rises by 0.072 to 0.972. A band of
    // 0.03 or less is left unused.
    if (safeT - top > 0.03f) top += (safeT - top) * 0.72f;  // the HUD may use most of the band above the field
    const float bottom = std::max(safeB, worldB);
    if (top > bottom + 0.1f) f.bottom = bottom, f.top = top;
    else f.bottom = safeB, f.top = safeT;
    return f;
}

// Chooses the school bar's offset from the free height below the HUD frame, given in reference
// units by MedallionGap. The three cases run from roomy to tight.
CombatScreen::MedallionPlacement CombatScreen::ComputeMedallionPlacement(float gap) {
    // The drop stays at 36 up to a gap of 100, grows to 43.2 at a gap of 120 and stops at 48.
    if (gap >= 36.f) return {{0.f, -std::clamp(0.36f * gap, 36.f, 48.f)}, 1.f};
    // In a tighter band the bar drops less: a gap of 30 gives -12, and a gap of 20 would give -2
    // but is held at -6.
    if (gap >= 20.f) return {{0.f, std::min(-(gap - 18.f), -6.f)}, 1.f};
    // Below 20 there is no room under the field, so the bar moves aside and up and shrinks to
    // 0.76.
    return {{-102.f, 18.f}, 0.76f};
}

float CombatScreen::MedallionGap(float w, float h, float frameBottom, float safeBottom) {
    const float scale = std::min(w / 480.f, h / 800.f);
    // A scale near zero would blow up the division, so the plain layout height stands in.
    const float referenceHeight = scale > 0.001f ? h / scale : 800.f;
    return referenceHeight * std::max(0.f, frameBottom - safeBottom);
}

bool CombatScreen::IsChallengeLevel(const LevelDatabaseSO* levels, const std::string& levelId) {
    if (levels != nullptr) {
        // The database entry decides when there is one; the id prefix is a fallback for a missing
        // database or an unlisted level.
        if (auto entry = levels->Get(levelId)) return entry->IsChallenge();
    }
    // rfind with position 0 can match only at the start, so this is a prefix test.
    return !levelId.empty() && levelId.rfind("ch_", 0) == 0;
}

// ---- lifecycle -----------------------------------------------------------------

bool CombatScreen::HasModalPause() const { return modalStack && modalStack->HasOpenDialogs(); }

// The services are taken before any other component starts: a battle that ends on its
// first frame sends its end before this screen's Start, and it must still be applied.
void CombatScreen::Awake() {
    // Has to come before TakeServices, which reads what is registered by then.
    AppBootstrap::EnsureBootstrapped();
    TakeServices();
}

void CombatScreen::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &CombatScreen::OnHelpTopicRequested));
    GameEventBus::Subscribe(MakeHandler(this, &CombatScreen::OnBattleEnded));
    GameEventBus::Subscribe(MakeHandler(this, &CombatScreen::OnBattleSpeedChanged));
    GameEventBus::Subscribe(MakeHandler(this, &CombatScreen::OnLanguageChanged));
    GameEventBus::Subscribe(MakeHandler(this, &CombatScreen::OnSchoolChanged));
    // On the first enable Start builds the bar. Later enables must bind it again, because
    // OnDisable unbinds it.
    if (_started) EnsureMedallionBar();
    if (ModalStackManager* stack = modalStack.Get()) {
        _openedToken = stack->OnDialogOpened.Subscribe([this](DialogId id) {
            if (id == DialogId::Pause) {
                // A pause dialog of the scene gives way to this screen's own card.
                if (ModalStackManager* s = modalStack.Get()) s->CloseTopDialog();
                // Closing comes first, because ApplyPauseVisuals shows the card only while no
                // dialog is open.
                SetUserPause(true);
                return;
            }
            // Any other dialog silences the looping sounds and hides the pause card while it is
            // up.
            StopLoops();
            ApplyPauseVisuals();
            NotifyPauseState();
        });
        // If the player's own pause is still set when the last dialog closes, the card comes back
        // here.
        _closedToken = stack->OnDialogClosed.Subscribe([this](DialogId) {
            ApplyPauseVisuals();
            NotifyPauseState();
        });
    }
    if (AppBootstrap* boot = AppBootstrap::Instance()) {
        // Named hook types instead of lambdas let OnDisable look inside the stored function and
        // see whose it is. The number tells the back key from the menu key.
        boot->BackKeyInterceptor = KeyHook{this, 0};
        boot->MenuKeyInterceptor = KeyHook{this, 1};
        boot->CombatPauseHandler = PauseHook{this};
    }
}

void CombatScreen::OnDisable() {
    GameEventBus::Unsubscribe(MakeHandler(this, &CombatScreen::OnHelpTopicRequested));
    GameEventBus::Unsubscribe(MakeHandler(this, &CombatScreen::OnBattleEnded));
    GameEventBus::Unsubscribe(MakeHandler(this, &CombatScreen::OnBattleSpeedChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &CombatScreen::OnLanguageChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &CombatScreen::OnSchoolChanged));
    _medallions.Unbind();
    if (ModalStackManager* stack = modalStack.Get()) {
        stack->OnDialogOpened.Unsubscribe(_openedToken);
        stack->OnDialogClosed.Unsubscribe(_closedToken);
    }
    if (AppBootstrap* boot = AppBootstrap::Instance()) {
        // A hook is cleared only if it still belongs to this screen, since another screen may have
        // put its own in place by now. target returns null for an empty function or one of another
        // type, and both count as not ours.
        auto ours = [this](const std::function<bool()>& f) {
            const KeyHook* h = f.target<KeyHook>();
            return h != nullptr && h->owner == this;
        };
        if (ours(boot->BackKeyInterceptor)) boot->BackKeyInterceptor = nullptr;
        if (ours(boot->MenuKeyInterceptor)) boot->MenuKeyInterceptor = nullptr;
        const PauseHook* p = boot->CombatPauseHandler.target<PauseHook>();
        if (p != nullptr && p->owner == this) boot->CombatPauseHandler = nullptr;
    }
    // Looping battle sounds must not play on after the screen is gone.
    StopLoops();
}

// The order matters. WireButtons creates the group that ApplyPauseVisuals fades, the bar must
// exist before FitHudFrame places it, and RefreshSpeedButton comes after the styling, which sets
// the normal-speed look whatever the speed is.
void CombatScreen::Start() {
    // Asked again for services that were registered after Awake.
    TakeServices();
    FindDriver();
    WireButtons();
    StyleTopRightControls();
    OrderPauseHierarchy();
    EnsureMedallionBar();
    _started = true;
    // Forced, because there are no earlier measurements to compare with.
    FitHudFrame(true);
    ApplyPauseVisuals();
    NotifyPauseState();
    RefreshSpeedButton();
    SyncScreenShakeSetting();
    if (UIFadeOverlay* fade = introFadeOverlay.Get()) fade->FadeOut();
}

void CombatScreen::LateUpdate() {
    // A lighting manager made after the screen started still gets the player's setting.
    if (!_screenShakeSynced) SyncScreenShakeSetting();
    FitHudFrame(false);
    SyncMedallionsIfChanged();
    CheckOrbWarning();
}

void CombatScreen::TakeServices() {
    ServiceLocator::TryGet(_progress);
    ServiceLocator::TryGet(_localization);
    ServiceLocator::TryGet(_router);
    ServiceLocator::TryGet(_help);
    _levels = ServiceLocator::TryGet<LevelDatabaseSO>();
    _balance = ServiceLocator::TryGet<BalanceConfigSO>();
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
}

// With no lighting manager the flag stays false and LateUpdate tries again on the next frame.
// After one success LateUpdate stops asking.
void CombatScreen::SyncScreenShakeSetting() {
    CombatLightingManager* lighting = CombatLightingManager::Active();
    if (lighting == nullptr) return;
    lighting->SetScreenShakeEnabled(AudioManager::ScreenShakeEnabled());
    _screenShakeSynced = true;
}

// The scene search runs only while the reference is empty, so calling this every frame costs
// little once a driver is found.
void CombatScreen::FindDriver() {
    if (!_driver) _driver = engine::FindObjectOfType<CombatSceneController>();
}

void CombatScreen::StopLoops() {
    // Looked up each time: the audio service may be gone before this screen at shutdown.
    if (auto* audio = ServiceLocator::TryGet<IAudioService>()) audio->StopAllLoops();
}

// ---- pause ---------------------------------------------------------------------

bool CombatScreen::HandleBackKey() {
    if (!DialogOpen()) {
        ToggleUserPause();
        return true;
    }
    const DialogId top = modalStack->TopDialogId();
    // The two result dialogs do not close on the back key, so the player has to leave them through
    // their own controls.
    if (top != DialogId::Summary && top != DialogId::ChallengeSummary) modalStack->CloseTopDialog();
    return true;
}

// With a dialog open the key is taken but does nothing.
bool CombatScreen::HandleMenuKey() {
    if (!DialogOpen()) ToggleUserPause();
    return true;
}

void CombatScreen::HandleExternalPause() {
    if (!DialogOpen()) ToggleUserPause();
}

void CombatScreen::OnApplicationPause(bool paused) {
    if (paused) PauseWhileAway();
}

void CombatScreen::OnApplicationFocus(bool focused) {
    if (!focused) PauseWhileAway();
}

// Both the pause and the focus callback end here, and one departure may raise both; the second
// finds _userPause set and returns. Coming back does not resume the battle, that is left to the
// player.
void CombatScreen::PauseWhileAway() {
    if (_userPause || DialogOpen()) return;
    FindDriver();
    const CombatSceneController* driver = _driver.Get();
    const BattleSession* session = driver != nullptr ? driver->Session() : nullptr;
    // With no battle, or one that is already decided, there is nothing to pause, and the card
    // would only get in the way of the result.
    if (session == nullptr || session->World == nullptr || session->World->IsBattleEnded) return;
    SetUserPause(true);
}

void CombatScreen::ToggleUserPause() {
    if (DialogOpen()) return;
    SetUserPause(!_userPause);
}

// The flag has to change before the two calls below, since the visuals read it. Setting the same
// value again returns early, so the loops are stopped and listeners told once per change. Resuming
// does not restart loops here.
void CombatScreen::SetUserPause(bool value) {
    if (_userPause == value) return;
    _userPause = value;
    if (value) StopLoops();
    ApplyPauseVisuals();
    NotifyPauseState();
}

// The value is sent without comparing it to the last one, so a second dialog opening over the
// first raises true again. Listeners must cope with repeats.
void CombatScreen::NotifyPauseState() {
    const bool paused = IsPaused();
    if (WavesDisplayView* banner = wavesDisplay.Get()) banner->SetPaused(paused);
    OnPauseStateChanged.Raise(paused);
}

// Redraws all pause-related parts from the current state and keeps no state of its own, so it may
// be called at any time. It also sets the texts, which is why a language change simply calls it.
void CombatScreen::ApplyPauseVisuals() {
    // While a dialog is open it takes the card's place, and the flag survives underneath.
    const bool cardShown = _userPause && !DialogOpen();
    if (engine::GameObject* overlay = pauseOverlayRoot.Get()) {
        overlay->SetActive(cardShown);
        if (auto* image = overlay->GetComponent<engine::Image>()) image->color = OverlayColor;
        if (engine::GameObject* card = overlay->FindChild("PauseCard")) {
            auto* cardImage = card->GetComponent<engine::Image>();
            // Only a sprite with a border can be sliced; another card image keeps its own look and
            // colour.
            if (cardImage != nullptr && UiVisualGuard::HasBorder(cardImage->sprite.get())) {
                UiVisualGuard::EnforceSlicedPanel(cardImage);
                cardImage->color = engine::Color::White();
            }
        }
    }
    if (engine::Text* title = pausedTitleText.Get()) {
        title->text = _localization != nullptr ? _localization->Get("paused") : "Paused";
        title->color = GameConstants::ColorGold;
    }
    if (TmvButton* resume = btnPauseResume.Get()) {
        std::string text = _localization != nullptr ? _localization->Get("continue_battle_short") : "";
        // A lookup that returns the key is treated as missing, like an empty text.
        if (text.empty() || text == "continue_battle_short") text = "Resume";
        resume->SetText(text);
    }
    if (TmvButton* help = btnPauseHelp.Get()) help->SetText(_localization != nullptr ? _localization->Get("help") : "Wiki");
    if (TmvButton* home = btnPauseHome.Get()) home->SetText(_localization != nullptr ? _localization->Get("home") : "Camp");

    // The glyph shows what a press will do, so play appears while paused. It follows the player's
    // flag and not the dialogs.
    const auto& glyph = _userPause ? playSprite : pauseSprite;
    const float alpha = _userPause ? 1.f : 0.96f;
    if (TmvButton* button = btnPausePlay.Get()) {
        button->SetButtonSprites(glyph, glyph, engine::Color{1.f, 1.f, 1.f, alpha});
        UiVisualGuard::EnforceAspectSafe(button->BackgroundImage(), false, false);
    } else if (engine::Image* icon = pausePlayIcon.Get()) {
        // An unset sprite leaves the present picture in place instead of blanking the icon.
        if (glyph) icon->sprite = glyph;
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
        icon->color = {1.f, 1.f, 1.f, alpha};
    }
    // The speed button fades along with the pause button; WireButtons creates this group.
    if (engine::CanvasGroup* group = _speedGroup.Get()) group->alpha = alpha;
}

// ---- buttons -------------------------------------------------------------------

void CombatScreen::WireButtons() {
    if (TmvButton* b = btnPausePlay.Get()) b->SetOnClick([this] { ToggleUserPause(); });
    // An unassigned resume button is searched for by name, first inside the card and then directly
    // under the overlay.
    if (!btnPauseResume && pauseOverlayRoot) {
        engine::GameObject* found = pauseOverlayRoot->FindChild("PauseCard/BtnPauseResume");
        if (found == nullptr) found = pauseOverlayRoot->FindChild("BtnPauseResume");
        if (found != nullptr) btnPauseResume = found->GetComponent<TmvButton>();
    }
    if (TmvButton* b = btnPauseResume.Get()) {
        b->SetCtaBreathingEnabled(true);
        b->SetOnClick([this] { ToggleUserPause(); });
    }
    if (TmvButton* b = btnPauseHelp.Get()) b->SetOnClick([this] { OnHelpClicked(); });
    if (TmvButton* b = btnPauseHome.Get()) b->SetOnClick([this] { OnHomeClicked(); });
    if (TmvButton* b = btnBattleSpeed.Get()) {
        // Without a balance config the speed button is shown; only a config that turns it off
        // hides it.
        b->GetGameObject()->SetActive(_balance == nullptr || _balance->enableBattleSpeedToggle);
        b->SetOnClick([this] { ToggleBattleSpeed(); });
        // A group fades background and label together, where a colour tint would reach only one of
        // them.
        engine::CanvasGroup* group = b->GetGameObject()->GetComponent<engine::CanvasGroup>();
        if (group == nullptr) group = b->GetGameObject()->AddComponent<engine::CanvasGroup>();
        _speedGroup = group;
    }
}

void CombatScreen::OnHelpClicked() {
    if (engine::GameObject* overlay = pauseOverlayRoot.Get()) overlay->SetActive(false);
    // The help list keeps the battle paused through the dialog; closing it resumes.
    if (_router != nullptr) _router->OpenDialog(DialogId::HelpTopicsList);
    // Cleared after the dialog has been opened, so the pause passes from the flag to the dialog
    // with no gap between them.
    _userPause = false;
    ApplyPauseVisuals();
    NotifyPauseState();
}

// Leaves the battle for good, in a fixed order: the snapshot provider goes first, then the stored
// snapshot, and only then is the remaining state flushed. Flushing earlier could write the
// abandoned battle back.
void CombatScreen::OnHomeClicked() {
    StopLoops();
    AppBootstrap* boot = AppBootstrap::Instance();
    if (boot != nullptr) boot->MidBattleSnapshotProvider = nullptr;  // no later flush captures this battle
    if (auto* save = ServiceLocator::TryGet<ISaveService>()) save->DeleteBattleSnapshot();
    if (boot != nullptr) boot->FlushPersistentState(false);
    // Listeners hear of the exit while the battle screen is still in place, before the router
    // moves on.
    OnExitBattleRequested.Raise();
    if (_router != nullptr) _router->GoTo(ScreenId::Home);
}

void CombatScreen::ToggleBattleSpeed() {
    const int next = NextBattleSpeed(GameConfig::BattleSpeedMultiplier());
    // Set before publishing, because RefreshSpeedButton, which the event also triggers, reads the
    // speed from GameConfig and not from the event.
    GameConfig::SetBattleSpeedMultiplier(next);
    GameEventBus::Publish(BattleSpeedChangedEvent{next});
    RefreshSpeedButton();
}

// Shows the current speed: a multiplier of 2 or more counts as fast and gets a white label and its
// own tint, anything lower a gold label.
void CombatScreen::RefreshSpeedButton() {
    TmvButton* button = btnBattleSpeed.Get();
    if (button == nullptr) return;
    const bool fast = GameConfig::BattleSpeedMultiplier() >= 2;
    button->SetText(SpeedLabel(GameConfig::BattleSpeedMultiplier()));
    button->SetLabelColorStyle(fast ? TmvButton::LabelColorStyle::White : TmvButton::LabelColorStyle::Gold);
    engine::Image* bg = button->BackgroundImage();
    if (bg == nullptr) return;
    auto sprite = _sprites != nullptr ? UiSpriteResolver::Resolve(_sprites->GetSprite("btn_speed_bg")) : nullptr;
    if (sprite) {
        button->SetButtonSprites(sprite, sprite, fast ? SpeedTintFast : engine::Color::White());
    } else {
        // With no speed sprite the present background stays, normally the plaque from
        // StyleTopRightControls, and only its tint changes.
        button->SetButtonSprites(bg->sprite, bg->sprite, fast ? PlaqueTintFast : UiVisualGuard::PaletteSlateDark);
    }
}

void CombatScreen::StyleTopRightControls() {
    if (TmvButton* pause = btnPausePlay.Get()) {
        if (engine::RectTransform* rt = RectOf(pause)) {
            // Equal minimum and maximum anchors pin the button to one point, 91.5% across its
            // parent and 95.5% up, so it keeps its size when the frame is refitted.
            rt->SetAnchors({0.915f, 0.955f}, {0.915f, 0.955f});
            rt->SetAnchoredPosition({0.f, 0.f});
            rt->SetSizeDelta({50.f, 50.f});
            rt->SetLocalScale({1.f, 1.f, 1.f});
        }
        engine::GameObject* go = pause->GetGameObject();
        if (engine::GameObject* bg = go->FindChild("HudMedallionBg")) bg->SetActive(false);
        UiVisualGuard::EnforceAspectSafe(pause->BackgroundImage(), false, false);
        // The ring is looked up by name and added only once. At 54 around a 50 button it shows 2
        // units on each side.
        if (go->FindChild("HudMedallionRing") == nullptr) {
            engine::RectTransform* ring = engine::CreateUiObject("HudMedallionRing", go);
            ring->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            ring->SetPivot({0.5f, 0.5f});
            ring->SetSizeDelta({54.f, 54.f});
            auto* image = ring->GetGameObject()->AddComponent<engine::Image>();
            image->sprite = UiVisualGuard::GetOrCreateRingSprite();
            image->preserveAspect = true;
            engine::Color c = UiVisualGuard::PaletteWarmGold;
            c.a = 0.72f;
            image->color = c;
            // The ring lies over the button, so it must let presses through.
            image->raycastTarget = false;
        }
    }
    if (TmvButton* speed = btnBattleSpeed.Get()) {
        auto sprite = _sprites != nullptr ? UiSpriteResolver::Resolve(_sprites->GetSprite("btn_speed_bg")) : nullptr;
        if (engine::RectTransform* rt = RectOf(speed)) {
            rt->SetAnchors({0.785f, 0.955f}, {0.785f, 0.955f});
            rt->SetAnchoredPosition({0.f, 0.f});
            // The sprite is laid out as a square; the plain plaque is made flatter, 34 high.
            rt->SetSizeDelta(sprite ? engine::Vec2{50.f, 50.f} : engine::Vec2{50.f, 34.f});
            rt->SetLocalScale({1.f, 1.f, 1.f});
        }
        if (sprite) {
            speed->SetButtonSprites(sprite, sprite, engine::Color::White());
            UiVisualGuard::EnforceAspectSafe(speed->BackgroundImage(), false, false);
        } else if (engine::Image* bg = speed->BackgroundImage()) {
            auto plaque = UiVisualGuard::GetOrCreateRoundedPlaqueSprite();
            speed->SetButtonSprites(plaque, plaque, UiVisualGuard::PaletteSlateDark);
            bg->type = engine::Image::Type::Sliced;
            bg->fillCenter = true;
            bg->pixelsPerUnitMultiplier = 1.f;
            // The plain plaque gets a gold rim, so it reads as a button against the field.
            auto* outline = bg->GetComponent<UiImageOutline>();
            // An outline that is already there is reused, so repeated styling does not stack rims.
            if (outline == nullptr) outline = bg->GetGameObject()->AddComponent<UiImageOutline>();
            outline->effectColor = UiVisualGuard::PaletteWarmGold;
            outline->effectDistance = {2.f, -2.f};
        }
        speed->SetLabelColorStyle(TmvButton::LabelColorStyle::Gold);
        speed->ConfigureTextLayout(TmvButton::ButtonLayoutStyle::Symmetric, TmvButton::ButtonTextAlign::Center, 0.f,
                                   true, 16.f, 22.f);
    }
}

// Sets the drawing order among siblings, where a later one is drawn over an earlier one: overlay,
// then pause button, then intro fade.
void CombatScreen::OrderPauseHierarchy() {
    engine::GameObject* overlay = pauseOverlayRoot.Get();
    TmvButton* pause = btnPausePlay.Get();
    if (overlay == nullptr || pause == nullptr) return;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(overlay->GetTransform())) {
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        // Reaches 400 units past the parent at each side and 900 at top and bottom, so the dimming
        // also covers what lies outside the HUD frame.
        rt->SetOffsetMin({-400.f, -900.f});
        rt->SetOffsetMax({400.f, 900.f});
    }
    engine::GameObject* parent = overlay->Parent();
    engine::GameObject* frame = nullptr;
    // Sibling order means something only under a common parent. The button's frame is preferred,
    // then the button itself; if neither shares the overlay's parent, nothing is moved.
    if (pauseButtonFrameRoot && pauseButtonFrameRoot->GetGameObject()->Parent() == parent)
        frame = pauseButtonFrameRoot->GetGameObject();
    else if (pause->GetGameObject()->Parent() == parent)
        frame = pause->GetGameObject();
    // Takes the overlay's place in the order, which leaves the pause button above the dimming,
    // where it can still be pressed.
    if (frame != nullptr && frame->SiblingIndex() < overlay->SiblingIndex()) frame->SetSiblingIndex(overlay->SiblingIndex());
    if (introFadeOverlay && introFadeOverlay->GetGameObject()->Parent() == parent)
        introFadeOverlay->GetGameObject()->SetAsLastSibling();
}

// ---- HUD frame -----------------------------------------------------------------

void CombatScreen::FitHudFrame(bool force) {
    if (!playfieldHudRoot && !pauseButtonFrameRoot) return;
    if (!_camera) _camera = engine::Camera::Main();
    engine::Camera* camera = _camera.Get();
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // Leaves before the measurements are stored, so a frame without a camera or with an empty
    // window is tried again later.
    if (camera == nullptr || w < 1 || h < 1) return;
    const engine::Rect safe = engine::Screen::SafeArea();
    if (!force && w == _lastScreenW && h == _lastScreenH && SameRect(safe, _lastSafeArea) &&
        SameRect(camera->rect, _lastViewport) && NearlyEqual(camera->orthographicSize, _lastOrthoSize))
        return;
    _lastScreenW = w, _lastScreenH = h, _lastSafeArea = safe, _lastViewport = camera->rect;
    _lastOrthoSize = camera->orthographicSize;

    // The two points are opposite corners of the 480 by 800 playfield in world units.
    const engine::Vec3 p0 = camera->WorldToScreenPoint({0.f, 0.f, 0.f});
    const engine::Vec3 p1 = camera->WorldToScreenPoint({480.f, 800.f, 0.f});
    const HudFrame f = ComputeHudFrame(static_cast<float>(w), static_cast<float>(h), safe, {p0.x, p0.y}, {p1.x, p1.y});
    for (engine::RectTransform* rt : {playfieldHudRoot.Get(), pauseButtonFrameRoot.Get()}) {
        if (rt == nullptr) continue;
        // An active fitter would resize the rectangle again and undo the anchors set below.
        if (auto* fitter = rt->GetGameObject()->GetComponent<engine::AspectRatioFitter>(); fitter && fitter->Enabled())
            fitter->SetEnabled(false);
        rt->SetAnchors({f.left, f.bottom}, {f.right, f.top});
        rt->SetOffsetMin({0.f, 0.f});
        rt->SetOffsetMax({0.f, 0.f});
    }
    if (engine::RectTransform* grid = RectOf(cooldownDisplay.Get())) {
        grid->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        grid->SetPivot({0.f, 1.f});
        grid->SetAnchoredPosition({0.f, 0.f});
        // The column keeps a width above 120 if it has one and always spans the playfield's 800
        // units, hanging from the top left corner.
        grid->SetSizeDelta({std::max(grid->sizeDelta().x, 120.f), 800.f});
    }
    // The safe bottom is clamped as in ComputeHudFrame, so the gap compares two fractions of the
    // same kind.
    PlaceMedallionBar(static_cast<float>(w), static_cast<float>(h), f.bottom, Clamp01(safe.y / static_cast<float>(h)));
    for (engine::RectTransform* bar : {topLetterboxBar.Get(), bottomLetterboxBar.Get()})
        if (bar != nullptr) bar->GetGameObject()->SetActive(false);
}

// Anchor, pivot and size are set again each time, so the offset and scale do not depend on how the
// bar was left in the scene.
void CombatScreen::PlaceMedallionBar(float w, float h, float frameBottom, float safeBottom) {
    engine::RectTransform* rt = RectOf(schoolMedallionBar.Get());
    if (rt == nullptr) return;
    const MedallionPlacement placement = ComputeMedallionPlacement(MedallionGap(w, h, frameBottom, safeBottom));
    rt->SetAnchors(CombatSchoolMedallionBar::BarAnchor, CombatSchoolMedallionBar::BarAnchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(CombatSchoolMedallionBar::BarSize);
    rt->SetAnchoredPosition(placement.position);
    rt->SetLocalScale({placement.scale, placement.scale, 1.f});
}

// ---- school medallions ---------------------------------------------------------

void CombatScreen::EnsureMedallionBar() {
    // The hooks let the bar ask for the pause state and request a school, so the bar needs no
    // knowledge of the battle.
    CombatSchoolMedallionBinding::Hooks hooks{[this] { return IsPaused(); },
                                              [this](MagicSchool school) { return TrySelectSchool(school); }};
    if (schoolMedallionBar) {
        _medallions.BindBar(schoolMedallionBar.Get(), _sprites, std::move(hooks), std::nullopt);
    } else {
        // Without a bar in the scene one is made in the first container found: the playfield root,
        // the wave display's parent, the overlay's parent or this screen's own rectangle.
        engine::RectTransform* container = playfieldHudRoot.Get();
        if (container == nullptr && wavesDisplay) container = dynamic_cast<engine::RectTransform*>(wavesDisplay->GetTransform()->Parent());
        if (container == nullptr && pauseOverlayRoot && pauseOverlayRoot->Parent() != nullptr)
            container = engine::RectTransform::Of(pauseOverlayRoot->Parent());
        if (container == nullptr) container = RectOf(this);
        schoolMedallionBar = _medallions.Bind(container, _sprites, std::move(hooks), std::nullopt);
    }
    FindDriver();
    // A battle that is already running is shown at once; for a later one SyncMedallionsIfChanged
    // catches up.
    if (_driver && _driver->Session() != nullptr) SyncMedallionsFromSession();
}

// Reads the active school and the three availabilities from the spell manager and draws them,
// through the binding when there is one and otherwise straight to the bar. What was shown is then
// remembered for the next comparison.
void CombatScreen::SyncMedallionsFromSession() {
    BattleSession* session = _driver ? _driver->Session() : nullptr;
    if (session == nullptr || session->Spells == nullptr) return;
    const SpellCastManager& spells = *session->Spells;
    CombatSchoolChangedEvent state;
    state.ActiveSchool = spells.ActiveSchool();
    state.FireUnlocked = spells.IsSchoolAvailable(MagicSchool::Fire);
    state.IceUnlocked = spells.IsSchoolAvailable(MagicSchool::Ice);
    state.DeathUnlocked = spells.IsSchoolAvailable(MagicSchool::Death);
    if (_medallions.IsBound()) _medallions.ApplyState(state);
    else if (CombatSchoolMedallionBar* bar = schoolMedallionBar.Get())
        bar->ApplyState(state.ActiveSchool, state.FireUnlocked, state.IceUnlocked, state.DeathUnlocked);
    RememberMedallionState(state.ActiveSchool, AvailabilityMask(state.FireUnlocked, state.IceUnlocked, state.DeathUnlocked));
}

// Catches changes that no event announced, such as a session that starts after the screen. Packing
// the availabilities into one mask makes the check in each frame two comparisons.
void CombatScreen::SyncMedallionsIfChanged() {
    if (!schoolMedallionBar) return;
    FindDriver();
    BattleSession* session = _driver ? _driver->Session() : nullptr;
    if (session == nullptr || session->Spells == nullptr) return;
    const SpellCastManager& spells = *session->Spells;
    const int mask = AvailabilityMask(spells.IsSchoolAvailable(MagicSchool::Fire), spells.IsSchoolAvailable(MagicSchool::Ice),
                                      spells.IsSchoolAvailable(MagicSchool::Death));
    if (spells.ActiveSchool() != _lastSyncedSchool || mask != _lastSyncedMask) SyncMedallionsFromSession();
}

void CombatScreen::RememberMedallionState(MagicSchool school, int mask) {
    // Until the bar is built nothing counts as shown, so the sync keeps trying.
    CombatSchoolMedallionBar* bar = schoolMedallionBar.Get();
    if (bar == nullptr || !bar->IsBuilt()) return;
    _lastSyncedSchool = school;
    _lastSyncedMask = mask;
}

// Called by the bar through its hook. False means nothing changed: there is no battle, the school
// is already active, or the spell manager refused it. After a success the bar is synced at once
// and does not wait for LateUpdate.
bool CombatScreen::TrySelectSchool(MagicSchool school) {
    FindDriver();
    BattleSession* session = _driver ? _driver->Session() : nullptr;
    WorldModel* world = _driver ? _driver->World() : nullptr;
    if (session == nullptr || session->Spells == nullptr || world == nullptr) return false;
    if (session->Spells->ActiveSchool() == school) return false;
    if (!session->Spells->TrySetSchool(school, world)) return false;
    SyncMedallionsFromSession();
    return true;
}

void CombatScreen::OnSchoolChanged(const CombatSchoolChangedEvent& e) {
    // The binding draws the event; this only remembers what the bar now shows.
    if (!_medallions.IsBound()) {
        if (CombatSchoolMedallionBar* bar = schoolMedallionBar.Get())
            bar->ApplyState(e.ActiveSchool, e.FireUnlocked, e.IceUnlocked, e.DeathUnlocked);
    }
    RememberMedallionState(e.ActiveSchool, AvailabilityMask(e.FireUnlocked, e.IceUnlocked, e.DeathUnlocked));
}

// ---- per-frame and events ------------------------------------------------------

void CombatScreen::CheckOrbWarning() {
    if (IsPaused() || _progress == nullptr) return;
    // The orb warning is called on the concrete HelpManager, so with another help service the
    // check ends here.
    auto* manager = dynamic_cast<HelpManager*>(_help);
    if (manager == nullptr) return;
    FindDriver();
    CombatSceneController* driver = _driver.Get();
    BattleSession* session = driver != nullptr ? driver->Session() : nullptr;
    if (session == nullptr || session->Waves == nullptr) return;
    const int wave = session->Waves->CurrentWaveIndex();
    // Wave index 5 is the first to qualify. The index is stored before the call, so each wave is
    // tried once, whatever comes of it.
    if (wave > 4 && wave != _lastOrbWarningWave) {
        _lastOrbWarningWave = wave;
        manager->TryTriggerOrbWarningTopic(wave, false, _progress->Orbs());
    }
}

void CombatScreen::OnHelpTopicRequested(const HelpTopicRequestedEvent& e) {
    // An id of 0 or less names no topic and is ignored.
    if (e.TopicId > 0 && _router != nullptr)
        _router->OpenDialog(DialogId::HelpTopic, HelpTopicPayload{.TopicId = e.TopicId, .PauseCombat = true, .OnDismiss = {}});
}

void CombatScreen::OnBattleEnded(const BattleEndedEvent& e) {
    StopLoops();
    // The result counts whenever progress is kept; only its dialog needs the router.
    if (_progress == nullptr) return;
    // The numbers go to the progress service as a pointer to this local, so they are valid only
    // during the call.
    LevelStatisticsData stats;
    stats.monstersKilled = e.MonstersKilled;
    stats.towersLost = e.TowersLost;
    stats.waveNum = e.WaveReached;
    stats.orbsFound = e.OrbsFound;
    stats.orbsSpent = e.OrbsSpent;
    // A challenge result is applied from the level and its statistics alone, while a campaign
    // result also needs the mode and whether the battle was won. The returned rewards go straight
    // to the matching summary dialog.
    if (IsChallengeLevel(_levels, e.LevelId)) {
        const LevelEndRewardsInfo info = _progress->ApplyChallengeBattleResult(e.LevelId, &stats);
        if (_router != nullptr) _router->OpenDialog(DialogId::ChallengeSummary, info);
    } else {
        const LevelEndRewardsInfo info = _progress->ApplyCampaignBattleResult(e.LevelId, e.Mode, e.Victory, &stats);
        if (_router != nullptr) _router->OpenDialog(DialogId::Summary, info);
    }
}

void CombatScreen::OnBattleSpeedChanged(const BattleSpeedChangedEvent&) { RefreshSpeedButton(); }
void CombatScreen::OnLanguageChanged(const LanguageChangedEvent&) { ApplyPauseVisuals(); }

}  // namespace gv
