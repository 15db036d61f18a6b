/*
 * Plays a short popup that measures its own life in ticks. Play resets the state and draws tick 0;
 * StepTick, called by FixedUpdate or by an outside driver when automatic stepping is off, then
 * lowers the alpha, lifts the position and redraws. ApplyVisuals turns the tick count into scale
 * and the alpha into both colours, so those two fields decide what is seen. When the alpha runs
 * out the renderers are switched off, the callback runs and the object may be destroyed.
 */
#include "vfx/AddOrbFloatingTextVFX.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

// Eases out from 0.55 at tick 0 to about 1.23 at tick 7, peaks at 1.24 on tick 8, then falls
// linearly to 1.04 at tick 13 and rests at 1 from tick 14.
float AddOrbFloatingTextVFX::PopScale(int e) {
    if (e <= 7) {
        const float k = 1.f - static_cast<float>(e) / 8.f;
        return 0.55f + 0.69f * std::clamp(1.f - k * k, 0.f, 1.f);
    }
    if (e <= 13) return 1.24f - 0.24f * std::clamp(static_cast<float>(e - 8) / 6.f, 0.f, 1.f);
    return 1.f;
}

void AddOrbFloatingTextVFX::FormatAmount(int amount, std::string& out) {
    // The longest results, a plus or a minus sign with ten digits, take 11 characters, so to_chars
    // cannot run out of room.
    char buffer[16];
    char* p = buffer;
    if (amount > 0) *p++ = '+';
    p = std::to_chars(p, buffer + sizeof(buffer), amount).ptr;
    out.assign(buffer, p);
}

void AddOrbFloatingTextVFX::Awake() { ConfigureRenderers(); }

void AddOrbFloatingTextVFX::FixedUpdate() {
    if (autoStepInFixedStep && _isActive) StepTick();
}

void AddOrbFloatingTextVFX::ConfigureRenderers() {
    if (engine::SpriteRenderer* icon = orbIconRenderer.Get()) {
        if (orbGainSprite) icon->sprite = orbGainSprite;
        VfxMeshUtility::ConfigureSorting(icon, sortingLayerName, sortingOrder);
        icon->GetTransform()->SetLocalPosition({40.f, 0.f, 0.f});
        if (icon->sprite) {
            const engine::Vec2 size = icon->sprite->Size();
            const float larger = std::max(size.x, size.y);
            // Scales evenly so that the larger side becomes IconSize: a 128 by 96 sprite gets 0.5.
            // A sprite with almost no size keeps its scale, which avoids dividing by zero.
            if (larger > 0.001f) icon->GetTransform()->SetLocalScale({IconSize / larger, IconSize / larger, 1.f});
        }
    }
    if (!plusLabel) {
        engine::GameObject* child = GetGameObject()->FindChild("PlusLabel");
        engine::TextMesh* text = child ? child->GetComponent<engine::TextMesh>() : nullptr;
        if (text == nullptr) {
            if (child == nullptr) {
                child = engine::GameObject::Create("PlusLabel", GetGameObject());
                child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
            }
            text = child->AddComponent<engine::TextMesh>();
            text->text = "+1";
            text->fontSize = VfxMeshUtility::WorldTextGlyphPixels(LabelFontSize);
            text->bold = true;
            text->anchor = engine::TextAnchor::MiddleRight;
            text->alignment = engine::TextAlignH::Right;
        }
        plusLabel = text;
    }
    if (engine::TextMesh* label = plusLabel.Get()) {
        VfxMeshUtility::ConfigureSorting(label, sortingLayerName, sortingOrder + 1);
        label->GetTransform()->SetLocalPosition({-LabelSpacing, 0.f, 0.f});
        label->outlineWidth = LabelOutlinePx;
        label->outlineColor = Color32{30, 20, 38, 255}.ToColor();
    }
}

void AddOrbFloatingTextVFX::Play(engine::Vec2 worldPosition, int amount, Completed onComplete) {
    const float z = GetTransform()->Position().z;
    _position = {worldPosition.x, worldPosition.y, z};
    GetTransform()->SetPosition(_position);
    _alpha = 1.f;
    _elapsedTicks = 0;
    _onComplete = std::move(onComplete);
    _isActive = true;
    // Must come before the label is used, since this call may be what finds or creates it.
    ConfigureRenderers();
    if (engine::TextMesh* label = plusLabel.Get()) {
        FormatAmount(amount, label->text);
        label->GetGameObject()->SetActive(true);
    }
    if (engine::SpriteRenderer* icon = orbIconRenderer.Get()) icon->SetEnabled(true);
    if (CombatLightingManager* lights = CombatLightingManager::Active())
        lights->AcquireLight(worldPosition, {0.28f, 0.9f, 1.f, 1.f}, 130.f, 1.45f, 0.35f, 0.25f);
    ApplyVisuals();
}

void AddOrbFloatingTextVFX::ApplyVisuals() {
    const float a = std::clamp(_alpha, 0.f, 1.f);
    const float s = PopScale(_elapsedTicks);
    GetTransform()->SetLocalScale({s, s, 1.f});
    if (engine::SpriteRenderer* icon = orbIconRenderer.Get()) icon->color = {1.f, 1.f, 1.f, a};
    if (engine::TextMesh* label = plusLabel.Get()) label->color = labelColor.WithAlpha(labelColor.a * a);
}

bool AddOrbFloatingTextVFX::StepTick() {
    if (!_isActive) return false;
    _elapsedTicks += 1;
    _alpha -= AlphaStepPerTick;
    _position.y += DriftYPerTick;
    GetTransform()->SetPosition(_position);
    if (_alpha > 0.f) {
        ApplyVisuals();
        return true;
    }
    _alpha = 0.f;
    ApplyVisuals();
    _isActive = false;
    if (engine::SpriteRenderer* icon = orbIconRenderer.Get()) icon->SetEnabled(false);
    if (engine::TextMesh* label = plusLabel.Get()) label->GetGameObject()->SetActive(false);
    // The callback is moved out and the popup is already inactive before the call, so a callback
    // that starts Play again does not have its new callback wiped. Destruction comes last because
    // the callback receives this object.
    Completed done = std::move(_onComplete);
    _onComplete = nullptr;
    if (done) done(this);
    if (destroyOnComplete) engine::Destroy(GetGameObject());
    return false;
}

}  // namespace gv
