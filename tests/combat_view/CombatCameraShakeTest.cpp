// Screen shake reaches the battle camera, and the framing does not pull a running shake back.
#include <gtest/gtest.h>

#include <cmath>

#include "CombatDriverFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "input/InputCoordinateMapper.h"
#include "input/MagicFieldInputController.h"
#include "services/AudioManager.h"
#include "vfx/CombatLightingManager.h"

namespace gv::test {
namespace {

// The battle's own camera is not the scene's main one, so the shake must be handed to it.
class CombatCameraShakeTest : public CombatDriverFixture {
protected:
    void SetUp() override {
        CombatDriverFixture::SetUp();
        engine::GameObject* object = engine::GameObject::Create("CombatCamera");
        object->GetTransform()->SetPosition(engine::Vec3(240.f, 400.f, -10.f));
        combat = object->AddComponent<engine::Camera>();
    }

    CombatSceneController* MakeShakenDriver() {
        return MakeDriver([this](CombatSceneController& d) { d.combatCamera = combat; });
    }

    float DistanceFromRest() const {
        const engine::Vec3 p = combat->GetTransform()->Position();
        return std::hypot(p.x - 240.f, p.y - 400.f);
    }

    engine::Camera* combat = nullptr;
};

TEST_F(CombatCameraShakeTest, TraumaShakesTheCameraAndItSettlesBackAtRest) {
    CombatSceneController* driver = MakeShakenDriver();
    Step(2);
    ASSERT_NE(driver->LightingManager(), nullptr);
    EXPECT_LT(DistanceFromRest(), 1e-3f);

    driver->LightingManager()->AddTrauma(1.f);
    float largest = 0.f;
    for (int i = 0; i < 10; ++i) {
        Step(1);
        largest = std::max(largest, DistanceFromRest());
    }
    EXPECT_GT(largest, 1.f) << "the framing pulled the shake back";

    Step(600);  // the trauma has decayed
    EXPECT_LT(DistanceFromRest(), 1e-3f);
    EXPECT_FLOAT_EQ(combat->GetTransform()->Position().z, -10.f);
}

TEST_F(CombatCameraShakeTest, WithScreenShakeSwitchedOffTheCameraStaysStill) {
    AudioManager::SetScreenShakeEnabled(false);
    CombatSceneController* driver = MakeShakenDriver();
    Step(2);
    ASSERT_NE(driver->LightingManager(), nullptr);
    driver->LightingManager()->AddTrauma(1.f);
    for (int i = 0; i < 10; ++i) {
        Step(1);
        EXPECT_LT(DistanceFromRest(), 1e-3f);
    }
}

// A touch is read through the camera at rest: while the shake moves the camera, the same screen
// point still lands on the same spot of the field.
TEST_F(CombatCameraShakeTest, TouchesAreNotMappedThroughAShakenCamera) {
    CombatSceneController* driver = MakeShakenDriver();
    Step(2);
    ASSERT_NE(driver->LightingManager(), nullptr);
    ASSERT_NE(driver->InputController(), nullptr);
    InputCoordinateMapper& mapper = driver->InputController()->CoordinateMapper();
    const engine::Vec2 screenCentre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    const engine::Vec2 calm = mapper.ScreenToRefPixels(screenCentre);
    EXPECT_NEAR(calm.x, 240.f, 0.5f);
    EXPECT_NEAR(calm.y, 400.f, 0.5f);

    driver->LightingManager()->AddTrauma(1.f);
    float largest = 0.f;
    for (int i = 0; i < 10; ++i) {
        Step(1);
        largest = std::max(largest, DistanceFromRest());
        const engine::Vec2 now = mapper.ScreenToRefPixels(screenCentre);
        EXPECT_FLOAT_EQ(now.x, calm.x) << "frame " << i;
        EXPECT_FLOAT_EQ(now.y, calm.y) << "frame " << i;
    }
    ASSERT_GT(largest, 1.f) << "the camera did not shake";
}

}  // namespace
}  // namespace gv::test
