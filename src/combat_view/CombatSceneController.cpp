/*
 * Runs one battle at a time: it builds the session, the input, the view pool and the mirror, then
 * in each frame polls the input, runs the fixed ticks and settles what the ticks left behind.
 * Events of the world, the input and the recogniser reach handlers that are wired at battle start
 * and unwired at teardown, and these turn them into views, lights, sounds and bus events.
 * Replacing or finishing a battle from inside a tick is only recorded there, because the tick
 * runner belongs to the session, and RunFrame does it once the runner has returned. Wiring needs
 * the session and the input objects to exist, and unwiring has to come before they go.
 */
#include "combat_view/CombatSceneController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <variant>

#include "ai/CreepEntity.h"
#include "ai/PortalEntity.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "combat/ManaController.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "combat/SpellsCooldownManager.h"
#include "combat_view/CombatPrefabCatalogSO.h"
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/CombatVfxKey.h"
#include "combat_view/MonsterView.h"
#include "combat_view/PortalView.h"
#include "combat_view/SpriteImageCache.h"
#include "combat/OrbSuperweaponManager.h"
#include "services/AudioManager.h"
#include "services/SaveCommit.h"
#include "services/SaveService.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "vfx/DeadLandFanVFX.h"
#include "vfx/FireRainLightTintVFX.h"
#include "vfx/ThermalResonancePopupVFX.h"
#include "vfx/VfxMeshUtility.h"
#include "vfx/SpriteSheetAnimator.h"
#include "combat_view/EntityViewBase.h"
#include "core/DiagLogger.h"
#include "core/EnumNames.h"
#include "core/GameEventBus.h"
#include "core/IAudioService.h"
#include "core/MathUtils.h"
#include "core/IHelpTriggerService.h"
#include "core/ILeaderboardService.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"
#include "core/Notice.h"
#include "core/Numeric.h"
#include "core/RealSize.h"
#include "core/ServiceLocator.h"
#include "data/BalanceConfigSO.h"
#include "data/CatalogBuilder.h"
#include "data/GestureLibrarySO.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "input/InputCoordinateMapper.h"
#include "input/MagicFieldInputController.h"
#include "input/MuzzleCalibration.h"
#include "input/RuneGestureRecognizer.h"
#include "levels/BattleSession.h"
#include "levels/BattleSessionFactory.h"
#include "ai/NavGridManager.h"
#include "levels/SpawnWaveSource.h"
#include "services/AppBootstrap.h"
#include "services/HelpManager.h"
#include "services/ScreenRouter.h"
#include "ui/DialogPayloads.h"
#include "ui/widgets/DevQaMenuController.h"
#include "ui/widgets/WavesDisplayView.h"

namespace gv {

namespace {
constexpr const char* kTag = "COMBAT";

// A shake offset of more than 0.1 px: the camera is away from its rest position for now.
bool IsCameraShaking(const CombatLightingManager* lighting) {
    // Without a lighting manager there is nothing that shakes the camera, so it counts as calm.
    if (lighting == nullptr) return false;
    const engine::Vec2 shake = lighting->CurrentShakeOffset();
    // Compared as squares, which spares the root: an offset of (0.06, 0.05) gives 0.0061 and is
    // calm, (0.1, 0.1) gives 0.02 and is a shake.
    return shake.x * shake.x + shake.y * shake.y >= 0.01f;
}
// The decals, popups, lights and atmosphere get this same length on each tick, however long the
// frame was, so they keep step with the simulation.
constexpr float TickSeconds = 1.f / 60.f;
constexpr const char* kRestrictedSpellKey = "sorry_not_available_spell";

// Lets a battle start for a level the database does not know. The requested id is kept, so the
// wave lookup still goes by it; only an empty id turns into h_1.
LevelEntry FallbackEntry(const std::string& levelId) {
    LevelEntry e;
    e.levelId = levelId.empty() ? "h_1" : levelId;
    e.goalType = 1;
    e.biomeType = 1;
    e.waveGenerator = 2;
    e.waves = 10;
    e.complexity = 7;
    return e;
}
}  // namespace

// The callback is bound once and handed to the runner in each frame. It captures this, so it is
// only good for as long as the driver lives.
CombatSceneController::CombatSceneController() { _tickCallback = [this] { OnFixedSimulationTick(); }; }

CombatSceneController::~CombatSceneController() = default;

// The model belongs to the session, so this is null before the first battle and again after
// teardown. Handlers use it as their test for whether there is a battle at all.
WorldModel* CombatSceneController::World() const { return _session ? _session->World.get() : nullptr; }

engine::GameObject* CombatSceneController::LetterboxClearCamera() const { return _letterboxClearCamera.Get(); }

// ---- creation ---------------------------------------------------------------------------------

void CombatSceneController::Awake() {
    // Comes first because Start looks up the services and databases in the ServiceLocator.
    AppBootstrap::EnsureBootstrapped();
    EnsureLayerRoots();
    ResolveSceneFallbacks();
}

// A root the scene left unset becomes this driver's own object, so the pool, the field and the
// overlays are given a parent in any case.
void CombatSceneController::EnsureLayerRoots() {
    engine::GameObject* own = GetGameObject();
    for (auto* root : {&backgroundRoot, &groundEffectsRoot, &entitiesRoot, &effectsRoot, &worldOverlayRoot})
        if (!*root) *root = own;
    // After the loop, since the overlay root may only just have been filled in.
    _debugOverlays.Bind(worldOverlayRoot.Get());
}

void CombatSceneController::ResolveSceneFallbacks() {
    // A camera set in the scene wins. If there is no main camera either, the reference stays
    // empty, and framing and input mapping are skipped further on.
    if (!combatCamera) combatCamera = engine::Camera::Main();
}

void CombatSceneController::Start() {
    UpdateCameraFraming();
    InitializeBattleFromRouterOrFallback();
}

// Chooses the first battle. A request waiting in the router beats the scene's fallback level and
// mode, and a resume request is in turn overruled by the level and mode stored in the snapshot.
// When the snapshot cannot be loaded, control falls through to the last line and the requested
// level starts afresh.
void CombatSceneController::InitializeBattleFromRouterOrFallback() {
    ResolveServicesAndDatabases();
    HydrateMissingCombatDatabases();
    std::string levelId = fallbackLevelId;
    GameMode mode = fallbackGameMode;
    // The launch request is read through the concrete router. Any other implementation of the
    // interface gives null here, and the scene's fallback level is played.
    auto* router = dynamic_cast<ScreenRouter*>(ServiceLocator::TryGet<IScreenRouter>());
    if (router != nullptr && router->HasPendingBattleRequest()) {
        const BattleLaunchRequest request = router->ConsumeBattleLaunchRequest();
        if (!request.LevelId.empty()) levelId = request.LevelId;
        mode = request.GameMode;
        if (request.ResumeFromSnapshot) {
            // With no save service there is nothing to resume from, so the requested level starts
            // from its beginning.
            if (_save == nullptr) {
                StartBattleSession(levelId, mode, nullptr);
                return;
            }
            BattleSnapshotData snapshot;
            if (_save->TryLoadBattleSnapshot(snapshot)) {
                if (!snapshot.levelId.empty()) levelId = snapshot.levelId;
                mode = static_cast<GameMode>(snapshot.gameMode);
                // The snapshot is a local, so the pointer is only good during this call.
                // StartBattleSession copies the data when it has to postpone the start.
                StartBattleSession(levelId, mode, &snapshot);
                return;
            }
        }
    }
    StartBattleSession(levelId, mode, nullptr);
}

// Runs again at each battle start, so a service or database registered since the last battle is
// picked up. Any of these may be null; the code here tests them before it reads through them.
void CombatSceneController::ResolveServicesAndDatabases() {
    _save = ServiceLocator::TryGet<ISaveService>();
    _progress = ServiceLocator::TryGet<IProgressService>();
    _leaderboard = ServiceLocator::TryGet<ILeaderboardService>();
    _help = ServiceLocator::TryGet<IHelpTriggerService>();
    _levelDb = ServiceLocator::TryGet<LevelDatabaseSO>();
    _mapRegistry = ServiceLocator::TryGet<LevelMapRegistrySO>();
    _waveDb = ServiceLocator::TryGet<WaveConfigDatabaseSO>();
    _spellDb = ServiceLocator::TryGet<SpellDatabaseSO>();
    _balance = ServiceLocator::TryGet<BalanceConfigSO>();
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    _realSizeDb = ServiceLocator::TryGet<RealSizeDatabaseSO>();
    _gestureLib = ServiceLocator::TryGet<GestureLibrarySO>();
}

// The wave file is only read while the database holds no waves, so calling this at each battle
// start does not parse it again once it has loaded. A failed read leaves the list empty, and the
// next start tries again.
void CombatSceneController::HydrateMissingCombatDatabases() {
    RealSizeManager::EnsureInitialized(_realSizeDb);
    if (_waveDb != nullptr && _waveDb->waves.empty()) {
        std::string text;
        if (engine::Resources::LoadText(WaveConfigDatabaseSO::ResourcePath, text)) _waveDb->LoadFromJson(text);
    }
}

std::shared_ptr<LevelMapDataSO> CombatSceneController::ResolveLevelMap(const std::string& mapId) const {
    return CatalogBuilder::ResolveLevelMap(_mapRegistry, mapId);
}

std::shared_ptr<WaveConfigEntry> CombatSceneController::ResolveWaveConfig(const std::string& levelId) const {
    return CatalogBuilder::ResolveLevelWaveConfig(_waveDb, levelId);
}

// The gesture library wins as soon as it has entries; otherwise the raw JSON is tried. If that
// cannot be read either, the recogniser gets no templates from here.
void CombatSceneController::LoadGestureTemplates(RuneGestureRecognizer& recognizer) const {
    if (_gestureLib != nullptr && !_gestureLib->entries.empty()) {
        recognizer.LoadFromLibrary(_gestureLib, false);
        return;
    }
    std::string text;
    if (engine::Resources::LoadText("RawData/spells_gestures", text)) recognizer.LoadFromJson(text, false);
}

// ---- battle start and teardown ----------------------------------------------------------------

void CombatSceneController::StartBattleSession(const std::string& levelId, GameMode mode,
                                               const BattleSnapshotData* resumeSnapshot) {
    if (_inTickRunner) {
        // The session being replaced is still inside its tick runner.
        PendingStart next{levelId, mode, std::nullopt};
        // Copied rather than kept as a pointer, because the caller's snapshot may be gone when
        // RunFrame gets to the start. A second request within the same tick replaces the first.
        if (resumeSnapshot != nullptr) next.snapshot = *resumeSnapshot;
        _pendingStart = std::move(next);
        return;
    }
    // Ends the previous battle but keeps the lasting visuals for the next one. It returns at once
    // while _isTornDown is set, so the flag may only be cleared after this call; the other way
    // round, a battle already torn down would be torn down again.
    TeardownBattle(false);
    _isTornDown = false;
    _hasPendingBattleEnd = false;
    ResolveServicesAndDatabases();
    HydrateMissingCombatDatabases();

    const auto entry = _levelDb != nullptr ? _levelDb->Get(levelId) : nullptr;
    // Copied into the member, so the battle has its own entry. An id the database lacks gets the
    // fallback entry, and the battle starts all the same.
    _levelEntry = entry ? *entry : FallbackEntry(levelId);
    // The map and the waves are kept in members because the factory is given raw pointers to them
    // and to the level entry. They have to stay put while the session lives, and they are only
    // replaced here, after the teardown above has released the old session.
    _mapData = ResolveLevelMap(_levelEntry.ResolvedMapId());
    _waveConfig = ResolveWaveConfig(_levelEntry.levelId);
    _session = BattleSessionFactory::Create(&_levelEntry, _mapData.get(), _waveConfig.get(), mode, _spellDb, _balance,
                                            _sprites, _progress, _leaderboard, _help, resumeSnapshot);
    // Framed before the mapper reads the camera: the first pointer mapping of the battle is taken
    // from the rectangle and size set here.
    UpdateCameraFraming();

    // The input controller shares this mapper, so the syncing in RunFrame also changes how the
    // controller reads the pointer.
    _coordMapper = std::make_shared<InputCoordinateMapper>();
    if (engine::Camera* camera = combatCamera.Get()) _coordMapper->SyncFromCamera(camera);
    // Replaces the last battle's recogniser, whose events the teardown has already unwired.
    // Replacing it earlier would leave the unwire closures with references into a destroyed
    // object.
    _gestureRecognizer = std::make_shared<RuneGestureRecognizer>();
    LoadGestureTemplates(*_gestureRecognizer);
    _inputController = std::make_unique<MagicFieldInputController>(_coordMapper, _gestureRecognizer);
    WorldModel* world = _session->World.get();
    _inputController->BoundWorld = world;
    _inputController->HasThrowingMastery = _session->Calculator && _session->Calculator->HasThrowingMastery();
    _inputController->RestrictedToFirstSpell = _session->Spells && _session->Spells->RestrictedToFirstSpell;
    _inputController->IsPointerOverHudButton = &CombatSceneController::IsPointerOverUiElement;

    _viewPool = std::make_unique<CombatViewPoolManager>(prefabCatalog.get(), _sprites, backgroundRoot.Get(),
                                                        groundEffectsRoot.Get(), entitiesRoot.Get(), effectsRoot.Get());
    // The order from here on matters. The mirror needs the new pool before it can synchronise, and
    // it gets its lighting only after EnsurePersistentCombatVisuals, because the manager may not
    // exist until then. The visuals are initialised before the terrain and the entities are shown.
    _mirror.Bind(world, _viewPool.get(), _sprites, _session->Calculator.get());
    EnsurePersistentCombatVisuals();
    _mirror.SetLighting(_lightingManager.Get());
    InitializePersistentCombatVisuals(resumeSnapshot != nullptr);
    SpawnTerrainTiles(*world);
    _mirror.SynchronizeAllEntities(false);

    // Wired only now, so whatever the world raised while it was being built or restored has
    // reached no handler of this driver. That is why the mana, the orbs, the school, the dead
    // land, the cooldowns and the wave banner are filled from the state during the start.
    WireWorldEvents();
    WireInputAndInkEvents();
    WireExternalHooks();
    WavesDisplayView* banner = wavesDisplay.Get();
    if (banner != nullptr) banner->SetAutoStep(false);  // it freezes and runs with the battle tick
    // Forced, since no cooldown event has set the dirty flag for a battle that has only just been
    // built.
    RefreshCooldownHud(true);
    PublishSchoolChangedEvent();
    if (banner != nullptr && _session->Waves && _session->Waves->CurrentWaveIndex() > 0)
        banner->ShowWave(_session->Waves->CurrentWaveIndex(), _session->Waves->TotalWaves());  // a resumed battle
    // Set last: Update and CaptureMidBattleSnapshot do nothing until it is true, so a start that
    // throws halfway is neither run nor saved.
    _isInitialized = true;
    DiagLogger::Log(kTag, "Started battle '" + _levelEntry.levelId + "' (Mode=" + EnumName(mode) +
                              ", Resumed=" + (resumeSnapshot != nullptr ? "True" : "False") +
                              ", Towers=" + std::to_string(world->TargetHouses.size()) + ").");
}

// Undoes StartBattleSession, and does nothing when called a second time in a row. While the driver
// lives on, the lasting visuals are reset and kept for the next battle; when it is being
// destroyed, they are let go together with the pool.
void CombatSceneController::TeardownBattle(bool isDestroying) {
    if (_isTornDown) return;
    if (_orbsChangedHands) SaveBattleState();  // orbs that changed hands outside a frame
    // Must follow the save above, because CaptureMidBattleSnapshot yields nothing once this is
    // false.
    _isInitialized = false;
    _isTornDown = true;
    // Done while the session still exists: the closures refer to events inside its world and its
    // spell manager, and the session is released at the end of this method.
    UnwireWorldEvents();
    UnwireInputAndInkEvents();
    UnwireExternalHooks();
    // The events that would have ended these loops are no longer heard, so the loops would go on
    // sounding after the battle.
    if (IAudioService* audio = ServiceLocator::TryGet<IAudioService>()) audio->StopAllLoops();
    MuzzleCalibration::ClearDebugRecords();
    ArcaneRuneDecalVFX::ReleaseAllPooled();
    // No tick of this driver moves the decals from here on, so the external stepping switched on
    // at battle start is taken back. The same holds for the popups and the lights.
    ArcaneRuneDecalVFX::SetExternalSimulationStepping(false);
    ThermalResonancePopupVFX::ReleaseAllPooled();
    ThermalResonancePopupVFX::SetExternalSimulationStepping(false);
    CombatLightingManager* lighting = _lightingManager.Get();
    if (isDestroying) {
        if (lighting != nullptr) {
            // The manager is a separate object and may outlive this driver, so it must not stay
            // paused or wait for ticks that no longer come.
            lighting->SetPaused(false);
            lighting->SetExternalSimulationStepping(false);
        }
        _atmosphere.Teardown(true);
        _mirror.ReleaseAll(false);
        _viewPool.reset();  // now, while every view it made still exists, not from this driver's destructor
    } else {
        if (FireRainLightTintVFX* tint = fireRainLightTint.Get()) tint->ResetImmediate();
        _field.ResetForTeardown();
        _atmosphere.Teardown(false);
        _debugOverlays.HideMuzzleDebugLines();
        _debugOverlays.HideShapeLines();
        if (lighting != nullptr) {
            lighting->ReleaseAllLights();
            lighting->SetFireRainOverrideWeight(0.f, true);
            lighting->SetPaused(false);
            lighting->SetExternalSimulationStepping(false);
        }
        _mirror.ReleaseAll(true);
        if (_viewPool) {
            // The pool itself stays until the next start replaces it, so its running effects and
            // the old terrain have to be cleared by hand.
            _viewPool->StopAllActiveVfx();
            _viewPool->ClearTerrainTiles();
        }
    }
    // Unbound before the session goes: the mirror was given raw pointers to the world and the
    // calculator, which the session holds.
    _mirror.Bind(nullptr, nullptr, nullptr, nullptr);
    _mirror.SetLighting(nullptr);
    // Takes the world and the tick runner with it. This is the reason why a start requested inside
    // a tick has to wait, as the runner would be destroyed while it is still executing.
    _session.reset();
    _hasActiveChannelOrigin = false;
    _orbTouchActive = false;
    _hasPendingBattleEnd = false;
}

// ---- frame loop -------------------------------------------------------------------------------

void CombatSceneController::Update() {
    if (!_isInitialized || !_session) return;
    // One boundary for the whole frame of a battle: a fault is logged, never silent.
    try {
        RunFrame();
    } catch (const std::exception& e) {
        // The throw skipped the line in RunFrame that clears this. Left set, it would make a start
        // or a battle end requested between frames look as if it came from inside a tick, and
        // postpone it.
        _inTickRunner = false;
        DiagLogger::Error(kTag, std::string("Battle frame failed: ") + e.what());
        // Orbs that changed hands before the fault still land, with the battle as it stands.
        if (_orbsChangedHands) {
            // Guarded on its own, because a throw from inside the catch block would otherwise
            // leave Update.
            try {
                SaveBattleState();
            } catch (const std::exception& again) {
                DiagLogger::Error(kTag, std::string("Keeping the battle failed: ") + again.what());
            }
        }
    }
}

// The order is camera, pointer mapping, pause, input, ticks, and then whatever the ticks left to
// do. The world pointer and the runner reference point into the session, so nothing before the
// last step may replace it.
void CombatSceneController::RunFrame() {
    WorldModel* world = _session->World.get();
    FixedTickRunner& runner = *_session->TickRunner;
    UpdateCameraFraming();
    // Input is never mapped through a shaken camera: the last calm mapping holds until it settles.
    if (engine::Camera* camera = combatCamera.Get(); camera != nullptr && !IsCameraShaking(_lightingManager.Get()))
        _coordMapper->SyncFromCamera(camera);

    const bool paused = IsScreenPaused();
    // Acts only on a change. Pausing cancels the gesture and the channel, and that should happen
    // once per pause and not in each paused frame.
    if (paused != runner.IsPaused()) ApplyPauseState(paused);
    if (!paused && !world->IsBattleEnded) {
        // Copied anew in each frame, so a change during the battle reaches the input without an
        // event of its own.
        _inputController->HasThrowingMastery = _session->Calculator && _session->Calculator->HasThrowingMastery();
        _inputController->RestrictedToFirstSpell = _session->Spells && _session->Spells->RestrictedToFirstSpell;
        // Polled ahead of the ticks, so a spell cast by this frame's input is already in the world
        // when the next tick runs. Gestures are timed in unscaled time, while the ink below
        // follows the scaled time.
        _inputController->PollPlatformInput(engine::Time::UnscaledTime());
        _field.AdvanceInk(engine::Time::DeltaTime());
    }

    // Covers just the runner's call. What the input polling above sets off happens outside it and
    // takes effect at once.
    _inTickRunner = true;
    runner.Update(engine::Time::DeltaTime(), _tickCallback);
    _inTickRunner = false;

    // Goes ahead of the save below: FinishBattle drops the due wave save and deletes the snapshot,
    // and since the world has ended by then, a save for changed orbs captures no new one.
    if (_hasPendingBattleEnd) {
        _hasPendingBattleEnd = false;
        FinishBattle(_pendingVictory, _pendingStats);
    }
    if (_waveSnapshotDue || _orbsChangedHands) SaveBattleState();
    UpdateDebugOverlays();
    // Comes last, since it replaces the session that world and runner refer to. The request is
    // moved into a local and cleared first: its snapshot stays alive during the call, and a start
    // that throws is not repeated in the next frame.
    if (_pendingStart) {
        PendingStart next = std::move(*_pendingStart);
        _pendingStart.reset();
        StartBattleSession(next.levelId, next.mode, next.snapshot ? &*next.snapshot : nullptr);
    }
}

// The switches are read in each frame, also while the battle is paused, so turning one off hides
// its lines on the next frame.
void CombatSceneController::UpdateDebugOverlays() {
    if (MuzzleCalibration::DebugDraw)
        _debugOverlays.UpdateMuzzleDebugLines(engine::Time::UnscaledTime());
    else if (_debugOverlays.HasMuzzleDebugLines())
        _debugOverlays.HideMuzzleDebugLines();
    if (CombatDebugOverlays::AnyShapeSwitchOn())
        _debugOverlays.UpdateShapeLines(World(), _session ? _session->NavGrid.get() : nullptr);
    else
        _debugOverlays.HideShapeLines();
}

// One step of the battle. The world moves first, and the views, the field and the effects then
// follow its new state, so what is shown belongs to the same tick. As all of this hangs on the
// runner's callback, it stops and resumes together with the simulation.
void CombatSceneController::OnFixedSimulationTick() {
    if (!_session || !_session->World) return;
    WorldModel* world = _session->World.get();
    world->StepTick();
    _mirror.SynchronizeAllEntities(true);
    // A world without a mana controller still steps the bar and the string, with no mana and a
    // maximum of zero.
    const IManaController* mana = world->ManaController;
    _field.StepBarAndString(mana != nullptr, mana ? mana->AvailableMana() : 0.f, mana ? mana->MaxMana() : 0.f);
    _field.StepHero();
    // Follows the step of the string, because the beams can start from the string's pocket and
    // should use where it stands in this tick.
    UpdateSpiritOverdriveBeams();
    UpdateChannelAmbientLight();
    _field.StepWells();
    if (_viewPool) _viewPool->StepAllActiveVfxTicks();
    ArcaneRuneDecalVFX::StepAllActive(TickSeconds);
    ThermalResonancePopupVFX::StepAllActive(TickSeconds);
    if (CombatLightingManager* lighting = _lightingManager.Get()) lighting->StepSimulation(TickSeconds);
    _atmosphere.Step(TickSeconds);
    if (WavesDisplayView* banner = wavesDisplay.Get()) banner->StepTick();
    if (_cooldownsDirty) RefreshCooldownHud(false);
}

// Both directions switch the runner, the lights, the atmosphere and the input block. Only pausing
// goes on to drop the gesture, the pull, the beams, the loops and the channel; resuming brings
// none of them back, so the player has to pull the string again.
void CombatSceneController::ApplyPauseState(bool paused) {
    if (!_session) return;
    _session->TickRunner->SetPaused(paused);
    if (CombatLightingManager* lighting = _lightingManager.Get()) lighting->SetPaused(paused);
    _atmosphere.SetPaused(paused);
    if (_inputController) _inputController->IsInputBlocked = paused;
    if (!paused) return;
    if (_inputController) _inputController->CancelActiveGesture();
    _field.CancelPull();
    _field.HideSpiritOverdriveBeams();
    if (IAudioService* audio = ServiceLocator::TryGet<IAudioService>()) audio->StopAllLoops();
    // The channel is a state of the spell manager and not of the gesture, so it is stopped here as
    // well. Otherwise it could still be running after the pause although the string has been let
    // go.
    if (_session->Spells && _session->Spells->IsChanneling()) _session->Spells->StopSpell2(_session->World.get());
}

// A crash, a power cut or a kill on desktop comes with no pause first: the battle is
// kept at every wave start, so at most one wave is lost. A frame in which orbs changed
// hands (a well fired, an elite's drop) keeps it too, with the profile in the same
// commit: a resumed battle's wells, statistics and drops then agree with the balance.
// Until such a save has landed, every later one carries the profile as well: a snapshot
// alone would keep the battle after the change next to the balance before it.
void CombatSceneController::SaveBattleState() {
    // Both requests are cleared before any work, so a failed save is not tried again in each
    // frame. What remains after a failure is _balanceBehind, which makes the next save carry the
    // profile.
    _orbsChangedHands = false;
    _waveSnapshotDue = false;
    // Moved into a local, so the member is empty whichever way this method is left, and the next
    // orb change opens a commit of its own.
    std::unique_ptr<SaveCommit> commit = std::move(_orbCommit);
    ISaveService* save = ServiceLocator::TryGet<ISaveService>();
    if (save == nullptr) return;
    // Commits and the combined save exist only on the concrete SaveService. Any other save service
    // gets the plain snapshot.
    auto* files = dynamic_cast<SaveService*>(save);
    const bool withProfile = _balanceBehind && files != nullptr;
    // A wave save has no commit waiting from an orb change. While an earlier profile save has
    // still not landed, one is opened here so that snapshot and profile go together.
    if (withProfile && !commit) commit = std::make_unique<SaveCommit>(*files);
    // None once the battle ended: its end (the result, the snapshot's removal) joined the commit.
    const std::optional<BattleSnapshotData> snapshot = CaptureMidBattleSnapshot();
    bool saved = true;
    if (snapshot)
        saved = withProfile ? files->SaveBattleSnapshotProfileAndSettings(*snapshot) : save->SaveBattleSnapshot(*snapshot);
    // Finish is the first operand so that it runs even when the write above reported a failure.
    // The save counts as landed only when both succeeded.
    const bool landed = (!commit || commit->Finish()) && saved;
    // Cleared only when a snapshot and the profile went out together and landed. Without a
    // snapshot, as after the battle's end, the flag stays set.
    if (withProfile && snapshot && landed) _balanceBehind = false;
}

// Before the balance moves: the profile save it makes waits for the frame's snapshot.
void CombatSceneController::HandleOrbsChangingHands() {
    _orbsChangedHands = true;
    auto* files = dynamic_cast<SaveService*>(ServiceLocator::TryGet<ISaveService>());
    if (files == nullptr) return;
    // Set before the balance moves, so even if this frame's save fails or is never reached, the
    // next one knows that the profile has to go along.
    _balanceBehind = true;
    // One commit gathers the orb changes up to the next SaveBattleState: if a well fires and an
    // elite drops an orb in the same frame, the second change joins the commit opened by the
    // first.
    if (!_orbCommit) _orbCommit = std::make_unique<SaveCommit>(*files);
}

// Yields nothing before a start is complete, after teardown and once the battle has ended, so a
// finished battle cannot be stored for resuming.
std::optional<BattleSnapshotData> CombatSceneController::CaptureMidBattleSnapshot() {
    WorldModel* world = World();
    if (!_isInitialized || world == nullptr || world->IsBattleEnded) return std::nullopt;
    return world->CaptureSnapshot();
}

// Takes the driver out of the hooks that live outside the scene but leaves the battle itself
// standing. The teardown unwires the hooks again, and _externalHooksWired turns that second call
// into nothing.
void CombatSceneController::OnDisable() {
    UnwireExternalHooks();
    if (IAudioService* audio = ServiceLocator::TryGet<IAudioService>()) audio->StopAllLoops();
    UpdateLetterboxClearCamera(false);
}

void CombatSceneController::OnDestroy() { TeardownBattle(true); }

// ---- camera framing ---------------------------------------------------------------------------

namespace {
const engine::Color kClearColor(18.f / 255.f, 14.f / 255.f, 30.f / 255.f, 1.f);
// The x of 240 is also the half width that FramedOrthographicSize guarantees, so at rest the view
// spans at least 0 to 480 across.
const engine::Vec2 kCameraRest(240.f, 400.f);

// The tolerance grows with the values: at a size of 400 it is 0.0004, so smaller differences are
// taken for rounding. The tiny lower bound keeps it above zero when both values are zero.
bool DiffersBeyondFloatTolerance(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::min());
    return std::fabs(a - b) > tolerance;
}
}  // namespace

// The orthographic size is half the height of the view, so half the width is size times aspect.
// The size is raised until that half width reaches 240: an aspect of 0.5 needs 240 / 0.5 = 480, so
// a computed 400 becomes 480, while 0.75 needs only 320 and keeps the 400. The floor of 0.25 rules
// out a division by zero and limits the raise to 960.
float CombatSceneController::FramedOrthographicSize(float computedSize, float cameraAspect) {
    return std::max(computedSize, 240.f / std::max(cameraAspect, 0.25f));
}

// Runs at Start, at battle start and in each frame, so a resized window is followed without an
// event. A window without any area, or no camera, leaves the last framing as it was.
void CombatSceneController::UpdateCameraFraming() {
    engine::Camera* camera = combatCamera.Get();
    const int screenW = engine::Screen::Width(), screenH = engine::Screen::Height();
    if (camera == nullptr || screenW < 1 || screenH < 1) return;
    engine::Rect rect;
    float size = 400.f;
    bool verticalBleed = false, pillarbox = false;
    InputCoordinateMapper::ComputeFullBleedCameraMetrics(static_cast<float>(screenW), static_cast<float>(screenH), rect,
                                                         size, verticalBleed, pillarbox);
    const engine::Rect& r = camera->rect;
    // The rectangle is in fractions of the window, so 1e-4 is a tenth of a pixel on a side of
    // 1000. Smaller differences are not written back.
    if (std::fabs(r.x - rect.x) > 1e-4f || std::fabs(r.y - rect.y) > 1e-4f || std::fabs(r.width - rect.width) > 1e-4f ||
        std::fabs(r.height - rect.height) > 1e-4f)
        camera->rect = rect;
    camera->backgroundColor = kClearColor;
    camera->renderPostProcessing = true;

    engine::Transform* t = camera->GetTransform();
    const engine::Vec3 pos = t->Position();
    const float dxRest = _cameraBasePos.x - kCameraRest.x, dyRest = _cameraBasePos.y - kCameraRest.y;
    // Taken on the first call, or when the stored base is off the rest point by more than 0.01 px.
    // Only x and y are forced; the depth comes from the scene's camera the first time and is kept
    // afterwards.
    if (!_hasCameraBasePos || dxRest * dxRest + dyRest * dyRest > 1e-4f) {
        const float z = _hasCameraBasePos ? _cameraBasePos.z : pos.z;
        _cameraBasePos = engine::Vec3(kCameraRest.x, kCameraRest.y, z);
        _hasCameraBasePos = true;
        t->SetPosition(_cameraBasePos);
        // The manager shakes the camera about a base position, so it has to learn the new one or
        // it would return the camera to the old.
        if (CombatLightingManager* lighting = _lightingManager.Get()) lighting->SetShakeCamera(camera, _cameraBasePos);
    } else {
        // A running shake owns the camera; otherwise a drift of more than 0.1 px is pulled back.
        const CombatLightingManager* lighting = _lightingManager.Get();
        const engine::Vec2 shake = lighting != nullptr ? lighting->CurrentShakeOffset() : engine::Vec2{};
        const engine::Vec3 d = pos - _cameraBasePos;
        // The shake must be below 0.01 px here, which is stricter than the 0.1 px of
        // IsCameraShaking. While a shake fades out, input may thus be mapped again although the
        // camera is still left to the shake.
        if (shake.x * shake.x + shake.y * shake.y < 1e-4f && d.x * d.x + d.y * d.y + d.z * d.z > 0.01f)
            t->SetPosition(_cameraBasePos);
    }
    // Worked out after the rectangle is set, so that an aspect which depends on the rectangle is
    // the new one.
    const float framed = FramedOrthographicSize(size, camera->aspect());
    if (DiffersBeyondFloatTolerance(framed, camera->orthographicSize)) camera->orthographicSize = framed;
    UpdateLetterboxClearCamera(pillarbox);
}

// Keeps a second camera that draws no objects and only clears the whole window, so the bars beside
// a pillarboxed battle show the clear colour and not the remains of earlier frames. It is made the
// first time it is needed, and from then on only switched on and off.
void CombatSceneController::UpdateLetterboxClearCamera(bool active) {
    engine::GameObject* holder = _letterboxClearCamera.Get();
    if (!active) {
        if (holder != nullptr)
            if (auto* cam = holder->GetComponent<engine::Camera>()) cam->SetEnabled(false);
        return;
    }
    if (holder == nullptr) {
        holder = engine::GameObject::Create("LetterboxClearCamera", GetGameObject());
        auto* cam = holder->AddComponent<engine::Camera>();
        cam->orthographicSize = 1.f;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = kClearColor;
        cam->cullingMask = 0;
        cam->rect = engine::Rect(0.f, 0.f, 1.f, 1.f);
        cam->renderPostProcessing = false;
        _letterboxClearCamera = holder;
    }
    auto* cam = holder->GetComponent<engine::Camera>();
    if (cam == nullptr) return;
    // Kept ten below the combat camera, so the clearing comes first and the battle is drawn over
    // it. It is set again on each call, so it follows a changed depth of the combat camera.
    if (engine::Camera* combat = combatCamera.Get()) cam->depth = combat->depth - 10.f;
    cam->SetEnabled(true);
}

// ---- battle end -------------------------------------------------------------------------------

void CombatSceneController::HandleBattleFinished(bool victory, const LevelStatisticsData& stats) {
    if (_inTickRunner) {
        // The tick that ended the battle is still running: finish it first.
        _hasPendingBattleEnd = true;
        _pendingVictory = victory;
        // Copied, because the reference belongs to the event being raised and the battle is
        // finished only after the tick.
        _pendingStats = stats;
        return;
    }
    FinishBattle(victory, stats);
}

// Quiets sound, input and effects, then settles the save, and last tells the rest of the game
// through BattleEndedEvent. It does not tear the battle down: the session and the views stay until
// the next start or the driver's destruction.
void CombatSceneController::FinishBattle(bool victory, const LevelStatisticsData& stats) {
    if (IAudioService* audio = ServiceLocator::TryGet<IAudioService>()) audio->StopAllLoops();
    if (_inputController) _inputController->CancelActiveGesture();
    if (FireRainLightTintVFX* tint = fireRainLightTint.Get()) tint->ResetImmediate();
    if (CombatLightingManager* lighting = _lightingManager.Get()) lighting->SetFireRainOverrideWeight(0.f, true);
    _field.CancelPull();
    // CancelPull lets go of the string; the channel's stream and origin are separate and have to
    // be dropped as well.
    _field.ForgetChannel();
    _hasActiveChannelOrigin = false;
    if (victory) _field.VictoryCheer();
    // From here on nobody should ask this driver for a mid-battle snapshot, so the provider goes
    // before the stored snapshot is deleted.
    ClearSnapshotProviderIfOurs();
    _waveSnapshotDue = false;
    // The snapshot's removal and the result the end publishes land as one commit: a
    // kill between them would lose the win, or offer the won battle for resume.
    ISaveService* save = ServiceLocator::TryGet<ISaveService>();
    std::optional<SaveCommit> commit;
    // Opened before the deletion, so the deletion is already part of it. A save service of another
    // kind simply works without a commit.
    if (auto* files = dynamic_cast<SaveService*>(save)) commit.emplace(*files);
    if (save != nullptr) save->DeleteBattleSnapshot();
    const WorldModel* world = World();
    BattleEndedEvent evt;
    // If no world is left, the level comes from the stored entry and the mode counts as Normal.
    evt.LevelId = world ? world->LevelId : _levelEntry.levelId;
    evt.Mode = world ? world->GameMode : GameMode::Normal;
    evt.Victory = victory;
    evt.MonstersKilled = stats.monstersKilled;
    evt.TowersLost = stats.towersLost;
    evt.WaveReached = stats.waveNum;
    evt.OrbsFound = stats.orbsFound;
    evt.OrbsSpent = stats.orbsSpent;
    GameEventBus::Publish(evt);
    // Finished only after Publish has returned, so that what the listeners save in response is
    // still part of the commit.
    if (commit) commit->Finish();
}

// ---- world events -----------------------------------------------------------------------------

namespace {
// Subscribes and records how to unsubscribe again.
template <class Event, class Handler>
void Wire(Event& event, Handler&& handler, std::vector<std::function<void()>>& unwire) {
    const auto token = event.Subscribe(std::forward<Handler>(handler));
    // The closure holds a reference to the event and not a copy, so it has to run while the
    // event's owner is alive.
    unwire.push_back([&event, token] { event.Unsubscribe(token); });
}
}  // namespace

// Connects the world's events to this driver and collects the closures that undo it. Handlers can
// be called from inside a tick, so those for waves, cooldowns, orbs and the battle's end leave a
// flag there and let the end of the tick or the frame do the work.
void CombatSceneController::WireWorldEvents() {
    WorldModel* world = World();
    if (world == nullptr) return;
    WorldEventDispatcher& ev = world->Events;
    auto& u = _unwireWorld;
    Wire(ev.OnEntityAdded, [this](const EntityRef& model) { HandleEntityAdded(model); }, u);
    Wire(ev.OnTargetHouseDamaged, [this](const EntityRef& house, float) { HandleTargetHouseDamaged(house); }, u);
    Wire(ev.OnSpellCast, [this](MagicSchool school, SpellSlotType slot, float x, float y, float param) {
        HandleSpellCast(school, slot, x, y, param);
    }, u);
    Wire(ev.OnOrbLaunched, [this](bool fromLeft, float x, float y, float angle, float) {
        HandleOrbLaunched(fromLeft, x, y, angle);
    }, u);
    Wire(ev.OnSfxRequested, [this](std::string_view id, float v) { HandleSfxRequested(id, v); }, u);
    Wire(ev.OnLoopSfxChanged, [this](std::string_view id, bool on, float v) { HandleLoopSfxChanged(id, on, v); }, u);
    Wire(ev.OnManaChanged, [this](float available, float max) { _field.ManaChanged(available, max); }, u);
    Wire(ev.OnOrbsDisplayChanged, [this](int32_t left, int32_t right, int32_t) { _field.OrbsChanged(left, right); }, u);
    Wire(ev.OnOrbsChangingHands, [this] { HandleOrbsChangingHands(); }, u);
    Wire(ev.OnSchoolSwitched, [this](MagicSchool o, MagicSchool n) { HandleSchoolSwitched(o, n); }, u);
    // Rebuilt once at the end of the tick however many cooldowns moved in it.
    Wire(ev.OnCooldownChanged, [this](MagicSchool, SpellSlotType, int32_t, int32_t) { _cooldownsDirty = true; }, u);
    Wire(ev.OnChannelStarted, [this](MagicSchool school, float x, float y, float intensity) {
        HandleChannelStarted(school, x, y, intensity);
    }, u);
    Wire(ev.OnChannelUpdated, [this](MagicSchool, float x, float y, float intensity) { HandleChannelUpdated(x, y, intensity); }, u);
    Wire(ev.OnChannelEnded, [this](MagicSchool) { HandleChannelEnded(); }, u);
    Wire(ev.OnManaSiphonRequested, [this](float x, float y, float mana) { HandleManaSiphonRequested(x, y, mana); }, u);
    Wire(ev.OnFloatingOrbGainRequested, [this](float x, float y, int32_t orbs) {
        // The world gives positions as fractions of the field. They are multiplied by the
        // reference size here, and likewise in the handlers that place lights and effects.
        if (_viewPool) _viewPool->SpawnAddOrbText({x * ReferenceWidth, y * ReferenceHeight}, orbs);
    }, u);
    Wire(ev.OnVfxRequested, [this](std::string_view key, float x, float y, float scale, float p, const VfxPayload& payload) {
        HandleVfxRequested(key, x, y, scale, p, payload);
    }, u);
    Wire(ev.OnWaveChanged, [this](int32_t current, int32_t total) {
        if (WavesDisplayView* banner = wavesDisplay.Get()) banner->ShowWave(current, total);
        _waveSnapshotDue = true;  // taken once the tick is over
    }, u);
    Wire(ev.OnDeadLandStateChanged, [this](bool active, int32_t ticks) { HandleDeadLandStateChanged(active, ticks); }, u);
    Wire(ev.OnHelpTopicTriggered, [this](int32_t id) { HandleHelpTopicTriggered(id); }, u);
    Wire(ev.OnBattleFinished, [this](bool v, const LevelStatisticsData& s) { HandleBattleFinished(v, s); }, u);
}

void CombatSceneController::UnwireWorldEvents() {
    // Without a world its events are gone too, so the closures must not be called and are only
    // dropped.
    if (World() != nullptr)
        for (auto& unwire : _unwireWorld) unwire();
    _unwireWorld.clear();
}

void CombatSceneController::HandleSfxRequested(std::string_view clipId, float volumeMult) {
    if (IAudioService* audio = ServiceLocator::TryGet<IAudioService>()) audio->PlaySfx(std::string(clipId), volumeMult);
}

void CombatSceneController::HandleLoopSfxChanged(std::string_view clipId, bool active, float volumeMult) {
    IAudioService* audio = ServiceLocator::TryGet<IAudioService>();
    if (audio == nullptr) return;
    if (active)
        audio->StartLoop(std::string(clipId), volumeMult);
    else
        audio->StopLoop(std::string(clipId));
}

// The field and the listeners on the bus learn of the new school at once, while the cooldown
// display waits for the end of a tick.
void CombatSceneController::HandleSchoolSwitched(MagicSchool, MagicSchool newSchool) {
    _field.SchoolSwitched(static_cast<int32_t>(newSchool));
    _cooldownsDirty = true;
    PublishSchoolChangedEvent();
}

void CombatSceneController::HandleHelpTopicTriggered(int32_t topicId) {
    // Ids of zero and below name no topic. For the others the topic is marked as shown before the
    // request goes out, so a listener that asks the help service already finds it marked.
    if (topicId <= 0) return;
    if (IHelpTriggerService* help = ServiceLocator::TryGet<IHelpTriggerService>()) help->MarkTopicShown(topicId);
    GameEventBus::Publish(HelpTopicRequestedEvent{topicId});
}

// Lists the running ultimate cooldowns of all three schools and not just of the active one. force
// skips only the test of the dirty flag. When there is no display or no cooldown manager, the
// method returns before clearing the flag, so the refresh is still owed.
void CombatSceneController::RefreshCooldownHud(bool force) {
    SpellCooldownDisplayView* display = cooldownDisplay.Get();
    if (display == nullptr || !_session || !_session->Cooldowns || (!force && !_cooldownsDirty)) return;
    _cooldownsDirty = false;
    _cooldownBuffer.clear();
    _cooldownBuffer.reserve(9);  // one school's three ultimates times three schools
    constexpr MagicSchool Schools[] = {MagicSchool::Fire, MagicSchool::Ice, MagicSchool::Death};
    constexpr SpellSlotType Slots[] = {SpellSlotType::Ultimate1, SpellSlotType::Ultimate2, SpellSlotType::Ultimate3};
    const SpellsCooldownManager& cooldowns = *_session->Cooldowns;
    for (MagicSchool school : Schools) {
        for (SpellSlotType slot : Slots) {
            const int32_t remaining = cooldowns.GetRemainingTicks(school, slot);
            const int32_t total = cooldowns.GetTotalTicks(school, slot);
            // Finished cooldowns are left out, so with none running an empty list goes to the
            // display. A total of zero would leave it nothing to measure the remaining ticks
            // against.
            if (remaining <= 0 || total <= 0) continue;
            _cooldownBuffer.push_back({school, static_cast<int32_t>(slot), remaining, total});
        }
    }
    display->SetCooldowns(_cooldownBuffer);
}

void CombatSceneController::PublishSchoolChangedEvent() {
    if (!_session || !_session->Spells) return;
    const SpellCastManager& spells = *_session->Spells;
    CombatSchoolChangedEvent evt;
    evt.ActiveSchool = spells.ActiveSchool();
    evt.FireUnlocked = spells.IsSchoolAvailable(MagicSchool::Fire);
    evt.IceUnlocked = spells.IsSchoolAvailable(MagicSchool::Ice);
    evt.DeathUnlocked = spells.IsSchoolAvailable(MagicSchool::Death);
    // Each flag counts as 0 or 1. With only Fire unlocked the sum is 1, and in a challenge the
    // school counts as locked; with Fire and Ice it is 2 and the player may switch. Outside
    // challenges the lock is never reported.
    const int available = int(evt.FireUnlocked) + int(evt.IceUnlocked) + int(evt.DeathUnlocked);
    evt.SchoolLockedByChallenge = _levelEntry.IsChallenge() && available < 2;
    GameEventBus::Publish(evt);
}

// ---- persistent visuals, lights and the magic field ---------------------------------------------

void CombatSceneController::EnsurePersistentCombatVisuals() {
    _field.EnsurePersistent(prefabCatalog.get(), effectsRoot.Get(), worldOverlayRoot.Get(),
                            _debugOverlays.GetOrCreateRuntimeLineMaterial());
    // The tint is looked for in three steps: the reference set in the scene or kept from an
    // earlier battle, then an object already in the scene, and last a new one from the catalog's
    // template. If none of them yields it, the reference stays empty and HandleFireRainChanged
    // uses the lighting manager instead.
    if (!fireRainLightTint) fireRainLightTint = engine::FindObjectOfType<FireRainLightTintVFX>(true);
    if (!fireRainLightTint && prefabCatalog) {
        if (const engine::Templates::Template* tmpl = CombatPrefabCatalogSO::Resolve(prefabCatalog->vfxFireRainLightPrefab))
            if (engine::GameObject* made = engine::Instantiate(*tmpl, worldOverlayRoot.Get()))
                fireRainLightTint = made->GetComponentInChildren<FireRainLightTintVFX>(true);
    }
    if (!_lightingManager) _lightingManager = CombatLightingManager::EnsureInScene(worldOverlayRoot.Get());
    _atmosphere.Ensure(effectsRoot.Get(), groundEffectsRoot.Get());
}

// Brings the lasting visuals to the state of the new battle. They may still carry traces of the
// last one, so lights, overrides and the tint are cleared before the level's mood is applied.
void CombatSceneController::InitializePersistentCombatVisuals(bool skipMagicFieldIntro) {
    const WorldModel* world = World();
    const IManaController* mana = world ? world->ManaController : nullptr;
    const int32_t maxMana = mana ? SafeRoundToInt(mana->MaxMana()) : 100;
    // Available mana is rounded down while the maximum is rounded to the nearest whole: 9.8 is
    // shown as 9, so the bar does not promise a point that is not there yet. Without a controller
    // it starts at 10 of 100.
    const int32_t initialMana = mana ? SafeFloorToInt(mana->AvailableMana()) : 10;
    if (CombatLightingManager* lighting = _lightingManager.Get()) {
        lighting->ReleaseAllLights();
        lighting->SetFireRainOverrideWeight(0.f, true);
        lighting->ApplyBiomeMoodForLevelId(_levelEntry.levelId, true);
        lighting->ApplyElementalConvergenceTint(world && world->GameMode == GameMode::Elemental, true);
        lighting->EnsurePostProcessing(combatCamera.Get(), nullptr);
        lighting->SetScreenShakeEnabled(AudioManager::ScreenShakeEnabled());
        lighting->SetExternalSimulationStepping(true);
        lighting->SetPaused(false);
        // Before the first framing no base position is known, and the camera's present place is
        // used.
        if (engine::Camera* camera = combatCamera.Get())
            lighting->SetShakeCamera(camera, _hasCameraBasePos ? _cameraBasePos : camera->GetTransform()->Position());
    }
    // OnFixedSimulationTick moves the decals and the popups from now on, so they must not advance
    // by themselves as well.
    ArcaneRuneDecalVFX::SetExternalSimulationStepping(true);
    ThermalResonancePopupVFX::SetExternalSimulationStepping(true);
    _atmosphere.Initialize(_levelEntry.levelId, world != nullptr && world->GameMode == GameMode::Elemental);
    if (FireRainLightTintVFX* tint = fireRainLightTint.Get()) tint->ResetImmediate();
    const IOrbController* orbs = world ? world->OrbController : nullptr;
    // The school comes from the state: a restored battle raised its switch before anyone listened.
    _field.Initialize(_sprites, ActiveSchoolId(), maxMana, initialMana, skipMagicFieldIntro, orbs ? orbs->LeftOrbCount() : 0,
                      orbs ? orbs->RightOrbCount() : 0);
    // A resumed battle raised its dead-land event while restoring, before anyone listened: the
    // running dead land is shown from the state instead.
    if (const ActiveSpellEffectsSim* effects = _session ? _session->Effects.get() : nullptr;
        effects != nullptr && effects->IsDeadLandActive() && effects->DeadLandRemainingTicks() > 0)
        ActivateDeadLandVisual(effects->DeadLandRemainingTicks());
}

// Each battle has a new pool, and the teardown cleared the old one's tiles, so the ground is laid
// anew at each start, a resumed battle included.
void CombatSceneController::SpawnTerrainTiles(const WorldModel& world) {
    if (!_viewPool) return;
    _viewPool->SpawnFullBleedBiomeFraming(world.BackgroundTiles, world.LevelId);
    for (size_t i = 0; i < world.BackgroundTiles.size(); ++i)
        _viewPool->SpawnTerrainTile(world.BackgroundTiles[i], static_cast<int32_t>(i));
    _atmosphere.ConfigureLiquid(world.BackgroundTiles, groundEffectsRoot.Get());
}

// Gives the school as the number that the field, the colour lookup and the blooms take. Without a
// spell manager it is 1.
int32_t CombatSceneController::ActiveSchoolId() const {
    return _session && _session->Spells ? static_cast<int32_t>(_session->Spells->ActiveSchool()) : 1;
}

// Without a lighting manager the flash is left out, so callers need no test of their own.
void CombatSceneController::AcquireTransientLight(engine::Vec2 worldPos, engine::Color color, float outerRadius,
                                                  float intensity, float durationSec) {
    if (CombatLightingManager* lighting = _lightingManager.Get())
        lighting->AcquireLight(worldPos, color, outerRadius, intensity, durationSec, 0.25f);
}

void CombatSceneController::UpdateChannelAmbientLight() {
    if (!_session || !_session->Spells || !_session->Spells->IsChanneling() || !_lightingManager) return;
    // A light on each tenth tick makes six a second. Each lasts 0.2 s, which is 12 ticks, so one
    // still burns for 2 ticks when the next is lit and the glow has no gaps. The counter starts at
    // zero with each channel, so the first light comes on its tenth tick.
    if (++_channelLightTickCounter % 10 != 0) return;
    AcquireTransientLight(_field.PocketOrRest(), VfxMeshUtility::GetMagicSchoolColor(ActiveSchoolId(), 1.f), 130.f,
                          1.15f, 0.2f);
}

void CombatSceneController::AddCameraTrauma(float amount) {
    if (CombatLightingManager* lighting = _lightingManager.Get()) lighting->AddTrauma(amount);
}

// Finds the portal a new creep presumably came from, since the event does not name it. The first
// active portal in list order that lies within reach is taken, not the nearest. Distances are
// squared and in fractions of the field, so the reach constant has to be as well.
const BaseModel* CombatSceneController::FindSpawnPortal(const std::vector<EntityRef>& buildings,
                                                        const CombatViewMirror& mirror, float creepX, float creepY) {
    for (const auto& entity : buildings) {
        if (entity == nullptr) continue;
        const BaseModel& m = *entity;
        if (!m.IsActive || m.IsDestroyed || !mirror.IsOfKind(m, CombatViewMirror::ModelKind::Portal)) continue;
        const float dx = m.X - creepX, dy = m.Y - creepY;
        if (dx * dx + dy * dy <= CombatVfxRules::PortalSpawnReachSq) return &m;
    }
    return nullptr;
}

void CombatSceneController::HandleEntityAdded(const EntityRef& model) {
    const WorldModel* world = World();
    if (model == nullptr || world == nullptr || model->Kind() != gv::ModelKind::Creep) return;
    const BaseModel* portal = FindSpawnPortal(world->Buildings, _mirror, model->X, model->Y);
    if (portal == nullptr) return;
    // There may be no view for the portal, for instance if it was added in this same tick, as the
    // mirror is synchronised only after the world's step. The pulse is then left out.
    auto* view = dynamic_cast<PortalView*>(_mirror.ViewFor(portal->Id));
    if (view == nullptr) return;
    view->TriggerMonsterSpawnPulse();
    AcquireTransientLight({portal->X * ReferenceWidth, portal->Y * ReferenceHeight},
                          engine::Color(0.82f, 0.32f, 1.f, 1.f), 110.f, 1.3f, 0.24f);
}

void CombatSceneController::HandleTargetHouseDamaged(const EntityRef& house) {
    // The shake comes with any hit, while the flash needs the house for its position.
    AddCameraTrauma(CombatVfxRules::TargetHouseDamagedTrauma);
    if (house) AcquireTransientLight({house->X * ReferenceWidth, house->Y * ReferenceHeight},
                                     engine::Color(1.f, 0.3f, 0.24f, 1.f), 110.f, 1.25f, 0.18f);
}

void CombatSceneController::HandleSpellCast(MagicSchool school, SpellSlotType slot, float xNorm, float yNorm,
                                            float param) {
    const engine::Vec2 pos(xNorm * ReferenceWidth, yNorm * ReferenceHeight);
    const engine::Color color = VfxMeshUtility::GetMagicSchoolColor(static_cast<int32_t>(school), 1.f);
    _field.CastFlourish(pos, slot == SpellSlotType::Spell1 ? 16 : 24);
    // Ultimates get a light and a shake, the first spell only a shorter and brighter light. Any
    // other slot has no more than the flourish here; the second spell gets its lights from the
    // channel handlers.
    if (slot == SpellSlotType::Ultimate1 || slot == SpellSlotType::Ultimate2 || slot == SpellSlotType::Ultimate3) {
        AcquireTransientLight(pos, color, 130.f, 1.05f, 0.28f);
        AddCameraTrauma(CombatVfxRules::UltimateCastTrauma);
    } else if (slot == SpellSlotType::Spell1) {
        AcquireTransientLight(pos, color, 110.f, 1.2f, 0.18f);
        // The label is only built while shots are being recorded.
        if (MuzzleCalibration::DebugDraw) MuzzleCalibration::RecordShot(CombatVfxRules::Spell1ShotLabel(school), pos, param, color);
    }
}

void CombatSceneController::HandleOrbLaunched(bool fromLeft, float xNorm, float yNorm, float angleDeg) {
    const engine::Vec2 pos(xNorm * ReferenceWidth, yNorm * ReferenceHeight);
    _field.CastFlourish(pos, 22);
    AcquireTransientLight(pos, engine::Color(0.38f, 0.88f, 1.f, 1.f), 105.f, 0.9f, 0.22f);
    AddCameraTrauma(CombatVfxRules::OrbLaunchTrauma);
    MuzzleCalibration::RecordShot(fromLeft ? "OrbLeft" : "OrbRight", pos, angleDeg,
                                  engine::Color(1.f, 0.921569f, 0.0156863f, 1.f));
}

// The tint effect takes precedence. When it exists, the manager's override is not touched from
// here, so the two do not darken or colour the battle twice; without it the override alone shows
// the fire rain.
void CombatSceneController::HandleFireRainChanged(bool active) {
    if (FireRainLightTintVFX* tint = fireRainLightTint.Get()) {
        tint->SetFireRainActive(active);
        return;
    }
    if (CombatLightingManager* lighting = _lightingManager.Get()) lighting->SetFireRainOverrideWeight(active ? 1.f : 0.f, false);
}

void CombatSceneController::EmitMeleeWeaponEdgeStrikeVfx(const CreepEntity& creep, const MonsterView& view) {
    if (!_viewPool) return;
    const engine::Vec2 edge = view.GetMeleeWeaponEdgeWorldPos();
    _viewPool->SpawnBloom(edge, CombatVfxRules::StrikeSchool(creep.BiomeAct), 0.68f);
    AcquireTransientLight(edge, engine::Color(1.f, 0.82f, 0.48f, 1.f), 64.f, 0.85f, 0.12f);
    MuzzleCalibration::RecordShot("MeleeStrike", edge, CombatVfxRules::StrikeAngleDeg(static_cast<int32_t>(creep.AnimDirection)),
                                  engine::Color(1.f, 0.35f, 0.25f, 1.f));
}

void CombatSceneController::HandleManaSiphonRequested(float fromXNorm, float fromYNorm, float manaAmount) {
    if (!_viewPool) return;
    _viewPool->SpawnManaSiphon({fromXNorm * ReferenceWidth, fromYNorm * ReferenceHeight}, manaAmount,
                               ResolveSchoolManaParticleTexture());
    // The pylon on the side the mana comes from pulses: 0.7 is the right one, 0.3 the left, and
    // exactly 0.5 counts as left.
    _field.PylonPulse(fromXNorm > 0.5f);
}

// Death and Ice have a particle sprite of their own, and any other school uses the fire one. The
// result is null without a sprite registry or when the sprite is not found.
std::shared_ptr<engine::Texture> CombatSceneController::ResolveSchoolManaParticleTexture() const {
    if (_sprites == nullptr) return nullptr;
    const int32_t school = ActiveSchoolId();
    const char* key = school == static_cast<int32_t>(MagicSchool::Death) ? "particle_death"
                      : school == static_cast<int32_t>(MagicSchool::Ice) ? "point_ice"
                                                                          : "point_fire";
    const auto sprite = SpriteImageCache::GetSprite(_sprites, key);
    return sprite ? sprite->texture() : nullptr;
}

void CombatSceneController::ActivateDeadLandVisual(int32_t durationTicks) {
    DeadLandFanVFX* fan = _viewPool ? _viewPool->GetOrCreateDeadLandVfx() : nullptr;
    if (fan == nullptr) return;
    // A duration below the fan's minimum, zero included, is raised to that minimum, so a short
    // dead land is still seen. The callback looks the session up when it runs, because the battle
    // may be gone by then.
    fan->Activate(std::max(durationTicks, DeadLandFanVFX::MinimumLifetimeTicks), [this] {
        // The fan outlasts the land by its fade: the flag goes off only once the land itself is over.
        if (!_session || !_session->Spells) return;
        // Asks the simulation instead of trusting the fan, since the land may have been renewed
        // while the fan was still playing.
        if (_session->Effects && _session->Effects->IsDeadLandActive()) return;
        _session->Spells->SetIsDeadLandActive(false);
    });
}

// A start without remaining ticks shows nothing. An end stops only a fan that is still active, so
// one that has already finished is left alone.
void CombatSceneController::HandleDeadLandStateChanged(bool active, int32_t remainingTicks) {
    if (active) {
        if (remainingTicks > 0) ActivateDeadLandVisual(remainingTicks);
        return;
    }
    if (!_viewPool) return;
    if (DeadLandFanVFX* fan = _viewPool->GetOrCreateDeadLandVfx(); fan != nullptr && fan->IsActive()) fan->ForceStop(false);
}

void CombatSceneController::HandleChannelStarted(MagicSchool school, float xNorm, float yNorm, float intensity) {
    _channelLightTickCounter = 0;
    const bool hasSpells = _session && _session->Spells;
    const WorldModel* world = World();
    // The angle only counts when the flag before it is true; the 0 passed without a spell manager
    // is never meant as a direction.
    _field.ChannelStarted(school, xNorm, yNorm, intensity, hasSpells,
                          hasSpells ? _session->Spells->CurrentChannelAngleDeg() : 0.f,
                          world != nullptr && world->GameMode == GameMode::Elemental, _viewPool.get());
    _hasActiveChannelOrigin = true;
    // Death has no stream, so its channel opens with a flash instead. The origin is valid here
    // only because ChannelStarted has just set it.
    if (school == MagicSchool::Death)
        AcquireTransientLight(_field.ChannelOrigin(), engine::Color(0.75f, 0.5f, 1.f, 1.f), 145.f, 1.35f, 0.25f);
}

void CombatSceneController::HandleChannelUpdated(float xNorm, float yNorm, float intensity) {
    const bool hasSpells = _session && _session->Spells;
    _field.ChannelUpdated(xNorm, yNorm, intensity, hasSpells, hasSpells ? _session->Spells->CurrentChannelAngleDeg() : 0.f);
}

void CombatSceneController::HandleChannelEnded() {
    _hasActiveChannelOrigin = false;
    // A channel can end while the finger still holds the string, and the field needs to know this
    // to decide whether the string may spring back.
    _field.ChannelEnded(_inputController && _inputController->IsDraggingSling());
}

// Called on each tick, channel or not. The condition is worked out anew from the spell manager, so
// a stopped channel, a changed school or the battle's end takes the beams away on that tick
// without an event.
void CombatSceneController::UpdateSpiritOverdriveBeams() {
    const WorldModel* world = World();
    const bool deathChannel = _session && _session->Spells && _session->Spells->IsChanneling() &&
                              _session->Spells->ActiveSchool() == MagicSchool::Death && world != nullptr &&
                              !world->IsBattleEnded;
    _field.UpdateSpiritOverdriveBeams(deathChannel ? world : nullptr, _mirror, engine::Time::UnscaledTime());
}

// The ink is on unless the balance config turns it off. It is asked for at each stroke event, so a
// change applies in the middle of a stroke.
bool CombatSceneController::InkTrailOn() const { return _balance == nullptr || _balance->enableRuneInkTrail; }

void CombatSceneController::HandleInkStrokeEnded(bool recognized) {
    const int32_t school = ActiveSchoolId();
    // Told of failed strokes too, so that the ink ends in either case. The school is read once
    // before, which gives the bloom and the light below the same colour.
    _field.InkStrokeEnded(recognized, school, _viewPool.get());
    if (!recognized) return;
    AcquireTransientLight(_field.LastInkWorldPos(), VfxMeshUtility::GetMagicSchoolColor(school, 1.f), 145.f, 1.55f, 0.25f);
}

// ---- effects ----------------------------------------------------------------------------------

void CombatSceneController::HandleVfxRequested(std::string_view key, float xNorm, float yNorm, float scale,
                                               float param1, const VfxPayload& payload) {
    if (!_viewPool || key.empty()) return;
    const engine::Vec2 pos(xNorm * ReferenceWidth, yNorm * ReferenceHeight);
    const engine::Color fire(1.f, 0.55f, 0.18f, 1.f);
    // The payload holds one of several kinds of data: a probe for explosions, four fractions for a
    // line, or an entity for a melee hit. get_if gives null for a kind that is not there, so a
    // case has to test what it cannot do without.
    const ExplosionProbeData* probe = std::get_if<ExplosionProbeData>(&payload);
    const auto* ends = std::get_if<std::array<float, 4>>(&payload);
    // The four numbers are x and y of the start, then x and y of the end. A payload of 0.25, 0.5,
    // 0.75, 0.5 is a level line across the middle half of the field. Without them both ends fall
    // on pos.
    const engine::Vec2 from = ends ? engine::Vec2{(*ends)[0] * ReferenceWidth, (*ends)[1] * ReferenceHeight} : pos;
    const engine::Vec2 to = ends ? engine::Vec2{(*ends)[2] * ReferenceWidth, (*ends)[3] * ReferenceHeight} : pos;
    using Preset = ExplosionShockwaveVFX::Preset;
    const CombatVfxKey effect = CombatVfxRules::Lookup(key);
    // The shake is chosen by effect in one place, ahead of the switch, so the cases add none of
    // their own. It also comes when a case then shows nothing for lack of its payload.
    AddCameraTrauma(CombatVfxRules::TraumaFor(effect));
    switch (effect) {
        case CombatVfxKey::Impact: {
            // Only this key uses param1 as a direction: 1 mirrors the splash, 0 leaves it as
            // drawn.
            const bool flip = key == "ch_i_splash" && param1 > 0.5f;
            const engine::Color color = CombatVfxRules::ResolveImpactLightColor(key);
            _viewPool->SpawnSpriteAnimEffect(key, pos, CombatVfxRules::ScaleOr(scale, 1.f),
                                             SpriteSheetPlayMode::OnceWithCallback, 3, 48, "Effects", 24, false, flip);
            AcquireTransientLight(pos, color, 105.f, 1.25f, 0.2f);
            PulseNearbyEntityRimLights(pos, 85.f, color, 0.72f, 10);
            break;
        }
        case CombatVfxKey::OrbExplosion:
            _viewPool->SpawnSpriteAnimEffect("orb_explosion", pos, 2.f, SpriteSheetPlayMode::OnceWithCallback, 3, 48,
                                             "Effects", 25, false, false);
            AcquireTransientLight(pos, engine::Color(1.f, 0.85f, 0.38f, 1.f), 170.f, 1.8f, 0.32f);
            PulseNearbyEntityRimLights(pos, 130.f, engine::Color(1.f, 0.86f, 0.42f, 1.f), 0.9f, 16);
            break;
        // The four explosions share one pattern and differ in the preset, the school number of the
        // bloom (1 fire, 2 ice, 3 death), the bloom's scale, and the reach and length of the rim
        // pulse.
        case CombatVfxKey::MeteorExplosion:
            _viewPool->SpawnExplosion(Preset::Meteor, pos, probe);
            _viewPool->SpawnBloom(pos, 1, CombatVfxRules::ExplosionBloomScale(scale, 2.2f, 2.3f));
            PulseNearbyEntityRimLights(pos, 175.f, fire, 0.9f, 18);
            break;
        case CombatVfxKey::FireRainExplosion:
            _viewPool->SpawnExplosion(Preset::FireRain, pos, probe);
            _viewPool->SpawnBloom(pos, 1, CombatVfxRules::ExplosionBloomScale(scale, 1.5f, 1.6f));
            PulseNearbyEntityRimLights(pos, 115.f, fire, 0.85f, 14);
            break;
        case CombatVfxKey::SoulOfIceExplosion:
            _viewPool->SpawnExplosion(Preset::SoulOfIce, pos, probe);
            _viewPool->SpawnBloom(pos, 2, CombatVfxRules::ExplosionBloomScale(scale, 2.1f, 2.2f));
            PulseNearbyEntityRimLights(pos, 185.f, engine::Color(0.22f, 0.92f, 1.f, 1.f), 0.9f, 18);
            break;
        case CombatVfxKey::DeathSpiritExplosion:
            _viewPool->SpawnExplosion(Preset::DeathSpirit, pos, probe);
            _viewPool->SpawnBloom(pos, 3, CombatVfxRules::ExplosionBloomScale(scale, 2.2f, 2.3f));
            PulseNearbyEntityRimLights(pos, 185.f, engine::Color(0.78f, 0.42f, 1.f, 1.f), 0.9f, 18);
            break;
        case CombatVfxKey::Bloom:
            _viewPool->SpawnBloom(pos, CombatVfxRules::BloomSchool(param1), CombatVfxRules::ScaleOr(scale, 1.f));
            break;
        case CombatVfxKey::MeleeStrike: {
            const auto* target = std::get_if<EntityRef>(&payload);
            // Only creeps carry the creep kind, so the kind stands for a class test.
            const BaseModel* struck = target ? target->get() : nullptr;
            const auto* creep = struck != nullptr && struck->Kind() == gv::ModelKind::Creep
                                    ? static_cast<const CreepEntity*>(struck)
                                    : nullptr;
            // A payload without a creep still gets its strike flash, in the school chosen for act
            // 0.
            _viewPool->SpawnBloom(pos, CombatVfxRules::StrikeSchool(creep != nullptr ? creep->BiomeAct : 0), 0.58f);
            AcquireTransientLight(pos, engine::Color(1.f, 0.82f, 0.48f, 1.f), 58.f, 0.75f, 0.12f);
            // param1 carries the attacker's direction as a float, so it is rounded to a whole
            // number before it is turned into an angle.
            MuzzleCalibration::RecordShot("MeleeStrike", pos, CombatVfxRules::StrikeAngleDeg(SafeRoundToInt(param1)),
                                          engine::Color(1.f, 0.35f, 0.25f, 1.f));
            break;
        }
        case CombatVfxKey::DeathStatueLightning:
            // A bolt needs both of its ends. With the fallback it would have no length, so nothing
            // is drawn.
            if (ends == nullptr) break;
            _viewPool->SpawnLightningBolt(from, to, false, FractalChainLightningVFX::LightType::Death);
            _viewPool->SpawnBloom(from, 3, 1.15f);
            AcquireTransientLight(from, engine::Color(0.72f, 0.32f, 1.f, 1.f), 130.f, 1.5f, 0.24f);
            MuzzleCalibration::RecordShot("DeathTotem", from, MathUtils::CalculateAngle(from.x, from.y, to.x, to.y),
                                          engine::Color(0.75f, 0.35f, 1.f, 1.f), to);
            break;
        case CombatVfxKey::ChainLightningHop:
            if (ends != nullptr) _viewPool->SpawnLightningBolt(from, to, true, FractalChainLightningVFX::LightType::Orb);
            break;
        case CombatVfxKey::DeadLandStart: ActivateDeadLandVisual(SafeRoundToInt(param1)); break;
        case CombatVfxKey::FireRainStart: HandleFireRainChanged(true); break;
        case CombatVfxKey::FireRainEnd: HandleFireRainChanged(false); break;
        case CombatVfxKey::MeteorTelegraph:
            ArcaneRuneDecalVFX::Spawn(ArcaneRuneDecalVFX::RunePreset::MeteorTelegraph, pos,
                                      CombatVfxRules::MeteorTelegraphRadius(scale),
                                      CombatVfxRules::MeteorTelegraphSeconds(param1), 1, groundEffectsRoot.Get());
            break;
        case CombatVfxKey::SummonGate: {
            const int32_t school = CombatVfxRules::SummonGateSchool(param1);
            ArcaneRuneDecalVFX::Spawn(ArcaneRuneDecalVFX::RunePreset::PhantomSummonGate, pos,
                                      CombatVfxRules::SummonGateRadius(scale), CombatVfxRules::SummonGateSeconds, school,
                                      groundEffectsRoot.Get());
            AcquireTransientLight(pos, VfxMeshUtility::GetMagicSchoolColor(school, 1.f), 140.f, 1.55f, 0.45f);
            break;
        }
        case CombatVfxKey::UltimateSprite:
            _viewPool->SpawnSpriteAnimEffect(key, pos, CombatVfxRules::ScaleOr(scale, 5.f),
                                             SpriteSheetPlayMode::OnceWithCallback, 5, 60, "Effects", 30, false, false);
            break;
        case CombatVfxKey::GolemGroundHit:
            _viewPool->SpawnSpriteAnimEffect("hit_golem_ground", pos, 1.f, SpriteSheetPlayMode::Loop, 600, 1,
                                             "GroundEffects", 8, true, false);
            break;
        case CombatVfxKey::Blood:
            _viewPool->SpawnSpriteAnimEffect("blood", pos, 0.75f, SpriteSheetPlayMode::FadeOut, 3,
                                             CombatVfxRules::BloodFadeTicks(param1), "GroundEffects", 10, false, false);
            break;
        case CombatVfxKey::ThermalResonance: {
            // The scale carries the multiplier here and not a size. The popup and the event get
            // the same number, so listeners agree with what is shown on screen.
            const float multiplier = CombatVfxRules::ScaleOr(scale, 2.f);
            ThermalResonancePopupVFX::Spawn(pos, multiplier, effectsRoot.Get());
            PulseNearbyEntityRimLights(pos, 100.f, engine::Color(1.f, 0.78f, 0.52f, 1.f), 0.9f, 14);
            ThermalResonanceTriggeredEvent evt;
            evt.WorldX = pos.x;
            evt.WorldY = pos.y;
            evt.Multiplier = multiplier;
            evt.TriggerElement = static_cast<ElementType>(SafeRoundToInt(param1));
            GameEventBus::Publish(evt);
            break;
        }
        case CombatVfxKey::None: break;
    }
}

// Lights the rims of the views around a point. The views' own positions are used, in reference
// pixels, because the flash has to match what is on screen. Distances are compared as squares:
// with a radius of 85 the limit is 7225, so a view 60 px right and 60 px up (7200) is still lit.
void CombatSceneController::PulseNearbyEntityRimLights(engine::Vec2 worldPos, float radiusPx, engine::Color color,
                                                       float strength, int32_t durationTicks) {
    const float r2 = radiusPx * radiusPx;
    for (const auto& [id, entry] : _mirror.Views()) {
        EntityViewBase* view = entry.View.Get();
        if (view == nullptr || !view->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::Vec3 p = view->GetTransform()->Position();
        const float dx = p.x - worldPos.x, dy = p.y - worldPos.y;
        if (dx * dx + dy * dy <= r2) view->PulseRimLight(color, strength, durationTicks);
    }
}

// ---- input ------------------------------------------------------------------------------------

void CombatSceneController::WireInputAndInkEvents() {
    // Subscriptions to the input, the recogniser and the spell manager share one list, so they are
    // undone together. Whether the ink is on is asked at each event and not fixed here.
    auto& u = _unwireInput;
    if (_inputController) {
        MagicFieldInputController& in = *_inputController;
        Wire(in.OnSecondSpellChannel, [this](float x, float y, float angle, float power) {
            _field.InputSecondSpellChannel(x, y, angle, power);
        }, u);
        Wire(in.OnSecondSpellRestrictedAttempt, [this] { HandleRestrictedSecondSpellAttempt(); }, u);
        Wire(in.OnSlingDragBegan, [this](engine::Vec2 p, bool orb) { HandleSlingDragBegan(p, orb); }, u);
        Wire(in.OnSlingDragUpdated, [this](engine::Vec2 p, engine::Vec2 start, bool orb, bool channeling) {
            // Without a controller the beam line is taken at 91, the height of the string's rest
            // point.
            const float beamY = _inputController ? _inputController->MagicFieldBeamYPx() : 91.f;
            _field.SlingDragUpdated(p, start, orb, channeling, beamY);
        }, u);
        Wire(in.OnSlingDragEnded, [this](bool fired, engine::Vec2 p, float angle) { HandleSlingDragEnded(fired, p, angle); }, u);
        Wire(in.OnOrbCrucibleTouched, [this](bool left) { HandleOrbCrucibleTouched(left); }, u);
    }
    if (_gestureRecognizer) {
        RuneGestureRecognizer& rec = *_gestureRecognizer;
        Wire(rec.OnStrokeStarted, [this](engine::Vec2 n) { _field.InkStrokeStarted(n, InkTrailOn()); }, u);
        Wire(rec.OnStrokePointAdded, [this](engine::Vec2 n) { _field.InkStrokePointAdded(n, InkTrailOn()); }, u);
        Wire(rec.OnStrokeConfidenceUpdated, [this](float c) { _field.InkStrokeConfidenceUpdated(c, InkTrailOn()); }, u);
        Wire(rec.OnStrokeEnded, [this](bool recognized) { HandleInkStrokeEnded(recognized); }, u);
    }
    if (_session && _session->Spells)
        Wire(_session->Spells->OnRestrictedSpellBlocked, [this](const std::string& key) { HandleRestrictedSpellBlocked(key); }, u);
}

// The list also holds the subscription to the spell manager, which the session owns. Unlike
// UnwireWorldEvents this does not test for it, so it has to run before the session is released.
void CombatSceneController::UnwireInputAndInkEvents() {
    for (auto& unwire : _unwireInput) unwire();
    _unwireInput.clear();
}

void CombatSceneController::HandleSlingDragBegan(engine::Vec2 startRefPx, bool inOrbZone) {
    _orbTouchActive = inOrbZone;
    _field.SlingDragBegan(startRefPx, inOrbZone);
}

void CombatSceneController::HandleSlingDragEnded(bool didFire, engine::Vec2 launchOriginRefPx, float angleDeg) {
    _orbTouchActive = false;
    _field.SlingDragEnded(didFire, launchOriginRefPx, angleDeg);
}

// The input reports the attempt without a message, so it goes out under the same key that an empty
// message falls back to.
void CombatSceneController::HandleRestrictedSecondSpellAttempt() { HandleRestrictedSpellBlocked(kRestrictedSpellKey); }

void CombatSceneController::HandleRestrictedSpellBlocked(const std::string& messageKey) {
    const WorldModel* world = World();
    // Attempts made after the battle's end or while the screen is paused open nothing, so no
    // dialog is put on top of a screen that already holds the battle up.
    if (!_session || world == nullptr || world->IsBattleEnded || IsScreenPaused()) return;
    IScreenRouter* router = ServiceLocator::TryGet<IScreenRouter>();
    if (router == nullptr) return;
    OkDialogPayload payload;
    payload.MessageKey = messageKey.empty() ? kRestrictedSpellKey : messageKey;
    router->OpenDialog(DialogId::Ok, payload);
}

// The warning about spending orbs exists only on the concrete HelpManager. It makes sense only
// when the player owns at least one orb, and it does not matter which well was touched.
void CombatSceneController::HandleOrbCrucibleTouched(bool) {
    auto* help = dynamic_cast<HelpManager*>(ServiceLocator::TryGet<IHelpTriggerService>());
    const IProgressService* progress = ServiceLocator::TryGet<IProgressService>();
    if (help == nullptr || progress == nullptr || progress->Orbs() < 1 || !_session || !_session->Waves) return;
    if (IsScreenPaused()) return;
    help->TryTriggerOrbWarningTopic(_session->Waves->CurrentWaveIndex(), true, progress->Orbs());
}

// The HUD can only ask. TrySetSchool decides, and a switch that happens comes back through
// OnSchoolSwitched, which updates the field and the HUD; a refused one changes nothing here.
void CombatSceneController::HandleSchoolSelectRequested(const CombatSchoolSelectRequestedEvent& evt) {
    WorldModel* world = World();
    if (!_session || !_session->Spells || world == nullptr || world->IsBattleEnded || IsScreenPaused()) return;
    _session->Spells->TrySetSchool(evt.RequestedSchool, world);
}

bool CombatSceneController::IsPointerOverUiElement(engine::Vec2 screenPos) {
    // Without an event system no press counts as lying on the interface, so all of them go to the
    // battle.
    if (engine::EventSystem::Current() == nullptr) return false;
    return engine::EventSystem::RaycastTop(screenPos) != nullptr;
}

// ---- external hooks ---------------------------------------------------------------------------

void CombatSceneController::WireExternalHooks() {
    // These three hooks, the snapshot provider, the event bus and the test menu, live outside the
    // battle and hold a pointer to this driver. UnwireExternalHooks therefore has to run before
    // the driver goes.
    if (AppBootstrap* boot = AppBootstrap::Instance()) boot->MidBattleSnapshotProvider = SnapshotProvider{this};
    GameEventBus::Subscribe(MakeHandler(this, &CombatSceneController::HandleSchoolSelectRequested));
    _qaKillAllHandle = DevQaMenuController::OnKillAllMonstersRequested.Add([this] { HandleQaKillAllMonsters(); });
    _qaWinHandle = DevQaMenuController::OnWinCurrentLevelRequested.Add([this] { HandleQaWinCurrentLevel(); });
    _externalHooksWired = true;
}

void CombatSceneController::UnwireExternalHooks() {
    if (!_externalHooksWired) return;
    _externalHooksWired = false;
    ClearSnapshotProviderIfOurs();
    // The handler is built again from the same object and method, as that is how the bus finds the
    // subscription made in WireExternalHooks.
    GameEventBus::Unsubscribe(MakeHandler(this, &CombatSceneController::HandleSchoolSelectRequested));
    DevQaMenuController::OnKillAllMonstersRequested.Remove(_qaKillAllHandle);
    DevQaMenuController::OnWinCurrentLevelRequested.Remove(_qaWinHandle);
    _qaKillAllHandle = _qaWinHandle = 0;
}

// Only quiets the battle on the way out: loops, gesture and tint stop, while the session and the
// stored snapshot are not touched.
void CombatSceneController::HandleExitBattleRequested() {
    if (IAudioService* audio = ServiceLocator::TryGet<IAudioService>()) audio->StopAllLoops();
    if (_inputController) _inputController->CancelActiveGesture();
    if (FireRainLightTintVFX* tint = fireRainLightTint.Get()) tint->ResetImmediate();
}

void CombatSceneController::HandleQaKillAllMonsters() {
    WorldModel* world = World();
    if (world == nullptr) return;
    constexpr float Overkill = 999999.f;
    // Last to first: a kill may take the creep out of the list.
    for (size_t i = world->Creeps.size(); i-- > 0;) {
        // One death may remove more than one creep, so the index is tested against the present
        // size: if killing number 4 leaves 2 creeps, 3 and 2 are skipped and the loop goes on with
        // 1.
        if (i >= world->Creeps.size()) continue;
        // A copy and not a reference, because OnDamage may take the entry out of the list while it
        // is still running.
        const EntityRef creep = world->Creeps[i];
        if (creep == nullptr || !creep->IsActive || creep->IsDestroyed) continue;
        creep->OnDamage(Overkill, ElementType::Orb, nullptr, world);
    }
}

void CombatSceneController::HandleQaWinCurrentLevel() {
    WorldModel* world = World();
    if (world == nullptr || world->IsBattleEnded) return;
    // In a challenge the wave number is raised to at least 1000, and a higher one is kept. It has
    // to happen before the statistics are copied below.
    if (_levelEntry.IsChallenge()) world->Stats.waveNum = std::max(world->Stats.waveNum, 1000);
    // Set before the event goes out, so the handlers already find an ended battle and no snapshot
    // of it is captured. It also makes a second request do nothing.
    world->IsBattleEnded = true;
    world->IsVictory = true;
    const LevelStatisticsData stats = world->Stats;
    world->Events.NotifyBattleFinished(true, stats);
}

// Clears the provider only if it is this driver's own. target gives the stored object only when it
// has exactly this type, and the owner test protects the provider of a newer driver from an older
// one that is torn down late.
void CombatSceneController::ClearSnapshotProviderIfOurs() {
    AppBootstrap* boot = AppBootstrap::Instance();
    if (boot == nullptr) return;
    const auto* provider = boot->MidBattleSnapshotProvider.target<SnapshotProvider>();
    if (provider != nullptr && provider->owner == this) boot->MidBattleSnapshotProvider = nullptr;
}

}  // namespace gv
