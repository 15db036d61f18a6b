#pragma once
// The frame around the battle: the pause button with its card (resume, help, camp), the
// x1 / x2 speed button, the school medallions, the wave banner and the cooldown grid, and
// the battle's pause state. The battle is
// paused while the player paused it or any dialog of the scene's stack is open. While
// enabled it owns the back and menu keys; a finished battle's result is applied and its
// summary opened; the HUD is kept fitted to the visible field and the safe area.
#include <memory>
#include <string>

#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/CombatSchoolMedallionBinding.h"

namespace gv {

class BalanceConfigSO;
class CombatSceneController;
class CombatSchoolMedallionBar;
class IHelpTriggerService;
class ILocalizationService;
class IProgressService;
class IScreenRouter;
class LevelDatabaseSO;
class ModalStackManager;
class SpellCooldownDisplayView;
class SpriteRegistrySO;
class TmvButton;
class UIFadeOverlay;
class WavesDisplayView;
struct BattleEndedEvent;
struct BattleSpeedChangedEvent;
struct HelpTopicRequestedEvent;
struct LanguageChangedEvent;

class CombatScreen : public engine::Component {
public:
    static constexpr engine::Color OverlayColor{0.043f, 0.059f, 0.118f, 0.84f};
    static constexpr engine::Color SpeedTintFast{1.f, 0.85f, 0.55f, 1.f};
    static constexpr engine::Color PlaqueTintFast{0.55f, 0.25f, 0.08f, 0.95f};

    // Scene references, all optional.
    engine::Ref<UIFadeOverlay> introFadeOverlay;
    engine::Ref<TmvButton> btnPausePlay;
    engine::Ref<engine::Image> pausePlayIcon;
    std::shared_ptr<engine::Sprite> pauseSprite;
    std::shared_ptr<engine::Sprite> playSprite;
    engine::Ref<TmvButton> btnBattleSpeed;
    engine::Ref<WavesDisplayView> wavesDisplay;
    engine::Ref<SpellCooldownDisplayView> cooldownDisplay;
    engine::Ref<CombatSchoolMedallionBar> schoolMedallionBar;  // made under the playfield when missing
    engine::Ref<engine::GameObject> pauseOverlayRoot;
    engine::Ref<engine::Text> pausedTitleText;
    engine::Ref<TmvButton> btnPauseResume;
    engine::Ref<TmvButton> btnPauseHelp;
    engine::Ref<TmvButton> btnPauseHome;
    engine::Ref<engine::RectTransform> playfieldHudRoot;
    engine::Ref<engine::RectTransform> pauseButtonFrameRoot;
    engine::Ref<engine::RectTransform> topLetterboxBar;
    engine::Ref<engine::RectTransform> bottomLetterboxBar;
    engine::Ref<ModalStackManager> modalStack;

    engine::Multicast<bool> OnPauseStateChanged;
    engine::Multicast<> OnExitBattleRequested;

    bool IsPaused() const { return _userPause || HasModalPause(); }
    bool HasModalPause() const;
    bool UserPause() const { return _userPause; }
    SpellCooldownDisplayView* CooldownDisplay() const { return cooldownDisplay.Get(); }
    WavesDisplayView* WavesDisplay() const { return wavesDisplay.Get(); }
    CombatSchoolMedallionBar* SchoolMedallionBar() const { return schoolMedallionBar.Get(); }

    // The key and pause hooks the bootstrap calls; both keys are always consumed.
    bool HandleBackKey();
    bool HandleMenuKey();
    void HandleExternalPause();

    // ---- rules (pure) ----
    struct HudFrame {
        float left = 0.f, right = 1.f, bottom = 0.f, top = 1.f;
    };
    // Screen fractions of the frame from the safe area and the screen points of the
    // field's corners (0, 0) and (480, 800).
    static HudFrame ComputeHudFrame(float screenW, float screenH, engine::Rect safe, engine::Vec2 p0, engine::Vec2 p1);
    struct MedallionPlacement {
        engine::Vec2 position;
        float scale = 1.f;
    };
    // Where the school bar sits for a gap (reference pixels) below the frame.
    static MedallionPlacement ComputeMedallionPlacement(float gap);
    // The room in reference pixels between the frame's bottom and the safe area's bottom
    // (both screen fractions) on a screen of W x H pixels.
    static float MedallionGap(float screenW, float screenH, float frameBottom, float safeBottom);
    // Bit 0 fire, bit 1 ice, bit 2 death.
    static int AvailabilityMask(bool fire, bool ice, bool death) { return int(fire) | int(ice) << 1 | int(death) << 2; }
    static int NextBattleSpeed(int current) { return current < 2 ? 2 : 1; }
    static const char* SpeedLabel(int multiplier) { return multiplier < 2 ? "1\u00D7" : "2\u00D7"; }
    // Challenge or campaign: the catalog decides; else an id starting "ch_" is a challenge.
    static bool IsChallengeLevel(const LevelDatabaseSO* levels, const std::string& levelId);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Minimised, hidden or no longer in focus: a running battle pauses as the pause
    // button pauses it, so nothing falls while nobody watches; the card greets the return.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    struct KeyHook {
        CombatScreen* owner;
        int kind;  // 0 back, 1 menu
        bool operator()() const { return kind == 0 ? owner->HandleBackKey() : owner->HandleMenuKey(); }
    };
    struct PauseHook {
        CombatScreen* owner;
        void operator()() const { owner->HandleExternalPause(); }
    };

    void TakeServices();
    void FindDriver();
    void WireButtons();
    void StyleTopRightControls();
    void OrderPauseHierarchy();
    void FitHudFrame(bool force);
    void ApplyPauseVisuals();
    void NotifyPauseState();
    void SetUserPause(bool value);
    void ToggleUserPause();
    void PauseWhileAway();
    void OnHelpClicked();
    void OnHomeClicked();
    void ToggleBattleSpeed();
    void RefreshSpeedButton();
    void CheckOrbWarning();
    void SyncScreenShakeSetting();
    void EnsureMedallionBar();
    void PlaceMedallionBar(float screenW, float screenH, float frameBottom, float safeBottom);
    void SyncMedallionsFromSession();
    void SyncMedallionsIfChanged();
    bool TrySelectSchool(MagicSchool school);
    void RememberMedallionState(MagicSchool school, int mask);
    bool DialogOpen() const { return HasModalPause(); }
    void StopLoops();

    void OnHelpTopicRequested(const HelpTopicRequestedEvent& e);
    void OnBattleEnded(const BattleEndedEvent& e);
    void OnBattleSpeedChanged(const BattleSpeedChangedEvent& e);
    void OnLanguageChanged(const LanguageChangedEvent& e);
    void OnSchoolChanged(const CombatSchoolChangedEvent& e);

    IProgressService* _progress = nullptr;
    ILocalizationService* _localization = nullptr;
    IScreenRouter* _router = nullptr;
    IHelpTriggerService* _help = nullptr;
    const LevelDatabaseSO* _levels = nullptr;
    const BalanceConfigSO* _balance = nullptr;
    const SpriteRegistrySO* _sprites = nullptr;
    engine::Ref<CombatSceneController> _driver;

    bool _userPause = false;
    engine::Ref<engine::CanvasGroup> _speedGroup;
    engine::Ref<engine::Camera> _camera;
    int _lastScreenW = 0, _lastScreenH = 0;
    engine::Rect _lastSafeArea{};
    float _lastOrthoSize = -1.f;
    engine::Rect _lastViewport{-1.f, -1.f, -1.f, -1.f};
    int _lastOrbWarningWave = -1;
    MagicSchool _lastSyncedSchool = MagicSchool::None;
    int _lastSyncedMask = -1;
    CombatSchoolMedallionBinding _medallions;
    bool _started = false;
    bool _screenShakeSynced = false;  // the setting reached a lighting manager (once per screen)
    engine::SubscriptionToken _openedToken = 0, _closedToken = 0;
};

}  // namespace gv
