#pragma once
// The campaign map of the active game mode: pan and zoom through the map input
// controller, a badge on every completed territory, a breathing beacon on every
// available one, fog over the locked ones, and the skill tome, camp and mode buttons.
// Map space is map pixels (origin bottom-left, y up); one world unit is one map pixel.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "input/WorldMapInputController.h"

namespace gv {

class HelpArrowAnimator;
class IHelpTriggerService;
class ILocalizationService;
class IProgressService;
class IScreenRouter;
class ISaveService;
struct MapPolygonEntry;
class ModalStackManager;
class SpriteRegistrySO;
class TmvButton;
class WorldMapDatabaseSO;
class WorldMapFogMesh;
struct HeroLevelUpEvent;
struct LanguageChangedEvent;
struct OrbsChangedEvent;

// One beacon of an available territory.
struct AvailableNodeVisual {
    engine::Ref<engine::GameObject> NodeRoot;
    engine::Ref<engine::SpriteRenderer> OuterGlow;
    float OuterGlowBaseScale = 1.f;
    engine::Ref<engine::SpriteRenderer> PulseRing;
    float PulseRingBaseScale = 1.f;
    engine::Ref<engine::SpriteRenderer> RimRenderer;
    engine::Color BaseAccent;
    float PhaseOffset = 0.f;
};

enum class TerritoryState { Locked = 0, Available = 1, Completed = 2 };

class WorldMapScreen : public engine::Component {
public:
    static constexpr float MaxZoomScale = 3.f;
    static constexpr float DefaultZoomScale = 0.75f;
    static constexpr float TargetMapStarSizePx = 64.f;
    static constexpr float TargetMapHaloSizePx = 152.f;
    static constexpr float TargetMapNodeRimSizePx = 80.f;
    static constexpr float TargetMapNodeDiscSizePx = 74.f;
    static constexpr float TargetMapNodeIconSizePx = 52.f;
    static constexpr float TargetMapArrowSizePx = 88.f;
    static constexpr float NodeBreathSpeed = 2.8f;
    static constexpr float NodeBreathMaxExtraScale = 0.1f;
    static constexpr float NodeRippleSpeed = 0.55f;
    static constexpr float NodeRippleMaxScale = 1.6f;
    static constexpr float ModeAnimFrameDuration = 1.f / 12.f;
    static constexpr float ModeSwapPulseSeconds = 0.28f;
    static constexpr engine::Vec2 MapArrowTapTargetOffsetPx{4.f, -4.f};
    static constexpr engine::Vec2 MapArrowTipDeltaNormalized{-0.25f, 0.25f};
    static constexpr engine::Vec2 FallbackArrowTarget{326.846f, 1084.154f};
    static constexpr const char* OverlaySortingLayer = "WorldOverlay";

    // Scene settings; those with a registry key are filled from the sprite registry when unset.
    engine::Ref<engine::Camera> mapCamera;
    engine::Ref<engine::SpriteRenderer> mapSpriteRenderer;
    std::shared_ptr<engine::Sprite> normalMapSprite;     // "map_full"
    std::shared_ptr<engine::Sprite> elementalMapSprite;  // "elem_map"
    engine::Ref<WorldMapFogMesh> fogMesh;
    engine::Ref<engine::GameObject> badgesContainer;
    std::shared_ptr<engine::Texture> fogTileTexture;     // texture of "map_fog_tile"
    std::shared_ptr<engine::Sprite> completedBadgeSprite;  // "map_lvl_done"
    engine::Ref<HelpArrowAnimator> mapFtueArrow;
    engine::Ref<TmvButton> btnSkills;
    engine::Ref<TmvButton> btnMenuHome;
    engine::Ref<TmvButton> btnChangeMode;
    std::shared_ptr<engine::Sprite> iconNormalMode;     // frame 0 of "icon_map_normal_mode"
    std::shared_ptr<engine::Sprite> iconElementalMode;  // frame 0 of "icon_map_elemental_mode"
    engine::Ref<ModalStackManager> modalStack;

    // ---- rules (pure) ----
    static TerritoryState ClassifyTerritory(bool completed, bool available);
    static float ComputeUniformWorldScale(const engine::Sprite* sprite, float targetSizePx);
    static engine::Vec2 ComputeFtueArrowPosition(engine::Vec2 target, float arrowSizePx);
    // Breath 0..1 of a beacon, and the node scale it gives.
    static float EvaluateAvailableNodeBreathFactor(float t, float phase);
    static float EvaluateAvailableNodeBreathScale(float t, float phase);
    // Ripple share of its cycle (0 <= p < 1), the ring's scale factor and alpha at it.
    static float EvaluateRipplePhase(float t, float phase);
    static float EvaluateRippleScaleFactor(float p);
    static float EvaluateRippleAlpha(float p);
    // Swap pulse at share k of its time: scale and z rotation in degrees.
    static float EvaluateSwapPulseScale(float k);
    static float EvaluateSwapPulseRotation(float k);
    // The clean-up of one icon-sheet pixel (RGBA8 in place); x, y from the bottom-left.
    static void CleanModeIconPixel(uint8_t* rgba, int x, int y, int cellWidth, int cellHeight);
    // Frame advance of the mode icon: the new frame and the remaining accumulator.
    static int AdvanceModeFrame(int frame, int frameCount, float& accumulator, float dt);
    // The viewport in reference pixels: 800 high, as wide as the screen's aspect.
    static engine::Vec2 ComputeViewportSize(int screenWidth, int screenHeight);
    // The camera's bottom-left (map pixels) that opens the map on `target`: centred on it, or,
    // when that leaves a marker (centres, `markerSize` map pixels wide) under one of `buttons`
    // (viewport pixels), the nearest camera in steps of a marker that frees them all and keeps
    // the target a marker inside the view. Centred when no such camera is near.
    static engine::Vec2 FrameClearOfButtons(engine::Vec2 target, const std::vector<engine::Vec2>& markers,
                                            float markerSize, const std::vector<engine::Rect>& buttons,
                                            engine::Vec2 viewport, float scale, engine::Vec2 mapSize);

    // Cleaned copies of the icon frames on one run-time texture (null when not possible:
    // the frames are then returned as they are).
    static std::vector<std::shared_ptr<engine::Sprite>> CreateCleanedModeSprites(
        const std::vector<std::shared_ptr<engine::Sprite>>& frames, std::shared_ptr<engine::Texture>& texture);
    static void DisposeCleanedSprites(std::vector<std::shared_ptr<engine::Sprite>>& frames,
                                      std::shared_ptr<engine::Texture>& texture);

    // ---- read back by tests and tools ----
    WorldMapInputController* InputController() const { return _inputController.get(); }
    const std::vector<engine::Ref<engine::SpriteRenderer>>& BadgeRenderers() const { return _badgeRenderers; }
    const std::vector<AvailableNodeVisual>& AvailableNodes() const { return _availableNodes; }
    const std::vector<std::vector<engine::Vec2>>& LockedPolygons() const { return _lockedPolygonsBuffer; }
    const std::vector<std::shared_ptr<engine::Sprite>>& ModeFrames(GameMode mode) const {
        return mode == GameMode::Elemental ? _elementalModeFrames : _normalModeFrames;
    }
    int ModeAnimFrame() const { return _modeAnimFrame; }
    engine::Image* SkillsUpgradePip() const { return _skillsUpgradePip.Get(); }
    const MapPolygonEntry* FindNextAvailableTerritory() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TakeServices();
    void ResolveFallbackSprites();
    void BuildCleanedModeIconFrames();
    void WireButtons();
    void RefreshLocalizedLabels();
    void InitializeInputController();
    void UpdateInputViewport();
    void ApplyCameraTransform();
    void EnsureSkillsUpgradePip();
    void RebuildMapVisuals();
    void CenterCameraOnNextAvailableTerritory();
    std::vector<engine::Vec2> MarkerCentres() const;
    std::vector<engine::Rect> ButtonRectsInViewport() const;
    void SetupMapFtueArrow();
    void RefreshSkillsBlink();
    void PollMapHelpTopics();
    void OnToggleGameModeClicked();
    void HandleTerritoryTapped(const std::string& levelId, engine::Vec2 mapPoint);
    GameMode ActiveMode() const;

    // Markers.
    engine::GameObject* OverlayParent() const;
    void SpawnCompletedBadge(engine::Vec2 centre, const std::string& levelId);
    void SpawnAvailableBeacon(engine::Vec2 centre, const std::string& levelId, GameMode mode);
    void ClearGeneratedOverlays();
    void UpdateModeIconAnimation();
    void UpdateMapBeaconsAndPulse();

    void OnOrbsChanged(const OrbsChangedEvent& e);
    void OnHeroLevelUp(const HeroLevelUpEvent& e);
    void OnLanguageChanged(const LanguageChangedEvent& e);

    ISaveService* _save = nullptr;
    IProgressService* _progress = nullptr;
    IHelpTriggerService* _help = nullptr;
    ILocalizationService* _localization = nullptr;
    IScreenRouter* _router = nullptr;
    const WorldMapDatabaseSO* _mapDatabase = nullptr;
    const SpriteRegistrySO* _sprites = nullptr;

    std::unique_ptr<WorldMapInputController> _inputController;
    engine::SubscriptionToken _cameraToken = 0;
    engine::SubscriptionToken _tapToken = 0;
    std::vector<std::vector<engine::Vec2>> _lockedPolygonsBuffer;
    std::vector<engine::Ref<engine::SpriteRenderer>> _badgeRenderers;
    std::vector<AvailableNodeVisual> _availableNodes;
    std::unordered_set<std::string> _previouslyUnlocked;

    std::vector<std::shared_ptr<engine::Sprite>> _normalModeFrames;
    std::vector<std::shared_ptr<engine::Sprite>> _elementalModeFrames;
    std::shared_ptr<engine::Texture> _cleanedNormalModeTex;
    std::shared_ptr<engine::Texture> _cleanedElementalModeTex;
    int _modeAnimFrame = 0;
    float _modeAnimAccum = 0.f;
    float _modeSwapPulseTimer = 0.f;
    engine::Ref<engine::Image> _skillsUpgradePip;
};

}  // namespace gv
