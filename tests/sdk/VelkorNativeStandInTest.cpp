#include <gtest/gtest.h>

#include "StandInTestSupport.h"
#include "sdk/bridge/LenientJson.h"

namespace gv::test {
namespace {

TEST_F(StandInTest, BootSignsInThenReportsReadyWithStateAlreadySet) {
    Record();
    bool signedInAtLogin = false, paymentsAtReady = false;
    // The handler reads the bridge while the event is being delivered. That shows the state is set
    // before the event goes out, which a check after Boot could not tell.
    VelkorSdkBridge::SubscribeOnEvent([&](const std::string& e, const std::string&) {
        if (e == "LoginStateChanged") signedInAtLogin = VelkorSdkBridge::IsSignedIn();
        if (e == "BootstrapReady") paymentsAtReady = VelkorSdkBridge::CanUsePayments();
    });
    Boot();
    // The whole sequence is compared, so a progress step added or moved breaks this test. Sign-in
    // comes after the first of the four progress events.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"OnInitResult", "BootstrapProgress", "LoginStateChanged",
                                                      "BootstrapProgress", "BootstrapProgress", "BootstrapProgress",
                                                      "BootstrapReady"}));
    EXPECT_TRUE(signedInAtLogin);
    EXPECT_TRUE(paymentsAtReady);
    const LenientJson ready = LenientJson::Parse(Last("BootstrapReady")->payload);
    EXPECT_EQ(ready.Text("userId"), VelkorSdkBridge::GetUserId());
    // Needed beside the comparison above, which two empty ids would also pass.
    EXPECT_FALSE(ready.Text("userId").empty());
    EXPECT_TRUE(ready.Bool("isNewUser"));
}

TEST_F(StandInTest, SamePlayerOnALaterBootIsNotNew) {
    Boot();
    const std::string first = VelkorSdkBridge::GetUserId();
    VelkorSdkBridge::ResetForColdStart();
    // Recording begins after the reset, so the payload read below can only come from the second
    // boot.
    Record();
    Boot();
    EXPECT_EQ(VelkorSdkBridge::GetUserId(), first);
    // The fallback is true, so a missing field fails the test and is not taken for a returning
    // player.
    EXPECT_FALSE(LenientJson::Parse(Last("BootstrapReady")->payload).Bool("isNewUser", true));
}

TEST_F(StandInTest, BlockedBootReportsRetryableAndTheNextBootstrapGoesThrough) {
    StandInScript script;
    // One boot is blocked, then the block is used up: the Bootstrap call further down succeeds
    // without another Initialize.
    script.blockedBoots = 1;
    InstallStandIn(script);
    Record();
    Boot();
    ASSERT_NE(Last("BootstrapBlocked"), nullptr);
    EXPECT_EQ(Last("BootstrapReady"), nullptr);
    EXPECT_TRUE(LenientJson::Parse(Last("BootstrapBlocked")->payload).Bool("retryable"));
    EXPECT_FALSE(VelkorSdkBridge::IsSignedIn());
    VelkorSdkBridge::Bootstrap();
    Settle();
    EXPECT_NE(Last("BootstrapReady"), nullptr);
}

TEST_F(StandInTest, ScriptInTheConfigurationIsRead) {
    Record();
    ASSERT_FALSE(VelkorSdkBridge::Initialize(
        R"({"directGameCenter":{},"standInScript":{"initFailureCode":"APP_ID_UNKNOWN"}})"));
    Settle();
    // Two results arrive for one failure. The bridge's general CONFIG_INVALID comes first, then
    // the code named in the script.
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"OnInitResult", "OnInitResult"}));
    EXPECT_EQ(LenientJson::Parse(events[0].payload).Text("errorCode"), "CONFIG_INVALID");
    EXPECT_EQ(LenientJson::Parse(events[1].payload).Text("errorCode"), "APP_ID_UNKNOWN");
}

TEST_F(StandInTest, ConfigurationWithoutTheServiceObjectFailsInitialisation) {
    EXPECT_FALSE(VelkorSdkBridge::Initialize("{\"x\":1}"));
    EXPECT_FALSE(VelkorSdkBridge::Initialize("not json"));
}

// The script text is turned into an outcome by TryParsePurchase. The events are the names starting
// with "Purchase" that must follow, in order.
struct PurchaseCase {
    const char* script;
    std::vector<std::string> events;
};

class StandInPurchaseTest : public StandInTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(StandInPurchaseTest, EachScriptedOutcomeSendsItsEvents) {
    StandInScript script;
    ASSERT_TRUE(StandInScript::TryParsePurchase(GetParam().script, script.purchase));
    InstallStandIn(script);
    Boot();
    const size_t from = events.size();
    Record();
    // True is expected for every outcome, even "cancel" and "start_failure": it means the request
    // was taken, and the result comes later as an event.
    ASSERT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.glintvane.gp99", "c1"));
    Settle();
    std::vector<std::string> purchaseEvents;
    // rfind with position 0 matches at the start of the name only, so "PurchaseStarted" is kept
    // and "BootstrapReady" is dropped.
    for (const auto& name : NamesAfter(from))
        if (name.rfind("Purchase", 0) == 0) purchaseEvents.push_back(name);
    EXPECT_EQ(purchaseEvents, GetParam().events);
}

// A rejected verification sends the same names as a success, so a listener has to read "ok" in the
// payload to tell them apart. A canceled purchase sends no PurchaseStarted, and "no_answer" stops
// after it.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, StandInPurchaseTest,
    ::testing::Values(PurchaseCase{"success", {"PurchaseStarted", "PurchaseVerified"}},
                      PurchaseCase{"cancel", {"PurchaseCanceled"}},
                      PurchaseCase{"pending", {"PurchaseStarted", "PurchasePending"}},
                      PurchaseCase{"start_failure", {"PurchaseStartFailed"}},
                      PurchaseCase{"rejected_verification", {"PurchaseStarted", "PurchaseVerified"}},
                      PurchaseCase{"duplicate_delivery", {"PurchaseStarted", "PurchaseVerified", "PurchaseVerified"}},
                      PurchaseCase{"no_answer", {"PurchaseStarted"}}));

TEST_F(StandInTest, VerifiedPurchaseCarriesTheDirectAuthorityAndRejectionSaysNo) {
    Record();
    Boot();
    ASSERT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.glintvane.gp99", "c1"));
    Settle();
    const LenientJson verified = LenientJson::Parse(Last("PurchaseVerified")->payload);
    EXPECT_TRUE(verified.Bool("ok"));
    EXPECT_EQ(verified.Text("authorityMode"), "DIRECT_GAMECENTER");
    EXPECT_EQ(verified.Text("clientPurchaseId"), "c1");
    EXPECT_FALSE(verified.Text("transactionKey").empty());

    StandInScript rejected;
    rejected.purchase = StandInScript::Purchase::RejectedVerification;
    // The script is swapped on the running object, so the second purchase ends differently without
    // a new boot.
    StandIn()->SetScript(rejected);
    ASSERT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.glintvane.gp99", "c2"));
    Settle();
    // If the second answer never came, Last would still find the first one with "ok" true, and
    // this check would fail.
    EXPECT_FALSE(LenientJson::Parse(Last("PurchaseVerified")->payload).Bool("ok", true));
}

TEST_F(StandInTest, PurchaseIsRefusedBeforeReadyAndUnknownProductsFailToStart) {
    ASSERT_TRUE(VelkorSdkBridge::Initialize(Config));
    // Initialize alone is not enough: until the bootstrap has gone through, a purchase is refused
    // by the return value.
    EXPECT_FALSE(VelkorSdkBridge::StartConsumablePurchase("com.glintvane.gp99", "c1"));
    VelkorSdkBridge::Bootstrap();
    Settle();
    Record();
    // After the boot even an unknown product gets true here, and the failure shows only as
    // PurchaseStartFailed.
    EXPECT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.other.thing", "c2"));
    Settle();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"PurchaseStartFailed"}));
}

TEST_F(StandInTest, UnfinishedOrderIsDeliveredAgainAtTheNextBootUntilHandled) {
    Record();
    Boot();
    ASSERT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.glintvane.gp99", "c1"));
    Settle();
    const std::string key = LenientJson::Parse(Last("PurchaseVerified")->payload).Text("transactionKey");
    // False leaves the order open, so the next boot delivers it again with the same key. Only the
    // later call with true ends that.
    VelkorSdkBridge::FinishPurchase(key, false);
    Settle();
    EXPECT_EQ(LenientJson::Parse(Last("PurchaseFinished")->payload).Text("finalizationState"), "KEPT_OPEN");

    VelkorSdkBridge::ResetForColdStart();
    // Clearing the list is enough, because the recorder's subscription outlives the cold start.
    events.clear();
    Boot();
    auto names = EventNames();
    ASSERT_EQ(names.back(), "PurchaseVerified");
    // The redelivery must come after BootstrapReady, when the game can already handle a purchase.
    EXPECT_EQ(names[names.size() - 2], "BootstrapReady");
    EXPECT_EQ(LenientJson::Parse(events.back().payload).Text("transactionKey"), key);
    VelkorSdkBridge::FinishPurchase(key, true);
    Settle();
    EXPECT_EQ(LenientJson::Parse(Last("PurchaseFinished")->payload).Text("finalizationState"), "FINISHED");

    VelkorSdkBridge::ResetForColdStart();
    events.clear();
    Boot();
    EXPECT_EQ(EventNames().back(), "BootstrapReady");
}

TEST_F(StandInTest, PendingOrderIsSettledAndDeliveredAtTheNextBoot) {
    StandInScript pending;
    pending.purchase = StandInScript::Purchase::Pending;
    InstallStandIn(pending);
    Record();
    Boot();
    ASSERT_TRUE(VelkorSdkBridge::StartConsumablePurchase("com.glintvane.gp99", "c9"));
    Settle();
    EXPECT_EQ(Last("PurchaseVerified"), nullptr);
    VelkorSdkBridge::ResetForColdStart();
    Boot();
    ASSERT_NE(Last("PurchaseVerified"), nullptr);
    // The caller's own purchase id survives the restart, so the late delivery can still be matched
    // to the request that began it.
    EXPECT_EQ(LenientJson::Parse(Last("PurchaseVerified")->payload).Text("clientPurchaseId"), "c9");
}

TEST_F(StandInTest, CloudKeepsLocalProgressOverAPristineRemoteAndRestoresNewerProgress) {
    auto provider = std::make_shared<SavedAtProvider>();
    provider->local = R"({"savedAt":50})";
    Boot(provider);
    EXPECT_TRUE(provider->applied.empty());  // nothing remote yet: local goes up

    // A fresh install: pristine local, the remote copy comes down.
    VelkorSdkBridge::ResetForColdStart();
    auto fresh = std::make_shared<SavedAtProvider>();
    Boot(fresh);
    EXPECT_EQ(fresh->applied, (std::vector<std::string>{R"({"savedAt":50})"}));

    // A pristine local copy saved later never replaces the progress up there.
    auto wiped = std::make_shared<SavedAtProvider>();
    VelkorSdkBridge::ResetForColdStart();
    ASSERT_TRUE(VelkorSdkBridge::Initialize(Config));
    VelkorSdkBridge::SetSnapshotProvider(wiped);
    VelkorSdkBridge::Bootstrap();
    Settle();
    // Set once the boot has settled, so the save below really starts from a pristine local copy.
    // The server must still hold 50 afterwards.
    wiped->local = R"({"savedAt":0})";
    VelkorSdkBridge::SaveCloudNow("critical_change");
    Settle();
    EXPECT_EQ(StandIn()->Server().LoadSnapshot(VelkorSdkBridge::GetUserId()).value_or(""), R"({"savedAt":50})");

    // Local progress newer than the remote copy stays and goes up.
    auto ahead = std::make_shared<SavedAtProvider>();
    ahead->local = R"({"savedAt":90})";
    VelkorSdkBridge::ResetForColdStart();
    Boot(ahead);
    EXPECT_TRUE(ahead->applied.empty());
    EXPECT_EQ(StandIn()->Server().LoadSnapshot(VelkorSdkBridge::GetUserId()).value_or(""), R"({"savedAt":90})");
}

TEST_F(StandInTest, GiftCodeRedeemsOncePerPlayer) {
    Record();
    Boot();
    VelkorSdkBridge::RedeemCode("GLINTVANE");
    Settle();
    const LenientJson first = LenientJson::Parse(Last("RedeemResult")->payload);
    EXPECT_TRUE(first.Bool("ok"));
    EXPECT_EQ(first.Text("authorityMode"), "DIRECT_GAMECENTER");
    // The reward is JSON text inside a JSON payload, so it is parsed a second time before
    // "rewards" can be read.
    EXPECT_EQ(LenientJson::Parse(first.Text("rewardJson")).Child("rewards").Integer("1"), 50);
    VelkorSdkBridge::RedeemCode("GLINTVANE");
    VelkorSdkBridge::RedeemCode("NOPE");
    Settle();
    std::vector<std::string> codes;
    for (const auto& e : events)
        if (e.name == "RedeemResult") codes.push_back(LenientJson::Parse(e.payload).Text("errorCode"));
    // A success has no error code and reads as empty. The used code and the unknown code get
    // different errors, in the order of the calls.
    EXPECT_EQ(codes, (std::vector<std::string>{"", "SERVER_REJECTED", "REDEEM_INVALID_CODE"}));
}

TEST_F(StandInTest, StoreCatalogIsServedAsAnAcceptedEnvelope) {
    Boot();
    std::string answer;
    VelkorSdkBridge::RequestStoreCatalog([&](const std::string& r) { answer = r; });
    Settle();
    const LenientJson envelope = LenientJson::Parse(answer);
    EXPECT_EQ(envelope.Integer("httpStatus"), 200);
    // Zero is the expected code, so the fallback of -1 keeps a missing field from passing as
    // success.
    EXPECT_EQ(envelope.Integer("code", -1), 0);
    EXPECT_EQ(envelope.Child("data").Integer("revision", -1), 1);
}

// The answer and the state afterwards are separate fields because they can disagree:
// RefusedSignedOut answers false, yet the player is signed out.
struct SignOutCase {
    StandInScript::SignOut script;
    bool answer;
    bool signedInAfter;
};

class StandInSignOutTest : public StandInTest, public ::testing::WithParamInterface<SignOutCase> {};

TEST_P(StandInSignOutTest, SignOutAnswersAsScripted) {
    StandInScript script;
    script.signOut = GetParam().script;
    InstallStandIn(script);
    Boot();
    EXPECT_EQ(VelkorSdkBridge::SignOut(), GetParam().answer);
    EXPECT_EQ(VelkorSdkBridge::IsSignedIn(), GetParam().signedInAfter);
    EXPECT_FALSE(VelkorSdkBridge::RestartApplication());
}

INSTANTIATE_TEST_SUITE_P(Answers, StandInSignOutTest,
                         ::testing::Values(SignOutCase{StandInScript::SignOut::Ok, true, false},
                                           SignOutCase{StandInScript::SignOut::Refused, false, true},
                                           SignOutCase{StandInScript::SignOut::RefusedSignedOut, false, false}));

TEST_F(StandInTest, OldInstanceStaysQuietAfterColdStart) {
    Boot();
    // Taken before the reset, and the held pointer keeps the old object alive for the late calls.
    auto old = StandIn();
    VelkorSdkBridge::ResetForColdStart();
    Record();
    old->requestBootstrapExit("late");
    old->bootstrap();
    // The old object's own scheduler and the dispatcher both have to run, or the list would be
    // empty merely because nothing had been delivered yet.
    old->Scheduler().RunUntilIdle();
    MainThreadDispatcher::Drain();
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace gv::test
