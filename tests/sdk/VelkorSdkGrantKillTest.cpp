// The game process killed at random moments while it buys orb packs and redeems gift
// codes: after every restart the orbs are exactly what the ledger says was granted,
// and once the unfinished orders are delivered again and the pending gift-code
// receipts replayed, each was granted once and none twice.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/KilledChild.h"
#include "FakeSdkService.h"
#include "SdkGrantWorld.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkRedeemController.h"
#include "sdk/VelkorSdkStoreService.h"

namespace gv::test {
namespace {

constexpr const char* Sku = "com.glintvane.gp99";  // 15 orbs in the offline catalog
constexpr int PackOrbs = 15;
constexpr int GiftOrbs = 10;

std::string Verified(const std::string& clientId) {
    // The server's key follows from the order, so a redelivery names the same one.
    return R"({"transactionKey":"tx-)" + clientId + R"(","authorityMode":"DIRECT_GAMECENTER","productId":")" + Sku +
           R"(","clientPurchaseId":")" + clientId + R"("})";
}

std::string RedeemOk(const std::string& key) {
    return R"({"ok":true,"transactionKey":")" + key + R"(","authorityMode":"DIRECT_GAMECENTER","rewardJson":"{\"1\":)" +
           std::to_string(GiftOrbs) + R"(}"})";
}

// The game's SDK side over one folder, as a process builds it at start.
struct Game {
    explicit Game(const std::string& dir)
        : world(dir),
          store(&sdk, world.ledger.get(), world.progress.get(), world.save.get(), nullptr, &host,
                [](const std::string&, const std::string&) {}),
          redeem(&sdk, world.ledger.get(), world.progress.get(), [](const std::string&, const std::string&) {}) {}

    int Expected() const {
        return 5 + PackOrbs * static_cast<int>(world.ledger->ProcessedTransactions().size()) +
               GiftOrbs * static_cast<int>(world.ledger->ProcessedRedeems().size());
    }

    FakeSdkService sdk;
    FakeRoutineHost host;
    SdkGrantWorld world;
    VelkorSdkStoreService store;
    VelkorSdkRedeemController redeem;
};

// Child: buys a pack (odd k) or redeems a gift code (even k) forever.
[[noreturn]] void GrantForever(const std::string& dir, int round, int announceFd) {
    Game game(dir);
    for (int k = 1;; ++k) {
        KilledChild::Announce(announceFd, k);
        if (k % 2 == 1) {
            game.store.PurchaseProduct(Sku, {});
            if (game.sdk.started.empty()) ::_exit(3);
            game.sdk.Emit("PurchaseVerified", Verified(game.sdk.LastClientPurchaseId()));
            game.sdk.started.clear();
        } else {
            game.redeem.SubmitCode("GIFT");
            game.sdk.Emit("RedeemResult", RedeemOk("gift-" + std::to_string(round) + "-" + std::to_string(k)));
        }
    }
}

TEST(VelkorSdkGrantKillTest, OrbsMatchTheLedgerAfterEveryKill) {
    std::error_code ec;
    ScratchDir dir(std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "");
    KilledChild strike(20261230);
    int redelivered = 0;
    int replayed = 0;
    for (int round = 0; round < 60; ++round) {
        std::string error;
        const auto announced = strike.Strike([&](int fd) { GrantForever(dir.Path(), round, fd); }, error);
        ASSERT_TRUE(announced.has_value()) << error << " in round " << round;

        Game game(dir.Path());
        ASSERT_EQ(game.world.Orbs(), game.Expected()) << "round " << round << " after the restart";

        // The native side delivers every unfinished order again; the SDK's ready
        // replays the receipts left pending.
        std::vector<std::string> open;
        for (const auto& pending : game.world.ledger->PendingPurchases()) open.push_back(pending.ClientPurchaseId);
        for (const auto& clientId : open) {
            game.sdk.Emit("PurchaseVerified", Verified(clientId));
            game.sdk.Emit("PurchaseVerified", Verified(clientId));  // and once more, as a duplicate
            ASSERT_TRUE(game.world.ledger->IsTransactionProcessed("tx-" + clientId)) << "round " << round;
            ++redelivered;
        }
        replayed += static_cast<int>(game.world.ledger->GetPendingRedeemReceiptsForAccount("user-1").size());
        game.redeem.HandleSdkEvent("BootstrapReady", "{}");
        EXPECT_TRUE(game.world.ledger->PendingPurchases().empty()) << "round " << round;
        EXPECT_TRUE(game.world.ledger->GetPendingRedeemReceiptsForAccount("user-1").empty()) << "round " << round;
        ASSERT_EQ(game.world.Orbs(), game.Expected()) << "round " << round << " after the redelivery";

        game.world.Reopen();
        ASSERT_EQ(game.world.Orbs(), game.Expected()) << "round " << round << " read back";
    }
    if (redelivered + replayed == 0) std::fprintf(stderr, "GrantKillTest: no kill left a grant to deliver again\n");
}

}  // namespace
}  // namespace gv::test
