#pragma once
// The pooled view of an ice tower summoned by the ice school's first ultimate: the summoning sheet
// plays once, then the tower stands with a cold rim and a small point light at its crystal tip that
// breathes slowly and flares whenever the tower fires. Its bar shows the remaining lifetime.
#include "combat_view/EntityViewBase.h"

namespace engine {
class Light2D;
}

namespace gv {

class IceTowerView : public EntityViewBase {
public:
    static constexpr engine::Color CryoGlowColor{0.173f, 0.902f, 1.f, 1.f};
    static constexpr int DefaultLifetimeTicks = 6000;

    // Set on the template; the code never shows the frost aura by itself.
    engine::Ref<engine::SpriteRenderer> frostAuraRenderer;
    engine::Ref<SpriteSheetAnimator> frostAuraAnimator;
    float auraScaleMultiplier = 1.6f;

    // --- Pure rules -----------------------------------------------------------------------------
    static float ApexLightIntensity(int tickCounter, float firePulse);
    static float ApexHeight(float logicalHeightPx);
    static float DecayFirePulse(float pulse);
    // Remaining share of the tower's life; 6000 ticks when no lifetime is known.
    static float LifetimeRatio(int remainingTicks, int lifetimeTicks);

    void ConfigureIceTower(const SpriteRegistrySO* registry, float worldX, float worldY, float widthPx, float heightPx);
    void SetLifetimeRatio(float remainingRatio) { SetHealthRatio(remainingRatio); }
    void TriggerFirePulse();
    engine::Vec2 GetCrystalApexWorldPos() const;

    void StepAnimationTick() override;
    void LayoutChildVisuals() override;
    void UpdateSortingOrder(float worldY) override;
    void ResetForPool() override;

    float FirePulse() const { return _firePulse; }
    engine::Light2D* ApexLight() const { return _apexLight.Get(); }

protected:
    void SetUpWhenCreated() override;

private:
    void EnsureApexLight();
    void HideFrostAura();

    engine::Ref<engine::Light2D> _apexLight;
    float _firePulse = 0.f;
    int _tickCounter = 0;
};

}  // namespace gv
