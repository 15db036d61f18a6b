// Every change that spans save files, killed at each of its named commit points in
// turn: a child process makes the change and kills itself (SIGKILL) at point N, then
// the folder is loaded as the next start loads it. Nothing a player earned or paid for
// is lost or doubled, a won battle is recorded exactly once and never offered for
// resume, and a paused or wave-started battle is offered again.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FakeSdkService.h"
#include "SdkGrantWorld.h"
#include "core/IVelkorSdkLocalLedger.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "sdk/GlintvaneSnapshotCodec.h"
#include "sdk/VelkorSdkRedeemController.h"
#include "services/CommitPoints.h"
#include "services/SaveCommit.h"
#include "services/StandaloneShopService.h"

namespace gv::test {
namespace {

// The points the current run passed, and the one to die at (0: none).
std::vector<std::string> Passed;
size_t KillAt = 0;

void AtPoint(std::string_view step, std::string_view fileName) {
    Passed.push_back(std::string(step) + (fileName.empty() ? "" : " " + std::string(fileName)));
    if (Passed.size() == KillAt) ::kill(::getpid(), SIGKILL);
}

bool PassedPoint(const std::vector<std::string>& passed, const std::string& point) {
    return std::find(passed.begin(), passed.end(), point) != passed.end();
}

// The commit is decided once its record is in place.
bool CommitLanded(const std::vector<std::string>& passed) { return PassedPoint(passed, "moved in save_commit.json"); }

struct Scenario {
    const char* name;
    // In the folder before the change, as an earlier run left it.
    std::function<void(SdkGrantWorld&)> prepare;
    // The change, as the game makes it.
    std::function<void(SdkGrantWorld&)> change;
    // After the restart, knowing the points passed before the kill.
    std::function<void(SdkGrantWorld&, const std::vector<std::string>& passed)> check;
};

class SaveCrashPointTest : public ServiceTestBase {
protected:
    void TearDown() override {
        CommitPoints::SetHook(nullptr);
        ServiceTestBase::TearDown();
    }

    // Runs the change once to learn its points, then once per point in a child killed there.
    // A killed process leaves the page cache as it would leave the disk, so memory-backed
    // storage (fast fsync) tests the same.
    void KillAtEveryPoint(const Scenario& scenario) {
        SCOPED_TRACE(scenario.name);
        std::error_code ec;
        const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "";
        std::vector<std::string> points;
        {
            ScratchDir dir(base);
            SdkGrantWorld world(dir.Path());
            scenario.prepare(world);
            world.Reopen();
            Passed.clear();
            KillAt = 0;
            CommitPoints::SetHook(AtPoint);
            scenario.change(world);
            CommitPoints::SetHook(nullptr);
            points = Passed;
            world.Reopen();
            scenario.check(world, points);
        }
        ASSERT_GE(points.size(), 4u) << "the change passed too few points to be a commit";
        for (size_t point = 1; point <= points.size(); ++point) {
            SCOPED_TRACE("killed at " + points[point - 1]);
            ScratchDir dir(base);
            {
                SdkGrantWorld world(dir.Path());
                scenario.prepare(world);
            }
            std::fflush(nullptr);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SdkGrantWorld world(dir.Path());
                Passed.clear();
                KillAt = point;
                CommitPoints::SetHook(AtPoint);
                scenario.change(world);
                ::_exit(3);  // never reached: the point kills first
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";
            SdkGrantWorld world(dir.Path());
            scenario.check(world, std::vector<std::string>(points.begin(), points.begin() + point));
            EXPECT_FALSE(FileExists(dir.File("save_commit.json"))) << "the restart left the record";
        }
    }
};

// A world whose progress service knows one level and its first-clear reward.
struct LevelsFor {
    LevelsFor() {
        auto entry = std::make_shared<LevelEntry>();
        entry->levelId = "h_1";
        entry->biomeType = 1;
        entry->complexity = 10;
        entry->orbReward = 3;
        levels.levels = {entry};
        levels.RebuildIndex();
    }
    LevelDatabaseSO levels;
};

BattleSnapshotData Snapshot(int64_t tick) {
    BattleSnapshotData snapshot;
    snapshot.levelId = "h_1";
    snapshot.simulationTick = tick;
    return snapshot;
}

// The profile no longer reads and its backup is the one good copy: the save that follows
// moves the unreadable file over that backup, and a kill at any point of it still leaves
// the old or the new profile, never a new game.
TEST_F(SaveCrashPointTest, ASaveOverAnUnreadableFileKeepsAGoodCopyAtEveryPoint) {
    KillAtEveryPoint({
        "save beside its only good backup",
        [](SdkGrantWorld& w) {
            w.save->Profile().orbs = 50;
            ASSERT_TRUE(w.save->SaveProfile());
            const std::string profile = w.save->ProfilePath();
            std::filesystem::copy_file(profile, profile + ".bak");
            WriteAll(profile, "{\"orbs\": 5");  // cut short
        },
        [](SdkGrantWorld& w) {
            ASSERT_EQ(w.Orbs(), 50) << "read from the backup";
            w.save->Profile().orbs = 60;
            w.save->SaveProfile();
        },
        [](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            const int expected = PassedPoint(passed, "moved to backup save_slot_0.json") ? 60 : 50;
            EXPECT_EQ(w.Orbs(), expected);
            EXPECT_TRUE(FilesStartingWith(w.save->RootDirectory(), "save_slot_0.json.corrupt").empty());
            ASSERT_TRUE(w.save->SaveProfile());
            w.Reopen();
            EXPECT_EQ(w.Orbs(), expected);
        },
    });
}

TEST_F(SaveCrashPointTest, PendingPurchasedOrbsAreCreditedOnce) {
    KillAtEveryPoint({
        "pending orbs",
        [](SdkGrantWorld& w) {
            w.save->GlobalSettings().pendingPurchasedOrbs = 7;
            ASSERT_TRUE(w.save->SaveGlobalSettings());
        },
        [](SdkGrantWorld& w) {
            StandaloneShopService shop(w.progress.get(), w.save.get(), nullptr, nullptr, nullptr);
            shop.FlushPendingOrbs();
        },
        [](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            const bool landed = CommitLanded(passed);
            EXPECT_EQ(w.Orbs(), landed ? 12 : 5);
            EXPECT_EQ(w.save->GlobalSettings().pendingPurchasedOrbs, landed ? 0 : 7);
            // The next start's flush moves what is still pending, once.
            StandaloneShopService shop(w.progress.get(), w.save.get(), nullptr, nullptr, nullptr);
            shop.FlushPendingOrbs();
            w.Reopen();
            EXPECT_EQ(w.Orbs(), 12);
            EXPECT_EQ(w.save->GlobalSettings().pendingPurchasedOrbs, 0);
        },
    });
}

TEST_F(SaveCrashPointTest, TheDailyGiftIsPaidWhenItIsClaimed) {
    constexpr int64_t today = 1772366400000 / 86400000;  // the world's clock
    auto claim = [](SdkGrantWorld& w) {
        // The orbs' wallet stamp goes to the ledger too, as in the game.
        ServiceLocator::Register<IVelkorSdkLocalLedger>(w.ledger.get());
        StandaloneShopService shop(w.progress.get(), w.save.get(), nullptr, nullptr, nullptr, [&w] { return w.NowMs; });
        shop.ClaimDailyBonus({});
        ServiceLocator::Unregister<IVelkorSdkLocalLedger>();
    };
    KillAtEveryPoint({
        "daily gift",
        [](SdkGrantWorld&) {},
        claim,
        [&](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            const bool landed = CommitLanded(passed);
            EXPECT_EQ(w.Orbs(), landed ? 10 : 5);
            EXPECT_EQ(w.save->GlobalSettings().lastDailyBonusUtcDay, landed ? today : 0);
            EXPECT_EQ(w.ledger->WalletTimestampUtcMs() > 0, landed);
            // Unclaimed, the gift is still there to claim; claimed, it is not given twice.
            claim(w);
            w.Reopen();
            EXPECT_EQ(w.Orbs(), 10);
            EXPECT_EQ(w.save->GlobalSettings().lastDailyBonusUtcDay, today);
        },
    });
}

TEST_F(SaveCrashPointTest, AVerifiedPurchaseIsGrantedOnce) {
    KillAtEveryPoint({
        "purchase grant",
        [](SdkGrantWorld&) {},
        [](SdkGrantWorld& w) { w.Grant(VelkorSdkGrantJournal::Kind::Purchase, "tx-1", 80, true); },
        [](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            const bool landed = CommitLanded(passed);
            EXPECT_EQ(w.ledger->IsTransactionProcessed("tx-1"), landed);
            EXPECT_EQ(w.Orbs(), landed ? 85 : 5);
            EXPECT_EQ(w.save->GlobalSettings().showAds, !landed);
            // The order comes again; only an ungranted one is granted.
            if (!w.ledger->IsTransactionProcessed("tx-1")) {
                EXPECT_TRUE(w.Grant(VelkorSdkGrantJournal::Kind::Purchase, "tx-1", 80, true));
            }
            w.Reopen();
            EXPECT_EQ(w.Orbs(), 85);
        },
    });
}

TEST_F(SaveCrashPointTest, RedeliveredGiftCodesGrantedTogetherAreGrantedOnce) {
    // The native side sends each again at every start until the game acknowledges it.
    auto redeliver = [](SdkGrantWorld& w) {
        FakeSdkService sdk;
        VelkorSdkRedeemController controller(&sdk, w.ledger.get(), w.progress.get(), [](const std::string&, const std::string&) {},
                                             [&w] { return w.NowMs; });
        for (const char* key : {"rdm-1", "rdm-2", "rdm-3"})
            sdk.Emit("RedeemResult", R"({"ok":true,"transactionKey":")" + std::string(key) +
                                         R"(","authorityMode":"DIRECT_GAMECENTER","rewardJson":"{\"rewards\":{\"1\":4}}",)"
                                         R"("redelivered":true,"userId":"user-1"})");
        controller.Tick(0.f);
        return sdk.finished.size();
    };
    KillAtEveryPoint({
        "redelivered gift codes",
        [](SdkGrantWorld&) {},
        [&](SdkGrantWorld& w) { redeliver(w); },
        [&](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            const bool landed = CommitLanded(passed);
            EXPECT_EQ(w.Orbs(), landed ? 17 : 5);
            for (const char* key : {"rdm-1", "rdm-2", "rdm-3"}) EXPECT_EQ(w.ledger->IsRedeemProcessed(key), landed) << key;
            EXPECT_EQ(redeliver(w), 3u) << "each settled and acknowledged, granted or not";
            w.Reopen();
            EXPECT_EQ(w.Orbs(), 17);
        },
    });
}

TEST_F(SaveCrashPointTest, ACloudRestoreLandsWholeOrNotAtAll) {
    // The cloud's copy: 650 orbs and the purchase that paid for them.
    std::string cloud;
    {
        ScratchDir other;
        SdkGrantWorld remote(other.Path());
        ASSERT_TRUE(remote.Grant(VelkorSdkGrantJournal::Kind::Purchase, "tx-cloud", 645, false));
        GlintvaneSnapshotCodec codec(remote.save.get(), remote.ledger.get(), [] { return nullptr; },
                                     [&] { return remote.progress.get(); });
        cloud = codec.BuildSnapshot();
    }
    KillAtEveryPoint({
        "cloud restore",
        [](SdkGrantWorld&) {},
        [&](SdkGrantWorld& w) {
            GlintvaneSnapshotCodec codec(w.save.get(), w.ledger.get(), [] { return nullptr; },
                                         [&] { return w.progress.get(); });
            codec.ApplySnapshot(cloud);
        },
        [](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            const bool landed = CommitLanded(passed);
            EXPECT_EQ(w.Orbs(), landed ? 650 : 5);
            EXPECT_EQ(w.ledger->IsTransactionProcessed("tx-cloud"), landed);
            EXPECT_EQ(w.ledger->WalletTimestampUtcMs() > 0, landed);
        },
    });
}

TEST_F(SaveCrashPointTest, AWonBattleIsRecordedOnceOrOfferedAgain) {
    LevelsFor catalog;
    KillAtEveryPoint({
        "won battle",
        [](SdkGrantWorld& w) { ASSERT_TRUE(w.save->SaveBattleSnapshot(Snapshot(900))); },
        [&](SdkGrantWorld& w) {
            // The battle's end as the combat driver and screen make it.
            ProgressService progress(w.save.get(), &catalog.levels, nullptr, nullptr, nullptr);
            SaveCommit commit(*w.save);
            w.save->DeleteBattleSnapshot();
            LevelStatisticsData stats;
            stats.monstersKilled = 12;
            stats.waveNum = 10;
            progress.ApplyCampaignBattleResult("h_1", GameMode::Normal, true, &stats);
            commit.Finish();
        },
        [](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            const bool landed = CommitLanded(passed);
            const auto& won = w.save->Profile().completedLevelsNormal;
            EXPECT_EQ(std::count(won.begin(), won.end(), "h_1"), landed ? 1 : 0);
            EXPECT_EQ(w.Orbs(), landed ? 8 : 5);
            EXPECT_EQ(w.save->HasActiveBattleSnapshot(), !landed);
            BattleSnapshotData resumed;
            EXPECT_EQ(w.save->TryLoadBattleSnapshot(resumed), !landed);
            if (!landed) {
                EXPECT_EQ(resumed.simulationTick, 900);
            }
        },
    });
}

TEST_F(SaveCrashPointTest, AWaveStartedBattleIsOfferedAgain) {
    KillAtEveryPoint({
        "next wave's snapshot",
        [](SdkGrantWorld& w) { ASSERT_TRUE(w.save->SaveBattleSnapshot(Snapshot(900))); },
        [](SdkGrantWorld& w) { w.save->SaveBattleSnapshot(Snapshot(1800)); },
        [](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            EXPECT_TRUE(w.save->HasActiveBattleSnapshot());
            BattleSnapshotData resumed;
            ASSERT_TRUE(w.save->TryLoadBattleSnapshot(resumed));
            // The new snapshot once it is in place, else the one before.
            EXPECT_EQ(resumed.simulationTick, PassedPoint(passed, "moved in battle_snapshot.json") ? 1800 : 900);
        },
    });
    KillAtEveryPoint({
        "first snapshot of a battle",
        [](SdkGrantWorld&) {},
        [](SdkGrantWorld& w) { w.save->SaveBattleSnapshot(Snapshot(900)); },
        [](SdkGrantWorld& w, const std::vector<std::string>& passed) {
            // Offered once its text was on disk whole.
            const bool written = PassedPoint(passed, "temporary written battle_snapshot.json");
            EXPECT_EQ(w.save->HasActiveBattleSnapshot(), written);
            BattleSnapshotData resumed;
            EXPECT_EQ(w.save->TryLoadBattleSnapshot(resumed), written);
        },
    });
}

}  // namespace
}  // namespace gv::test
