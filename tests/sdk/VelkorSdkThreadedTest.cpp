// The SDK service against the stand-in on its own thread, as the game runs it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SdkServiceTestSupport.h"
#include "sdk/bridge/LenientJson.h"

namespace gv::test {
namespace {

class SdkThreadedTest : public SdkServiceTest {
protected:
    void Threaded(StandInScript script = {}) {
        script.stepSeconds = 0.002;
        InstallStandIn(script, StandInScheduler::Mode::Threaded);
    }
};

TEST_F(SdkThreadedTest, BootReachesReadyWithEveryEventOnTheMainThreadInSendOrder) {
    Threaded();
    std::vector<RecordedEvent> seen;
    bool allOnMain = true;
    service->SubscribeSdkEvent([&](const std::string& e, const std::string& p) {
        allOnMain = allOnMain && MainThreadDispatcher::IsMainThread();
        seen.push_back({e, p});
    });
    ASSERT_TRUE(BootToReady());
    EXPECT_TRUE(allOnMain);
    std::vector<int64_t> progress;
    for (const auto& e : seen)
        if (e.name == "BootstrapProgress") progress.push_back(LenientJson::Parse(e.payload).Integer("progress"));
    EXPECT_EQ(progress, (std::vector<int64_t>{10, 40, 80, 100}));
    EXPECT_EQ(seen.front().name, "OnInitResult");
    EXPECT_EQ(seen.back().name, "BootstrapReady");
    // The stand-in's cloud sync ran the provider on the main thread while its thread waited.
    ASSERT_TRUE(codec.last);
}

TEST_F(SdkThreadedTest, PurchaseEventsArriveInTheirFlowsOrder) {
    Threaded();
    ASSERT_TRUE(BootToReady());
    std::vector<std::string> names;
    service->SubscribeSdkEvent([&](const std::string& e, const std::string&) {
        if (e.rfind("Purchase", 0) == 0) names.push_back(e);
    });
    for (const char* client : {"c1", "c2", "c3"})
        ASSERT_TRUE(service->StartConsumablePurchase("com.glintvane.gp99", client));
    ASSERT_TRUE(FramesUntil([&] { return names.size() == 6; }));
    EXPECT_EQ(names, (std::vector<std::string>{"PurchaseStarted", "PurchaseVerified", "PurchaseStarted",
                                               "PurchaseVerified", "PurchaseStarted", "PurchaseVerified"}));
}

class SdkThreadedLogoutTest : public SdkThreadedTest,
                              public ::testing::WithParamInterface<std::pair<StandInScript::SignOut, int>> {};

TEST_P(SdkThreadedLogoutTest, SignOutWithEachAnswer) {
    StandInScript script;
    script.signOut = GetParam().first;
    Threaded(script);
    ASSERT_TRUE(BootToReady());
    int restored = 0;
    service->RequestLogout([&] { ++restored; });
    EXPECT_EQ(service->SessionGeneration(), GetParam().second);
    EXPECT_EQ(restored, GetParam().second == 1 ? 1 : 0);
    if (GetParam().second > 1) ASSERT_TRUE(FramesUntil([this] { return service->IsBootstrapReady(); }));
    else EXPECT_TRUE(service->IsBootstrapReady());
}

INSTANTIATE_TEST_SUITE_P(Answers, SdkThreadedLogoutTest,
                         ::testing::Values(std::make_pair(StandInScript::SignOut::Ok, 2),
                                           std::make_pair(StandInScript::SignOut::Refused, 1),
                                           std::make_pair(StandInScript::SignOut::RefusedSignedOut, 2)));

TEST_F(SdkThreadedTest, ColdStartLeavesTheOldInstanceInert) {
    Threaded();
    ASSERT_TRUE(BootToReady());
    auto old = StandIn();
    service->RequestLogout(nullptr);  // signs out and rebuilds on a new native object
    ASSERT_TRUE(FramesUntil([this] { return service->IsBootstrapReady(); }));
    ASSERT_NE(StandIn(), old);
    std::vector<std::string> seen;
    service->SubscribeSdkEvent([&](const std::string& e, const std::string&) { seen.push_back(e); });
    old->requestBootstrapExit("late");
    old->bootstrap();
    ASSERT_TRUE(old->Scheduler().WaitUntilIdle(2000));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(engine::Platform::QuitRequested());
    EXPECT_TRUE(service->IsBootstrapReady());
}

// Quitting while the stand-in's thread waits for the main thread to build a cloud
// snapshot: the exit neither waits out the dispatcher's time-out nor runs the
// snapshot. The game's own exit takes down the engine (and with it the dispatcher's
// driver) first and the native objects after; both orders are covered.
class SdkThreadedExitTest : public SdkThreadedTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SdkThreadedExitTest, ExitWithASnapshotRequestInFlightDoesNotWait) {
    using namespace std::chrono;
    Threaded();
    ASSERT_TRUE(BootToReady());
    ASSERT_TRUE(StandIn()->Scheduler().WaitUntilIdle(2000));
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(MainThreadDispatcher::PendingCount(), 0u);
    int builds = 0;
    codec.last->onBuild = [&] { ++builds; };
    VelkorSdkBridge::SaveCloudNow("exit");
    // No frames from here on: the upload's snapshot request stays queued.
    for (int i = 0; i < 2000 && MainThreadDispatcher::PendingCount() == 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(MainThreadDispatcher::PendingCount(), 1u);

    const auto start = steady_clock::now();
    if (GetParam()) app.reset();
    VelkorSdkBridge::ShutdownNativeObjects();
    EXPECT_LT(steady_clock::now() - start, 1s);
    EXPECT_EQ(VelkorNativeStandIn::LastCreated(), nullptr);  // its thread was joined
    MainThreadDispatcher::Drain();
    EXPECT_EQ(builds, 0);
    codec.last->onBuild = nullptr;
}

INSTANTIATE_TEST_SUITE_P(EngineFirstOrNot, SdkThreadedExitTest, ::testing::Bool());

}  // namespace
}  // namespace gv::test
