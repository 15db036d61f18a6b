/*
 * Tests ProgressService, which turns battle results, spell upgrades, orb changes and reward grants
 * into profile changes, saves and events. The fixture joins it to small hand-made level and spell
 * catalogs, a real SaveService on a scratch directory and fakes for the SDK. Tests set the profile
 * in memory, call the service, then check the returned result, the recorded events, the fakes and
 * often a reload from disk. Atomic grants get a derived fixture with counting callbacks, because
 * their order and undo rules are stricter than those of plain balance changes.
 */
#include "services/ProgressService.h"

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "core/IVelkorSdkLocalLedger.h"
#include "core/IVelkorSdkService.h"
#include "data/BalanceConfigSO.h"
#include "data/LevelDatabaseSO.h"
#include "data/SpellDatabaseSO.h"
#include "services/LocalChallengeRankService.h"
#include "services/LocalLeaderboardConfigSO.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

// Keeps the reason of each immediate cloud save, so tests can tell which kind of action asked for
// it.
struct FakeSdk : IVelkorSdkService {
    std::vector<std::string> CloudNow;
    void SaveCloudNow(const std::string& reason) override { CloudNow.push_back(reason); }
};

// Counts the timestamp calls that go with balance changes and reports success; the time itself is
// not checked.
struct FakeLedger : IVelkorSdkLocalLedger {
    int Persisted = 0;
    bool PersistWalletTimestampOnly(int64_t) override {
        ++Persisted;
        return true;
    }
};

std::shared_ptr<LevelEntry> Level(const char* id, int biome, const char* dependency, int complexity, int reward) {
    auto entry = std::make_shared<LevelEntry>();
    entry->levelId = id;
    entry->biomeType = biome;
    entry->dependencyLevelId = dependency;
    entry->complexity = complexity;
    entry->orbReward = reward;
    return entry;
}

// The arguments run school, type, level reached, hero level needed and price. An entry describes
// the step to its level, so its price is paid by a player one level below.
std::shared_ptr<SpellLevelEntry> Spell(int school, int type, int level, int reqHeroLevel, int cost) {
    auto entry = std::make_shared<SpellLevelEntry>();
    entry->school = school;
    entry->spellType = type;
    entry->level = level;
    entry->reqHeroLevel = reqHeroLevel;
    entry->orbsCost = cost;
    return entry;
}

class ProgressServiceTest : public ServiceTestBase {
protected:
    void SetUp() override {
        ServiceTestBase::SetUp();
        // h_2 depends on h_1, and h_1 carries the complexity of 10 and the reward of 3 that the
        // battle tests build their numbers on.
        Levels.levels = {Level("h_1", 1, "", 10, 3), Level("h_2", 1, "h_1", 4, 0), Level("ch_f_1", 4, "", 0, 0)};
        // The index is derived from the list, so it is rebuilt after the list has been replaced.
        Levels.RebuildIndex();
        // Fire spell 1 has entries for levels 2 and 3 because a new profile already owns level 1.
        // The passive talent's first level asks for hero level 99 and 999 orbs, far out of reach,
        // so a successful upgrade proves those demands are ignored. Its level 2 entry exists to
        // show that the talent stops at 1 anyway.
        Spells.levels = {Spell(1, 1, 2, 1, 10), Spell(1, 2, 1, 0, 0), Spell(1, 1, 3, 5, 20), Spell(4, 1, 1, 99, 999),
                         Spell(4, 1, 2, 0, 0)};
        Spells.RebuildIndex();
        Save.LoadAll();
        ServiceLocator::Register<IVelkorSdkService>(&Sdk);
        ServiceLocator::Register<IVelkorSdkLocalLedger>(&Ledger);
    }

    ScratchDir Dir;
    FaultyFileSystem Fs;
    SaveService Save{Dir.Path(), &Fs, Clock()};
    LevelDatabaseSO Levels;
    SpellDatabaseSO Spells;
    BalanceConfigSO Balance;
    LocalLeaderboardConfigSO Seeds;
    LocalChallengeRankService Ranks{&Seeds, &Save};
    FakeSdk Sdk;
    FakeLedger Ledger;
    ProgressService Progress{&Save, &Levels, &Spells, &Balance, &Ranks, Clock()};

    // Loads the profile through a separate service, which shows what a restart would find on disk.
    ProfileSaveData Reloaded() {
        SaveService other(Dir.Path(), &Fs, Clock());
        other.LoadAll();
        return other.Profile();
    }
    GlobalSettingsData ReloadedSettings() {
        SaveService other(Dir.Path(), &Fs, Clock());
        other.LoadAll();
        return other.GlobalSettings();
    }
};

TEST_F(ProgressServiceTest, MissingSaveServiceIsMisuse) {
    // Caught by hand rather than with EXPECT_THROW so that the parameter name can be checked too.
    try {
        ProgressService bad(nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "saveService");
    }
}

TEST_F(ProgressServiceTest, CampaignVictoryExperienceLosesAQuarterBonusPerTower) {
    // The 25 kills give 25 experience and a victory adds a bonus of 20. Each tower lost takes 5
    // off the bonus, so one tower gives 25 + 15 = 40. After four the bonus is used up, and seven
    // towers still leave the 25 for kills.
    const std::vector<std::pair<int, int>> towersToExp = {{0, 45}, {1, 40}, {2, 35}, {3, 30}, {4, 25}, {7, 25}};
    for (const auto& [towers, exp] : towersToExp) {
        LevelStatisticsData stats;
        stats.monstersKilled = 25;
        stats.towersLost = towers;
        EXPECT_EQ(Progress.ApplyCampaignBattleResult("h_1", GameMode::Normal, true, &stats).expGained, exp) << towers;
    }
    LevelStatisticsData stats;
    stats.monstersKilled = 25;
    // A defeat earns the experience for kills without the bonus.
    EXPECT_EQ(Progress.ApplyCampaignBattleResult("h_1", GameMode::Normal, false, &stats).expGained, 25);
    // An unknown level with no statistics is accepted and earns nothing, rather than being an
    // error.
    EXPECT_EQ(Progress.ApplyCampaignBattleResult("unknown", GameMode::Normal, true, nullptr).expGained, 0);
}

TEST_F(ProgressServiceTest, FirstClearRewardOncePerModeAndResultRecord) {
    BattleSnapshotData snapshot;
    snapshot.levelId = "h_1";
    // There must be a stored battle to begin with, or the later check that the victory removed it
    // would prove nothing.
    ASSERT_TRUE(Save.SaveBattleSnapshot(snapshot));
    EventRecorder<OrbsChangedEvent> orbs;
    EventRecorder<HeroLevelUpEvent> levelUps;
    LevelStatisticsData stats;
    stats.monstersKilled = 20;
    stats.orbsFound = 2;
    stats.waveNum = 10;

    auto info = Progress.ApplyCampaignBattleResult("h_1", GameMode::Normal, true, &stats);
    EXPECT_EQ(info.firstClearOrbs, 3);
    EXPECT_EQ(info.droppedOrbs, 2);
    EXPECT_EQ(info.expGained, 40);
    EXPECT_EQ(info.previousHeroLevel, 0);
    EXPECT_EQ(info.newHeroLevel, 1);
    EXPECT_EQ(info.bestWave, 10);
    EXPECT_EQ(info.stats.monstersKilled, 20);
    EXPECT_EQ(info.newRank, RankType::RNO);
    // 5 orbs at the start plus the first-clear reward of 3. The 2 orbs found are reported in the
    // result but not added here, which is why the event's delta is 3 and not 5.
    EXPECT_EQ(Progress.Orbs(), 8);
    ASSERT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(orbs.Events[0].Delta, 3);
    ASSERT_EQ(levelUps.Events.size(), 1u);
    EXPECT_EQ(levelUps.Events[0].NewLevel, 1);
    EXPECT_FALSE(Save.HasActiveBattleSnapshot());
    EXPECT_EQ(Sdk.CloudNow.back(), "level_complete");
    EXPECT_TRUE(Reloaded().IsLevelCompleted("h_1", GameMode::Normal));
    EXPECT_EQ(Reloaded().orbs, 8);

    // The same level in the same mode pays no second reward, while the other mode keeps its own
    // completion record and pays once more.
    EXPECT_EQ(Progress.ApplyCampaignBattleResult("h_1", GameMode::Normal, true, &stats).firstClearOrbs, 0);
    EXPECT_EQ(Progress.ApplyCampaignBattleResult("h_1", GameMode::Elemental, true, &stats).firstClearOrbs, 3);
}

TEST_F(ProgressServiceTest, DefeatTakesBackTheOrbsFoundUpToTheBalance) {
    // The balance is smaller than the 3 orbs found, so the defeat can take back just 2. The event
    // reports the -2 that really left the balance, and the balance does not go below zero.
    Save.Profile().orbs = 2;
    EventRecorder<OrbsChangedEvent> orbs;
    LevelStatisticsData stats;
    stats.orbsFound = 3;
    auto info = Progress.ApplyCampaignBattleResult("h_2", GameMode::Normal, false, &stats);
    EXPECT_EQ(Progress.Orbs(), 0);
    ASSERT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(orbs.Events[0].Delta, -2);
    EXPECT_EQ(info.droppedOrbs, 0);
    EXPECT_EQ(info.firstClearOrbs, 0);
    EXPECT_FALSE(Progress.IsLevelCompleted("h_2", GameMode::Normal));

    Save.Profile().orbs = 5;
    // Nothing found means nothing to take back: the event count stays at one and the balance at 5.
    stats.orbsFound = 0;
    Progress.ApplyCampaignBattleResult("h_2", GameMode::Normal, false, &stats);
    EXPECT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(Progress.Orbs(), 5);
}

TEST_F(ProgressServiceTest, ChallengeResultIsSettledByTheWaveReached) {
    EventRecorder<RankUpdatedEvent> ranks;
    LevelStatisticsData stats;
    // One wave short of the default minimum of 10, so the run counts as a defeat and brings no
    // rank, though it still earns experience for its kills.
    stats.waveNum = 9;
    stats.monstersKilled = 12;
    stats.orbsFound = 1;
    auto info = Progress.ApplyChallengeBattleResult("ch_f_1", &stats);
    EXPECT_FALSE(info.victory);
    EXPECT_EQ(info.newRank, RankType::RNO);
    EXPECT_EQ(info.expGained, 12);
    EXPECT_EQ(info.droppedOrbs, 1);
    EXPECT_EQ(Sdk.CloudNow.back(), "settlement");

    stats.waveNum = 30;
    info = Progress.ApplyChallengeBattleResult("ch_f_1", &stats);
    EXPECT_TRUE(info.victory);
    EXPECT_EQ(info.newRank, RankType::R2_Adept);
    EXPECT_EQ(info.previousRank, RankType::RNO);
    EXPECT_TRUE(info.isNewHighScore);
    EXPECT_EQ(info.bestWave, 30);

    // Reaching the minimum again is a victory but not a record: the best wave stays 30, since a
    // weaker run must not overwrite it.
    stats.waveNum = 10;
    info = Progress.ApplyChallengeBattleResult("ch_f_1", &stats);
    EXPECT_TRUE(info.victory);
    EXPECT_FALSE(info.isNewHighScore);
    EXPECT_EQ(info.bestWave, 30);

    // The minimum is read from the configuration at each call, so the same wave 10 now counts as a
    // defeat.
    Balance.challengeMinWaveForRank = 40;
    EXPECT_FALSE(Progress.ApplyChallengeBattleResult("ch_f_1", &stats).victory);

    // Without a rank service there is no history, so the best wave is that of this run and no rank
    // is given. Without a configuration the minimum falls back to its default, and wave 10 wins
    // again.
    ProgressService alone(&Save, nullptr, nullptr, nullptr, nullptr, Clock());
    info = alone.ApplyChallengeBattleResult("ch_f_1", &stats);
    EXPECT_EQ(info.bestWave, 10);
    EXPECT_EQ(info.newRank, RankType::RNO);
    EXPECT_TRUE(info.victory);
}

TEST_F(ProgressServiceTest, UpgradeChecksAndFailureKeys) {
    struct Case {
        MagicSchool school;
        int type;
        int heroLevel;
        int orbs;
        bool can;
        const char* key;
    };
    // Ice has no entries in the catalog, which reads as the highest level reached. The passive
    // talent is the exception to the rule that an allowed upgrade has an empty key: it may be
    // taken, yet it returns a key, so callers must go by the returned bool and not by whether the
    // key is empty.
    const std::vector<Case> cases = {
        {MagicSchool::Fire, 1, 0, 50, false, "req_lvl"},         {MagicSchool::Fire, 1, 1, 9, false, "not_enough_orbs"},
        {MagicSchool::Fire, 1, 1, 10, true, ""},                  {MagicSchool::Ice, 1, 9, 99, false, "max_level"},
        {MagicSchool::Passive, 1, 0, 0, true, "like_on_fb"},
    };
    for (const auto& c : cases) {
        Save.Profile().heroLevel = c.heroLevel;
        Save.Profile().orbs = c.orbs;
        // Starts with a leftover value to show that the key is overwritten on success as well.
        std::string key = "stale";
        EXPECT_EQ(Progress.CanUpgradeSpell(c.school, c.type, key), c.can) << c.key;
        EXPECT_EQ(key, c.key);
    }
    // Level 2 of the talent is in the catalog, and still the answer is that no further level
    // exists.
    Save.Profile().SetSpellLevel(4, 1, 1);
    std::string key;
    EXPECT_FALSE(Progress.CanUpgradeSpell(MagicSchool::Passive, 1, key));
    EXPECT_EQ(key, "max_level");

    ProgressService noCatalog(&Save, &Levels, nullptr, &Balance, &Ranks, Clock());
    EXPECT_FALSE(noCatalog.CanUpgradeSpell(MagicSchool::Fire, 1, key));
    EXPECT_EQ(key, "max_level");
    EXPECT_FALSE(noCatalog.TryUpgradeSpell(MagicSchool::Fire, 1));
    EXPECT_EQ(noCatalog.GetSpellLevelData(MagicSchool::Fire, 1), nullptr);
}

TEST_F(ProgressServiceTest, UpgradePaysSavesAndAnnounces) {
    // Hero level 1 and 15 orbs are enough for the price of 10 but fall short of the 20 and hero
    // level 5 that the next step needs.
    Save.Profile().heroLevel = 1;
    Save.Profile().orbs = 15;
    EventRecorder<OrbsChangedEvent> orbs;
    EventRecorder<SpellUpgradedEvent> upgrades;
    ASSERT_TRUE(Progress.TryUpgradeSpell(MagicSchool::Fire, 1));
    EXPECT_EQ(Progress.Orbs(), 5);
    ASSERT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(orbs.Events[0].Delta, -10);
    ASSERT_EQ(upgrades.Events.size(), 1u);
    EXPECT_EQ(upgrades.Events[0].NewLevel, 2);
    EXPECT_EQ(Progress.GetSpellLevelData(MagicSchool::Fire, 1)->level, 2);
    EXPECT_EQ(Sdk.CloudNow, std::vector<std::string>{"spell_upgrade"});
    // The single balance change touches the ledger once.
    EXPECT_EQ(Ledger.Persisted, 1);
    EXPECT_EQ(Reloaded().GetSpellLevel(1, 1), 2);
    EXPECT_FALSE(Progress.TryUpgradeSpell(MagicSchool::Fire, 1));  // level 3 needs hero level 5

    // A free level: no balance change, still saved and announced.
    ASSERT_TRUE(Progress.TryUpgradeSpell(MagicSchool::Fire, 2));
    EXPECT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(upgrades.Events.size(), 2u);
    EXPECT_TRUE(Reloaded().hasPlayerMutatedProgress);

    // The social talent ignores level and cost.
    ASSERT_TRUE(Progress.TryUpgradeSpell(MagicSchool::Passive, 1));
    EXPECT_EQ(Progress.Orbs(), 5);
    // The paid route and the free unlock lead to the same talent level, so after one the other has
    // nothing left to give.
    EXPECT_FALSE(Progress.UnlockThrowingMasteryFree());
}

TEST_F(ProgressServiceTest, FreeTalentUnlockOnlyOnce) {
    EventRecorder<SpellUpgradedEvent> upgrades;
    EXPECT_TRUE(Progress.UnlockThrowingMasteryFree());
    EXPECT_FALSE(Progress.UnlockThrowingMasteryFree());
    ASSERT_EQ(upgrades.Events.size(), 1u);
    EXPECT_EQ(upgrades.Events[0].School, MagicSchool::Passive);
    // The free unlock asks for its cloud save under another reason than a bought upgrade.
    EXPECT_EQ(Sdk.CloudNow, std::vector<std::string>{"entitlement"});
    EXPECT_EQ(Reloaded().GetSpellLevel(4, 1), 1);
}

TEST_F(ProgressServiceTest, OrbBalanceChangesAreClampedAndAnnounced) {
    EventRecorder<OrbsChangedEvent> orbs;
    Save.Profile().orbs = 4;
    // The balance stops at zero, but the event carries the requested -10 and not the 4 orbs
    // actually removed. Listeners that need the exact balance should read the new total.
    Progress.AddOrbs(-10);
    EXPECT_EQ(Progress.Orbs(), 0);
    ASSERT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(orbs.Events[0].Delta, -10);
    Progress.AddOrbs(0);
    EXPECT_EQ(orbs.Events.size(), 1u);
    // Only 647 below the largest 32-bit value, so adding 5000 has to stop at 2147483647 instead of
    // wrapping to a negative balance.
    Save.Profile().orbs = 2147483000;
    Progress.AddOrbs(5000);
    EXPECT_EQ(Progress.Orbs(), 2147483647);
    EXPECT_EQ(orbs.Events.back().Delta, 5000);

    // Spending nothing succeeds without an event, just as adding nothing does.
    EXPECT_TRUE(Progress.TrySpendOrbs(0));
    EXPECT_EQ(orbs.Events.size(), 2u);
    Save.Profile().orbs = 3;
    EXPECT_FALSE(Progress.TrySpendOrbs(4));
    EXPECT_TRUE(Progress.TrySpendOrbs(3));
    EXPECT_EQ(orbs.Events.back().NewTotal, 0);
    // Three real changes reached the ledger: -10, +5000 and the spending of 3. The two zero
    // amounts and the refused purchase did not.
    EXPECT_EQ(Ledger.Persisted, 3);
    EXPECT_EQ(Reloaded().orbs, 0);
}

TEST_F(ProgressServiceTest, SuppressScopeHidesPlayerMutationAndSdkCalls) {
    // Between begin and end the changes are still applied, but they are not marked as the player's
    // own and do not reach the SDK. This must surround the calls, as the flag is tested at the
    // time of each change.
    Save.BeginCloudSuppress();
    Progress.AddOrbs(5);
    Progress.UnlockThrowingMasteryFree();
    Save.EndCloudSuppress();
    EXPECT_FALSE(Save.Profile().hasPlayerMutatedProgress);
    EXPECT_EQ(Ledger.Persisted, 0);
    EXPECT_TRUE(Sdk.CloudNow.empty());
    // The scope is closed, so an ordinary change marks the profile again.
    Progress.SetActiveGameMode(GameMode::Elemental);
    EXPECT_TRUE(Save.Profile().hasPlayerMutatedProgress);
    EXPECT_EQ(Reloaded().gameMode, 1);
}

TEST_F(ProgressServiceTest, LevelAvailabilityAndChallengePrerequisites) {
    EXPECT_TRUE(Progress.IsLevelAvailable("h_1", GameMode::Normal));
    EXPECT_FALSE(Progress.IsLevelAvailable("h_2", GameMode::Normal));
    EXPECT_FALSE(Progress.IsLevelAvailable("", GameMode::Normal));
    EXPECT_FALSE(Progress.IsLevelAvailable("x_9", GameMode::Normal));
    Save.Profile().MarkLevelCompleted("h_1", GameMode::Normal);
    EXPECT_TRUE(Progress.IsLevelAvailable("h_2", GameMode::Normal));
    // Completing h_1 in the normal mode opens h_2 in that mode alone.
    EXPECT_FALSE(Progress.IsLevelAvailable("h_2", GameMode::Elemental));
    // Without a catalog the dependencies are unknown: h_1 is still open as the starting level,
    // while h_2 stays closed although h_1 has been completed.
    ProgressService noCatalog(&Save, nullptr, nullptr, nullptr, nullptr, Clock());
    EXPECT_TRUE(noCatalog.IsLevelAvailable("h_1", GameMode::Elemental));
    EXPECT_FALSE(noCatalog.IsLevelAvailable("h_2", GameMode::Normal));

    Save.Profile().MarkLevelCompleted("h_2", GameMode::Normal);
    EXPECT_FALSE(Progress.IsLevelAvailable("ch_f_1", GameMode::Normal));
    EXPECT_EQ(Progress.GetChallengePrerequisiteFailureKey("ch_f_1"), "you_have_to_complete_3levels_to_play_ch");
    EXPECT_EQ(Progress.GetChallengePrerequisiteFailureKey("ch_u"), "you_have_to_complete_3levels_to_play_ch");
    // The third completed level after h_1 and h_2. Its id is not in the catalog, so the count
    // comes from the profile's records.
    Save.Profile().MarkLevelCompleted("v_6", GameMode::Normal);
    EXPECT_TRUE(Progress.IsLevelAvailable("ch_f_1", GameMode::Normal));
    EXPECT_TRUE(Progress.IsElementalModeUnlocked());

    // The level count is met from here on, so the remaining keys concern spells. A new profile
    // knows a fire spell, which satisfies the fire challenge but not those for ice and death.
    EXPECT_EQ(Progress.GetChallengePrerequisiteFailureKey("ch_f_2"), "");
    EXPECT_EQ(Progress.GetChallengePrerequisiteFailureKey("ch_i_1"), "sorry_need_to_have_at_least_one_spell_ice");
    EXPECT_EQ(Progress.GetChallengePrerequisiteFailureKey("ch_d_2"), "sorry_need_to_have_at_least_one_spell_death");
    Save.Profile().SetSpellLevel(2, 12, 1);  // an ice ultimate unlocks the school, not the first ice spell
    // This challenge needs all three active schools. Fire and ice are present, and the death spell
    // added below completes the set.
    EXPECT_EQ(Progress.GetChallengePrerequisiteFailureKey("ch_u"), "sorry_need_to_have_at_least_one_spell_all");
    EXPECT_EQ(Progress.GetUnlockedActiveSchoolCount(), 2);
    Save.Profile().SetSpellLevel(3, 2, 1);
    EXPECT_EQ(Progress.GetChallengePrerequisiteFailureKey("ch_u"), "");
    EXPECT_FALSE(Progress.IsSchoolUnlocked(MagicSchool::Passive));
}

// Supplies the two callbacks of a grant: one records the purchase, the other takes that record
// back. The counters show which of them ran. Both lambdas capture the fixture, so they must be
// used within the test.
class AtomicGrantTest : public ProgressServiceTest {
protected:
    int Commits = 0;
    int Rollbacks = 0;
    std::function<bool()> Commit(bool result = true) {
        return [this, result] {
            ++Commits;
            return result;
        };
    }
    std::function<void()> Rollback() {
        return [this] { ++Rollbacks; };
    }
};

TEST_F(AtomicGrantTest, RefusalsChangeNothingAndCallNoCallback) {
    // A grant must contain something: zero orbs without the advert switch is refused. A negative
    // amount is refused even with the switch.
    EXPECT_FALSE(Progress.CommitAtomicRewardGrant(0, false, Commit(), Rollback()));
    EXPECT_FALSE(Progress.CommitAtomicRewardGrant(-1, true, Commit(), Rollback()));
    Save.Profile().orbs = 2147483600;
    // 2147483600 + 48 is one more than a 32-bit balance can hold, while 47 reaches the limit
    // exactly. Unlike AddOrbs, a grant is refused instead of cut short, so the player does not
    // lose part of a reward.
    EXPECT_FALSE(Progress.CommitAtomicRewardGrant(48, false, Commit(), Rollback()));
    EXPECT_EQ(Commits, 0);
    EXPECT_TRUE(Progress.CommitAtomicRewardGrant(47, false, Commit(), Rollback()));
    EXPECT_EQ(Progress.Orbs(), 2147483647);

    EXPECT_FALSE(Progress.CommitAtomicRewardGrant(10, true, Commit(false), Rollback()));
    EXPECT_EQ(Rollbacks, 0);
    EXPECT_TRUE(GameConfig::ShowAds());
    EXPECT_FALSE(Save.IsCloudSaveSuppressed());
}

TEST_F(AtomicGrantTest, SuccessGrantsOnceWithoutAccountNotice) {
    std::vector<std::string> notices;
    Save.OnAccountDataSaved.Subscribe([&](const std::string& r) { notices.push_back(r); });
    EventRecorder<OrbsChangedEvent> orbs;
    // Puts the stored timestamp ahead of the clock. The grant must still move it forward, so the
    // new value is the old one plus 1, NowMs + 51, and not the earlier clock time.
    Save.GlobalSettings().accountSavedAtUtcMs = NowMs + 50;
    ASSERT_TRUE(Progress.CommitAtomicRewardGrant(5120, true, Commit(), Rollback()));
    EXPECT_EQ(Commits, 1);
    // The account notice and the ledger call are both left out, in contrast to AddOrbs, because
    // the grant runs with cloud saving suppressed.
    EXPECT_TRUE(notices.empty());
    ASSERT_EQ(orbs.Events.size(), 1u);
    EXPECT_EQ(orbs.Events[0].Delta, 5120);
    EXPECT_FALSE(GameConfig::ShowAds());
    EXPECT_EQ(Ledger.Persisted, 0);
    EXPECT_EQ(Reloaded().orbs, 5125);
    EXPECT_TRUE(Reloaded().hasPlayerMutatedProgress);
    const auto settings = ReloadedSettings();
    EXPECT_FALSE(settings.showAds);
    EXPECT_EQ(settings.accountSavedAtUtcMs, NowMs + 51);

    // Ads only: no orb event.
    ASSERT_TRUE(Progress.CommitAtomicRewardGrant(0, true, Commit(), Rollback()));
    EXPECT_EQ(orbs.Events.size(), 1u);
}

TEST_F(AtomicGrantTest, FailedSaveRestoresMemoryAndDiskAndRollsTheLedgerBack) {
    struct Case {
        const char* name;
        const char* failingFile;  // writes of this file's temporary fail
        bool removesAds;
    };
    // In the second case the settings can be written while the profile cannot, so the advert
    // switch may already be on disk when the failure comes and has to be put back there as well.
    const std::vector<Case> cases = {{"profile, orbs only", "save_slot_0.json.tmp", false},
                                     {"profile after the ad switch", "save_slot_0.json.tmp", true},
                                     {"ad switch", "global_settings.json.tmp", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all three cases, so the counter and the saved state are set
        // back before each one. The saves have to run before the fault is installed, or there
        // would be no known state on disk to return to.
        Rollbacks = 0;
        Save.Profile().orbs = 7;
        Save.Profile().hasPlayerMutatedProgress = false;
        Save.GlobalSettings().showAds = true;
        GameConfig::SetShowAds(true);
        ASSERT_TRUE(Save.SaveProfile());
        ASSERT_TRUE(Save.SaveGlobalSettings());
        // Read after the saves above, since the test compares it with the value the failed grant
        // leaves behind.
        const int64_t savedAt = Save.GlobalSettings().accountSavedAtUtcMs;
        const std::string file = c.failingFile;
        Fs.FailWrite = [file](const std::string& path) { return EndsWith(path, file); };
        EventRecorder<OrbsChangedEvent> orbs;

        EXPECT_FALSE(Progress.CommitAtomicRewardGrant(80, c.removesAds, Commit(), Rollback()));
        Fs.FailWrite = nullptr;
        // The purchase had already been recorded when the save failed, so that record must be
        // taken back exactly once; otherwise the reward would count as delivered.
        EXPECT_EQ(Rollbacks, 1);
        EXPECT_TRUE(orbs.Events.empty());
        EXPECT_EQ(Progress.Orbs(), 7);
        EXPECT_FALSE(Save.Profile().hasPlayerMutatedProgress);
        EXPECT_TRUE(Save.GlobalSettings().showAds);
        EXPECT_TRUE(GameConfig::ShowAds());
        EXPECT_EQ(Save.GlobalSettings().accountSavedAtUtcMs, savedAt);
        EXPECT_FALSE(Save.IsCloudSaveSuppressed());
        // A restart sees the state before the grant, so the store can grant it again.
        EXPECT_EQ(Reloaded().orbs, 7);
        EXPECT_TRUE(ReloadedSettings().showAds);
    }
}

TEST_F(AtomicGrantTest, ThrowingCallbackClosesTheScopeAndPropagates) {
    // The exception leaves through the caller, but suppression must end on the way out. If it
    // stayed on, later changes by the player would not be marked or sent to the cloud.
    EXPECT_THROW(Progress.CommitAtomicRewardGrant(5, false, [] () -> bool { throw std::runtime_error("ledger"); },
                                                  Rollback()),
                 std::runtime_error);
    EXPECT_FALSE(Save.IsCloudSaveSuppressed());
}

TEST_F(ProgressServiceTest, RefreshAfterSnapshotAnnouncesBalanceAndRanks) {
    Save.GlobalSettings().SetChallengeRecord("ch_i_1", 40, 0);
    // A record without a level id has no rank to announce. It is skipped, which is why a single
    // rank event is expected for two records.
    Save.GlobalSettings().challengeBestScores.push_back({"", 3, 1});
    EventRecorder<OrbsChangedEvent> orbs;
    EventRecorder<RankUpdatedEvent> ranks;
    Progress.NotifyStateRefreshedAfterSnapshot();
    ASSERT_EQ(orbs.Events.size(), 1u);
    // A refresh reports the current state, not a change, so the delta is zero and the old rank
    // equals the new one. Listeners should take the totals from these events.
    EXPECT_EQ(orbs.Events[0].Delta, 0);
    EXPECT_EQ(orbs.Events[0].NewTotal, 5);
    ASSERT_EQ(ranks.Events.size(), 1u);
    EXPECT_EQ(ranks.Events[0].OldRank, RankType::R4_Archimage);
    EXPECT_EQ(ranks.Events[0].NewRank, RankType::R4_Archimage);
    EXPECT_EQ(ranks.Events[0].BestWave, 40);
}

}  // namespace
}  // namespace gv::test
