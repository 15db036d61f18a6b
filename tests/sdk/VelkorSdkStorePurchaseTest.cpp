// The purchase flow: every way a purchase can start, end or be delivered, each
// granting exactly once or never, with its toast and its shop callback.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "FakeSdkService.h"
#include "SdkGrantWorld.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkStoreService.h"
#include "sdk/VelkorSdkToastMapper.h"
#include "services/StandaloneShopService.h"

namespace gv::test {
namespace {

// The remote catalog below sells the same product for 20 orbs. The amount granted therefore tells
// which shop made the sale: from a balance of 5, the SDK path ends at 25 and the offline one at
// 20.
constexpr const char* Sku = "com.glintvane.gp99";  // 15 orbs offline
const std::string Catalog =
    R"({"httpStatus":200,"code":0,"data":{"revision":1,"iap":[)"
    R"({"productId":"com.glintvane.gp99","priceUsd":"0.99","rewards":{"1":20}},)"
    R"({"productId":"pack.noads","priceUsd":"2.99","rewards":{"1":30},"removesAds":true},)"
    R"({"productId":"pack.max","priceUsd":"9.99","rewards":{"1":2147483000}}]}})";

// Defaulted equality lets a test compare the whole list of callbacks at once, which catches an
// extra or missing call as well as wrong values.
struct Completion {
    bool success;
    int orbs;
    std::string product;
    bool operator==(const Completion&) const = default;
};
struct Toast {
    std::string message;
    std::string key;
    bool operator==(const Toast&) const = default;
};

// Toast keys and log lines carry this short hash of a transaction key, so the tests compute the
// expected suffix the same way.
std::string Hash(const std::string& key) { return StrictJsonValue::Sha256HexPrefix8(key); }

// Members are built in the order declared and destroyed in reverse. The store comes last because
// it holds pointers to the world's objects, the fakes and the offline shop, and its callbacks
// write to the vectors above it.
class VelkorSdkStorePurchaseTest : public ServiceTestBase {
protected:
    ScratchDir dir;
    SdkGrantWorld world{dir.Path()};
    FakeSdkService sdk;
    FakeRoutineHost host;
    StandaloneShopService offline{world.progress.get(), world.save.get(), nullptr, nullptr, nullptr};
    std::vector<Toast> toasts;
    std::vector<Completion> completions;
    std::unique_ptr<VelkorSdkStoreService> store;

    void SetUp() override {
        ServiceTestBase::SetUp();
        Start();
        // Loading the catalog here also fills the cache that later restarts read, so a test can
        // restart and still find pack.noads.
        store->HandleStoreCatalogResponseForTest(Catalog, 0);
    }
    // A new process over the same files (the catalog comes back from the cache).
    void Start(bool withSdk = true) {
        // The old service is destroyed first. With the assignment alone, the new one would be
        // constructed while the old one was still attached to the same fake SDK.
        store.reset();
        // A null SDK pointer selects the offline shop. Toasts are recorded instead of shown, and
        // time comes from the world, so nothing depends on the real clock.
        store = std::make_unique<VelkorSdkStoreService>(
            withSdk ? &sdk : nullptr, world.ledger.get(), world.progress.get(), world.save.get(), &offline, &host,
            [this](const std::string& message, const std::string& key) { toasts.push_back({message, key}); },
            [this] { return world.NowMs; }, [] { return 0.0; });
    }
    // The world is reopened first because Start takes its pointers from it. The fake SDK and the
    // recorded toasts and completions are not reset, so their counts carry on across the restart.
    void Restart() {
        world.Reopen();
        Start();
    }
    // Returns the id of the latest native start, which is an older one if this purchase was
    // refused before reaching the SDK, and empty if nothing has started yet. The callback may run
    // later, during an Emit.
    std::string Buy(const std::string& sku = Sku) {
        store->PurchaseProduct(sku, [this](bool success, int orbs, const std::string& product) {
            completions.push_back({success, orbs, product});
        });
        return sdk.started.empty() ? std::string() : sdk.LastClientPurchaseId();
    }
    // The "ok" member is written only when a value is given, so most payloads omit it and are
    // still accepted. The extra reward travels as a string containing JSON, not as a nested
    // object, which lets a test send text that does not parse.
    static std::string Verified(const std::string& key, const std::string& clientId, const std::string& product = Sku,
                                const std::string& extra = "", const std::string& mode = "DIRECT_GAMECENTER",
                                std::optional<bool> ok = std::nullopt) {
        auto root = StrictJsonValue::CreateObject();
        if (ok) root->Set("ok", StrictJsonValue::FromBool(*ok));
        root->Set("transactionKey", StrictJsonValue::FromString(key));
        root->Set("authorityMode", StrictJsonValue::FromString(mode));
        root->Set("productId", StrictJsonValue::FromString(product));
        root->Set("clientPurchaseId", StrictJsonValue::FromString(clientId));
        root->Set("rewardJson", StrictJsonValue::FromString(extra));
        return root->ToJson();
    }
    // Extra members are pasted in before the closing brace, so they must start with a comma.
    static std::string Event(const std::string& clientId, const std::string& extraMembers = "") {
        return R"({"clientPurchaseId":")" + clientId + R"(","productId":")" + Sku + "\"" + extraMembers + "}";
    }
    // Each pair is a transaction key and whether the order was finished as handled. Refused
    // deliveries appear with false.
    std::vector<std::pair<std::string, bool>> Finished() const { return sdk.finished; }
};

TEST_F(VelkorSdkStorePurchaseTest, VerifiedPurchaseGrantsOnceAndFinishesTheOrder) {
    const std::string id = Buy();
    ASSERT_EQ(sdk.started.size(), 1u);
    EXPECT_EQ(sdk.started[0].first, Sku);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    ASSERT_NE(world.ledger->FindPendingPurchaseByClientId(id), nullptr);  // on disk before the start
    EXPECT_TRUE(store->IsPurchaseBusy());
    sdk.Emit("PurchaseStarted", R"({"clientPurchaseId":")" + id + R"(","orderNo":"ord-1"})");
    // The order number is stored in the snapshot, found through the client id in the event.
    EXPECT_EQ(world.ledger->FindPendingPurchaseByClientId(id)->ServerOrderNo, "ord-1");

    sdk.Emit("PurchaseVerified", Verified("tx-1", id));
    EXPECT_EQ(world.Orbs(), 25);
    EXPECT_EQ(completions, (std::vector<Completion>{{true, 20, Sku}}));
    EXPECT_EQ(toasts, (std::vector<Toast>{{VelkorSdkToastMapper::PaymentSuccessful, "pay_ok_" + Hash("tx-1")}}));
    EXPECT_EQ(Finished(), (std::vector<std::pair<std::string, bool>>{{"tx-1", true}}));
    EXPECT_EQ(sdk.cloudSaves, (std::vector<std::string>{"purchase_result"}));
    // The snapshot is used up by the grant, so the duplicate below can only be recognised by its
    // transaction key.
    EXPECT_EQ(world.ledger->FindPendingPurchaseByClientId(id), nullptr);
    EXPECT_FALSE(store->IsPurchaseBusy());

    // Duplicate delivery: the order is finished as handled, nothing more.
    LogCapture log;
    sdk.Emit("PurchaseVerified", Verified("tx-1", id));
    EXPECT_EQ(world.Orbs(), 25);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(Finished().back(), (std::pair<std::string, bool>{"tx-1", true}));
    EXPECT_EQ(log.Count(LogLevel::Info, "PurchaseVerified idempotent replay ignored txHash8=" + Hash("tx-1")), 1);
    Restart();
    // Still 25 after reopening, so the grant had been saved and the restart did not apply it
    // again.
    EXPECT_EQ(world.Orbs(), 25);
}

TEST_F(VelkorSdkStorePurchaseTest, EndingsBeforeVerificationGrantNothing) {
    // The toast keys in the table are only prefixes, because the client id that completes them
    // does not exist until the purchase starts.
    struct Case {
        const char* name;
        std::string event;
        std::string extraMembers;
        bool ordered;  // the server numbered the order first
        std::vector<Toast> toasts;
        bool snapshotKept;
    };
    // A cancel normally drops the snapshot, but once the server has numbered the order it is kept,
    // as it is for a pending purchase. For a failed start, a billing code selects the payment
    // error toast; a null code counts as absent and gives the unable-to-start toast.
    const std::vector<Case> cases = {
        {"cancel", "PurchaseCanceled", "", false, {{VelkorSdkToastMapper::PaymentCanceled, "pay_canceled_"}}, false},
        {"cancel after the order", "PurchaseCanceled", "", true, {{VelkorSdkToastMapper::PaymentCanceled, "pay_canceled_"}},
         true},
        {"start failed with billing code", "PurchaseStartFailed", R"(,"errorCode":"E1","billingResponseCode":3)", false,
         {{VelkorSdkToastMapper::PaymentError, "pay_fail_"}}, false},
        {"start failed without", "PurchaseStartFailed", R"(,"errorCode":"E1","billingResponseCode":null)", false,
         {{VelkorSdkToastMapper::PaymentUnableToStart, "pay_fail_"}}, false},
        {"pending", "PurchasePending", "", false, {}, true},
    };
    // One service runs through all the rows, so an ending that left it busy would make the next
    // row's purchase fail too.
    for (const auto& c : cases) {
        toasts.clear();
        completions.clear();
        const std::string id = Buy();
        if (c.ordered) sdk.Emit("PurchaseStarted", R"({"clientPurchaseId":")" + id + R"(","orderNo":"o"})");
        sdk.Emit(c.event, Event(id, c.extraMembers));
        std::vector<Toast> expected = c.toasts;
        for (auto& toast : expected) toast.key += id;
        EXPECT_EQ(toasts, expected) << c.name;
        EXPECT_EQ(completions, (std::vector<Completion>{{false, 0, Sku}})) << c.name;
        // Looked up by id, not by counting, since snapshots kept by earlier rows are still in the
        // ledger.
        EXPECT_EQ(world.ledger->FindPendingPurchaseByClientId(id) != nullptr, c.snapshotKept) << c.name;
        EXPECT_FALSE(store->IsPurchaseBusy()) << c.name;
        // The same ending again finds no active purchase.
        sdk.Emit(c.event, Event(id, c.extraMembers));
        EXPECT_EQ(toasts.size(), expected.size()) << c.name;
        EXPECT_EQ(completions.size(), 1u) << c.name;
    }
    EXPECT_EQ(world.Orbs(), 5);
}

TEST_F(VelkorSdkStorePurchaseTest, PendingThenVerifiedIsGrantedSilently) {
    const std::string id = Buy();
    sdk.Emit("PurchasePending", Event(id));
    // The pending event already ends the wait, and the shop is told false with 0 orbs. The later
    // verification is therefore no longer the active purchase: it grants 20 from the snapshot but
    // adds no toast and no second callback.
    EXPECT_EQ(completions, (std::vector<Completion>{{false, 0, Sku}}));
    sdk.Emit("PurchaseVerified", Verified("tx-p", id));
    EXPECT_EQ(world.Orbs(), 25);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(Finished().back(), (std::pair<std::string, bool>{"tx-p", true}));
}

TEST_F(VelkorSdkStorePurchaseTest, PurchasesThatCannotStartSayWhy) {
    // Each setup breaks one precondition on the fake. Only the refused native start gets as far as
    // having a client id, so only its toast key includes one.
    struct Case {
        const char* name;
        std::function<void(FakeSdkService&)> setup;
        std::string sku;
        std::string toastKey;  // "+id": the native start was refused
    };
    const std::vector<Case> cases = {
        {"blank sku", [](FakeSdkService&) {}, " ", "pay_start_fail"},
        {"not bootstrap-ready", [](FakeSdkService& s) { s.ready = false; }, Sku, "pay_start_fail"},
        {"payments unavailable", [](FakeSdkService& s) { s.payments = false; }, Sku, "pay_start_fail"},
        {"runtime not started", [](FakeSdkService& s) { s.active = false; }, Sku, "pay_start_fail"},
        {"unknown product", [](FakeSdkService&) {}, "pack.none", "pay_start_fail"},
        {"nobody signed in", [](FakeSdkService& s) { s.user = " "; }, Sku, "pay_start_fail"},
        {"native start refused", [](FakeSdkService& s) { s.startAccepted = false; }, Sku, "+id"},
    };
    for (const auto& c : cases) {
        // The store keeps a pointer to the fake, so its switches are put back in place from a new
        // instance; otherwise one row's failure would carry over into the next.
        FakeSdkService fresh;
        sdk.ready = fresh.ready;
        sdk.active = fresh.active;
        sdk.payments = fresh.payments;
        sdk.user = fresh.user;
        sdk.startAccepted = fresh.startAccepted;
        c.setup(sdk);
        toasts.clear();
        completions.clear();
        // Cleared so that the id read below belongs to this row. The fake records an attempt even
        // when it refuses it.
        sdk.started.clear();
        Buy(c.sku);
        const std::string key = c.toastKey == "+id" ? "pay_start_fail_" + sdk.LastClientPurchaseId() : c.toastKey;
        EXPECT_EQ(toasts, (std::vector<Toast>{{VelkorSdkToastMapper::PaymentUnableToStart, key}})) << c.name;
        EXPECT_EQ(completions, (std::vector<Completion>{{false, 0, c.sku}})) << c.name;
        EXPECT_FALSE(store->IsPurchaseBusy()) << c.name;
        // This covers the refused native start as well, whose snapshot had been written before the
        // call and must be removed again.
        EXPECT_TRUE(world.ledger->PendingPurchases().empty()) << c.name;
    }
    EXPECT_EQ(world.Orbs(), 5);  // never the offline shop's free grant

    // A snapshot that cannot be written starts nothing.
    sdk.startAccepted = true;
    sdk.started.clear();
    world.ledger->SimulateWriteFailure = true;
    LogCapture log;
    Buy();
    world.ledger->SimulateWriteFailure = false;
    // The snapshot is written before the native start, and a failed write stops the purchase
    // there. Otherwise a payment could arrive with no record of what was bought.
    EXPECT_TRUE(sdk.started.empty());
    EXPECT_EQ(log.Errors("Purchase aborted: failed persisting click snapshot for product='com.glintvane.gp99'."), 1);
}

TEST_F(VelkorSdkStorePurchaseTest, NoAnswerKeepsTheShopWaitingAndRefusesASecondPurchase) {
    Buy();
    completions.clear();
    toasts.clear();
    // The first purchase has had no answer, so this one is turned away through its callback alone:
    // no toast and no second native start.
    Buy("pack.noads");
    EXPECT_EQ(completions, (std::vector<Completion>{{false, 0, "pack.noads"}}));
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(sdk.started.size(), 1u);
    EXPECT_TRUE(store->IsPurchaseBusy());
    // The next process forgets the wait; the snapshot stays for a late delivery.
    Restart();
    EXPECT_FALSE(store->IsPurchaseBusy());
    // Just the first purchase is recorded, as the refused one wrote no snapshot.
    EXPECT_EQ(world.ledger->PendingPurchases().size(), 1u);
}

TEST_F(VelkorSdkStorePurchaseTest, RedeliveryAfterARestartGrantsFromTheClickSnapshot) {
    const std::string id = Buy("pack.noads");
    Restart();
    // The catalog changed meanwhile: the grant uses what was recorded at the click.
    store->HandleStoreCatalogResponseForTest(
        R"({"httpStatus":200,"code":0,"data":{"revision":2,"iap":[{"productId":"pack.noads","rewards":{"1":1}}]}})", 0);
    // The balance becomes 39: 5 at the start, 30 recorded at the click and 4 from the server's
    // extra reward. Using the new catalog's single orb would give 10.
    sdk.Emit("PurchaseVerified", Verified("tx-r", id, "pack.noads", R"({"orbs":4})"));
    EXPECT_EQ(world.Orbs(), 39);
    // Removing ads also comes from the snapshot, since the new catalog entry no longer mentions
    // it.
    EXPECT_FALSE(world.save->GlobalSettings().showAds);
    EXPECT_TRUE(toasts.empty());  // not the active purchase of this process
    Restart();
    EXPECT_EQ(world.Orbs(), 39);
    EXPECT_FALSE(world.save->GlobalSettings().showAds);
}

TEST_F(VelkorSdkStorePurchaseTest, RejectedVerificationsKeepTheOrderUnfinished) {
    // The payload is a function because the client id is known only after Buy. An empty key leaves
    // nothing to finish, so that row expects no finish call; the others finish with false.
    struct Case {
        const char* name;
        std::function<std::string(const std::string& id)> payload;
        std::string log;
        bool finishCalled;
    };
    // The two overflow rows fail at different points. 2147483647 and 5 name the same reward and
    // overflow while the extra is being read. 2147483640 is valid alone, but adding the 20 orbs
    // bought passes 2147483647. Neither case grants the primary reward on its own.
    const std::vector<Case> cases = {
        {"ok false", [](const std::string& id) { return Verified("tx", id, Sku, "", "DIRECT_GAMECENTER", false); },
         "invalid core fields", true},
        {"mode in lower case", [](const std::string& id) { return Verified("tx", id, Sku, "", "direct_gamecenter"); },
         "invalid core fields", true},
        {"empty key", [](const std::string& id) { return Verified("", id); }, "invalid core fields", false},
        {"other product", [](const std::string& id) { return Verified("tx", id, "pack.noads"); }, "(product_mismatch)",
         true},
        {"no client id", [](const std::string&) { return Verified("tx", ""); }, "(missing_snapshot)", true},
        {"extra overflows by itself", [](const std::string& id) { return Verified("tx", id, Sku, R"({"1":2147483647,"orbs":5})"); },
         "server extra reward overflow", true},
        {"extra overflows the merge",
         [](const std::string& id) { return Verified("tx", id, Sku, R"({"1":2147483640})"); },
         "reward merge failed (overflow=True)", true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        toasts.clear();
        completions.clear();
        sdk.finished.clear();
        const std::string id = Buy();
        sdk.Emit("PurchaseVerified", c.payload(id));
        // Some refusals are logged as errors and others as warnings. Adding both counts keeps the
        // level out of the table while still requiring exactly one message.
        EXPECT_EQ(log.Count(LogLevel::Error, c.log) + log.Warnings(c.log), 1) << c.name;
        EXPECT_EQ(world.Orbs(), 5) << c.name;
        if (c.finishCalled) {
            EXPECT_EQ(Finished(), (std::vector<std::pair<std::string, bool>>{{"tx", false}})) << c.name;
        } else {
            EXPECT_TRUE(Finished().empty()) << c.name;
        }
        // Without a client id the event cannot be matched to the waiting purchase, so the shop
        // gets no toast and stays busy.
        const bool wasActive = std::string(c.name) != "no client id";
        if (wasActive) {
            EXPECT_EQ(toasts, (std::vector<Toast>{{VelkorSdkToastMapper::PaymentDeliveryFailed,
                                                   "pay_err_" + Hash(c.finishCalled ? "tx" : "")}}))
                << c.name;
            EXPECT_EQ(completions.size(), 1u) << c.name;
        } else {
            // Releases the purchase that is still waiting, so that the next row's Buy is not
            // refused as a second one.
            store->ResetTransientBusyStateForRebuild();
        }
        // The snapshot survives each refusal, which leaves a later valid delivery something to
        // grant from.
        EXPECT_NE(world.ledger->FindPendingPurchaseByClientId(id), nullptr) << c.name;
    }
}

TEST_F(VelkorSdkStorePurchaseTest, AnotherBuyersSnapshotIsNotGranted) {
    const std::string id = Buy();
    // The snapshot belongs to the user signed in at the click. Switching accounts before the
    // verification makes the buyer differ, so nothing is granted and the record stays for its
    // owner.
    sdk.user = "user-2";
    LogCapture log;
    sdk.Emit("PurchaseVerified", Verified("tx-b", id));
    EXPECT_EQ(log.Warnings("PurchaseVerified refused (buyer_mismatch)"), 1);
    EXPECT_EQ(world.Orbs(), 5);
    EXPECT_EQ(Finished(), (std::vector<std::pair<std::string, bool>>{{"tx-b", false}}));
    Restart();
    EXPECT_NE(world.ledger->FindPendingPurchaseByClientId(id), nullptr);
}

TEST_F(VelkorSdkStorePurchaseTest, ExtraRewardThatIsNotJsonStillGrantsThePrimary) {
    const std::string id = Buy();
    LogCapture log;
    // An extra that cannot be parsed is dropped with a warning and the 20 orbs are still granted.
    // An extra that parses but overflows refuses the whole delivery instead.
    sdk.Emit("PurchaseVerified", Verified("tx-e", id, Sku, "{oops"));
    EXPECT_EQ(world.Orbs(), 25);
    EXPECT_EQ(log.Warnings("PurchaseVerified extra reward ignored (MalformedJson)"), 1);
}

TEST_F(VelkorSdkStorePurchaseTest, FailedProfileSaveRollsBackAndALaterDeliveryGrants) {
    const std::string id = Buy("pack.noads");
    // Only the profile save fails here; the ledger can still be written. The grant must be undone
    // in both places, or the two would disagree about the purchase.
    world.save->SimulateWriteFailure = true;
    sdk.Emit("PurchaseVerified", Verified("tx-f", id, "pack.noads"));
    world.save->SimulateWriteFailure = false;
    EXPECT_EQ(world.Orbs(), 5);
    EXPECT_TRUE(world.save->GlobalSettings().showAds);
    // If the transaction stayed marked as processed, the next delivery would be ignored as a
    // replay and the buyer would get nothing.
    EXPECT_FALSE(world.ledger->IsTransactionProcessed("tx-f"));
    EXPECT_EQ(Finished().back(), (std::pair<std::string, bool>{"tx-f", false}));
    EXPECT_EQ(toasts.back().key, "pay_err_" + Hash("tx-f"));

    Restart();
    sdk.Emit("PurchaseVerified", Verified("tx-f", id, "pack.noads"));
    // The second delivery must add nothing: 5 plus 30 is 35, where a double grant would give 65.
    sdk.Emit("PurchaseVerified", Verified("tx-f", id, "pack.noads"));
    EXPECT_EQ(world.Orbs(), 35);
    EXPECT_FALSE(world.save->GlobalSettings().showAds);
    Restart();
    EXPECT_EQ(world.Orbs(), 35);
}

TEST_F(VelkorSdkStorePurchaseTest, WithoutAnSdkTheOfflineShopSellsAndAsksNothing) {
    // Replaces the service made in SetUp with one that has no SDK, over the same files and the
    // same offline shop.
    Start(false);
    Buy();
    // The amount is the offline shop's own 15, not the 20 from the remote catalog loaded in SetUp.
    EXPECT_EQ(completions, (std::vector<Completion>{{true, 15, Sku}}));
    EXPECT_EQ(world.Orbs(), 20);
    EXPECT_TRUE(sdk.started.empty());
}

TEST_F(VelkorSdkStorePurchaseTest, DailyBonusAndPendingOrbsGoThroughTheOfflineShop) {
    bool claimed = false;
    EXPECT_TRUE(store->CanClaimDailyBonus());
    // Success and the amount of 5 are folded into one flag. It is read straight after the call, so
    // the callback has to run before the call returns.
    store->ClaimDailyBonus([&](bool success, int orbs) { claimed = success && orbs == 5; });
    EXPECT_TRUE(claimed);
    world.save->GlobalSettings().pendingPurchasedOrbs = 12;
    EXPECT_EQ(store->FlushPendingOrbs(), 12);
    // The first flush moved all 12 orbs, so a repeat finds nothing left.
    EXPECT_EQ(store->FlushPendingOrbs(), 0);
    // The empty flush is missing from the list: a cloud save is requested only when orbs were
    // actually moved.
    EXPECT_EQ(sdk.cloudSaves, (std::vector<std::string>{"daily_bonus", "pending_orbs_flush"}));
}

}  // namespace
}  // namespace gv::test
