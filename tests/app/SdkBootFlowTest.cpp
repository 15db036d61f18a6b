// The game boots the platform SDK through the desktop stand-in: the loader goes home
// once the SDK is ready, a blocked boot shows the retry card until Retry, and the
// options screen's sign-out waits for the SDK's answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ScreenTestSupport.h"
#include "core/ISaveService.h"
#include "core/IVelkorSdkService.h"
#include "engine/ui/Button.h"
#include "sdk/VelkorSdkService.h"
#include "sdk/native/VelkorNativeStandIn.h"
#include "ui/screens/OptionsScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

// UseSettings fills `streaming`, and TearDown takes a non-empty path as the sign that a folder has
// to be removed. A case without settings of its own leaves both the path and the disk alone.
class SdkBootFlowTest : public test::ScreenFlowTest {
protected:
    void TearDown() override {
        // The engine's global path is cleared before the folder goes, so it does not point at a
        // deleted directory while the base class tears down.
        engine::Platform::SetStreamingAssetsPath("");
        if (!streaming.empty()) std::filesystem::remove_all(streaming);
        ScreenFlowTest::TearDown();
    }
    // The SDK settings of this run, with the stand-in's script.
    void UseSettings(const std::string& script) {
        // The process id keeps test programs running at the same time out of each other's folders.
        streaming = std::filesystem::temp_directory_path() / ("glv_sdkflow_" + std::to_string(::getpid()));
        std::filesystem::create_directories(streaming / "config");
        // The script is pasted in raw, so it has to be a complete JSON value such as
        // {"blockedBoots":1}. The stream is a temporary: the file is closed at the end of this
        // statement, before the engine is told the path.
        std::ofstream(streaming / "config" / "velsdk_direct_config.json")
            << R"({"directGameCenter":{"appId":"t","baseUrl":"https://t.invalid"},"standInScript":)" << script << "}";
        engine::Platform::SetStreamingAssetsPath(streaming.string());
    }
    // Looked up on every call because signing out rebuilds the SDK, so a kept pointer could go
    // stale. Null means that no service is registered yet or that it is of another type.
    VelkorSdkService* Sdk() const { return dynamic_cast<VelkorSdkService*>(ServiceLocator::TryGet<IVelkorSdkService>()); }
    // Frames with a little real time: the settings are read on a worker.
    template <class Condition>
    bool Until(Condition condition, int frames = 900) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame. The default 900 rounds sleep at least 0.27 s in total.
        for (int i = 0; i < frames && !condition(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return condition();
    }
    // The router may not exist in the first frames, and a screen still in transition does not
    // count as reached.
    bool AtHome() { return Router() != nullptr && !Router()->IsTransitioning() && Router()->CurrentScreen() == ScreenId::Home; }
    void ClickRetry() {
        engine::Button* retry = nullptr;
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->GetGameObject()->Name() == "RetryButton") retry = b;
        ASSERT_NE(retry, nullptr);
        const engine::Vec2 centre = engine::RectTransform::Of(retry->GetGameObject())->WorldRect().Center();
        // Press and release get a frame each, so the UI sees the touch begin before it ends.
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
        Frame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre);
        Frame();
    }
    std::filesystem::path streaming;
};

TEST_F(SdkBootFlowTest, TheGameBootsThroughTheStandInToHome) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]));
    ASSERT_TRUE(Until([this] { return AtHome(); }));
    ASSERT_NE(Sdk(), nullptr);
    EXPECT_TRUE(Sdk()->IsBootstrapReady());
    EXPECT_FALSE(Sdk()->CurrentUserId().empty());
    EXPECT_FALSE(Sdk()->IsRetryOverlayShown());
}

TEST_F(SdkBootFlowTest, ABlockedBootShowsTheRetryCardAndRetryReachesHome) {
    UseSettings(R"({"blockedBoots":1})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]));
    // The overlay and the Loading screen are awaited separately, as the two need not appear in the
    // same frame.
    ASSERT_TRUE(Until([this] { return Sdk() != nullptr && Sdk()->IsRetryOverlayShown(); }));
    ASSERT_TRUE(Until([this] { return Router()->CurrentScreen() == ScreenId::Loading; }));
    for (int i = 0; i < 120; ++i) Frame();  // the loader holds, the card stays
    EXPECT_EQ(Router()->CurrentScreen(), ScreenId::Loading);
    EXPECT_TRUE(Sdk()->IsRetryButtonShown());
    ClickRetry();
    ASSERT_TRUE(Until([this] { return AtHome(); }));
    EXPECT_FALSE(Sdk()->IsRetryOverlayShown());
}

TEST_F(SdkBootFlowTest, SignOutOnOptionsWaitsForTheSdksAnswer) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]));
    ASSERT_TRUE(Until([this] { return AtHome(); }));
    StandInScript refused;
    refused.signOut = StandInScript::SignOut::Refused;
    // Scripted only after the boot has reached Home, so the refusal applies to the sign-out and
    // not to the start.
    VelkorNativeStandIn::LastCreated()->SetScript(refused);
    Open("06_Options");
    auto* options = engine::FindObjectOfType<OptionsScreen>();
    ASSERT_NE(options, nullptr);
    Tap(OptionsScreen::LogoutButtonNodeName);
    EXPECT_FALSE(options->IsSignOutRunning());  // refused: the buttons are back
    EXPECT_TRUE(options->btnCredits->Interactable());
    // A refused sign-out keeps the first session. The accepted one below moves the generation from
    // 1 to 2.
    EXPECT_EQ(Sdk()->SessionGeneration(), 1);

    VelkorNativeStandIn::LastCreated()->SetScript(StandInScript{});
    // A marker balance: if it is still there after the sign-out, the profile was not wiped. The
    // service is looked up again for that check instead of keeping a reference across the
    // sign-out.
    ServiceLocator::Get<ISaveService>().Profile().orbs = 321;
    Tap(OptionsScreen::LogoutButtonNodeName);
    EXPECT_EQ(Sdk()->SessionGeneration(), 2);
    EXPECT_NE(ServiceLocator::Get<ISaveService>().Profile().orbs, 321);  // the account was wiped
    ASSERT_TRUE(Until([this] { return AtHome(); }));  // through the loader, on a rebuilt SDK
    EXPECT_TRUE(Sdk()->IsBootstrapReady());
}

}  // namespace
}  // namespace gv
