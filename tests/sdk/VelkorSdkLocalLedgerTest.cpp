// The local SDK ledger: exactly-once bookkeeping, undo on failed writes, the
// unsaved mark after a failed rollback, load rules, file texts, store caches and
// the sign-out wipe.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../services/ServiceTestSupport.h"
#include "../support/LogCapture.h"
#include "LedgerTestSupport.h"
#include "core/Errors.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkLedgerFiles.h"
#include "sdk/VelkorSdkLocalLedger.h"

namespace gv::test {
namespace {

// Runs the local ledger against a scratch folder and compares what it holds in memory with the
// text of its files and with what a second ledger reads from the same folder. The second ledger
// plays the part of a restarted process, so a change that never reached the disk shows up there.
// Failures come in two kinds: a flag on the ledger fails a write before any file is touched, while
// hooks on the shared file system fail the replace or delete itself. Ledgers opened within one
// test share that file system, so its write count and hooks carry over from one to the next.
class VelkorSdkLocalLedgerTest : public ::testing::Test {
protected:
    ScratchDir dir;
    // Ledgers are handed the address of this object, so it has to outlive them. It does, because
    // they are locals of the test bodies and the fixture is destroyed after those have ended.
    FailingReplaceFileSystem fs;

    std::string TxPath() const { return dir.File(VelkorSdkLocalLedger::TxLedgerFileName); }
    std::string PendingPath() const { return dir.File(VelkorSdkLocalLedger::PendingPurchasesFileName); }
    std::string ReceiptsPath() const { return dir.File(VelkorSdkLocalLedger::RedeemReceiptsFileName); }
    // The constructor reads the files, so calling this again on the same folder shows what a
    // restart would find. A ledger opened earlier does not notice what the later one writes.
    VelkorSdkLocalLedger Open() { return VelkorSdkLocalLedger(dir.Path(), &fs); }

    // Builds a snapshot the ledger accepts as it stands, so a test can spoil one field and know
    // that field caused the refusal. The reward is filed under item "1", and passing 0 orbs or an
    // empty client id already makes the record unacceptable.
    static PendingPurchaseSnapshot Purchase(const std::string& clientId, int orbs = 15) {
        PendingPurchaseSnapshot p;
        p.UserId = "user-1";
        p.ClientPurchaseId = clientId;
        p.ProductId = "com.glintvane.gp99";
        p.PrimaryRewards = RewardMap{{"1", orbs}};
        p.CreatedAtUtcMs = 1772366400000;
        p.SessionGeneration = 2;
        return p;
    }
};

TEST_F(VelkorSdkLocalLedgerTest, BlankRootIsRefused) {
    for (const char* root : {"", "  "}) {
        try {
            VelkorSdkLocalLedger ledger(root, &fs);
            // A non-fatal failure, so the second root is still tried when the first was wrongly
            // accepted.
            ADD_FAILURE() << "accepted '" << root << "'";
        } catch (const ArgumentError& e) {
            // The whole text is compared, parameter name included, so rewording the message breaks
            // this test. An exception of another type is not caught here and fails the test by
            // itself.
            EXPECT_STREQ(e.what(), "Ledger root directory must be non-empty. (Parameter 'rootDirectory')");
        }
    }
}

TEST_F(VelkorSdkLocalLedgerTest, WalletStampRisesStrictly) {
    VelkorSdkLocalLedger ledger = Open();
    // The result is the larger of the time asked for and the current stamp plus one. From 0,
    // asking for 0 gives 1 and asking for -50 gives 2; 1000 is ahead and taken as it is; 500 is
    // behind, so the stamp becomes 1001.
    EXPECT_EQ(ledger.AdvanceWalletTimestamp(0), 1);
    EXPECT_EQ(ledger.AdvanceWalletTimestamp(-50), 2);
    EXPECT_EQ(ledger.AdvanceWalletTimestamp(1000), 1000);
    EXPECT_EQ(ledger.AdvanceWalletTimestamp(500), 1001);  // a clock that went back
    EXPECT_EQ(ledger.AdvanceWalletTimestamp(5000), 5000);
    EXPECT_EQ(fs.Replaces, 0) << "advancing writes nothing";
}

TEST_F(VelkorSdkLocalLedgerTest, RecordsKeysOnceAndWritesTheLedger) {
    VelkorSdkLocalLedger ledger = Open();
    // A blank key is turned down before any write, which the unchanged count below confirms.
    EXPECT_FALSE(ledger.RecordTransactionProcessed("  ", 10));
    EXPECT_EQ(fs.Replaces, 0);
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-1", 1000));
    EXPECT_TRUE(ledger.IsTransactionProcessed("tx-1"));
    // Keys are compared by exact case, and transactions and gift codes are kept in separate sets,
    // so one text may appear in both without clashing.
    EXPECT_FALSE(ledger.IsTransactionProcessed("TX-1"));
    EXPECT_FALSE(ledger.IsRedeemProcessed("tx-1"));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 1000);

    // The same key again: the stamp stays, the file is written again.
    WriteAll(TxPath(), "stale");
    // The repeat still returns true, as the key is on record. The file is rebuilt from memory,
    // which is why the text planted behind the ledger's back is gone, and the stamp stays at 1000
    // because the offered 2000 belongs to no new grant.
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-1", 2000));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 1000);
    EXPECT_EQ(ReadAll(TxPath()), R"({"walletTimestampUtcMs":1000,"processedTransactions":["tx-1"],"processedRedeems":[]})");

    ASSERT_TRUE(ledger.RecordRedeemProcessed("gift-1", 1500));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 1500);
    // The second argument is the stamp to go back to, not a new time, so the rising rule does not
    // apply: 1500 drops to 777. A caller undoing a grant must therefore read the stamp before
    // recording it.
    ASSERT_TRUE(ledger.RemoveTransactionProcessed("tx-1", 777));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 777);  // put back, even below the old stamp
    EXPECT_EQ(ReadAll(TxPath()), R"({"walletTimestampUtcMs":777,"processedTransactions":[],"processedRedeems":["gift-1"]})");

    const VelkorSdkLocalLedger reopened = Open();
    EXPECT_EQ(reopened.ProcessedRedeems().count("gift-1"), 1u);
    EXPECT_TRUE(reopened.ProcessedTransactions().empty());
    EXPECT_EQ(reopened.WalletTimestampUtcMs(), 777);
}

TEST_F(VelkorSdkLocalLedgerTest, FailedWritesLeaveMemoryAsItWas) {
    VelkorSdkLocalLedger ledger = Open();
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-1", 1000));
    const std::string onDisk = ReadAll(TxPath());
    const int writes = fs.Replaces;
    LogCapture log;
    // From here on writes fail inside the ledger. Each call below must return false and take back
    // its own change, since a key left in memory without a matching file would be forgotten at the
    // next start.
    ledger.SimulateWriteFailure = true;
    EXPECT_FALSE(ledger.RecordTransactionProcessed("tx-2", 2000));
    EXPECT_FALSE(ledger.IsTransactionProcessed("tx-2"));
    EXPECT_FALSE(ledger.RecordRedeemProcessed("gift-2", 2000));
    EXPECT_FALSE(ledger.IsRedeemProcessed("gift-2"));
    EXPECT_FALSE(ledger.PersistWalletTimestampOnly(9000));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 1000);
    // The largest change to undo: both sets and the stamp would have been swapped out. After the
    // failure the old set with "tx-1" and the stamp 1000 have to be back together.
    EXPECT_FALSE(ledger.ReplaceFromSnapshot({"a"}, {"b"}, 5));
    EXPECT_TRUE(ledger.IsTransactionProcessed("tx-1"));
    EXPECT_EQ(ledger.ProcessedTransactions().size(), 1u);
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 1000);
    EXPECT_FALSE(ledger.SavePendingPurchaseSnapshot(Purchase("p1")));
    EXPECT_TRUE(ledger.PendingPurchases().empty());
    // The fields are key, reward text, account, session generation, time and status, in that
    // order.
    EXPECT_FALSE(ledger.SaveOrUpdateRedeemReceipt({"gift-3", "{}", "user-1", 0, 0, ""}));
    EXPECT_TRUE(ledger.RedeemReceipts().empty());
    EXPECT_EQ(fs.Replaces, writes) << "a simulated failure touches no file";
    EXPECT_EQ(ReadAll(TxPath()), onDisk);
    EXPECT_TRUE(log.Lines().empty()) << "a simulated failure logs nothing";
}

TEST_F(VelkorSdkLocalLedgerTest, RealWriteFailureIsLoggedOnceWithTheFileName) {
    VelkorSdkLocalLedger ledger = Open();
    // The hook receives the path of the file being replaced; returning true fails the replace
    // whatever the path is.
    fs.FailReplace = [](const std::string&) { return true; };
    LogCapture log;
    EXPECT_FALSE(ledger.RecordTransactionProcessed("tx\n1", 1000));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the line is the error text, which is left open.
    EXPECT_EQ(log.Lines()[0].text.rfind("[TMV:SDK] Atomic ledger write failed for 'velsdk_tx_ledger.json': ", 0), 0u)
        << log.Lines()[0].text;
    EXPECT_FALSE(ledger.IsTransactionProcessed("tx\n1"));
}

// A grant whose balance could not be saved is undone with a remove; when that write
// fails too, memory is right and the file is behind until it is written again.
TEST_F(VelkorSdkLocalLedgerTest, FailedRollbackIsRewrittenBeforeTheNextOperation) {
    {
        VelkorSdkLocalLedger ledger = Open();
        ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-kept", 100));
        // Taken between the two grants, so it is 100. The second grant lifts the stamp to 200, and
        // the rollback must return to this value.
        const int64_t restorePoint = ledger.WalletTimestampUtcMs();
        ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-undone", 200));  // the commit step
        LogCapture quiet;
        fs.FailReplace = [](const std::string&) { return true; };
        // A failed remove behaves the other way round from a failed record: it returns false but
        // keeps its change in memory. Putting the key back would make a grant that was just undone
        // count as done, and a redelivery of it would be skipped.
        EXPECT_FALSE(ledger.RemoveTransactionProcessed("tx-undone", restorePoint));  // the rollback step
        EXPECT_FALSE(ledger.IsTransactionProcessed("tx-undone")) << "memory keeps the rollback";
        EXPECT_EQ(ledger.WalletTimestampUtcMs(), restorePoint);
        EXPECT_TRUE(ledger.HasUnsavedLedgerChanges());
        EXPECT_NE(ReadAll(TxPath()).find("tx-undone"), std::string::npos) << "the file is behind";

        // Still failing: every operation tries again and the mark stays.
        EXPECT_FALSE(ledger.IsRedeemProcessed("x"));
        EXPECT_TRUE(ledger.HasUnsavedLedgerChanges());

        // The next operation once writing works again brings the file up to date,
        // whatever file that operation itself is about.
        fs.FailReplace = nullptr;
        // This lookup concerns the pending purchases, yet it writes the transaction ledger that
        // was left behind. Were the retry tied to calls about transactions, the old file could
        // last until a restart.
        EXPECT_EQ(ledger.FindPendingPurchaseByClientId("none"), nullptr);
        EXPECT_FALSE(ledger.HasUnsavedLedgerChanges());
    }
    // Reads nothing but the file, so "tx-undone" would reappear here if the late write had not
    // happened. The stamp is back at 100 as well.
    const VelkorSdkLocalLedger restarted = Open();
    EXPECT_EQ(restarted.ProcessedTransactions(), (std::set<std::string>{"tx-kept"}));
    EXPECT_EQ(restarted.WalletTimestampUtcMs(), 100);
}

TEST_F(VelkorSdkLocalLedgerTest, FailedRollbackIsRewrittenAtPauseAndBeforeReloading) {
    LogCapture quiet;
    {
        VelkorSdkLocalLedger ledger = Open();
        ASSERT_TRUE(ledger.RecordRedeemProcessed("gift-undone", 200));
        fs.FailReplace = [](const std::string&) { return true; };
        EXPECT_FALSE(ledger.RemoveRedeemProcessed("gift-undone", 0));
        // The result tells whether the file now matches memory, so it is false while the replace
        // still fails and true further down when there is nothing to write.
        EXPECT_FALSE(ledger.FlushIfDirty());
        fs.FailReplace = nullptr;
        // Goes through the interface, so the call has to be available to code that knows the
        // ledger only by that type.
        IVelkorSdkLocalLedger& asService = ledger;
        EXPECT_TRUE(asService.FlushIfDirty());  // what the application calls when pausing or quitting
        EXPECT_TRUE(ledger.FlushIfDirty()) << "nothing left behind";
    }
    EXPECT_TRUE(Open().ProcessedRedeems().empty());

    VelkorSdkLocalLedger ledger = Open();
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-undone", 200));
    fs.FailReplace = [](const std::string&) { return true; };
    EXPECT_FALSE(ledger.RemoveTransactionProcessed("tx-undone", 0));
    // Reloading writes unsaved changes before it reads. When that write fails the read is skipped,
    // since the file still lists "tx-undone" and reading it would cancel the rollback.
    ledger.LoadAll();  // the file cannot be brought up to date: memory's keys stay
    EXPECT_FALSE(ledger.IsTransactionProcessed("tx-undone"));
    EXPECT_TRUE(ledger.HasUnsavedLedgerChanges());
    fs.FailReplace = nullptr;
    ledger.LoadAll();  // re-reading first writes what memory holds
    EXPECT_FALSE(ledger.IsTransactionProcessed("tx-undone"));
    EXPECT_FALSE(ledger.HasUnsavedLedgerChanges());
    EXPECT_TRUE(Open().ProcessedTransactions().empty());
}

TEST_F(VelkorSdkLocalLedgerTest, ReplaceFromSnapshotTrimsAndReplaces) {
    VelkorSdkLocalLedger ledger = Open();
    ASSERT_TRUE(ledger.RecordTransactionProcessed("local", 5000));
    // Keys are trimmed and blank ones dropped, so three transactions become two. The stamp is set
    // rather than advanced: it falls from 5000, and the negative -3 is raised to 0. The local key
    // is replaced, not merged.
    ASSERT_TRUE(ledger.ReplaceFromSnapshot({" tx-a ", "   ", "tx-b"}, {"\tgift\n"}, -3));
    EXPECT_EQ(ledger.ProcessedTransactions(), (std::set<std::string>{"tx-a", "tx-b"}));
    EXPECT_EQ(ledger.ProcessedRedeems(), (std::set<std::string>{"gift"}));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 0);
    // Empty lists are a valid snapshot and clear both sets; they are not taken to mean that
    // nothing changed.
    ASSERT_TRUE(ledger.ReplaceFromSnapshot({}, {}, 42));
    EXPECT_TRUE(ledger.ProcessedTransactions().empty());
    EXPECT_EQ(Open().WalletTimestampUtcMs(), 42);
}

TEST_F(VelkorSdkLocalLedgerTest, PendingPurchases) {
    VelkorSdkLocalLedger ledger = Open();
    PendingPurchaseSnapshot noUser = Purchase("p0");
    noUser.UserId = " ";
    PendingPurchaseSnapshot noRewards = Purchase("p0");
    noRewards.PrimaryRewards.Clear();
    PendingPurchaseSnapshot foreignItem = Purchase("p0");
    foreignItem.PrimaryRewards = RewardMap{{"gems", 1}};
    PendingPurchaseSnapshot noProduct = Purchase("p0");
    noProduct.ProductId.clear();
    // Six records, each with one defect: blank user, no rewards, an amount of 0, an item the
    // ledger does not know, no product, and no client id.
    for (const auto& refused : {noUser, noRewards, Purchase("p0", 0), foreignItem, noProduct, Purchase("")})
        EXPECT_FALSE(ledger.SavePendingPurchaseSnapshot(refused));
    EXPECT_EQ(fs.Replaces, 0) << "refused without a write";

    ASSERT_TRUE(ledger.SavePendingPurchaseSnapshot(Purchase("p1", 15)));
    ASSERT_TRUE(ledger.SavePendingPurchaseSnapshot(Purchase("p2", 80)));
    // The client id identifies the record. Saving "p1" again turns 15 into 16 at index 0 and
    // leaves the count at two.
    ASSERT_TRUE(ledger.SavePendingPurchaseSnapshot(Purchase("p1", 16)));  // replaces in place
    ASSERT_EQ(ledger.PendingPurchases().size(), 2u);
    EXPECT_EQ(ledger.PendingPurchases()[0].PrimaryRewards.Get("1"), 16);

    EXPECT_EQ(ledger.FindPendingPurchaseByClientId(""), nullptr);
    EXPECT_EQ(ledger.FindPendingPurchaseByClientId("P1"), nullptr);
    // The pointer leads into the ledger's own list, so a change made through it alters memory
    // without writing the file. AttachServerOrderNo is the route that also saves.
    PendingPurchaseSnapshot* own = ledger.FindPendingPurchaseByClientId("p2");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, &ledger.PendingPurchases()[1]) << "the ledger's own record";

    EXPECT_FALSE(ledger.AttachServerOrderNo("p2", " "));
    EXPECT_FALSE(ledger.AttachServerOrderNo("nope", "order-9"));
    ASSERT_TRUE(ledger.AttachServerOrderNo("p2", "order-9"));
    ledger.SimulateWriteFailure = true;
    // The number is already attached when the write fails, so the earlier "order-9" has to be put
    // back, not an empty one.
    EXPECT_FALSE(ledger.AttachServerOrderNo("p2", "order-10"));
    EXPECT_EQ(ledger.FindPendingPurchaseByClientId("p2")->ServerOrderNo, "order-9");
    EXPECT_FALSE(ledger.RemovePendingPurchaseByClientId("p1"));
    ASSERT_EQ(ledger.PendingPurchases().size(), 2u);
    EXPECT_EQ(ledger.PendingPurchases()[0].ClientPurchaseId, "p1") << "put back at its place";
    EXPECT_FALSE(ledger.SavePendingPurchaseSnapshot(Purchase("p1", 99)));
    EXPECT_EQ(ledger.PendingPurchases()[0].PrimaryRewards.Get("1"), 16);
    ledger.SimulateWriteFailure = false;

    const int writes = fs.Replaces;
    // Removing an id that is not there counts as success, because the wanted state already holds.
    // Finishing the same order twice therefore does no harm.
    EXPECT_TRUE(ledger.RemovePendingPurchaseByClientId("nope"));
    EXPECT_TRUE(ledger.RemovePendingPurchaseByClientId(""));
    EXPECT_EQ(fs.Replaces, writes) << "nothing to remove writes nothing";
    ASSERT_TRUE(ledger.RemovePendingPurchaseByClientId("p1"));

    const VelkorSdkLocalLedger reopened = Open();
    ASSERT_EQ(reopened.PendingPurchases().size(), 1u);
    const PendingPurchaseSnapshot& p = reopened.PendingPurchases()[0];
    EXPECT_EQ(p.ClientPurchaseId, "p2");
    EXPECT_EQ(p.ServerOrderNo, "order-9");
    EXPECT_EQ(p.PrimaryRewards, (RewardMap{{"1", 80}}));
    EXPECT_EQ(p.CreatedAtUtcMs, 1772366400000);
    EXPECT_EQ(p.SessionGeneration, 2);
}

TEST_F(VelkorSdkLocalLedgerTest, RedeemReceipts) {
    VelkorSdkLocalLedger ledger = Open();
    EXPECT_FALSE(ledger.SaveOrUpdateRedeemReceipt({" ", "{}", "user-1", 0, 0, "pending"}));
    // The blank status is stored as "pending", so a receipt saved without one is still found for
    // replay.
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"g1", "{\"1\":5}", "user-1", 3, 100, " "}));
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"g2", "{}", "user-2", 3, 101, "pending"}));
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"g3", "{}", "user-1", 3, 102, "granted"}));
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"g4", "{}", "user-1", 3, 103, "pending"}));
    EXPECT_EQ(ledger.RedeemReceipts()[0].Status, "pending");

    // Two conditions must hold, the account and the status. "g2" fails on the account and "g3" on
    // the status, which leaves "g1" and "g4" in the order they were saved.
    const auto pending = ledger.GetPendingRedeemReceiptsForAccount("user-1");
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]->TransactionKey, "g1");
    EXPECT_EQ(pending[1]->TransactionKey, "g4");
    EXPECT_EQ(pending[0], &ledger.RedeemReceipts()[0]) << "the ledger's own records";
    EXPECT_TRUE(ledger.GetPendingRedeemReceiptsForAccount(" ").empty());

    // Saving under a known key updates that receipt where it stands: four receipts remain, "g1" is
    // still first in the file, and only "g4" is left pending for this account.
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"g1", "{\"1\":5}", "user-1", 3, 100, "granted"}));
    EXPECT_EQ(ledger.RedeemReceipts().size(), 4u);
    EXPECT_EQ(ledger.GetPendingRedeemReceiptsForAccount("user-1").size(), 1u);
    // The reward is kept as a JSON text inside a string, hence the escaped quotes, and is not
    // unfolded into an object.
    EXPECT_EQ(ReadAll(ReceiptsPath()).rfind(
                  R"([{"transactionKey":"g1","rewardJson":"{\"1\":5}","accountId":"user-1","sessionGeneration":3,"timestampUtcMs":100,"status":"granted"},)",
                  0),
              0u);
    EXPECT_EQ(Open().RedeemReceipts().size(), 4u);
}

TEST_F(VelkorSdkLocalLedgerTest, LoadRulesForMissingBlankCorruptAndBackupFiles) {
    const std::string good = R"({"walletTimestampUtcMs":5,"processedTransactions":["from-main"],"processedRedeems":[]})";
    const std::string bak = R"({"walletTimestampUtcMs":9,"processedTransactions":["from-bak"],"processedRedeems":[]})";
    // A null main or backup means the file is not created, while an empty text creates a file of
    // no length. The two are different cases on disk, though the ledger treats them alike.
    struct Case {
        const char* name;
        const char* main;  // null: no main file
        const char* backup;
        const char* expectedKey;  // null: empty state
    };
    // The backup counts only when the main file is absent or blank. A main file with content that
    // is broken or not an object yields an empty ledger and the backup stays unused. The pointers
    // borrow from the two strings above, which must outlive this list.
    const std::vector<Case> cases = {
        {"nothing", nullptr, nullptr, nullptr},
        {"main only", good.c_str(), nullptr, "from-main"},
        {"main wins over backup", good.c_str(), bak.c_str(), "from-main"},
        {"missing main, backup", nullptr, bak.c_str(), "from-bak"},
        {"empty main, backup", "", bak.c_str(), "from-bak"},
        {"blank main, backup", " \r\n\t", bak.c_str(), "from-bak"},
        {"corrupt main, backup ignored", "{\"walletTimestampUtcMs\":", bak.c_str(), nullptr},
        {"main not an object", "[\"from-main\"]", bak.c_str(), nullptr},
        {"blank main and backup", "  ", " ", nullptr},
        {"corrupt backup", nullptr, "{oops", nullptr},
    };
    for (const auto& c : cases) {
        // Clears the files of the case before, so a leftover main or backup cannot decide this
        // one. Removing a file that is not there is no error.
        std::filesystem::remove(TxPath());
        std::filesystem::remove(TxPath() + ".bak");
        if (c.main) WriteAll(TxPath(), c.main);
        if (c.backup) WriteAll(TxPath() + ".bak", c.backup);
        const VelkorSdkLocalLedger ledger = Open();
        if (c.expectedKey) {
            EXPECT_EQ(ledger.ProcessedTransactions(), (std::set<std::string>{c.expectedKey})) << c.name;
        } else {
            EXPECT_TRUE(ledger.ProcessedTransactions().empty()) << c.name;
            // The stamp must fall to 0 along with the keys; a 9 here would mean part of the unused
            // backup had been taken over.
            EXPECT_EQ(ledger.WalletTimestampUtcMs(), 0) << c.name;
        }
    }
}

TEST_F(VelkorSdkLocalLedgerTest, InvalidElementsAreSkippedOneByOne) {
    // Entries that are not strings or are blank drop out singly, and a list of the wrong type
    // reads as empty. Loading does not trim, unlike taking over a snapshot, so " spaced " keeps
    // its spaces.
    WriteAll(TxPath(),
             R"({"walletTimestampUtcMs":-7,"processedTransactions":[" spaced ","",1,null,"  ","ok"],"processedRedeems":"x"})");
    // A record survives bad optional fields but not bad essential ones. In "c1" the text "yes",
    // the fraction 1.5, the session 4294967296, which is too large for 32 bits, and the number 7
    // fall back to defaults, and "orbs" is read as item "1". "c2" has no rewards, "c3" has an
    // amount of 0 and "c4" a blank user, so those three are dropped.
    WriteAll(PendingPath(), R"([
        {"userId":"u","clientPurchaseId":"c1","productId":"p","primaryRewards":{"orbs":5},"removesAds":"yes",
         "createdAtUtcMs":1.5,"sessionGeneration":4294967296,"serverOrderNo":7},
        {"userId":"u","clientPurchaseId":"c2","productId":"p"},
        {"userId":"u","clientPurchaseId":"c3","productId":"p","primaryRewards":{"1":0}},
        {"userId":" ","clientPurchaseId":"c4","productId":"p","primaryRewards":{"1":1}},
        {"userId":"u","clientPurchaseId":"c5","productId":"p","primaryRewards":{"1":2},"removesAds":true,
         "createdAtUtcMs":12,"sessionGeneration":-3,"serverOrderNo":"o5"},
        3, null])");
    // Only the key is essential for a receipt, so the blank one and the one without a key are
    // dropped, while "k2" stays with little more than its status.
    WriteAll(ReceiptsPath(), R"([
        {"transactionKey":"k1","status":5,"rewardJson":null,"accountId":"a","sessionGeneration":2,"timestampUtcMs":9},
        {"transactionKey":" "},{"status":"granted"},
        {"transactionKey":"k2","status":"weird"}])");
    const VelkorSdkLocalLedger ledger = Open();
    EXPECT_EQ(ledger.ProcessedTransactions(), (std::set<std::string>{" spaced ", "ok"})) << "kept as written";
    EXPECT_TRUE(ledger.ProcessedRedeems().empty());
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 0);

    ASSERT_EQ(ledger.PendingPurchases().size(), 2u);
    const PendingPurchaseSnapshot& first = ledger.PendingPurchases()[0];
    EXPECT_EQ(first.ClientPurchaseId, "c1");
    EXPECT_EQ(first.PrimaryRewards, (RewardMap{{"1", 5}}));
    EXPECT_FALSE(first.RemovesAds);
    EXPECT_EQ(first.CreatedAtUtcMs, 0);
    EXPECT_EQ(first.SessionGeneration, 0);
    EXPECT_EQ(first.ServerOrderNo, "");
    const PendingPurchaseSnapshot& second = ledger.PendingPurchases()[1];
    EXPECT_EQ(second.ClientPurchaseId, "c5");
    EXPECT_TRUE(second.RemovesAds);
    EXPECT_EQ(second.CreatedAtUtcMs, 12);
    EXPECT_EQ(second.SessionGeneration, -3);
    EXPECT_EQ(second.ServerOrderNo, "o5");

    ASSERT_EQ(ledger.RedeemReceipts().size(), 2u);
    EXPECT_EQ(ledger.RedeemReceipts()[0].Status, "pending") << "a status that is not a string";
    EXPECT_EQ(ledger.RedeemReceipts()[0].RewardJson, "");
    EXPECT_EQ(ledger.RedeemReceipts()[0].TimestampUtcMs, 9);
    EXPECT_EQ(ledger.RedeemReceipts()[1].Status, "weird") << "as written";
}

TEST_F(VelkorSdkLocalLedgerTest, FileTextsRoundTrip) {
    VelkorSdkLocalLedger ledger = Open();
    // The quote in this key must be escaped in the file, while the two-byte UTF-8 letter in the
    // next one is written as raw bytes.
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-\"1\"", 10));
    ASSERT_TRUE(ledger.RecordRedeemProcessed("gift-\xC3\xA9", 20));
    PendingPurchaseSnapshot p = Purchase("c1");
    p.RemovesAds = true;
    p.ServerOrderNo = "o1";
    ASSERT_TRUE(ledger.SavePendingPurchaseSnapshot(p));
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"g1", "{\"orbs\":3}", "user-1", 1, 30, "pending"}));

    // Raw string literals do not process escapes, so the two bytes sit in an ordinary literal
    // between two raw ones and the compiler joins them. The stamp is 20, from the later of the two
    // records.
    EXPECT_EQ(ReadAll(TxPath()),
              R"({"walletTimestampUtcMs":20,"processedTransactions":["tx-\"1\""],"processedRedeems":["gift-)"
              "\xC3\xA9" R"("]})");
    EXPECT_EQ(ReadAll(PendingPath()),
              R"([{"userId":"user-1","clientPurchaseId":"c1","productId":"com.glintvane.gp99","removesAds":true,)"
              R"("createdAtUtcMs":1772366400000,"sessionGeneration":2,"serverOrderNo":"o1","primaryRewards":{"1":15}}])");
    // What is read back writes the same texts.
    const std::string files[] = {ReadAll(TxPath()), ReadAll(PendingPath()), ReadAll(ReceiptsPath())};
    // Reading and writing again must give the identical text, field order included. A field known
    // to only one side of the pair would show up here.
    EXPECT_EQ(VelkorSdkLedgerFiles::WriteTxLedger(VelkorSdkLedgerFiles::ReadTxLedger(files[0])), files[0]);
    EXPECT_EQ(VelkorSdkLedgerFiles::WritePendingPurchases(VelkorSdkLedgerFiles::ReadPendingPurchases(files[1])), files[1]);
    EXPECT_EQ(VelkorSdkLedgerFiles::WriteRedeemReceipts(VelkorSdkLedgerFiles::ReadRedeemReceipts(files[2])), files[2]);
}

TEST_F(VelkorSdkLocalLedgerTest, StoreCachePerScope) {
    VelkorSdkLocalLedger ledger = Open();
    // The name is a hash over app id, address and a format mark, joined with "|". Changing any of
    // the three leads to another file, so caches of different scopes do not overwrite each other.
    // Empty parts keep their separators, as the next check shows.
    const std::string path = ledger.GetStoreCachePath("0123456789abcdef", "https://gc.example");
    EXPECT_EQ(path, dir.File("velsdk_store_cache_" +
                             StrictJsonValue::Sha256HexPrefix8("0123456789abcdef|https://gc.example|v1") + ".json"));
    EXPECT_EQ(ledger.GetStoreCachePath("", ""), dir.File("velsdk_store_cache_" + StrictJsonValue::Sha256HexPrefix8("||v1") + ".json"));

    // Both outputs start with leftovers, which shows that a miss resets them to -1 and empty text
    // instead of leaving old values for the caller to mistake for a result.
    int32_t revision = 99;
    std::string business = "stale";
    EXPECT_FALSE(ledger.TryLoadStoreCache("app", "url", revision, business));
    EXPECT_EQ(revision, -1);
    EXPECT_EQ(business, "");

    EXPECT_FALSE(ledger.TrySaveStoreCache("app", "url", -1, R"({"iap":[]})", 1));
    EXPECT_FALSE(ledger.TrySaveStoreCache("app", "url", 1, "  ", 1));
    ASSERT_TRUE(ledger.TrySaveStoreCache("app", "url", 5, R"({"iap":[]})", 1772366400000));
    EXPECT_EQ(ReadAll(ledger.GetStoreCachePath("app", "url")),
              R"({"revision":5,"businessJson":"{\"iap\":[]}","savedAtUtcMs":1772366400000})");
    // Revision 3 is older than the stored 5, so the save is refused and the load below still
    // returns the first content.
    EXPECT_FALSE(ledger.TrySaveStoreCache("app", "url", 3, R"({"iap":[1]})", 2)) << "no going back";
    ASSERT_TRUE(ledger.TryLoadStoreCache("app", "url", revision, business));
    EXPECT_EQ(revision, 5);
    EXPECT_EQ(business, R"({"iap":[]})");
    ASSERT_TRUE(ledger.TrySaveStoreCache("app", "url", 5, R"({"iap":[2]})", 3)) << "an equal revision overwrites";
    ASSERT_TRUE(ledger.TryLoadStoreCache("app", "url", revision, business));
    EXPECT_EQ(business, R"({"iap":[2]})");
    EXPECT_FALSE(ledger.TryLoadStoreCache("other", "url", revision, business)) << "another scope";

    // The backup stands in for a missing main file; invalid content is no cache.
    const std::string other = ledger.GetStoreCachePath("other", "url");
    WriteAll(other + ".bak", R"({"revision":2,"businessJson":"x"})");
    ASSERT_TRUE(ledger.TryLoadStoreCache("other", "url", revision, business));
    EXPECT_EQ(revision, 2);
    // The number must be a whole one from 0 up to the 32-bit limit: 2.0 is refused for its form,
    // and 2147483648 is one past the largest value. The valid backup written above does not step
    // in, because the main file is there and not blank.
    for (const char* bad : {R"({"revision":-1,"businessJson":"x"})", R"({"revision":2.0,"businessJson":"x"})",
                            R"({"revision":2,"businessJson":null})", R"({"revision":2147483648,"businessJson":"x"})",
                            "[]", "{bad"}) {
        WriteAll(other, bad);
        EXPECT_FALSE(ledger.TryLoadStoreCache("other", "url", revision, business)) << bad;
        EXPECT_EQ(revision, -1);
        // An unreadable cache does not hold back a new one.
        EXPECT_TRUE(ledger.TrySaveStoreCache("other", "url", 0, "{}", 1)) << bad;
    }
}

TEST_F(VelkorSdkLocalLedgerTest, SignOutWipeKeepsOnlyPendingPurchasesAndUngrantedReceipts) {
    VelkorSdkLocalLedger ledger = Open();
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-1", 100));
    ASSERT_TRUE(ledger.RecordRedeemProcessed("gift-1", 200));
    ASSERT_TRUE(ledger.SavePendingPurchaseSnapshot(Purchase("p1")));
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"gift-1", "{}", "user-1", 0, 0, "granted"}));
    // Belongs to another account than the first receipt and still has to survive, since the wipe
    // goes by status and not by owner. The granted and the "invalid_reward" receipts both go.
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"gift-2", R"({"1":5})", "user-2", 0, 0, "pending"}));
    ASSERT_TRUE(ledger.SaveOrUpdateRedeemReceipt({"gift-3", "[]", "user-1", 0, 0, "invalid_reward"}));
    ASSERT_TRUE(ledger.TrySaveStoreCache("a", "b", 1, "{}", 1));
    ASSERT_TRUE(ledger.TrySaveStoreCache("c", "d", 1, "{}", 1));
    const std::string cache = ledger.GetStoreCachePath("a", "b");
    // A leftover backup matters most here: with the main file deleted, the next start would load
    // it and bring back the keys of the account that signed out.
    for (const std::string& side : {TxPath() + ".tmp", TxPath() + ".bak", TxPath() + ".atomic-Ab12Cd",
                                    ReceiptsPath() + ".bak", cache + ".tmp", cache + ".bak"})
        WriteAll(side, "left over");
    // Neither file is the ledger's. The second shares the start of a store cache name but not its
    // .json ending, so a wipe matching on the prefix alone would delete it.
    WriteAll(dir.File("save_slot_0.json"), "{}");
    WriteAll(dir.File("velsdk_store_cache_notes.txt"), "x");

    ledger.WipeAllAccountStateAndFlush();
    EXPECT_FALSE(ledger.IsTransactionProcessed("tx-1"));
    EXPECT_FALSE(ledger.IsRedeemProcessed("gift-1"));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 0);
    ASSERT_EQ(ledger.RedeemReceipts().size(), 1u);
    EXPECT_EQ(ledger.RedeemReceipts()[0].TransactionKey, "gift-2");
    EXPECT_NE(ledger.FindPendingPurchaseByClientId("p1"), nullptr);

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    // The transaction ledger is not in the list: it is deleted, not written empty.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"save_slot_0.json", "velsdk_pending_purchases.json",
                                              "velsdk_redeem_receipts.json", "velsdk_store_cache_notes.txt"}));

    const VelkorSdkLocalLedger restarted = Open();
    EXPECT_TRUE(restarted.ProcessedTransactions().empty());
    ASSERT_EQ(restarted.RedeemReceipts().size(), 1u);
    EXPECT_EQ(restarted.RedeemReceipts()[0].AccountId, "user-2");
    EXPECT_EQ(restarted.PendingPurchases().size(), 1u);
}

// A write killed before its rename leaves its temporary file: the ledger clears its own
// when it opens (not only at a sign-out), and leaves every other file of the folder alone.
TEST_F(VelkorSdkLocalLedgerTest, TemporaryFilesOfKilledWritesAreSweptWhenTheLedgerOpens) {
    ASSERT_TRUE(Open().RecordTransactionProcessed("tx-1", 100));
    // The pattern is a ledger file name, then ".atomic-", then six letters or digits.
    const std::vector<std::string> ledgers = {"velsdk_tx_ledger.json.atomic-Ab12Cd", "velsdk_redeem_receipts.json.atomic-000000",
                                              "velsdk_store_cache_0123abcd.json.atomic-zZ9yY8"};
    // Near misses: the first has the right ending on a file that is not the ledger's, the second
    // has a ledger name but an ending of another shape, and the third is a plain .tmp beside a
    // save.
    const std::vector<std::string> others = {"preferences.json.atomic-Ab12Cd", "velsdk_tx_ledger.json.atomic-notes.txt",
                                             "save_slot_0.json.tmp"};
    for (const std::string& name : ledgers) WriteAll(dir.File(name), "partial");
    for (const std::string& name : others) WriteAll(dir.File(name), "kept");
    const VelkorSdkLocalLedger reopened = Open();
    EXPECT_EQ(reopened.ProcessedTransactions(), std::set<std::string>{"tx-1"});
    for (const std::string& name : ledgers) EXPECT_FALSE(FileExists(dir.File(name))) << name;
    for (const std::string& name : others) EXPECT_EQ(ReadAll(dir.File(name)), "kept") << name;
}

TEST_F(VelkorSdkLocalLedgerTest, ALedgerFileThatWillNotGoAwayIsOverwrittenEmpty) {
    VelkorSdkLocalLedger ledger = Open();
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-old-account", 100));
    // Only the transaction ledger refuses to be deleted; the other files of the wipe go as usual.
    fs.FailDelete = [this](const std::string& path) { return path == TxPath(); };
    ledger.WipeAllAccountStateAndFlush();
    // Memory is already empty while the file still names the old account's key, so the wipe leaves
    // the unsaved mark set. The flush then writes the empty state over the file, since otherwise
    // the next start would load that key again.
    EXPECT_TRUE(ledger.HasUnsavedLedgerChanges());
    ASSERT_TRUE(ledger.FlushIfDirty());
    EXPECT_EQ(ReadAll(TxPath()), R"({"walletTimestampUtcMs":0,"processedTransactions":[],"processedRedeems":[]})");
    EXPECT_TRUE(Open().ProcessedTransactions().empty());
}

}  // namespace
}  // namespace gv::test
