#pragma once
// One of the two orb wells beside the magic field: a glowing ring with up to five orbs that swirl
// around its centre, pulled by two invisible attractors circling in opposite phase, a lightning
// flicker about once a second and a soft light that grows with the number of orbs held.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace gv {

class SpriteSheetAnimator;

struct GravityWellState {
    float CenterX = 0.f, CenterY = 0.f;
    float X = 0.f, Y = 0.f;
    float TargetRx = 0.f, TargetRy = 0.f;
    float TempRx = 0.f, TempRy = 0.f;
    float Drx = 0.f, Dry = 0.f;
    double AngleRad = 0.0;
    float Direction = 1.f;
};

class OrbGravityWellVFX : public engine::Component {
public:
    static constexpr int MaxOrbsPerWell = 5;
    static constexpr float LeftWellX = 43.2f;
    static constexpr float RightWellX = 436.8f;
    static constexpr float WellY = 92.f;
    static constexpr float Radius = 43.2f;
    static constexpr float BgSize = 76.f;
    static constexpr float OrbSize = 18.5f;
    static constexpr float MaxOrbOrbitRadiusPx = 22.5f;
    static constexpr float BgAlpha = 0.86f;
    static constexpr double AngularStepRad = 0.03490658476948738;
    static constexpr float GravityPower = 400.f;
    static constexpr float EpsilonSq = 1000.f;
    static constexpr int SparkIntervalTicks = 60;

    // Settings (template values).
    bool isRightWell = false;
    engine::Vec2 customCenterOverride{};
    bool useCustomCenter = false;
    engine::Ref<engine::SpriteRenderer> backgroundRingRenderer;
    std::array<engine::Ref<engine::SpriteRenderer>, MaxOrbsPerWell> orbRenderers;
    engine::Ref<SpriteSheetAnimator> lightningSparkAnimator;
    std::shared_ptr<engine::Sprite> orbBackgroundSprite;
    std::shared_ptr<engine::Sprite> orbParticleSprite;
    std::vector<std::shared_ptr<engine::Sprite>> orbLightningFrames;
    std::string sortingLayerName = "Effects";
    int baseSortingOrder = 2;
    bool autoStepInFixedStep = true;

    static void SplitPlayerOrbs(int totalOrbs, int& leftOrbs, int& rightOrbs);
    static void PrepareWell(GravityWellState& well, engine::Vec2 center, double initialAngle);
    // One attractor update: pulls the orbs whose start delay ran out, then moves the attractor.
    static void UpdateAttractor(GravityWellState& well, std::array<engine::Vec2, MaxOrbsPerWell>& orbPositions,
                                std::array<engine::Vec2, MaxOrbsPerWell>& orbVelocities,
                                std::array<int, MaxOrbsPerWell>& startDelays);
    // Moves an orb by its velocity and keeps it inside the orbit radius.
    static void MoveOrb(engine::Vec2& position, engine::Vec2& velocity, engine::Vec2 center);
    // Fits a sprite's larger side to a diameter; 0 for a degenerate sprite.
    static float FitScale(const engine::Sprite* sprite, float diameter);

    void Initialize(bool rightSide, int visibleCount);
    void StepTick();
    void SetVisibleOrbs(int count);
    void SetAutoStep(bool enabled) { autoStepInFixedStep = enabled; }

    int VisibleOrbs() const { return _visibleOrbs; }
    engine::Vec2 Center() const { return _center; }
    const GravityWellState& Attractor(int index) const { return _attractors[static_cast<size_t>(index)]; }
    engine::Vec2 OrbPosition(int index) const { return _orbPos[static_cast<size_t>(index)]; }
    engine::Vec2 OrbVelocity(int index) const { return _orbVel[static_cast<size_t>(index)]; }
    int OrbStartDelay(int index) const { return _startDelay[static_cast<size_t>(index)]; }
    int SparkCountdown() const { return _sparkCountdown; }
    int AnchorLightHandle() const { return _anchorLightHandle; }
    // Test hook: set one orb's motion.
    void SetOrbMotion(int index, engine::Vec2 position, engine::Vec2 velocity);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void EnsureRenderers();
    void PrepareRenderers();
    void PlaceOrbs();
    void FireSpark();
    void UpdateAnchorLight();
    void ReturnAnchorLight();

    std::array<GravityWellState, 2> _attractors{};
    std::array<engine::Vec2, MaxOrbsPerWell> _orbPos{};
    std::array<engine::Vec2, MaxOrbsPerWell> _orbVel{};
    std::array<int, MaxOrbsPerWell> _startDelay{};
    int _visibleOrbs = 0;
    int _sparkCountdown = 0;
    engine::Vec2 _center{LeftWellX, WellY};
    int _anchorLightHandle = -1;
};

}  // namespace gv
