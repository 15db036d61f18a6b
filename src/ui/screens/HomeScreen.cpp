/*
 * Runs the home screen: it looks up the services once in Start, wires the buttons, and then
 * redraws its pills, badges, labels and locks from what those services report. Bus events redraw
 * the parts they concern, while closing a dialog or enabling the screen again redraws everything.
 * OnEnable and OnDisable mirror each other for the subscriptions and the back key. Start also
 * shows the first-visit pointer, credits pending orbs and offers to continue a saved battle.
 * Navigation and dialogs go through the router, and without one they do nothing.
 */
#include "ui/screens/HomeScreen.h"

#include <algorithm>

#include "core/BattleSnapshotData.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/ILeaderboardService.h"
#include "core/ILocalizationService.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"
#include "core/IScreenRouter.h"
#include "core/IShopPurchaseService.h"
#include "core/ServiceLocator.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AppBootstrap.h"
#include "ui/BattleStartGate.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/HomeRankOverview.h"
#include "ui/screens/ScreenText.h"
#include "ui/widgets/HelpArrowAnimator.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/ToastBannerView.h"

namespace gv {
namespace {

// Labels are optional scene references, so a missing one is skipped here and callers need no check
// of their own.
void SetText(engine::Text* label, const std::string& text) {
    if (label != nullptr) label->text = text;
}

constexpr float TagPillMinWidth = 44.f;

// A dock caption or tag stays on one line, shrinking a longer word rather than breaking it.
void KeepOnOneLine(engine::Text* label, int minSize) {
    if (label == nullptr) return;
    label->wrap = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = minSize;
    // The upper bound never drops below the lower one: a font size of 8 with a minimum of 10 gives
    // the range 10 to 10.
    label->resizeTextMaxSize = std::max(minSize, label->fontSize);
}

// The free tag's pill grows with its word, so that a longer one keeps a readable size.
void FitTagPill(engine::Text* tag) {
    if (tag == nullptr) return;
    // The pill is the tag's parent object; a tag whose parent has no rect is left alone.
    engine::RectTransform* pill = engine::RectTransform::Of(tag->GetGameObject()->Parent());
    if (pill == nullptr) return;
    // A word 30 wide would need 40 and gets the minimum of 44; a word 50 wide gets 60. The width
    // is measured from the current text, so the text must be set first.
    const float width = std::max(TagPillMinWidth, tag->PreferredSize().x + 10.f);
    pill->SetSizeDelta({width, pill->sizeDelta().y});
}

void SetActive(engine::GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

// The back-key hook of one screen, recognisable again when the screen goes away.
struct HomeBackKey {
    // A named type rather than a lambda, so that OnDisable can ask the stored function for it and
    // compare the screen. The pointer is not owned; OnDisable has to remove the hook before the
    // screen goes away.
    HomeScreen* screen;
    bool operator()() const { return screen->HandleBackKey(); }
};

// The better of two ranks of one school's trials.
RankType Better(RankType a, RankType b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

// The order is fire, ice, death, ultimate, and RefreshRankBadges and BuildBody index the result by
// it. Each school takes the better of its two trials, while the ultimate trial stands alone.
// Without a service or its data, all four read as unranked.
std::array<RankType, 4> ReadRanks(ILeaderboardService* leaderboard) {
    if (leaderboard == nullptr || !leaderboard->IsDataAvailable())
        return {RankType::RNO, RankType::RNO, RankType::RNO, RankType::RNO};
    return {Better(leaderboard->GetRank("ch_f_1"), leaderboard->GetRank("ch_f_2")),
            Better(leaderboard->GetRank("ch_i_1"), leaderboard->GetRank("ch_i_2")),
            Better(leaderboard->GetRank("ch_d_1"), leaderboard->GetRank("ch_d_2")), leaderboard->GetRank("ch_u")};
}

}  // namespace

float HomeScreen::DockSlotX(int index, int shownCount) {
    return (static_cast<float>(index) - static_cast<float>(shownCount - 1) / 2.f) * DockButtonSpacingX;
}

// Lists sprite names to look for. Letter 'f' with value 2 gives just "rang_f_2". Any value outside
// 1 to 4 gives a gray badge, with the fire one as a second candidate: 'd' gives "rang_death_gray"
// and then "rang_fire_gray", while 'i' keeps its letter as "rang_i_gray".
std::vector<std::string> HomeScreen::RankBadgeKeys(char schoolLetter, RankType rank) {
    const int value = static_cast<int>(rank);
    if (value >= 1 && value <= 4) return {std::string("rang_") + schoolLetter + "_" + std::to_string(value)};
    std::string word(1, schoolLetter);
    if (schoolLetter == 'f') word = "fire";
    if (schoolLetter == 'd') word = "death";
    return {"rang_" + word + "_gray", "rang_fire_gray"};
}

// Runs ahead of Start, whose service lookups rely on the bootstrap having happened.
void HomeScreen::Awake() { AppBootstrap::EnsureBootstrapped(); }

void HomeScreen::Start() {
    // Has to come first, since the steps below read the service pointers.
    LookUpServices();
    if (TmvButton* more = btnMoreGames.Get()) more->GetGameObject()->SetActive(false);
    SetActive(rankLoadingSpinner.Get(), false);
    EnsureGiftButtonAndDockLayout();
    WireButtons();
    SetupChrome();
    SetupBrandLogo();
    RefreshAllLiveState();
    SetupFirstVisitPointer();
    ShowPendingOrbsToast();
    OfferContinueBattle();
}

// A pointer may stay null when its service isn't registered, so users of these fields check before
// calling. The flag at the end tells OnEnable that a refresh now has something to read.
void HomeScreen::LookUpServices() {
    _save = ServiceLocator::TryGet<ISaveService>();
    _progress = ServiceLocator::TryGet<IProgressService>();
    _leaderboard = ServiceLocator::TryGet<ILeaderboardService>();
    _localization = ServiceLocator::TryGet<ILocalizationService>();
    _shop = ServiceLocator::TryGet<IShopPurchaseService>();
    _router = ServiceLocator::TryGet<IScreenRouter>();
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    _spells = ServiceLocator::TryGet<SpellDatabaseSO>();
    _servicesLookedUp = true;
}

void HomeScreen::GoTo(ScreenId screen) {
    if (_router != nullptr) _router->GoTo(screen);
}

void HomeScreen::WireButtons() {
    if (TmvButton* b = btnOrbPill.Get()) b->SetOnClick([this] { GoTo(ScreenId::Shop); });
    if (TmvButton* b = btnRankShelf.Get()) b->SetOnClick([this] { OpenRankOverview(); });
    if (TmvButton* b = btnOptions.Get()) b->SetOnClick([this] { GoTo(ScreenId::Options); });
    if (TmvButton* b = btnExpeditionKeystone.Get()) {
        b->SetOnClick([this] { OnKeystoneClicked(); });
        b->SetCtaBreathingEnabled(true);
    }
    if (TmvButton* b = btnSkills.Get())
        b->SetOnClick([this] {
            if (_router != nullptr) _router->OpenDialog(DialogId::Skills);
        });
    if (TmvButton* b = btnChallenges.Get()) b->SetOnClick([this] { OnChallengesClicked(); });
    if (TmvButton* b = btnShop.Get()) b->SetOnClick([this] { GoTo(ScreenId::Shop); });
    if (TmvButton* b = btnGift.Get()) {
        // Drops listeners already on the event, so that a click runs only the handler set next.
        b->OnClickEvent().Clear();
        b->SetOnClick([this] {
            // The dialog opener is a hook that may be unset, in which case the button does
            // nothing. The dialog is hosted by the modal stack's object, or by this screen's own
            // when there is no stack.
            if (!OpenGiftCodeDialog) return;
            ModalStackManager* stack = modalStack.Get();
            OpenGiftCodeDialog(stack != nullptr ? stack->GetGameObject() : GetGameObject());
        });
    }
}

void HomeScreen::OnKeystoneClicked() {
    if (HelpArrowAnimator* arrow = ftueHelpArrow.Get()) arrow->GetGameObject()->SetActive(false);
    // Only the first press writes the settings. The flag goes both to GameConfig, which
    // SetupFirstVisitPointer reads, and to the saved settings; later presses just navigate.
    if (!GameConfig::WasHelpArrowHome()) {
        GameConfig::SetWasHelpArrowHome(true);
        if (_save != nullptr) {
            _save->GlobalSettings().wasHelpArrowHome = true;
            _save->SaveGlobalSettings();
        }
    }
    GoTo(ScreenId::WorldMap);
}

void HomeScreen::OnChallengesClicked() {
    if (_router == nullptr) return;
    // The button stays clickable while the trials are locked, so that a press can explain the
    // condition instead of doing nothing.
    if (AreTrialsLocked()) {
        OkDialogPayload payload;
        payload.MessageKey = "you_have_to_complete_3levels_to_play_ch";
        payload.OkButtonKey = "ok";
        _router->OpenDialog(DialogId::Ok, payload);
        return;
    }
    _router->GoTo(ScreenId::Challenges);
}

int HomeScreen::CompletedNormalLevels() const {
    // Without a progress service the count is 0, as for a new player.
    return _progress != nullptr ? static_cast<int>(_progress->Profile().completedLevelsNormal.size()) : 0;
}

bool HomeScreen::AreTrialsLocked() const { return AreTrialsLocked(CompletedNormalLevels()); }

bool HomeScreen::IsChineseActive() const { return ScreenText::IsChineseActive(_localization); }

std::shared_ptr<engine::Sprite> HomeScreen::Resolve(const std::vector<std::string>& keys) const {
    return UiVisualGuard::TryResolveSprite(_sprites, keys);
}

// On the first enable Start has not run yet, so the subscriptions are made but the refresh at the
// end is skipped; Start does it instead. Each handler added here needs its matching Unsubscribe in
// OnDisable, or the bus would keep calling a disabled screen.
void HomeScreen::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &HomeScreen::OnRankUpdated));
    GameEventBus::Subscribe(MakeHandler(this, &HomeScreen::OnLanguageChanged));
    GameEventBus::Subscribe(MakeHandler(this, &HomeScreen::OnOrbsChanged));
    GameEventBus::Subscribe(MakeHandler(this, &HomeScreen::OnHeroLevelUp));
    GameEventBus::Subscribe(MakeHandler(this, &HomeScreen::OnSpellUpgraded));
    if (ModalStackManager* stack = modalStack.Get()) {
        // Remembers which stack issued the token, so that OnDisable unsubscribes from that one
        // even if modalStack has been set to another since.
        _subscribedStack = stack;
        // A dialog may have changed orbs, spells or ranks, so everything is redrawn whichever
        // dialog closed.
        _dialogClosedToken = stack->OnDialogClosed.Subscribe([this](DialogId) { RefreshAllLiveState(); });
    }
    if (AppBootstrap* boot = AppBootstrap::Instance()) boot->BackKeyInterceptor = HomeBackKey{this};
    if (_servicesLookedUp) RefreshAllLiveState();
}

void HomeScreen::OnDisable() {
    GameEventBus::Unsubscribe(MakeHandler(this, &HomeScreen::OnRankUpdated));
    GameEventBus::Unsubscribe(MakeHandler(this, &HomeScreen::OnLanguageChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &HomeScreen::OnOrbsChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &HomeScreen::OnHeroLevelUp));
    GameEventBus::Unsubscribe(MakeHandler(this, &HomeScreen::OnSpellUpgraded));
    if (ModalStackManager* stack = _subscribedStack.Get()) stack->OnDialogClosed.Unsubscribe(_dialogClosedToken);
    _subscribedStack = nullptr;
    // Only this screen's interceptor is taken away.
    if (AppBootstrap* boot = AppBootstrap::Instance()) {
        // The target is null when the interceptor is empty or holds another type. The screen
        // comparison covers a second HomeScreen that installed its own hook before this one was
        // disabled; clearing that hook would leave the new screen without a back key.
        const HomeBackKey* hook = boot->BackKeyInterceptor.target<HomeBackKey>();
        if (hook != nullptr && hook->screen == this) boot->BackKeyInterceptor = nullptr;
    }
}

void HomeScreen::OnDestroy() {}

void HomeScreen::OnRankUpdated(const RankUpdatedEvent&) { RefreshRankBadges(); }

// Redraws the parts that carry words, plus the trials button. The pill, badges and pips show
// numbers or pictures and are left as they are.
void HomeScreen::OnLanguageChanged(const LanguageChangedEvent&) {
    SetupBrandLogo();
    RefreshLabels();
    RefreshTrialsLock();
}

void HomeScreen::OnOrbsChanged(const OrbsChangedEvent&) {
    RefreshTopPill();
    RefreshSkillsPip();
    RefreshFreeGiftPip();
}

void HomeScreen::OnHeroLevelUp(const HeroLevelUpEvent&) {
    RefreshTopPill();
    RefreshSkillsPip();
}

void HomeScreen::OnSpellUpgraded(const SpellUpgradedEvent&) {
    RefreshTopPill();
    RefreshSkillsPip();
}

void HomeScreen::RefreshAllLiveState() {
    RefreshTopPill();
    RefreshRankBadges();
    RefreshLabels();
    RefreshSkillsPip();
    RefreshTrialsLock();
    RefreshFreeGiftPip();
}

// Without a progress service the pill shows "Lv.0" and 0 orbs rather than keeping old text.
void HomeScreen::RefreshTopPill() {
    const int level = _progress != nullptr ? _progress->HeroLevel() : 0;
    const int orbs = _progress != nullptr ? _progress->Orbs() : 0;
    SetText(heroLevelText.Get(), "Lv." + std::to_string(level));
    SetText(orbCountText.Get(), std::to_string(orbs));
}

void HomeScreen::RefreshRankBadges() {
    const std::array<RankType, 4> ranks = ReadRanks(_leaderboard);
    // Ranks, badges and letters are parallel arrays: index 2 is death in each. Reordering one
    // means reordering all three.
    const std::array<engine::Image*, 4> badges = {fireRankBadge.Get(), iceRankBadge.Get(), deathRankBadge.Get(),
                                                  ultimateRankBadge.Get()};
    const char letters[4] = {'f', 'i', 'd', 'u'};
    for (size_t i = 0; i < badges.size(); ++i) {
        engine::Image* badge = badges[i];
        if (badge == nullptr) continue;
        if (_sprites == nullptr) {
            badge->SetEnabled(false);
            continue;
        }
        const bool earned = ranks[i] != RankType::RNO;
        badge->sprite = Resolve(RankBadgeKeys(letters[i], ranks[i]));
        // A badge whose sprite could not be found is hidden rather than drawn as an empty image.
        // It is enabled again here once a later refresh finds one.
        badge->SetEnabled(badge->sprite != nullptr);
        // The tint is set on both paths, since a badge dimmed earlier must return to white when
        // its rank is earned.
        badge->color = earned ? engine::Color::White() : UnrankedBadgeTint;
        UiVisualGuard::EnforceAspectSafe(badge, false, false);
    }
}

void HomeScreen::RefreshLabels() {
    if (TmvButton* b = btnExpeditionKeystone.Get()) b->SetText(ScreenText::Resolve(_localization, "campaign", "PLAY"));
    SetText(skillsLabelText.Get(), ScreenText::Resolve(_localization, "home_nav_skills", "Skills"));
    SetText(challengesLabelText.Get(), ScreenText::Resolve(_localization, "home_nav_trials", "Trials"));
    SetText(shopLabelText.Get(), ScreenText::Resolve(_localization, "home_nav_shop", "Shop"));
    SetText(giftLabelText.Get(), ScreenText::Resolve(_localization, GiftLabelLocKey, "Gift", "礼包"));
    SetText(shopDailyBonusLabelText.Get(), ScreenText::Resolve(_localization, "home_shop_free_tag", "FREE"));
    // Fitting follows the text changes above, and the tag's pill comes last because its width
    // depends on the new word and on wrapping being off.
    for (engine::Text* caption : {skillsLabelText.Get(), challengesLabelText.Get(), shopLabelText.Get(), giftLabelText.Get()})
        KeepOnOneLine(caption, 10);
    KeepOnOneLine(shopDailyBonusLabelText.Get(), 9);
    FitTagPill(shopDailyBonusLabelText.Get());
    const bool zh = IsChineseActive();
    // The two title labels may not exist; SetText then ignores them. Their words are chosen here
    // directly, not through the localization service.
    SetText(_fallbackTitle.Get(), zh ? "星翎" : "GLINTVANE");
    SetText(_fallbackSubtitle.Get(), zh ? "秘壁" : "WARDSPIRE");
}

void HomeScreen::RefreshSkillsPip() {
    engine::Image* pip = skillsUpgradePipImage.Get();
    if (pip == nullptr) return;
    // The pip lights up if at least one base spell can be upgraded, so the search stops at the
    // first. The reason text is required by the call but not used. Without progress or spell data
    // the pip stays off.
    bool canUpgrade = false;
    if (_progress != nullptr && _spells != nullptr) {
        std::string reason;
        for (const auto& meta : _spells->baseSpells) {
            if (meta == nullptr) continue;
            if (_progress->CanUpgradeSpell(static_cast<MagicSchool>(meta->school), meta->spellType, reason)) {
                canUpgrade = true;
                break;
            }
        }
    }
    pip->GetGameObject()->SetActive(canUpgrade);
}

void HomeScreen::RefreshTrialsLock() {
    const bool locked = AreTrialsLocked();
    if (TmvButton* b = btnChallenges.Get()) {
        std::shared_ptr<engine::Sprite> normal = Resolve({"home_ch"});
        // When the registry has no picture, the button keeps the sprite it already shows. The
        // pressed state falls back to the normal one in turn, so pressing does not blank the icon.
        if (!normal && b->BackgroundImage() != nullptr) normal = b->BackgroundImage()->sprite;
        std::shared_ptr<engine::Sprite> pressed = Resolve({"home_ch_press", "home_ch"});
        if (!pressed) pressed = normal;
        const engine::Color tint = locked ? LockedTrialIconTint : engine::Color::White();
        b->SetButtonSprites(normal, pressed, tint);
        if (engine::Image* bg = b->BackgroundImage()) {
            // The tint is also put on the image directly, so the lock shows at once on the current
            // background.
            bg->color = tint;
            UiVisualGuard::EnforceAspectSafe(bg, false, false);
        }
    }
    SetActive(challengeLockOverlay.Get(), locked);
}

void HomeScreen::RefreshFreeGiftPip() {
    // Without a shop service the pip is hidden.
    SetActive(shopDailyBonusPip.Get(), _shop != nullptr && _shop->CanClaimDailyBonus());
}

void HomeScreen::SetupFirstVisitPointer() {
    HelpArrowAnimator* arrow = ftueHelpArrow.Get();
    if (arrow == nullptr) return;
    // The pointer shows until the first press of the keystone button sets this flag.
    const bool show = !GameConfig::WasHelpArrowHome();
    arrow->GetGameObject()->SetActive(show);
    if (!show) return;
    if (_sprites != nullptr) {
        if (auto frames = _sprites->GetFrames("help_pointer"); frames != nullptr && !frames->empty()) {
            std::vector<std::shared_ptr<engine::Sprite>> sprites;
            // Frames that do not resolve are dropped. If none is left, SetFrames is not called and
            // the arrow keeps the frames it has.
            for (const auto& frame : *frames)
                if (auto sprite = UiSpriteResolver::Resolve(frame)) sprites.push_back(std::move(sprite));
            if (!sprites.empty()) arrow->SetFrames(std::move(sprites));
        }
    }
    if (engine::Image* image = arrow->uiImage.Get()) {
        // The arrow is only a hint; as a raycast target it could catch the taps meant for the
        // button beneath it.
        image->raycastTarget = false;
        UiVisualGuard::EnforceAspectSafe(image, false, false);
    }
}

void HomeScreen::ShowPendingOrbsToast() {
    if (_shop == nullptr) return;
    // The purchased orbs are credited even when there is no banner to tell about them.
    const int credited = _shop->FlushPendingOrbs();
    ToastBannerView* banner = toastBanner.Get();
    if (credited <= 0 || banner == nullptr || _localization == nullptr) return;
    banner->ShowMessage(_localization->GetFormatted("you_received_orbs", {std::to_string(credited)}));
}

void HomeScreen::OfferContinueBattle() {
    // Asks at most once in this screen's life, however often the method is called. With no save
    // service or no snapshot the flag stays unset, so a later call may still ask.
    if (_resumeOffered || _save == nullptr || !_save->HasActiveBattleSnapshot()) return;
    _resumeOffered = true;
    BattleSnapshotData snapshot;
    // A snapshot of a level that can no longer make a fair battle (its data changed since)
    // goes the way of one that cannot be read: dropped, with the check's warning.
    if (!_save->TryLoadBattleSnapshot(snapshot) || snapshot.levelId.empty() ||
        !BattleStartGate::CheckAndLog(snapshot.levelId).playable) {
        _save->DeleteBattleSnapshot();
        return;
    }
    // Without a router the question can't be asked, and the snapshot is kept rather than deleted.
    if (_router == nullptr) return;
    OkCancelDialogPayload payload;
    payload.MessageKey = "continueToBattle";
    payload.OkButtonKey = "fight";
    payload.CancelButtonKey = "home";
    // The callbacks outlive this function, so the level and mode are copied out of the local
    // snapshot. They capture the services and not the screen, and so do not depend on it still
    // being there when the player answers.
    payload.OnOk = [router = _router, level = snapshot.levelId, mode = static_cast<GameMode>(snapshot.gameMode)] {
        router->StartBattle(level, mode, true);
    };
    // Declining discards the saved battle, so it will not be offered on the next visit.
    payload.OnCancel = [save = _save] { save->DeleteBattleSnapshot(); };
    _router->OpenDialog(DialogId::OkCancel, payload);
}

// Closes one dialog per press, the topmost first, and asks about quitting only when none is open.
// It reports the key as handled in either case.
bool HomeScreen::HandleBackKey() {
    if (ModalStackManager* stack = modalStack.Get(); stack != nullptr && stack->HasOpenDialogs())
        stack->CloseTopDialog();
    else
        OpenQuitPrompt();
    return true;
}

void HomeScreen::OpenQuitPrompt() {
    if (_router == nullptr) return;
    OkCancelDialogPayload payload;
    payload.MessageKey = "quit";
    payload.OkButtonKey = "exit";
    payload.CancelButtonKey = "cancel";
    payload.OnOk = [] {
        // The state has to be flushed before Quit, since nothing after that call can be relied on
        // to save it.
        if (AppBootstrap* boot = AppBootstrap::Instance()) boot->FlushPersistentState(false);
        engine::Platform::Quit();
    };
    _router->OpenDialog(DialogId::OkCancel, payload);
}

void HomeScreen::OpenRankOverview() {
    const std::array<RankType, 4> ranks = ReadRanks(_leaderboard);
    std::array<int, 3> percents{0, 0, 0};
    // These percentages come from the combined multiplier of each school, whereas the figures
    // beside the ranks come from the single best rank, so the two can differ. Without leaderboard
    // data they stay 0, in step with the unranked result of ReadRanks.
    if (_leaderboard != nullptr && _leaderboard->IsDataAvailable()) {
        // The order must match the fire, ice, death slots that BuildBody expects.
        const MagicSchool schools[3] = {MagicSchool::Fire, MagicSchool::Ice, MagicSchool::Death};
        for (int i = 0; i < 3; ++i)
            percents[static_cast<size_t>(i)] =
                HomeRankOverview::BonusPercent(_leaderboard->GetCombinedDamageMultiplier(schools[i]));
    }
    if (_router == nullptr) return;
    OkDialogPayload payload;
    // The finished text goes into Message, not MessageKey, because it is already localized and
    // filled in.
    payload.Message = HomeRankOverview::BuildBody(_localization, ranks, percents, AreTrialsLocked());
    payload.OkButtonKey = "ok";
    _router->OpenDialog(DialogId::Ok, payload);
}

void HomeScreen::Update() { AnimateMotion(); }

}  // namespace gv
