/*
 * Checks the camera side of the combat manager: trauma that decays into a shake offset, the on/off
 * preference, and the volume that carries the post-processing settings. The fixture gives the
 * manager a camera and its rest position; AddTrauma feeds the shake and UpdateTraumaShake advances
 * it by one frame. Pausing, switching off and destroying must each put the camera back on its rest
 * position. The preference is stored outside the manager, so the fixture clears it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Volume.h"
#include "services/AudioManager.h"
#include "vfx/CombatLightingManager.h"

namespace gv {
namespace {

constexpr float kFrame = 1.f / 60.f;

class CombatShakeTest : public ::testing::Test {
protected:
    // The preference is deleted before the manager is made, because a manager created while it is
    // off starts without shake. The position given to SetShakeCamera matches the camera's own, so
    // rest and start coincide.
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::Preferences::DeleteKey(CombatLightingManager::ScreenShakePrefKey);
        CombatLightingManager::ResetForTests();
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->GetTransform()->SetPosition({240, 400, -10});
        manager = CombatLightingManager::EnsureInScene(nullptr);
        ASSERT_NE(manager, nullptr);
        manager->SetShakeCamera(camera, {240, 400, -10});
    }
    void TearDown() override {
        engine::ResetEngineForTests();
        engine::Preferences::DeleteKey(CombatLightingManager::ScreenShakePrefKey);
        CombatLightingManager::ResetForTests();
    }
    engine::Vec3 CameraPos() const { return camera->GetTransform()->Position(); }
    // The comparison is exact on purpose. The rest position must be written back as it was, since
    // undoing offsets by subtraction could leave small float errors that add up.
    bool CameraAtRest() const {
        const engine::Vec3 p = CameraPos();
        return p.x == 240.f && p.y == 400.f && p.z == -10.f;
    }
    engine::Camera* camera = nullptr;
    CombatLightingManager* manager = nullptr;
};

TEST(CombatShakeNumbersTest, DecayAndOffsetTable) {
    struct Case { float trauma, dt, decayed; };
    // Trauma falls linearly by rate x time and stops at 0: 0.5 - 2.8 x 0.1 = 0.22, while 0.02 -
    // 0.28 is held at 0.
    const Case decay[] = {{1.f, kFrame, 1.f - 2.8f / 60.f}, {0.5f, 0.1f, 0.22f}, {0.02f, 0.1f, 0.f}, {0.f, kFrame, 0.f}};
    for (const Case& c : decay) EXPECT_NEAR(DecayTrauma(c.trauma, 2.8f, c.dt), c.decayed, 1e-6f) << c.trauma;

    struct Off { float nx, ny, trauma, ox, oy; };
    // Noise from 0 to 1 is mapped to -1 to 1 and scaled by 9 x trauma squared. Noise 0.75 at full
    // trauma gives 0.5 x 9 = 4.5; noise 1 at trauma 0.5 gives 9 x 0.25 = 2.25.
    const Off offsets[] = {{1.f, 0.f, 1.f, 9.f, -9.f}, {0.5f, 0.75f, 1.f, 0.f, 4.5f}, {1.f, 1.f, 0.5f, 2.25f, 2.25f},
                           {0.f, 0.5f, 0.f, 0.f, 0.f}};
    for (const Off& c : offsets) {
        const engine::Vec2 o = ShakeOffsetFor(c.nx, c.ny, 9.f, c.trauma);
        EXPECT_NEAR(o.x, c.ox, 1e-5f);
        EXPECT_NEAR(o.y, c.oy, 1e-5f);
    }
}

TEST_F(CombatShakeTest, PostProcessingVolumeCarriesBloomAcesAndVignetteBuiltOnce) {
    // With no profile passed in, the manager builds its own from its current settings.
    manager->EnsurePostProcessing(camera, nullptr);
    EXPECT_TRUE(camera->renderPostProcessing);
    engine::GameObject* volumeObject = manager->GetGameObject()->FindChild("GlintvaneGlobalVolume");
    ASSERT_NE(volumeObject, nullptr);
    auto* volume = volumeObject->GetComponent<engine::Volume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isGlobal);
    EXPECT_FLOAT_EQ(volume->priority, 10.f);
    EXPECT_FLOAT_EQ(volume->weight, 1.f);
    ASSERT_NE(volume->sharedProfile, nullptr);
    const engine::VolumeProfile& p = *volume->sharedProfile;
    EXPECT_EQ(p.name, "GlintvaneRuntimePostProcessProfile");
    EXPECT_TRUE(p.bloom.active);
    EXPECT_FLOAT_EQ(p.bloom.threshold, 1.05f);
    EXPECT_FLOAT_EQ(p.bloom.intensity, 0.42f);
    EXPECT_FLOAT_EQ(p.bloom.scatter, 0.65f);
    EXPECT_FLOAT_EQ(p.bloom.clamp, 65472.f);
    EXPECT_TRUE(p.bloom.highQualityFiltering);
    EXPECT_EQ(p.bloom.maxIterations, 6);
    EXPECT_EQ(p.tonemapping.mode, engine::TonemappingMode::ACES);
    EXPECT_TRUE(p.vignette.active);
    EXPECT_FLOAT_EQ(p.vignette.intensity, 0.18f);
    EXPECT_FLOAT_EQ(p.vignette.smoothness, 0.45f);
    EXPECT_FALSE(p.vignette.rounded);
    EXPECT_NEAR(p.vignette.color.b, 36.f / 255.f, 1e-6f);

    // A second call reuses the run-time profile unchanged, whatever the settings say now.
    const auto before = volume->sharedProfile;
    manager->bloomIntensity = 3.f;
    // A null camera is accepted here, so the volume can be ensured again without one.
    manager->EnsurePostProcessing(nullptr, nullptr);
    EXPECT_EQ(volume->sharedProfile, before);
    EXPECT_FLOAT_EQ(volume->sharedProfile->bloom.intensity, 0.42f);
    // Inactive children are counted too, so a hidden duplicate volume would also fail this check.
    EXPECT_EQ(manager->GetGameObject()->GetComponentsInChildren<engine::Volume>(true).size(), 1u);

    // A profile given by the scene wins.
    auto given = std::make_shared<engine::VolumeProfile>();
    manager->EnsurePostProcessing(nullptr, given);
    // The same volume object now points to the given profile; no second volume is needed for the
    // switch.
    EXPECT_EQ(volume->sharedProfile, given);
}

TEST_F(CombatShakeTest, TraumaClampsDecaysAndShakesOnlyTheCameraOffsetThenReturnsToRest) {
    manager->AddTrauma(0.5f);
    manager->AddTrauma(0.5f);
    EXPECT_FLOAT_EQ(manager->CurrentTrauma(), 1.f);
    // A negative amount is ignored, so AddTrauma cannot be used to calm a shake.
    manager->AddTrauma(-1.f);
    EXPECT_FLOAT_EQ(manager->CurrentTrauma(), 1.f);

    manager->UpdateTraumaShake(kFrame);
    const float t1 = 1.f - 2.8f / 60.f;
    EXPECT_NEAR(manager->CurrentTrauma(), t1, 1e-6f);
    const engine::Vec2 o = manager->CurrentShakeOffset();
    // The bound uses the trauma after this frame's decay: 9 x 0.9533 squared is about 8.18. Decay
    // therefore has to come before the offset is computed.
    EXPECT_LE(std::fabs(o.x), 9.f * t1 * t1 + 1e-5f);
    EXPECT_LE(std::fabs(o.y), 9.f * t1 * t1 + 1e-5f);
    EXPECT_NEAR(CameraPos().x, 240.f + o.x, 1e-4f);
    EXPECT_NEAR(CameraPos().y, 400.f + o.y, 1e-4f);
    EXPECT_FLOAT_EQ(CameraPos().z, -10.f);

    // From full trauma the shake dies out in about 0.36 s and the camera lands exactly on its base.
    int frames = 1;
    bool moved = false;
    while (manager->CurrentTrauma() > 0.f && frames < 100) {
        manager->UpdateTraumaShake(kFrame);
        moved = moved || !CameraAtRest();
        ++frames;
    }
    EXPECT_TRUE(moved);
    EXPECT_GE(frames, 21);
    EXPECT_LE(frames, 23);
    // One more update runs with trauma already at 0, after which the position must equal the base
    // exactly.
    manager->UpdateTraumaShake(kFrame);
    EXPECT_TRUE(CameraAtRest());
    EXPECT_FLOAT_EQ(manager->CurrentShakeOffset().x, 0.f);
}

TEST_F(CombatShakeTest, SwitchedOffNoShakeIsAppliedAndMidShakeTheCameraGoesBack) {
    manager->AddTrauma(1.f);
    manager->UpdateTraumaShake(kFrame);
    ASSERT_FALSE(CameraAtRest());
    manager->SetScreenShakeEnabled(false);
    // The camera is back as soon as the switch is thrown, without waiting for an update. Trauma is
    // cleared as well, and new trauma is refused while shake is off.
    EXPECT_TRUE(CameraAtRest());
    EXPECT_FLOAT_EQ(manager->CurrentTrauma(), 0.f);
    manager->AddTrauma(1.f);
    EXPECT_FLOAT_EQ(manager->CurrentTrauma(), 0.f);
    for (int i = 0; i < 30; ++i) {
        manager->UpdateTraumaShake(kFrame);
        EXPECT_TRUE(CameraAtRest());
    }
}

TEST_F(CombatShakeTest, PreferenceAndOptionsSwitchReachTheActiveManager) {
    engine::Preferences::SetInt(CombatLightingManager::ScreenShakePrefKey, 0);
    // The preference was written directly, so the manager is told to read it again.
    manager->SyncScreenShakePreference();
    EXPECT_FALSE(manager->ScreenShakeEnabled());
    AudioManager::SetScreenShakeEnabled(true);
    EXPECT_TRUE(manager->ScreenShakeEnabled());
    AudioManager::SetScreenShakeEnabled(false);
    EXPECT_FALSE(manager->ScreenShakeEnabled());
    // The default passed here is 1, so a result of 0 proves that the switch really stored the
    // value.
    EXPECT_EQ(engine::Preferences::GetInt(CombatLightingManager::ScreenShakePrefKey, 1), 0);

    // A manager made while the preference is off starts with shake off.
    CombatLightingManager::ResetForTests();
    manager->OnDestroy();
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<CombatLightingManager>();
    // The stored 0 from the switch above is still in place, and the new manager picks it up
    // without a sync call.
    EXPECT_FALSE(fresh->ScreenShakeEnabled());
}

TEST_F(CombatShakeTest, PauseRestoresTheCameraAndKeepsTheTraumaForLater) {
    manager->AddTrauma(1.f);
    manager->UpdateTraumaShake(kFrame);
    const float trauma = manager->CurrentTrauma();
    manager->SetPaused(true);
    // Pausing moves the camera back at once. Updates made during the pause neither shake nor
    // reduce the trauma, so the shake resumes from the same strength afterwards.
    EXPECT_TRUE(CameraAtRest());
    manager->UpdateTraumaShake(kFrame);
    EXPECT_TRUE(CameraAtRest());
    EXPECT_FLOAT_EQ(manager->CurrentTrauma(), trauma);
    EXPECT_FLOAT_EQ(manager->CurrentShakeOffset().x, 0.f);
    manager->SetPaused(false);
    manager->UpdateTraumaShake(kFrame);
    EXPECT_LT(manager->CurrentTrauma(), trauma);

    // Destroying the manager mid-shake puts the camera back too.
    manager->UpdateTraumaShake(kFrame);
    ASSERT_FALSE(CameraAtRest());
    // The camera is not owned by the manager and outlives it, so an offset left behind here would
    // stay for good.
    manager->OnDestroy();
    EXPECT_TRUE(CameraAtRest());
    EXPECT_EQ(manager->RuntimeVolumeProfile(), nullptr);
}

}  // namespace
}  // namespace gv
