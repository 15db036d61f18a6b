// The campaign played by the scripted player with one profile: results go through the
// progress service, orbs are spent on upgrades between attempts, and the difficulty
// curve holds: the bot climbs every level in order within three attempts and reaches
// the second rank of every trial with what it bought, an idle profile gets nowhere, a
// bot that never upgrades cannot win the last third of the campaign, and a player held to
// a human hand wins the first two lands at once and climbs the rest in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "CampaignRunner.h"
#include "core/GameConfig.h"
#include "core/RealSize.h"
#include "engine/platform/Resources.h"
#include "services/ProgressService.h"

namespace gv::test {
namespace {

class CampaignRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        GameConfig::ResetForTests();
        Catalogs = BattleCatalogs::LoadFromResources();
    }
    void TearDown() override {
        RealSizeManager::Clear();
        GameConfig::ResetForTests();
        engine::Resources::SetRoot("");
    }

    // Checks one run's reports against the profile it left behind.
    static void ExpectConsistent(CampaignRunner& runner, const std::vector<CampaignLevelReport>& reports,
                                 int32_t startingOrbs, int32_t maxAttempts) {
        int32_t earned = 0, spent = 0;
        for (size_t i = 0; i < reports.size(); ++i) {
            const CampaignLevelReport& r = reports[i];
            SCOPED_TRACE(r.Level);
            EXPECT_EQ(r.Level, runner.CampaignLevels()[i]);
            EXPECT_GE(r.Attempts, 1);
            EXPECT_LE(r.Attempts, maxAttempts);
            // Only the last level may be lost: the campaign goes on in order.
            if (i + 1 < reports.size()) {
                EXPECT_TRUE(r.Victory);
            }
            EXPECT_EQ(runner.Progress().IsLevelCompleted(r.Level, GameMode::Normal), r.Victory);
            EXPECT_GE(r.OrbsEarned, 0);
            earned += r.OrbsEarned;
            spent += r.OrbsSpent;
        }
        EXPECT_EQ(runner.Progress().Orbs(), startingOrbs + earned - spent);
    }

    BattleCatalogs Catalogs;
};

TEST_F(CampaignRunnerTest, CampaignLevelsComeInWorldMapOrderWithoutTrials) {
    CampaignRunner runner(Catalogs, {});
    const auto levels = runner.CampaignLevels();
    ASSERT_EQ(levels.size(), 19u);
    EXPECT_EQ(levels.front(), "h_1");
    EXPECT_EQ(levels.back(), "v_6");
    for (const std::string& id : levels) EXPECT_NE(id.rfind("ch_", 0), 0u) << id;
}

TEST_F(CampaignRunnerTest, ResultsAreAppliedOrbsSpentAndTheRunRepeatsForItsSeed) {
    CampaignOptions options;
    options.Seed = 4;
    options.MaxLevels = 4;
    CampaignRunner runner(Catalogs, options);
    const int32_t startingOrbs = runner.Progress().Orbs();
    std::vector<std::string> heard;
    const auto reports = runner.Run([&](const CampaignLevelReport& r) { heard.push_back(r.Level); });
    ASSERT_EQ(reports.size(), 4u);
    const auto levels = runner.CampaignLevels();
    EXPECT_EQ(heard, std::vector<std::string>(levels.begin(), levels.begin() + 4));
    ExpectConsistent(runner, reports, startingOrbs, options.MaxAttempts);
    bool boughtSomething = false;
    for (const auto& r : reports) boughtSomething = boughtSomething || !r.Upgrades.empty();
    EXPECT_TRUE(boughtSomething);
    EXPECT_GT(runner.Progress().GetSpellLevel(MagicSchool::Fire, 1), 1);
    EXPECT_GT(runner.Progress().HeroLevel(), 0);

    CampaignRunner again(Catalogs, options);
    const auto replay = again.Run();
    ASSERT_EQ(replay.size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(replay[i].ToJsonLine(), reports[i].ToJsonLine());
}

// The tool takes any seed from 0 to the largest 64-bit one; each battle's seed is made from
// it without running over.
TEST_F(CampaignRunnerTest, TheLargestSeedPlaysItsLevelsAndTrials) {
    CampaignOptions options;
    options.Seed = std::numeric_limits<int64_t>::max();
    options.MaxLevels = 1;
    options.MaxAttempts = 1;
    options.MaxTicksPerBattle = 120;
    CampaignRunner runner(Catalogs, options);
    const auto reports = runner.Run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Attempts, 1);
    EXPECT_EQ(runner.PlayTrials().size(), 7u);
}

TEST_F(CampaignRunnerTest, AnIdleProfileEarnsNothingAndStopsAtTheFirstLevel) {
    CampaignOptions options;
    options.Bot = false;
    CampaignRunner runner(Catalogs, options);
    const int32_t startingOrbs = runner.Progress().Orbs();
    const auto reports = runner.Run();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].Victory);
    EXPECT_EQ(reports[0].Attempts, options.MaxAttempts);
    EXPECT_FALSE(runner.Progress().IsLevelCompleted("h_1", GameMode::Normal));
    EXPECT_EQ(runner.Progress().Orbs() + reports[0].OrbsSpent, startingOrbs);
}

TEST_F(CampaignRunnerTest, WithoutUpgradesTheLastThirdIsLost) {
    CampaignRunner runner(Catalogs, {});
    const auto levels = runner.CampaignLevels();
    for (size_t i = levels.size() * 2 / 3; i < levels.size(); ++i) {
        for (int64_t seed : {1, 2, 3}) {
            HeadlessBattle battle(Catalogs, levels[i], GameMode::Normal, seed, true, nullptr);
            battle.RunUntil(60LL * 60 * 30);
            EXPECT_TRUE(battle.HasEnded()) << levels[i] << " seed " << seed;
            EXPECT_FALSE(battle.Result().Victory) << levels[i] << " seed " << seed;
        }
    }
}

// The whole curve, one seed per test so that the seeds run side by side.
class CampaignClimbTest : public CampaignRunnerTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(CampaignClimbTest, TheBotClearsTheCampaignInOrderAndRanksInEveryTrial) {
    CampaignOptions options;
    options.Seed = GetParam();
    CampaignRunner runner(Catalogs, options);
    const int32_t startingOrbs = runner.Progress().Orbs();
    const auto reports = runner.Run();
    ExpectConsistent(runner, reports, startingOrbs, options.MaxAttempts);
    ASSERT_EQ(reports.size(), runner.CampaignLevels().size()) << "stopped at " << reports.back().Level;
    EXPECT_TRUE(reports.back().Victory);

    for (const TrialReport& trial : runner.PlayTrials()) {
        EXPECT_GE(trial.Rank, static_cast<int32_t>(RankType::R2_Adept))
            << trial.Level << " reached wave " << trial.WaveReached << " in " << trial.Attempts << " attempts";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CampaignClimbTest, ::testing::Values(int64_t{1}, int64_t{2}, int64_t{3}));

// A new player at a human pace: a quarter second to react, 1.7 strokes a second, flicks
// at a hand's speed and a few pixels off, each gesture only once its guide card was shown.
class HumanClimbTest : public CampaignRunnerTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(HumanClimbTest, TheFirstTwoLandsFallAtOnceAndTheCampaignInThreeTriesALand) {
    CampaignOptions options;
    options.Seed = GetParam();
    options.Human = true;
    CampaignRunner runner(Catalogs, options);
    const int32_t startingOrbs = runner.Progress().Orbs();
    const auto reports = runner.Run();
    ExpectConsistent(runner, reports, startingOrbs, options.MaxAttempts);
    ASSERT_GE(reports.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(reports[i].Victory) << reports[i].Level;
        EXPECT_EQ(reports[i].Attempts, 1) << reports[i].Level;
    }
    ASSERT_EQ(reports.size(), runner.CampaignLevels().size()) << "stopped at " << reports.back().Level;
    EXPECT_TRUE(reports.back().Victory);
    bool bought = false;
    for (const auto& r : reports) bought = bought || !r.Upgrades.empty();
    EXPECT_TRUE(bought);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HumanClimbTest, ::testing::Values(int64_t{1}, int64_t{2}, int64_t{3}));

}  // namespace
}  // namespace gv::test
