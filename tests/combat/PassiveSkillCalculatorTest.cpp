/*
 * Pins the numbers the passive calculator hands to combat code: its built-in values when no
 * service is given, and how catalog rows, talent levels, leaderboard ranks and battle modifiers
 * change them. The calculator takes four service pointers, and each test passes null for those it
 * does not need. The fakes belong to the test and are changed between calls, so the getters have
 * to read them anew instead of keeping an earlier result. Battle modifiers are plain public fields
 * that stay set until they are overwritten or reset.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "../support/FakeBattleServices.h"
#include "combat/PassiveSkillCalculator.h"
#include "data/SpellDatabaseSO.h"

namespace gv::test {
namespace {

class PassiveSkillCalculatorTest : public BattleTest {};

TEST_F(PassiveSkillCalculatorTest, FallbacksWithoutAnyService) {
    PassiveSkillCalculator c(nullptr, nullptr, nullptr, nullptr);
    // Without a progress source, fire spell 1 counts as learned at level 1 while ice spell 1 stays
    // at 0, yet the damage getters below still return a value for both schools.
    EXPECT_EQ(c.GetSpellLevel(MagicSchool::Fire, 1), 1);
    EXPECT_EQ(c.GetSpellLevel(MagicSchool::Ice, 1), 0);
    EXPECT_FLOAT_EQ(c.GetFireballDamage(), 5.f);
    EXPECT_FLOAT_EQ(c.GetIceballDamage(), 4.f);
    EXPECT_FLOAT_EQ(c.GetDeathShootDamage(), 4.f);
    EXPECT_FLOAT_EQ(c.GetOrbDamage(), 20.f);
    EXPECT_FLOAT_EQ(c.GetTowerMaxHp(), 30.f);
    EXPECT_FLOAT_EQ(c.GetSlowFactorS(), 1.2f);
    EXPECT_EQ(c.GetSlowDurationTicks(), 360);
    EXPECT_FLOAT_EQ(c.GetBurnTotalDamage(), 35.f);
    // The burn total is spread evenly over 360 ticks, about 0.097 per tick.
    EXPECT_FLOAT_EQ(c.GetBurnDamagePerTick(), 35.f / 360.f);
    EXPECT_EQ(c.GetDeadLandDurationTicks(), 1350);
    // The flag must be set after the first death shot check: it lifts the same getter from 4 to 4
    // x 1.5 = 6.
    c.IsDeadLandActive = true;
    EXPECT_FLOAT_EQ(c.GetDeadLandMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(c.GetDeathShootDamage(), 6.f);
    EXPECT_EQ(c.GetDeathShootLichChancePercent(), 15);
    EXPECT_EQ(c.GetDeathSpiritLichChancePercent(), 80);
    int32_t count = 0;
    // Both out-values start different from the expected result, so the test fails if the call
    // leaves either one unwritten.
    LichTier tier = LichTier::Boss;
    c.GetDeadArmyParams(count, tier);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(tier, LichTier::Normal);
    EXPECT_FLOAT_EQ(c.GetPortalHp(LevelBiomeType::Asia), 150.f);
    EXPECT_FLOAT_EQ(c.GetIceShieldDamageReductionFraction(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetIceShieldRegenPerTick(), 0.005f);
    EXPECT_EQ(c.GetIceTowerLifetimeTicks(), 6000);
    EXPECT_FLOAT_EQ(c.GetLichShotDamage(LichTier::Medium), 3.f * 1.5f);
}

TEST_F(PassiveSkillCalculatorTest, TalentLevelsBeyondTheTableUseItsLastEntry) {
    FakeProgress progress;
    // Level 7 lies past the last table entry, so the lookup is held at the entry for level 3:
    // factor 1.8 and 540 ticks.
    progress.SetLevel(MagicSchool::Passive, 5, 7);  // ice mastery
    PassiveSkillCalculator c(nullptr, &progress, nullptr, nullptr);
    EXPECT_FLOAT_EQ(c.GetSlowFactorS(), 1.8f);
    EXPECT_EQ(c.GetSlowDurationTicks(), 540);
    // Indexed by talent level: 360 ticks plus 60 per level, up to 540 at level 3.
    const int expectedTicks[] = {360, 420, 480, 540};
    for (int level = 0; level < 4; ++level) {
        progress.SetLevel(MagicSchool::Passive, 5, level);
        EXPECT_EQ(c.GetSlowDurationTicks(), expectedTicks[level]) << level;
    }
}

TEST_F(PassiveSkillCalculatorTest, CatalogRowsOverrideTablesUnlessNegative) {
    SpellDatabaseSO db;
    // School 4 holds the talents, 1 is fire and 2 is ice. The -1 and 0 damages show the two sides
    // of the rule: a negative value falls back to the built-in table, while zero is taken as a
    // real value.
    ASSERT_TRUE(db.LoadFromJson(R"({"spells":[
        {"school":4,"spellType":2,"level":1,"damage":-1},
        {"school":4,"spellType":4,"level":1,"damage":0},
        {"school":1,"spellType":13,"level":1,"damage":50,"customData1":0.75},
        {"school":2,"spellType":13,"level":1,"damage":40,"customData1":0.1}
    ]})"));
    FakeProgress progress;
    progress.SetLevel(MagicSchool::Passive, 2, 1);
    progress.SetLevel(MagicSchool::Passive, 4, 1);
    progress.SetLevel(MagicSchool::Fire, 13, 1);
    PassiveSkillCalculator c(&db, &progress, nullptr, nullptr);
    EXPECT_FLOAT_EQ(c.GetFireAndIceMultiplier(), 1.25f);  // row damage -1: table entry 25
    EXPECT_FLOAT_EQ(c.GetGlobalDamageMultiplier(), 1.f);  // row damage 0: value 0
    EXPECT_EQ(c.GetFireRainSpawnDelayTicks(), 4);         // 0.75 x 6 = 4.5, half to even
    // The catalog has an ice row for this spell, but a row alone does not make it learned; the
    // level comes from progress.
    EXPECT_EQ(c.GetSpellLevel(MagicSchool::Ice, 13), 0);
    progress.SetLevel(MagicSchool::Ice, 13, 1);
    EXPECT_FLOAT_EQ(c.GetSoulOfIceDamage(), 40.f);
}

TEST_F(PassiveSkillCalculatorTest, FireRainDelayBelowTwoBecomesOne) {
    SpellDatabaseSO db;
    // 0.1 x 6 = 0.6 ticks, which comes out as 1, so the spawn delay does not drop to zero.
    ASSERT_TRUE(db.LoadFromJson(R"({"spells":[{"school":1,"spellType":13,"level":1,"customData1":0.1}]})"));
    FakeProgress progress;
    progress.SetLevel(MagicSchool::Fire, 13, 1);
    PassiveSkillCalculator c(&db, &progress, nullptr, nullptr);
    EXPECT_EQ(c.GetFireRainSpawnDelayTicks(), 1);
}

TEST_F(PassiveSkillCalculatorTest, RankMultipliers) {
    FakeLeaderboard ranks;
    ranks.Ranks["ch_f_1"] = RankType::R4_Archimage;
    ranks.Ranks["ch_f_2"] = RankType::R1_Disciple;
    ranks.Ranks["ch_u"] = RankType::R2_Adept;
    PassiveSkillCalculator c(nullptr, nullptr, &ranks, nullptr);
    EXPECT_FLOAT_EQ(c.GetSchoolRankMultiplier(MagicSchool::Fire), 1.10f);
    EXPECT_FLOAT_EQ(c.GetSchoolRankMultiplier(MagicSchool::Passive), 1.f);
    EXPECT_FLOAT_EQ(c.GetGlobalDamageMultiplier(), 1.05f);
    // The global and the school factor multiply: 5 x 1.05 x 1.10 = 5.775.
    EXPECT_FLOAT_EQ(c.GetFireballDamage(), 5.f * 1.05f * 1.10f);
    // The ranks stay in the map, but an unavailable leaderboard makes both factors 1 again.
    ranks.Available = false;
    EXPECT_FLOAT_EQ(c.GetFireballDamage(), 5.f);
}

TEST_F(PassiveSkillCalculatorTest, ChallengeDelayAndLichPower) {
    PassiveSkillCalculator c(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(c.ChallengeDelayTicks(), 240.f);
    EXPECT_FLOAT_EQ(c.UpdateChallengeWaveDelay(-5), 240.f);
    EXPECT_FLOAT_EQ(c.UpdateChallengeWaveDelay(0), 240.f);
    // 240 x 0.98^69 is about 59.5, so the floor of 60 applies; wave 68 would still give about
    // 60.7. Zero and negative waves use the full 240.
    EXPECT_FLOAT_EQ(c.UpdateChallengeWaveDelay(69), 60.f);
    EXPECT_NEAR(c.UpdateChallengeWaveDelay(2), 240.f * 0.98f * 0.98f, 1e-3f);
    c.IsLichPowerBuffEnabled = true;
    c.LichPowerChannelFactor = 1.4f;
    EXPECT_FLOAT_EQ(c.GetLichPowerMultiplier(), 1.2f);
    // The reset clears the lich buff and also puts the stored challenge delay back to 240, after
    // the last update had lowered it to about 230.5.
    c.ResetBattleModifiers();
    EXPECT_FLOAT_EQ(c.GetLichPowerMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(c.ChallengeDelayTicks(), 240.f);
}

}  // namespace
}  // namespace gv::test
