#pragma once
// The camp hub ("02_Home"): restyles the scene's chrome when it starts (orb pill, rank
// shelf, options button, brand logo, play keystone and the four-slot dock), routes its
// buttons, raises the continue-battle and quit prompts, credits pending purchased orbs
// and keeps the live values (level, orbs, rank badges, pips, trials lock) fresh.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace gv {

class HelpArrowAnimator;
class ILeaderboardService;
class ILocalizationService;
class IProgressService;
class IScreenRouter;
class ISaveService;
class IShopPurchaseService;
class ModalStackManager;
class SpellDatabaseSO;
class SpriteRegistrySO;
class TmvButton;
class ToastBannerView;
struct HeroLevelUpEvent;
struct LanguageChangedEvent;
struct OrbsChangedEvent;
struct RankUpdatedEvent;
struct SpellUpgradedEvent;

class HomeScreen final : public engine::Component {
public:
    static constexpr const char* GiftButtonNodeName = "Gift Button";
    static constexpr const char* GiftLabelLocKey = "home_nav_gift";
    static constexpr float FourButtonDockWidth = 424.f;
    static constexpr float FourButtonDockHeight = 90.f;
    static constexpr float FourButtonDockPosY = 50.f;
    static constexpr float DockButtonSize = 52.f;
    static constexpr float DockButtonPosY = 63.f;
    static constexpr float DockButtonSpacingX = 82.f;
    static constexpr float DockLabelWidth = 78.f;
    static constexpr float DockLabelHeight = 18.f;
    static constexpr float DockLabelOffsetY = -33.f;
    static constexpr int TrialsUnlockCompletedLevels = 3;
    static constexpr engine::Color LockedTrialIconTint{0.56f, 0.58f, 0.66f, 0.92f};
    static constexpr engine::Color UnrankedBadgeTint{0.92f, 0.94f, 0.98f, 0.90f};
    static constexpr engine::Color FallbackCrimsonPip{0.94f, 0.22f, 0.22f, 1.f};
    static constexpr engine::Color GiftMedallionInnerNavy{0.063f, 0.102f, 0.18f, 1.f};

    engine::Ref<TmvButton> btnOrbPill;
    engine::Ref<engine::Text> heroLevelText;
    engine::Ref<engine::Text> orbCountText;
    engine::Ref<TmvButton> btnRankShelf;
    engine::Ref<engine::Image> constellationShelfImage;
    engine::Ref<engine::Image> fireRankBadge, iceRankBadge, deathRankBadge, ultimateRankBadge;
    engine::Ref<TmvButton> btnOptions;
    engine::Ref<engine::GameObject> rankLoadingSpinner;
    engine::Ref<engine::Image> brandLogoImage;
    engine::Ref<HelpArrowAnimator> ftueHelpArrow;
    engine::Ref<engine::Image> arcaneDockImage;
    engine::Ref<TmvButton> btnExpeditionKeystone;
    engine::Ref<TmvButton> btnSkills;
    engine::Ref<engine::Text> skillsLabelText;
    engine::Ref<engine::Image> skillsUpgradePipImage;
    engine::Ref<TmvButton> btnChallenges;
    engine::Ref<engine::Text> challengesLabelText;
    engine::Ref<engine::GameObject> challengeLockOverlay;
    engine::Ref<engine::Image> challengeLockIcon;
    engine::Ref<TmvButton> btnShop;
    engine::Ref<engine::Text> shopLabelText;
    engine::Ref<engine::GameObject> shopDailyBonusPip;
    engine::Ref<engine::Text> shopDailyBonusLabelText;
    engine::Ref<TmvButton> btnGift;
    engine::Ref<engine::Text> giftLabelText;
    engine::Ref<TmvButton> btnMoreGames;
    engine::Ref<ModalStackManager> modalStack;
    engine::Ref<ToastBannerView> toastBanner;

    // Opens the gift-code dialog under the given parent; set by the game's setup.
    // While unset (scenes built without it) the gift slot is hidden.
    static inline std::function<void(engine::GameObject* parent)> OpenGiftCodeDialog;

    // Clears the once-per-run continue prompt flag (the sign-out reset calls it).
    static void ResetSessionState() { _resumeOffered = false; }
    static void ResetStaticSessionFlags() { ResetSessionState(); }
    static bool ResumeOffered() { return _resumeOffered; }

    // Dock slot x of slot i among n shown slots, `DockButtonSpacingX` apart around 0.
    static float DockSlotX(int index, int shownCount);
    // Trials open once this many normal levels are completed.
    static bool AreTrialsLocked(int completedNormalLevels) { return completedNormalLevels < TrialsUnlockCompletedLevels; }
    // Badge sprite keys: earned "rang_{letter}_{rank}", unranked the gray candidates.
    static std::vector<std::string> RankBadgeKeys(char schoolLetter, RankType rank);

    bool AreTrialsLocked() const;
    bool IsChineseActive() const;
    void RefreshAllLiveState();
    bool HandleBackKey();
    void OpenRankOverview();
    void OpenQuitPrompt();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Layout and chrome (HomeScreenChrome.cpp).
    void EnsureGiftButtonAndDockLayout();
    void SetupChrome();
    void SetupBrandLogo();
    void ApplyOrbPillChrome();
    void ApplyRankShelfChrome();
    void ApplyOptionsChrome();
    void ApplyDockPanelChrome();
    void ApplyKeystoneChrome();
    void ApplyDockIcon(TmvButton* button, const std::vector<std::string>& normalKeys,
                       const std::vector<std::string>& pressedKeys);
    void ApplyGiftMedallion();
    void ApplyPipChrome();
    void AnimateMotion();

    // Behaviour (HomeScreen.cpp).
    void LookUpServices();
    void WireButtons();
    void RefreshTopPill();
    void RefreshRankBadges();
    void RefreshLabels();
    void RefreshSkillsPip();
    void RefreshTrialsLock();
    void RefreshFreeGiftPip();
    void SetupFirstVisitPointer();
    void ShowPendingOrbsToast();
    void OfferContinueBattle();
    void OnKeystoneClicked();
    void OnChallengesClicked();
    void GoTo(ScreenId screen);
    void OnRankUpdated(const RankUpdatedEvent&);
    void OnLanguageChanged(const LanguageChangedEvent&);
    void OnOrbsChanged(const OrbsChangedEvent&);
    void OnHeroLevelUp(const HeroLevelUpEvent&);
    void OnSpellUpgraded(const SpellUpgradedEvent&);
    std::shared_ptr<engine::Sprite> Resolve(const std::vector<std::string>& keys) const;
    int CompletedNormalLevels() const;

    ISaveService* _save = nullptr;
    IProgressService* _progress = nullptr;
    ILeaderboardService* _leaderboard = nullptr;
    ILocalizationService* _localization = nullptr;
    IShopPurchaseService* _shop = nullptr;
    IScreenRouter* _router = nullptr;
    SpriteRegistrySO* _sprites = nullptr;
    SpellDatabaseSO* _spells = nullptr;
    bool _servicesLookedUp = false;

    engine::Ref<engine::RectTransform> _logoRect;
    engine::Vec2 _logoBasePosition{};
    bool _logoBaseCaptured = false;
    engine::Ref<engine::Text> _fallbackTitle, _fallbackSubtitle;
    engine::SubscriptionToken _dialogClosedToken = 0;
    engine::Ref<ModalStackManager> _subscribedStack;

    static inline bool _resumeOffered = false;
};

}  // namespace gv
