/*
 * Checks the red tint that lies over the scene while fire rain burns. Overlapping rains are
 * counted, and the blend weight rises while the count is above zero and falls once it is back at
 * zero. With a lighting manager the weight comes from its simulation, and the tint follows in
 * Update with a weaker overlay. Without one, the tint blends its own light from the frame time and
 * uses the full overlay alpha.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/FireRainLightTintVFX.h"

namespace gv {
namespace {

// One step at 60 ticks a second; the blend time of about 0.35 s is then 0.35 x 60 = 21 ticks.
constexpr float kTick = 1.f / 60.f;

class FireRainTintTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    FireRainLightTintVFX* MakeTint() {
        return engine::GameObject::Create("FireRainLight")->AddComponent<FireRainLightTintVFX>();
    }
    // The overlay mesh is made on first need, so this may be called only once the tint has been
    // visible.
    static float QuadAlpha(const FireRainLightTintVFX* tint) { return tint->OverlayMesh()->Colors()[0].a; }
    // One battle tick: the manager steps, then the tint follows on the frame.
    static void Tick(CombatLightingManager* lighting, FireRainLightTintVFX* tint) {
        // The order matters: if the tint went first, it would show the weight of the tick before.
        lighting->StepSimulation(kTick);
        tint->Update();
    }
};

TEST(FireRainTintNumbersTest, OverlayAlphaCapTable) {
    struct Case { float weight, maxAlpha; bool lighting; float alpha; };
    // With lighting the maximum alpha is capped at 0.14 before the weight is applied: 0.5 x 0.14 =
    // 0.07, while a maximum of 0.1 stays as it is and gives 0.05. Without lighting the limit is 1,
    // so 3 becomes 1.
    const Case cases[] = {{1.f, 0.24f, true, 0.14f}, {1.f, 0.24f, false, 0.24f}, {0.5f, 0.24f, true, 0.07f},
                          {0.5f, 0.1f, true, 0.05f}, {0.f, 0.24f, false, 0.f},    {1.f, 3.f, false, 1.f}};
    for (const Case& c : cases)
        EXPECT_NEAR(FireRainLightTintVFX::OverlayAlphaFor(c.weight, c.maxAlpha, c.lighting), c.alpha, 1e-6f)
            << c.weight << " " << c.maxAlpha << " " << c.lighting;
}

TEST_F(FireRainTintTest, WithAManagerTheWeightRisesInAbout0_35sAndOverlappingRainsHoldIt) {
    CombatLightingManager* lighting = CombatLightingManager::EnsureInScene(nullptr);
    // The test steps the manager itself; a second source of steps would make the tick counts
    // wrong.
    lighting->SetExternalSimulationStepping(true);
    FireRainLightTintVFX* tint = MakeTint();
    tint->ResetImmediate();
    EXPECT_EQ(tint->OverlayRenderer(), nullptr);  // made only on first need

    // Two starts stand for two overlapping rains, so two ends are needed before the tint fades.
    tint->SetFireRainActive(true);
    tint->SetFireRainActive(true);
    int ticks = 0;
    while (tint->CurrentBlendWeight() < 1.f && ticks < 100) {
        Tick(lighting, tint);
        ++ticks;
    }
    // Adding 1/60 again and again isn't exact, so the last bit of weight may need a 22nd tick.
    EXPECT_GE(ticks, 21);
    EXPECT_LE(ticks, 22);
    ASSERT_NE(tint->OverlayRenderer(), nullptr);
    EXPECT_TRUE(tint->OverlayRenderer()->Enabled());
    EXPECT_EQ(tint->OverlayRenderer()->GetGameObject()->Name(), "FireRainRedTintOverlay");
    EXPECT_NEAR(QuadAlpha(tint), 36.f / 255.f, 1e-6f);  // 0.14 x 255 = 35.7 -> 36
    EXPECT_NEAR(lighting->GlobalLight()->intensity, 1.15f, 1e-5f);

    tint->SetFireRainActive(false);  // one rain still burns
    // 30 ticks are more than a full fade takes, so a tint that dropped at the first end would be
    // at zero by now.
    for (int i = 0; i < 30; ++i) Tick(lighting, tint);
    EXPECT_FLOAT_EQ(tint->CurrentBlendWeight(), 1.f);

    tint->SetFireRainActive(false);
    ticks = 0;
    while (tint->CurrentBlendWeight() > 0.f && ticks < 100) {
        Tick(lighting, tint);
        ++ticks;
    }
    EXPECT_GE(ticks, 21);
    EXPECT_LE(ticks, 22);
    EXPECT_FALSE(tint->OverlayRenderer()->Enabled());

    // The count has to stop at zero. At -1 the next rain would merely bring it back to zero and
    // show no tint.
    tint->SetFireRainActive(false);  // unmatched end
    EXPECT_EQ(tint->ActiveFireRainCount(), 0);
}

TEST_F(FireRainTintTest, ResetDuringARainDropsEverythingAtOnce) {
    CombatLightingManager* lighting = CombatLightingManager::EnsureInScene(nullptr);
    lighting->SetExternalSimulationStepping(true);
    FireRainLightTintVFX* tint = MakeTint();
    tint->SetFireRainActive(true);
    // About halfway up, 10 of some 21 ticks, so the reset has both a weight and a visible overlay
    // to clear.
    for (int i = 0; i < 10; ++i) Tick(lighting, tint);
    ASSERT_GT(tint->CurrentBlendWeight(), 0.f);
    ASSERT_TRUE(tint->OverlayRenderer()->Enabled());
    tint->ResetImmediate();
    EXPECT_FALSE(tint->IsFireRainActive());
    EXPECT_FLOAT_EQ(tint->CurrentBlendWeight(), 0.f);
    // The manager's weight must be cleared as well, or the tint would pick it up again on its next
    // Update.
    EXPECT_FLOAT_EQ(lighting->CurrentFireRainWeight(), 0.f);
    EXPECT_FALSE(tint->OverlayRenderer()->Enabled());
}

TEST_F(FireRainTintTest, WithoutAManagerItBlendsItsOwnLightAndTheFullOverlay) {
    auto* go = engine::GameObject::Create("FireRainLight");
    // The light is added before the tint, which adopts the light on its own object as globalLight.
    auto* light = go->AddComponent<engine::Light2D>();
    auto* tint = go->AddComponent<FireRainLightTintVFX>();
    ASSERT_EQ(tint->globalLight.Get(), light);
    EXPECT_FLOAT_EQ(light->intensity, 1.f);
    tint->SetFireRainActive(true);
    int frames = 0;
    while (tint->CurrentBlendWeight() < 1.f && frames < 100) {
        // Sets the frame time that Update reads when there is no manager to supply the weight.
        engine::Time::BeginFrame(kTick);
        tint->Update();
        ++frames;
    }
    EXPECT_GE(frames, 21);
    EXPECT_LE(frames, 22);
    EXPECT_NEAR(light->intensity, 1.15f, 1e-5f);
    EXPECT_NEAR(light->color.g, 0.4f, 1e-5f);
    EXPECT_NEAR(QuadAlpha(tint), 61.f / 255.f, 1e-6f);  // 0.24 x 255 = 61.2 -> 61
    const auto& v = tint->OverlayMesh()->Vertices();
    // The quad reaches past a 480 by 800 area, by 120 at the left and right and by 240 at the
    // bottom and top.
    EXPECT_EQ(v[0], engine::Vec3(-120.f, -240.f, 0.f));
    EXPECT_EQ(v[3], engine::Vec3(600.f, 1040.f, 0.f));
}

}  // namespace
}  // namespace gv
