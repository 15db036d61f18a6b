// The campaign played by the scripted player with one profile: results go through the
// progress service, orbs are spent on upgrades between attempts, and the run is the
// same for the same seed.
#include <gtest/gtest.h>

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

TEST_F(CampaignRunnerTest, ResultsAreAppliedAndOrbsSpentLikeAPlayerWould) {
    CampaignOptions options;
    options.Seed = 4;
    options.MaxAttempts = 2;
    CampaignRunner runner(Catalogs, options);
    const int32_t startingOrbs = runner.Progress().Orbs();
    std::vector<std::string> heard;
    const auto reports = runner.Run([&](const CampaignLevelReport& r) { heard.push_back(r.Level); });
    ASSERT_FALSE(reports.empty());
    ASSERT_EQ(heard.size(), reports.size());

    int32_t earned = 0, spent = 0;
    bool boughtSomething = false;
    for (size_t i = 0; i < reports.size(); ++i) {
        const CampaignLevelReport& r = reports[i];
        SCOPED_TRACE(r.Level);
        EXPECT_EQ(r.Level, runner.CampaignLevels()[i]);
        EXPECT_GE(r.Attempts, 1);
        EXPECT_LE(r.Attempts, options.MaxAttempts);
        // Every level before the last was won, so the campaign went on in order.
        if (i + 1 < reports.size()) {
            EXPECT_TRUE(r.Victory);
        }
        EXPECT_EQ(runner.Progress().IsLevelCompleted(r.Level, GameMode::Normal), r.Victory);
        EXPECT_GE(r.OrbsEarned, 0);
        earned += r.OrbsEarned;
        spent += r.OrbsSpent;
        boughtSomething = boughtSomething || !r.Upgrades.empty();
    }
    EXPECT_EQ(runner.Progress().Orbs(), startingOrbs + earned - spent);
    EXPECT_TRUE(boughtSomething);
    EXPECT_GT(runner.Progress().GetSpellLevel(MagicSchool::Fire, 1), 1);
    EXPECT_GT(runner.Progress().HeroLevel(), 0);
    // The first levels are within a new player's reach.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_TRUE(reports[0].Victory);
    EXPECT_EQ(reports[0].Attempts, 1);

    CampaignRunner again(Catalogs, options);
    const auto replay = again.Run();
    ASSERT_EQ(replay.size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(replay[i].ToJsonLine(), reports[i].ToJsonLine());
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

}  // namespace
}  // namespace gv::test
