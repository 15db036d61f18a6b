/*
 * Checks the screen metrics that GameConfig derives from width, height and density, the limits on
 * battle speed and the debug switches, then the rank and language lookups and the level tables.
 * GameConfig holds its values in static state, so the tests that write to it share a fixture that
 * resets it after each one. The lookup and table tests change nothing and need no fixture.
 */
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "core/GameConstants.h"
#include "core/GameEnumExtensions.h"

namespace gv {
namespace {

class GameConfigTest : public ::testing::Test {
protected:
    // Runs even when an expectation failed, so a screen size set by one test cannot leak into the
    // next.
    void TearDown() override { GameConfig::ResetForTests(); }
};

TEST_F(GameConfigTest, InitReplacesNonPositiveValuesWithTheReferenceView) {
    GameConfig::Init(0.f, -5.f, 0.f);
    EXPECT_FLOAT_EQ(GameConfig::ViewWidth(), 480.f);
    EXPECT_FLOAT_EQ(GameConfig::ViewHeight(), 800.f);
    // Zero and negative input are both replaced. The derived values follow from the replacements:
    // 480 / 800 = 0.6 and (480 + 800) / 2 = 640.
    EXPECT_FLOAT_EQ(GameConfig::Density(), 1.5f);
    EXPECT_FLOAT_EQ(GameConfig::ViewRatio(), 0.6f);
    EXPECT_FLOAT_EQ(GameConfig::ViewMidSize(), 640.f);
    EXPECT_NEAR(GameConfig::Deceleration(), 1389.916f, 1e-3f);
}

TEST_F(GameConfigTest, InitDerivesMetricsFromALargerScreen) {
    GameConfig::Init(1080.f, 1920.f, 3.f);
    EXPECT_FLOAT_EQ(GameConfig::Msm(), 3.f);
    EXPECT_FLOAT_EQ(GameConfig::ViewRatio(), 0.5625f);
    EXPECT_FLOAT_EQ(GameConfig::ViewMidSize(), 1500.f);
    // Density 3 is twice the reference 1.5 and the deceleration doubles with it. The tolerance
    // doubles too, since the literal is rounded to three decimals.
    EXPECT_NEAR(GameConfig::Deceleration(), 2.f * 1389.916f, 2e-3f);
    EXPECT_FLOAT_EQ(GameConfig::DpToPx(10.f), 30.f);
    EXPECT_FLOAT_EQ(GameConfig::PxToDp(30.f), 10.f);
    // Normalized values scale with the axis they belong to: 0.5 * 1080 = 540 across, and 960 /
    // 1920 = 0.5 down.
    EXPECT_FLOAT_EQ(GameConfig::NormToPxX(0.5f), 540.f);
    EXPECT_FLOAT_EQ(GameConfig::PxToNormY(960.f), 0.5f);
}

TEST_F(GameConfigTest, BattleSpeedIsAlwaysOneOrTwo) {
    // Anything below 2 is stored as 1 and anything from 2 up as 2, so -7 gives 1 and 100 gives 2.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {-7, 1}, {2, 2}, {3, 2}, {100, 2}};
    for (auto [given, stored] : cases) {
        GameConfig::SetBattleSpeedMultiplier(given);
        EXPECT_EQ(GameConfig::BattleSpeedMultiplier(), stored) << given;
    }
}

TEST_F(GameConfigTest, DebugFlagsResetAllTurnsEverySwitchOff) {
    // The switches are turned on first; otherwise the checks below could pass without ResetAll
    // doing anything.
    GameConfig::DebugFlags::GodMode = true;
    GameConfig::DebugFlags::UnlimitedMana = true;
    GameConfig::DebugFlags::ShowFps = true;
    GameConfig::DebugFlags::ResetAll();
    EXPECT_FALSE(GameConfig::DebugFlags::GodMode);
    EXPECT_FALSE(GameConfig::DebugFlags::UnlimitedMana);
    EXPECT_FALSE(GameConfig::DebugFlags::ShowFps);
}

TEST(GameEnumExtensionsTest, RankLookups) {
    EXPECT_FLOAT_EQ(GetDamageMultiplier(RankType::RNO), 1.0f);
    // A bare number cast to the enum gets the same neutral factor as RNO.
    EXPECT_FLOAT_EQ(GetDamageMultiplier(static_cast<RankType>(5)), 1.0f);
    EXPECT_FLOAT_EQ(GetDamageMultiplier(RankType::R1_Disciple), 1.03f);
    EXPECT_FLOAT_EQ(GetDamageMultiplier(RankType::R4_Archimage), 1.10f);
    EXPECT_EQ(GetTitleKey(RankType::RNO), "");
    EXPECT_EQ(GetTitleKey(RankType::R3_Wizzard), "r_wizzard");
    EXPECT_EQ(GetBannerIndex(RankType::R2_Adept), 2);
}

TEST(GameEnumExtensionsTest, LocaleCodeFollowsTheSystemLanguageForSystemAndUnknownValues) {
    EXPECT_EQ(ToLocaleCode(LanguageType::System, SystemLanguageKind::French), "fr");
    // Values such as 7 and 42 are treated like System and defer to the system language. If that
    // has no code of its own, as with Chinese or Other, the result is "en". An explicit choice
    // wins over the system, so English on a Russian system stays "en".
    EXPECT_EQ(ToLocaleCode(static_cast<LanguageType>(7), SystemLanguageKind::German), "de");
    EXPECT_EQ(ToLocaleCode(LanguageType::English, SystemLanguageKind::Russian), "en");
    EXPECT_EQ(ToLocaleCode(LanguageType::System, SystemLanguageKind::Chinese), "en");
    EXPECT_EQ(ToLocaleCode(static_cast<LanguageType>(42), SystemLanguageKind::Other), "en");
}

TEST(GameConstantsTest, LevelTablesAndPacks) {
    EXPECT_EQ(GameConstants::AllLevelIds.size(), 26u);
    EXPECT_EQ(GameConstants::AllLevelIds.front(), "h_1");
    EXPECT_EQ(GameConstants::AllLevelIds.back(), "ch_u");
    for (size_t i = 0; i < GameConstants::CampaignLevelIds.size(); ++i)
        EXPECT_EQ(GameConstants::AllLevelIds[i], GameConstants::CampaignLevelIds[i]);
    // The challenge ids follow the campaign ids from index 19, which leaves room for seven among
    // the 26. A change in the number of campaign levels must be carried over to this offset and to
    // the total above.
    for (size_t i = 0; i < GameConstants::ChallengeLevelIds.size(); ++i)
        EXPECT_EQ(GameConstants::AllLevelIds[19 + i], GameConstants::ChallengeLevelIds[i]);
    EXPECT_FLOAT_EQ(GameConstants::FixedTickDt, 1.f / 60.f);
}

}  // namespace
}  // namespace gv
