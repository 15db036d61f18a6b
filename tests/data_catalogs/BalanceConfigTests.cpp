/*
 * Checks that balance values can be read at any time, with or without a loaded catalog. The static
 * readers take a pointer and answer with the built-in defaults when it is null. Loading JSON
 * overrides just the keys it names, and a text that fails puts the whole object back to its
 * defaults.
 */
#include <gtest/gtest.h>

#include "data/BalanceConfigSO.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

TEST(BalanceConfigTest, MissingCatalogReadsAsDefaults) {
    EXPECT_FLOAT_EQ(BalanceConfigSO::AsiaPortalHpOf(nullptr), 150.f);
    EXPECT_EQ(BalanceConfigSO::ChallengeMinWaveForRankOf(nullptr), 10);
    EXPECT_EQ(BalanceConfigSO::DailyBonusOrbsOf(nullptr), 5);
    EXPECT_TRUE(BalanceConfigSO::RuneInkTrailEnabled(nullptr));
    EXPECT_TRUE(BalanceConfigSO::BattleSpeedToggleEnabled(nullptr));

    BalanceConfigSO balance;
    // Zero and negative amounts count as not set, so they read as the default 5; 8 is taken as it
    // is.
    for (int orbs : {0, -3}) {
        balance.standaloneDailyBonusOrbs = orbs;
        EXPECT_EQ(BalanceConfigSO::DailyBonusOrbsOf(&balance), 5) << orbs;
    }
    balance.standaloneDailyBonusOrbs = 8;
    EXPECT_EQ(BalanceConfigSO::DailyBonusOrbsOf(&balance), 8);
    balance.enableBattleSpeedToggle = false;
    EXPECT_FALSE(BalanceConfigSO::BattleSpeedToggleEnabled(&balance));
}

TEST(BalanceConfigTest, OverridesKeepAbsentFieldsAndBadTextRestoresDefaults) {
    BalanceConfigSO balance;
    ASSERT_TRUE(balance.LoadFromJson(R"({"asiaPortalHp": 220, "simpleHpByAct": [1, 2, 3], "enableRuneInkTrail": false})",
                                     "balance"));
    EXPECT_FLOAT_EQ(balance.asiaPortalHp, 220.f);
    EXPECT_FLOAT_EQ(balance.simpleHpByAct[2], 3.f);
    EXPECT_FALSE(balance.enableRuneInkTrail);
    // These two keys are absent from the text and keep their defaults.
    EXPECT_FLOAT_EQ(balance.volcanoPortalHp, 400.f);
    EXPECT_FLOAT_EQ(balance.levelExpGrowthMultiplier, 1.15f);

    test::LogCapture log;
    EXPECT_FALSE(balance.LoadFromJson(R"({"asiaPortalHp": 300, "startingOrbs": "many"})", "balance"));
    EXPECT_EQ(log.Warnings("balance"), 1);
    // Neither the 300 read before the bad value nor the 220 from the earlier load survives, so a
    // failed text is never half applied.
    EXPECT_FLOAT_EQ(balance.asiaPortalHp, 150.f);
    EXPECT_TRUE(balance.enableRuneInkTrail);
}

}  // namespace
}  // namespace gv
