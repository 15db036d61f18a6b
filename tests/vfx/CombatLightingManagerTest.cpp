/*
 * Checks the pool of 14 point lights and the global mood light that combat effects share. Callers
 * borrow a light through an integer handle: transient lights fade and free themselves, while
 * anchor lights stay until released. A handle joins a slot index to a generation, which lets the
 * manager reject handles from earlier lends of the same slot. The mood tests follow the global
 * light through biome presets, an elemental tint and a fire-rain override. Most tests drive time
 * with StepSimulation, and one covers stepping through Update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "vfx/CombatLightingManager.h"

namespace gv {
namespace {

using engine::Color;

class CombatLightingManagerTest : public ::testing::Test {
protected:
    // Both the engine and the manager's static state are reset before EnsureInScene, so each test
    // begins with its own registered manager. External stepping then leaves fades to the explicit
    // steps in the tests.
    void SetUp() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        manager = CombatLightingManager::EnsureInScene(nullptr);
        ASSERT_NE(manager, nullptr);
        manager->SetExternalSimulationStepping(true);
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }
    // The last argument is the inner radius as a fraction of the outer one: 0.25 x 100 = 25. The
    // result is a handle, or -1 when no slot can be lent.
    int Flash(float duration = 1.f, float intensity = 1.f) {
        return manager->AcquireLight({10, 10}, {1, 0.5f, 0}, 100.f, intensity, duration, 0.25f);
    }
    CombatLightingManager* manager = nullptr;
};

TEST_F(CombatLightingManagerTest, OneManagerWithAGlobalLightAndFourteenPooledLights) {
    EXPECT_EQ(CombatLightingManager::Active(), manager);
    EXPECT_EQ(CombatLightingManager::EnsureInScene(nullptr), manager);
    EXPECT_EQ(manager->GetGameObject()->Name(), "CombatLightingManager");
    ASSERT_NE(manager->GlobalLight(), nullptr);
    EXPECT_EQ(manager->GlobalLight()->lightType, engine::Light2D::LightType::Global);
    EXPECT_NE(manager->GetGameObject()->FindChild("PooledPointLight2D_00"), nullptr);
    EXPECT_NE(manager->GetGameObject()->FindChild("PooledPointLight2D_13"), nullptr);
    EXPECT_EQ(manager->GetGameObject()->FindChild("PooledPointLight2D_14"), nullptr);
    EXPECT_FALSE(manager->Slot(0).Light->Enabled());
    EXPECT_FLOAT_EQ(manager->Slot(0).Light->falloffIntensity, 0.62f);

    // A second manager does not replace the first; destroying the first unregisters it.
    auto* second = engine::GameObject::Create("Second")->AddComponent<CombatLightingManager>();
    EXPECT_EQ(CombatLightingManager::Active(), manager);
    // OnDestroy is called directly, so the object itself still exists and the pointer can be used
    // below. An unregistered manager lends nothing and answers -1.
    manager->OnDestroy();
    EXPECT_EQ(CombatLightingManager::Active(), nullptr);
    EXPECT_EQ(manager->AcquireLight({0, 0}, Color::White(), 10, 1, 1, 0.25f), -1);
    CombatLightingManager* replacement = CombatLightingManager::EnsureInScene(nullptr);
    ASSERT_NE(replacement, nullptr);
    // The check asks only for a manager other than the destroyed one; it does not say whether the
    // second is adopted or a new one is made.
    EXPECT_NE(replacement, manager);
    EXPECT_EQ(CombatLightingManager::Active(), replacement);
    (void)second;
}

TEST_F(CombatLightingManagerTest, TransientLightsFadeQuadraticallyAndRelease) {
    const int handle = Flash(1.f, 2.f);
    ASSERT_GE(handle, 0);
    int slot = -1;
    ASSERT_TRUE(manager->TryResolveHandle(handle, slot));
    engine::Light2D* light = manager->Slot(slot).Light.Get();
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 100.f);
    EXPECT_FLOAT_EQ(light->pointLightInnerRadius, 25.f);
    EXPECT_EQ(light->color, Color(1, 0.5f, 0, 1));
    manager->StepSimulation(0.25f);
    // The fade is the square of the remaining life: 2 x (1 - 0.25)^2 = 1.125.
    EXPECT_NEAR(light->intensity, 1.125f, 1e-5f);
    manager->StepSimulation(0.5f);
    // At 0.75 s of 1 s the handle still resolves. It goes stale on the step that brings the age up
    // to the full duration.
    EXPECT_TRUE(manager->TryResolveHandle(handle, slot));
    manager->StepSimulation(0.25f);  // age reaches 1 s
    EXPECT_FALSE(manager->TryResolveHandle(handle, slot));
    EXPECT_FALSE(light->Enabled());
    EXPECT_EQ(manager->GetActivePointLightCount(), 0);

    const int quick = Flash(0.f, 0.f);  // 0.03 s at 0.01
    ASSERT_TRUE(manager->TryResolveHandle(quick, slot));
    EXPECT_FLOAT_EQ(manager->Slot(slot).Duration, 0.03f);
    EXPECT_FLOAT_EQ(manager->Slot(slot).Light->intensity, 0.01f);
}

TEST_F(CombatLightingManagerTest, FifteenthTransientStealsTheOldestAndAnchorsAreNeverStolen) {
    int handles[14];
    for (int i = 0; i < 14; ++i) {
        handles[i] = Flash();
        // The small step after each flash gives every light a different age, so there is one clear
        // oldest. The first is only 0.14 s old at the end, far from its 1 s expiry, so its slot
        // can be had only by stealing.
        manager->StepSimulation(0.01f);
    }
    const int fifteenth = Flash();
    int slot = -1;
    ASSERT_TRUE(manager->TryResolveHandle(fifteenth, slot));
    // The low byte of a handle is its slot index. The thief gets the same slot under a new
    // generation, which makes the first handle stale.
    EXPECT_EQ(slot, handles[0] & 0xFF);
    EXPECT_FALSE(manager->TryResolveHandle(handles[0], slot));
    EXPECT_TRUE(manager->TryResolveHandle(handles[1], slot));

    manager->ReleaseAllLights();
    EXPECT_EQ(manager->GetActivePointLightCount(), 0);
    // Anchors fill all 14 slots. After that, transient and anchor requests alike fail with -1,
    // because an anchor is not given up for a newcomer.
    for (int i = 0; i < 14; ++i) EXPECT_GE(manager->AcquireAnchorLight({0, 0}, Color::White(), 50, 1, 0, 0), 0);
    EXPECT_EQ(Flash(), -1);
    EXPECT_EQ(manager->AcquireAnchorLight({0, 0}, Color::White(), 50, 1, 0, 0), -1);
}

TEST_F(CombatLightingManagerTest, AnchorHandlesUpdateReleaseAndGoStale) {
    const int handle = manager->AcquireAnchorLight({40, 50}, {2, 1, 0.5f}, 4.f, 0.6f, 0.9f, 3.f);
    int slot = -1;
    ASSERT_TRUE(manager->TryResolveHandle(handle, slot));
    // This reference follows the slot and not the lend, so the same light can still be inspected
    // after its release and after a stale update.
    const PointLightSlot& s = manager->Slot(slot);
    EXPECT_TRUE(s.IsAnchor);
    // The stored pulse amplitude is capped at 0.5, which later limits the swing of the intensity.
    EXPECT_FLOAT_EQ(s.PulseAmplitude, 0.5f);
    EXPECT_FLOAT_EQ(s.Light->pointLightOuterRadius, 8.f);  // radius floor
    EXPECT_EQ(s.Light->color, Color(1, 1, 0.5f, 1));       // channels clamped, alpha 1

    manager->UpdateAnchorLight(handle, {70, 80}, {0, 1, 0}, 120.f, 0.8f);
    EXPECT_FLOAT_EQ(s.Light->pointLightOuterRadius, 120.f);
    // An anchor's inner radius is 0.28 of the outer one, here 33.6, and it is recomputed on
    // update.
    EXPECT_NEAR(s.Light->pointLightInnerRadius, 120.f * 0.28f, 1e-4f);
    EXPECT_FLOAT_EQ(s.Light->GetTransform()->Position().x, 70.f);
    manager->StepSimulation(0.5f);  // the pulse moves the intensity within +-50 %
    // An intensity of 0.8 with amplitude 0.5 swings between 0.8 x 0.5 = 0.4 and 0.8 x 1.5 = 1.2.
    EXPECT_GE(s.Light->intensity, 0.4f - 1e-5f);
    EXPECT_LE(s.Light->intensity, 1.2f + 1e-5f);

    manager->ReleaseAnchorLight(handle);
    // Releasing the same handle twice has no further effect, so owners need not track whether they
    // have already let go.
    manager->ReleaseAnchorLight(handle);
    EXPECT_FALSE(manager->TryResolveHandle(handle, slot));
    manager->UpdateAnchorLight(handle, {1, 1}, {1, 1, 1}, 300.f, 1.f);
    EXPECT_FALSE(s.Light->Enabled());
    // The stale update asked for 300; the radius is still 120, so the call did not reach the
    // light.
    EXPECT_FLOAT_EQ(s.Light->pointLightOuterRadius, 120.f);
    const int again = Flash();
    EXPECT_EQ(again & 0xFF, handle & 0xFF);  // same slot, later generation
    EXPECT_NE(again, handle);
    EXPECT_FALSE(manager->TryResolveHandle(-1, slot));
    // Valid slots run from 0 to 13, so a handle that names slot 14 is refused before any slot is
    // read.
    EXPECT_FALSE(manager->TryResolveHandle((5 << 8) | 14, slot));
}

TEST_F(CombatLightingManagerTest, StaleHandlesNeverTouchASlotLentAgainOverManyCycles) {
    // Every effect shares the pool: an owner that keeps an old handle must not move or drop a newer lend.
    std::vector<int> stale;
    for (int cycle = 0; cycle < 500; ++cycle) {
        const int anchor = manager->AcquireAnchorLight({1, 1}, {1, 1, 1}, 40.f, 1.f, 0, 0);
        const int flash = Flash(0.05f, 1.f);
        ASSERT_GE(anchor, 0);
        ASSERT_GE(flash, 0);
        // The anchor is freed by hand and the flash by time: a step of 0.06 s outlasts its 0.05 s.
        // Both slots are free again when the next cycle starts.
        manager->ReleaseAnchorLight(anchor);
        manager->StepSimulation(0.06f);  // the flash fades out and frees its slot
        stale.push_back(anchor);
        stale.push_back(flash);
    }
    const int live = manager->AcquireAnchorLight({200, 300}, {0, 1, 0}, 90.f, 0.7f, 0, 0);
    int slot = -1;
    ASSERT_TRUE(manager->TryResolveHandle(live, slot));
    // Each of the 1000 old handles tries to resolve, move and release. The checks after the loop
    // show that the live lend kept its position, radius and intensity.
    for (int old : stale) {
        int ignored = -1;
        EXPECT_FALSE(manager->TryResolveHandle(old, ignored));
        manager->UpdateAnchorLight(old, {5, 5}, {1, 0, 0}, 10.f, 3.f);
        manager->ReleaseAnchorLight(old);
    }
    const PointLightSlot& s = manager->Slot(slot);
    EXPECT_TRUE(s.InUse);
    EXPECT_TRUE(s.Light->Enabled());
    EXPECT_FLOAT_EQ(s.Light->GetTransform()->Position().x, 200.f);
    EXPECT_FLOAT_EQ(s.Light->pointLightOuterRadius, 90.f);
    EXPECT_FLOAT_EQ(s.Light->intensity, 0.7f);
    EXPECT_EQ(manager->GetActivePointLightCount(), 1);
}

TEST(CombatLightingHandleTest, HandlesStayPositiveAcrossTheGenerationWrap) {
    // The generation sits above the low 8 bits: slot 3 in generation 1 encodes as 256 + 3 = 259.
    EXPECT_EQ(CombatLightingManager::EncodeHandle(3, 1), (1 << 8) | 3);
    const int top = CombatLightingManager::EncodeHandle(13, CombatLightingManager::MaxGeneration);
    EXPECT_GT(top, 0);
    // The largest generation must survive the round trip and still leave the sign bit clear,
    // because a negative handle means that no light was lent.
    EXPECT_EQ(static_cast<uint32_t>(top) >> 8, CombatLightingManager::MaxGeneration);
    // A generation beyond the maximum must not turn the handle negative either.
    EXPECT_GE(CombatLightingManager::EncodeHandle(13, 0xFFFFFFFFu), 0);
}

TEST(CombatLightingMoodTest, MoodFromLevelIdPrefixes) {
    struct Case {
        const char* id;
        BiomeMood mood;
    };
    // Matching ignores case, as "CH_F_2" and "V_2" show. An empty id and an unknown trial letter
    // such as "ch_x" both fall back to Act1Emerald.
    const Case cases[] = {{"", BiomeMood::Act1Emerald},   {"h_1", BiomeMood::Act1Emerald},
                          {"CH_F_2", BiomeMood::TrialFire}, {"ch_i_1", BiomeMood::TrialIce},
                          {"ch_d_3", BiomeMood::TrialSpirit}, {"ch_u", BiomeMood::TrialChaos},
                          {"a_4", BiomeMood::Act2Aurelia}, {"V_2", BiomeMood::Act3Caldera},
                          {"ch_x", BiomeMood::Act1Emerald}};
    for (const Case& c : cases) EXPECT_EQ(CombatLightingManager::ResolveMoodFromLevelId(c.id), c.mood) << c.id;
    Color color;
    float intensity = 0.f;
    // The value 9 is cast in on purpose: the call must still fill both outputs.
    CombatLightingManager::GetMoodPreset(static_cast<BiomeMood>(9), color, intensity);
    EXPECT_EQ(color, Color(0.96f, 0.99f, 0.88f, 1.f));
    EXPECT_FLOAT_EQ(intensity, 0.9f);
    CombatLightingManager::GetMoodPreset(BiomeMood::TrialIce, color, intensity);
    EXPECT_FLOAT_EQ(color.g, 241.f / 255.f);
    EXPECT_FLOAT_EQ(intensity, 0.84f);
}

TEST_F(CombatLightingManagerTest, MoodBlendsElementalTintAndFireRain) {
    // The second argument applies the mood at once, so the intensity can be checked without a
    // step.
    manager->ApplyBiomeMoodForLevelId("a_3", true);
    engine::Light2D* global = manager->GlobalLight();
    EXPECT_EQ(manager->CurrentMood(), BiomeMood::Act2Aurelia);
    EXPECT_FLOAT_EQ(global->intensity, 0.9f);
    manager->ApplyElementalConvergenceTint(true, true);
    // The tint moves red 28 % of the way from 1 to 0.84: 1 - 0.16 x 0.28 = 0.9552.
    EXPECT_NEAR(global->color.r, 1.f + (0.84f - 1.f) * 0.28f, 1e-5f);
    EXPECT_NEAR(global->intensity, 0.94f, 1e-5f);
    manager->ApplyElementalConvergenceTint(false, true);  // nothing for a normal battle
    EXPECT_NEAR(global->intensity, 0.94f, 1e-5f);

    manager->ApplyBiomeMood(BiomeMood::TrialIce, false);  // blends over time
    EXPECT_NEAR(global->intensity, 0.94f, 1e-5f);
    manager->StepSimulation(1.f / 60.f);
    // The intensity moves at 1.5 per second, so one step takes 0.025 off and leaves 0.915. Without
    // that step the old value stays.
    EXPECT_NEAR(global->intensity, 0.94f - 1.5f / 60.f, 1e-5f);

    manager->SetFireRainOverrideWeight(1.f, false);
    int ticks = 0;
    while (manager->CurrentFireRainWeight() < 1.f && ticks < 100) {
        manager->StepSimulation(1.f / 60.f);
        ++ticks;
    }
    // 21 ticks are 0.35 s. One extra tick is allowed because adding 1/60 in floats may fall just
    // short of 1.
    EXPECT_GE(ticks, 21);
    EXPECT_LE(ticks, 22);
    // At full weight the override replaces the mood colour and intensity completely.
    EXPECT_NEAR(global->intensity, 1.15f, 1e-5f);
    EXPECT_NEAR(global->color.g, 0.36f, 1e-5f);
    EXPECT_NEAR(global->color.b, 0.28f, 1e-5f);
    // A negative weight is clamped to 0, and the second argument skips the blend.
    manager->SetFireRainOverrideWeight(-2.f, true);
    EXPECT_FLOAT_EQ(manager->CurrentFireRainWeight(), 0.f);

    // A zero duration must not divide by zero or jump at once; it is treated as about 0.05 s,
    // which is three ticks.
    manager->fireRainBlendDurationSeconds = 0.f;
    manager->SetFireRainOverrideWeight(1.f, false);
    ticks = 0;
    while (manager->CurrentFireRainWeight() < 1.f && ticks < 100) {
        manager->StepSimulation(1.f / 60.f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 3);  // about 0.05 s
}

TEST_F(CombatLightingManagerTest, SelfSteppingFollowsFrameTimeUnlessExternalOrPaused) {
    const int handle = Flash(0.05f);
    manager->SetExternalSimulationStepping(false);
    manager->SetPaused(true);
    // A frame of 0.1 s is longer than the 0.05 s flash, so any Update that really steps must
    // expire it. The paused one leaves it alive, and the next one ends it.
    engine::Time::BeginFrame(0.1);
    manager->Update();
    int slot = -1;
    EXPECT_TRUE(manager->TryResolveHandle(handle, slot));
    manager->SetPaused(false);
    manager->Update();
    EXPECT_FALSE(manager->TryResolveHandle(handle, slot));
}

}  // namespace
}  // namespace gv
