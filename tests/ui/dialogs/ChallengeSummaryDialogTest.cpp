/*
 * Tests the card shown after a trial run, first its static lookup rules and then the live dialog.
 * The fixture builds a run result, opens the card with it as payload, and reads the card's widgets
 * before and after frames are stepped. The cases differ in previous rank, new rank and record
 * flag, which decide the medal, the title and how the aura behaves. The replay tests follow the
 * button through to the router's pending battle request or to the refusal dialog.
 */
#include <gtest/gtest.h>

#include "../../support/LogCapture.h"
#include "DialogTestSupport.h"
#include "core/GameConstants.h"
#include "core/LevelEndRewardsInfo.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/ChallengeSummaryDialogView.h"
#include "ui/dialogs/OkDialogView.h"
#include "ui/dialogs/ResultCountUp.h"

namespace gv {
namespace {

using CS = ChallengeSummaryDialogView;

TEST(ChallengeSummaryRulesTest, RankTitlesElementWordsGreyMedalsAndMedalScale) {
    EXPECT_EQ(CS::ResolveActualRankLocalizationKey(RankType::R2_Adept), "r_adept");
    // No rank gives an empty key, so there is no title to look up.
    EXPECT_EQ(CS::ResolveActualRankLocalizationKey(RankType::RNO), "");
    EXPECT_EQ(CS::ResolveElementWordKey("i"), "ice");
    EXPECT_EQ(CS::ResolveElementWordKey("u"), "all");
    EXPECT_EQ(CS::GrayMedalSpriteName("d"), "rang_death_gray");
    EXPECT_EQ(CS::GrayMedalSpriteName("f"), "rang_fire_gray");
    // Ice uses the short form while death and fire are written out, so these names cannot be built
    // from the element word alone.
    EXPECT_EQ(CS::GrayMedalSpriteName("i"), "rang_i_gray");
    EXPECT_EQ(CS::ResolveSchoolGlowColor("u"), UiVisualGuard::PaletteWarmGold);
    // The medal grows from 0.82, overshoots to 1.09 at 0.65 of the animation, and settles at 1.
    EXPECT_FLOAT_EQ(CS::MedalScale(0.f), 0.82f);
    EXPECT_FLOAT_EQ(CS::MedalScale(0.65f), 1.09f);
    EXPECT_FLOAT_EQ(CS::MedalScale(1.f), 1.f);
}

class ChallengeSummaryTest : public test::DialogTest {
protected:
    // Kills and orbs are the same for each run; the tests below rely on the 3 spent and 6 found
    // showing as "-3" and "+6".
    static LevelEndRewardsInfo Run(const char* id, int wave, RankType previous, RankType now, bool best) {
        LevelEndRewardsInfo info;
        info.levelId = id;
        info.stats.waveNum = wave;
        info.stats.monstersKilled = 80;
        info.stats.orbsSpent = 3;
        info.droppedOrbs = 6;
        info.previousRank = previous;
        info.newRank = now;
        info.isNewHighScore = best;
        return info;
    }
};

TEST_F(ChallengeSummaryTest, AFirstRankShowsTheMedalTitleBonusAndAPulsingAura) {
    // Going from no rank to R2_Adept with a new best wave satisfies both halves of
    // PromotedOrRecord.
    auto* card = Open<CS>(DialogId::ChallengeSummary, Run("ch_i_1", 22, RankType::RNO, RankType::R2_Adept, true));
    ASSERT_NE(card, nullptr);
    // No frame has been stepped since opening, so the wave count still stands at its start.
    EXPECT_EQ(card->waveNumberBannerText->text, "Wave 0");
    EXPECT_TRUE(card->PromotedOrRecord());
    EXPECT_EQ(card->rankTitleText->text, "Adept");
    EXPECT_EQ(card->rankBonusDescText->text, "ice spell damage +5%");
    ASSERT_NE(card->rankMedalImage->sprite, nullptr);
    ASSERT_NE(card->medalAuraGlowImage.Get(), nullptr);
    EXPECT_TRUE(card->medalAuraGlowImage->GetGameObject()->ActiveSelf());
    // The aura is stronger here, 0.34, than the 0.2 of an unchanged rank in the next test.
    EXPECT_FLOAT_EQ(card->medalAuraGlowImage->color.a, 0.34f);
    // A left press cuts the opening animation short: one frame later each checked value is already
    // final, so the test need not wait for the count to reach 22.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {240.f, 400.f});
    Frame();
    EXPECT_FALSE(card->IsAnimating());
    EXPECT_EQ(card->waveNumberBannerText->text, "Wave 22");
    EXPECT_EQ(card->waveNumberBannerText->color, GameConstants::ColorWhite);
    EXPECT_EQ(card->orbsSpentValueText->text, "-3");
    EXPECT_EQ(card->orbsFoundValueText->text, "+6");
    EXPECT_FLOAT_EQ(card->rankMedalImage->GetTransform()->LocalScale().x, 1.f);
    // The aura's pulse is separate from the opening animation and goes on after the skip.
    Frame(10);
    EXPECT_NE(card->medalAuraGlowImage->GetTransform()->LocalScale().x, 1.f);  // pulsing
}

TEST_F(ChallengeSummaryTest, AnUnchangedRankKeepsTheAuraStillAndRankZeroShowsTheGreyMedal) {
    // Same rank before and after and no record: nothing to celebrate, so the aura is shown but
    // must not move.
    auto* card = Open<CS>(DialogId::ChallengeSummary, Run("ch_i_1", 15, RankType::R2_Adept, RankType::R2_Adept, false));
    // Enough frames for the pulse to show itself if it were running, as 10 are in the test above.
    Frame(60);
    EXPECT_FLOAT_EQ(card->medalAuraGlowImage->color.a, 0.2f);
    EXPECT_FLOAT_EQ(card->medalAuraGlowImage->GetTransform()->LocalScale().x, 1.f);
    // The run is a record, yet without a rank the aura and title stay hidden; the missing rank
    // outweighs the record.
    card = Open<CS>(DialogId::ChallengeSummary, Run("ch_d_1", 4, RankType::RNO, RankType::RNO, true));
    EXPECT_NE(card->rankMedalImage->sprite, nullptr);  // the grey "rang_death_gray"
    EXPECT_TRUE(card->rankMedalImage->Enabled());
    EXPECT_FALSE(card->rankTitleText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(card->medalAuraGlowImage->GetGameObject()->ActiveSelf());
    EXPECT_EQ(card->rankBonusDescText->text, "Reach a later wave to earn a rank.");
}

TEST_F(ChallengeSummaryTest, ReplayStartsTheTrialInNormalModeAndChallengesLeavesForTheTrials) {
    auto* card = Open<CS>(DialogId::ChallengeSummary, Run("ch_f_2", 30, RankType::R1_Disciple, RankType::R2_Adept, true));
    Click(card->btnReplay.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
    ASSERT_TRUE(router->HasPendingBattleRequest());
    EXPECT_EQ(router->PendingBattleRequest().LevelId, "ch_f_2");
    // Trials are replayed in normal mode.
    EXPECT_EQ(router->PendingBattleRequest().GameMode, GameMode::Normal);
    // A payload of the wrong type, here an int, must still open a card, with the wave at 0.
    card = Open<CS>(DialogId::ChallengeSummary, 5);
    EXPECT_EQ(card->waveNumberBannerText->text, "Wave 0");
}

// A trial that can no longer make a battle is not replayed: the refusal opens over the
// card, which stays up for the way back to the trials.
TEST_F(ChallengeSummaryTest, ReplayOfATrialTheCheckRefusesKeepsTheCardUnderTheRefusal) {
    AddUnplayableCopyOf("ch_f_2", "ch_zz_bad");
    auto* card =
        Open<CS>(DialogId::ChallengeSummary, Run("ch_zz_bad", 30, RankType::R1_Disciple, RankType::R1_Disciple, false));
    // The capture starts after the card is open and before the click, so the warning counted below
    // belongs to the replay.
    test::LogCapture log;
    Click(card->btnReplay.Get());
    EXPECT_FALSE(router->HasPendingBattleRequest());
    EXPECT_EQ(log.Warnings("Level 'ch_zz_bad' cannot be played: goalType: "), 1);
    // An assert, because the next line reads the front of the list. The front is the lowest dialog
    // and the refusal lies on top of it.
    ASSERT_EQ(stack->StackDepth(), 2);
    EXPECT_EQ(stack->OpenDialogs().front(), card);
    EXPECT_NE(Top<OkDialogView>(), nullptr);
}

}  // namespace
}  // namespace gv
