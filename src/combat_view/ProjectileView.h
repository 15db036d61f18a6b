#pragma once
// The view of one flying projectile: a sprite chosen by its visual kind that flies flat over the
// field or along an arc lifted above a ground shadow, may appear at a weapon's muzzle and glide
// onto the simulated path, and, for whisp shots, drags a short glowing beam behind it.
#include <array>
#include <string_view>

#include "combat_view/EntityViewBase.h"
#include "combat_view/ProjectileKind.h"

namespace engine {
class LineRenderer;
}

namespace gv {

class ProjectileView : public EntityViewBase {
public:
    static constexpr float IsoProjectionFactor = 0.7071068f;

    ProjectileKind projectileKind = ProjectileKind::Fireball;
    int animFrameTicks = 2;
    bool showGroundShadow = false;
    float shadowScaleFactor = 0.75f;

    ProjectileKind Kind() const { return projectileKind; }
    float CurrentHeightNorm() const { return _currentHeightNorm; }
    engine::LineRenderer* WhispTrail() const;
    int WhispTrailCount() const { return _whispTrailCount; }
    engine::Vec2 LaunchVisualOffset() const { return _launchVisualOffsetWorld; }

    static std::string_view GetSpriteKey(ProjectileKind kind);
    static bool UsesGroundShadow(ProjectileKind kind);
    // Share of the muzzle offset still drawn with `ticksLeft` of `durationTicks` blend ticks.
    static float MuzzleBlendFactor(int ticksLeft, int durationTicks);
    static float DepthScale(float heightNorm);
    static engine::Vec2 ParabolicLift(float heightNorm, bool verticalOnly);
    static float ParabolicShadowAlpha(float heightNorm);

    void ConfigureProjectile(const SpriteRegistrySO* registry, ProjectileKind kind, float widthPx, float heightPx,
                             int frameTicks, bool forceShadow);
    void SetLaunchMuzzleOffset(engine::Vec2 worldOffsetPx, int blendTicks);
    void SetPlanarPose(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg);
    void SetParabolicPose(float groundWorldX, float groundWorldY, float heightNorm, float widthPx, float heightPx,
                          float rotationDeg, bool verticalOnly);
    void SetParabolicPoseNormalized(float groundNormX, float groundNormY, float heightNorm, float widthPx,
                                    float heightPx, float rotationDeg, bool verticalOnly);
    void ConfigureWhispTrail(bool active);
    void UpdateWhispTrailSample(float worldX, float worldY, float rotationDeg);

    void StepAnimationTick() override;
    void ResetForPool() override;

protected:
    void SetUpWhenCreated() override;

private:
    static constexpr int WhispTrailCapacity = 7;

    void PoseShadow(float alpha);
    void HandTrailToRenderer();

    float _currentHeightNorm = 0.f;
    engine::Vec2 _launchVisualOffsetWorld{0.f, 0.f};
    int _muzzleBlendTicks = 0;
    int _muzzleBlendDurationTicks = 18;
    engine::Ref<engine::LineRenderer> _whispTrailRenderer;
    std::array<engine::Vec3, WhispTrailCapacity> _whispTrailPoints{};
    int _whispTrailCount = 0;
};

}  // namespace gv
