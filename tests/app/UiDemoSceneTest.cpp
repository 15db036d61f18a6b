#include <gtest/gtest.h>

#include "app/UiDemoScene.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gv {
namespace {

// The demo is wired through the whole UI stack: a tap on a scaled screen reaches its button.
TEST(UiDemoSceneTest, TappingPlayUpdatesTheStatusOnAScaledScreen) {
    engine::ResetEngineForTests();
    engine::Screen::SetSize(1080, 1920);
    engine::Application app(engine::ApplicationOptions{.headless = true});
    ASSERT_TRUE(app.Init());
    RegisterUiDemoScene();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("ui_demo"));
    app.StepFrames(1, 1.0 / 60.0);
    engine::GameObject* canvas = engine::Canvas::SortedCanvases().at(0)->GetGameObject();
    auto* play = engine::RectTransform::Of(canvas->FindChild("ButtonRow/Play"));
    auto* status = canvas->FindChild("Status")->GetComponent<engine::Text>();
    ASSERT_NE(play, nullptr);
    const engine::Vec2 centre = play->WorldRect().Center();
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
    app.StepFrames(1, 1.0 / 60.0);
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre);
    app.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(status->text, "Play pressed (1)");
    // The faded group's button is not interactable.
    const engine::Vec2 off = engine::RectTransform::Of(canvas->FindChild("DisabledGroup"))->WorldRect().Center();
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, off);
    app.StepFrames(1, 1.0 / 60.0);
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, off);
    app.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(status->text, "Play pressed (1)");
    engine::ResetEngineForTests();
}

}  // namespace
}  // namespace gv
