/*
 * Draws one reusable view as a building, a crystal barrier or a statue. ConfigureBuilding picks
 * layer, material, picture and shadow, and the barrier and map-object routes both pass through it.
 * Later health or stage updates become a crack amount and, where no clip loops, a change of damage
 * sprite. Those updates read _damageSprites, animateLoop and _currentDamageStage, so configuration
 * has to come first.
 */
#include "combat_view/BuildingObstacleView.h"

#include <algorithm>
#include <cmath>

#include "combat_view/SpriteImageCache.h"
#include "core/Numeric.h"
#include "data/MapObjectEntry.h"
#include "data/SpriteRegistrySO.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {

namespace {
constexpr engine::Color IceStatueEdge{0.17f, 0.9f, 1.f, 1.f};
constexpr engine::Color DeathStatueEdge{0.75f, 0.52f, 0.99f, 1.f};
constexpr engine::Color CrystalRim{0.72f, 0.2f, 0.42f, 1.f};
}  // namespace

bool BuildingObstacleView::IsStatueKey(std::string_view key) { return key == "ice_demon" || key == "death_demon"; }

// Index 0 gives 0.35 + 0.65 * 0.1 = 0.415, index 4 gives 0.675 and index 9 reaches 1; negative
// indices stop at 0.35.
float BuildingObstacleView::CrystalBarrierGrowth(int animIndex) {
    if (animIndex >= 10) return 1.f;
    return 0.35f + 0.65f * std::clamp(static_cast<float>(animIndex + 1) / 10.f, 0.f, 1.f);
}

// With four stages, stage 2 cracks by 0.5 and the last stage, 3, by 0.75; a full crack needs an
// index equal to the count.
float BuildingObstacleView::DamageStageCrack(int damageStageIndex, int stageCount) {
    if (stageCount < 2) return damageStageIndex > 0 ? 0.55f : 0.f;
    return std::clamp(static_cast<float>(damageStageIndex) / static_cast<float>(stageCount), 0.f, 1.f);
}

// With four sprites, a ratio of 0.6 has lost 0.4, and 1.6 floors to stage 1. A ratio of 0 would
// give 4, so the clamp holds it at 3.
int BuildingObstacleView::DamageStageForHealth(float hp, int count) {
    if (count <= 0) return 0;
    if (hp >= 0.999f) return 0;
    const float lost = 1.f - std::clamp(hp, 0.f, 1.f);
    return std::clamp(SafeFloorToInt(lost * static_cast<float>(count)), 0, count - 1);
}

int BuildingObstacleView::DamageStageCount() const {
    return DamageSpriteCount() > 0 ? DamageSpriteCount() : _totalDamageStates;
}

// The material is read before the base set-up runs, so what is stored is the one the body had on
// entry.
void BuildingObstacleView::SetUpWhenCreated() {
    if (auto* body = mainRenderer.Get()) _templateBodyMaterial = body->sharedMaterial();
    else if (auto* own = GetComponent<engine::SpriteRenderer>()) _templateBodyMaterial = own->sharedMaterial();
    EntityViewBase::SetUpWhenCreated();
}

void BuildingObstacleView::ConfigureBuilding(const SpriteRegistrySO* registry, std::string_view spriteKey,
                                             float worldX, float worldY, float widthPx, float heightPx,
                                             float rotationDeg, bool flipX, bool flipY, bool loopAnimation,
                                             int frameTicks) {
    textureName = std::string(spriteKey);
    animateLoop = loopAnimation;
    animFrameTicks = std::max(frameTicks, 1);
    isCrystalBarrier = spriteKey == CrystalBarrierSpriteKey;
    _currentDamageStage = 0;
    // Cleared up front so that a key without a registry entry doesn't keep the sprites of the
    // view's previous use.
    _damageSprites = nullptr;
    _totalDamageStates = 1;

    const bool statue = IsStatueKey(spriteKey);
    // The statues ask for the effects layer on top before they configure; a building or barrier
    // taken from the same stack goes back to the feet-sorted entities layer.
    if (!statue && (sortingLayerName != LayerEntities || drawOnTop)) {
        sortingLayerName = std::string(LayerEntities);
        drawOnTop = false;
        ApplySortingLayerNames();
    }
    useCombatLitShader = !statue;
    if (statue)
        if (auto* body = mainRenderer.Get()) body->SetSharedMaterial(_templateBodyMaterial);
    ApplyCombatLitMaterialIfAvailable();

    if (registry && !spriteKey.empty()) {
        if (auto entry = registry->GetEntry(spriteKey)) {
            if (!entry->damageSprites.empty()) _damageSprites = &SpriteImageCache::ResolveList(entry->damageSprites);
            _totalDamageStates = std::max(entry->DamageStateCount(), 1);
            auto* animator = sheetAnimator.Get();
            // More than one frame forces looping whatever the caller asked for, and that also
            // switches off damage sprite swaps in SetDamageStage.
            if (entry->frames.size() > 1 && animator) {
                animateLoop = true;
                animator->Play(SpriteImageCache::ResolveList(entry->frames), SpriteSheetPlayMode::Loop, animFrameTicks,
                               180, nullptr, false, std::nullopt);
            } else {
                if (animator) animator->Stop(false);
                SetBaseSprite(SpriteImageCache::Resolve(entry->GetDamageSprite(0)));
            }
        }
    }

    EnsureContactShadow(statue || spriteKey == "empty" ? ContactShadowProfile::None : ContactShadowProfile::Building,
                        registry);
    if (std::abs(_damageCrackAmount) >= 0.002f) SetDamageCrack(0.f);
    SetWorldTransform(worldX, worldY, widthPx, heightPx, rotationDeg, flipX, flipY);
    if (statue) {
        // Remaining and total ticks start equal, so the share left is 1, in line with
        // _dissolveAmount.
        _dissolveTicksRemaining = _dissolveTotalTicks = StatueDissolveTicks;
        _dissolveAmount = 1.f;
        _dissolveEdgeColor = spriteKey == "ice_demon" ? IceStatueEdge : DeathStatueEdge;
        _shaderBlockDirty = true;
        ApplyCombatShaderState();
    }
}

void BuildingObstacleView::ConfigureCrystalBarrier(const SpriteRegistrySO* registry, float worldX, float worldY,
                                                   float widthPx, float heightPx, int frameTicks) {
    ConfigureBuilding(registry, CrystalBarrierSpriteKey, worldX, worldY, widthPx, heightPx, 0.f, false, false, true,
                      frameTicks);
    isCrystalBarrier = true;
    // ConfigureBuilding may just have started the clip looping. It is halted on frame 0 because
    // UpdateCrystalBarrier picks the frames from the model's index.
    if (auto* animator = sheetAnimator.Get()) {
        animator->Stop(false);
        animator->SetFrame(0);
    }
    _rimColor = CrystalRim;
    _rimBaseStrength = 0.35f;
    _shaderBlockDirty = true;
    ApplyCombatShaderState();
    DisableAutoStepOnChildAnimators();
}

void BuildingObstacleView::ConfigureFromMapObject(const SpriteRegistrySO* registry, const MapObjectEntry* mapObj) {
    if (!mapObj) return;
    // Positions are shares of a 480 by 800 field, so (0.5, 0.5) lands on (240, 400); the raw size
    // is passed on unscaled.
    ConfigureBuilding(registry, mapObj->textureName, mapObj->normX * 480.f, mapObj->normY * 800.f,
                      static_cast<float>(mapObj->rawWidth), static_cast<float>(mapObj->rawHeight), mapObj->rotation,
                      mapObj->flipX, mapObj->flipY, mapObj->animCycle, 3);
}

void BuildingObstacleView::UpdateCrystalBarrier(float x, float y, float w, float h, int animIndex, float healthRatio) {
    auto* animator = sheetAnimator.Get();
    const bool clip = animator && animator->FrameCount() >= 2;
    // A real clip draws its own growth and keeps full size; a single picture is scaled up instead
    // until index 10.
    if (clip || animIndex >= 10) {
        SetWorldTransform(x, y, w, h, 0.f, false, false);
    } else {
        const float t = CrystalBarrierGrowth(animIndex);
        // The centre starts low and rises with the size: at index 0 and h = 100 it sits 0.28 * 100
        // * 0.585 = 16.38 lower.
        SetWorldTransform(x, y - 0.28f * h * (1.f - t), w * t, h * t, 0.f, false, false);
    }
    // A ratio of 0.25 cracks by 0.75; a negative one is held at a full crack and one above 1 shows
    // none.
    SetDamageCrack(healthRatio < 0.f ? 1.f : 1.f - std::min(healthRatio, 1.f));
    if (clip) animator->SetFrame(animIndex);
}

void BuildingObstacleView::SetDamageStage(int damageStageIndex, int maxDamageStatesOverride) {
    const int n = maxDamageStatesOverride > 0 ? maxDamageStatesOverride : DamageStageCount();
    // Compared before _currentDamageStage is overwritten below, so only a worsening stage flashes
    // and a repair doesn't.
    if (damageStageIndex > _currentDamageStage) TriggerHitFlash(engine::Color::White(), 4);
    SetDamageCrack(DamageStageCrack(damageStageIndex, n));
    const int count = DamageSpriteCount();
    if (count > 1 && !animateLoop) {
        const int s = std::clamp(damageStageIndex, 0, count - 1);
        auto* body = mainRenderer.Get();
        // The sprite is checked as well as the stage, since the body may show another picture
        // while the stage number already matches.
        if (s == _currentDamageStage && body && body->sprite == (*_damageSprites)[static_cast<size_t>(s)]) return;
        _currentDamageStage = s;
        SetBaseSprite((*_damageSprites)[static_cast<size_t>(s)]);
    } else {
        // Without sprites to swap, the index is still recorded, unclamped, for the next flash
        // comparison.
        _currentDamageStage = damageStageIndex;
    }
}

void BuildingObstacleView::SetHealthRatio(float hp) {
    EntityViewBase::SetHealthRatio(hp);
    // With several damage sprites and no loop, the next call replaces this smooth crack with a
    // stepped one: four sprites at 0.6 go from 0.4 to stage 1's 0.25.
    SetDamageCrack(hp < 0.f ? 1.f : 1.f - std::min(hp, 1.f));
    UpdateDamageStageFromHealth(hp);
}

void BuildingObstacleView::UpdateDamageStageFromHealth(float hp) {
    const int count = DamageSpriteCount();
    if (count <= 1 || animateLoop) return;
    SetDamageStage(DamageStageForHealth(hp, count), -1);
}

void BuildingObstacleView::StepAnimationTick() {
    if (!isCrystalBarrier) {
        EntityViewBase::StepAnimationTick();
        return;
    }
    // A barrier skips the base step, so its sheet clip isn't advanced here and stays on the
    // model's frame; the burn clip and shader timers still run.
    if (auto* burn = burnAnimator.Get(); burn && burn->IsPlaying()) burn->StepTick();
    StepCombatShaderTimers();
}

void BuildingObstacleView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _damageSprites = nullptr;
    _currentDamageStage = 0;
    _totalDamageStates = 1;
    animateLoop = false;
    isCrystalBarrier = false;
    // A statue turns this off, so it is put back for the next user of the view.
    useCombatLitShader = true;
    if (auto* animator = sheetAnimator.Get()) animator->Stop(false);
}

}  // namespace gv
