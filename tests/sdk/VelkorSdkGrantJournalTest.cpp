// A grant interrupted part-way: the ledger's key and the profile's orbs land as one
// save commit, so a restart finds both or neither, and the redelivery grants the orbs
// exactly once. A note that an earlier build's journal left is still settled: its key
// is taken back when the orbs never landed, kept when they did.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SdkGrantWorld.h"
#include "core/GameConfig.h"

namespace gv::test {
namespace {

// Not a std::exception: nothing on the way catches it, as nothing survives a kill.
struct ProcessKilled {};

// Throws ProcessKilled or fails at the step a rule picks.
class InterruptingFileSystem : public engine::FileSystem {
public:
    std::function<bool(const std::string&)> KillAtWrite;
    std::function<bool(const std::string&)> KillAtDelete;
    std::function<bool(const std::string&)> FailWrite;

    bool WriteTextDurable(const std::string& path, const std::string& text) override {
        if (KillAtWrite && KillAtWrite(path)) throw ProcessKilled{};
        if (FailWrite && FailWrite(path)) return false;
        return engine::FileSystem::WriteTextDurable(path, text);
    }
    bool Delete(const std::string& path) override {
        if (KillAtDelete && KillAtDelete(path)) throw ProcessKilled{};
        return engine::FileSystem::Delete(path);
    }
};

bool IsProfile(const std::string& path) { return path.find("save_slot_0.json") != std::string::npos; }
bool IsCommitRecord(const std::string& path) { return path.find("save_commit.json") != std::string::npos; }

class VelkorSdkGrantJournalTest : public ServiceTestBase {};

TEST_F(VelkorSdkGrantJournalTest, InterruptedGrantIsGrantedOnceAfterRestart) {
    enum class Stop { KillAtRecord, KillAtProfile, KillAfterProfile, FailProfile };
    struct Case {
        const char* name;
        Stop stop;
        bool removesAds;
        bool grantedBeforeRestart;
    };
    const std::vector<Case> cases = {
        {"killed before the commit's record landed", Stop::KillAtRecord, false, false},
        {"killed at the profile write", Stop::KillAtProfile, false, true},
        {"killed between settings and profile", Stop::KillAtProfile, true, true},
        {"killed after the profile write", Stop::KillAfterProfile, false, true},
        {"profile write failed after the settings", Stop::FailProfile, true, false},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        InterruptingFileSystem fs;
        SdkGrantWorld world(dir.Path(), &fs);
        GameConfig::SetShowAds(true);
        ASSERT_TRUE(world.ledger->RecordTransactionProcessed("older", 50));

        // A profile written before: the kill after the write lands on its backup.
        ASSERT_TRUE(world.save->SaveProfile());
        if (c.stop == Stop::KillAtRecord) fs.KillAtWrite = IsCommitRecord;
        if (c.stop == Stop::KillAtProfile) fs.KillAtWrite = IsProfile;
        if (c.stop == Stop::KillAfterProfile)
            fs.KillAtDelete = [](const std::string& path) { return path.find("save_slot_0.json.bak") != std::string::npos; };
        if (c.stop == Stop::FailProfile) fs.FailWrite = IsProfile;
        bool finished = false;
        try {
            finished = world.Grant(VelkorSdkGrantJournal::Kind::Purchase, "tx-1", 80, c.removesAds);
        } catch (const ProcessKilled&) {
        }
        EXPECT_FALSE(finished) << c.name;
        fs.KillAtWrite = fs.KillAtDelete = fs.FailWrite = nullptr;

        world.Reopen();
        EXPECT_EQ(world.ledger->IsTransactionProcessed("tx-1"), c.grantedBeforeRestart) << c.name;
        EXPECT_EQ(world.Orbs(), c.grantedBeforeRestart ? 85 : 5) << c.name;
        EXPECT_EQ(world.ledger->WalletTimestampUtcMs(), c.grantedBeforeRestart ? world.NowMs : 50) << c.name;
        EXPECT_FALSE(FileExists(dir.File("save_commit.json"))) << c.name;

        // The redelivery: granted only when the key is not recorded.
        if (!world.ledger->IsTransactionProcessed("tx-1")) {
            EXPECT_TRUE(world.Grant(VelkorSdkGrantJournal::Kind::Purchase, "tx-1", 80, c.removesAds)) << c.name;
        }
        world.Reopen();
        EXPECT_EQ(world.Orbs(), 85) << c.name;
        EXPECT_TRUE(world.ledger->IsTransactionProcessed("tx-1")) << c.name;
        EXPECT_TRUE(world.ledger->IsTransactionProcessed("older")) << c.name;
        if (c.removesAds) {
            EXPECT_FALSE(world.save->GlobalSettings().showAds) << c.name;
        }
    }
}

TEST_F(VelkorSdkGrantJournalTest, NoteLeftByAnEarlierBuildIsSettled) {
    struct Case {
        const char* name;
        int orbsAtStart;
        bool keyKept;
    };
    // The note says: 10 orbs for "gift-1", the balance 5 before.
    const std::vector<Case> cases = {
        {"the orbs never landed", 5, false},
        {"the orbs landed", 15, true},
        {"the balance moved some other way", 70, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        SdkGrantWorld world(dir.Path());
        ASSERT_TRUE(world.ledger->RecordRedeemProcessed("gift-1", world.NowMs));
        world.save->Profile().orbs = c.orbsAtStart;
        ASSERT_TRUE(world.save->SaveProfile());
        WriteAll(VelkorSdkGrantJournal::PathFor(*world.ledger),
                 R"({"kind":"redeem","transactionKey":"gift-1","orbs":10,"removesAds":false,"orbsBefore":5,"stampBefore":40})");
        world.Reopen();
        VelkorSdkGrantJournal::RecoverInterruptedGrant(*world.progress, *world.ledger);
        EXPECT_EQ(world.ledger->IsRedeemProcessed("gift-1"), c.keyKept);
        EXPECT_FALSE(FileExists(VelkorSdkGrantJournal::PathFor(*world.ledger)));
        if (!c.keyKept) {
            EXPECT_EQ(world.ledger->WalletTimestampUtcMs(), 40);
        }
    }
}

// A grant that throws inside a batch: the batch ends as not landed, so the balance, the
// keys and the receipts are what the disk holds, and the ledger writes for real again.
TEST_F(VelkorSdkGrantJournalTest, ABatchAGrantThrowsOutOfEndsAsNotLanded) {
    ScratchDir dir;
    SdkGrantWorld world(dir.Path());
    EventRecorder<OrbsChangedEvent> orbs;
    EXPECT_THROW(VelkorSdkGrantJournal::CommitBatch(*world.progress, *world.ledger,
                                                    [&] {
                                                        ASSERT_TRUE(world.Grant(VelkorSdkGrantJournal::Kind::Redeem, "gift-1", 10));
                                                        ASSERT_TRUE(world.ledger->SaveOrUpdateRedeemReceipt(
                                                            {"gift-1", "{}", "user", 1, 0, "granted"}));
                                                        throw std::runtime_error("a grant failed");
                                                    }),
                 std::runtime_error);
    EXPECT_EQ(world.Orbs(), 5);
    ASSERT_FALSE(orbs.Events.empty());
    EXPECT_EQ(orbs.Events.back().NewTotal, 5) << "the screens are told the balance went back";
    EXPECT_FALSE(world.ledger->IsRedeemProcessed("gift-1"));
    EXPECT_TRUE(world.ledger->RedeemReceipts().empty());
    EXPECT_FALSE(world.ledger->HasUnsavedLedgerChanges());

    ASSERT_TRUE(world.ledger->RecordRedeemProcessed("gift-2", world.NowMs));
    world.Reopen();
    EXPECT_TRUE(world.ledger->IsRedeemProcessed("gift-2")) << "written, not held for a batch that ended";
    EXPECT_FALSE(world.ledger->IsRedeemProcessed("gift-1"));
    EXPECT_EQ(world.Orbs(), 5);
}

}  // namespace
}  // namespace gv::test
