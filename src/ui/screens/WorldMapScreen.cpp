#include "ui/screens/WorldMapScreen.h"

#include <algorithm>
#include <cmath>

#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/IHelpTriggerService.h"
#include "core/ILocalizationService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ISaveService.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "data/WorldMapDatabaseSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "services/AppBootstrap.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/WorldMapFogMesh.h"
#include "ui/widgets/HelpArrowAnimator.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

namespace {

std::shared_ptr<engine::Sprite> RegistrySprite(const SpriteRegistrySO* sprites, const char* key) {
    return sprites != nullptr ? UiSpriteResolver::Resolve(sprites->GetSprite(key)) : nullptr;
}

std::vector<std::shared_ptr<engine::Sprite>> RegistryFrames(const SpriteRegistrySO* sprites, const char* key) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    if (sprites == nullptr) return out;
    const auto frames = sprites->GetFrames(key);
    if (frames == nullptr) return out;
    out.reserve(frames->size());
    for (const auto& f : *frames) out.push_back(UiSpriteResolver::Resolve(f));
    return out;
}

std::string TextOr(ILocalizationService* localization, const std::string& key, const std::string& fallback) {
    return localization != nullptr ? localization->Get(key) : fallback;
}

}  // namespace

// ---- rules ---------------------------------------------------------------------

TerritoryState WorldMapScreen::ClassifyTerritory(bool completed, bool available) {
    if (completed) return TerritoryState::Completed;
    return available ? TerritoryState::Available : TerritoryState::Locked;
}

float WorldMapScreen::ComputeUniformWorldScale(const engine::Sprite* sprite, float targetSizePx) {
    if (sprite == nullptr || targetSizePx <= 0.f) return 1.f;
    const engine::Vec2 size = sprite->Size();
    float d = std::max(size.x, size.y);
    if (d <= 0.001f) d = std::max(sprite->rect().width, sprite->rect().height);
    return d > 0.001f ? targetSizePx / d : 1.f;
}

engine::Vec2 WorldMapScreen::ComputeFtueArrowPosition(engine::Vec2 target, float arrowSizePx) {
    return {target.x + MapArrowTapTargetOffsetPx.x - MapArrowTipDeltaNormalized.x * arrowSizePx,
            target.y + MapArrowTapTargetOffsetPx.y - MapArrowTipDeltaNormalized.y * arrowSizePx};
}

float WorldMapScreen::EvaluateAvailableNodeBreathFactor(float t, float phase) {
    return 0.5f - 0.5f * std::cos(NodeBreathSpeed * t + phase);
}

float WorldMapScreen::EvaluateAvailableNodeBreathScale(float t, float phase) {
    return 1.f + NodeBreathMaxExtraScale * EvaluateAvailableNodeBreathFactor(t, phase);
}

float WorldMapScreen::EvaluateRipplePhase(float t, float phase) {
    const float v = NodeRippleSpeed * t + 0.18f * phase;
    const float p = v - std::floor(v);
    return p >= 1.f ? 0.f : p;
}

float WorldMapScreen::EvaluateRippleScaleFactor(float p) {
    const float q = 1.f - p;
    return 1.f + (NodeRippleMaxScale - 1.f) * (1.f - q * q * q);
}

float WorldMapScreen::EvaluateRippleAlpha(float p) {
    return 0.75f * std::min(p / 0.12f, 1.f) * std::pow(1.f - p, 1.5f);
}

float WorldMapScreen::EvaluateSwapPulseScale(float k) {
    return 1.f + 0.14f * std::sin(3.14159265f * k);
}

float WorldMapScreen::EvaluateSwapPulseRotation(float k) {
    const float q = 1.f - std::clamp(k, 0.f, 1.f);
    return q * q * q * 180.f;
}

void WorldMapScreen::CleanModeIconPixel(uint8_t* rgba, int x, int y, int cellWidth, int cellHeight) {
    if (y % cellHeight == 0 || x % cellWidth == cellWidth - 1) {
        rgba[3] = 0;
        return;
    }
    const int m = std::max({rgba[0], rgba[1], rgba[2]});
    const int a = rgba[3];
    if (a <= 160 && m <= 26) {
        const float k = std::clamp((static_cast<float>(m) - 14.f) / 12.f, 0.f, 1.f);
        rgba[3] = static_cast<uint8_t>(std::clamp(std::nearbyint(k * static_cast<float>(a)), 0.f, 255.f));
    }
}

int WorldMapScreen::AdvanceModeFrame(int frame, int frameCount, float& accumulator, float dt) {
    if (frameCount < 2) return frame;
    accumulator += dt;
    int guard = 0;  // a frame far behind never loops for long
    while (accumulator >= ModeAnimFrameDuration && guard++ < 1024) {
        frame = (frame + 1) % frameCount;
        accumulator -= ModeAnimFrameDuration;
    }
    return frame;
}

engine::Vec2 WorldMapScreen::ComputeViewportSize(int screenWidth, int screenHeight) {
    if (screenHeight == 0) return {480.f, 800.f};
    return {800.f * static_cast<float>(screenWidth) / static_cast<float>(screenHeight), 800.f};
}

std::vector<std::shared_ptr<engine::Sprite>> WorldMapScreen::CreateCleanedModeSprites(
    const std::vector<std::shared_ptr<engine::Sprite>>& frames, std::shared_ptr<engine::Texture>& texture) {
    texture = nullptr;
    if (frames.empty() || frames[0] == nullptr || frames[0]->texture() == nullptr) return frames;
    const auto& source = frames[0]->texture();
    const int w = source->Width(), h = source->Height();
    if (w < 1 || h < 1) return frames;
    const std::span<const uint8_t> srcPixels = source->Pixels();
    if (srcPixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4u) return frames;

    std::vector<uint8_t> pixels(srcPixels.begin(), srcPixels.end());
    const int fw = std::max(1, static_cast<int>(std::nearbyint(frames[0]->rect().width)));
    const int fh = std::max(1, static_cast<int>(std::nearbyint(frames[0]->rect().height)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) CleanModeIconPixel(&pixels[(static_cast<size_t>(y) * w + x) * 4u], x, y, fw, fh);
    texture = engine::Texture::FromPixels(w, h, pixels, source->Name() + "_CleanedRuntime");
    if (texture == nullptr) return frames;
    texture->filterMode = engine::FilterMode::Bilinear;

    std::vector<std::shared_ptr<engine::Sprite>> out(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        if (f == nullptr) continue;
        engine::Rect r = f->rect();
        if (r.width > 6.f && r.height > 6.f) r = {r.x + 1.f, r.y + 2.f, r.width - 3.f, r.height - 3.f};
        const float ppu = f->pixelsPerUnit() > 0.f ? f->pixelsPerUnit() : 1.f;
        out[i] = engine::Sprite::Create(texture, r, {0.5f, 0.5f}, ppu);
        out[i]->name = f->name + "_Clean";
    }
    return out;
}

void WorldMapScreen::DisposeCleanedSprites(std::vector<std::shared_ptr<engine::Sprite>>& frames,
                                           std::shared_ptr<engine::Texture>& texture) {
    if (texture != nullptr) {
        for (auto& f : frames)
            if (f != nullptr && f->texture() == texture) f = nullptr;
    }
    texture = nullptr;
}

// ---- lifecycle -----------------------------------------------------------------

void WorldMapScreen::Awake() { AppBootstrap::EnsureBootstrapped(); }

void WorldMapScreen::Start() {
    TakeServices();
    ResolveFallbackSprites();
    BuildCleanedModeIconFrames();
    WireButtons();
    RefreshLocalizedLabels();
    if (TmvButton* mode = btnChangeMode.Get()) UiVisualGuard::EnforceAspectSafe(mode->BackgroundImage(), false, false);
    InitializeInputController();
    EnsureSkillsUpgradePip();
    RebuildMapVisuals();
    CenterCameraOnNextAvailableTerritory();
    SetupMapFtueArrow();
    RefreshSkillsBlink();
}

void WorldMapScreen::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &WorldMapScreen::OnOrbsChanged));
    GameEventBus::Subscribe(MakeHandler(this, &WorldMapScreen::OnHeroLevelUp));
    GameEventBus::Subscribe(MakeHandler(this, &WorldMapScreen::OnLanguageChanged));
}

void WorldMapScreen::OnDisable() {
    GameEventBus::Unsubscribe(MakeHandler(this, &WorldMapScreen::OnOrbsChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &WorldMapScreen::OnHeroLevelUp));
    GameEventBus::Unsubscribe(MakeHandler(this, &WorldMapScreen::OnLanguageChanged));
}

void WorldMapScreen::OnDestroy() {
    if (_inputController) {
        _inputController->OnCameraTransformChanged.Unsubscribe(_cameraToken);
        _inputController->OnTerritoryTapped.Unsubscribe(_tapToken);
    }
    DisposeCleanedSprites(_normalModeFrames, _cleanedNormalModeTex);
    DisposeCleanedSprites(_elementalModeFrames, _cleanedElementalModeTex);
    _normalModeFrames.clear();
    _elementalModeFrames.clear();
}

void WorldMapScreen::Update() {
    UpdateModeIconAnimation();
    UpdateMapBeaconsAndPulse();
    const bool dialogOpen = modalStack && modalStack->HasOpenDialogs();
    if (_inputController) {
        UpdateInputViewport();
        _inputController->IsInputBlocked = dialogOpen;
    }
    if (dialogOpen) return;
    PollMapHelpTopics();
    if (_inputController) _inputController->PollPlatformInput();
    ApplyCameraTransform();
}

void WorldMapScreen::TakeServices() {
    ServiceLocator::TryGet(_save);
    ServiceLocator::TryGet(_progress);
    ServiceLocator::TryGet(_help);
    ServiceLocator::TryGet(_localization);
    ServiceLocator::TryGet(_router);
    _mapDatabase = ServiceLocator::TryGet<WorldMapDatabaseSO>();
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    if (!mapCamera) mapCamera = engine::Camera::Main();
}

void WorldMapScreen::ResolveFallbackSprites() {
    if (_sprites == nullptr) return;
    if (!normalMapSprite) normalMapSprite = RegistrySprite(_sprites, "map_full");
    if (!elementalMapSprite) elementalMapSprite = RegistrySprite(_sprites, "elem_map");
    if (!completedBadgeSprite) completedBadgeSprite = RegistrySprite(_sprites, "map_lvl_done");
    if (!fogTileTexture) {
        if (auto tile = RegistrySprite(_sprites, "map_fog_tile")) fogTileTexture = tile->texture();
    }
    if (!iconNormalMode) iconNormalMode = UiSpriteResolver::Resolve(_sprites->GetFrame("icon_map_normal_mode", 0));
    if (!iconElementalMode)
        iconElementalMode = UiSpriteResolver::Resolve(_sprites->GetFrame("icon_map_elemental_mode", 0));
}

void WorldMapScreen::BuildCleanedModeIconFrames() {
    auto sourceFor = [this](const char* key, const std::shared_ptr<engine::Sprite>& icon) {
        auto frames = RegistryFrames(_sprites, key);
        if (!frames.empty()) return frames;
        if (icon) return std::vector<std::shared_ptr<engine::Sprite>>{icon};
        return frames;
    };
    _normalModeFrames = CreateCleanedModeSprites(sourceFor("icon_map_normal_mode", iconNormalMode), _cleanedNormalModeTex);
    _elementalModeFrames =
        CreateCleanedModeSprites(sourceFor("icon_map_elemental_mode", iconElementalMode), _cleanedElementalModeTex);
}

void WorldMapScreen::WireButtons() {
    if (TmvButton* b = btnSkills.Get()) b->SetOnClick([this] {
            if (_router != nullptr) _router->OpenDialog(DialogId::Skills);
        });
    if (TmvButton* b = btnMenuHome.Get()) b->SetOnClick([this] {
            if (_router != nullptr) _router->GoTo(ScreenId::Home);
        });
    if (TmvButton* b = btnChangeMode.Get()) b->SetOnClick([this] { OnToggleGameModeClicked(); });
}

void WorldMapScreen::RefreshLocalizedLabels() {
    if (TmvButton* b = btnSkills.Get()) b->SetText(TextOr(_localization, "skills", "Skill Tome"));
    if (TmvButton* b = btnMenuHome.Get()) b->SetText(TextOr(_localization, "home", "Camp"));
}

void WorldMapScreen::InitializeInputController() {
    if (_inputController) return;
    _inputController = std::make_unique<WorldMapInputController>(_mapDatabase, nullptr);
    _inputController->MaxScale = MaxZoomScale;
    _inputController->IsPointerOverUi = [](engine::Vec2) {
        const engine::EventSystem* events = engine::EventSystem::Current();
        if (events == nullptr) return false;
        return events->IsPointerOverGameObject();
    };
    UpdateInputViewport();
    _inputController->SetScale(std::max(_inputController->MinScale(), DefaultZoomScale));
    _cameraToken = _inputController->OnCameraTransformChanged.Subscribe([this](engine::Vec2, float) {
        ApplyCameraTransform();
    });
    _tapToken = _inputController->OnTerritoryTapped.Subscribe(
        [this](const std::string& id, engine::Vec2 point) { HandleTerritoryTapped(id, point); });
}

void WorldMapScreen::UpdateInputViewport() {
    if (!_inputController) return;
    const engine::Vec2 v = ComputeViewportSize(engine::Screen::Width(), engine::Screen::Height());
    _inputController->SetViewportSize(v.x, v.y);
}

void WorldMapScreen::ApplyCameraTransform() {
    engine::Camera* camera = mapCamera.Get();
    if (camera == nullptr || !_inputController) return;
    UpdateInputViewport();
    const float s = std::clamp(_inputController->Scale, _inputController->MinScale(), MaxZoomScale);
    camera->orthographicSize = _inputController->EffectiveViewportHeight() * 0.5f / s;
    const engine::Vec2 c = _inputController->CameraCenterMapPx();
    camera->GetTransform()->SetPosition({c.x, c.y, -10.f});
}

GameMode WorldMapScreen::ActiveMode() const {
    return _progress != nullptr ? _progress->ActiveGameMode() : GameMode::Normal;
}

void WorldMapScreen::EnsureSkillsUpgradePip() {
    TmvButton* skills = btnSkills.Get();
    if (_skillsUpgradePip || skills == nullptr) return;
    if (engine::GameObject* existing = skills->GetGameObject()->FindChild("UpgradeReadyPip")) {
        _skillsUpgradePip = existing->GetComponent<engine::Image>();
        return;
    }
    engine::RectTransform* rt = engine::CreateUiObject("UpgradeReadyPip", skills->GetGameObject());
    rt->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({-6.f, -6.f});
    rt->SetSizeDelta({20.f, 20.f});
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->sprite = UiVisualGuard::TryResolveSprite(_sprites, {"ui_mastery_pip_gem"});
    if (!image->sprite) image->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
    image->color = UiVisualGuard::PaletteWarmGold;
    image->preserveAspect = true;
    image->raycastTarget = false;
    rt->GetGameObject()->SetActive(false);
    _skillsUpgradePip = image;
}

void WorldMapScreen::RebuildMapVisuals() {
    const GameMode mode = ActiveMode();
    const bool elemental = mode == GameMode::Elemental;
    if (engine::SpriteRenderer* map = mapSpriteRenderer.Get()) {
        const auto& sprite = elemental ? elementalMapSprite : normalMapSprite;
        if (sprite) map->sprite = sprite;
    }
    if (TmvButton* button = btnChangeMode.Get()) {
        const auto& frames = ModeFrames(mode);
        std::shared_ptr<engine::Sprite> sprite =
            !frames.empty() ? frames[static_cast<size_t>(_modeAnimFrame) % frames.size()] : nullptr;
        if (!sprite) sprite = elemental ? iconElementalMode : iconNormalMode;
        if (sprite) button->SetSprites(sprite, sprite);
        UiVisualGuard::EnforceAspectSafe(button->BackgroundImage(), false, false);
    }
    ClearGeneratedOverlays();
    if (_mapDatabase == nullptr) return;

    _lockedPolygonsBuffer.clear();
    const size_t before = _previouslyUnlocked.size();
    for (const auto& entry : _mapDatabase->polygons) {
        if (entry == nullptr || entry->levelId.empty()) continue;
        const bool completed = _progress != nullptr && _progress->IsLevelCompleted(entry->levelId, mode);
        const bool available = _progress != nullptr && _progress->IsLevelAvailable(entry->levelId, mode);
        switch (ClassifyTerritory(completed, available)) {
            case TerritoryState::Completed:
                SpawnCompletedBadge(entry->Centroid(), entry->levelId);
                _previouslyUnlocked.insert(entry->levelId);
                break;
            case TerritoryState::Available:
                SpawnAvailableBeacon(entry->Centroid(), entry->levelId, mode);
                if (before > 0 && !_previouslyUnlocked.count(entry->levelId) && fogMesh)
                    fogMesh->PlayUnlockDispersion(entry->Centroid());
                _previouslyUnlocked.insert(entry->levelId);
                break;
            case TerritoryState::Locked:
                if (entry->points.size() >= 3) _lockedPolygonsBuffer.push_back(entry->points);
                break;
        }
    }
    if (WorldMapFogMesh* fog = fogMesh.Get()) {
        if (fogTileTexture) fog->SetFogTexture(fogTileTexture);
        fog->Rebuild(_lockedPolygonsBuffer);
    }
}

const MapPolygonEntry* WorldMapScreen::FindNextAvailableTerritory() const {
    if (_mapDatabase == nullptr || _mapDatabase->polygons.empty()) return nullptr;
    const GameMode mode = ActiveMode();
    if (_progress != nullptr) {
        for (const auto& entry : _mapDatabase->polygons) {
            if (entry == nullptr || entry->levelId.empty()) continue;
            if (_progress->IsLevelAvailable(entry->levelId, mode) && !_progress->IsLevelCompleted(entry->levelId, mode))
                return entry.get();
        }
    }
    if (auto first = _mapDatabase->Get("h_1")) return first.get();
    return _mapDatabase->polygons.front().get();
}

void WorldMapScreen::CenterCameraOnNextAvailableTerritory() {
    InitializeInputController();
    const MapPolygonEntry* next = FindNextAvailableTerritory();
    const engine::Vec2 target = next != nullptr ? next->Centroid() : engine::Vec2{1024.f, 1024.f};
    WorldMapInputController& input = *_inputController;
    const engine::Vec2 viewport{input.EffectiveViewportWidth(), input.EffectiveViewportHeight()};
    const engine::Vec2 low = FrameClearOfButtons(target, MarkerCentres(), TargetMapNodeRimSizePx, ButtonRectsInViewport(),
                                                 viewport, input.Scale, {input.MapWidth, input.MapHeight});
    input.CenterOnMapPoint(low + viewport / input.Scale * 0.5f);
    ApplyCameraTransform();
}

void WorldMapScreen::SetupMapFtueArrow() {
    HelpArrowAnimator* arrow = mapFtueArrow.Get();
    if (arrow == nullptr) return;
    arrow->GetGameObject()->SetActive(!GameConfig::WasHelpArrowMap());
    if (GameConfig::WasHelpArrowMap()) return;
    auto frames = RegistryFrames(_sprites, "help_pointer");
    if (!frames.empty()) {
        const float s = ComputeUniformWorldScale(frames[0].get(), TargetMapArrowSizePx);
        arrow->SetFrames(std::move(frames));
        arrow->GetTransform()->SetLocalScale({s, s, 1.f});
    }
    const MapPolygonEntry* next = FindNextAvailableTerritory();
    const engine::Vec2 target = next != nullptr ? next->Centroid() : FallbackArrowTarget;
    const engine::Vec2 p = ComputeFtueArrowPosition(target, TargetMapArrowSizePx);
    arrow->GetTransform()->SetLocalPosition({p.x, p.y, 0.f});
    GameConfig::SetWasHelpArrowMap(true);
    if (_save != nullptr) {
        _save->GlobalSettings().wasHelpArrowMap = true;
        _save->SaveGlobalSettings();
    }
}

void WorldMapScreen::RefreshSkillsBlink() {
    const bool ready = _progress != nullptr && _progress->Orbs() > 6;
    if (TmvButton* b = btnSkills.Get()) b->SetBlinkEnabled(ready);
    if (engine::Image* pip = _skillsUpgradePip.Get()) pip->GetGameObject()->SetActive(ready);
}

void WorldMapScreen::PollMapHelpTopics() {
    if (_help == nullptr || _progress == nullptr || _router == nullptr) return;
    if (modalStack && modalStack->HasOpenDialogs()) return;
    const int completed = static_cast<int>(_progress->Profile().completedLevelsNormal.size());
    const int topic = _help->PollNextMapTopic(_progress->HeroLevel(), completed);
    if (topic <= 0) return;
    // The help card marks the topic once it is up, so a request that never opens stays due.
    _router->OpenDialog(DialogId::HelpTopic, HelpTopicPayload{.TopicId = topic, .PauseCombat = false, .OnDismiss = {}});
}

void WorldMapScreen::OnToggleGameModeClicked() {
    if (_progress == nullptr) return;
    if (_progress->IsElementalModeUnlocked()) {
        _progress->SetActiveGameMode(ActiveMode() == GameMode::Normal ? GameMode::Elemental : GameMode::Normal);
        _modeSwapPulseTimer = ModeSwapPulseSeconds;
        _previouslyUnlocked.clear();
        RebuildMapVisuals();
        CenterCameraOnNextAvailableTerritory();
        return;
    }
    if (_router != nullptr) {
        OkDialogPayload payload;
        payload.MessageKey = "elemental_not_available";
        payload.OkButtonKey = "ok";
        _router->OpenDialog(DialogId::Ok, payload);
    }
}

void WorldMapScreen::HandleTerritoryTapped(const std::string& levelId, engine::Vec2) {
    if (levelId.empty() || _progress == nullptr) return;
    const GameMode mode = ActiveMode();
    if (!_progress->IsLevelAvailable(levelId, mode) && !_progress->IsLevelCompleted(levelId, mode)) return;
    if (HelpArrowAnimator* arrow = mapFtueArrow.Get()) arrow->GetGameObject()->SetActive(false);
    if (_router != nullptr) _router->OpenDialog(DialogId::LocationDetails, LocationDetailsPayload{levelId, mode});
}

void WorldMapScreen::OnOrbsChanged(const OrbsChangedEvent&) { RefreshSkillsBlink(); }
void WorldMapScreen::OnHeroLevelUp(const HeroLevelUpEvent&) { PollMapHelpTopics(); }
void WorldMapScreen::OnLanguageChanged(const LanguageChangedEvent&) { RefreshLocalizedLabels(); }

}  // namespace gv
