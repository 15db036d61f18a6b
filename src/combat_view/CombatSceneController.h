#pragma once
// The combat scene's one driver of a battle: it builds the battle from the router's launch
// request (or its own fallback level), owns the session until the battle is torn down, steps it
// in fixed ticks from the frame time, keeps the camera framed on the 480 x 800 field, feeds the
// player's pointer to the battle input, hears the world's events and publishes the battle's end.
// Nothing it draws can change what happens: the battle's random source is never touched here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BattleSnapshotData.h"
#include "core/Enums.h"
#include "core/LevelStatisticsData.h"
#include "data/LevelEntry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "combat_view/CombatAtmosphere.h"
#include "combat_view/CombatDebugOverlays.h"
#include "combat_view/CombatMagicFieldVisuals.h"
#include "combat_view/CombatViewMirror.h"
#include "ui/widgets/ActiveCooldownEntry.h"
#include "simulation/MulticastEvent.h"
#include "simulation/WorldEventDispatcher.h"

namespace engine {
class Camera;
class GameObject;
class Texture;
}  // namespace engine

namespace gv {

class BattleSession;
class WorldModel;
class MagicFieldInputController;
class RuneGestureRecognizer;
class CombatViewPoolManager;
class CombatLightingManager;
class HeroDureView;
struct CombatPrefabCatalogSO;
class InputCoordinateMapper;
class ISaveService;
class IProgressService;
class IAudioService;
class ILeaderboardService;
class IHelpTriggerService;
class LevelDatabaseSO;
class LevelMapRegistrySO;
class LevelMapDataSO;
class WaveConfigDatabaseSO;
struct WaveConfigEntry;
class SpellDatabaseSO;
class BalanceConfigSO;
class SpriteRegistrySO;
class RealSizeDatabaseSO;
class GestureLibrarySO;
struct CombatSchoolSelectRequestedEvent;
class WavesDisplayView;
class SpellCooldownDisplayView;
class FireRainLightTintVFX;
class CreepEntity;
class MonsterView;
class SaveCommit;

class CombatSceneController final : public engine::Component {
public:
    // Set in the scene; missing ones are filled in when the component is created.
    engine::Ref<engine::Camera> combatCamera;
    engine::Ref<engine::GameObject> backgroundRoot;
    engine::Ref<engine::GameObject> groundEffectsRoot;
    engine::Ref<engine::GameObject> entitiesRoot;
    engine::Ref<engine::GameObject> effectsRoot;
    engine::Ref<engine::GameObject> worldOverlayRoot;
    // The templates of views and effects handed to each battle's pool; none: nothing is drawn.
    std::shared_ptr<const CombatPrefabCatalogSO> prefabCatalog;
    // The combat screen's pause: the player's pause or any open dialog. No screen: never paused.
    std::function<bool()> isScreenPaused;
    // The HUD's wave banner: shown on every wave change and stepped by the battle tick.
    engine::Ref<WavesDisplayView> wavesDisplay;
    // The HUD's ultimate cooldowns: rebuilt at battle start and at the end of a tick that changed one.
    engine::Ref<SpellCooldownDisplayView> cooldownDisplay;
    // Turns the battle red while fire rains burn; found in the scene or made from the catalog.
    engine::Ref<FireRainLightTintVFX> fireRainLightTint;
    std::string fallbackLevelId = "h_1";
    GameMode fallbackGameMode = GameMode::Normal;

    static constexpr float ReferenceWidth = 480.f;
    static constexpr float ReferenceHeight = 800.f;

    BattleSession* Session() const { return _session.get(); }
    WorldModel* World() const;
    MagicFieldInputController* InputController() const { return _inputController.get(); }
    RuneGestureRecognizer* GestureRecognizer() const { return _gestureRecognizer.get(); }
    bool IsInitialized() const { return _isInitialized; }
    CombatViewPoolManager* ViewPool() const { return _viewPool.get(); }
    const CombatViewMirror& ViewMirror() const { return _mirror; }
    // The mana bar, energy string, orb wells and ink trail (set them in the scene or leave them
    // to be made from the catalog).
    CombatMagicFieldVisuals& MagicField() { return _field; }
    HeroDureView* HeroDure() const { return _field.heroDureView.Get(); }
    CombatLightingManager* LightingManager() const { return _lightingManager.Get(); }
    // The biome's motes and the embers and ripples over lava and oasis water.
    const CombatAtmosphere& Atmosphere() const { return _atmosphere; }
    // The developer overlays (shot rays, hit boxes, nav cells, paths), all off unless switched on.
    CombatDebugOverlays& DebugOverlays() { return _debugOverlays; }
    engine::GameObject* LetterboxClearCamera() const;

    // Builds and starts a battle, tearing down the running one first. Called from inside a
    // tick (a handler of the battle's own events) the switch waits until that tick is over.
    void StartBattleSession(const std::string& levelId, GameMode mode, const BattleSnapshotData* resumeSnapshot);
    // The provider the bootstrap asks when the application pauses or quits.
    std::optional<BattleSnapshotData> CaptureMidBattleSnapshot();
    void UpdateCameraFraming();
    // From the frame loop when the screen's pause changes, and from the screen itself.
    void ApplyPauseState(bool paused);
    // The pause card's home button: the battle goes quiet before the screen leaves it.
    void HandleExitBattleRequested();

    // The framed camera's orthographic size: never narrower than the 480-pixel field (aspect
    // floored at 0.25).
    static float FramedOrthographicSize(float computedSize, float cameraAspect);
    // True when a UI element lies under the screen point (the battle input leaves it alone).
    static bool IsPointerOverUiElement(engine::Vec2 screenPos);
    // The portal a new creep (normalised position) stepped out of: the first active portal among
    // the buildings within reach, or none. Only that first one counts, drawn or not.
    static const BaseModel* FindSpawnPortal(const std::vector<EntityRef>& buildings, const CombatViewMirror& mirror,
                                            float creepX, float creepY);
    // A melee monster's hit shown at its weapon's edge. The battle's own strikes arrive as effect
    // requests; this one is kept for tuning the spark against the art.
    void EmitMeleeWeaponEdgeStrikeVfx(const CreepEntity& creep, const MonsterView& view);

    CombatSceneController();
    ~CombatSceneController() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct SnapshotProvider {
        CombatSceneController* owner;
        std::optional<BattleSnapshotData> operator()() const {
            // Lands the open commit, or the balance a failed one left behind, with the battle first.
            if (owner->_orbsChangedHands || owner->_balanceBehind) owner->SaveBattleState();
            return owner->CaptureMidBattleSnapshot();
        }
    };
    struct PendingStart {
        std::string levelId;
        GameMode mode = GameMode::Normal;
        std::optional<BattleSnapshotData> snapshot;
    };

    void EnsureLayerRoots();
    void ResolveSceneFallbacks();
    void InitializeBattleFromRouterOrFallback();
    void ResolveServicesAndDatabases();
    void HydrateMissingCombatDatabases();
    std::shared_ptr<LevelMapDataSO> ResolveLevelMap(const std::string& mapId) const;
    std::shared_ptr<WaveConfigEntry> ResolveWaveConfig(const std::string& levelId) const;
    void LoadGestureTemplates(RuneGestureRecognizer& recognizer) const;
    void RunFrame();
    void UpdateDebugOverlays();
    void OnFixedSimulationTick();
    void TeardownBattle(bool isDestroying);

    void WireWorldEvents();
    void UnwireWorldEvents();
    void WireInputAndInkEvents();
    void UnwireInputAndInkEvents();
    void WireExternalHooks();
    void UnwireExternalHooks();
    void ClearSnapshotProviderIfOurs();

    void HandleBattleFinished(bool victory, const LevelStatisticsData& stats);
    void FinishBattle(bool victory, const LevelStatisticsData& stats);
    void HandleOrbsChangingHands();
    void SaveBattleState();
    void HandleSfxRequested(std::string_view clipId, float volumeMult);
    void HandleLoopSfxChanged(std::string_view clipId, bool active, float volumeMult);
    void HandleSchoolSwitched(MagicSchool oldSchool, MagicSchool newSchool);
    void HandleHelpTopicTriggered(int32_t topicId);
    void HandleSchoolSelectRequested(const CombatSchoolSelectRequestedEvent& evt);
    void HandleQaKillAllMonsters();
    void HandleQaWinCurrentLevel();
    void HandleOrbCrucibleTouched(bool isLeftCrucible);
    void HandleSlingDragBegan(engine::Vec2 startRefPx, bool inOrbZone);
    void HandleSlingDragEnded(bool didFire, engine::Vec2 launchOriginRefPx, float angleDeg);
    void PublishSchoolChangedEvent();
    void RefreshCooldownHud(bool force);
    void EnsurePersistentCombatVisuals();
    void SpawnTerrainTiles(const WorldModel& world);
    void InitializePersistentCombatVisuals(bool skipMagicFieldIntro);
    void AcquireTransientLight(engine::Vec2 worldPos, engine::Color color, float outerRadius, float intensity,
                               float durationSec);
    void UpdateChannelAmbientLight();
    int32_t ActiveSchoolId() const;
    void AddCameraTrauma(float amount);
    void HandleEntityAdded(const EntityRef& model);
    void HandleTargetHouseDamaged(const EntityRef& house);
    void HandleSpellCast(MagicSchool school, SpellSlotType slot, float xNorm, float yNorm, float param);
    void HandleOrbLaunched(bool fromLeft, float xNorm, float yNorm, float angleDeg);
    void HandleFireRainChanged(bool active);
    void HandleManaSiphonRequested(float fromXNorm, float fromYNorm, float manaAmount);
    std::shared_ptr<engine::Texture> ResolveSchoolManaParticleTexture() const;
    void ActivateDeadLandVisual(int32_t durationTicks);
    void HandleDeadLandStateChanged(bool active, int32_t remainingTicks);
    void HandleChannelStarted(MagicSchool school, float xNorm, float yNorm, float intensity);
    void HandleChannelUpdated(float xNorm, float yNorm, float intensity);
    void HandleChannelEnded();
    void UpdateSpiritOverdriveBeams();
    void HandleRestrictedSecondSpellAttempt();
    void HandleRestrictedSpellBlocked(const std::string& messageKey);
    void HandleInkStrokeEnded(bool recognized);
    bool InkTrailOn() const;
    void HandleVfxRequested(std::string_view vfxKey, float xNorm, float yNorm, float scale, float param1,
                            const VfxPayload& payload);
    void PulseNearbyEntityRimLights(engine::Vec2 worldPos, float radiusPx, engine::Color color, float strength,
                                    int32_t durationTicks);
    void UpdateLetterboxClearCamera(bool active);
    bool IsScreenPaused() const { return isScreenPaused ? isScreenPaused() : false; }

    std::unique_ptr<BattleSession> _session;
    std::shared_ptr<InputCoordinateMapper> _coordMapper;
    std::shared_ptr<RuneGestureRecognizer> _gestureRecognizer;
    std::unique_ptr<MagicFieldInputController> _inputController;
    std::unique_ptr<CombatViewPoolManager> _viewPool;
    CombatViewMirror _mirror;
    CombatMagicFieldVisuals _field;
    CombatAtmosphere _atmosphere;
    CombatDebugOverlays _debugOverlays;
    engine::Ref<CombatLightingManager> _lightingManager;
    int32_t _channelLightTickCounter = 0;
    std::vector<ActiveCooldownEntry> _cooldownBuffer;
    bool _cooldownsDirty = true;
    // How to take back each subscription of the running battle.
    std::vector<std::function<void()>> _unwireWorld;
    std::vector<std::function<void()>> _unwireInput;

    // What the session reads for its whole life.
    LevelEntry _levelEntry;
    std::shared_ptr<LevelMapDataSO> _mapData;
    std::shared_ptr<WaveConfigEntry> _waveConfig;

    ISaveService* _save = nullptr;
    IProgressService* _progress = nullptr;
    ILeaderboardService* _leaderboard = nullptr;
    IHelpTriggerService* _help = nullptr;
    LevelDatabaseSO* _levelDb = nullptr;
    LevelMapRegistrySO* _mapRegistry = nullptr;
    WaveConfigDatabaseSO* _waveDb = nullptr;
    SpellDatabaseSO* _spellDb = nullptr;
    BalanceConfigSO* _balance = nullptr;
    SpriteRegistrySO* _sprites = nullptr;
    RealSizeDatabaseSO* _realSizeDb = nullptr;
    GestureLibrarySO* _gestureLib = nullptr;

    bool _isInitialized = false;
    bool _isTornDown = true;
    bool _orbTouchActive = false;
    bool _hasActiveChannelOrigin = false;

    // A battle end heard inside a tick is finished once the tick runner is done.
    bool _inTickRunner = false;
    bool _hasPendingBattleEnd = false;
    bool _waveSnapshotDue = false;
    // Orbs changed hands this frame: the saves they made wait in this commit, which lands
    // with the battle's snapshot at the end of the frame.
    bool _orbsChangedHands = false;
    std::unique_ptr<SaveCommit> _orbCommit;
    // Orbs changed hands and no save of the battle with the profile has landed since.
    bool _balanceBehind = false;
    bool _pendingVictory = false;
    LevelStatisticsData _pendingStats;
    std::optional<PendingStart> _pendingStart;
    std::function<void()> _tickCallback;

    engine::Ref<engine::GameObject> _letterboxClearCamera;
    engine::Vec3 _cameraBasePos;
    bool _hasCameraBasePos = false;

    bool _externalHooksWired = false;
    int _qaKillAllHandle = 0;
    int _qaWinHandle = 0;
};

}  // namespace gv
