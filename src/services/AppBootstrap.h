#pragma once
// The one persistent object that starts the game: it builds or takes the data
// catalogs, creates and registers the services, handles the back and menu keys
// for every screen and flushes the saves when the application pauses or quits.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/BattleSnapshotData.h"
#include "services/AppSdkLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gv {

class AudioCatalogSO;
class AudioManager;
class BalanceConfigSO;
class GestureLibrarySO;
class IVelkorSdkService;
class HelpManager;
class HelpTopicDatabaseSO;
class LevelDatabaseSO;
class LevelMapRegistrySO;
class LocalChallengeRankService;
class NoOpAdService;
class NoOpAnalyticsService;
class ProgressService;
class SaveFailureNotice;
class StandaloneShopService;
class StandaloneSocialService;
class LocalLeaderboardConfigSO;
class LocalizationDatabaseSO;
class LocalizationService;
class MonsterAnimCalibrationSO;
class RealSizeDatabaseSO;
class SaveService;
class ScreenRouter;
class SpellDatabaseSO;
class SpriteRegistrySO;
class WaveConfigDatabaseSO;
class WorldMapDatabaseSO;

class AppBootstrap final : public engine::Component {
public:
    // Payload of the quit prompt the back key opens on Home when no screen
    // answered it.
    struct SystemQuitPromptMarker {};

    static constexpr const char* TemplateName = "AppBootstrap";

    // The live, initialised bootstrap; boots the game on the first call.
    static AppBootstrap* EnsureBootstrapped();
    static AppBootstrap* Instance() { return _instance.Get(); }
    static bool IsInitialized() { return _isInitialized; }

    // Catalog slots: assigned ones that are not empty are used as they are.
    std::shared_ptr<BalanceConfigSO> balanceConfig;
    std::shared_ptr<LevelDatabaseSO> levelDatabase;
    std::shared_ptr<SpellDatabaseSO> spellDatabase;
    std::shared_ptr<HelpTopicDatabaseSO> helpTopicDatabase;
    std::shared_ptr<WorldMapDatabaseSO> worldMapDatabase;
    std::shared_ptr<LocalizationDatabaseSO> localizationDatabase;
    std::shared_ptr<LocalLeaderboardConfigSO> leaderboardConfig;
    std::shared_ptr<AudioCatalogSO> audioCatalog;
    std::shared_ptr<SpriteRegistrySO> spriteRegistry;
    std::shared_ptr<RealSizeDatabaseSO> realSizeDatabase;
    std::shared_ptr<GestureLibrarySO> gestureLibrary;
    std::shared_ptr<WaveConfigDatabaseSO> waveConfigDatabase;
    std::shared_ptr<LevelMapRegistrySO> levelMapRegistry;
    std::shared_ptr<MonsterAnimCalibrationSO> monsterAnimCalibration;

    engine::Ref<AudioManager> audioManager;
    engine::Ref<ScreenRouter> screenRouter;
    bool startBgmOnBoot = true;

    // Hooks set by the screens and the combat scene; an owner clears its hook
    // when it goes away.
    std::function<std::optional<BattleSnapshotData>()> MidBattleSnapshotProvider;
    std::function<bool()> BackKeyInterceptor;
    std::function<bool()> MenuKeyInterceptor;
    std::function<void()> CombatPauseHandler;

    // What the UI layer provides to the boot and to the sign-out reset: the
    // global toast overlay, the open gift-code dialog and the home screen's
    // once-per-run state. Unset hooks are skipped.
    struct UiHooks {
        std::function<void()> EnsureGlobalToast;
        // A notice that outlives the screen it appears on (a save that failed during the boot
        // or just before a scene change).
        std::function<void(const std::string& message, const std::string& mergeKey)> ShowLastingToast;
        std::function<void()> HideAllToasts;
        std::function<void()> DestroyGiftCodeDialog;
        std::function<void()> ResetHomeSessionState;
    };
    static inline UiHooks Ui;

    // How the boot makes the platform SDK layer; unset: the game runs without it.
    static inline std::function<std::unique_ptr<AppSdkLayer>()> SdkLayerFactory;
    // Clears what the SDK layer keeps for the process (tests).
    static inline std::function<void()> ResetSdkStaticState;

    void InitializeIfNeeded();
    void FlushPersistentState(bool captureBattleSnapshot);
    void ResetRuntimeForLogout();

    SaveService* Save() const { return _saveService.get(); }
    LocalizationService* Localization() const { return _localizationService.get(); }
    HelpManager* Help() const { return _helpManager.get(); }
    LocalChallengeRankService* Ranks() const { return _rankService.get(); }
    ProgressService* Progress() const { return _progressService.get(); }
    StandaloneShopService* Shop() const { return _shopService.get(); }
    IVelkorSdkService* Sdk() const { return _sdkService; }

    AppBootstrap();
    ~AppBootstrap() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Clears the static state between tests.
    static void ResetForTests();

private:
    bool ClaimInstance();
    void RunInitialization();
    void EnsureDatabasesHydrated();
    void RegisterDatabasesInServiceLocator();
    void CreateServices();
    void RegisterServices();
    void UnregisterOwnServices();
    void HandleBackKey();
    void HandleMenuKey();
    void StopLoopsAndFlush();

    std::unique_ptr<SaveFailureNotice> _saveFailureNotice;  // before the save service: it hears its load
    std::unique_ptr<SaveService> _saveService;
    std::unique_ptr<NoOpAdService> _adService;
    std::unique_ptr<NoOpAnalyticsService> _analyticsService;
    std::unique_ptr<LocalChallengeRankService> _rankService;
    std::unique_ptr<ProgressService> _progressService;
    std::unique_ptr<LocalizationService> _localizationService;
    std::unique_ptr<HelpManager> _helpManager;
    // Until the platform SDK is wired, the offline shop is the game's shop.
    std::unique_ptr<StandaloneShopService> _shopService;
    std::unique_ptr<StandaloneSocialService> _socialService;
    std::unique_ptr<AppSdkLayer> _sdkLayer;
    IVelkorSdkService* _sdkService = nullptr;
    uint64_t _accountSavedToken = 0;
    bool _initializing = false;
    bool _audioInitialized = false;
    bool _discarded = false;

    static inline engine::Ref<AppBootstrap> _instance;
    static inline bool _isInitialized = false;
};

}  // namespace gv
