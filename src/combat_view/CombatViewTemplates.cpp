#include "combat_view/CombatViewTemplates.h"

#include <functional>
#include <string>

#include "combat_view/EntityViewBase.h"
#include "combat_view/LivingViewTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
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

// A view template until the view's own class takes over: the common parts on the base view.
void BaseEntityView(engine::GameObject& root) {
    auto* view = root.AddComponent<EntityViewBase>();
    CombatViewTemplates::BuildEntityViewParts(root, *view);
}

// Effect templates carry an object of the effect's name; the effect's component is added here
// once that effect exists.
void EffectPlaceholder(engine::GameObject&) {}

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
        {&C::targetHousePrefab, "targetHousePrefab", BaseEntityView},
        {&C::portalPrefab, "portalPrefab", BaseEntityView},
        {&C::iceTowerPrefab, "iceTowerPrefab", BaseEntityView},
        {&C::lichPrefab, "lichPrefab", BaseEntityView},
        {&C::buildingObstaclePrefab, "buildingObstaclePrefab", BaseEntityView},
        {&C::terrainTilePrefab, "terrainTilePrefab", EffectPlaceholder},
        {&C::monsterSimplePrefab, "monsterSimplePrefab", LivingViewTemplates::Monster},
        {&C::monsterDestroyerPrefab, "monsterDestroyerPrefab", LivingViewTemplates::Monster},
        {&C::monsterFlyPrefab, "monsterFlyPrefab", LivingViewTemplates::Monster},
        {&C::monsterMagePrefab, "monsterMagePrefab", LivingViewTemplates::Monster},
        {&C::whispPrefab, "whispPrefab", LivingViewTemplates::Monster},
        {&C::whispGroupPrefab, "whispGroupPrefab", LivingViewTemplates::Monster},
        {&C::spellProjectilePrefab, "spellProjectilePrefab", BaseEntityView},
        {&C::meteorPrefab, "meteorPrefab", BaseEntityView},
        {&C::crystalBarrierPrefab, "crystalBarrierPrefab", BaseEntityView},
        {&C::chLavaBallPrefab, "chLavaBallPrefab", BaseEntityView},
        {&C::chIceBallPrefab, "chIceBallPrefab", BaseEntityView},
        {&C::chDeathStatuePrefab, "chDeathStatuePrefab", BaseEntityView},
        {&C::chMagicSchoolSwitcherPrefab, "chMagicSchoolSwitcherPrefab", BaseEntityView},
        {&C::magicFieldViewPrefab, "magicFieldViewPrefab", EffectPlaceholder},
        {&C::orbWellViewPrefab, "orbWellViewPrefab", EffectPlaceholder},
        {&C::vfxExplosionShockwavePrefab, "vfxExplosionShockwavePrefab", EffectPlaceholder},
        {&C::vfxNapalmPrefab, "vfxNapalmPrefab", EffectPlaceholder},
        {&C::vfxChainLightningPrefab, "vfxChainLightningPrefab", EffectPlaceholder},
        {&C::vfxManaRestoreSiphonPrefab, "vfxManaRestoreSiphonPrefab", EffectPlaceholder},
        {&C::vfxDeadLandFanPrefab, "vfxDeadLandFanPrefab", EffectPlaceholder},
        {&C::vfxMotionInkTrailPrefab, "vfxMotionInkTrailPrefab", EffectPlaceholder},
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
    view.shadowRenderer = AddSpriteChild(root, "ContactShadow");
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
