#pragma once
// The glow of a lich familiar while the death school's channel lends it power: a looping pale cyan
// aura drawn just behind the lich whose opacity is the power (0..1), over a summon-gate rune circle
// that fades with it. Both grow with the lich's tier. It lives on a child of the lich view, which
// configures it, sets the power after every tick and steps its animation; it has no start or end.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace gv {

class ArcaneRuneDecalVFX;
class SpriteSheetAnimator;

class LichPowerBuffVFX : public engine::Component {
public:
    // The aura's box at tier scale 1, in pixels.
    static constexpr float BaseWorldWidth = 64.f;
    static constexpr float BaseWorldHeight = 128.f;
    static constexpr float RingRadiusPx = 28.f;
    static constexpr engine::Color AuraColor{0.75f, 0.96f, 1.f, 1.f};
    static constexpr const char* RingChildName = "SpiritOverdriveRuneRing";

    // Settings (template values).
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<SpriteSheetAnimator> sheetAnimator;
    std::vector<std::shared_ptr<engine::Sprite>> buffFrames;
    std::string sortingLayerName = "Entities";
    int relativeSortingOffset = -1;
    bool autoStepEachFrame = false;

    // Numeric rules.
    static float GetTierScale(int tier);
    // The uniform scale that fits a sprite of drawn size (w, h) into the tier's box; 0 when the
    // sprite has no usable size.
    static float FitScale(int tier, float spriteWidth, float spriteHeight);

    void SetFrames(std::vector<std::shared_ptr<engine::Sprite>> frames);
    void ConfigureForLich(int lichTier, float ownerHeightPx, int ownerSortingOrder);
    void SetSpellPower(float spellPower);
    void StepTick();
    void StepAnimationTick() { StepTick(); }
    void SetAutoStep(bool enabled);

    float SpellPower() const { return _spellPower; }
    int LichTier() const { return _lichTier; }
    float OwnerHeight() const { return _ownerHeight; }
    ArcaneRuneDecalVFX* OverdriveRuneRing() const { return _overdriveRuneRing.Get(); }

    void Awake() override;

private:
    void EnsureParts();
    void EnsureOverdriveRuneRing();
    void ApplyState();

    float _spellPower = 0.f;
    int _lichTier = 1;
    float _ownerHeight = 64.f;
    engine::Ref<ArcaneRuneDecalVFX> _overdriveRuneRing;
};

}  // namespace gv
