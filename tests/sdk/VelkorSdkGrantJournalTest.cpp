// A grant interrupted between the ledger's record and the profile's orbs: at the
// next start the key is taken back when the orbs never landed, so the redelivery
// grants them, and kept when they did, so the redelivery is refused. Either way the
// orbs are granted exactly once.

#include <gtest/gtest.h>

#include <functional>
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

class VelkorSdkGrantJournalTest : public ServiceTestBase {};

TEST_F(VelkorSdkGrantJournalTest, InterruptedGrantIsGrantedOnceAfterRestart) {
    enum class Stop { KillBeforeProfile, KillAfterProfile, FailProfile };
    struct Case {
        const char* name;
        Stop stop;
        bool removesAds;
        bool grantedBeforeRestart;
    };
    const std::vector<Case> cases = {
        {"killed before the profile write", Stop::KillBeforeProfile, false, false},
        {"killed between settings and profile", Stop::KillBeforeProfile, true, false},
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
        if (c.stop == Stop::KillBeforeProfile) fs.KillAtWrite = IsProfile;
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
        VelkorSdkGrantJournal::RecoverInterruptedGrant(*world.progress, *world.ledger);
        EXPECT_FALSE(FileExists(VelkorSdkGrantJournal::PathFor(*world.ledger))) << c.name;
        EXPECT_EQ(world.ledger->IsTransactionProcessed("tx-1"), c.grantedBeforeRestart) << c.name;
        EXPECT_EQ(world.Orbs(), c.grantedBeforeRestart ? 85 : 5) << c.name;
        EXPECT_EQ(world.ledger->WalletTimestampUtcMs(), c.grantedBeforeRestart ? world.NowMs : 50) << c.name;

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

TEST_F(VelkorSdkGrantJournalTest, BalanceThatTellsNothingKeepsTheKey) {
    ScratchDir dir;
    InterruptingFileSystem fs;
    SdkGrantWorld world(dir.Path(), &fs);
    fs.KillAtWrite = IsProfile;
    EXPECT_THROW(world.Grant(VelkorSdkGrantJournal::Kind::Redeem, "gift-1", 10), ProcessKilled);
    fs.KillAtWrite = nullptr;
    world.Reopen();
    world.save->Profile().orbs = 70;  // neither before (5) nor after (15)
    VelkorSdkGrantJournal::RecoverInterruptedGrant(*world.progress, *world.ledger);
    EXPECT_TRUE(world.ledger->IsRedeemProcessed("gift-1"));
    EXPECT_FALSE(FileExists(VelkorSdkGrantJournal::PathFor(*world.ledger)));
}

}  // namespace
}  // namespace gv::test
