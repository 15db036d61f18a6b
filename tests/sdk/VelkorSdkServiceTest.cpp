#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "../support/LogCapture.h"
#include "SdkServiceTestSupport.h"
#include "sdk/StrictJsonValue.h"

namespace gv::test {
namespace {

TEST_F(SdkServiceTest, BootsThroughTheStandInToReadyAndForwardsTheGamesEvents) {
    LogCapture log;
    std::vector<std::string> forwarded;
    // Both subscriptions come before the boot, since events raised during it would otherwise be
    // missed.
    service->SubscribeSdkEvent([&](const std::string& e, const std::string&) { forwarded.push_back(e); });
    std::vector<bool> readyChanges;
    service->SubscribeBootstrapReadyChanged([&](bool ready) { readyChanges.push_back(ready); });
    ASSERT_TRUE(BootToReady());
    EXPECT_TRUE(service->IsSdkActiveRuntime());
    EXPECT_FALSE(service->CurrentUserId().empty());
    EXPECT_EQ(service->CurrentDisplayName(), "Local Player");
    // The whole sequence is compared, so a second report of the same state would fail here.
    EXPECT_EQ(readyChanges, (std::vector<bool>{true}));
    EXPECT_EQ(forwarded.back(), "BootstrapReady");
    EXPECT_EQ(std::count(forwarded.begin(), forwarded.end(), "CloudSyncStateChanged"), 0);
    // Index 0 fixes the scope, made of app id and base URL, as the first call the store receives.
    EXPECT_EQ(store.calls.at(0), "SetCacheScope:a1|https://gc.example");
    EXPECT_TRUE(codec.last != nullptr);  // a provider was handed over before the bootstrap
    // The expected text is built with the same hash helper the log line uses, so the check holds
    // for whatever user id the boot produced.
    EXPECT_EQ(log.Count(LogLevel::Info, "[TMV:SDK] BootstrapReady isNewUser=True userHash8=" +
                                             StrictJsonValue::Sha256HexPrefix8(service->CurrentUserId())),
              1);
    EXPECT_FALSE(log.Contains(service->CurrentUserId()));  // the id itself is never logged
    EXPECT_GT(redeem.ticks, 0);
}

// No frame runs between the two calls, so the second arrives while the first boot is still under
// way and must be ignored. One attempt id and one bootstrap call show that no second boot was
// queued.
TEST_F(SdkServiceTest, StartingTwiceRunsOneBoot) {
    service->StartSdkBoot();
    service->StartSdkBoot();
    ASSERT_TRUE(FramesUntil([this] { return service->IsBootstrapReady(); }));
    EXPECT_EQ(service->CurrentInitAttemptId(), 1);
    EXPECT_EQ(StandIn()->BootstrapCalls(), 1);
}

TEST_F(SdkServiceTest, UnreadableSettingsShowTheRetryCardAndRetryReadsThemAgain) {
    LogCapture log;
    RemoveConfig();
    service->StartSdkBoot();
    ASSERT_TRUE(FramesUntil([this] { return !service->IsBooting(); }));
    // The button is checked apart from the overlay because the overlay can also appear as a notice
    // without one.
    EXPECT_TRUE(service->IsRetryButtonShown());
    EXPECT_EQ(service->RetryOverlayMessage(), "Unable to load online service settings. Please retry.");
    EXPECT_EQ(log.Errors("Config load failed: result=ReadError code=0"), 1);
    EXPECT_EQ(service->CurrentInitAttemptId(), 0);  // only a read settings file starts an attempt

    // The settings have to be back before the retry, which reads them again. The overlay is
    // expected to be gone directly after the call, before any frame has run.
    WriteConfig(Config);
    service->RetryConfigLoad();
    EXPECT_FALSE(service->IsRetryOverlayShown());
    ASSERT_TRUE(FramesUntil([this] { return service->IsBootstrapReady(); }));
    EXPECT_EQ(service->CurrentInitAttemptId(), 1);
}

TEST_F(SdkServiceTest, SettingsStillPendingAfterThirtySecondsTimeOut) {
    LogCapture log;
    // Shared with the reader: the read's worker may still be looking at it after the test ends.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The reader blocks its worker until the flag is set, which keeps the read pending while the
    // frames below move the service's clock past its limit.
    engine::Platform::SetStreamingReaderForTests([release](const std::string&, std::string& out) {
        while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        out = Config;
        return true;
    });
    service->StartSdkBoot();
    // 118 frames of 0.25 s make 29.5 s, still inside the limit. The three single frames after the
    // checks bring the total to 30.25 s, so the timeout has to fall among them.
    for (int i = 0; i < 118; ++i) Frame(0.25);
    EXPECT_TRUE(service->IsBooting());
    EXPECT_FALSE(service->IsRetryOverlayShown());
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FALSE(service->IsBooting());
    EXPECT_TRUE(service->IsRetryButtonShown());
    EXPECT_EQ(log.Errors("Config load timed out after 30s."), 1);
    // One timeout leaves two error lines: its own, and the general failure line, which shows the
    // read still InProgress.
    EXPECT_EQ(log.Errors("Config load failed: result=InProgress code=0"), 1);
    *release = true;
    // These frames give the released read a chance to be picked up. An attempt id that is still 0
    // shows that the timed-out boot did not go on with it.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(service->CurrentInitAttemptId(), 0);  // the late answer is not used
}

TEST_F(SdkServiceTest, FailedInitialisationLogsTheSpecificCodeAndOffersRetry) {
    LogCapture log;
    WriteConfig(R"({"directGameCenter":{"appId":"a1"},"standInScript":{"initFailureCode":"APP_ID_UNKNOWN"}})");
    service->StartSdkBoot();
    ASSERT_TRUE(FramesUntil([this] { return service->IsRetryOverlayShown(); }));
    EXPECT_FALSE(service->IsBooting());
    // The synchronous generic code is replaced by the specific one when it arrives first;
    // with the stand-in's event one frame later the generic one stands.
    EXPECT_EQ(log.Errors("SDK Initialize failed (attempt=1, errorCode="), 1);
    EXPECT_EQ(log.Errors("OnInitResult failed (attempt=1, errorCode=CONFIG_INVALID)."), 1);
    // The failed boot had read its settings and so used attempt 1. The retry with working settings
    // is therefore attempt 2, unlike a retry after a failed read, which starts at 1.
    WriteConfig(Config);
    service->RetryConfigLoad();
    ASSERT_TRUE(FramesUntil([this] { return service->IsBootstrapReady(); }));
    EXPECT_EQ(service->CurrentInitAttemptId(), 2);
}

// The built-in UI is installed before the bootstrap, so a refusal there must stop the boot with no
// bootstrap call made at all.
TEST_F(SdkServiceTest, BuiltinUiThatCannotBeInstalledShowsTheRetryCard) {
    StandInScript script;
    script.builtinUi = false;
    InstallStandIn(script);
    LogCapture log;
    service->StartSdkBoot();
    ASSERT_TRUE(FramesUntil([this] { return service->IsRetryOverlayShown(); }));
    EXPECT_EQ(log.Errors("SDK InstallBuiltinUi failed (attempt=1)."), 1);
    EXPECT_EQ(StandIn()->BootstrapCalls(), 0);
}

TEST_F(SdkServiceTest, RetryableBlockedBootShowsTheCardAndRetryReachesReady) {
    StandInScript script;
    // Only the first boot is blocked. The retry runs under the same script and gets through
    // without any change of settings.
    script.blockedBoots = 1;
    InstallStandIn(script);
    LogCapture log;
    service->StartSdkBoot();
    ASSERT_TRUE(FramesUntil([this] { return service->IsRetryOverlayShown(); }));
    EXPECT_TRUE(service->IsRetryButtonShown());
    EXPECT_EQ(log.Warnings("BootstrapBlocked errorCode=SERVICE_UNAVAILABLE retryable=True"), 1);
    service->RetryConfigLoad();
    ASSERT_TRUE(FramesUntil([this] { return service->IsBootstrapReady(); }));
    EXPECT_FALSE(service->IsRetryOverlayShown());
}

// A refusal that is not retryable uses the same overlay but hides the button, so the overlay being
// shown does not by itself mean that a retry is possible.
TEST_F(SdkServiceTest, BootRefusedForGoodShowsANoticeWithoutRetry) {
    StandInScript script;
    script.blockedBoots = 1;
    script.blockedRetryable = false;
    InstallStandIn(script);
    service->StartSdkBoot();
    ASSERT_TRUE(FramesUntil([this] { return service->IsRetryOverlayShown(); }));
    EXPECT_FALSE(service->IsRetryButtonShown());
    EXPECT_EQ(service->RetryOverlayMessage(), VelkorSdkService::BootRefusedNotice);
}

// CONFIG_INVALID is the generic code and gives way to a specific one; between two specific codes
// the first stays. Codes are trimmed, blank ones count as absent, and the generic code is
// recognised in any case. In the last row both sides are generic, so the first is kept, trimmed
// but in its own spelling: "config_invalid".
TEST(VelkorSdkServiceRulesTest, MergeInitErrorCodeKeepsTheFirstSpecificCode) {
    struct Case {
        const char* existing;
        const char* incoming;
        const char* merged;
    };
    const Case cases[] = {{"CONFIG_INVALID", "APP_ID_UNKNOWN", "APP_ID_UNKNOWN"},
                          {"APP_ID_UNKNOWN", "config_invalid", "APP_ID_UNKNOWN"},
                          {"APP_ID_UNKNOWN", "NETWORK", "APP_ID_UNKNOWN"},
                          {"  ", "NETWORK", "NETWORK"},
                          {"NETWORK", "  ", "NETWORK"},
                          {"", "", ""},
                          {" config_invalid ", "CONFIG_INVALID", "config_invalid"}};
    for (const Case& c : cases)
        EXPECT_EQ(VelkorSdkService::MergeInitErrorCode(c.existing, c.incoming), c.merged) << c.existing << "+" << c.incoming;
}

// The scheme is added only to a base that has none, and a base already ending in a separator gets
// no second one.
TEST(VelkorSdkServiceRulesTest, StreamingAssetUrlGetsAFileSchemeOnlyWhenItHasNone) {
    EXPECT_EQ(VelkorSdkService::BuildStreamingAssetUrl("/opt/game/StreamingAssets", "config/a.json"),
              "file:///opt/game/StreamingAssets/config/a.json");
    EXPECT_EQ(VelkorSdkService::BuildStreamingAssetUrl("/opt/x/", "c.json"), "file:///opt/x/c.json");
    EXPECT_EQ(VelkorSdkService::BuildStreamingAssetUrl("jar:file:///app.apk!/assets", "c.json"),
              "jar:file:///app.apk!/assets/c.json");
    // The colon of a drive letter is not taken for a scheme, and the trailing backslash counts as
    // a separator, so no slash is added before the file name.
    EXPECT_EQ(VelkorSdkService::BuildStreamingAssetUrl("C:\\game\\", "c.json"), "file://C:\\game\\c.json");
}

// The settings text is written out as it stands, so a row can also hold invalid JSON.
struct ScopeCase {
    const char* config;
    const char* call;  // empty: no call
};

class StoreScopeTest : public SdkServiceTest, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(StoreScopeTest, ScopeComesFromTheServiceObjectOfTheSettings) {
    WriteConfig(GetParam().config);
    service->StartSdkBoot();
    // The result is not asserted because only the end of the boot matters here, whether it ended
    // ready or in a failure.
    FramesUntil([this] { return !service->IsBooting(); });
    // The scope has to be the first store call. The list is checked for being empty before its
    // first element is read, and rfind from position 0 works as a prefix test.
    const bool called = !store.calls.empty() && store.calls[0].rfind("SetCacheScope", 0) == 0;
    if (std::string(GetParam().call).empty()) EXPECT_FALSE(called);
    else {
        ASSERT_TRUE(called);
        EXPECT_EQ(store.calls[0], GetParam().call);
    }
}

// A blank app id and a numeric base URL both count as missing, and with neither left no scope is
// set. One of them is enough, the other being passed as empty. The trailing comma in the last row
// makes the whole settings text invalid, so its good app id is not used either.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoreScopeTest,
    ::testing::Values(ScopeCase{R"({"directGameCenter":{"appId":" ","baseUrl":7}})", ""},
                      ScopeCase{R"({"directGameCenter":{"baseUrl":"https://b"}})", "SetCacheScope:|https://b"},
                      ScopeCase{R"({"directGameCenter":{"appId":"x","baseUrl":"https://b"}})", "SetCacheScope:x|https://b"},
                      ScopeCase{R"({"directGameCenter":{"appId":"x",}})", ""}));

// ---- events and requests, with a recording native object ----------------------

class SdkServiceEventsTest : public SdkServiceTest {
protected:
    // The order matters: the runtime is reset before the recording factory goes in, and the
    // factory has to be in place before the boot, which makes the one native object. The boot only
    // ends here without becoming ready, so tests send BootstrapReady themselves. Subscribing last
    // keeps boot events out of the forwarded list.
    void SetUp() override {
        SdkServiceTest::SetUp();
        VelkorNativeRuntime::ResetForTests();
        factory.Install();
        service->StartSdkBoot();
        ASSERT_TRUE(FramesUntil([this] { return !service->IsBooting(); }));
        ASSERT_EQ(factory.made.size(), 1u);
        service->SubscribeSdkEvent([this](const std::string& e, const std::string& p) { forwarded.push_back({e, p}); });
    }
    // Plays the native side. Events are handled through the main thread's queue, so it is drained
    // here to make their effects visible when the call returns.
    void Send(const std::string& event, const std::string& payload) {
        factory.made[0]->listener->onNativeEvent(event, payload);
        MainThreadDispatcher::Drain();
    }
    RecordingNativeFactory factory;
    std::vector<RecordedEvent> forwarded;
};

TEST_F(SdkServiceEventsTest, ReadyWithoutATextUserIdAsksTheNativeSide) {
    // The numeric user id is not accepted as text, so the service falls back to the native
    // object's own answer, which is empty. Neither wrong type keeps the service from becoming
    // ready.
    Send("BootstrapReady", R"({"userId":42,"isNewUser":"yes"})");
    EXPECT_TRUE(service->IsBootstrapReady());
    EXPECT_EQ(service->CurrentUserId(), "");  // the recording native has no user
    EXPECT_EQ(service->CurrentDisplayName(), "Ann");
}

// Four names are handled inside the service, and the exit request among them asks the platform to
// quit. Any other name with text in it is passed on with its payload unchanged, known or not,
// while the empty name is dropped: five more events sent, four forwarded.
TEST_F(SdkServiceEventsTest, OwnEventsStayInsideAndEveryOtherNameIsForwarded) {
    for (const char* name : {"CloudSyncStateChanged", "TelemetryStateChanged", "SdkLog", "BootstrapExitRequested"})
        Send(name, "{}");
    EXPECT_TRUE(forwarded.empty());
    EXPECT_TRUE(engine::Platform::QuitRequested());
    for (const char* name : {"TermsRequired", "PurchaseVerified", "RedeemResult", "SomethingNew"}) Send(name, "{\"a\":1}");
    Send("", "{}");
    ASSERT_EQ(forwarded.size(), 4u);
    EXPECT_EQ(forwarded[3].name, "SomethingNew");
    EXPECT_EQ(forwarded[3].payload, "{\"a\":1}");
}

TEST_F(SdkServiceEventsTest, SdkLogIsOneCleanLineAtItsLevel) {
    LogCapture log;
    // Each line-break character becomes one space, so "\r\n" turns into two, and the trailing
    // blanks are trimmed: "disk  full".
    Send("SdkLog", R"({"level":"error","message":"disk\r\nfull  "})");
    Send("SdkLog", R"({"message":"slow"})");
    // A message without a level is logged as a warning, and so is this one with its level in
    // capitals.
    Send("SdkLog", R"({"level":"INFO","message":"note"})");
    EXPECT_EQ(log.Errors("[TMV:SDK] disk  full"), 1);
    EXPECT_EQ(log.Warnings("[TMV:SDK] slow"), 1);
    EXPECT_EQ(log.Warnings("[TMV:SDK] note"), 1);
}

// Before readiness a dirty mark is dropped, but a request to save now already goes through, with
// its reason trimmed. Once ready, a blank reason for a dirty mark is replaced by host_change.
TEST_F(SdkServiceEventsTest, CloudNoticesFollowReadinessAndTheSuppressScope) {
    auto& calls = factory.made[0]->calls;
    service->MarkCloudDirty("profile");
    service->SaveCloudNow("  level_complete ");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "markCloudDirty:profile"), 0);
    EXPECT_EQ(calls.back(), "saveCloudNow:level_complete");
    Send("BootstrapReady", R"({"userId":"u1"})");
    service->MarkCloudDirty(" ");
    EXPECT_EQ(calls.back(), "markCloudDirty:host_change");
    const size_t before = calls.size();
    {
        // While this scope lives, both notices are dropped. The inner braces end it before the
        // call count is compared.
        SaveService::CloudSuppressScope scope(*save);
        service->MarkCloudDirty("profile");
        service->SaveCloudNow("x");
    }
    EXPECT_EQ(calls.size(), before);
}

TEST_F(SdkServiceEventsTest, RequestsPassOnlyWhatTheirRulesAllow) {
    auto& calls = factory.made[0]->calls;
    EXPECT_FALSE(service->CanUsePayments());  // not ready yet
    Send("BootstrapReady", R"({"userId":"u1"})");
    EXPECT_TRUE(service->CanUsePayments());
    // Blank purchase and product arguments are stopped in the service, so the native side sees no
    // call for them.
    service->FinishPurchase("  ", true);
    service->RegisterConsumableProducts(" ");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("finishPurchase", 0) == 0 || c.rfind("register", 0) == 0; }),
              0);
    EXPECT_FALSE(service->TrackEvent("Bad-Name", "{}"));
    // The event is accepted but its payload is filtered: the email member is removed and the wave
    // number stays.
    EXPECT_TRUE(service->TrackEvent("level_end", R"({"email":"a@b","wave":3})"));
    EXPECT_EQ(calls.back(), R"(trackEvent:level_end:{"wave":3})");
}

TEST_F(SdkServiceEventsTest, LifecycleReachesTheHostCallsAndTheStore) {
    auto& calls = factory.made[0]->calls;
    service->OnApplicationPause(true);
    service->OnApplicationPause(false);
    // Pausing makes two native calls, pause and then stop, while resuming makes one. Only the last
    // three entries are compared because the boot has already recorded calls of its own.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"onHostPause", "onHostStop", "onHostResume"}));
    EXPECT_EQ(store.calls.back(), "Resumed");
}

// The answer is checked without running a frame, so the callback has to be called inside the
// request itself. Pausing and resuming must not create a native object, but the store is still
// told of the resume.
TEST_F(SdkServiceTest, BeforeAnyBootRequestsAnswerOfflineAndPausingCallsNothing) {
    std::string answer;
    service->RequestStoreCatalog([&](const std::string& r) { answer = r; });
    EXPECT_EQ(answer, R"({"httpStatus":0,"code":-1,"message":"offline","data":{},"error_code":"SDK_NOT_READY"})");
    service->OnApplicationPause(true);
    service->OnApplicationPause(false);
    EXPECT_EQ(StandIn(), nullptr);  // nothing native was made
    EXPECT_EQ(store.calls, (std::vector<std::string>{"Resumed"}));
}

// ---- sign-out ----------------------------------------------------------------

struct LogoutCase {
    StandInScript::SignOut answer;
    bool wiped;
    bool toast;
    int generationAfter;
};

class SdkLogoutTest : public SdkServiceTest, public ::testing::WithParamInterface<LogoutCase> {};

TEST_P(SdkLogoutTest, EachNativeAnswerEndsItsOwnWay) {
    StandInScript script;
    script.signOut = GetParam().answer;
    InstallStandIn(script);
    ASSERT_TRUE(BootToReady());
    // The amount serves as a marker and is saved before the sign-out, so afterwards it tells
    // whether the local profile was wiped or kept.
    save->Profile().orbs = 77;
    ASSERT_TRUE(save->SaveProfile());
    int restored = 0;
    service->RequestLogout([&] { ++restored; });
    EXPECT_EQ(save->Profile().orbs == 77, !GetParam().wiped);
    // The callback runs only in the case that shows the toast, where the session goes on and the
    // caller can bring its screen back.
    EXPECT_EQ(restored, GetParam().toast ? 1 : 0);
    EXPECT_EQ(toasts.size(), GetParam().toast ? 1u : 0u);
    if (GetParam().toast) {
        EXPECT_EQ(toasts[0], "Sign out failed. Please retry.|logout_failed");
    }
    EXPECT_EQ(service->SessionGeneration(), GetParam().generationAfter);
    EXPECT_FALSE(service->IsLoggingOut());
    // A new generation drops readiness at once, and the service boots again by itself: only frames
    // are pumped here, with no new start call.
    if (GetParam().generationAfter > 1) {
        EXPECT_FALSE(service->IsBootstrapReady());
        ASSERT_TRUE(FramesUntil([this] { return service->IsBootstrapReady(); }));  // rebuilt in process
    }
}

// In the last row the native side refuses although the user is already signed out: the session
// ends and generation becomes 2, but local data is kept and no toast appears.
INSTANTIATE_TEST_SUITE_P(Answers, SdkLogoutTest,
                         ::testing::Values(LogoutCase{StandInScript::SignOut::Ok, true, false, 2},
                                           LogoutCase{StandInScript::SignOut::Refused, false, true, 1},
                                           LogoutCase{StandInScript::SignOut::RefusedSignedOut, false, false, 2}));

// With an application restart pending, the sign-out stays open instead of finishing in process. A
// second request then must not raise the generation or reset the store again.
TEST_F(SdkServiceTest, SignOutWhileTheNativeSideRestartsIgnoresASecondRequest) {
    StandInScript script;
    script.restartApplication = true;
    InstallStandIn(script);
    ASSERT_TRUE(BootToReady());
    service->RequestLogout(nullptr);
    EXPECT_TRUE(service->IsLoggingOut());
    const int generation = service->SessionGeneration();
    service->RequestLogout(nullptr);
    EXPECT_EQ(service->SessionGeneration(), generation);
    EXPECT_EQ(store.calls.back(), "ResetForLogout");
    EXPECT_EQ(std::count(store.calls.begin(), store.calls.end(), "ResetForLogout"), 1);
}

// Without a boot there is no native side to ask, so the sign-out is purely local: the profile is
// wiped, the store and redeem objects are reset and the generation rises, but no boot follows.
TEST_F(SdkServiceTest, SignOutOutsideTheSdkRuntimeWipesWithoutBooting) {
    save->Profile().orbs = 77;
    service->RequestLogout(nullptr);
    EXPECT_NE(save->Profile().orbs, 77);
    EXPECT_EQ(service->SessionGeneration(), 2);
    EXPECT_FALSE(service->IsSdkActiveRuntime());
    EXPECT_EQ(store.calls, (std::vector<std::string>{"ResetForLogout"}));
    EXPECT_EQ(redeem.resets, 1);
}

}  // namespace
}  // namespace gv::test
