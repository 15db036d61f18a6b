// The game process killed at random moments while it buys orb packs and redeems gift
// codes: after every restart the orbs are exactly what the ledger says was granted,
// and once the unfinished orders are delivered again and the pending gift-code
// receipts replayed, each was granted once and none twice. Then gift codes against the
// desktop stand-in answering from its own thread, as the windowed game runs it, killed
// within 0.4 s of the code being sent: every code the server used up is granted once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/KilledChild.h"
#include "FakeSdkService.h"
#include "SdkGrantWorld.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "sdk/GlintvaneSnapshotCodec.h"
#include "sdk/SdkToastSink.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkRedeemController.h"
#include "sdk/VelkorSdkService.h"
#include "sdk/VelkorSdkStoreService.h"
#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/VelkorNativeRuntime.h"
#include "sdk/bridge/VelkorSdkBridge.h"
#include "sdk/native/VelkorNativeStandIn.h"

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

// ---- gift codes against the stand-in on its own thread ---------------------------

constexpr int CodeOrbs = 50;  // "GLINTVANE" in the stand-in's table

// One round's folders: the game's data, the stand-in server's, the streaming assets.
struct RoundFolders {
    std::string Game() const { return root + "/game"; }
    std::string Server() const { return root + "/server"; }
    std::string Streaming() const { return root + "/streaming"; }
    std::string Report() const { return root + "/after_restart.json"; }
    std::string root;
};

RoundFolders MakeRound(const ScratchDir& dir) {
    RoundFolders folders{dir.Path()};
    std::filesystem::create_directories(folders.Streaming() + "/config");
    std::ofstream(folders.Streaming() + "/config/velsdk_direct_config.json")
        << R"({"directGameCenter":{"appId":"a1","baseUrl":"https://gc.example"}})";
    return folders;
}

// The game's SDK side over a round's folders, built as a process builds it at start,
// with the stand-in on its own thread and frames at the pace of a window.
class StandInGame {
public:
    explicit StandInGame(const RoundFolders& folders) {
        ResetProcess();
        engine::Platform::SetStreamingAssetsPath(folders.Streaming());
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        app->Init();
        VelkorNativeStandIn::Options options;
        options.mode = StandInScheduler::Mode::Threaded;
        options.serverFolder = folders.Server();
        VelkorNativeStandIn::Install(options);
        world = std::make_unique<SdkGrantWorld>(folders.Game());
        codec = std::make_unique<GlintvaneSnapshotCodec>(world->save.get(), world->ledger.get(), [] { return nullptr; },
                                                         [this] { return world->progress.get(); });
        service = engine::GameObject::Create("Boot")->AddComponent<VelkorSdkService>();
        auto quiet = [](const std::string&, const std::string&) {};
        store = std::make_unique<VelkorSdkStoreService>(service, world->ledger.get(), world->progress.get(),
                                                        world->save.get(), nullptr, &host, quiet);
        redeem = std::make_unique<VelkorSdkRedeemController>(service, world->ledger.get(), world->progress.get(), quiet);
        service->ConfigureDependencies(world->save.get(), world->ledger.get(), codec.get(), store.get(), redeem.get());
        service->StartSdkBoot();
    }
    ~StandInGame() {
        redeem.reset();
        store.reset();
        codec.reset();
        world.reset();
        app.reset();
        ResetProcess();
    }
    void Frame() {
        app->StepFrames(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    bool FramesUntilReady() {
        for (int i = 0; i < 600 && !service->IsBootstrapReady(); ++i) Frame();
        return service->IsBootstrapReady();
    }
    static void ResetProcess() {
        VelkorSdkBridge::ResetForTests();
        MainThreadDispatcher::ResetForTests();
        VelkorNativeRuntime::ResetForTests();
        engine::ResetEngineForTests();
        engine::Platform::ResetForTests();
        GameEventBus::Clear();
        ServiceLocator::Clear();
        GameConfig::ResetForTests();
    }

    FakeRoutineHost host;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<SdkGrantWorld> world;
    std::unique_ptr<GlintvaneSnapshotCodec> codec;
    VelkorSdkService* service = nullptr;
    std::unique_ptr<VelkorSdkStoreService> store;
    std::unique_ptr<VelkorSdkRedeemController> redeem;
};

// A role this program plays as a fresh process of its own: a forked copy would carry
// this process's state of threads it does not have (the engine's file reader, the
// stand-in's scheduler), and the SDK's boot would wait on them for ever.
constexpr const char* RoleVariable = "GLV_GIFT_CODE_ROLE";

[[noreturn]] void RunAsFreshProcess(const std::string& role, const RoundFolders& folders, int announceFd) {
    ::setenv(RoleVariable, (role + "|" + std::to_string(announceFd) + "|" + folders.root).c_str(), 1);
    std::string filter = "--gtest_filter=VelkorSdkGiftCodeKillTest.DISABLED_PlayRole";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    ::execv(self.c_str(), argv);
    ::_exit(6);
}

// How many times the server gave the code to anyone, from its own file.
int TimesUsed(const RoundFolders& folders) {
    std::ifstream in(folders.Server() + "/redeems.json");
    const nlohmann::json used = nlohmann::json::parse(in, nullptr, false);
    return used.is_array() ? static_cast<int>(used.size()) : 0;
}

struct AfterRestart {
    int orbs = -1;
    int granted = -1;         // keys in the ledger
    int unacknowledged = -1;  // on the server
};

// The next start: boots, lets the redelivery settle, reports.
AfterRestart Restart(const RoundFolders& folders) {
    const pid_t child = ::fork();
    if (child == 0) RunAsFreshProcess("restart", folders, -1);
    int status = 0;
    ::waitpid(child, &status, 0);
    AfterRestart after;
    std::ifstream in(folders.Report());
    const nlohmann::json read = nlohmann::json::parse(in, nullptr, false);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && read.is_object()) {
        after.orbs = read.value("orbs", -1);
        after.granted = read.value("granted", -1);
        after.unacknowledged = read.value("unacknowledged", -1);
    }
    return after;
}

// Run only as a fresh process of the test below. "redeem": boots, announces, sends the
// code and goes on with frames until it is killed; "restart": the next start.
TEST(VelkorSdkGiftCodeKillTest, DISABLED_PlayRole) {
    const char* role = std::getenv(RoleVariable);
    if (role == nullptr) GTEST_SKIP() << "a role of EveryCodeTheStandInUsedUpIsGrantedOnce";
    const std::string text = role;
    const size_t first = text.find('|');
    const size_t second = text.find('|', first + 1);
    const std::string name = text.substr(0, first);
    const int announceFd = std::atoi(text.substr(first + 1, second - first - 1).c_str());
    const RoundFolders folders{text.substr(second + 1)};
    StandInGame game(folders);
    if (!game.FramesUntilReady()) ::_exit(5);
    if (name == "redeem") {
        KilledChild::Announce(announceFd, 1);
        game.redeem->SubmitCode("GLINTVANE");
        for (;;) game.Frame();
    }
    for (int i = 0; i < 10; ++i) game.Frame();  // the redelivery is sent right after ready
    StandInServer& server = VelkorNativeStandIn::LastCreated()->Server();
    const nlohmann::json out{{"orbs", game.world->Orbs()},
                             {"granted", game.world->ledger->ProcessedRedeems().size()},
                             {"unacknowledged", server.UnacknowledgedRedeems(server.SignInLocalPlayer().userId).size()}};
    std::ofstream(folders.Report()) << out.dump();
    std::fflush(nullptr);
    ::_exit(0);
}

TEST(VelkorSdkGiftCodeKillTest, EveryCodeTheStandInUsedUpIsGrantedOnce) {
    // CI runs a few rounds; GLV_GIFT_CODE_KILLS sets more for a longer run.
    const char* wanted = std::getenv("GLV_GIFT_CODE_KILLS");
    const int rounds = wanted != nullptr ? std::max(1, std::atoi(wanted)) : 4;
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "";
    KilledChild strike(20260411, {.minAnnounced = 1, .maxAnnounced = 1, .maxDelayMicros = 400000});
    int used = 0;
    int cutBeforeTheReceipt = 0;  // used up on the server, nothing kept by the game yet
    int lost = 0;
    int doubled = 0;
    for (int round = 0; round < rounds; ++round) {
        const ScratchDir dir(base);
        const RoundFolders folders = MakeRound(dir);
        std::string error;
        const auto announced = strike.Strike([&](int fd) { RunAsFreshProcess("redeem", folders, fd); }, error);
        ASSERT_TRUE(announced.has_value()) << error << " in round " << round;
        const int timesUsed = TimesUsed(folders);
        ASSERT_LE(timesUsed, 1);
        used += timesUsed;
        if (timesUsed == 1 && VelkorSdkLocalLedger(folders.Game()).RedeemReceipts().empty()) ++cutBeforeTheReceipt;

        const AfterRestart after = Restart(folders);
        ASSERT_GE(after.orbs, 0) << "the restart did not boot in round " << round;
        const int expected = 5 + CodeOrbs * timesUsed;
        if (after.orbs < expected) ++lost;
        if (after.orbs > expected) ++doubled;
        EXPECT_EQ(after.orbs, expected) << "round " << round;
        EXPECT_EQ(after.granted, timesUsed) << "round " << round;
        EXPECT_EQ(after.unacknowledged, 0) << "round " << round;
    }
    std::fprintf(stderr, "GiftCodeKillTest: %d kills, %d codes used up, %d cut before the game kept a receipt, %d lost, %d doubled\n",
                 rounds, used, cutBeforeTheReceipt, lost, doubled);
}

}  // namespace
}  // namespace gv::test
