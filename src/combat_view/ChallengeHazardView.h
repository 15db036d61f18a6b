#pragma once
// The view of a trial hazard: the fire trial's lava balls arcing above their shadow, the ice trial's
// flat ice balls, the death trial's skull statue fading in, and the ultimate trial's school-switcher
// altar, whose overlay turns slowly and flares with a shift clip whenever the altar forces a new
// school. Each hazard has an overlay with its own clip and a point light of its own. Hazards keep
// their template's material: their feedback, if any, goes through the sprite colour.
#include <functional>
#include <string_view>

#include "combat_view/ChallengeHazardKind.h"
#include "combat_view/EntityViewBase.h"
#include "vfx/SpriteSheetAnimator.h"

namespace engine {
class Light2D;
}

namespace gv {

class ChallengeHazardView : public EntityViewBase {
public:
    static constexpr float IsoProjectionFactor = 0.70710677f;
    static constexpr float DeathSkullWidthPx = 64.5f;
    static constexpr float DeathSkullHeightPx = 129.f;
    static constexpr float SchoolSwitcherSizePx = 135.f;

    ChallengeHazardKind hazardKind = ChallengeHazardKind::LavaBall;
    engine::Ref<engine::SpriteRenderer> overlayRenderer;
    engine::Ref<SpriteSheetAnimator> overlayAnimator;
    int animFrameTicks = 3;
    engine::Vec2 overlayOffsetFraction{0.f, 0.f};
    engine::Vec2 overlayScaleFraction{1.f, 1.f};

    ChallengeHazardKind HazardKind() const { return hazardKind; }
    engine::SpriteRenderer* OverlayRenderer() const { return overlayRenderer.Get(); }
    SpriteSheetAnimator* OverlayAnimator() const { return overlayAnimator.Get(); }
    MagicSchool ActiveSchool() const { return _activeSchool; }
    int AppliedSwitchSerial() const { return _appliedSwitchSerial; }
    engine::Light2D* HazardLight() const;
    float SwitchPulse() const { return _switchPulse; }
    float AltarSpinDeg() const { return _altarSpinDeg; }
    bool IsPlayingSplash() const { return _playingSplash; }

    // Pure rules of the arc: the sprite swells as it rises and is lifted straight up (and sideways
    // unless the arc is vertical only); its ground shadow shrinks and fades.
    static float ArcSizeFactor(float heightNorm);
    static engine::Vec2 ArcLift(float heightNorm, bool verticalOnly);
    static float ArcShadowAlpha(float heightNorm);
    static float ArcShadowScale(float heightNorm);
    static engine::Color ResolveSchoolLightColor(MagicSchool school);
    static float AltarOverlaySize(float spinDeg, float pulse);
    static float AltarLightIntensity(float spinDeg, float pulse);

    void ConfigureHazard(const SpriteRegistrySO* registry, ChallengeHazardKind kind, float worldX, float worldY,
                         float widthPx, float heightPx, MagicSchool initialSchool, int initialSwitchSerial);
    void SetParabolicPose(float groundWorldX, float groundWorldY, float heightNorm, float widthPx, float heightPx,
                          bool verticalOnly);
    void SetParabolicPoseNormalized(float groundNormX, float groundNormY, float heightNorm, float widthPx,
                                    float heightPx, bool verticalOnly);
    void SetStatueAlpha(float alpha01);
    void SetStatueActive(bool active);
    void SetActiveSchool(MagicSchool school, const SpriteRegistrySO* registry, int switchSerial);
    void TriggerImpactSplash(const SpriteRegistrySO* registry, std::function<void()> onComplete);

    void ConfigureAnimatedMain(const SpriteRegistrySO* registry, std::string_view key);
    void ConfigureShadow(const SpriteRegistrySO* registry, std::string_view key, bool visible);
    void SetOverlayVisible(bool visible);
    void ConfigureHazardLight(engine::Color color, float radius, float intensity, bool enabled);
    void HideMainRenderer();
    void PlayOverlaySheet(const SpriteRegistrySO* registry, std::string_view key, SpriteSheetPlayMode mode,
                          std::function<void()> onComplete);

    void StepAnimationTick() override;
    void UpdateSortingOrder(float worldY) override;
    void ResetForPool() override;
    void LayoutChildVisuals() override;

protected:
    void SetUpWhenCreated() override;

private:
    MagicSchool _activeSchool = MagicSchool::Fire;
    int _appliedSwitchSerial = 0;
    bool _playingSplash = false;
    engine::Ref<engine::Light2D> _hazardLight;
    float _switchPulse = 0.f;
    float _altarSpinDeg = 0.f;
    float _statueAlpha = 0.f;
    std::function<void()> _splashCallback;
};

}  // namespace gv
