/*
 * Boots the game from one persistent object: it fills the catalog slots, registers the catalogs,
 * builds the services on top of them, and only then registers the services and starts the optional
 * SDK layer. EnsureBootstrapped and Awake both lead to InitializeIfNeeded, which claims the static
 * instance and guards against re-entry, so whichever comes first does the work. A boot that throws
 * leaves the initialised flag down, and a later call can run it again. The locator holds raw
 * pointers to objects owned here, so OnDestroy takes them out before the members are freed. While
 * running, the object also routes the back and menu keys and writes the saves on pause and quit.
 */
#include "services/AppBootstrap.h"

#include <exception>
#include <string>

#include "core/DiagLogger.h"
#include "core/EnumNames.h"
#include "core/GameConfig.h"
#include "core/IVelkorSdkLocalLedger.h"
#include "core/IVelkorSdkService.h"
#include "core/RealSize.h"
#include "core/ServiceLocator.h"
#include "data/AudioCatalogSO.h"
#include "data/BalanceConfigSO.h"
#include "data/CatalogBuilder.h"
#include "data/GestureLibrarySO.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "data/WorldMapDatabaseSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "services/AudioManager.h"
#include "services/BootCatalogBuilders.h"
#include "services/BootCatalogLoads.h"
#include "services/HelpManager.h"
#include "services/HelpTopicDatabaseSO.h"
#include "services/LocalChallengeRankService.h"
#include "services/LocalLeaderboardConfigSO.h"
#include "services/LocalizationDatabaseSO.h"
#include "services/LocalizationService.h"
#include "services/NoOpAdService.h"
#include "services/NoOpAnalyticsService.h"
#include "services/ProgressService.h"
#include "services/StandaloneShopService.h"
#include "services/StandaloneSocialService.h"
#include "services/SaveFailureNotice.h"
#include "services/SaveService.h"
#include "services/ScreenRouter.h"

namespace gv {
namespace {

constexpr const char* Tag = "BOOT";

// A catalog that cannot be built stays in its fallback; the boot goes on.
template <class T, class Build>
void Hydrate(std::shared_ptr<T>& slot, bool needed, const char* catalogName, Build build) {
    // The caller works out the flag before any load begins; when it is false the slot is left
    // exactly as it was given.
    if (!needed) return;
    try {
        // The slot is assigned only after build returns, so a throw leaves the previous pointer in
        // place. An exception not derived from std::exception passes through and fails the whole
        // boot.
        slot = build();
    } catch (const std::exception& e) {
        DiagLogger::Warn(Tag, std::string("Building ") + catalogName + " failed (" + e.what() +
                                  "); keeping its fallback.");
    }
    // Covers both a throw on an empty slot and a build that returned null. A slot that was given
    // an empty catalog keeps that very object when build throws. Either way the slot is not null
    // afterwards.
    if (!slot) slot = std::make_shared<T>();
}

template <class T>
void RegisterIfPresent(const std::shared_ptr<T>& catalog) {
    // The locator gets a raw pointer while the slot keeps the ownership, so the entry has to be
    // removed before the slot lets the catalog go.
    if (catalog) ServiceLocator::Register<T>(catalog.get());
}

template <class T, class Owned>
void UnregisterIfOwn(Owned* own) {
    // The null test comes first because an own pointer of null would otherwise equal a lookup that
    // found nothing. The cast to T matters as well: the entry was stored as an interface pointer,
    // which can differ in address from the concrete object. An entry that someone else registered
    // in the meantime is left alone.
    if (own != nullptr && ServiceLocator::TryGet<T>() == static_cast<T*>(own)) ServiceLocator::Unregister<T>();
}

}  // namespace

// Constructor and destructor are defaulted here and not in the header, because the unique_ptr
// members need the full service types, which the header only forward-declares.
AppBootstrap::AppBootstrap() = default;
// Members die in reverse order of declaration, so the shop and social services go before the
// progress and save services whose raw pointers they were given.
AppBootstrap::~AppBootstrap() = default;

AppBootstrap* AppBootstrap::EnsureBootstrapped() {
    // With a live instance this is a plain lookup, except after a failed boot, when
    // InitializeIfNeeded tries again and may throw to the caller.
    if (AppBootstrap* live = _instance.Get()) {
        live->InitializeIfNeeded();
        return live;
    }
    // The order of preference is an object already in the scene, then a copy of the template, then
    // a bare object made from nothing.
    AppBootstrap* boot = engine::FindObjectOfType<AppBootstrap>();
    if (boot == nullptr && engine::Templates::Has(TemplateName)) {
        if (engine::GameObject* copy = engine::Instantiate(TemplateName)) {
            copy->SetName(TemplateName);
            boot = copy->GetComponent<AppBootstrap>();
        }
    }
    // Also reached when the template exists but its copy carries no AppBootstrap component.
    if (boot == nullptr) boot = engine::GameObject::Create(TemplateName)->AddComponent<AppBootstrap>();
    // A copy that lost to an older instance has destroyed itself.
    if (AppBootstrap* live = _instance.Get()) boot = live;
    // Does nothing if Awake has already finished the boot; it does the work for an object that was
    // found before it woke.
    boot->InitializeIfNeeded();
    return boot;
}

void AppBootstrap::ResetForTests() {
    BootCatalogLoads::Reset();
    // The hook has to run before the next line clears it.
    if (ResetSdkStaticState) ResetSdkStaticState();
    ResetSdkStaticState = nullptr;
    SdkLayerFactory = nullptr;
    _instance = nullptr;
    _isInitialized = false;
    Ui = UiHooks{};
    RealSizeManager::Clear();  // it may point at a catalog of the bootstrap that is gone
}

// ---- lifecycle ----------------------------------------------------------

bool AppBootstrap::ClaimInstance() {
    // Answers true both for a new claimant and for the object that already holds the claim, so
    // Awake and InitializeIfNeeded can each ask without caring who was first.
    AppBootstrap* live = _instance.Get();
    if (live != nullptr && live != this) return false;
    if (live == nullptr) {
        // Set before DontDestroyOnLoad, which may wake this object: the nested Awake claims again
        // and must find itself here.
        _instance = this;
        engine::DontDestroyOnLoad(GetGameObject());
    }
    return true;
}

void AppBootstrap::Awake() {
    if (!ClaimInstance()) {
        // Set before the destroy call, so that OnDestroy and any later InitializeIfNeeded on this
        // copy leave the static state of the live instance untouched.
        _discarded = true;
        engine::Destroy(GetGameObject());
        return;
    }
    InitializeIfNeeded();
}

void AppBootstrap::OnDestroy() {
    // Only the holder of the claim may clear the shared flags; a losing copy would otherwise mark
    // the running game as not initialised.
    if (_discarded || _instance.Get() != this) return;
    // Runs while the members still exist, because each entry is compared with the pointer held
    // here.
    UnregisterOwnServices();
    _instance = nullptr;
    _isInitialized = false;
}

void AppBootstrap::Update() {
    // Keys are ignored until the boot has completed, since the handlers rely on the router and on
    // hooks that belong to a running game.
    if (!_isInitialized || _instance.Get() != this) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // The back key wins: if Escape and F1 go down in the same frame, only Escape is handled.
        HandleBackKey();
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Menu) || engine::Input::GetKeyDown(engine::KeyCode::F1))
        HandleMenuKey();
}

void AppBootstrap::OnApplicationPause(bool paused) {
    // Coming back from a pause calls this with false and needs no work.
    if (paused) StopLoopsAndFlush();
}

void AppBootstrap::OnApplicationQuit() { StopLoopsAndFlush(); }

void AppBootstrap::StopLoopsAndFlush() {
    // A boot that failed part-way still saves what its loaded save service holds.
    if ((!_isInitialized && !_saveService) || _instance.Get() != this) return;
    if (AudioManager* audio = audioManager.Get()) audio->StopAllLoops();
    // Done ahead of FlushPersistentState, which can return early while the SDK is still starting;
    // the ledger is written in that case too.
    if (auto* ledger = ServiceLocator::TryGet<IVelkorSdkLocalLedger>()) ledger->FlushIfDirty();
    FlushPersistentState(true);
}

// ---- initialisation -----------------------------------------------------

void AppBootstrap::InitializeIfNeeded() {
    if (_isInitialized || _initializing || _discarded) return;
    // Claiming may move the object to the persistent scene, which wakes it:
    // that Awake must find the initialisation already running.
    _initializing = true;
    // Another instance holds the claim, so the running flag is taken back and this object stays
    // uninitialised without an error.
    if (!ClaimInstance()) {
        _initializing = false;
        return;
    }
    try {
        RunInitialization();
    } catch (const std::exception& e) {
        // What was built stays (a loaded save service keeps flushing); the next
        // call builds the rest.
        _initializing = false;
        DiagLogger::Error(Tag, std::string("AppBootstrap initialization failed: ") + e.what());
        // Rethrown so that the caller of EnsureBootstrapped learns of the failure; both flags are
        // down by now, which is what lets a later call retry.
        throw;
    } catch (...) {
        _initializing = false;
        DiagLogger::Error(Tag, "AppBootstrap initialization failed.");
        throw;
    }
    // Raised only after every step has succeeded. Update and IsInitialized depend on it.
    _isInitialized = true;
    _initializing = false;
    DiagLogger::Log(Tag, "AppBootstrap initialized cleanly (Locale=" + _localizationService->CurrentLocaleCode() +
                             ", ActiveScene=" + EnumName(screenRouter->CurrentScreen()) + ").");
}

void AppBootstrap::RunInitialization() {
    GameConfig::Init(480.0f, 800.0f, 1.5f);
    // Must come before CreateServices, which hands raw catalog pointers to the service
    // constructors.
    EnsureDatabasesHydrated();
    RegisterDatabasesInServiceLocator();

    engine::GameObject* go = GetGameObject();
    // A component already on the object is reused and one is added only when none is found. On a
    // retry the reference is already set and both lookups are skipped.
    if (!audioManager) audioManager = go->GetComponent<AudioManager>();
    if (!audioManager) audioManager = go->AddComponent<AudioManager>();
    if (!screenRouter) screenRouter = go->GetComponent<ScreenRouter>();
    if (!screenRouter) screenRouter = go->AddComponent<ScreenRouter>();
    if (Ui.EnsureGlobalToast) Ui.EnsureGlobalToast();

    CreateServices();
    RegisterServices();
    // Started after RegisterServices, so the layer's own services and the game's are in the
    // locator by then.
    if (_sdkLayer) _sdkLayer->StartBoot();

    screenRouter->SyncCurrentScreenFromActiveScene();
    // Needs the audio manager that CreateServices initialised, and plays only if both the boot
    // switch and the player's music setting allow it.
    if (startBgmOnBoot && GameConfig::MusicEnabled()) audioManager->PlayBgm("slayer");
}

void AppBootstrap::EnsureDatabasesHydrated() {
    // Catalogs read from resources alone load side by side on workers (those begun at
    // start-up are running already); each is taken below in its turn.
    const bool needLevels = !levelDatabase || levelDatabase->levels.empty();
    // An assigned catalog without entries counts as missing: a spell database whose levels list is
    // empty is loaded again, one with a single level is kept. The flags are read once here so that
    // the Begin calls and the later Hydrate calls agree on what to load.
    const bool needSpells = !spellDatabase || spellDatabase->levels.empty();
    const bool needHelp = !helpTopicDatabase || helpTopicDatabase->topics.empty();
    const bool needWorldMap = !worldMapDatabase || worldMapDatabase->polygons.empty();
    const bool needLocalization = !localizationDatabase || localizationDatabase->locales.empty();
    const bool needRealSize = !realSizeDatabase || realSizeDatabase->entries.empty();
    const bool needGestures = !gestureLibrary || gestureLibrary->entries.empty();
    const bool needWaves = !waveConfigDatabase || waveConfigDatabase->waves.empty();
    const bool needMaps = !levelMapRegistry || levelMapRegistry->maps.empty();
    // The calibration is tested for null alone, so an assigned one is kept whatever it contains.
    const bool needCalibration = !monsterAnimCalibration;
    // All the Begin calls come before the first Take; paired up one by one, the loads would run
    // after each other instead of overlapping. The function passed here must be the same one that
    // is passed to Take below.
    if (needLevels) BootCatalogLoads::Begin(&CatalogBuilder::BuildLevelDatabase);
    if (needSpells) BootCatalogLoads::Begin(&CatalogBuilder::BuildSpellDatabase);
    if (needHelp) BootCatalogLoads::Begin(&BootCatalogBuilders::BuildHelpTopicDatabase);
    if (needWorldMap) BootCatalogLoads::Begin(&CatalogBuilder::BuildWorldMapDatabase);
    if (needLocalization) BootCatalogLoads::Begin(&BootCatalogBuilders::BuildLocalizationDatabase);
    if (needRealSize) BootCatalogLoads::Begin(&BootCatalogBuilders::BuildRealSizeDatabase);
    if (needGestures) BootCatalogLoads::Begin(&CatalogBuilder::BuildGestureLibrary);
    if (needWaves) BootCatalogLoads::Begin(&CatalogBuilder::BuildWaveConfigDatabase);
    if (needMaps) BootCatalogLoads::Begin(&CatalogBuilder::BuildLevelMapRegistry);
    if (needCalibration) BootCatalogLoads::Begin(&MonsterAnimCalibrationSO::CreateFromResourcesJson);

    // Uses the defaults of the class; nothing is loaded for it.
    if (!balanceConfig) balanceConfig = std::make_shared<BalanceConfigSO>();
    // Built on the spot and not on a worker. The index is rebuilt after the seeds are filled in,
    // so that it covers them.
    Hydrate(leaderboardConfig, !leaderboardConfig, "LocalLeaderboardConfigSO", [] {
        auto config = std::make_shared<LocalLeaderboardConfigSO>();
        config->PopulateDefaultSeeds();
        config->RebuildIndex();
        return config;
    });
    Hydrate(levelDatabase, needLevels, "LevelDatabaseSO",
            [] { return BootCatalogLoads::Take(&CatalogBuilder::BuildLevelDatabase); });
    Hydrate(spellDatabase, needSpells, "SpellDatabaseSO",
            [] { return BootCatalogLoads::Take(&CatalogBuilder::BuildSpellDatabase); });
    Hydrate(helpTopicDatabase, needHelp, "HelpTopicDatabaseSO",
            [] { return BootCatalogLoads::Take(&BootCatalogBuilders::BuildHelpTopicDatabase); });
    Hydrate(worldMapDatabase, needWorldMap, "WorldMapDatabaseSO",
            [] { return BootCatalogLoads::Take(&CatalogBuilder::BuildWorldMapDatabase); });
    Hydrate(localizationDatabase, needLocalization, "LocalizationDatabaseSO",
            [] { return BootCatalogLoads::Take(&BootCatalogBuilders::BuildLocalizationDatabase); });
    // Both catalogs come out of one manifest, so a single missing one is enough to build the pair;
    // the slot that was given is still left alone below. Only null is tested, so a given but empty
    // catalog is accepted here.
    if (!audioCatalog || !spriteRegistry) {
        CatalogBuilder::AssetCatalogs assets;
        try {
            const auto manifest = BootCatalogLoads::Take(&AssetManifestLoader::ParseFromResources);
            assets = CatalogBuilder::BuildAssetCatalogs(*manifest);
        } catch (const std::exception& e) {
            DiagLogger::Warn(Tag, std::string("Building the asset catalogs failed (") + e.what() +
                                      "); keeping them empty.");
        }
        // After a failure both pointers in assets are still null, and each open slot gets an empty
        // catalog instead.
        if (!audioCatalog) audioCatalog = assets.audio ? assets.audio : std::make_shared<AudioCatalogSO>();
        if (!spriteRegistry) spriteRegistry = assets.sprites ? assets.sprites : std::make_shared<SpriteRegistrySO>();
    }
    Hydrate(realSizeDatabase, needRealSize, "RealSizeDatabaseSO",
            [] { return BootCatalogLoads::Take(&BootCatalogBuilders::BuildRealSizeDatabase); });
    Hydrate(gestureLibrary, needGestures, "GestureLibrarySO",
            [] { return BootCatalogLoads::Take(&CatalogBuilder::BuildGestureLibrary); });
    Hydrate(waveConfigDatabase, needWaves, "WaveConfigDatabaseSO",
            [] { return BootCatalogLoads::Take(&CatalogBuilder::BuildWaveConfigDatabase); });
    Hydrate(levelMapRegistry, needMaps, "LevelMapRegistrySO",
            [] { return BootCatalogLoads::Take(&CatalogBuilder::BuildLevelMapRegistry); });
    Hydrate(monsterAnimCalibration, needCalibration, "MonsterAnimCalibrationSO",
            [] { return BootCatalogLoads::Take(&MonsterAnimCalibrationSO::CreateFromResourcesJson); });
    BootCatalogLoads::Reset();  // loads begun at start-up for slots that were given
}

void AppBootstrap::RegisterDatabasesInServiceLocator() {
    // EnsureDatabasesHydrated leaves no slot null, so in a normal boot each of these calls
    // registers something.
    RegisterIfPresent(balanceConfig);
    RegisterIfPresent(levelDatabase);
    RegisterIfPresent(spellDatabase);
    RegisterIfPresent(helpTopicDatabase);
    RegisterIfPresent(worldMapDatabase);
    RegisterIfPresent(localizationDatabase);
    RegisterIfPresent(leaderboardConfig);
    RegisterIfPresent(audioCatalog);
    RegisterIfPresent(spriteRegistry);
    RegisterIfPresent(realSizeDatabase);
    RegisterIfPresent(gestureLibrary);
    RegisterIfPresent(waveConfigDatabase);
    RegisterIfPresent(levelMapRegistry);
    RegisterIfPresent(monsterAnimCalibration);
}

// Each service is made once: after a failed boot the retry keeps what was built.
void AppBootstrap::CreateServices() {
    if (!_saveFailureNotice) _saveFailureNotice = std::make_unique<SaveFailureNotice>();
    if (!_saveService) {
        // Installed only once loaded: a half-loaded service must never be flushed
        // over the player's files.
        const std::string dataFolder = engine::Platform::PersistentDataPath();
        // What replacements a kill cut off left in the data folder (the ledger's, the
        // preferences', a screenshot's) is cleared before anything there is read.
        engine::FileSystem::Real().RemoveAtomicLeftovers(dataFolder);
        // Held in a local until LoadAll returns. If it throws, _saveService stays null,
        // FlushPersistentState returns at its first test, and the retry loads from the start.
        auto save = std::make_unique<SaveService>(dataFolder);
        save->LoadAll();
        _saveService = std::move(save);
    }
    // From here on the order follows the constructor arguments: a service is handed raw pointers
    // to those made above it. Moving one up would pass it a null pointer.
    if (!_adService) _adService = std::make_unique<NoOpAdService>(_saveService.get());
    if (!_analyticsService) _analyticsService = std::make_unique<NoOpAnalyticsService>();
    if (!_rankService)
        _rankService = std::make_unique<LocalChallengeRankService>(leaderboardConfig.get(), _saveService.get());
    // Takes the rank service, so that one has to exist first.
    if (!_progressService)
        _progressService = std::make_unique<ProgressService>(_saveService.get(), levelDatabase.get(),
                                                             spellDatabase.get(), balanceConfig.get(), _rankService.get());
    if (!_localizationService)
        _localizationService = std::make_unique<LocalizationService>(localizationDatabase.get(), _saveService.get());
    // A save that fails is shown to the player, in the player's language.
    _saveFailureNotice->Connect(
        [](const std::string& message, const std::string& mergeKey) {
            if (Ui.ShowLastingToast) Ui.ShowLastingToast(message, mergeKey);
        },
        [this] { return _localizationService->Get(SaveFailureNotice::TextKey); });
    // The audio manager is a component that exists before this step, so its pointer cannot tell
    // whether it was initialised. The flag goes up after Initialize returns; a throw there leaves
    // it down for the retry.
    if (!_audioInitialized) {
        audioManager->Initialize(audioCatalog.get(), _saveService.get());
        _audioInitialized = true;
    }
    if (!_helpManager) _helpManager = std::make_unique<HelpManager>(helpTopicDatabase.get(), _saveService.get());
    if (!_shopService)
        _shopService = std::make_unique<StandaloneShopService>(_progressService.get(), _saveService.get(),
                                                               _adService.get(), _analyticsService.get(),
                                                               balanceConfig.get());
    // The layer receives this object after the save, progress and shop services exist, so it can
    // reach them through the accessors. With no factory, or one that returns null, _sdkService
    // stays null and the code that uses it skips the SDK.
    if (!_sdkLayer && SdkLayerFactory) {
        _sdkLayer = SdkLayerFactory();
        if (_sdkLayer) _sdkService = _sdkLayer->Create(*this);
    }
    // A token of zero means not subscribed yet, which stops a retried boot from subscribing twice.
    // The handler reads _sdkService when it fires, so it is harmless in a game without an SDK.
    if (_accountSavedToken == 0)
        _accountSavedToken = _saveService->OnAccountDataSaved.Subscribe([this](const std::string& reason) {
            if (_sdkService != nullptr) _sdkService->MarkCloudDirty(reason);
        });
    if (!_socialService)
        _socialService = std::make_unique<StandaloneSocialService>(_progressService.get(), _analyticsService.get());
}

void AppBootstrap::RegisterServices() {
    // The services are registered under their interfaces, and only after CreateServices has made
    // them all, so a boot that fails while creating them exposes none from this list.
    ServiceLocator::Register<ISaveService>(_saveService.get());
    ServiceLocator::Register<IProgressService>(_progressService.get());
    ServiceLocator::Register<ILocalizationService>(_localizationService.get());
    ServiceLocator::Register<IAudioService>(audioManager.Get());
    ServiceLocator::Register<ILeaderboardService>(_rankService.get());
    ServiceLocator::Register<IShopPurchaseService>(_shopService.get());
    ServiceLocator::Register<IAdService>(_adService.get());
    ServiceLocator::Register<IAnalyticsService>(_analyticsService.get());
    ServiceLocator::Register<ISocialService>(_socialService.get());
    ServiceLocator::Register<IHelpTriggerService>(_helpManager.get());
    ServiceLocator::Register<IScreenRouter>(screenRouter.Get());
    if (_sdkLayer) _sdkLayer->RegisterServices();
}

void AppBootstrap::UnregisterOwnServices() {
    // The services die with this object: nobody may keep reaching them.
    UnregisterIfOwn<ISaveService>(_saveService.get());
    UnregisterIfOwn<IProgressService>(_progressService.get());
    UnregisterIfOwn<ILocalizationService>(_localizationService.get());
    UnregisterIfOwn<IAudioService>(audioManager.Get());
    UnregisterIfOwn<ILeaderboardService>(_rankService.get());
    UnregisterIfOwn<IShopPurchaseService>(_shopService.get());
    UnregisterIfOwn<IAdService>(_adService.get());
    UnregisterIfOwn<IAnalyticsService>(_analyticsService.get());
    UnregisterIfOwn<ISocialService>(_socialService.get());
    UnregisterIfOwn<IHelpTriggerService>(_helpManager.get());
    UnregisterIfOwn<IScreenRouter>(screenRouter.Get());
    // The layer made its own registrations in RegisterServices and takes them back itself.
    if (_sdkLayer) _sdkLayer->UnregisterServices();
    // The catalogs go too, even if someone else still shares their ownership, because the locator
    // entry itself keeps nothing alive.
    UnregisterIfOwn<BalanceConfigSO>(balanceConfig.get());
    UnregisterIfOwn<LevelDatabaseSO>(levelDatabase.get());
    UnregisterIfOwn<SpellDatabaseSO>(spellDatabase.get());
    UnregisterIfOwn<HelpTopicDatabaseSO>(helpTopicDatabase.get());
    UnregisterIfOwn<WorldMapDatabaseSO>(worldMapDatabase.get());
    UnregisterIfOwn<LocalizationDatabaseSO>(localizationDatabase.get());
    UnregisterIfOwn<LocalLeaderboardConfigSO>(leaderboardConfig.get());
    UnregisterIfOwn<AudioCatalogSO>(audioCatalog.get());
    UnregisterIfOwn<SpriteRegistrySO>(spriteRegistry.get());
    UnregisterIfOwn<RealSizeDatabaseSO>(realSizeDatabase.get());
    RealSizeManager::ForgetDatabase(realSizeDatabase.get());  // the catalog goes with this object
    UnregisterIfOwn<GestureLibrarySO>(gestureLibrary.get());
    UnregisterIfOwn<WaveConfigDatabaseSO>(waveConfigDatabase.get());
    UnregisterIfOwn<LevelMapRegistrySO>(levelMapRegistry.get());
    UnregisterIfOwn<MonsterAnimCalibrationSO>(monsterAnimCalibration.get());
}

// ---- keys ---------------------------------------------------------------

void AppBootstrap::HandleBackKey() {
    // A screen that returns true has used up the key; with false the default handling goes on.
    if (BackKeyInterceptor && BackKeyInterceptor()) return;
    ScreenRouter* router = screenRouter.Get();
    if (router == nullptr) return;
    // Dialogs come before screens: with one dialog open on the shop, the first press closes it and
    // the second reaches the switch below.
    if (router->ActiveDialog() != DialogId::None) {
        router->CloseTopDialog();
        return;
    }
    switch (router->CurrentScreen()) {
        // The marker goes along as the payload so that the general OkCancel dialog can be told
        // apart as the quit prompt.
        case ScreenId::Home: router->OpenDialog(DialogId::OkCancel, SystemQuitPromptMarker{}); break;
        case ScreenId::Shop: router->GoBack(ScreenId::Home); break;
        case ScreenId::Combat:
            // Without a handler the key does nothing in combat; it does not leave the battle.
            if (CombatPauseHandler) CombatPauseHandler();
            break;
        case ScreenId::WorldMap:
        case ScreenId::Challenges:
        case ScreenId::Options: router->GoTo(ScreenId::Home); break;
        default: break;
    }
}

void AppBootstrap::HandleMenuKey() {
    if (MenuKeyInterceptor && MenuKeyInterceptor()) return;
    ScreenRouter* router = screenRouter.Get();
    if (router == nullptr) return;
    // The menu key pauses a battle and does nothing elsewhere. An open dialog blocks it, so a
    // battle is not paused from underneath one.
    if (router->CurrentScreen() == ScreenId::Combat && router->ActiveDialog() == DialogId::None && CombatPauseHandler)
        CombatPauseHandler();
}

// ---- persistence --------------------------------------------------------

void AppBootstrap::FlushPersistentState(bool captureBattleSnapshot) {
    // Null before the save service has loaded, when there is nothing to write.
    if (!_saveService) return;
    // Until the SDK is ready a cloud restore may still replace the local state.
    if (_sdkService != nullptr && _sdkService->IsSdkActiveRuntime() && !_sdkService->IsBootstrapReady()) return;
    // One write of each file: the snapshot (with the settings naming its battle first when
    // they do not yet), then the profile, then the settings.
    if (captureBattleSnapshot && MidBattleSnapshotProvider) {
        try {
            // An empty result means there is no battle to keep, and the plain save below runs
            // instead.
            if (auto snapshot = MidBattleSnapshotProvider()) {
                _saveService->SaveBattleSnapshotProfileAndSettings(*snapshot);
                // The combined call has already written the profile and the settings, so going on
                // would write them twice.
                return;
            }
        } catch (const std::exception& e) {
            // The failure is logged and not passed on: the profile and settings are still saved
            // below, and a quit is not cut short by a broken snapshot.
            DiagLogger::Error(Tag, std::string("Failed capturing mid-battle snapshot: ") + e.what());
        }
    }
    // Reached when no snapshot was asked for, no provider is set, the provider had nothing, or the
    // snapshot path threw.
    _saveService->SaveProfileAndSettings();
}

void AppBootstrap::ResetRuntimeForLogout() {
    // The hooks go first, so the steps below cannot call back into a battle or screen of the
    // session that is ending.
    MidBattleSnapshotProvider = nullptr;
    BackKeyInterceptor = nullptr;
    MenuKeyInterceptor = nullptr;
    CombatPauseHandler = nullptr;
    if (AudioManager* audio = audioManager.Get()) audio->StopAllLoops();
    if (ScreenRouter* router = screenRouter.Get()) router->CloseAllDialogs();
    if (Ui.DestroyGiftCodeDialog) Ui.DestroyGiftCodeDialog();
    if (Ui.HideAllToasts) Ui.HideAllToasts();
    // Puts these session settings back to fixed values for whoever signs in next. The services and
    // the instance stay as they are, and nothing is flushed here, so a caller who wants the old
    // state saved must do that before.
    GameConfig::SetShowAds(true);
    GameConfig::SetWasHelpArrowHome(false);
    GameConfig::SetWasHelpArrowMap(false);
    GameConfig::SetBattleSpeedMultiplier(1);
    if (Ui.ResetHomeSessionState) Ui.ResetHomeSessionState();
}

}  // namespace gv
