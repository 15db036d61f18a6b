/*
 * Builds the battle scene in one pass: a camera, five layer roots under a common root, then the
 * driver that receives them all. The driver stays switched off while its references are filled in,
 * since switching it on lets it start. The HUD is built last and is handed the running driver.
 */
#include "app/CombatScene.h"

#include "app/CombatHud.h"

#include <memory>

#include "combat_view/CombatSceneController.h"
#include "combat_view/CombatViewTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace gv {

void BuildCombatScene(const engine::Scene&) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition(engine::Vec3(240.f, 400.f, -10.f));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 400.f;

    engine::GameObject* root = engine::GameObject::Create("07_Combat");
    engine::GameObject* background = engine::GameObject::Create("Background", root);
    engine::GameObject* groundEffects = engine::GameObject::Create("GroundEffects", root);
    engine::GameObject* entities = engine::GameObject::Create("Entities", root);
    engine::GameObject* effects = engine::GameObject::Create("Effects", root);
    engine::GameObject* worldOverlay = engine::GameObject::Create("WorldOverlay", root);

    // Built inactive so that the driver wakes up with its references in place.
    engine::GameObject* driverObject = engine::GameObject::Create("CombatSceneController", root);
    // Must come before AddComponent, or the driver could wake with null roots and no catalog.
    driverObject->SetActive(false);
    auto* driver = driverObject->AddComponent<CombatSceneController>();
    driver->combatCamera = camera;
    driver->backgroundRoot = background;
    driver->groundEffectsRoot = groundEffects;
    driver->entitiesRoot = entities;
    driver->effectsRoot = effects;
    driver->worldOverlayRoot = worldOverlay;
    CombatViewTemplates::RegisterAll();
    driver->prefabCatalog = std::make_shared<const CombatPrefabCatalogSO>(CombatViewTemplates::MakeCatalog());
    // Any new reference the driver reads on waking has to be assigned above this line. The HUD
    // does not exist yet at this point, so waking must not depend on it.
    driverObject->SetActive(true);
    BuildCombatHud(driver);
}

}  // namespace gv
