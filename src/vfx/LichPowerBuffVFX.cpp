/*
 * Keeps three values, tier, owner height and spell power, and turns them into the transform,
 * colour and visibility of an aura sprite and its child rune ring. The setters store clamped input
 * and then call ApplyState, which recomputes the whole look from those values, so repeating a call
 * does no harm. Awake finds or creates the parts first; the owner's size and sorting order arrive
 * later through ConfigureForLich. Frames advance through StepTick unless auto stepping is turned
 * on.
 */
#include "vfx/LichPowerBuffVFX.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

// Tiers other than 2 and 3 fall back to 1, so an unclamped tier still gives a usable scale.
float LichPowerBuffVFX::GetTierScale(int tier) {
    switch (tier) {
        case 2: return 1.35f;
        case 3: return 1.65f;
        default: return 1.f;
    }
}

// The smaller ratio wins, so the sprite keeps its proportions and stays inside the box. At tier 2
// the box is 86.4 by 172.8, so a 128 by 128 sprite gets min(0.675, 1.35) = 0.675. The negated
// comparisons also reject NaN sizes.
float LichPowerBuffVFX::FitScale(int tier, float w, float h) {
    if (!(w > 0.001f) || !(h > 0.001f)) return 0.f;
    const float c = GetTierScale(tier);
    return std::min(c * BaseWorldWidth / w, c * BaseWorldHeight / h);
}

void LichPowerBuffVFX::Awake() {
    EnsureParts();
    // No owner order is known yet, so the offset alone serves until ConfigureForLich adds the
    // owner's.
    VfxMeshUtility::ConfigureSorting(spriteRenderer.Get(), sortingLayerName, relativeSortingOffset);
    if (!buffFrames.empty()) SetFrames(std::move(buffFrames));
    EnsureOverdriveRuneRing();
    ApplyState();
}

void LichPowerBuffVFX::EnsureParts() {
    engine::GameObject* go = GetGameObject();
    if (!spriteRenderer) spriteRenderer = go->GetComponent<engine::SpriteRenderer>();
    if (!sheetAnimator) {
        auto* animator = go->GetComponent<SpriteSheetAnimator>();
        sheetAnimator = animator ? animator : go->AddComponent<SpriteSheetAnimator>();
    }
    SpriteSheetAnimator* animator = sheetAnimator.Get();
    if (animator->spriteRenderer.Get() == nullptr) animator->spriteRenderer = spriteRenderer;
    animator->playWhenEnabled = false;
    // SetFrames comes through here too, so auto stepping has to be enabled after the frames are
    // set, or it is switched off again.
    autoStepEachFrame = false;
    animator->SetAutoStep(false);
}

void LichPowerBuffVFX::SetFrames(std::vector<std::shared_ptr<engine::Sprite>> frames) {
    buffFrames = std::move(frames);
    EnsureParts();
    if (!buffFrames.empty())
        sheetAnimator->Play(buffFrames, SpriteSheetPlayMode::Loop, 3, 180, nullptr, false, std::nullopt);
    ApplyState();
}

void LichPowerBuffVFX::ConfigureForLich(int lichTier, float ownerHeightPx, int ownerSortingOrder) {
    // Tier 0 becomes 1 and tier 5 becomes 3; the height is kept at 1 or more.
    _lichTier = std::clamp(lichTier, 1, 3);
    _ownerHeight = std::max(ownerHeightPx, 1.f);
    if (SpriteSheetAnimator* animator = sheetAnimator.Get()) animator->SetAutoStep(autoStepEachFrame);
    VfxMeshUtility::ConfigureSorting(spriteRenderer.Get(), sortingLayerName, ownerSortingOrder + relativeSortingOffset);
    EnsureOverdriveRuneRing();
    if (ArcaneRuneDecalVFX* ring = _overdriveRuneRing.Get())
        ring->ConfigurePersistent(ArcaneRuneDecalVFX::RunePreset::PhantomSummonGate,
                                  RingRadiusPx * GetTierScale(_lichTier), 3, 3);
    ApplyState();
}

void LichPowerBuffVFX::SetSpellPower(float spellPower) {
    _spellPower = std::clamp(spellPower, 0.f, 1.f);
    ApplyState();
}

void LichPowerBuffVFX::StepTick() {
    // A hidden aura is not stepped; the threshold matches the one that disables the renderer in
    // ApplyState.
    if (_spellPower > 0.001f)
        if (SpriteSheetAnimator* animator = sheetAnimator.Get()) animator->StepTick();
}

void LichPowerBuffVFX::SetAutoStep(bool enabled) {
    autoStepEachFrame = enabled;
    if (SpriteSheetAnimator* animator = sheetAnimator.Get()) animator->SetAutoStep(enabled);
}

void LichPowerBuffVFX::EnsureOverdriveRuneRing() {
    if (_overdriveRuneRing) return;
    engine::GameObject* go = GetGameObject();
    // An existing child of this name is reused, so no second ring is created. The position and
    // zero alpha set here are provisional: both callers finish with ApplyState, which overwrites
    // them.
    engine::GameObject* child = go->FindChild(RingChildName);
    if (child == nullptr) {
        child = engine::GameObject::Create(RingChildName, go);
        child->GetTransform()->SetLocalPosition({0.f, -0.35f * _ownerHeight, 0.f});
    }
    auto* ring = child->GetComponent<ArcaneRuneDecalVFX>();
    if (ring == nullptr) ring = child->AddComponent<ArcaneRuneDecalVFX>();
    ring->ConfigurePersistent(ArcaneRuneDecalVFX::RunePreset::PhantomSummonGate, RingRadiusPx, 3, 3);
    ring->SetDynamicAlpha(0.f);
    _overdriveRuneRing = ring;
}

void LichPowerBuffVFX::ApplyState() {
    const float c = GetTierScale(_lichTier);
    engine::Transform* t = GetTransform();
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (renderer != nullptr) renderer->SetEnabled(_spellPower > 0.001f);
    t->SetLocalPosition({0.f, 0.25f * _ownerHeight, 0.f});
    if (renderer != nullptr && renderer->sprite) {
        const engine::Vec2 size = renderer->sprite->Size();
        // With an unusable sprite size the previous scale stays. The scale must be settled before
        // the ring block below, which reads it back.
        if (const float k = FitScale(_lichTier, size.x, size.y); k > 0.f) t->SetLocalScale({k, k, 1.f});
    } else if (renderer == nullptr || !renderer->sprite) {
        t->SetLocalScale({c, c, 1.f});
    }
    const engine::Color color = AuraColor.WithAlpha(_spellPower);
    if (SpriteSheetAnimator* animator = sheetAnimator.Get()) {
        animator->SetColor(color);
    } else if (renderer != nullptr) {
        renderer->color = color;
    }
    if (ArcaneRuneDecalVFX* ring = _overdriveRuneRing.Get()) {
        // The ring keeps its own size and place whatever the aura's scale: 56c pixels across,
        // 0.67 owner heights below the aura's origin.
        const float sx = t->LocalScale().x;
        // Dividing by the aura's scale cancels what the child inherits. At tier 3 with an aura
        // scale of 0.5, s is 2 and d is 184.8, which the parent halves to 92.4.
        const float s = sx > 0.001f ? 1.f / sx : 1.f;
        const float d = 2.f * RingRadiusPx * c * s;
        engine::Transform* rt = ring->GetTransform();
        rt->SetLocalScale({d, d, 1.f});
        rt->SetLocalPosition({0.f, -0.67f * _ownerHeight * s, 0.f});
        ring->SetDynamicAlpha(_spellPower);
    }
}

}  // namespace gv
