/*
 * Checks a gravity well in which two circling attractors pull up to five orbs that are kept within
 * a fixed radius. The first cases call the static rules on plain values; the rest build the
 * component, run Initialize and then advance it by StepTick. Each tick moves the orbs and both
 * attractors and also times the lightning spark. The visible orb count sets which orb renderers
 * are on, how large the anchor light is and whether sparks light up at all. Orb motion and start
 * delays cover all five orbs, shown or not.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/OrbGravityWellVFX.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {
namespace {

using Well = OrbGravityWellVFX;
using engine::Vec2;

// Totals are limited to 0 through 10 before the split, five a side: 12 becomes 10 and gives 5 and
// 5, -1 becomes 0, and 7 gives 4 and 3.
TEST(OrbWellRulesTest, SplitPlayerOrbsPutsTheOddOrbOnTheLeft) {
    struct Case {
        int total, left, right;
    };
    for (const Case& c : {Case{7, 4, 3}, Case{12, 5, 5}, Case{-1, 0, 0}, Case{1, 1, 0}, Case{10, 5, 5}, Case{0, 0, 0}}) {
        // Preset to a value no case expects, so an output left unwritten shows up even where the
        // answer is 0.
        int left = -9, right = -9;
        Well::SplitPlayerOrbs(c.total, left, right);
        EXPECT_EQ(left, c.left) << c.total;
        EXPECT_EQ(right, c.right) << c.total;
    }
}

TEST(OrbWellRulesTest, AnOrbFlyingOutIsPutBackOnTheOrbitWithLessSpeed) {
    const Vec2 centre{43.2f, 92.f};
    Vec2 pos = centre;
    // The step has length 40 in direction (0.6, 0.8), past the limit of 22.5, so the orb lands at
    // offset (13.5, 18). Its velocity keeps that direction and is only scaled by 0.82, to (19.68,
    // 26.24).
    Vec2 vel{24.f, 32.f};  // would end 40 px from the centre
    Well::MoveOrb(pos, vel, centre);
    const Vec2 off = pos - centre;
    EXPECT_NEAR(off.Length(), 22.5f, 1e-4f);
    EXPECT_NEAR(off.x, 22.5f * 0.6f, 1e-4f);
    EXPECT_NEAR(off.y, 22.5f * 0.8f, 1e-4f);
    EXPECT_NEAR(vel.x, 24.f * 0.82f, 1e-5f);
    EXPECT_NEAR(vel.y, 32.f * 0.82f, 1e-5f);

    // Ending 6 from the centre is within the limit, so neither the position correction nor the
    // 0.82 damping may apply.
    Vec2 inside = centre + Vec2{5.f, 0.f};
    Vec2 slow{1.f, 0.f};
    Well::MoveOrb(inside, slow, centre);
    EXPECT_EQ(slow, Vec2(1.f, 0.f));
    EXPECT_NEAR(inside.x, centre.x + 6.f, 1e-5f);
}

// The pull is 400 / max(r^2, 1000). At r = 10 the square is 100, so the floor gives 0.4; at r = 50
// it is 2500 and gives 0.16. The expected values place the attractor at the centre although TempRx
// reads 0.216 afterwards, so the pull must use the position from before this call's growth.
TEST(OrbWellRulesTest, AttractorPullFollowsTheSoftenedInverseSquare) {
    GravityWellState well;
    Well::PrepareWell(well, {0.f, 0.f}, 0.0);
    std::array<Vec2, 5> pos{Vec2{10.f, 0.f}, Vec2{0.f, 50.f}, Vec2{}, Vec2{}, Vec2{}};
    std::array<Vec2, 5> vel{};
    // One call lowers a waiting orb's delay by one. This matters for timing, because the component
    // makes such a call for each of its two attractors on every tick.
    std::array<int, 5> delay{0, 0, 0, 3, 0};
    Well::UpdateAttractor(well, pos, vel, delay);
    EXPECT_NEAR(vel[0].x, -400.f / 1000.f, 1e-6f);  // inside the softening: 400 / 1000
    EXPECT_NEAR(vel[1].y, -400.f / 2500.f, 1e-6f);  // outside: 400 / r^2
    EXPECT_EQ(vel[2], Vec2());                      // on the attractor: skipped
    EXPECT_EQ(delay[3], 2);
    EXPECT_NEAR(well.AngleRad, Well::AngularStepRad, 1e-12);
    EXPECT_FLOAT_EQ(well.TempRx, 0.216f);
}

class OrbWellTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        // Fixes the random draws of the well, such as the spark rotation, so that runs repeat.
        engine::Random::InitState(3);
        go = engine::GameObject::Create("OrbWell");
        well = go->AddComponent<Well>();
        well->SetAutoStep(false);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    engine::GameObject* go = nullptr;
    Well* well = nullptr;
};

TEST_F(OrbWellTest, InitializePlacesTheWellAttractorsAndOrbs) {
    well->Initialize(true, 3);
    EXPECT_EQ(well->Center(), Vec2(436.8f, 92.f));
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().x, 436.8f);
    EXPECT_EQ(well->VisibleOrbs(), 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR((well->OrbPosition(i) - well->Center()).Length(), 17.55f, 1e-4f);
        // Delays run 0, 12, 24, 36, 48, and hidden orbs get theirs too, so an orb shown later is
        // already in its place in the sequence.
        EXPECT_EQ(well->OrbStartDelay(i), 12 * i);
        EXPECT_EQ(well->orbRenderers[static_cast<size_t>(i)]->Enabled(), i < 3);
    }
    EXPECT_NEAR(well->Attractor(1).AngleRad, 3.14159265358979, 1e-9);
    EXPECT_FLOAT_EQ(well->Attractor(0).TempRx, 0.f);

    well->Initialize(false, 0);
    EXPECT_EQ(well->Center(), Vec2(43.2f, 92.f));
    // The custom centre takes priority over the side passed to Initialize, and it is read there,
    // so it has to be set before the call.
    well->useCustomCenter = true;
    well->customCenterOverride = {100.f, 200.f};
    well->Initialize(false, 0);
    EXPECT_EQ(well->Center(), Vec2(100.f, 200.f));
}

TEST_F(OrbWellTest, OrbsArePulledOnlyOnceTheirDelayRanOutAndStayInOrbit) {
    well->Initialize(false, 5);
    well->StepTick();
    EXPECT_NE(well->OrbVelocity(0), Vec2());  // orb 0 is pulled on the first tick
    // Orb 4 starts with a delay of 48, and two attractors take off 2 per tick, so it reaches 0 at
    // the end of tick 24. The call that brings it to 0 does not pull yet, hence the first velocity
    // on tick 25.
    for (int tick = 2; tick <= 24; ++tick) well->StepTick();
    EXPECT_EQ(well->OrbVelocity(4), Vec2());
    EXPECT_EQ(well->OrbStartDelay(4), 0);
    well->StepTick();  // the 25th tick
    EXPECT_NE(well->OrbVelocity(4), Vec2());

    for (int tick = 26; tick <= 600; ++tick) {
        well->StepTick();
        for (int i = 0; i < 5; ++i) ASSERT_LE((well->OrbPosition(i) - well->Center()).Length(), 22.5f + 1e-3f);
        // The two attractors circle in opposite phase.
        const auto& a = well->Attractor(0);
        const auto& b = well->Attractor(1);
        // Equal radii and angles half a turn apart cancel around the centre, so the two positions
        // add up to twice the centre. A difference in growth or angular step between the
        // attractors would break this.
        ASSERT_NEAR(a.X + b.X, 2.f * well->Center().x, 1e-3f);
        ASSERT_NEAR(a.Y + b.Y, 2.f * well->Center().y, 1e-3f);
    }
    // 12.96 / 0.216 is 60 growth steps. Repeated float addition may stop just under or just over
    // the limit, so a deviation of about one step is allowed.
    EXPECT_NEAR(well->Attractor(0).TempRx, 12.96f, 0.22f);  // grown to full size and stopped
    EXPECT_LT(well->Attractor(0).TempRx, 12.96f + 0.216f);
    // Orbs move: they are not all where they started.
    EXPECT_GT((well->orbRenderers[2]->GetTransform()->Position().XY() - well->Center()).Length(), 0.f);
    EXPECT_EQ(well->orbRenderers[2]->GetTransform()->Position().XY(), well->OrbPosition(2));
}

TEST_F(OrbWellTest, VisibleOrbsDriveTheAnchorLightAndSparksComeEvery61Ticks) {
    CombatLightingManager* lights = CombatLightingManager::EnsureInScene(nullptr);
    // The lights advance only through the StepSimulation call in the loop below, which keeps them
    // in step with the well's ticks.
    lights->SetExternalSimulationStepping(true);
    well->Initialize(false, 0);
    EXPECT_EQ(well->AnchorLightHandle(), -1);
    well->SetVisibleOrbs(7);
    EXPECT_EQ(well->VisibleOrbs(), 5);
    int slot = -1;
    ASSERT_TRUE(lights->TryResolveHandle(well->AnchorLightHandle(), slot));
    EXPECT_FLOAT_EQ(lights->Slot(slot).Light->pointLightOuterRadius, 78.f);
    EXPECT_FLOAT_EQ(lights->Slot(slot).Light->intensity, 0.52f);
    EXPECT_FLOAT_EQ(lights->Slot(slot).PulseAmplitude, 0.12f);
    well->SetVisibleOrbs(2);
    // The radius is 54 + 24 * visible / 5, so 5 orbs give 78 and 2 give 63.6. The slot is not
    // resolved again, which also shows that the same light is updated in place.
    EXPECT_FLOAT_EQ(lights->Slot(slot).Light->pointLightOuterRadius, 54.f + 24.f * 0.4f);

    // Lightning: a spark light on the first tick and every 61 ticks after.
    std::vector<int> sparkTicks;
    for (int tick = 1; tick <= 130; ++tick) {
        const int before = lights->GetActivePointLightCount();
        well->StepTick();
        // Compared before the lights are stepped, so one expiring in the same tick cannot hide a
        // newly added spark.
        if (lights->GetActivePointLightCount() > before) sparkTicks.push_back(tick);
        lights->StepSimulation(1.f / 60.f);
    }
    EXPECT_EQ(sparkTicks, (std::vector<int>{1, 62, 123}));

    well->SetVisibleOrbs(0);
    EXPECT_EQ(well->AnchorLightHandle(), -1);
    EXPECT_FALSE(lights->TryResolveHandle(well->AnchorLightHandle(), slot));
    for (auto& orb : well->orbRenderers) EXPECT_FALSE(orb->Enabled());
    const int count = lights->GetActivePointLightCount();
    // 61 ticks span a full spark interval, so a spark falls due somewhere in this loop whatever
    // the timer's current position.
    for (int tick = 0; tick < 61; ++tick) well->StepTick();
    EXPECT_EQ(lights->GetActivePointLightCount(), count);  // no spark light without orbs
}

TEST_F(OrbWellTest, RendererFittingAndTheLightningClip) {
    auto ring = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(152, 100));
    auto orb = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(37, 37));
    auto lightningTexture = std::make_shared<engine::Texture>(38, 38);
    // Sprites, frames and the animator are assigned before Initialize, which fits the scales and
    // sets colour and sorting order.
    well->orbBackgroundSprite = ring;
    well->orbParticleSprite = orb;
    for (int i = 0; i < 4; ++i) well->orbLightningFrames.push_back(engine::Sprite::FromTexture(lightningTexture));
    engine::GameObject* sparkGo = engine::GameObject::Create("Lightning", go);
    sparkGo->AddComponent<engine::SpriteRenderer>();
    well->lightningSparkAnimator = sparkGo->AddComponent<SpriteSheetAnimator>();
    well->Initialize(false, 1);

    engine::SpriteRenderer* ringRenderer = well->backgroundRingRenderer.Get();
    EXPECT_EQ(ringRenderer->sprite, ring);
    // Scale is derived from texture size: 152 * 0.5 for the ring and 38 * 2 for the lightning both
    // come to 76, while the 37 wide orb is drawn at 18.5.
    EXPECT_FLOAT_EQ(ringRenderer->GetTransform()->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(ringRenderer->color.a, 0.86f);
    EXPECT_EQ(ringRenderer->sortingOrder, 2);
    EXPECT_FLOAT_EQ(well->orbRenderers[0]->GetTransform()->LocalScale().x, 0.5f);
    EXPECT_EQ(well->orbRenderers[0]->sortingOrder, 3);

    well->StepTick();
    SpriteSheetAnimator* spark = well->lightningSparkAnimator.Get();
    EXPECT_TRUE(spark->IsPlaying());
    EXPECT_EQ(spark->PlayMode(), SpriteSheetPlayMode::OnceWithCallback);
    EXPECT_FALSE(spark->autoStepEachFrame);  // stepped with the well
    EXPECT_FLOAT_EQ(sparkGo->GetTransform()->LocalScale().x, 2.f);
    const float rotation = sparkGo->GetTransform()->LocalRotation();
    EXPECT_EQ(rotation, std::floor(rotation));
    EXPECT_GE(rotation, 0.f);
    EXPECT_LT(rotation, 360.f);
    EXPECT_EQ(sparkGo->GetComponent<engine::SpriteRenderer>()->sortingOrder, 5);
    // Tick 13 still lies well before the next spark at tick 62, which would restart the clip and
    // clear the finished state.
    for (int i = 0; i < 12; ++i) well->StepTick();  // 4 frames x 3 ticks
    EXPECT_TRUE(spark->IsFinished());
}

}  // namespace
}  // namespace gv
