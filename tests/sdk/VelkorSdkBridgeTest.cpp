/*
 * Checks VelkorSdkBridge against a recording native object that logs its calls as text and hands
 * the test its listener, snapshot provider and catalog callbacks, so the test can play the native
 * side. Events and catalog answers from that side wait in MainThreadDispatcher until Drain runs
 * them, while a failed Initialize reports at once. Snapshot calls go the other way, from a native
 * thread to a provider run on the main thread. The last two tests cover the JSON writer and the
 * purchase result reader by themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BridgeTestSupport.h"
#include "sdk/bridge/Json.h"
#include "sdk/bridge/PurchaseResult.h"

namespace gv::test {
namespace {

using namespace std::chrono_literals;

class VelkorSdkBridgeTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        factory.Install();
    }
    // The index is the order of creation: 0 is the first object, 1 the one made after a cold
    // start. at() throws when no such object was made.
    RecordingNative& Native(size_t i = 0) { return *factory.made.at(i); }
    RecordingNativeFactory factory;
};

TEST_F(VelkorSdkBridgeTest, SecondInitializeMakesNoNativeCall) {
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{\"a\":1}"));
    // The listener is attached before initialize, so an event sent during initialization already
    // has a receiver.
    EXPECT_EQ(Native().calls, (std::vector<std::string>{"attachListener", "initialize:{\"a\":1}"}));
    // A repeat answers true but drops its configuration: the call count stays at 2 and no second
    // object is made.
    EXPECT_TRUE(VelkorSdkBridge::Initialize("{}"));
    EXPECT_EQ(Native().calls.size(), 2u);
    EXPECT_EQ(factory.made.size(), 1u);
}

TEST_F(VelkorSdkBridgeTest, ColdStartMakesANewObjectAndAttachesAgain) {
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    VelkorSdkBridge::ResetForColdStart();
    EXPECT_FALSE(VelkorSdkBridge::IsInitialized());
    EXPECT_FALSE(VelkorSdkBridge::HasNativeObject());
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    ASSERT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(Native(1).calls, (std::vector<std::string>{"attachListener", "initialize:{}"}));
}

TEST_F(VelkorSdkBridgeTest, FailedInitializeEmitsAtOnceAndReusesTheObject) {
    factory.configure = [](RecordingNative& n) { n.failInitialize = true; };
    Record();
    EXPECT_FALSE(VelkorSdkBridge::Initialize("{}"));
    ASSERT_EQ(events.size(), 1u);  // synchronous, before any drain
    EXPECT_EQ(events[0].name, "OnInitResult");
    EXPECT_EQ(events[0].payload, R"({"ok":false,"errorCode":"CONFIG_INVALID"})");
    EXPECT_TRUE(Logged("[VelkorSDK] init failed: bad config"));
    EXPECT_FALSE(VelkorSdkBridge::IsInitialized());
    Native().failInitialize = false;
    EXPECT_TRUE(VelkorSdkBridge::Initialize("{}"));
    EXPECT_EQ(factory.made.size(), 1u);
    // The retry goes through the whole sequence again on the same object, listener included, which
    // gives four calls and not three.
    EXPECT_EQ(Native().calls, (std::vector<std::string>{"attachListener", "initialize:{}", "attachListener", "initialize:{}"}));
}

TEST_F(VelkorSdkBridgeTest, InitializeWithoutANativeClassFails) {
    // Takes away the factory that SetUp installed, leaving the runtime with no class to create.
    VelkorNativeRuntime::ResetForTests();
    Record();
    EXPECT_FALSE(VelkorSdkBridge::Initialize("{}"));
    EXPECT_TRUE(Logged("[VelkorSDK] init failed: native class not found"));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"OnInitResult"}));
}

TEST_F(VelkorSdkBridgeTest, InitializeOffTheMainThreadIsRefusedSilently) {
    // The dispatcher has to know its main thread before the worker calls, otherwise there is
    // nothing to compare the worker with.
    ASSERT_TRUE(MainThreadDispatcher::InitializeOnMainThread());
    Record();
    bool result = true;
    std::thread([&] { result = VelkorSdkBridge::Initialize("{}"); }).join();
    EXPECT_FALSE(result);
    // Unlike a failed configuration, this refusal sends no OnInitResult. The log and the return
    // value are the only signs of it.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(factory.made.empty());
    EXPECT_TRUE(Logged("Initialize must be called from the main thread"));
}

TEST_F(VelkorSdkBridgeTest, CallsWithoutANativeObjectAnswerEmpty) {
    EXPECT_FALSE(VelkorSdkBridge::InstallBuiltinUi());
    EXPECT_FALSE(VelkorSdkBridge::IsSignedIn());
    EXPECT_EQ(VelkorSdkBridge::GetUserId(), "");
    // The snapshot falls back to an empty object and not to empty text, so a caller can parse the
    // answer either way.
    EXPECT_EQ(VelkorSdkBridge::GetCachedRemoteSnapshot(), "{}");
    EXPECT_FALSE(VelkorSdkBridge::StartConsumablePurchase("p", "c"));
    EXPECT_FALSE(VelkorSdkBridge::RestartApplication());
}

TEST_F(VelkorSdkBridgeTest, NullTextsBecomeEmptyAndCallsPassTheirArguments) {
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    EXPECT_EQ(VelkorSdkBridge::GetUserId(), "");
    EXPECT_EQ(VelkorSdkBridge::GetDisplayName(), "Ann");
    EXPECT_EQ(VelkorSdkBridge::GetCachedRemoteSnapshot(), "{}");
    EXPECT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.p", "c1"));
    VelkorSdkBridge::FinishPurchase("tx", false);
    EXPECT_EQ(Native().calls.back(), "finishPurchase:tx:false");
    // Entries 0 and 1 are attachListener and initialize, so index 2 also shows that the getters
    // above left no entry.
    EXPECT_EQ(Native().calls.at(2), "startConsumablePurchase:com.p:c1");
}

TEST_F(VelkorSdkBridgeTest, RestartFailureIsCaughtAndLogged) {
    factory.configure = [](RecordingNative& n) { n.failRestart = true; };
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    EXPECT_FALSE(VelkorSdkBridge::RestartApplication());
    // The native exception stops at the bridge: the caller gets false and the reason goes to the
    // log.
    EXPECT_TRUE(Logged("[VelkorSDK] restartApplication failed: denied"));
}

TEST_F(VelkorSdkBridgeTest, HandlersRunInOrderTwiceWhenAddedTwiceAndSurviveErrors) {
    std::vector<std::string> seen;
    auto handler = [&](const std::string& e, const std::string&) { seen.push_back("a:" + e); };
    const auto first = VelkorSdkBridge::SubscribeOnEvent(handler);
    // The throwing handler sits between the two copies, so the second "a:X" proves that delivery
    // goes on after an error.
    VelkorSdkBridge::SubscribeOnEvent([](const std::string&, const std::string&) { throw std::runtime_error("bad"); });
    VelkorSdkBridge::SubscribeOnEvent(handler);
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    Native().listener->onNativeEvent("X", "{}");
    MainThreadDispatcher::Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:X", "a:X"}));
    EXPECT_TRUE(Logged("[VelkorSDK] handler error: bad"));
    // The token removes one subscription and not every copy of the handler, so "Y" is still seen
    // once.
    VelkorSdkBridge::UnsubscribeOnEvent(first);
    seen.clear();
    Native().listener->onNativeEvent("Y", "{}");
    MainThreadDispatcher::Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Y"}));
}

TEST_F(VelkorSdkBridgeTest, EventsFromANativeThreadArriveOnTheMainThreadInOrder) {
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    std::vector<std::string> payloads;
    bool allOnMain = true;
    VelkorSdkBridge::SubscribeOnEvent([&](const std::string&, const std::string& p) {
        allOnMain = allOnMain && MainThreadDispatcher::IsMainThread();
        payloads.push_back(p);
    });
    auto listener = Native().listener;
    std::thread native([&] {
        for (int i = 0; i < 200; ++i) listener->onNativeEvent("SdkLog", std::to_string(i));
    });
    // The loop is bounded, so a lost event ends in the size check below and not in a hang.
    for (int spin = 0; spin < 5000 && payloads.size() < 200; ++spin) {
        MainThreadDispatcher::Drain();
        std::this_thread::sleep_for(1ms);
    }
    // Joined before the assertions, because a failed ASSERT returns from the test and destroying a
    // joinable thread ends the process.
    native.join();
    ASSERT_EQ(payloads.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(payloads[i], std::to_string(i));
    EXPECT_TRUE(allOnMain);
}

TEST_F(VelkorSdkBridgeTest, StoreCatalogAnswerMatchesItsRequestIdOnce) {
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    std::vector<std::string> answers;
    VelkorSdkBridge::RequestStoreCatalog([&](const std::string& r) { answers.push_back(r); });
    ASSERT_EQ(Native().catalogRequests.size(), 1u);
    // These names refer to the stored request, which stays valid as long as no further request is
    // added to the list.
    const auto& [id, callback] = Native().catalogRequests[0];
    EXPECT_EQ(id.size(), 32u);
    // An answer under a foreign id is dropped and leaves the real request pending.
    callback->onStoreCatalogResult("other", std::string("{\"x\":1}"));
    MainThreadDispatcher::Drain();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(VelkorSdkBridge::PendingStoreCatalogRequests(), 1u);
    // A missing answer reaches the caller as "{}", so the completion receives text that parses.
    callback->onStoreCatalogResult(id, std::nullopt);
    EXPECT_TRUE(answers.empty());  // only on the main thread's drain
    MainThreadDispatcher::Drain();
    EXPECT_EQ(answers, (std::vector<std::string>{"{}"}));
    EXPECT_EQ(VelkorSdkBridge::PendingStoreCatalogRequests(), 0u);
}

TEST_F(VelkorSdkBridgeTest, StoreCatalogWithoutObjectOrWithAFailingRequestAnswersNotReadyLater) {
    ASSERT_TRUE(MainThreadDispatcher::InitializeOnMainThread());
    std::vector<std::string> answers;
    VelkorSdkBridge::RequestStoreCatalog([&](const std::string& r) { answers.push_back(r); });
    // Even with no native object the completion is not run inside the call. It waits for the
    // drain, so a caller sees the same order in both cases.
    EXPECT_TRUE(answers.empty());
    MainThreadDispatcher::Drain();
    EXPECT_EQ(answers, (std::vector<std::string>{VelkorSdkBridge::StoreCatalogNotReadyJson}));

    factory.configure = [](RecordingNative& n) { n.failCatalogRequest = true; };
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    VelkorSdkBridge::RequestStoreCatalog([&](const std::string& r) { answers.push_back(r); });
    // The failed request is already off the pending list here, although its not-ready answer is
    // delivered only by the drain below.
    EXPECT_EQ(VelkorSdkBridge::PendingStoreCatalogRequests(), 0u);
    EXPECT_TRUE(Logged("[VelkorSDK] requestStoreCatalog failed: no store"));
    MainThreadDispatcher::Drain();
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], VelkorSdkBridge::StoreCatalogNotReadyJson);
    VelkorSdkBridge::RequestStoreCatalog(nullptr);  // a missing completion is allowed
    MainThreadDispatcher::Drain();
}

class SnapshotProxyTest : public VelkorSdkBridgeTest {
protected:
    void SetUp() override {
        VelkorSdkBridgeTest::SetUp();
        ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
        provider = std::make_shared<FixedSnapshotProvider>(R"({"savedAt":5})");
        VelkorSdkBridge::SetSnapshotProvider(provider);
        // The native side gets a proxy and not the provider itself. The tests below call this
        // proxy as native code would.
        proxy = Native().snapshotProvider;
        ASSERT_TRUE(proxy);
    }
    // Runs a native-thread call while the main thread drains.
    template <class Call>
    void FromNative(Call call) {
        // A proxy call from another thread waits for the main thread to run the provider, so
        // joining straight away would deadlock. The loop drains until the call is done. The call
        // must not let an exception out, as that would end the process; tests expecting one catch
        // it inside.
        std::atomic<bool> done{false};
        std::thread native([&] {
            call();
            done = true;
        });
        while (!done) {
            MainThreadDispatcher::Drain();
            std::this_thread::sleep_for(1ms);
        }
        native.join();
    }
    std::shared_ptr<FixedSnapshotProvider> provider;
    std::shared_ptr<VelkorNativeBridge::NativeSnapshotProvider> proxy;
};

TEST_F(SnapshotProxyTest, GuardedApplyNeedsTheExactLocalText) {
    bool applied = true;
    // The first argument is the local text the caller believes is current. The provider holds 5,
    // so expecting 6 applies nothing, while expecting 5 lets 9 through.
    FromNative([&] { applied = proxy->tryApplySnapshot(R"({"savedAt":6})", R"({"savedAt":9})"); });
    EXPECT_FALSE(applied);
    EXPECT_TRUE(provider->applied.empty());
    FromNative([&] { applied = proxy->tryApplySnapshot(R"({"savedAt":5})", R"({"savedAt":9})"); });
    EXPECT_TRUE(applied);
    EXPECT_EQ(provider->applied, (std::vector<std::string>{R"({"savedAt":9})"}));
}

TEST_F(SnapshotProxyTest, BlankBuildAndProviderErrorsReachTheNativeCaller) {
    // Whitespace alone counts as an empty snapshot and is refused with an error, so it is not
    // handed on as data.
    provider->local = "  \n";
    std::string message;
    FromNative([&] {
        try {
            proxy->buildSnapshot();
        } catch (const InvalidOperationError& e) {
            message = e.what();
        }
    });
    EXPECT_EQ(message, "Snapshot provider returned an empty snapshot.");
    provider->throwOnBuild = true;
    bool wrapped = false;
    FromNative([&] {
        try {
            proxy->buildSnapshot();
        } catch (const MainThreadDispatchError&) {
            wrapped = true;
        }
    });
    EXPECT_TRUE(wrapped);
}

TEST_F(SnapshotProxyTest, MainThreadCallRunsTheProviderInline) {
    // Called without a drain loop: if the proxy queued its work here and waited, the main thread
    // would block itself.
    EXPECT_EQ(proxy->buildSnapshot(), R"({"savedAt":5})");
    EXPECT_EQ(proxy->migrateSnapshot("{\"m\":1}"), "{\"m\":1}");
    EXPECT_FALSE(proxy->hasPersistableData("{}"));
}

TEST_F(SnapshotProxyTest, ProviderOfALetGoObjectServesNobody) {
    VelkorSdkBridge::ResetForColdStart();
    // The test still holds the old proxy, but after the cold start it throws and no longer reaches
    // the provider.
    EXPECT_THROW(proxy->buildSnapshot(), InvalidOperationError);
    EXPECT_TRUE(provider->applied.empty());
}

TEST_F(VelkorSdkBridgeTest, ObjectLetGoByColdStartIsInert) {
    Record();
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    auto oldListener = Native().listener;
    oldListener->onNativeEvent("Queued", "{}");  // queued before the reset, run after it
    VelkorSdkBridge::ResetForColdStart();
    oldListener->onNativeEvent("Late", "{}");
    ASSERT_TRUE(VelkorSdkBridge::Initialize("{}"));
    Native(1).listener->onNativeEvent("Fresh", "{}");
    // One drain handles all three events. "Queued" was accepted while its object was current and
    // is still dropped, so ownership is checked at delivery too.
    MainThreadDispatcher::Drain();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Fresh"}));
}

TEST(BridgeCompanionsTest, JsonObjectEscapesTextsAndWritesNull) {
    // Members keep the order given, and quotes, line breaks and backslashes are escaped. Null,
    // true and 7 are written without quotes.
    EXPECT_EQ(Json::Object({{"a", "q\"\n\\\r"}, {"b", nullptr}, {"c", true}, {"d", 7}}),
              R"({"a":"q\"\n\\\r","b":null,"c":true,"d":7})");
    EXPECT_EQ(Json::Object({}), "{}");
}

TEST(BridgeCompanionsTest, PurchaseResultReadsLeniently) {
    const PurchaseResult plain = PurchaseResult::Parse(R"({"transactionKey":"t1","productId":5})");
    EXPECT_EQ(plain.TransactionKey(), "t1");
    EXPECT_EQ(plain.Source(), "purchase");
    // The number 5 is not converted to text: a field of the wrong type reads as empty, while a
    // missing source falls back to "purchase".
    EXPECT_EQ(plain.ProductId(), "");
    EXPECT_FALSE(plain.RewardJson().has_value());
    const PurchaseResult grant =
        PurchaseResult::Parse(R"({"source":"grant","grantId":"g","rewardJson":"{}","projection":{"b":1,"a":[2]}})");
    EXPECT_EQ(grant.Source(), "grant");
    EXPECT_EQ(grant.GrantId().value_or(""), "g");
    // A nested object comes back as JSON text with its members in their original order, "b" before
    // "a".
    EXPECT_EQ(grant.ProjectionJson().value_or(""), R"({"b":1,"a":[2]})");
    // Unreadable input gives a result with defaults and does not throw.
    EXPECT_EQ(PurchaseResult::Parse("not json").Source(), "purchase");
}

}  // namespace
}  // namespace gv::test
