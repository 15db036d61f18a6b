// The store, the gift codes and the cloud snapshot against the desktop stand-in of
// the native SDK, through the real SDK service and bridge: every purchase outcome,
// redelivery after a restart, the catalog and its cache, the cloud sync at boot and
// after a purchase, and every row of the stand-in's gift-code table.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "FakeSdkService.h"
#include "SdkGrantWorld.h"
#include "SdkServiceTestSupport.h"
#include "sdk/GlintvaneSnapshotCodec.h"
#include "sdk/VelkorSdkRedeemController.h"
#include "sdk/VelkorSdkStoreService.h"
#include "sdk/VelkorSdkToastMapper.h"

namespace gv::test {
namespace {

constexpr const char* Sku = "com.glintvane.gp99";  // 15 orbs

class SdkStandInFlowTest : public SdkServiceTest {
protected:
    void SetUp() override {
        SdkServiceTest::SetUp();
        gameFolder = ScratchFolder("game");
        world = std::make_unique<SdkGrantWorld>(gameFolder.string());
        Wire();
    }
    void TearDown() override {
        redeemService.reset();
        storeService.reset();
        codecService.reset();
        world.reset();
        SdkServiceTest::TearDown();
        std::filesystem::remove_all(gameFolder);
    }
    // The game's SDK collaborators over the world's records, handed to the service.
    void Wire() {
        redeemService.reset();
        storeService.reset();
        codecService = std::make_unique<GlintvaneSnapshotCodec>(
            world->save.get(), world->ledger.get(), [] { return nullptr; }, [this] { return world->progress.get(); });
        auto sink = [this](const std::string& message, const std::string&) { gameToasts.push_back(message); };
        storeService = std::make_unique<VelkorSdkStoreService>(service, world->ledger.get(), world->progress.get(),
                                                               world->save.get(), nullptr, &host, sink);
        redeemService = std::make_unique<VelkorSdkRedeemController>(service, world->ledger.get(),
                                                                     world->progress.get(), sink);
        service->ConfigureDependencies(world->save.get(), world->ledger.get(), codecService.get(), storeService.get(),
                                       redeemService.get());
    }
    // A new process: the records read back, the collaborators made again, the native
    // object dropped and the SDK booted anew over the same server.
    void Restart() {
        world->Reopen();
        Wire();
        VelkorSdkBridge::ResetForColdStart();
        ASSERT_TRUE(BootToReady());
        Run();
    }
    void Run(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            Settle();
            Frame();
        }
    }
    void SetPurchase(StandInScript::Purchase outcome) {
        StandInScript script = StandIn()->Script();
        script.purchase = outcome;
        StandIn()->SetScript(script);
    }
    std::string UserId() { return StandIn()->Server().SignInLocalPlayer().userId; }

    std::filesystem::path gameFolder;
    std::unique_ptr<SdkGrantWorld> world;
    FakeRoutineHost host;
    std::unique_ptr<GlintvaneSnapshotCodec> codecService;
    std::unique_ptr<VelkorSdkStoreService> storeService;
    std::unique_ptr<VelkorSdkRedeemController> redeemService;
    std::vector<std::string> gameToasts;
};

TEST_F(SdkStandInFlowTest, EveryPurchaseOutcomeGrantsOnceOrNever) {
    using P = StandInScript::Purchase;
    struct Case {
        const char* name;
        P outcome;
        bool success;
        int orbsNow;         // granted while the shop waits
        const char* toast;   // the store's notice, empty for none
        int orbsAfterBoot;   // granted by the redelivery at the next start
    };
    const std::vector<Case> cases = {
        {"success", P::Success, true, 15, VelkorSdkToastMapper::PaymentSuccessful, 0},
        {"cancel", P::Cancel, false, 0, VelkorSdkToastMapper::PaymentCanceled, 0},
        {"pending, then paid", P::Pending, false, 0, "", 15},
        {"start failure", P::StartFailure, false, 0, "", 0},
        // The server closes an order whose verification it rejected: never delivered.
        {"rejected", P::RejectedVerification, false, 0, VelkorSdkToastMapper::PaymentDeliveryFailed, 0},
        {"duplicate delivery", P::DuplicateDelivery, true, 15, VelkorSdkToastMapper::PaymentSuccessful, 0},
        {"no answer", P::NoAnswer, false, 0, "", 15},
    };
    ASSERT_TRUE(BootToReady());
    Run();
    int expected = world->Orbs();
    int later = 0;
    auto pendingIds = [&] {
        std::set<std::string> ids;
        for (const auto& pending : world->ledger->PendingPurchases()) ids.insert(pending.ClientPurchaseId);
        return ids;
    };
    std::set<std::string> rejectedIds;
    for (const auto& c : cases) {
        SetPurchase(c.outcome);
        gameToasts.clear();
        std::vector<bool> results;
        const std::set<std::string> before = pendingIds();
        storeService->PurchaseProduct(Sku, [&](bool success, int, const std::string&) { results.push_back(success); });
        Run();
        if (c.outcome == P::RejectedVerification)
            for (const std::string& id : pendingIds())
                if (!before.count(id)) rejectedIds.insert(id);
        expected += c.orbsNow;
        EXPECT_EQ(world->Orbs(), expected) << c.name;
        if (c.outcome == P::NoAnswer) {
            EXPECT_TRUE(results.empty()) << c.name;
            storeService->ResetTransientBusyStateForRebuild();  // the shop gave up waiting
        } else {
            EXPECT_EQ(results, std::vector<bool>{c.success}) << c.name;
        }
        if (c.toast[0] != '\0') {
            EXPECT_EQ(gameToasts, std::vector<std::string>{c.toast}) << c.name;
        } else if (c.outcome == P::StartFailure) {
            ASSERT_EQ(gameToasts.size(), 1u) << c.name;
        }
        later += c.orbsAfterBoot;
    }
    SetPurchase(P::Success);
    Restart();
    EXPECT_EQ(world->Orbs(), expected + later);
    Restart();  // nothing is delivered twice
    EXPECT_EQ(world->Orbs(), expected + later);
    // Every delivered purchase has left the ledger; the rejected one keeps its record
    // on the game's side, and nothing ever delivers it.
    EXPECT_EQ(pendingIds(), rejectedIds);
}

TEST_F(SdkStandInFlowTest, CatalogIsFetchedCachedAndServedFromTheCacheOnTheNextStart) {
    ASSERT_TRUE(BootToReady());
    Run();
    EXPECT_EQ(storeService->ActiveCatalog().Source, StoreCatalogSource::Remote);
    EXPECT_EQ(storeService->GetProducts().size(), 9u);

    StandInScript script = StandIn()->Script();
    script.catalogAnswers = false;
    InstallStandIn(script);
    world->Reopen();
    Wire();
    VelkorSdkBridge::ResetForColdStart();
    ASSERT_TRUE(BootToReady());  // the settings name the scope: its cache is served
    Run();
    EXPECT_EQ(storeService->ActiveCatalog().Source, StoreCatalogSource::DiskCache);
    EXPECT_TRUE(storeService->IsCatalogFetchInFlight());  // asked, no answer yet
    EXPECT_EQ(storeService->GetProducts().size(), 9u);
}

TEST_F(SdkStandInFlowTest, CloudSyncAtBootAndAfterAPurchase) {
    // Remote newer: another device's progress replaces the fresh install's.
    ScratchDir otherDevice;
    SdkGrantWorld other(otherDevice.Path());
    other.save->Profile().orbs = 400;
    other.save->Profile().heroLevel = 9;
    other.save->GlobalSettings().accountSavedAtUtcMs = 5000;
    GlintvaneSnapshotCodec otherCodec(other.save.get(), other.ledger.get(), [] { return nullptr; }, [] { return nullptr; });
    VelkorSdkBridge::Initialize(Config);  // makes the stand-in to reach its server
    const std::string user = UserId();
    ASSERT_TRUE(StandIn()->Server().StoreSnapshot(user, otherCodec.BuildSnapshot(), true));
    VelkorSdkBridge::ResetForColdStart();
    ASSERT_TRUE(BootToReady());
    Run();
    EXPECT_EQ(world->Orbs(), 400);
    EXPECT_EQ(world->save->Profile().heroLevel, 9);

    // A purchase pushes the new balance to the cloud at once.
    storeService->PurchaseProduct(Sku, {});
    Run();
    EXPECT_EQ(world->Orbs(), 415);
    const auto stored = StandIn()->Server().LoadSnapshot(user);
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find(R"("orbs":415)"), std::string::npos);

    // Local newer: the next start keeps the local copy and uploads nothing older.
    world->save->Profile().orbs = 999;
    world->save->GlobalSettings().accountSavedAtUtcMs = world->NowMs + 10000000;
    ASSERT_TRUE(world->save->SaveProfile());
    Restart();
    EXPECT_EQ(world->Orbs(), 999);
    EXPECT_NE(StandIn()->Server().LoadSnapshot(user)->find(R"("orbs":999)"), std::string::npos);
}

TEST_F(SdkStandInFlowTest, EmptyOrBrokenRemoteCopyLeavesLocalProgress) {
    world->save->Profile().orbs = 77;
    ASSERT_TRUE(world->save->SaveProfile());
    VelkorSdkBridge::Initialize(Config);
    const std::string user = UserId();
    ASSERT_TRUE(StandIn()->Server().StoreSnapshot(user, "{}", false));  // remote empty
    VelkorSdkBridge::ResetForColdStart();
    ASSERT_TRUE(BootToReady());
    Run();
    EXPECT_EQ(world->Orbs(), 77);
    EXPECT_NE(StandIn()->Server().LoadSnapshot(user)->find(R"("orbs":77)"), std::string::npos);

    // A remote copy the codec refuses: the sync reports its error, nothing changes.
    ASSERT_TRUE(StandIn()->Server().StoreSnapshot(
        user, R"({"schemaVersion":1,"wallet":{"orbs":-4,"savedAt":99999999999999}})", true));
    LogCapture log;
    Restart();
    EXPECT_EQ(world->Orbs(), 77);
    const bool reportedError = log.Contains("host_cloud_sync_state state=ERROR");
    EXPECT_TRUE(reportedError);
}

TEST_F(SdkStandInFlowTest, EveryGiftCodeOfTheTableEndsAsItShould) {
    struct Row {
        const char* code;
        int orbs;
        const char* toast;
    };
    const std::vector<Row> rows = {
        {"GLINTVANE", 50, VelkorSdkToastMapper::RedeemSuccess},
        {"WELCOME10", 10, VelkorSdkToastMapper::RedeemSuccess},
        {"GLINTVANE", 0, VelkorSdkToastMapper::RedeemAlreadyUsed},  // used already
        {"OLDWINTER", 0, VelkorSdkToastMapper::RedeemExpired},
        {"LASTFEAST", 0, VelkorSdkToastMapper::RedeemEventEnded},
        {"NOSUCHCODE", 0, VelkorSdkToastMapper::RedeemInvalidCode},
    };
    ASSERT_TRUE(BootToReady());
    Run();
    for (const auto& row : rows) {
        const int before = world->Orbs();
        gameToasts.clear();
        redeemService->SubmitCode(std::string("  ") + row.code);
        EXPECT_TRUE(redeemService->IsBusy()) << row.code;
        Run();
        EXPECT_FALSE(redeemService->IsBusy()) << row.code;
        EXPECT_EQ(world->Orbs(), before + row.orbs) << row.code;
        ASSERT_FALSE(gameToasts.empty()) << row.code;
        EXPECT_EQ(gameToasts.front(), row.toast) << row.code;
        if (row.orbs > 0) {
            EXPECT_EQ(gameToasts.back(), "+" + std::to_string(row.orbs) + " Zavure Vaze") << row.code;
        }
    }
    Restart();
    EXPECT_EQ(world->Orbs(), 65);
}

TEST_F(SdkStandInFlowTest, AUsedUpGiftCodeComesAgainUntilTheGameAcknowledgesItsGrant) {
    ASSERT_TRUE(BootToReady());
    Run();
    StandInServer& server = StandIn()->Server();
    redeemService->SubmitCode("WELCOME10");
    Run();
    EXPECT_EQ(world->Orbs(), 15);
    EXPECT_TRUE(server.UnacknowledgedRedeems(UserId()).empty()) << "granted and acknowledged at once";

    // Used up on the server while the game died before it kept the receipt.
    ASSERT_TRUE(server.Redeem(UserId(), "GLINTVANE", 1).ok);
    ASSERT_EQ(server.UnacknowledgedRedeems(UserId()).size(), 1u);
    gameToasts.clear();
    Restart();
    EXPECT_EQ(world->Orbs(), 65);
    EXPECT_TRUE(server.UnacknowledgedRedeems(UserId()).empty());

    // An acknowledgement that never reached the server: the result comes again and is
    // refused as granted already, and acknowledged this time.
    const std::string redeems = (serverFolder / "redeems.json").string();
    std::string text = ReadAll(redeems);
    for (size_t at = text.find("\"acknowledged\": true"); at != std::string::npos; at = text.find("\"acknowledged\": true"))
        text.replace(at, 20, "\"acknowledged\": false");
    WriteAll(redeems, text);
    ASSERT_EQ(server.UnacknowledgedRedeems(UserId()).size(), 2u);
    Restart();
    EXPECT_EQ(world->Orbs(), 65);
    EXPECT_TRUE(server.UnacknowledgedRedeems(UserId()).empty());
    EXPECT_TRUE(gameToasts.empty()) << "settled quietly";
}

TEST_F(SdkStandInFlowTest, APurchaseCutOffBeforeTheServerRecordedItsOrderIsSettledAtTheNextStart) {
    ASSERT_TRUE(BootToReady());
    Run();
    auto pending = [&](const std::string& user, const std::string& id) {
        PendingPurchaseSnapshot snapshot;
        snapshot.UserId = user;
        snapshot.ClientPurchaseId = id;
        snapshot.ProductId = Sku;
        snapshot.PrimaryRewards.Set("1", 15);
        EXPECT_TRUE(world->ledger->SavePendingPurchaseSnapshot(snapshot));
    };
    // Another account's purchase stays for that account to settle; one the server took
    // whose number never reached the game is delivered, not settled.
    pending("vp_another_player", "other-account");
    pending(UserId(), "ordered");
    StandIn()->Server().CreateOrder(UserId(), Sku, "ordered", StandInServer::OrderState::Verified);
    // A click kept by a process that died before the stand-in's server took its order.
    pending(UserId(), "cut-off");
    ASSERT_EQ(world->ledger->PendingPurchases().size(), 3u);
    LogCapture log;
    Restart();
    EXPECT_EQ(log.Warnings("Pending purchase settled: the server has no order for it (product=com.glintvane.gp99"), 1);
    ASSERT_EQ(world->ledger->PendingPurchases().size(), 1u);
    EXPECT_EQ(world->ledger->PendingPurchases().front().ClientPurchaseId, "other-account");
    EXPECT_EQ(world->Orbs(), 20) << "the ordered one was delivered";
    Restart();
    EXPECT_EQ(world->ledger->PendingPurchases().size(), 1u);
    EXPECT_EQ(world->Orbs(), 20);
}

// The stand-in's record of a used gift code, as its server file keeps it.
std::string RedeemRecordJson(const std::string& user, const std::string& key, int orbs) {
    return R"({"userId":")" + user + R"(","code":"GLINTVANE","transactionKey":")" + key +
           R"(","at":1,"rewardJson":"{\"rewards\":{\"1\":)" + std::to_string(orbs) + R"(}}","acknowledged":false})";
}

// Thousands of gift codes used up on the server whose grants the game never acknowledged
// (among them two records of one use, and a reward no balance can take): the next start
// grants each once, acknowledges all of them, and stays within seconds. The time is
// printed, not asserted: it depends on the machine (this runs in the sanitizer build).
TEST_F(SdkStandInFlowTest, ThousandsOfUnacknowledgedGiftCodesAreSettledOnceAtTheNextStart) {
    ASSERT_TRUE(BootToReady());
    Run();
    const std::string user = UserId();
    constexpr int Codes = 3000;
    std::string records = "[";
    for (int i = 0; i < Codes; ++i) records += RedeemRecordJson(user, "rdm_" + std::to_string(i), 1) + ",";
    records += RedeemRecordJson(user, "rdm_7", 1) + ",";              // a second record of one use
    records += RedeemRecordJson(user, "rdm_huge", 2147483647) + "]";  // more than the balance can take
    WriteAll((serverFolder / "redeems.json").string(), records);
    ASSERT_EQ(StandIn()->Server().UnacknowledgedRedeems(user).size(), static_cast<size_t>(Codes + 2));

    const auto started = std::chrono::steady_clock::now();
    Restart();
    for (int frame = 0; frame < 600 && !StandIn()->Server().UnacknowledgedRedeems(user).empty(); ++frame) Run(1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%d unacknowledged gift codes settled at the start in %.2f s\n", Codes + 2, seconds);

    EXPECT_TRUE(StandIn()->Server().UnacknowledgedRedeems(user).empty());
    EXPECT_EQ(world->Orbs(), 5 + Codes);
    EXPECT_EQ(world->ledger->ProcessedRedeems().size(), static_cast<size_t>(Codes));
    Restart();
    EXPECT_EQ(world->Orbs(), 5 + Codes) << "nothing comes again";
}

}  // namespace
}  // namespace gv::test
