// "03_WorldMap": the map camera, the map picture over (0, 0) to (2048, 2048) world
// units, the fog, the markers' container and the first-visit arrow at the origin,
// and the screen canvas with the skill tome, camp and mode buttons and the dialog stack.
#include "app/MapScenes.h"

#include "app/ScreenSceneKit.h"
#include "core/GameConstants.h"
#include "core/ServiceLocator.h"
#include "data/WorldMapDatabaseSO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "ui/ModalStackManager.h"
#include "ui/UiVisualGuard.h"
#include "ui/WorldMapFogMesh.h"
#include "ui/screens/WorldMapScreen.h"
#include "ui/widgets/HelpArrowAnimator.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

namespace {

// Keeps the map picture spanning the whole map, whatever size its sprite has.
class MapPictureFitter final : public engine::Component {
public:
    engine::Vec2 mapSize{2048.f, 2048.f};
    void LateUpdate() override {
        auto* renderer = GetComponent<engine::SpriteRenderer>();
        if (renderer == nullptr || renderer->sprite == _fitted) return;
        _fitted = renderer->sprite;
        if (!_fitted) return;
        const engine::Vec2 size = _fitted->Size();
        if (size.x <= 0.f || size.y <= 0.f) return;
        GetTransform()->SetLocalScale({mapSize.x / size.x, mapSize.y / size.y, 1.f});
    }

private:
    std::shared_ptr<engine::Sprite> _fitted;
};

}  // namespace

void BuildWorldMapScene(const engine::Scene&) {
    engine::RectTransform* canvas = scenekit::CreateScreenCanvas("WorldMapCanvas");
    const WorldMapDatabaseSO* database = ServiceLocator::TryGet<WorldMapDatabaseSO>();
    const float mapW = database != nullptr && database->mapWidth > 0 ? static_cast<float>(database->mapWidth) : 2048.f;
    const float mapH = database != nullptr && database->mapHeight > 0 ? static_cast<float>(database->mapHeight) : 2048.f;

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color(0.04f, 0.05f, 0.1f, 1.f);
    cameraObject->GetTransform()->SetPosition({mapW * 0.5f, mapH * 0.5f, -10.f});

    engine::GameObject* mapRoot = engine::GameObject::Create("WorldMap");
    engine::GameObject* picture = engine::GameObject::Create("MapPicture", mapRoot);
    picture->GetTransform()->SetLocalPosition({mapW * 0.5f, mapH * 0.5f, 0.f});
    auto* pictureRenderer = picture->AddComponent<engine::SpriteRenderer>();
    pictureRenderer->SetSortingLayerName("Background");
    picture->AddComponent<MapPictureFitter>()->mapSize = {mapW, mapH};

    engine::GameObject* fogObject = engine::GameObject::Create("Fog", mapRoot);
    auto* fog = fogObject->AddComponent<WorldMapFogMesh>();
    engine::GameObject* badges = engine::GameObject::Create("Badges", mapRoot);

    engine::GameObject* arrowObject = engine::GameObject::Create("MapFtueArrow", mapRoot);
    arrowObject->SetActive(false);
    // The pointer art points down; the screen places the arrow's tip a quarter of its size up
    // and left of its centre, so on the map it points up and left onto the next land.
    arrowObject->GetTransform()->SetLocalRotation(-135.f);
    auto* arrowRenderer = arrowObject->AddComponent<engine::SpriteRenderer>();
    arrowRenderer->SetSortingLayerName(WorldMapScreen::OverlaySortingLayer);
    arrowRenderer->sortingOrder = 20;
    auto* arrow = arrowObject->AddComponent<HelpArrowAnimator>();
    arrow->spriteRenderer = arrowRenderer;

    // The buttons: skill tome bottom left, camp bottom right, mode toggle top right.
    TmvButton* skills = scenekit::AddButton(
        scenekit::Box(canvas, "BtnSkills", {0.f, 0.f}, {92.f, 44.f}, {156.f, 56.f}), "Skill Tome", 22);
    skills->normalTint = UiVisualGuard::PaletteSlateBg;
    TmvButton* home =
        scenekit::AddButton(scenekit::Box(canvas, "BtnMenuHome", {1.f, 0.f}, {-80.f, 44.f}, {132.f, 56.f}), "Camp", 22);
    home->normalTint = UiVisualGuard::PaletteSlateBg;
    engine::RectTransform* modeRect = scenekit::Box(canvas, "BtnChangeMode", {1.f, 1.f}, {-52.f, -52.f}, {80.f, 80.f});
    scenekit::AddImage(modeRect, engine::Color::White())->preserveAspect = true;
    auto* mode = modeRect->GetGameObject()->AddComponent<TmvButton>();
    mode->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;

    ModalStackManager* stack = scenekit::AddModalStack(canvas);

    engine::GameObject* screenObject = engine::GameObject::Create("WorldMapScreen");
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<WorldMapScreen>();
    screen->mapCamera = camera;
    screen->mapSpriteRenderer = pictureRenderer;
    screen->fogMesh = fog;
    screen->badgesContainer = badges;
    screen->mapFtueArrow = arrow;
    screen->btnSkills = skills;
    screen->btnMenuHome = home;
    screen->btnChangeMode = mode;
    screen->modalStack = stack;
    screenObject->SetActive(true);
}

}  // namespace gv
