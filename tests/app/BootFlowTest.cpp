/*
 * Boots the game through its real scenes and checks which screens are announced, in which order
 * and at what time. The fixture steps frames by hand, keeps its own clock and notes that clock at
 * each screen change, so the timings do not depend on the speed of the machine. Input and a
 * switchable SDK are fed in between frames to show what shortens the splash and what holds the
 * loader back.
 */
#include "ScreenTestSupport.h"

#include "core/GameEvents.h"
#include "core/IVelkorSdkService.h"
#include "engine/ui/Image.h"
#include "ui/screens/ResourceLoaderScreen.h"
#include "ui/screens/VideoIntroScreen.h"

namespace gv::test {
namespace {

// Reports not ready until the test sets the flag, so one run can watch the loader both waiting and
// released.
class ReadySwitchSdk final : public IVelkorSdkService {
public:
    bool IsBootstrapReady() const override { return ready; }
    bool ready = false;
};

struct ScreenLog {
    std::vector<std::pair<ScreenId, double>> arrivals;
};

class BootFlowTest : public ScreenFlowTest {
protected:
    // Runs frames of 1/60 s until `seconds` of game clock passed, noting when each screen was announced.
    std::vector<std::pair<ScreenId, double>> RunRecording(double seconds, const std::function<void(double)>& each = {}) {
        auto log = std::make_shared<ScreenLog>();
        double clock = 0.0;
        GameEventBus::Subscribe(EventHandler<ScreenChangedEvent>(
            log.get(), EventHandler<ScreenChangedEvent>::KeyOf(1),
            [log, &clock](const ScreenChangedEvent& e) { log->arrivals.push_back({e.ToScreen, clock}); }));
        for (; clock < seconds; clock += 1.0 / 60.0) {
            // The callback runs before the frame, so a touch injected at a given clock value is
            // there for that same frame to read.
            if (each) each(clock);
            Frame();
        }
        return log->arrivals;
    }
};

TEST_F(BootFlowTest, TheIntroHandsOverToTheLoaderWhichGoesHomeOnceWithTheirMinimumTimes) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]));
    const auto arrivals = RunRecording(4.0);
    // Exactly two arrivals: a loader that went home twice would add a third and fail here.
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].first, ScreenId::Loading);
    EXPECT_EQ(arrivals[1].first, ScreenId::Home);
    // The splash stays 2 s, the loader at least 0.6 s after it.
    EXPECT_GE(arrivals[0].second, 2.0 - 1e-6);
    EXPECT_LT(arrivals[0].second, 2.2);
    EXPECT_GE(arrivals[1].second - arrivals[0].second, 0.6 - 1e-6);
    EXPECT_LT(arrivals[1].second - arrivals[0].second, 0.9);
    EXPECT_EQ(Router()->CurrentScreen(), ScreenId::Home);
    EXPECT_NE(Find("02_Home"), nullptr);
}

TEST_F(BootFlowTest, ATapSkipsTheSplashOnlyAfterAQuarterSecond) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]));
    const auto tapAt = [](double clock) {
        // Half a frame either way picks a single frame: 0.1 s is frame 6 and 0.5 s is frame 30.
        // The release follows one frame later.
        if (std::abs(clock - 0.1) < 0.5 / 60.0 || std::abs(clock - 0.5) < 0.5 / 60.0)
            engine::Input::InjectTouch(0, engine::TouchPhase::Began, {240.f, 400.f});
        if (std::abs(clock - 0.1 - 1.0 / 60.0) < 0.5 / 60.0 || std::abs(clock - 0.5 - 1.0 / 60.0) < 0.5 / 60.0)
            engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {240.f, 400.f});
    };
    // The run ends at 0.8 s, well before the 2 s splash is over, so an arrival can only come from
    // a tap.
    const auto arrivals = RunRecording(0.8, tapAt);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].first, ScreenId::Loading);
    // The lower bound rules out the tap at 0.1 s as the cause.
    EXPECT_GT(arrivals[0].second, 0.45);
    EXPECT_LT(arrivals[0].second, 0.7);
}

TEST_F(BootFlowTest, TheLoaderHoldsAtNinetyPercentUntilTheSdkIsReady) {
    ReadySwitchSdk sdk;
    AppBootstrap::EnsureBootstrapped();
    ServiceLocator::Register<IVelkorSdkService>(&sdk);
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("01_ResourceLoader"));
    // The scene was loaded past the router, which therefore has to take its current screen from
    // the active scene.
    Router()->SyncCurrentScreenFromActiveScene();
    // Five times the loader's 0.6 s minimum, so elapsed time alone would have let it go.
    const auto held = RunRecording(3.0);
    EXPECT_TRUE(held.empty());
    auto* loader = engine::FindObjectOfType<ResourceLoaderScreen>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FLOAT_EQ(loader->progressFillImage->fillAmount, 0.9f);
    sdk.ready = true;
    const auto arrivals = RunRecording(1.0);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].first, ScreenId::Home);
    // The locator was given the address of a local object, so the entry must go before the test
    // returns.
    ServiceLocator::Unregister<IVelkorSdkService>();
}

}  // namespace
}  // namespace gv::test
