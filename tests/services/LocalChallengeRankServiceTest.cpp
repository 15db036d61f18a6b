/*
 * Checks how waves become ranks, how the best wave is stored and announced, and how top lists and
 * bonuses follow from the stored records. The rivals come from the tables that a default-built
 * catalog already contains. Records live in a real SaveService on a scratch directory, so tests
 * can plant them directly or read them back through a second service. The rank service takes both
 * by pointer and corrects saved ranks when it is constructed.
 */
#include "services/LocalChallengeRankService.h"

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "services/LocalLeaderboardConfigSO.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

class LocalChallengeRankServiceTest : public ServiceTestBase {
protected:
    ScratchDir Dir;
    FaultyFileSystem Fs;
    // Dir and Fs must stay declared above this member, because its initializer uses both.
    SaveService Save{Dir.Path(), &Fs, Clock()};
    LocalLeaderboardConfigSO Catalog;
};

TEST_F(LocalChallengeRankServiceTest, RankOfAWaveCountsStrictlyBetterRivals) {
    LocalChallengeRankService ranks(&Catalog, &Save);
    // Neighbours such as 9 and 10 or 30 and 31 sit on either side of a threshold. Wave 31 equals a
    // rival's score, and since a tie does not count against the player, it already earns R3.
    const std::vector<std::pair<int, RankType>> table = {
        {0, RankType::RNO},           {9, RankType::RNO},          {10, RankType::R1_Disciple},
        {12, RankType::R2_Adept},     {30, RankType::R2_Adept},    {31, RankType::R3_Wizzard},
        {35, RankType::R3_Wizzard},   {40, RankType::R4_Archimage}, {99, RankType::R4_Archimage}};
    for (const auto& [wave, rank] : table) EXPECT_EQ(ranks.ComputeRankForWave("ch_f_1", wave), rank) << wave;

    // Without tables any wave from 10 up is a disciple.
    LocalChallengeRankService bare(nullptr, nullptr);
    EXPECT_EQ(bare.ComputeRankForWave("ch_f_1", 9), RankType::RNO);
    EXPECT_EQ(bare.ComputeRankForWave("ch_f_1", 60), RankType::R1_Disciple);
    // A level that the catalog does not know falls back to the same rule as a service without
    // tables.
    EXPECT_EQ(ranks.ComputeRankForWave("unknown", 60), RankType::R1_Disciple);
    bool isNewBest = false;
    RankType previous = RankType::R4_Archimage;
    // The rank is still computed without a save service, but nothing is stored, so the best wave
    // stays 0.
    EXPECT_EQ(bare.SubmitScore("ch_f_1", 20, isNewBest, previous), RankType::R1_Disciple);
    EXPECT_EQ(bare.GetBestWave("ch_f_1"), 0);
}

TEST_F(LocalChallengeRankServiceTest, SubmitStoresTheBestAndPublishesOnlyChanges) {
    LocalChallengeRankService ranks(&Catalog, &Save);
    EventRecorder<RankUpdatedEvent> events;
    bool isNewBest = false;
    // Starts at a rank that no submission here produces, so the check for RNO proves that the call
    // wrote it.
    RankType previous = RankType::R4_Archimage;

    EXPECT_EQ(ranks.SubmitScore("ch_f_1", 30, isNewBest, previous), RankType::R2_Adept);
    EXPECT_TRUE(isNewBest);
    EXPECT_EQ(previous, RankType::RNO);
    ASSERT_EQ(events.Events.size(), 1u);
    EXPECT_EQ(events.Events[0].ChallengeLevelId, "ch_f_1");
    EXPECT_EQ(events.Events[0].OldRank, RankType::RNO);
    EXPECT_EQ(events.Events[0].NewRank, RankType::R2_Adept);
    EXPECT_EQ(events.Events[0].BestWave, 30);

    EXPECT_EQ(ranks.SubmitScore("ch_f_1", 31, isNewBest, previous), RankType::R3_Wizzard);
    EXPECT_EQ(events.Events.size(), 2u);

    // Wave 15 alone would be R2. The result stays R3 because the rank belongs to the best wave,
    // 31, and as nothing changed no event is published.
    EXPECT_EQ(ranks.SubmitScore("ch_f_1", 15, isNewBest, previous), RankType::R3_Wizzard);
    EXPECT_FALSE(isNewBest);
    EXPECT_EQ(previous, RankType::R3_Wizzard);
    EXPECT_EQ(events.Events.size(), 2u);
    EXPECT_EQ(ranks.GetBestWave("ch_f_1"), 31);

    // Stored in the settings file.
    SaveService reloaded(Dir.Path(), &Fs, Clock());
    reloaded.LoadAll();
    const auto* record = reloaded.GlobalSettings().GetChallengeRecord("ch_f_1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->bestWave, 31);
    EXPECT_EQ(record->rankType, static_cast<int32_t>(RankType::R3_Wizzard));
}

TEST_F(LocalChallengeRankServiceTest, TopListMergesThePlayerAmongTheRivals) {
    LocalChallengeRankService ranks(&Catalog, &Save);
    auto rows = ranks.GetTopEntries("ch_f_1");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].PlayerName, "Pyromancer Malakor");
    EXPECT_EQ(rows[9].RankPosition, 10);
    // Without a record the player does not appear in the list.
    EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.IsLocalPlayer; }));

    // Two rivals are above 31, and the tie goes to the player, which gives position 3. The list
    // keeps its ten rows, so a rival has to leave at the bottom.
    Save.GlobalSettings().SetChallengeRecord("ch_f_1", 31, 0);  // ties with "Lady Cinder"
    rows = ranks.GetTopEntries("ch_f_1");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2].PlayerName, "You");
    EXPECT_TRUE(rows[2].IsLocalPlayer);
    EXPECT_EQ(rows[2].RankPosition, 3);
    EXPECT_EQ(rows[3].PlayerName, "Lady Cinder");
    EXPECT_EQ(rows[9].PlayerName, "Flarewarden");  // the last rival dropped out

    // Wave 11 is too low for the ten rows of this level, so the player is left out rather than
    // added as an eleventh.
    Save.GlobalSettings().SetChallengeRecord("ch_i_1", 11, 0);
    rows = ranks.GetTopEntries("ch_i_1");
    EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.IsLocalPlayer; }));
    EXPECT_TRUE(ranks.GetTopEntries("nothing").empty());
}

TEST_F(LocalChallengeRankServiceTest, BonusesComeFromTheBestRanks) {
    // The records are planted with rank 0 before the service is built, so the ranks noted beside
    // them have to be worked out from the waves.
    auto& s = Save.GlobalSettings();
    s.SetChallengeRecord("ch_u", 50, 0);     // R4
    s.SetChallengeRecord("ch_f_1", 12, 0);   // R2
    s.SetChallengeRecord("ch_f_2", 10, 0);   // R1
    s.SetChallengeRecord("ch_i_2", 40, 0);   // R3 (45 above)
    LocalChallengeRankService ranks(&Catalog, &Save);
    EXPECT_EQ(ranks.GetBestSchoolRank(MagicSchool::Fire), RankType::R2_Adept);
    EXPECT_EQ(ranks.GetBestSchoolRank(MagicSchool::Passive), RankType::R4_Archimage);
    // The rank from "ch_u" gives 1.10 for every school, and Fire's own R2 multiplies it by 1.05,
    // about 1.155 in total. Death has no record and contributes 1.
    EXPECT_FLOAT_EQ(ranks.GetCombinedDamageMultiplier(MagicSchool::Fire), 1.10f * 1.05f);
    EXPECT_FLOAT_EQ(ranks.GetCombinedDamageMultiplier(MagicSchool::Death), 1.10f * 1.0f);
    EXPECT_FLOAT_EQ(ranks.GetCombinedDamageMultiplier(MagicSchool::None), 1.10f);
    // The Ice rank R3 gives 1.08 by itself; the general 1.10 is not included in this value.
    EXPECT_FLOAT_EQ(ranks.GetIceTowerBonusMultiplier(), 1.08f);
    EXPECT_FLOAT_EQ(ranks.GetIceShieldBonusMultiplier(), 1.08f);
}

TEST_F(LocalChallengeRankServiceTest, SavedRanksAreCorrectedOnCreation) {
    Save.GlobalSettings().SetChallengeRecord("ch_d_1", 40, 1);  // really R4
    // A record without a level id is skipped by the correction and keeps rank 3, although wave 40
    // is planted in it as well. It sits at index 1, behind the record above.
    Save.GlobalSettings().challengeBestScores.push_back({"", 40, 3});
    LocalChallengeRankService ranks(&Catalog, &Save);
    EXPECT_EQ(Save.GlobalSettings().GetChallengeRecord("ch_d_1")->rankType, 4);
    EXPECT_EQ(Save.GlobalSettings().challengeBestScores[1].rankType, 3);
    EXPECT_EQ(ranks.GetRank("ch_d_1"), RankType::R4_Archimage);
}

TEST_F(LocalChallengeRankServiceTest, CatalogIndexFollowsTheList) {
    EXPECT_EQ(Catalog.challenges.size(), 7u);
    // This lookup comes before the additions below, so they test that an existing index is brought
    // up to date.
    EXPECT_EQ(Catalog.Get("ch_u")->titleKey, "S_ch_u");
    EXPECT_EQ(Catalog.Get(""), nullptr);
    Catalog.challenges.push_back({"ch_x", "", "", {{"Only", 5}}});
    ASSERT_NE(Catalog.Get("ch_x"), nullptr);  // reindexed because the count changed
    Catalog.challenges.push_back({"ch_u", "", "later", {}});
    EXPECT_EQ(Catalog.Get("ch_u")->titleKey, "later");  // a later duplicate wins
}

}  // namespace
}  // namespace gv::test
