// The cloud snapshot: the canonical document, the read rules and their refusals,
// the real-progress test, the size limit, and applying with its restore points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../services/ServiceTestSupport.h"
#include "core/Errors.h"
#include "core/GameEvents.h"
#include "../support/LogCapture.h"
#include "sdk/GlintvaneSnapshotCodec.h"
#include "sdk/GlintvaneSnapshotProvider.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

// Tests compare this text byte for byte, so member order, spacing and defaults all count. A change
// to the document has to be made here and in the two places that expect its length of 661.
const std::string DefaultSnapshot =
    R"({"schemaVersion":1,"progress":{"heroLevel":0,"currentExp":0,"nextLevelExp":30,"levelExpDiff":30,"gameMode":0,)"
    R"("hasPlayerMutatedProgress":false,"wasHelpArrowHome":false,"wasHelpArrowMap":false,"lastDailyBonusUtcDay":0,)"
    R"("was2DaysNotified":false,"was3DaysNotified":false,"was4DaysNotified":false,"retentionDaysUtc":[],)"
    R"("spellLevels":[{"school":1,"spellType":1,"level":1}],"shownHelpTopicIds":[],"completedLevelsNormal":[],)"
    R"("completedLevelsElemental":[],"unlockedLevels":["h_1"],"challengeBestScores":[]},)"
    R"("wallet":{"orbs":5,"pendingPurchasedOrbs":0,"savedAt":0},"membership":{"showAds":true,"activeUntil":0},)"
    R"("processedTransactions":[],"processedRedeems":[],"savedAt":0})";

// Supplies the valid version, so that a case reaches the rule it is about. The argument is a bare
// member list: "savedAt":-1 becomes {"schemaVersion":1,"savedAt":-1}.
std::string With(const std::string& members) { return R"({"schemaVersion":1,)" + members + "}"; }

class GlintvaneSnapshotCodecTest : public ServiceTestBase {
protected:
    // Declaration order matters here: the codec points to the save service and the ledger, and
    // these use the folders. Members are destroyed in reverse, so the codec goes first and the
    // folders last.
    ScratchDir saveDir;
    ScratchDir ledgerDir;
    SaveService save{saveDir.Path(), nullptr, Clock()};
    VelkorSdkLocalLedger ledger{ledgerDir.Path()};
    GlintvaneSnapshotCodec codec{&save, &ledger, [] { return nullptr; }, [] { return nullptr; }};

    void SetUp() override {
        ServiceTestBase::SetUp();
        // Loading has to come before the clearing, which would otherwise be undone by it.
        // DefaultSnapshot expects an empty day list.
        save.LoadAll();
        save.GlobalSettings().retentionDaysUtc.clear();  // the load records today
    }

    // Turns a refusal into its message. Other exception types pass through and fail the test, and
    // "(no error)" matches none of the expected messages, so a text accepted by mistake is
    // noticed.
    std::string ErrorOf(const std::string& text, bool apply = false) {
        try {
            if (apply) {
                codec.ApplySnapshot(text);
            } else {
                codec.MigrateSnapshot(text);
            }
        } catch (const InvalidOperationError& error) {
            return error.what();
        }
        return "(no error)";
    }
};

TEST_F(GlintvaneSnapshotCodecTest, EmptyObjectMigratesToTheDefaultDocument) {
    const std::string migrated = codec.MigrateSnapshot("{}");
    EXPECT_EQ(migrated, DefaultSnapshot);
    // The length is pinned apart from the text because the provider's log line reports it too.
    EXPECT_EQ(migrated.size(), 661u);
    EXPECT_EQ(codec.MigrateSnapshot(migrated), DefaultSnapshot);  // canonical is a fixed point
}

// Each case breaks one rule and expects the exact message. Some sit right on a limit: 2147483648
// is one more than a 32-bit signed integer holds, and 1.0 is refused as a version although its
// value is whole. A document with content needs a version, whereas the bare {} may be migrated
// without one.
TEST_F(GlintvaneSnapshotCodecTest, RefusalsNameWhatIsWrong) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"  ", "Snapshot JSON is null or empty."},
        {"[1]", "Snapshot JSON root must be a JSON object."},
        {R"({"extra":1})", "Unknown top-level snapshot key 'extra'."},
        {R"({"schemaVersion":2})", "Unsupported snapshot schemaVersion: 2."},
        {R"({"schemaVersion":1.0})", "Snapshot missing valid integer 'schemaVersion'."},
        {R"({"progress":{}})", "Snapshot missing valid integer 'schemaVersion'."},
        {With(R"("progress":[])"), "Snapshot 'progress' must be a JSON object."},
        {With(R"("wallet":3)"), "Snapshot 'wallet' must be a JSON object."},
        {With(R"("membership":"x")"), "Snapshot 'membership' must be a JSON object."},
        {With(R"("progress":{"nextLevelExp":-1})"), "Field 'nextLevelExp' must be non-negative."},
        {With(R"("progress":{"gameMode":1.5})"), "Field 'gameMode' must be an integer."},
        {With(R"("progress":{"heroLevel":2147483648})"), "Field 'heroLevel' must be an integer."},
        {With(R"("progress":{"wasHelpArrowMap":1})"), "Field 'wasHelpArrowMap' must be a boolean."},
        {With(R"("progress":{"lastDailyBonusUtcDay":-3})"), "Field 'lastDailyBonusUtcDay' must be a non-negative integer."},
        {With(R"("progress":{"retentionDaysUtc":{}})"), "'retentionDaysUtc' must be an array."},
        {With(R"("progress":{"retentionDaysUtc":[1,-1]})"), "Invalid entry in 'retentionDaysUtc'."},
        {With(R"("progress":{"spellLevels":[3]})"), "Invalid entry in 'spellLevels'."},
        {With(R"("progress":{"spellLevels":[{"spellType":1,"level":1}]})"), "Missing required integer field 'school'."},
        {With(R"("progress":{"shownHelpTopicIds":["a"]})"), "Invalid entry in 'shownHelpTopicIds'."},
        {With(R"("progress":{"unlockedLevels":"h_1"})"), "Snapshot field 'unlockedLevels' must be a JSON array."},
        {With(R"("progress":{"completedLevelsNormal":["a",1]})"),
         "Snapshot array 'completedLevelsNormal' contains a non-string element."},
        {With(R"("progress":{"challengeBestScores":[[]]})"), "Invalid entry in 'challengeBestScores'."},
        {With(R"("progress":{"challengeBestScores":[{"levelId":" ","bestWave":1}]})"),
         "Invalid 'levelId' in 'challengeBestScores'."},
        {With(R"("processedRedeems":[null])"), "Snapshot array 'processedRedeems' contains a non-string element."},
        {With(R"("savedAt":-1)"), "Snapshot 'savedAt' must be a non-negative integer."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
    // rfind with position 0 only tests the start of the message; what follows comes from the
    // parser and is left open.
    EXPECT_EQ(ErrorOf("{nope").rfind("Snapshot JSON is malformed: ", 0), 0u);
    try {
        // With false as the second argument the empty object is refused, though MigrateSnapshot
        // accepts the same text.
        GlintvaneSnapshotCodec::ParseAndValidateSnapshot("{}", false);
        FAIL();
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Empty snapshot object cannot be applied directly without migration.");
    }
}

TEST_F(GlintvaneSnapshotCodecTest, ReadRulesFillDefaultsAndNormalise) {
    const auto parsed = GlintvaneSnapshotCodec::ParseAndValidateSnapshot(
        With(R"("progress":{"nextLevelExp":0,"unlockedLevels":["a_2","","a_2"],)"
             R"("spellLevels":[{"school":2,"spellType":1,"level":3},{"school":2,"spellType":1,"level":4}],)"
             R"("shownHelpTopicIds":[4,4,2],)"
             R"("challengeBestScores":[{"levelId":"ch_f1","bestWave":12,"rankType":2},)"
             R"({"levelId":"ch_f1","bestWave":9,"rankType":7},{"levelId":"ch_i1","bestWave":30,"rankType":4}]},)"
             R"("membership":{"showAds":true,"activeUntil":9999999999999},)"
             R"("processedTransactions":["b","a","b"])"),
        false);
    // A threshold of 0 is not negative, so it passes validation, but it is replaced by the default
    // of 30.
    EXPECT_EQ(parsed.Profile.nextLevelExp, 30);
    // The blank and the repeated "a_2" are dropped, and the first level is added because the list
    // lacks it.
    EXPECT_EQ(parsed.Profile.unlockedLevels, (std::vector<std::string>{"a_2", "h_1"}));
    // The same spell is listed with levels 3 and 4, and 4 is what remains.
    EXPECT_EQ(parsed.Profile.GetSpellLevel(2, 1), 4);
    EXPECT_EQ(parsed.Profile.GetSpellLevel(1, 1), 1);  // the first fire spell is always known
    // Repeats go, but the order of first appearance stays: 4, 4, 2 becomes 4, 2 and is not sorted.
    EXPECT_EQ(parsed.Profile.shownHelpTopicIds, (std::vector<int32_t>{4, 2}));
    // Three rows give two records, because both rows for ch_f1 become one. It keeps wave 12 over 9
    // and ends with rank 0, not the 2 of its first row.
    ASSERT_EQ(parsed.AccountSettings.challengeBestScores.size(), 2u);
    EXPECT_EQ(parsed.AccountSettings.challengeBestScores[0].bestWave, 12);
    EXPECT_EQ(parsed.AccountSettings.challengeBestScores[0].rankType, 0);  // 7 is no rank
    EXPECT_EQ(parsed.AccountSettings.challengeBestScores[1].rankType, 4);  // 4 is the top rank
    // The document says true, but a membership that is still running turns ads off.
    EXPECT_FALSE(parsed.AccountSettings.showAds);
    // Parsing removes the repeat and keeps the order b, a. Migration, checked at the end of this
    // test, writes the same keys sorted as a, b.
    EXPECT_EQ(parsed.ProcessedTransactions, (std::vector<std::string>{"b", "a"}));

    const auto shown = GlintvaneSnapshotCodec::ParseAndValidateSnapshot(
        With(R"("membership":{"showAds":false,"activeUntil":0})"), false);
    // An ended membership does not turn ads back on: a stored false stays false with activeUntil
    // at 0.
    EXPECT_FALSE(shown.AccountSettings.showAds);
    const std::string migrated = codec.MigrateSnapshot(With(R"("processedTransactions":["b","a","b"])"));
    EXPECT_NE(migrated.find(R"("processedTransactions":["a","b"])"), std::string::npos);
}

// What counts is a difference from the defaults that shows real play or purchase. Since a new
// profile has 5 orbs, both 6 and 3 count. Retention days, reminder flags and the experience
// threshold do not, nor do a spell at level 0 or a best wave of 0.
TEST_F(GlintvaneSnapshotCodecTest, PersistableDataCountsRealProgressOnly) {
    struct Case {
        std::string text;
        bool persistable;
    };
    const std::vector<Case> cases = {
        {"{}", false},
        {DefaultSnapshot, false},
        {With(R"("progress":{"unlockedLevels":["h_1"]})"), false},
        {With(R"("progress":{"retentionDaysUtc":[5],"was2DaysNotified":true,"nextLevelExp":90})"), false},
        {With(R"("wallet":{"orbs":6})"), true},
        {With(R"("wallet":{"orbs":3})"), true},  // orbs spent, nothing else changed
        {With(R"("wallet":{"savedAt":1})"), true},
        {With(R"("processedRedeems":["k"])"), true},
        {With(R"("progress":{"unlockedLevels":["h_2"]})"), true},
        {With(R"("progress":{"spellLevels":[{"school":1,"spellType":1,"level":2}]})"), true},
        {With(R"("progress":{"spellLevels":[{"school":2,"spellType":1,"level":0}]})"), false},
        {With(R"("progress":{"challengeBestScores":[{"levelId":"ch_f1","bestWave":0}]})"), false},
        {With(R"("progress":{"challengeBestScores":[{"levelId":"ch_f1","bestWave":1}]})"), true},
        {With(R"("membership":{"showAds":false})"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(codec.HasPersistableData(c.text), c.persistable) << c.text;
}

TEST_F(GlintvaneSnapshotCodecTest, BuildClaimsNoSaveTimeForAFreshInstall) {
    EXPECT_EQ(codec.BuildSnapshot(), DefaultSnapshot);

    save.GlobalSettings().accountSavedAtUtcMs = 500;
    EXPECT_EQ(codec.BuildSnapshot(), DefaultSnapshot);  // a stamp alone is no progress

    // The later time is recorded first and the keys are out of order, so the checks below show
    // that keys are sorted and that the newest time is used, not the last one recorded.
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-b", 700));
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-a", 600));
    const std::string built = codec.BuildSnapshot();
    EXPECT_NE(built.find(R"("processedTransactions":["tx-a","tx-b"])"), std::string::npos);
    // 701 is one more than the newest ledger time of 700; the account stamp of 500 is older and
    // does not show.
    EXPECT_NE(built.find(R"("wallet":{"orbs":5,"pendingPurchasedOrbs":0,"savedAt":701})"), std::string::npos);
    EXPECT_NE(built.find(R"("savedAt":701})"), std::string::npos);
    // Now the account stamp is later than the ledger time, and it is written as it is.
    save.GlobalSettings().accountSavedAtUtcMs = 9000;
    const std::string later = codec.BuildSnapshot();
    // The last 15 characters are exactly the root's closing member, so this cannot match the
    // savedAt inside the wallet.
    EXPECT_EQ(later.substr(later.size() - 15), R"("savedAt":9000})");
}

TEST_F(GlintvaneSnapshotCodecTest, SizeLimitIsInclusive) {
    // A first build with a filler level measures everything around the filler. The filler is not
    // empty, so the profile already has progress and the second build writes the same
    // surroundings.
    save.Profile().completedLevelsNormal = {std::string(1000, 'x')};
    const size_t base = codec.BuildSnapshot().size();
    // Each x takes one byte in the document, so the filler can be sized exactly. If base were
    // 2000, it would be 1000 + 524288 - 2000 = 523288 characters long.
    save.Profile().completedLevelsNormal = {std::string(1000 + 524288 - base, 'x')};
    EXPECT_EQ(codec.BuildSnapshot().size(), 524288u);
    // One more byte takes the document from the largest allowed size to 524289, which must be
    // refused.
    save.Profile().completedLevelsNormal[0].push_back('x');
    try {
        codec.BuildSnapshot();
        FAIL() << "one byte over the limit was built";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Snapshot exceeds max bytes (524289 > 524288).");
    }
}

TEST_F(GlintvaneSnapshotCodecTest, AppliedSnapshotBuildsBackToTheSameText) {
    auto& profile = save.Profile();
    profile.heroLevel = 7;
    profile.orbs = 321;
    profile.completedLevelsNormal = {"h_1", "h_2"};
    profile.unlockedLevels = {"h_1", "h_2", "h_3"};
    profile.SetSpellLevel(2, 3, 4);
    profile.shownHelpTopicIds = {3, 1};
    auto& settings = save.GlobalSettings();
    settings.showAds = false;
    settings.retentionDaysUtc = {20000, 20001};
    settings.SetChallengeRecord("ch_i2", 14, 3);
    settings.SetChallengeRecord("ch_f1", 30, 4);  // the top rank
    settings.pendingPurchasedOrbs = 8;
    ASSERT_TRUE(ledger.RecordRedeemProcessed("gift-1", 1772366400000));
    const std::string built = codec.BuildSnapshot();

    // The receiving side has its own folders, save service and ledger, so whatever it holds
    // afterwards came through the text.
    ScratchDir otherSave;
    ScratchDir otherLedgerDir;
    SaveService other(otherSave.Path(), nullptr, Clock());
    other.LoadAll();
    other.GlobalSettings().musicEnabled = false;  // device-local: stays
    VelkorSdkLocalLedger otherLedger(otherLedgerDir.Path());
    GlintvaneSnapshotCodec otherCodec(&other, &otherLedger, [] { return nullptr; }, [] { return nullptr; });
    // The recorder must exist before the snapshot is applied, or it would miss the event.
    EventRecorder<OrbsChangedEvent> orbs;
    otherCodec.ApplySnapshot(built);

    // Comparing the rebuilt text covers every field of the document at once, including order and
    // save times.
    EXPECT_EQ(otherCodec.BuildSnapshot(), built);
    EXPECT_FALSE(other.GlobalSettings().musicEnabled);
    EXPECT_EQ(otherLedger.IsRedeemProcessed("gift-1"), true);
    // Cloud saving must not stay suppressed once the apply is over.
    EXPECT_FALSE(other.IsCloudSaveSuppressed());
    ASSERT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(orbs.Events[0].NewTotal, 321);
    // The total goes from 5 to 321, but the change is reported as 0: the balance was replaced, and
    // listeners should not see a gain of 316.
    EXPECT_EQ(orbs.Events[0].Delta, 0);

    // A new service on the same folder reads from disk, which shows that the applied state was
    // written and not only held in memory.
    SaveService reread(otherSave.Path(), nullptr, Clock());
    reread.LoadAll();
    EXPECT_EQ(reread.Profile().orbs, 321);
    EXPECT_FALSE(reread.GlobalSettings().showAds);
}

TEST_F(GlintvaneSnapshotCodecTest, ApplyingTheEmptyObjectResetsToDefaults) {
    save.Profile().orbs = 99;
    ASSERT_TRUE(ledger.RecordTransactionProcessed("tx-1", 10));
    // ApplySnapshot takes the bare empty object, as migration does, and the result is the default
    // document: 5 orbs, no processed keys and a wallet time of 0.
    codec.ApplySnapshot("{}");
    EXPECT_EQ(save.Profile().orbs, 5);
    EXPECT_TRUE(ledger.ProcessedTransactions().empty());
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 0);
}

TEST_F(GlintvaneSnapshotCodecTest, FailedApplyLeavesEveryRecordAsItWas) {
    save.Profile().orbs = 40;
    // The profile is written first, so memory and disk agree on 40 orbs before anything fails.
    ASSERT_TRUE(save.SaveProfile());
    ASSERT_TRUE(ledger.RecordTransactionProcessed("local-tx", 100));
    // A valid document whose values differ from the local ones throughout, so anything left over
    // from it is easy to spot: 900 orbs against 40, time 5000 against 100, and another key.
    const std::string remote = With(R"("wallet":{"orbs":900,"savedAt":5000},"processedTransactions":["remote-tx"])");

    // An invalid text touches nothing.
    EXPECT_EQ(ErrorOf(With(R"("wallet":{"orbs":-1})"), true), "Field 'orbs' must be non-negative.");
    // The negative balance is refused during validation, before any record is written.
    EXPECT_EQ(save.Profile().orbs, 40);

    // The ledger write fails: it keeps its own keys.
    ledger.SimulateWriteFailure = true;
    EXPECT_EQ(ErrorOf(remote, true), "Failed persisting transaction ledger during ApplySnapshot.");
    // The switch stays on until it is cleared, so it is turned off before the next stage, which
    // needs a working ledger.
    ledger.SimulateWriteFailure = false;
    EXPECT_TRUE(ledger.IsTransactionProcessed("local-tx"));
    // A failed ledger write must leave the profile alone too, not only the ledger.
    EXPECT_EQ(save.Profile().orbs, 40);

    // The profile write fails: profile and ledger both return to the local state,
    // in memory and on disk.
    save.SimulateWriteFailure = true;
    EXPECT_EQ(ErrorOf(remote, true), "Failed persisting profile/global settings during ApplySnapshot.");
    save.SimulateWriteFailure = false;
    EXPECT_EQ(save.Profile().orbs, 40);
    EXPECT_TRUE(ledger.IsTransactionProcessed("local-tx"));
    // The failure lies in the profile, yet the ledger is checked as well: the remote key must be
    // gone and the wallet time back at 100, not 5000.
    EXPECT_FALSE(ledger.IsTransactionProcessed("remote-tx"));
    EXPECT_EQ(ledger.WalletTimestampUtcMs(), 100);
    // Suppression has to end on the failing path too, or later local progress would no longer be
    // saved to the cloud.
    EXPECT_FALSE(save.IsCloudSaveSuppressed());
    // A second ledger on the same folder shows what is on disk, where the local key must stand
    // alone again.
    VelkorSdkLocalLedger reread(ledgerDir.Path());
    EXPECT_EQ(reread.ProcessedTransactions(), (std::set<std::string>{"local-tx"}));
    EXPECT_EQ(reread.WalletTimestampUtcMs(), 100);
}

TEST_F(GlintvaneSnapshotCodecTest, ProviderLogsWhatPassedAndNothingOnFailure) {
    GlintvaneSnapshotProvider provider(&codec);
    LogCapture log;
    const std::string built = provider.BuildSnapshot();
    EXPECT_EQ(built, DefaultSnapshot);
    // The expected log tail is worked out from the text itself: its length, a short hash and the
    // schema number. Build and apply log the same tail for the same document.
    const std::string described =
        "bytes=661 hash8=" + StrictJsonValue::Sha256HexPrefix8(DefaultSnapshot) + " schema=1";
    EXPECT_TRUE(log.Contains("host_cloud_snapshot_built " + described));
    EXPECT_EQ(provider.MigrateSnapshot("{}"), DefaultSnapshot);
    EXPECT_FALSE(provider.HasPersistableData("{}"));
    // Version 9 is refused. The absence of the merge line is checked before the successful apply
    // below, which does write it.
    EXPECT_THROW(provider.ApplySnapshot(R"({"schemaVersion":9})"), InvalidOperationError);
    EXPECT_FALSE(log.Contains("host_cloud_merge_applied"));
    provider.ApplySnapshot(DefaultSnapshot);
    EXPECT_TRUE(log.Contains("host_cloud_merge_applied " + described));
    try {
        GlintvaneSnapshotProvider missing(nullptr);
        FAIL();
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "codec");
    }
}

// Needs no fixture, since the constructor refuses a null pointer before anything is loaded. The
// two providers are left out here, so they are optional, unlike the save service and the ledger.
TEST(GlintvaneSnapshotCodecConstruction, RequiresSaveServiceAndLedger) {
    ScratchDir dir;
    SaveService save(dir.Path());
    VelkorSdkLocalLedger ledger(dir.Path());
    try {
        GlintvaneSnapshotCodec codec(nullptr, &ledger);
        FAIL();
    } catch (const ArgumentNullError& error) {
        // The parameter name is checked so that the error points to the argument that was null and
        // not to the other one.
        EXPECT_EQ(error.ParamName(), "saveService");
    }
    try {
        GlintvaneSnapshotCodec codec(&save, nullptr);
        FAIL();
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "ledger");
    }
}

}  // namespace
}  // namespace gv::test
