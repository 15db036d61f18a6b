#include "combat_view/CombatViewTemplates.h"

#include <functional>
#include <string>

#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/LivingViewTemplates.h"
#include "combat_view/PortalView.h"
#include "combat_view/ProjectileView.h"
#include "combat_view/TargetHouseView.h"
#include "combat_view/TerrainTileView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "vfx/FractalChainLightningVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/NapalmVFX.h"
#include "vfx/OrbGravityWellVFX.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {

namespace {

engine::SpriteRenderer* AddSpriteChild(engine::GameObject& parent, const char* name) {
    auto* child = engine::GameObject::Create(name, &parent);
    return child->AddComponent<engine::SpriteRenderer>();
}

SpriteSheetAnimator* AddAnimator(engine::SpriteRenderer* target) {
    auto* animator = target->GetGameObject()->AddComponent<SpriteSheetAnimator>();
    animator->spriteRenderer = target;
    animator->playWhenEnabled = false;
    return animator;
}

engine::GameObject* AddBar(engine::GameObject& root, const char* name, engine::Ref<engine::SpriteRenderer>& bg,
                           engine::Ref<engine::SpriteRenderer>& fill) {
    auto* bar = engine::GameObject::Create(name, &root);
    bg = AddSpriteChild(*bar, "Background");
    fill = AddSpriteChild(*bar, "Fill");
    return bar;
}

template <typename TView>
TView* AddView(engine::GameObject& root) {
    auto* view = root.AddComponent<TView>();
    CombatViewTemplates::BuildEntityViewParts(root, *view);
    return view;
}

void BuildingView(engine::GameObject& root) { AddView<BuildingObstacleView>(root); }

void TargetHouse(engine::GameObject& root) {
    auto* view = AddView<TargetHouseView>(root);
    view->roofLightRenderer = AddSpriteChild(root, "RoofLight");
    view->roofLightAnimator = AddAnimator(view->roofLightRenderer.Get());
    view->iceShieldDomeRenderer = AddSpriteChild(root, "IceShieldDome");
    view->iceShieldAnimator = AddAnimator(view->iceShieldDomeRenderer.Get());
}

void Portal(engine::GameObject& root) {
    auto* view = AddView<PortalView>(root);
    view->swirlOverlayRenderer = AddSpriteChild(root, "SwirlOverlay");
    view->swirlAnimator = AddAnimator(view->swirlOverlayRenderer.Get());
}

void Projectile(engine::GameObject& root) { AddView<ProjectileView>(root); }

void Hazard(engine::GameObject& root) {
    auto* view = AddView<ChallengeHazardView>(root);
    view->overlayRenderer = AddSpriteChild(root, "Overlay");
    view->overlayAnimator = AddAnimator(view->overlayRenderer.Get());
}

void TerrainTile(engine::GameObject& root) {
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    auto* meshChild = engine::GameObject::Create("TiledMesh", &root);
    auto* mesh = meshChild->AddComponent<engine::MeshRenderer>();
    auto* view = root.AddComponent<TerrainTileView>();
    view->spriteRenderer = sprite;
    view->tiledMeshRenderer = mesh;
    // Ground without a lit material still fades its edges: the default sprite shader multiplies
    // the vertex alpha.
    view->tiledRepeatMaterial = engine::Material::DefaultSprite();
}

// Effect templates carry an object of the effect's name; the effect's component is added here
// once that effect exists.
void EffectPlaceholder(engine::GameObject&) {}

template <typename TEffect>
void Effect(engine::GameObject& root) {
    root.AddComponent<TEffect>();
}

void AnimEffect(engine::GameObject& root) {
    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    auto* animator = root.AddComponent<SpriteSheetAnimator>();
    animator->spriteRenderer = renderer;
    animator->hideWhenFinished = true;
}

struct Entry {
    std::string CombatPrefabCatalogSO::*field;
    const char* name;
    engine::Templates::Factory factory;
};

const std::vector<Entry>& Entries() {
    using C = CombatPrefabCatalogSO;
    static const std::vector<Entry> entries = {
        {&C::targetHousePrefab, "targetHousePrefab", TargetHouse},
        {&C::portalPrefab, "portalPrefab", Portal},
        {&C::iceTowerPrefab, "iceTowerPrefab", LivingViewTemplates::IceTower},
        {&C::lichPrefab, "lichPrefab", LivingViewTemplates::Lich},
        {&C::buildingObstaclePrefab, "buildingObstaclePrefab", BuildingView},
        {&C::terrainTilePrefab, "terrainTilePrefab", TerrainTile},
        {&C::monsterSimplePrefab, "monsterSimplePrefab", LivingViewTemplates::Monster},
        {&C::monsterDestroyerPrefab, "monsterDestroyerPrefab", LivingViewTemplates::Monster},
        {&C::monsterFlyPrefab, "monsterFlyPrefab", LivingViewTemplates::Monster},
        {&C::monsterMagePrefab, "monsterMagePrefab", LivingViewTemplates::Monster},
        {&C::whispPrefab, "whispPrefab", LivingViewTemplates::Monster},
        {&C::whispGroupPrefab, "whispGroupPrefab", LivingViewTemplates::Monster},
        {&C::spellProjectilePrefab, "spellProjectilePrefab", Projectile},
        {&C::meteorPrefab, "meteorPrefab", LivingViewTemplates::Meteor},
        {&C::crystalBarrierPrefab, "crystalBarrierPrefab", BuildingView},
        {&C::chLavaBallPrefab, "chLavaBallPrefab", Hazard},
        {&C::chIceBallPrefab, "chIceBallPrefab", Hazard},
        {&C::chDeathStatuePrefab, "chDeathStatuePrefab", Hazard},
        {&C::chMagicSchoolSwitcherPrefab, "chMagicSchoolSwitcherPrefab", Hazard},
        {&C::magicFieldViewPrefab, "magicFieldViewPrefab", Effect<MagicFieldParticleBar>},
        {&C::orbWellViewPrefab, "orbWellViewPrefab", Effect<OrbGravityWellVFX>},
        {&C::vfxExplosionShockwavePrefab, "vfxExplosionShockwavePrefab", Effect<ExplosionShockwaveVFX>},
        {&C::vfxNapalmPrefab, "vfxNapalmPrefab", Effect<NapalmVFX>},
        {&C::vfxChainLightningPrefab, "vfxChainLightningPrefab", Effect<FractalChainLightningVFX>},
        {&C::vfxManaRestoreSiphonPrefab, "vfxManaRestoreSiphonPrefab", EffectPlaceholder},
        {&C::vfxDeadLandFanPrefab, "vfxDeadLandFanPrefab", EffectPlaceholder},
        {&C::vfxMotionInkTrailPrefab, "vfxMotionInkTrailPrefab", Effect<MotionInkTrailVFX>},
        {&C::vfxAddOrbTextPrefab, "vfxAddOrbTextPrefab", EffectPlaceholder},
        {&C::vfxBloomPulsePrefab, "vfxBloomPulsePrefab", EffectPlaceholder},
        {&C::vfxAnimEffectPrefab, "vfxAnimEffectPrefab", AnimEffect},
        {&C::vfxFireRainLightPrefab, "vfxFireRainLightPrefab", EffectPlaceholder},
    };
    return entries;
}

}  // namespace

void CombatViewTemplates::BuildEntityViewParts(engine::GameObject& root, EntityViewBase& view) {
    auto* body = AddSpriteChild(root, "Body");
    view.mainRenderer = body;
    view.sheetAnimator = AddAnimator(body);
    // Off until a contact shadow or the view's own shadow rule shows it.
    view.shadowRenderer = AddSpriteChild(root, "ContactShadow");
    view.shadowRenderer->SetEnabled(false);
    view.hpBarRoot = AddBar(root, "HpBar", view.hpBgRenderer, view.hpFillRenderer);
    view.shieldBarRoot = AddBar(root, "ShieldBar", view.shieldBgRenderer, view.shieldFillRenderer);
    view.auraRingRenderer = AddSpriteChild(root, "AuraRing");
    view.auraAnimator = AddAnimator(view.auraRingRenderer.Get());
    view.burnOverlayRenderer = AddSpriteChild(root, "BurnOverlay");
    view.burnAnimator = AddAnimator(view.burnOverlayRenderer.Get());
    view.slowOverlayRenderer = AddSpriteChild(root, "FrostOverlay");
    view.slowAnimator = AddAnimator(view.slowOverlayRenderer.Get());
    view.shieldOverlayRenderer = AddSpriteChild(root, "ShieldBubble");
}

void CombatViewTemplates::RegisterAll() {
    for (const auto& e : Entries()) engine::Templates::Register(e.name, e.factory);
}

CombatPrefabCatalogSO CombatViewTemplates::MakeCatalog() {
    CombatPrefabCatalogSO catalog;
    for (const auto& e : Entries()) catalog.*(e.field) = e.name;
    return catalog;
}

}  // namespace gv
