/*
 * Runs the two demo scenes in a headless Application that each case builds itself, without a
 * shared fixture. Engine state is global, so a case resets it, initialises the application,
 * registers the scenes, loads one and steps frames before it looks at anything. Taps are touches
 * injected at the centre of a button's world rect, which sends them through the same input path as
 * a player's. The game page also needs the game's own singletons and a data folder, and has to put
 * those back at the end.
 */
#include <gtest/gtest.h>

#include "../support/TestDataFolder.h"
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
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "services/AppBootstrap.h"
#include "ui/GlobalToastService.h"
#include "ui/ModalStackManager.h"
#include "ui/WorldMapFogMesh.h"
#include "ui/widgets/TmvButton.h"
#include <filesystem>
#include <unistd.h>

namespace gv {
namespace {

// The demo is wired through the whole UI stack: a tap on a scaled screen reaches its button.
TEST(UiDemoSceneTest, TappingPlayUpdatesTheStatusOnAScaledScreen) {
    engine::ResetEngineForTests();
    // The size is set before the scene loads, so the canvas is laid out for it. Touch points come
    // from the resulting rects and hold at any scale.
    engine::Screen::SetSize(1080, 1920);
    engine::Application app(engine::ApplicationOptions{.headless = true});
    ASSERT_TRUE(app.Init());
    RegisterUiDemoScene();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("ui_demo"));
    // One frame passes before rects are read, to let the layout settle.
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
    // The number counts presses: one Began and Ended pair must add exactly one.
    EXPECT_EQ(status->text, "Play pressed (1)");
    // The faded group's button is not interactable.
    const engine::Vec2 off = engine::RectTransform::Of(canvas->FindChild("DisabledGroup"))->WorldRect().Center();
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, off);
    app.StepFrames(1, 1.0 / 60.0);
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, off);
    app.StepFrames(1, 1.0 / 60.0);
    // The unchanged text shows that the second tap did not reach Play either.
    EXPECT_EQ(status->text, "Play pressed (1)");
    engine::ResetEngineForTests();
}

// The game page: two dialogs stacked, two toasts, fog over the map; its OK button
// closes the top dialog and its tab goes back to the engine page.
TEST(UiDemoSceneTest, GamePageStacksDialogsShowsToastsAndFog) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("glv_uidemo_" + std::to_string(::getpid()));
    engine::ResetEngineForTests();
    AppBootstrap::ResetForTests();
    GlobalToastService::ResetStaticState();
    // Both paths are redirected before the application starts, so the game's data and preferences
    // go to this run's own folder.
    engine::Platform::SetPersistentDataPath(dataDir.string());
    engine::Preferences::ResetForTests(dataDir.string());
    {
        // The inner block ends the application's life before the resets and the folder removal
        // below.
        engine::Application app(engine::ApplicationOptions{.headless = true});
        ASSERT_TRUE(app.Init());
        RegisterUiDemoScene();
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("ui_demo_game"));
        // Thirty frames are half a second of game time, enough for the dialogs and toasts to be up
        // and the fog to be dispersing.
        app.StepFrames(30, 1.0 / 60.0);
        auto* stack = engine::FindObjectOfType<ModalStackManager>();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->StackDepth(), 2);
        EXPECT_EQ(stack->TopDialogId(), DialogId::OkCancel);
        ASSERT_NE(GlobalToastService::ActiveInstance(), nullptr);
        EXPECT_EQ(GlobalToastService::ActiveInstance()->ActiveToasts().size(), 2u);
        auto* fog = engine::FindObjectOfType<WorldMapFogMesh>();
        ASSERT_NE(fog, nullptr);
        EXPECT_GT(fog->FogMesh()->VertexCount(), 0);
        EXPECT_FALSE(fog->ActiveDispersions().empty());
        // Tap OK on the top dialog.
        engine::GameObject* ok = nullptr;
        // The search does not stop at the first match, so the last button named Ok is tapped. The
        // checks below prove it was the right one: had the lower dialog closed instead, OkCancel
        // would still be on top.
        for (TmvButton* b : engine::FindObjectsOfType<TmvButton>())
            if (b->GetGameObject()->Name() == "Ok") ok = b->GetGameObject();
        ASSERT_NE(ok, nullptr);
        const engine::Vec2 centre = engine::RectTransform::Of(ok)->WorldRect().Center();
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
        app.StepFrames(1, 1.0 / 60.0);
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre);
        app.StepFrames(1, 1.0 / 60.0);
        EXPECT_EQ(stack->StackDepth(), 1);
        EXPECT_EQ(stack->TopDialogId(), DialogId::Ok);
    }
    // The engine goes first, then the game's statics, services and event bus. The folder is
    // removed last, when the paths no longer point to it.
    engine::ResetEngineForTests();
    AppBootstrap::ResetForTests();
    GlobalToastService::ResetStaticState();
    ServiceLocator::Clear();
    GameEventBus::Clear();
    engine::Platform::SetPersistentDataPath("");
    engine::Preferences::ResetForTests("");
    test::RemoveGameDataFolder(dataDir);
}

}  // namespace
}  // namespace gv
