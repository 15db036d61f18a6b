#pragma once
// The game installed on a headless application with its screen scenes, a scratch
// save folder, and dialog templates that record what each dialog was opened with.
// Taps are touches; clicks are mouse presses.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "../support/TestDataFolder.h"
#include "../support/GameStatics.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/ScreenSceneKit.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "services/AppBootstrap.h"
#include "services/ScreenRouter.h"
#include "ui/BaseDialogView.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv::test {

// Stands in for a dialog: remembers every opening with its payload.
class RecordingDialog final : public BaseDialogView {
public:
    struct Opening {
        gv::DialogId id;
        std::any payload;
    };
    static inline std::vector<Opening> openings;
    void OnShow(const std::any& payload) override { openings.push_back({DialogId(), payload}); }
};

class ScreenFlowTest : public ::testing::Test {
protected:
    // A screen size in pixels for the test; 0 x 0 keeps the application's own.
    explicit ScreenFlowTest(int screenWidth = 0, int screenHeight = 0)
        : _screenWidth(screenWidth), _screenHeight(screenHeight) {}

    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("glv_screens_" + std::to_string(::getpid()));
        RemoveGameDataFolder(dataDir);
        Reset();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        ASSERT_TRUE(app->Init());
        if (_screenWidth > 0 && _screenHeight > 0) engine::Screen::SetSize(_screenWidth, _screenHeight);
        GameSetup::Install(CommandLineOptions{.headless = true});
        for (DialogId id : {DialogId::Ok, DialogId::OkCancel, DialogId::Skills, DialogId::LocationDetails,
                            DialogId::ChallengeDetails, DialogId::HelpTopic})
            engine::Templates::Register(scenekit::DialogTemplateName(id), [](engine::GameObject& root) {
                root.AddComponent<RecordingDialog>();
            });
        RecordingDialog::openings.clear();
    }
    void TearDown() override {
        app.reset();
        Reset();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        engine::Resources::SetRoot("");
        RemoveGameDataFolder(dataDir);
    }
    static void Reset() {
        test::ResetGameStatics();
    }
    void Frame(int n = 1, double dt = 1.0 / 60.0) { app->StepFrames(n, dt); }
    ScreenRouter* Router() const { return AppBootstrap::Instance()->screenRouter.Get(); }
    // Loads the scene at once and lets its screen start.
    void Open(const char* scene) {
        AppBootstrap::EnsureBootstrapped();
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(scene));
        Frame(2);
        Router()->SyncCurrentScreenFromActiveScene();
    }
    // Steps until the router has left the load, at most ~2 s.
    void SettleRouter() {
        for (int i = 0; i < 120 && Router()->IsTransitioning(); ++i) Frame();
        Frame();
    }
    // A press and release at the centre of the named object.
    void Tap(const std::string& name) {
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        const engine::Vec2 centre = engine::RectTransform::Of(go)->WorldRect().Center();
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
        Frame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre);
        Frame();
    }
    // A mouse click at a screen point, and at the centre of the named object.
    void ClickAt(engine::Vec2 screen) {
        engine::Input::InjectMouseMove(screen);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen);
        Frame();
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, screen);
        Frame();
    }
    void Click(const std::string& name) {
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        ClickAt(engine::RectTransform::Of(go)->WorldRect().Center());
    }
    static engine::GameObject* Find(const std::string& name) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::GameObject* go = root->FindChild(name, true)) return go;
        return nullptr;
    }
    template <class Payload>
    static const Payload* LastPayload(DialogId id) {
        for (auto it = RecordingDialog::openings.rbegin(); it != RecordingDialog::openings.rend(); ++it)
            if (it->id == id) return std::any_cast<Payload>(&it->payload);
        return nullptr;
    }
    static size_t OpeningCount(DialogId id) {
        size_t n = 0;
        for (const auto& o : RecordingDialog::openings) n += o.id == id;
        return n;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Application> app;

private:
    int _screenWidth, _screenHeight;
};

// The map, challenge and battle screens on a 9:16 portrait screen.
class MapScreensTest : public ScreenFlowTest {
protected:
    MapScreensTest() : ScreenFlowTest(450, 800) {}
};

}  // namespace gv::test
