#pragma once
// The pooled view of a falling meteor (the fire ultimate's big one or a fire-rain stone): the
// sprite flies along the simulated arc while a shadow waits at the impact point, growing and
// darkening as the meteor comes down, so the player sees where it will land.
#include "combat_view/EntityViewBase.h"

namespace gv {

class MeteorView : public EntityViewBase {
public:
    static constexpr float InitialShadowDiameterPx = 40.f;
    static constexpr float ShadowGrowthPerTick = 1.03f;
    static constexpr float NominalFlightTicks = 30.f;

    // Set on the template.
    float minShadowAlpha = 0.28f;
    float maxShadowAlpha = 0.85f;

    // Shadow diameter and opacity at a height (clamped to 0..1; 1 at the top of the flight).
    static float ShadowDiameter(float heightNormalized01);
    static float ShadowAlpha(float heightNormalized01, float minAlpha, float maxAlpha);

    void ConfigureMeteor(const SpriteRegistrySO* registry, float widthPx, float heightPx);
    void SetMeteorPose(float meteorWorldX, float meteorWorldY, float impactWorldX, float impactWorldY,
                       float heightNormalized01, float widthPx, float heightPx, float rotationDeg);
    void SetMeteorPoseNormalized(float meteorX, float meteorY, float impactX, float impactY, float heightNormalized01,
                                 float widthPx, float heightPx, float rotationDeg);
    void UpdateSortingOrder(float worldY) override;
    void ResetForPool() override;

    float HeightNormalized01() const { return _heightNormalized01; }

protected:
    void SetUpWhenCreated() override;

private:
    float _heightNormalized01 = 1.f;
};

}  // namespace gv
