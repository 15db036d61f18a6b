#pragma once
// The view of a monster portal: a rift sprite whose frames the simulation chooses, a swirling vortex
// overlay drawn with a shader, a violet (or, in the Asia biome, pink) point light, a pulse of scale,
// swirl and light whenever a monster steps out, and a rim flash, cracks and a glitching vortex as
// the portal is damaged.
#include "combat_view/EntityViewBase.h"

namespace engine {
class Light2D;
}

namespace gv {

class PortalView : public EntityViewBase {
public:
    bool isAsianPortal = false;
    engine::Ref<engine::SpriteRenderer> swirlOverlayRenderer;
    engine::Ref<SpriteSheetAnimator> swirlAnimator;

    bool IsAsianPortal() const { return isAsianPortal; }
    bool IsUsingVortexShader() const { return _usingVortexShader; }
    float SpawnPulseAmount() const { return _spawnPulseAmount; }
    float ScalePulse() const { return _scalePulse; }
    engine::Light2D* PortalLight() const;

    // The look of each biome.
    struct Look {
        const char* spriteKey;
        float hpBarOffsetYFraction;
        engine::Color lightColor;
        engine::Color coreColor;
        engine::Color rimColor;
    };
    static Look GetLook(bool asiaBiome);
    static float SwirlSpeed(float spawnPulse) { return 1.6f + 1.8f * spawnPulse; }
    static float LightIntensity(float spawnPulse);
    // One tick of easing: the spawn pulse falls by 0.045 and the scale moves 16 % back to 1.
    static void StepPulse(float& spawnPulse, float& scalePulse);

    void ConfigurePortal(const SpriteRegistrySO* registry, bool asiaBiome, float worldX, float worldY, float widthPx,
                         float heightPx);
    void TriggerMonsterSpawnPulse() { SetSpawnPulse(1.12f); }
    void SetSpawnPulse(float scaleMultiplier);

    void SetHealthRatio(float hpNormalized) override;
    void StepAnimationTick() override;
    void UpdateSortingOrder(float worldY) override;
    void ResetForPool() override;
    void LayoutChildVisuals() override;

protected:
    void SetUpWhenCreated() override;

private:
    void PrepareVortexOverlay();
    void ApplyVortexValues();
    void FitBodyToPulse();

    engine::MaterialPropertyBlock _vortexPropBlock;
    bool _usingVortexShader = false;
    float _spawnPulseAmount = 0.f;
    float _scalePulse = 1.f;
    engine::Ref<engine::Light2D> _portalLight;
};

}  // namespace gv
