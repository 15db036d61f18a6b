#include "combat_view/CombatViewTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "combat_view/BuildingObstacleView.h"
#include "combat_view/ChallengeHazardView.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/LivingViewTemplates.h"
#include "combat_view/PortalView.h"
#include "combat_view/ProjectileView.h"
#include "combat_view/SpriteImageCache.h"
#include "combat_view/TargetHouseView.h"
#include "combat_view/TerrainTileView.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/AddOrbFloatingTextVFX.h"
#include "vfx/BloomPulseVFX.h"
#include "vfx/DeadLandFanVFX.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "vfx/FireRainLightTintVFX.h"
#include "vfx/FractalChainLightningVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/ManaRestoreSiphonVFX.h"
#include "vfx/NapalmVFX.h"
#include "vfx/OrbGravityWellVFX.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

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

// Buildings and barriers take the lit battle material when configured; the spirit statues keep
// this one, which has the dissolve they materialise through and none of the lit looks.
void BuildingView(engine::GameObject& root) {
    auto* view = AddView<BuildingObstacleView>(root);
    view->mainRenderer->SetSharedMaterial(EntityViewBase::ResolveSharedShaderMaterial(
        "Mat_Sprite2D_Dissolve", {"Glintvane/2D/Sprite2D_Dissolve"}, {}));
}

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
template <typename TEffect>
void Effect(engine::GameObject& root) {
    root.AddComponent<TEffect>();
}

// The glow is the soft circle the effects draw wherever art is missing.
void BloomPulse(engine::GameObject& root) {
    root.AddComponent<engine::SpriteRenderer>();
    auto* bloom = root.AddComponent<BloomPulseVFX>();
    const auto& texture = VfxMeshUtility::GetFallbackSoftCircleTexture();
    bloom->bloomSprite = engine::Sprite::Create(
        texture, {0.f, 0.f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
}

// The orb icon from the sprite catalog beside a "+N" label made at run time. The battle's pool keeps
// and reuses its popups, so they do not destroy themselves.
void AddOrbText(engine::GameObject& root) {
    auto* icon = AddSpriteChild(root, "OrbIcon");
    auto* popup = root.AddComponent<AddOrbFloatingTextVFX>();
    popup->orbIconRenderer = icon;
    popup->orbGainSprite = SpriteImageCache::GetSprite(ServiceLocator::TryGet<SpriteRegistrySO>(), "orbs_icon_gain");
    popup->destroyOnComplete = false;
}

// The dead land's ground: dark violet earth broken into cracked cells, seamless so that the fan can
// repeat it over the field. Made once and kept for the process.
const std::shared_ptr<engine::Texture>& DeadLandTileTexture() {
    static const std::shared_ptr<engine::Texture> tile = [] {
        constexpr int N = 64;
        constexpr int Cells = 22;
        // Cell centres from a fixed sequence, so the tile is the same on every run.
        std::array<engine::Vec2, Cells> cells{};
        uint32_t state = 0x2545F491u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        for (engine::Vec2& c : cells) c = {next() * N, next() * N};
        auto texture = std::make_shared<engine::Texture>(N, N, "DeadLandTile");
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Distances to the nearest two cell centres, wrapping at the tile's edges.
                float d1 = 1e9f, d2 = 1e9f;
                for (const engine::Vec2& c : cells) {
                    float dx = std::abs(static_cast<float>(x) + 0.5f - c.x);
                    float dy = std::abs(static_cast<float>(y) + 0.5f - c.y);
                    dx = std::min(dx, N - dx);
                    dy = std::min(dy, N - dy);
                    const float d = std::sqrt(dx * dx + dy * dy);
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
                const float crack = std::clamp((d2 - d1) / 1.6f, 0.f, 1.f);  // 0 on a crack
                const float shade = 0.86f + 0.14f * std::clamp(1.f - d1 / 10.f, 0.f, 1.f);
                const float k = (0.62f + 0.38f * crack) * shade;
                texture->SetPixel(x, y, engine::Color(0.3f * k, 0.17f * k, 0.5f * k, 1.f));
            }
        texture->wrapMode = engine::TextureWrapMode::Repeat;
        return texture;
    }();
    return tile;
}

// The magic field's art is one picture read as two grids (see tools/art), so the pylons, rings,
// orbs and lightning share one texture; with the wells drawn just above the swords, after the
// string, the whole field art is one batch.
constexpr int FieldFireFirst = 0, FieldFireFrames = 8, FieldIceSword = 8, FieldDeathSword = 9;
constexpr int FieldRing = 16, FieldOrb = 17, FieldLightningFirst = 18, FieldLightningFrames = 6;
constexpr int FieldSwordsOrder = 6;  // the bar's swords: above the string's ribbon, motes and aim (3 to 5)

std::shared_ptr<engine::Sprite> FrameAt(const SpriteImageCache::SpriteList* frames, int index) {
    return frames != nullptr && index < static_cast<int>(frames->size()) ? (*frames)[static_cast<size_t>(index)] : nullptr;
}

std::vector<std::shared_ptr<engine::Sprite>> FrameRun(const SpriteImageCache::SpriteList* frames, int first, int count) {
    if (frames == nullptr || first + count > static_cast<int>(frames->size())) return {};
    return {frames->begin() + first, frames->begin() + first + count};
}

// The field's two pylon swords in each school's look; the bar slides, ignites, pulses and
// re-skins them, and makes its own string between them.
void MagicField(engine::GameObject& root) {
    const auto* swords = SpriteImageCache::GetFrames(ServiceLocator::TryGet<SpriteRegistrySO>(), "magic_field_pylons");
    auto* bar = root.AddComponent<MagicFieldParticleBar>();
    bar->baseSortingOrder = FieldSwordsOrder - 2;
    bar->leftSwordRenderer = AddSpriteChild(root, "LeftSword");
    bar->rightSwordRenderer = AddSpriteChild(root, "RightSword");
    bar->fireSwordFrames = FrameRun(swords, FieldFireFirst, FieldFireFrames);
    bar->iceSwordSprite = FrameAt(swords, FieldIceSword);
    bar->deathSwordSprite = FrameAt(swords, FieldDeathSword);
}

// A well's glowing ring, its orbs and the lightning that crackles over it; the well places and
// scales them, ring level with the swords.
void OrbWell(engine::GameObject& root) {
    const auto* art = SpriteImageCache::GetFrames(ServiceLocator::TryGet<SpriteRegistrySO>(), "magic_field_wells");
    auto* well = root.AddComponent<OrbGravityWellVFX>();
    well->baseSortingOrder = FieldSwordsOrder;
    well->orbBackgroundSprite = FrameAt(art, FieldRing);
    well->orbParticleSprite = FrameAt(art, FieldOrb);
    well->orbLightningFrames = FrameRun(art, FieldLightningFirst, FieldLightningFrames);
    SpriteSheetAnimator* spark = AddAnimator(AddSpriteChild(root, "LightningSpark"));
    spark->hideWhenFinished = true;
    well->lightningSparkAnimator = spark;
}

void DeadLandFan(engine::GameObject& root) { root.AddComponent<DeadLandFanVFX>()->deadLandTileTexture = DeadLandTileTexture(); }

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
        {&C::magicFieldViewPrefab, "magicFieldViewPrefab", MagicField},
        {&C::orbWellViewPrefab, "orbWellViewPrefab", OrbWell},
        {&C::vfxExplosionShockwavePrefab, "vfxExplosionShockwavePrefab", Effect<ExplosionShockwaveVFX>},
        {&C::vfxNapalmPrefab, "vfxNapalmPrefab", Effect<NapalmVFX>},
        {&C::vfxChainLightningPrefab, "vfxChainLightningPrefab", Effect<FractalChainLightningVFX>},
        {&C::vfxManaRestoreSiphonPrefab, "vfxManaRestoreSiphonPrefab", Effect<ManaRestoreSiphonVFX>},
        {&C::vfxDeadLandFanPrefab, "vfxDeadLandFanPrefab", DeadLandFan},
        {&C::vfxMotionInkTrailPrefab, "vfxMotionInkTrailPrefab", Effect<MotionInkTrailVFX>},
        {&C::vfxAddOrbTextPrefab, "vfxAddOrbTextPrefab", AddOrbText},
        {&C::vfxBloomPulsePrefab, "vfxBloomPulsePrefab", BloomPulse},
        {&C::vfxAnimEffectPrefab, "vfxAnimEffectPrefab", AnimEffect},
        {&C::vfxFireRainLightPrefab, "vfxFireRainLightPrefab", Effect<FireRainLightTintVFX>},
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
