// Gift-code redemption: the submit checks, one request at a time, the time-out and
// the late answer, which results count, the receipt before the grant, exactly once
// per key, the replay of pending receipts, and the published dialog state.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../support/LogCapture.h"
#include "FakeSdkService.h"
#include "SdkGrantWorld.h"
#include "services/CommitPoints.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/SdkText.h"
#include "sdk/VelkorSdkRedeemController.h"
#include "sdk/VelkorSdkToastMapper.h"

namespace gv::test {
namespace {

// One recorded toast call. The defaulted == compares text and key, so a whole list of toasts can
// be checked against an expected list in one EXPECT_EQ.
struct Toast {
    std::string message;
    std::string key;
    bool operator==(const Toast&) const = default;
};

// Toast keys carry this short hash of the transaction key, never the key itself, so expected keys
// are built as a prefix plus Hash(key).
std::string Hash(const std::string& key) { return StrictJsonValue::Sha256HexPrefix8(key); }

// The native side's result again at a later boot, for the account it was granted to.
std::string Redelivered(const std::string& key, const std::string& reward, const std::string& userId) {
    // Unlike Result, this payload sets redelivered and userId and has no errorCode or message. The
    // controller judges it by the account it names, not by whether a request is waiting.
    auto root = StrictJsonValue::CreateObject();
    root->Set("ok", StrictJsonValue::FromBool(true));
    root->Set("transactionKey", StrictJsonValue::FromString(key));
    root->Set("authorityMode", StrictJsonValue::FromString("DIRECT_GAMECENTER"));
    root->Set("rewardJson", StrictJsonValue::FromString(reward));
    root->Set("redelivered", StrictJsonValue::FromBool(true));
    root->Set("userId", StrictJsonValue::FromString(userId));
    return root->ToJson();
}

// The defaults describe an accepted result. Failure rows pass an empty mode as well, so their
// toast must come from errorCode or message rather than from the authority check.
std::string Result(bool ok, const std::string& key, const std::string& reward, const std::string& mode = "DIRECT_GAMECENTER",
                   const std::string& errorCode = "", const std::string& message = "") {
    auto root = StrictJsonValue::CreateObject();
    root->Set("ok", StrictJsonValue::FromBool(ok));
    root->Set("transactionKey", StrictJsonValue::FromString(key));
    root->Set("authorityMode", StrictJsonValue::FromString(mode));
    root->Set("rewardJson", StrictJsonValue::FromString(reward));
    root->Set("errorCode", StrictJsonValue::FromString(errorCode));
    root->Set("message", StrictJsonValue::FromString(message));
    return root->ToJson();
}

// Drives the controller through its callback constructor. The lambdas read ready, user and
// generation when they are called, so a test can change a member between Submit and Answer to
// imitate a session that changed while the request was out.
class VelkorSdkRedeemControllerTest : public ServiceTestBase {
protected:
    // Declaration order matters: members are destroyed in reverse, so the controller goes first,
    // then the world whose ledger it points to, then the folder under that world.
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<SdkGrantWorld> world;
    bool ready = true;
    std::string user = "user-1";
    int32_t generation = 1;
    // Codes that passed the submit checks and were handed to the native side. A refused code
    // leaves this list untouched.
    std::vector<std::string> sent;
    std::vector<std::string> cloudSaves;
    std::vector<Toast> toasts;
    // States published since Build subscribed, oldest first. An empty list after a clear proves
    // that a step published nothing.
    std::vector<RedeemUiState> states;
    std::vector<std::string> acknowledged;
    std::unique_ptr<VelkorSdkRedeemController> controller;

    void SetUp() override {
        ServiceTestBase::SetUp();
        Fresh();
    }

    // An empty folder and a controller over it.
    void Fresh() {
        // The controller holds a raw pointer to the world's ledger, so it is released before the
        // world, and the world before its folder. The recorded lists and the values of ready, user
        // and generation survive a Fresh; a test that reuses them clears them itself.
        controller.reset();
        world.reset();
        dir = std::make_unique<ScratchDir>();
        world = std::make_unique<SdkGrantWorld>(dir->Path());
        Build();
    }

    void Build() {
        // The ledger pointer is taken at this moment, so a simulated restart calls Build after
        // world->Reopen().
        controller = std::make_unique<VelkorSdkRedeemController>(
            world->ledger.get(), [this] { return ready; }, [this] { return user; }, [this] { return generation; },
            [this](const std::string& code) { sent.push_back(code); },
            [this](int32_t orbs, const std::string& key, int64_t) {
                // Grants go through the world's journal as the Redeem kind; the time argument is
                // ignored here.
                return world->Grant(VelkorSdkGrantJournal::Kind::Redeem, key, orbs);
            },
            [this](const std::string& reason) { cloudSaves.push_back(reason); },
            [this](const std::string& message, const std::string& key) { toasts.push_back({message, key}); },
            [this] { return world->NowMs; }, [this](const std::string& key) { acknowledged.push_back(key); });
        controller->OnUiStateChanged().Subscribe([this](const RedeemUiState& state) { states.push_back(state); });
    }

    void Submit(const std::string& code = "GIFT") { controller->SubmitCode(code); }
    void Answer(const std::string& payload) { controller->HandleSdkEvent("RedeemResult", payload); }
    // Null means the ledger has no receipt for the key, which differs from a receipt still
    // "pending": the first leaves nothing to replay.
    const RedeemReceiptRecord* Receipt(const std::string& key) const {
        for (const auto& receipt : world->ledger->RedeemReceipts())
            if (receipt.TransactionKey == key) return &receipt;
        return nullptr;
    }
};

TEST_F(VelkorSdkRedeemControllerTest, SubmitChecksComeInOrder) {
    struct Case {
        std::string code;
        bool ready;
        std::string user;
        std::string toastKey;  // empty: the code is sent
    };
    // Rows with several faults show the order. The 129-letter code also has ready false and no
    // user, yet expects redeem_too_long, so length is judged before readiness. The padded row is 2
    // + 128 + 2 = 132 characters raw and is still sent, so the limit of 128 applies after
    // trimming. A user of blanks counts as not signed in.
    const std::vector<Case> cases = {
        {"", true, "user-1", "redeem_empty"},
        {" \t ", true, "user-1", "redeem_empty"},
        {std::string(129, 'A'), false, "", "redeem_too_long"},
        {"  " + std::string(128, 'A') + "  ", true, "user-1", ""},
        {"CODE", false, "user-1", "redeem_not_ready"},
        {"CODE", true, "  ", "redeem_not_ready"},
        {" CODE ", true, "user-1", ""},
    };
    for (const auto& c : cases) {
        ready = c.ready;
        user = c.user;
        toasts.clear();
        sent.clear();
        // Drops the request an accepted row left waiting; without it the next row would run into
        // the one-request-at-a-time check.
        controller->ResetForLogout();
        Submit(c.code);
        if (c.toastKey.empty()) {
            ASSERT_EQ(sent.size(), 1u) << c.code;
            EXPECT_EQ(sent[0], SdkText::Trim(c.code));
            EXPECT_TRUE(toasts.empty());
            // All four flags are false while a request is out.
            EXPECT_EQ(controller->CurrentUiState(), RedeemUiState(false, false, false, false));
        } else {
            EXPECT_TRUE(sent.empty()) << c.code;
            ASSERT_EQ(toasts.size(), 1u) << c.code;
            EXPECT_EQ(toasts[0].key, c.toastKey);
        }
    }
    // A code of 129 characters whose last one is a surrogate pair counts 130 units.
    controller->ResetForLogout();
    toasts.clear();
    // 127 letters and one emoji make 128 code points but 129 UTF-16 units, one over the limit, so
    // a count of code points would wrongly let this through.
    Submit(std::string(127, 'A') + "\xF0\x9F\x8E\x81");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].key, "redeem_too_long");
}

TEST_F(VelkorSdkRedeemControllerTest, TimedOutRequestTakesItsLateAnswerSilently) {
    Submit();
    controller->Tick(30.0f);
    // A negative step must not wind the clock back. If it did, 30 - 5 + 30 would give 55 and the
    // time-out expected below would not come at 60.
    controller->Tick(-5.0f);
    EXPECT_FALSE(controller->IsAwaitingLateNativeResult());
    Submit("OTHER");
    EXPECT_EQ(toasts.back(), (Toast{VelkorSdkToastMapper::RedeemBusy, "redeem_busy"}));

    LogCapture log;
    // 30 + 30 reaches the 60 second limit exactly, and reaching it is enough.
    controller->Tick(30.0f);
    EXPECT_TRUE(controller->IsAwaitingLateNativeResult());
    EXPECT_FALSE(controller->IsBusy());
    EXPECT_EQ(toasts.back(), (Toast{VelkorSdkToastMapper::RedeemTimedOut, "redeem_timeout"}));
    // A third state between busy and idle: only the second and fourth flags are false. The request
    // has ended for the player, but a new code is still refused.
    EXPECT_EQ(controller->CurrentUiState(), RedeemUiState(true, false, true, false));
    EXPECT_EQ(log.Warnings("Redeem request timed out after 60s; awaiting late native result."), 1);
    // Opening the panel publishes the current state again; it does not end the wait for the late
    // answer.
    controller->NotifyPanelOpened();
    EXPECT_EQ(states.back(), RedeemUiState(true, false, true, false));

    Submit("OTHER");  // still waiting for the late answer
    EXPECT_EQ(toasts.back().key, "redeem_busy");
    EXPECT_EQ(sent.size(), 1u);

    toasts.clear();
    Answer(Result(true, "tx-late", R"({"1":7})"));
    // 5 orbs at the start plus 7: the late answer is still granted in full, only without a toast.
    EXPECT_EQ(world->Orbs(), 12);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(controller->CurrentUiState(), RedeemUiState(true, true, true, false));  // the text stays
    EXPECT_EQ(Receipt("tx-late")->Status, "granted");
}

TEST_F(VelkorSdkRedeemControllerTest, EachResultEndsWithItsToastAndIdleState) {
    struct Case {
        std::string payload;
        std::vector<Toast> toasts;
        int orbs;
        // A result refused before its reward is read leaves no receipt. An accepted one with an
        // unusable reward leaves a receipt closed as invalid_reward, so no replay tries it again.
        std::string receiptStatus;  // empty: no receipt
        // Expected as the fourth flag of the final state: true only in the granted rows, so a
        // player whose code failed keeps the text to correct it.
        bool clearInput;
    };
    const std::string key = "tx-a";
    const std::string h = Hash(key);
    // Each balance starts from 5. The reward may name orbs as "1" or "orbs". An empty authority
    // mode is accepted, while the lower-case spelling is refused. 2147483648 is one more than an
    // int32 holds, so it is a bad reward rather than a wrapped number. The unknown code "
    // server_rejected" keeps its leading space in the toast key, and its text is picked from the
    // word EXPIRED in the message. Unreadable JSON acts as a failure with an empty error code,
    // hence "redeem_err_".
    const std::vector<Case> cases = {
        {Result(true, key, R"({"1":20})"),
         {{VelkorSdkToastMapper::RedeemSuccess, "redeem_ok_" + h}, {"+20 Zavure Vaze", "orb_gain_" + h}},
         25, "granted", true},
        {Result(true, key, R"({"orbs":3})", ""),
         {{VelkorSdkToastMapper::RedeemSuccess, "redeem_ok_" + h}, {"+3 Zavure Vaze", "orb_gain_" + h}},
         8, "granted", true},
        {Result(true, key, R"({"1":20})", "direct_gamecenter"),
         {{VelkorSdkToastMapper::RedeemGenericFailed, "redeem_invalid_auth"}}, 5, "", false},
        {Result(true, " ", R"({"1":20})"), {{VelkorSdkToastMapper::RedeemGenericFailed, "redeem_invalid_auth"}}, 5, "",
         false},
        {Result(false, key, "", "", "REDEEM_INVALID_CODE"),
         {{VelkorSdkToastMapper::RedeemInvalidCode, "redeem_err_REDEEM_INVALID_CODE"}}, 5, "", false},
        {Result(false, key, "", "", " server_rejected", "Code EXPIRED"),
         {{VelkorSdkToastMapper::RedeemExpired, "redeem_err_ server_rejected"}}, 5, "", false},
        {Result(true, key, R"({"1":0})"), {{VelkorSdkToastMapper::RedeemRewardInvalid, "redeem_bad_reward_" + h}}, 5,
         "invalid_reward", false},
        {Result(true, key, R"({"gems":4})"), {{VelkorSdkToastMapper::RedeemRewardInvalid, "redeem_bad_reward_" + h}}, 5,
         "invalid_reward", false},
        {Result(true, key, R"({"1":2147483648})"),
         {{VelkorSdkToastMapper::RedeemRewardInvalid, "redeem_bad_reward_" + h}}, 5, "invalid_reward", false},
        {"not json", {{VelkorSdkToastMapper::RedeemGenericFailed, "redeem_err_"}}, 5, "", false},
    };
    for (const auto& c : cases) {
        // Nearly every row uses the same key, so each needs an empty ledger; otherwise the second
        // granted row would be answered as a duplicate.
        Fresh();
        toasts.clear();
        Submit();
        Answer(c.payload);
        EXPECT_EQ(toasts, c.toasts) << c.payload;
        EXPECT_EQ(world->Orbs(), c.orbs) << c.payload;
        const auto* receipt = Receipt(key);
        EXPECT_EQ(receipt ? receipt->Status : "", c.receiptStatus) << c.payload;
        EXPECT_EQ(controller->CurrentUiState(), RedeemUiState(true, true, true, c.clearInput)) << c.payload;
        EXPECT_FALSE(controller->IsBusy());
    }
}

TEST_F(VelkorSdkRedeemControllerTest, ResultsForAnotherRequestSessionOrAccountAreDiscarded) {
    LogCapture log;
    Answer(Result(true, "tx-1", R"({"1":9})"));  // nothing was asked
    Submit();
    generation = 2;  // signed out and in meanwhile
    Answer(Result(true, "tx-2", R"({"1":9})"));
    generation = 1;
    // This submit has to be accepted, since a busy toast would fail the toasts check below. The
    // discarded answer must therefore have ended the earlier request.
    Submit();
    user = "user-2";
    Answer(Result(true, "tx-3", R"({"1":9})"));
    EXPECT_EQ(world->Orbs(), 5);
    EXPECT_TRUE(world->ledger->RedeemReceipts().empty());
    EXPECT_TRUE(toasts.empty());
    // One warning for each refusal: no request, another generation, another user.
    EXPECT_EQ(log.Warnings("Discarded stale, unsolicited, or cross-account late RedeemResult."), 3);
    EXPECT_EQ(controller->CurrentUiState(), RedeemUiState(true, true, true, false));
}

TEST_F(VelkorSdkRedeemControllerTest, AKeyIsGrantedOnceAcrossSubmissionsAndReplays) {
    Submit();
    Answer(Result(true, "tx-1", R"({"1":10})"));
    Submit("AGAIN");
    Answer(Result(true, "tx-1", R"({"1":10})"));
    EXPECT_EQ(toasts.back(), (Toast{VelkorSdkToastMapper::RedeemAlreadyUsed, "redeem_dup_" + Hash("tx-1")}));
    // Ready starts the replay of pending receipts. This one is already granted, so the balance
    // stays at 5 + 10 = 15 and no second cloud save is asked for.
    controller->HandleSdkEvent("BootstrapReady", "{}");
    EXPECT_EQ(world->Orbs(), 15);
    EXPECT_EQ(cloudSaves, (std::vector<std::string>{"redeem_result"}));
}

TEST_F(VelkorSdkRedeemControllerTest, FailedGrantKeepsTheReceiptForTheNextReplay) {
    Submit();
    // Only the save fails here; the ledger still writes. The receipt therefore exists before the
    // grant is tried and can carry the reward to a later replay.
    world->save->SimulateWriteFailure = true;
    Answer(Result(true, "tx-1", R"({"1":10})"));
    world->save->SimulateWriteFailure = false;
    EXPECT_EQ(toasts.back(), (Toast{VelkorSdkToastMapper::RedeemDeliveryPending, "redeem_grant_fail_" + Hash("tx-1")}));
    EXPECT_EQ(world->Orbs(), 5);
    // The key must stay unprocessed, or the replay would take the reward as already given and
    // merely close the receipt.
    EXPECT_FALSE(world->ledger->IsRedeemProcessed("tx-1"));
    EXPECT_EQ(Receipt("tx-1")->Status, "pending");

    // A receipt that cannot be written grants nothing.
    Submit("B");
    world->ledger->SimulateWriteFailure = true;
    Answer(Result(true, "tx-2", R"({"1":10})"));
    world->ledger->SimulateWriteFailure = false;
    EXPECT_EQ(toasts.back().key, "redeem_receipt_fail_" + Hash("tx-2"));
    EXPECT_EQ(Receipt("tx-2"), nullptr);

    // Restart: the same account's next ready replays it; another account's does not.
    world->Reopen();
    Build();
    toasts.clear();
    states.clear();
    user = "user-2";
    controller->HandleSdkEvent("BootstrapReady", "{}");
    EXPECT_EQ(world->Orbs(), 5);
    user = "user-1";
    controller->HandleSdkEvent("BootstrapReady", "{}");
    EXPECT_EQ(world->Orbs(), 15);
    EXPECT_EQ(Receipt("tx-1")->Status, "granted");
    // A replayed grant gives its own reason, "redeem_recovery". The failed attempts before the
    // restart asked for no cloud save.
    EXPECT_EQ(cloudSaves, (std::vector<std::string>{"redeem_recovery"}));
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(states.empty());  // the replay publishes nothing
    controller->HandleSdkEvent("BootstrapReady", "{}");
    EXPECT_EQ(world->Orbs(), 15);
}

TEST_F(VelkorSdkRedeemControllerTest, ReplaySettlesReceiptsWhoseGrantAlreadyLanded) {
    // Together with the processed record two lines below, this is what a stop between the grant
    // and the receipt's last update leaves behind: the reward was given, but the receipt still
    // says pending.
    ASSERT_TRUE(world->ledger->SaveOrUpdateRedeemReceipt({"tx-done", R"({"1":4})", "user-1", 1, 0, "pending"}));
    ASSERT_TRUE(world->ledger->SaveOrUpdateRedeemReceipt({"tx-bad", R"({"1":-4})", "user-1", 1, 0, "pending"}));
    ASSERT_TRUE(world->ledger->RecordRedeemProcessed("tx-done", 5));
    // The processed key is closed as granted without paying its 4 orbs again, and the negative
    // reward is closed as invalid, so the balance stays at 5.
    controller->ReplayPendingReceiptsForCurrentAccount();
    EXPECT_EQ(Receipt("tx-done")->Status, "granted");
    EXPECT_EQ(Receipt("tx-bad")->Status, "invalid_reward");
    EXPECT_EQ(world->Orbs(), 5);
    EXPECT_TRUE(cloudSaves.empty());
}

TEST_F(VelkorSdkRedeemControllerTest, PanelAndSignOutPublishTheirStates) {
    controller->NotifyPanelOpened();
    EXPECT_EQ(states.back(), RedeemUiState(true, true, true, false));
    Submit();
    // Opening the panel during a request shows the busy state and does not free the request.
    controller->NotifyPanelOpened();
    EXPECT_EQ(states.back(), RedeemUiState(false, false, false, false));
    controller->ResetForLogout();
    // Signing out is the case outside a granted result that sets the fourth flag, so the next
    // account does not find the last one's text.
    EXPECT_EQ(states.back(), RedeemUiState(true, true, true, true));
    EXPECT_FALSE(controller->IsBusy());
    Answer(Result(true, "tx-1", R"({"1":10})"));  // the answer to the forgotten request
    EXPECT_EQ(world->Orbs(), 5);
}

TEST_F(VelkorSdkRedeemControllerTest, PayloadReadsDefaultsForMissingOrMistypedMembers) {
    // Valid JSON that is not an object still yields a usable result: not ok, with the source
    // defaulting to "redeem".
    const auto empty = VelkorSdkRedeemController::ParseRedeemResultPayload("[]");
    EXPECT_FALSE(empty.Ok);
    EXPECT_EQ(empty.Source, "redeem");
    EXPECT_EQ(empty.CreatedAtUtcMs, 0);
    // Types are not converted: the string "true" is not a true ok, and the number 5 is not a key.
    // The fraction of createdAt is cut off, giving ...123 where rounding would give ...124.
    const auto read = VelkorSdkRedeemController::ParseRedeemResultPayload(
        R"({"ok":"true","transactionKey":5,"source":"x","createdAt":1772366400123.9,"message":"m"})");
    EXPECT_FALSE(read.Ok);
    EXPECT_EQ(read.TransactionKey, "");
    EXPECT_EQ(read.Source, "x");
    EXPECT_EQ(read.CreatedAtUtcMs, 1772366400123);
    EXPECT_EQ(read.Message, "m");
}

TEST_F(VelkorSdkRedeemControllerTest, ASettledResultIsAcknowledgedAndARedeliveryIsTakenOnce) {
    // The orbs sit under "rewards" here, while other tests put them at the top level; both forms
    // are read.
    const std::string reward = R"({"rewards":{"1":10}})";
    // Granted, already granted, unusable: each settled for good and acknowledged.
    Submit();
    Answer(Result(true, "k-1", reward));
    Submit();
    Answer(Result(true, "k-1", reward));
    Submit();
    Answer(Result(true, "k-bad", R"({"rewards":{}})"));
    // A duplicate is acknowledged again although it pays nothing, and so is an unusable reward:
    // both are settled, so the native side need not keep them.
    EXPECT_EQ(acknowledged, (std::vector<std::string>{"k-1", "k-1", "k-bad"}));
    EXPECT_EQ(world->Orbs(), 15);

    // A failed grant keeps the receipt pending and the result unacknowledged.
    acknowledged.clear();
    // Leaves k-2 pending on purpose; it is picked up at the end of the test.
    world->save->SimulateWriteFailure = true;
    Submit();
    Answer(Result(true, "k-2", reward));
    world->save->SimulateWriteFailure = false;
    EXPECT_TRUE(acknowledged.empty());

    // Redeliveries arrive with a request of this session waiting: that request stays
    // pending, the redelivery of this account is granted once, another's is refused.
    Submit();
    ASSERT_TRUE(controller->IsBusy());
    toasts.clear();
    // Redeliveries are queued by the event and settled in Tick. The same key twice pays once, and
    // an empty userId is refused just like another account's.
    Answer(Redelivered("k-3", reward, "user-1"));
    Answer(Redelivered("k-3", reward, "user-1"));
    Answer(Redelivered("k-4", reward, "user-2"));
    Answer(Redelivered("k-5", reward, ""));
    EXPECT_EQ(world->Orbs(), 15) << "granted together at the frame's tick";
    // A zero step settles the queue without moving the waiting request closer to its time-out.
    controller->Tick(0.f);
    EXPECT_TRUE(controller->IsBusy()) << "the waiting request is not answered by a redelivery";
    EXPECT_TRUE(toasts.empty()) << "settled quietly, as a late answer";
    EXPECT_EQ(world->Orbs(), 25);
    EXPECT_TRUE(world->ledger->IsRedeemProcessed("k-3"));
    EXPECT_FALSE(world->ledger->IsRedeemProcessed("k-4"));
    // Both copies of k-3 are acknowledged. The refused k-4 and k-5 are not, because this account
    // has no right to close them.
    EXPECT_EQ(acknowledged, (std::vector<std::string>{"k-3", "k-3"}));

    // The pending receipt is granted and acknowledged at the next ready.
    acknowledged.clear();
    controller->HandleSdkEvent("BootstrapReady", "{}");
    // 25 + 10 from k-2, whose grant failed earlier. The replay runs even though a request is still
    // waiting.
    EXPECT_EQ(world->Orbs(), 35);
    EXPECT_EQ(acknowledged, (std::vector<std::string>{"k-2"}));
}

// The game's controller, over the SDK service and the world's progress and ledger.
class RedeemGrantTest : public ServiceTestBase {
protected:
    ScratchDir dir;
    // Built from dir.Path(), so dir has to be declared above it.
    std::unique_ptr<SdkGrantWorld> world = std::make_unique<SdkGrantWorld>(dir.Path());
    FakeSdkService sdk;
    std::vector<std::string> toasts;
    std::unique_ptr<VelkorSdkRedeemController> controller;

    void SetUp() override {
        ServiceTestBase::SetUp();
        Build();
    }
    void TearDown() override {
        // The hook is set outside the fixture and would otherwise stay in place for the tests that
        // follow.
        CommitPoints::SetHook(nullptr);
        controller.reset();
        ServiceTestBase::TearDown();
    }
    void Build() {
        // make_unique would build the new controller before the assignment frees the old one.
        // Resetting first keeps two controllers from standing over the same sdk at once.
        controller.reset();
        controller = std::make_unique<VelkorSdkRedeemController>(
            &sdk, world->ledger.get(), world->progress.get(),
            [this](const std::string& message, const std::string&) { toasts.push_back(message); },
            [this] { return world->NowMs; });
    }
    void Redeliver(const std::string& key, const std::string& reward) {
        // Names the account signed in on the fake service, so these redeliveries pass the account
        // check.
        sdk.Emit("RedeemResult", Redelivered(key, reward, sdk.user));
    }
    size_t Acknowledged(const std::string& key) const {
        // Counts repeats, so a test can tell one acknowledgement of a key from two.
        return static_cast<size_t>(std::count(sdk.finished.begin(), sdk.finished.end(), std::pair<std::string, bool>{key, true}));
    }
    std::string StatusOf(const std::string& key) const {
        for (const auto& receipt : world->ledger->RedeemReceipts())
            if (receipt.TransactionKey == key) return receipt.Status;
        return "none";
    }
};

// At file level because CountRecords is a plain function with no fixture to write to. It outlives
// a test, so the test that uses it clears it first.
std::vector<std::string> RecordsWritten;
void CountRecords(std::string_view step, std::string_view) {
    // The hook reports several steps of a commit; keeping one of them makes the list's size the
    // number of records written.
    if (step == "record written") RecordsWritten.emplace_back(step);
}

TEST_F(RedeemGrantTest, AnOrbRewardTheBalanceCannotTakeIsClosedAtOnceInsteadOfKeptPendingForever) {
    // The largest int32, so it reads as a valid reward, unlike 2147483648. It fails only against
    // the balance: 5 + 2147483647 does not fit.
    const std::string tooMany = R"({"rewards":{"1":2147483647}})";
    struct Way {
        const char* name;
        std::function<void(const std::string& key)> deliver;
    };
    // The three routes by which a reward reaches the grant. Each must close the receipt itself,
    // since a receipt left pending would fail again at each start.
    const std::vector<Way> ways = {
        {"answer", [&](const std::string& key) {
             controller->SubmitCode("HUGE");
             sdk.Emit("RedeemResult", Result(true, key, tooMany));
         }},
        {"redelivery", [&](const std::string& key) {
             Redeliver(key, tooMany);
             controller->Tick(0.f);
         }},
        {"pending receipt", [&](const std::string& key) {
             ASSERT_TRUE(world->ledger->SaveOrUpdateRedeemReceipt({key, tooMany, sdk.user, 1, 0, "pending"}));
             sdk.Emit("BootstrapReady", "{}");
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string key = std::string("huge-") + way.name;
        // A new capture for each route, so the single expected warning belongs to that route
        // alone.
        LogCapture log;
        way.deliver(key);
        EXPECT_EQ(world->Orbs(), 5);
        EXPECT_EQ(StatusOf(key), "invalid_reward");
        EXPECT_EQ(Acknowledged(key), 1u) << "closed on the native side too";
        EXPECT_EQ(log.Warnings("RedeemResult refused: the balance cannot take 2147483647 more orbs"), 1);
        // Nothing is left to fail at the next start.
        world->Reopen();
        Build();
        // Forgets the acknowledgement just checked, so the empty list below proves that the
        // restart found nothing pending to settle.
        sdk.finished.clear();
        sdk.Emit("BootstrapReady", "{}");
        EXPECT_EQ(world->Orbs(), 5);
        EXPECT_TRUE(sdk.finished.empty());
    }
    // The list is not cleared between routes, so one entry over three means that the redelivery
    // and the replay stayed silent.
    EXPECT_EQ(toasts, std::vector<std::string>{VelkorSdkToastMapper::RedeemRewardInvalid}) << "the player who asked is told";

    // Where the balance can hold it, the same reward is granted.
    world->save->Profile().orbs = 0;
    Redeliver("huge-fits", tooMany);
    controller->Tick(0.f);
    EXPECT_EQ(world->Orbs(), 2147483647);
}

TEST_F(RedeemGrantTest, TheRedeliveriesOfAFrameAreGrantedAsOneCommitAndAcknowledgedOnceItLanded) {
    const std::string reward = R"({"rewards":{"1":1}})";
    CommitPoints::SetHook(CountRecords);
    RecordsWritten.clear();
    for (int i = 0; i < 40; ++i) Redeliver("r-" + std::to_string(i), reward);
    // 41 events for 40 different keys, so the expected balance is 5 + 40 = 45, not 46.
    Redeliver("r-7", reward);  // a second record of the same use
    EXPECT_EQ(world->Orbs(), 5) << "nothing before the frame's tick";
    controller->Tick(0.f);
    EXPECT_EQ(world->Orbs(), 45);
    // Forty separate commits would also reach 45; the count of records is what shows that the
    // batch was written together.
    EXPECT_EQ(RecordsWritten.size(), 1u) << "one commit for the whole frame";
    EXPECT_EQ(Acknowledged("r-7"), 2u) << "the duplicate is acknowledged too";
    EXPECT_EQ(Acknowledged("r-39"), 1u);
    EXPECT_EQ(sdk.cloudSaves, std::vector<std::string>{"redeem_result"});
    // Reading back from the folder shows that the single record carried the balance, the processed
    // keys and the receipts.
    world->Reopen();
    EXPECT_EQ(world->Orbs(), 45);
    EXPECT_EQ(world->ledger->ProcessedRedeems().size(), 40u);
    EXPECT_EQ(StatusOf("r-0"), "granted");

    // A batch that cannot be saved changes nothing and acknowledges nothing: it comes again.
    Build();
    sdk.finished.clear();
    world->save->SimulateWriteFailure = true;
    for (int i = 0; i < 3; ++i) Redeliver("s-" + std::to_string(i), reward);
    LogCapture log;
    controller->Tick(0.f);
    EXPECT_EQ(log.Errors("Redelivered RedeemResults could not be saved (3)"), 1);
    EXPECT_EQ(world->Orbs(), 45);
    EXPECT_FALSE(world->ledger->IsRedeemProcessed("s-0"));
    // Not even a pending receipt remains, unlike a failed answer to a player's own request.
    // Recovery of a batch rests on the native side, which was sent no acknowledgement.
    EXPECT_EQ(StatusOf("s-0"), "none");
    EXPECT_TRUE(sdk.finished.empty());
    world->save->SimulateWriteFailure = false;
    // The same keys come again and are paid now, 45 + 3 = 48, so the failed batch left no mark
    // that would turn them into duplicates.
    for (int i = 0; i < 3; ++i) Redeliver("s-" + std::to_string(i), reward);
    controller->Tick(0.f);
    EXPECT_EQ(world->Orbs(), 48);
    EXPECT_EQ(sdk.finished.size(), 3u);
}

}  // namespace
}  // namespace gv::test
