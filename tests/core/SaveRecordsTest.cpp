/*
 * Checks the rules of the saved profile and settings records: the experience curve, spell levels,
 * completed levels, challenge records and their JSON form. Most tests build a record, change it
 * through its own methods and then read the public fields, since those fields are what gets saved.
 * Several start from damaged values, because a save file can hold numbers that the methods would
 * not have produced. The JSON tests rely on the default member values, which stay in place for
 * absent keys.
 */
#include <gtest/gtest.h>

#include "core/GlobalSettingsData.h"
#include "core/ProfileSaveData.h"

namespace gv {
namespace {

// Each level is 1.15 times as wide as the one before, cut to a whole number: 30, 34 (from 34.5),
// 39 (from 39.1), 44, 50. The thresholds are the running sums, so 30 + 34 = 64 and 64 + 39 = 103.
TEST(ProfileSaveDataTest, ExperienceCurveFollowsSinglePrecisionSteps) {
    struct Step {
        int exp;
        int level;
        // A total counted from zero, while levelExpDiff is the width of the current level alone.
        int nextLevelExp;
        int levelExpDiff;
    };
    // Thresholds 30, 64, 103, 147, 197, 254, 319, 393 from a new profile.
    const std::vector<Step> steps = {{29, 0, 30, 30},   {30, 1, 64, 34},   {64, 2, 103, 39}, {102, 2, 103, 39},
                                     {147, 4, 197, 50}, {319, 7, 393, 74}, {393, 8, 478, 85}};
    for (const auto& s : steps) {
        // AddExp adds to what is there, so each row needs a new profile.
        ProfileSaveData p = ProfileSaveData::CreateNewDefault();
        const int gained = p.AddExp(s.exp);
        EXPECT_EQ(gained, s.level) << s.exp;
        EXPECT_EQ(p.heroLevel, s.level) << s.exp;
        EXPECT_EQ(p.nextLevelExp, s.nextLevelExp) << s.exp;
        EXPECT_EQ(p.levelExpDiff, s.levelExpDiff) << s.exp;
    }
    ProfileSaveData p = ProfileSaveData::CreateNewDefault();
    EXPECT_EQ(p.AddExp(30), 1);
    EXPECT_FLOAT_EQ(p.GetExpBarProgress(), 0.0f);
    EXPECT_EQ(p.AddExp(17), 0);
    // The bar measures progress inside the level: 47 in total is 17 past the threshold of 30, out
    // of a width of 34.
    EXPECT_FLOAT_EQ(p.GetExpBarProgress(), 17.0f / 34.0f);
    EXPECT_EQ(p.AddExp(0), 0);
    EXPECT_EQ(p.AddExp(-5), 0);
    // Zero and negative grants change nothing, so the total stays 30 + 17.
    EXPECT_EQ(p.currentExp, 47);
}

TEST(ProfileSaveDataTest, DamagedCurveValuesAreRepairedAndNeverOverflowOrHang) {
    ProfileSaveData p;
    p.levelExpDiff = 0;
    p.nextLevelExp = -4;
    // The unusable curve is put back to its first step of 30 before the grant counts, which is why
    // the next threshold is 64 as for a new profile.
    EXPECT_EQ(p.AddExp(30), 1);
    EXPECT_EQ(p.nextLevelExp, 64);

    // A tiny step never grows (1 x 1.15 truncates to 1); the grant still ends.
    ProfileSaveData tiny;
    tiny.levelExpDiff = 1;
    tiny.nextLevelExp = 1;
    // At one point per level this grant would take about two billion level steps. The total must
    // still be exact, but the level is only required to be above zero.
    tiny.AddExp(2000000000);
    EXPECT_EQ(tiny.currentExp, 2000000000);
    EXPECT_GT(tiny.heroLevel, 0);

    ProfileSaveData huge = ProfileSaveData::CreateNewDefault();
    huge.currentExp = 2147483000;
    huge.AddExp(2147483000);
    // The true sum of 4294966000 does not fit in 32 bits, so the total stops at the largest int
    // instead of turning negative.
    EXPECT_EQ(huge.currentExp, 2147483647);
    EXPECT_GE(huge.nextLevelExp, huge.currentExp);

    ProfileSaveData empty;
    empty.levelExpDiff = 0;
    // A width of zero must not be used as a divisor; the bar reads as empty.
    EXPECT_FLOAT_EQ(empty.GetExpBarProgress(), 0.0f);
}

TEST(ProfileSaveDataTest, SpellLevelsAndCompletions) {
    ProfileSaveData p = ProfileSaveData::CreateNewDefault();
    // A new profile already knows this one spell, which is why the list has two rows after the
    // passive spell is added.
    EXPECT_EQ(p.GetSpellLevel(MagicSchool::Fire, 1), 1);
    EXPECT_EQ(p.GetSpellLevel(1, 1), 1);
    EXPECT_EQ(p.GetSpellLevel(MagicSchool::Ice, 1), 0);
    p.SetSpellLevel(4, 1, 1);
    // Setting the same school and type again updates the row in place.
    p.SetSpellLevel(4, 1, 2);
    EXPECT_EQ(p.GetSpellLevel(MagicSchool::Passive, 1), 2);
    EXPECT_EQ(p.spellLevels.size(), 2u);
    p.spellLevels.push_back({2, 2, 9});
    p.spellLevels.push_back({2, 2, 4});  // duplicates from a damaged file: first one counts
    EXPECT_EQ(p.GetSpellLevel(2, 2), 9);

    EXPECT_TRUE(p.MarkLevelCompleted("h_1", GameMode::Normal));
    // The result tells whether the completion is new, so a repeated or empty id gives false.
    EXPECT_FALSE(p.MarkLevelCompleted("h_1", GameMode::Normal));
    EXPECT_FALSE(p.MarkLevelCompleted("", GameMode::Normal));
    EXPECT_TRUE(p.IsLevelCompleted("h_1", GameMode::Normal));
    // A completion belongs to the pair of level id and game mode.
    EXPECT_FALSE(p.IsLevelCompleted("h_1", GameMode::Elemental));
    EXPECT_TRUE(p.MarkLevelCompleted("h_1", GameMode::Elemental));

    p.MarkHelpTopicShown(3);
    p.MarkHelpTopicShown(3);
    EXPECT_EQ(p.shownHelpTopicIds, std::vector<int32_t>{3});
}

TEST(GlobalSettingsDataTest, ChallengeRecordsKeepTheBestWaveAndTakeTheNewRank) {
    GlobalSettingsData s;
    s.SetChallengeRecord("", 10, 1);
    EXPECT_TRUE(s.challengeBestScores.empty());
    s.SetChallengeRecord("ch_f_1", 30, 2);
    // The two fields follow different rules: the lower wave 12 does not replace 30, but rank 1
    // replaces 2.
    s.SetChallengeRecord("ch_f_1", 12, 1);
    ASSERT_EQ(s.challengeBestScores.size(), 1u);
    EXPECT_EQ(s.GetChallengeRecord("ch_f_1")->bestWave, 30);
    EXPECT_EQ(s.GetChallengeRecord("ch_f_1")->rankType, 1);
    // Ids are compared with case, and an absent record is a null pointer.
    EXPECT_EQ(s.GetChallengeRecord("CH_F_1"), nullptr);
    EXPECT_EQ(s.GetChallengeRecord(""), nullptr);
}

TEST(SaveRecordsJsonTest, MissingKeysKeepNewValuesAndUnknownKeysAreIgnored) {
    ProfileSaveData p;
    ASSERT_TRUE(engine::JsonFromText(R"({"orbs": 12, "bogus": {"x": 1}, "schemaVersion": 4})", p));
    EXPECT_EQ(p.orbs, 12);
    EXPECT_EQ(p.nextLevelExp, 30);
    EXPECT_EQ(p.schemaVersion, 4);

    GlobalSettingsData s;
    ASSERT_TRUE(engine::JsonFromText(R"({"slotSummary": {"isInBattle": true}, "accountSavedAtUtcMs": 1772366400123})", s));
    EXPECT_TRUE(s.slotSummary.isInBattle);
    // This value needs 64 bits; a 32-bit field would lose its upper part.
    EXPECT_EQ(s.accountSavedAtUtcMs, 1772366400123);
    EXPECT_TRUE(s.showAds);
    EXPECT_FLOAT_EQ(s.bgmVolume, 1.0f);

    // Keys are written in declaration order.
    const std::string text = engine::JsonToText(GlobalSettingsData{});
    EXPECT_LT(text.find("\"schemaVersion\""), text.find("\"slotSummary\""));
    EXPECT_LT(text.find("\"pendingPurchasedOrbs\""), text.find("\"accountSavedAtUtcMs\""));
}

}  // namespace
}  // namespace gv
