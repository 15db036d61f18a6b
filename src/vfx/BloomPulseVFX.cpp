/*
 * Plays one bloom sprite at a time, shrinking and fading it by a constant factor per tick, not by
 * elapsed time. Play places and shows the sprite and asks the active lighting manager, if there is
 * one, for a matching light. StepTick then decays size and alpha until the size falls below the
 * stop value, hides the sprite and reports completion. Ticks come from FixedUpdate when
 * autoStepInFixedStep is set, otherwise from a caller.
 */
#include "vfx/BloomPulseVFX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

BloomPulseVFX::Flash BloomPulseVFX::FlashFor(float s) {
    return {std::clamp(105.f * std::sqrt(s), 90.f, 340.f), std::clamp(1.1f + 0.25f * s, 1.f, 2.2f),
            std::clamp(0.22f + 0.08f * s, 0.2f, 0.65f)};
}

// The cap applies from a logical size of about 213. Above that the pulse fades at a constant drawn
// size until decay brings it below the cap.
float BloomPulseVFX::DrawnDiameter(float logicalSize) { return std::min(1.5f * logicalSize, 320.f); }

void BloomPulseVFX::Awake() {
    if (!spriteRenderer) spriteRenderer = GetGameObject()->GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (renderer == nullptr) return;
    if (bloomSprite) renderer->sprite = bloomSprite;
    if (additiveMaterial) {
        renderer->SetSharedMaterial(additiveMaterial);
    } else {
        // Only a material created here goes into _runtimeMaterial, which is how OnDestroy tells it
        // from an assigned one.
        _runtimeMaterial = VfxMeshUtility::CreateAdditiveMaterial(
            bloomSprite && bloomSprite->texture() ? bloomSprite->texture() : VfxMeshUtility::GetFallbackSoftCircleTexture());
        renderer->SetSharedMaterial(_runtimeMaterial);
    }
    ApplySpriteTextureToMaterial();
    VfxMeshUtility::ConfigureSorting(renderer, sortingLayerName, sortingOrder);
    renderer->SetEnabled(false);
}

void BloomPulseVFX::FixedUpdate() {
    if (autoStepInFixedStep && _isActive) StepTick();
}

void BloomPulseVFX::OnDestroy() {
    if (engine::SpriteRenderer* r = spriteRenderer.Get(); r && _runtimeMaterial && r->sharedMaterial() == _runtimeMaterial)
        r->SetSharedMaterial(nullptr);
    _runtimeMaterial.reset();
}

void BloomPulseVFX::ApplySpriteTextureToMaterial() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (renderer == nullptr) return;
    const std::shared_ptr<engine::Sprite>& sprite = renderer->sprite ? renderer->sprite : bloomSprite;
    const std::shared_ptr<engine::Texture>& texture =
        sprite && sprite->texture() ? sprite->texture() : VfxMeshUtility::GetFallbackSoftCircleTexture();
    VfxMeshUtility::ApplyTextureToPropertyBlock(renderer, _propBlock, texture);
}

// Calling this during a running pulse restarts it; the earlier callback is replaced without being
// called.
void BloomPulseVFX::Play(engine::Vec2 worldPosition, int magicType, float scaleMultiplier, Completed onComplete) {
    engine::Transform* t = GetTransform();
    t->SetPosition({worldPosition.x, worldPosition.y, t->Position().z});
    _onComplete = std::move(onComplete);
    const float s = EffectiveScale(scaleMultiplier);
    _logicalSize = BaseLogicalSize * s;
    _alpha = 1.f;
    _magicType = magicType;
    _isActive = true;
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (renderer && bloomSprite && !renderer->sprite) renderer->sprite = bloomSprite;
    ApplySpriteTextureToMaterial();
    if (CombatLightingManager* lights = CombatLightingManager::Active()) {
        const Flash f = FlashFor(s);
        lights->AcquireLight(worldPosition, VfxMeshUtility::GetSchoolHdrColor(magicType, 1.f, 1.f), f.Radius,
                             f.Intensity, f.Seconds, 0.25f);
    }
    if (renderer) renderer->SetEnabled(true);
    ApplyVisuals();
}

void BloomPulseVFX::ApplyVisuals() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (renderer == nullptr) return;
    renderer->color = VfxMeshUtility::GetSchoolHdrColor(_magicType, 1.15f, std::clamp(_alpha, 0.f, 1.f));
    const float d = DrawnDiameter(_logicalSize);
    float scale = d;
    if (renderer->sprite) {
        const engine::Vec2 size = renderer->sprite->Size();
        const float larger = std::max(size.x, size.y);
        // Dividing by the longer side fits the sprite to the diameter: 64 by 32 drawn at 160 gets
        // scale 2.5. An almost empty sprite skips the division and uses the diameter as its scale.
        if (larger > 0.001f) scale = d / larger;
    }
    GetTransform()->SetLocalScale({scale, scale, 1.f});
}

// Returns true while the pulse goes on, false once it has ended or was not running.
bool BloomPulseVFX::StepTick() {
    if (!_isActive) return false;
    _logicalSize *= DecayFactor;
    _alpha *= DecayFactor;
    if (_logicalSize >= StopLogicalSize) {
        ApplyVisuals();
        return true;
    }
    // The callback is moved out first because Recycle clears the member. It runs after Recycle, so
    // it sees an inactive pulse, and destruction comes last because it receives this object.
    Completed done = std::move(_onComplete);
    _onComplete = nullptr;
    Recycle();
    if (done) done(this);
    if (destroyOnComplete) engine::Destroy(GetGameObject());
    return false;
}

// Called directly, this cancels a pulse without notifying the callback.
void BloomPulseVFX::Recycle() {
    _onComplete = nullptr;
    _isActive = false;
    _logicalSize = BaseLogicalSize;
    _alpha = 1.f;
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(false);
}

}  // namespace gv
