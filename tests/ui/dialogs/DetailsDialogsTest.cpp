/*
 * Tests the cards a player sees before a battle: the one for a map level, with its unlock prompt,
 * and the one for a trial. Each fixture prepares the profile, level data or leaderboard first,
 * because the cards are checked against that state after opening. Button clicks are then followed
 * through the dialog stack, the orb balance and the router's pending battle request. A separate
 * test covers the trial card's static tables without opening a dialog. Several cases take away a
 * service or pass a foreign payload to pin down the fallbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "core/GameConstants.h"
#include "core/ILeaderboardService.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelEntry.h"
#include "data/SpriteRegistrySO.h"
#include "ui/DialogPayloads.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/ChallengeDetailsDialogView.h"
#include "ui/dialogs/LocationDetailsDialogView.h"
#include "ui/dialogs/LockedLevelDialogView.h"

namespace gv {
namespace {

using test::DialogTest;
using CD = ChallengeDetailsDialogView;

class LocationDetailsTest : public DialogTest {
protected:
    // Hands out the shared database entry itself, so a price written through it is what the card
    // sees when it opens later.
    std::shared_ptr<LevelEntry> Level(const std::string& id) { return ServiceLocator::Get<LevelDatabaseSO>().Get(id); }
    // Searches the whole stack rather than just the top, because the unlock prompt may lie above
    // the card. Returns null when no such card is open.
    LocationDetailsDialogView* Card() {
        for (BaseDialogView* v : stack->OpenDialogs())
            if (auto* card = dynamic_cast<LocationDetailsDialogView*>(v)) return card;
        return nullptr;
    }
    // Writes straight into the profile. Each mode has its own list, so finishing a level in one
    // leaves its reward open in the other.
    void Complete(const std::string& id, GameMode mode) {
        auto& list = mode == GameMode::Normal ? progress->Profile().completedLevelsNormal
                                              : progress->Profile().completedLevelsElemental;
        list.push_back(id);
    }
};

TEST_F(LocationDetailsTest, TheCardShowsTheLevelsContractAndTheRewardOnlyUntilItIsDoneInThatMode) {
    // Must come before the card opens. Only normal mode is marked, so the same level can be shown
    // below with its reward gone and with its reward intact.
    Complete("a_2", GameMode::Normal);
    auto* card = Open<LocationDetailsDialogView>(DialogId::LocationDetails, LocationDetailsPayload{"a_2", GameMode::Normal});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contractHeaderText->text, "Mission");
    EXPECT_EQ(card->contractHeaderText->color, GameConstants::ColorGold);
    // Compared with the resolved text rather than a literal, so renaming the level does not break
    // the test.
    EXPECT_EQ(card->levelNameText->text, BaseDialogView::ResolveLocalized("", "lvl_a_2_name"));
    EXPECT_EQ(card->levelNameText->color, GameConstants::ColorNavy);
    EXPECT_EQ(card->wavesText->text, "Waves");
    EXPECT_EQ(card->wavesValueText->text, "9");
    EXPECT_EQ(card->complexityValueText->text, "120%");
    EXPECT_EQ(card->rewardValueText->text, "0");  // already done in normal mode
    EXPECT_EQ(card->missionTypeBadgeText->text, "Defend the towers");
    EXPECT_EQ(card->missionTypeBadgeText->color, UiVisualGuard::PaletteWarmGold);
    EXPECT_EQ(card->modeNameText->text, "Normal");
    // The emblem's size depends on the mode: 72 for normal here, 80 for elemental below.
    EXPECT_EQ(engine::RectTransform::Of(card->modeEmblemImage->GetGameObject())->sizeDelta(), (engine::Vec2{72.f, 72.f}));
    EXPECT_EQ(Label(card->btnFight.Get()), "Fight");
    EXPECT_TRUE(card->btnFight->CtaBreathingEnabled());
    ASSERT_NE(card->waxSealImage.Get(), nullptr);
    EXPECT_EQ(card->waxSealImage->GetGameObject()->Name(), "ContractWaxSeal");
    EXPECT_EQ(stack->StackDepth(), 1);  // no price: no unlock prompt

    card = Open<LocationDetailsDialogView>(DialogId::LocationDetails, LocationDetailsPayload{"a_2", GameMode::Elemental});
    // The expected number is read from the level, so it follows a change in the game's data.
    EXPECT_EQ(card->rewardValueText->text, std::to_string(Level("a_2")->orbReward));
    EXPECT_EQ(card->modeNameText->text, "Elemental");
    EXPECT_EQ(engine::RectTransform::Of(card->modeEmblemImage->GetGameObject())->sizeDelta(), (engine::Vec2{80.f, 80.f}));
}

TEST_F(LocationDetailsTest, APortalsLevelShowsDashesForWavesAndThePortalsBadge) {
    auto* card = Open<LocationDetailsDialogView>(DialogId::LocationDetails, LocationDetailsPayload{"h_3", GameMode::Normal});
    // A level won by destroying portals has no wave count to show, so a dash takes its place.
    EXPECT_EQ(card->wavesValueText->text, "—");
    EXPECT_EQ(card->missionTypeBadgeText->text, "Destroy the portals");
    EXPECT_EQ(card->missionTypeBadgeText->color, UiVisualGuard::PaletteSpirit);
    // A foreign payload shows the first level in normal mode.
    card = Open<LocationDetailsDialogView>(DialogId::LocationDetails, ChallengeDetailsPayload{"ch_i_1"});
    EXPECT_EQ(card->LevelId(), "h_1");
    EXPECT_EQ(card->Mode(), GameMode::Normal);
    EXPECT_EQ(card->wavesValueText->text, "5");
}

TEST_F(LocationDetailsTest, FightClosesEveryDialogAndStartsTheBattleInThePayloadsMode) {
    // A second dialog is opened first so that Fight is shown to empty the stack rather than close
    // just its own card.
    stack->OpenDialog(DialogId::Credits);
    auto* card = Open<LocationDetailsDialogView>(DialogId::LocationDetails, LocationDetailsPayload{"a_1", GameMode::Elemental});
    Click(card->btnFight.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
    ASSERT_TRUE(router->HasPendingBattleRequest());
    EXPECT_EQ(router->PendingBattleRequest().LevelId, "a_1");
    // The mode comes from the payload and has to survive the closing of the card that carried it.
    EXPECT_EQ(router->PendingBattleRequest().GameMode, GameMode::Elemental);
    // Fight starts the level afresh instead of resuming a saved battle.
    EXPECT_FALSE(router->PendingBattleRequest().ResumeFromSnapshot);
}

TEST_F(LocationDetailsTest, AnUnpaidLevelStacksThePromptAndFightAsksAgainAfterTheBackKey) {
    // The price has to be set before the card opens, since opening is what raises the prompt.
    Level("a_3")->orbPrice = 25;
    // Adds the difference, so the balance is exactly 40 whatever the profile started with.
    progress->AddOrbs(40 - progress->Orbs());
    stack->OpenDialog(DialogId::LocationDetails, LocationDetailsPayload{"a_3", GameMode::Normal});
    // The prompt is on top by now, so the card has to be looked up further down the stack.
    auto* card = Card();
    ASSERT_NE(card, nullptr);
    auto* locked = Top<LockedLevelDialogView>();
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->OrbPrice(), 25);
    EXPECT_EQ(stack->StackDepth(), 2);
    EXPECT_FLOAT_EQ(DimAlpha(locked), 0.85f);
    // The back key closes only the prompt: the card is left with its Fight button.
    PressBack();
    EXPECT_EQ(Top<LocationDetailsDialogView>(), card);
    Click(card->btnFight.Get());
    // Dismissing the prompt has not paid for the level: Fight brings the prompt back instead of
    // queuing a battle, and the balance stays at 40.
    EXPECT_FALSE(router->HasPendingBattleRequest());
    // The same view object is shown again, which is why the pointer taken earlier can still be
    // used for the click on Unlock.
    ASSERT_EQ(Top<LockedLevelDialogView>(), locked);
    EXPECT_EQ(progress->Orbs(), 40);
    // Paying returns to the card, whose Fight now starts the level.
    Click(locked->btnUnlock.Get());
    EXPECT_EQ(Top<LocationDetailsDialogView>(), card);
    // 40 - 25 = 15: the price is taken once, although the prompt was shown twice.
    EXPECT_EQ(progress->Orbs(), 15);
    Click(card->btnFight.Get());
    ASSERT_TRUE(router->HasPendingBattleRequest());
    EXPECT_EQ(router->PendingBattleRequest().LevelId, "a_3");
}

TEST_F(LocationDetailsTest, TheUnlockPromptsBackClosesTheCardToo) {
    Level("a_3")->orbPrice = 25;
    Open<LocationDetailsDialogView>(DialogId::LocationDetails, LocationDetailsPayload{"a_3", GameMode::Normal});
    // The prompt's own Back button gives up on the level and empties the stack, unlike the back
    // key, which returns to the card.
    Click(Top<LockedLevelDialogView>()->btnBack.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
    EXPECT_FALSE(router->HasPendingBattleRequest());
}

TEST(ChallengeDetailsRulesTest, PrefixTitleMedalAndBonusTables) {
    // Two different fallbacks: an empty id counts as fire, while an id that is not a trial, such
    // as "h_1", counts as "u".
    EXPECT_EQ(CD::ResolveChallengeSchoolPrefix(""), "f");
    EXPECT_EQ(CD::ResolveChallengeSchoolPrefix("ch_f_2"), "f");
    EXPECT_EQ(CD::ResolveChallengeSchoolPrefix("ch_i_1"), "i");
    EXPECT_EQ(CD::ResolveChallengeSchoolPrefix("ch_d_2"), "d");
    EXPECT_EQ(CD::ResolveChallengeSchoolPrefix("ch_u"), "u");
    EXPECT_EQ(CD::ResolveChallengeSchoolPrefix("h_1"), "u");
    EXPECT_EQ(CD::SchoolAccent("u"), UiVisualGuard::PaletteWarmGold);
    EXPECT_EQ(CD::ResolveChallengeTitleKey("ch_i_2", nullptr), "S_ice_adv");
    EXPECT_EQ(CD::ResolveChallengeTitleKey("ch_u", nullptr), "S_ultimate");
    // With no database and no known trial name the id itself is returned, so the title is never
    // empty.
    EXPECT_EQ(CD::ResolveChallengeTitleKey("odd_one", nullptr), "odd_one");
    // A local database passed by pointer: the lookup takes it as an argument, so no service has to
    // be registered.
    LevelDatabaseSO levels;
    auto entry = std::make_shared<LevelEntry>();
    entry->levelId = "a_1";
    entry->nameKey = "lvl_a_1_name";
    levels.levels.push_back(entry);
    EXPECT_EQ(CD::ResolveChallengeTitleKey("a_1", &levels), "lvl_a_1_name");
    // Positions count from 1, hence the p - 1 into the table. First place gets the highest tier,
    // and places two and three share one.
    const int tiers[] = {4, 3, 3, 2, 2};
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(CD::MedalTierForPosition(p), tiers[p - 1]);
    const int bonus[] = {3, 5, 8, 10};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(CD::RankBonusPercent(r), bonus[r - 1]);
    // The first argument is a ladder index from 0, the second the number of ranks earned. With 2
    // earned, index 1 is earned, index 2 is the next goal and index 3 is locked.
    EXPECT_EQ(CD::NodeStateFor(1, 2), CD::NodeState::Earned);
    EXPECT_EQ(CD::NodeStateFor(2, 2), CD::NodeState::Next);
    EXPECT_EQ(CD::NodeStateFor(3, 2), CD::NodeState::Locked);
    EXPECT_EQ(CD::NodeStateFor(3, 4), CD::NodeState::Earned);
}

class ChallengeDetailsTest : public DialogTest {
protected:
    ILeaderboardService& Board() { return ServiceLocator::Get<ILeaderboardService>(); }
    // Submits a score as a finished trial would. The service reports the record flag and the
    // former rank through the last two arguments, which are not needed here.
    void Reach(const std::string& id, int wave) {
        bool best = false;
        RankType previous = RankType::RNO;
        Board().SubmitScore(id, wave, best, previous);
    }
};

TEST_F(ChallengeDetailsTest, TheCardShowsTitleBestWaveLadderAndLeaderboard) {
    Reach("ch_i_1", 22);
    // The rank is used as a count of earned ranks: the ladder nodes below it are the lit ones.
    // Asking the service keeps the test free of the wave thresholds.
    const int earned = static_cast<int>(Board().GetRank("ch_i_1"));
    auto* card = Open<CD>(DialogId::ChallengeDetails, ChallengeDetailsPayload{"ch_i_1"});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->challengeTitleText->text, "Trial of Frost");
    EXPECT_EQ(card->challengeTitleText->color, GameConstants::ColorNavy);
    EXPECT_EQ(card->yourScoreText->text, "Your best wave: 22");
    for (int i = 0; i < CD::RankCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(card->LadderWave(i), nullptr);
        EXPECT_EQ(card->LadderWave(i)->text, "W" + std::to_string(CD::RankWaves[i]));
        // The loop counts nodes from 0 while RankBonusPercent counts ranks from 1, hence the i +
        // 1.
        EXPECT_EQ(card->LadderBonus(i)->text, "+" + std::to_string(CD::RankBonusPercent(i + 1)) + "%");
        const bool lit = i < earned;
        // Comparing the match with lit checks both directions: an earned node must have the colour
        // and an unearned one must not.
        EXPECT_EQ(card->LadderWave(i)->color == UiVisualGuard::PaletteWarmGold, lit);
        EXPECT_EQ(card->LadderBonus(i)->color == engine::Color(0.28f, 0.92f, 0.56f, 1.f), lit);
        EXPECT_NE(card->LadderBadge(i)->sprite, nullptr);
    }
    const auto rows = Board().GetTopEntries("ch_i_1");
    ASSERT_FALSE(rows.empty());
    int localRows = 0;
    for (size_t k = 0; k < card->rowSlots.size(); ++k) {
        const LeaderboardRowSlot& slot = card->rowSlots[k];
        // Slots are fixed widgets in the card, so those beyond the last entry have to be hidden.
        // The continue below then keeps rows[k] within range.
        ASSERT_EQ(slot.rowRoot->ActiveSelf(), k < rows.size()) << k;
        if (k >= rows.size()) continue;
        EXPECT_EQ(slot.rankNumberText->text, std::to_string(k + 1) + ".");
        EXPECT_EQ(slot.playerNameText->text, rows[k].PlayerName);
        EXPECT_EQ(slot.waveScoreText->text, std::to_string(rows[k].WaveScore));
        // A long player name is cut with dots instead of running into the score beside it.
        EXPECT_EQ(slot.playerNameText->overflow, engine::TextOverflow::Ellipsis);
        const engine::Color expected = rows[k].IsLocalPlayer ? GameConstants::ColorWhite : GameConstants::ColorGold;
        EXPECT_EQ(slot.playerNameText->color, expected);
        localRows += rows[k].IsLocalPlayer ? 1 : 0;
    }
    // The local player must appear once among the visible rows, which also proves that the white
    // branch above was exercised.
    EXPECT_EQ(localRows, 1);
}

TEST_F(ChallengeDetailsTest, WithoutBadgeArtTheLadderFallsBackToDiscsInTheSchoolAccent) {
    // Removed before the card opens, so that no badge art can be found when the ladder is filled.
    ServiceLocator::Unregister<SpriteRegistrySO>();
    Reach("ch_d_1", 22);
    auto* card = Open<CD>(DialogId::ChallengeDetails, ChallengeDetailsPayload{"ch_d_1"});
    const int earned = static_cast<int>(Board().GetRank("ch_d_1"));
    // The score has to earn some ranks but not all: badge 0 is then a lit one, and badge number
    // earned exists and is the first unlit one.
    ASSERT_GT(earned, 0);
    ASSERT_LT(earned, 4);
    EXPECT_EQ(card->LadderBadge(0)->sprite, SpellCooldownDisplayView::GetOrCreateSolidDiscSprite());
    // An earned disc takes the accent of the trial's school; an unearned one is a dim grey
    // whatever the school.
    EXPECT_EQ(card->LadderBadge(0)->color, UiVisualGuard::PaletteSpirit);
    EXPECT_EQ(card->LadderBadge(earned)->color, engine::Color(0.28f, 0.3f, 0.38f, 0.85f));
}

TEST_F(ChallengeDetailsTest, WithoutTheServiceEveryRowHidesAndFightAlwaysStartsInNormalMode) {
    ServiceLocator::Unregister<ILeaderboardService>();
    // Two fallbacks at once: an int is no trial payload, so the card shows ch_f_1, and with no
    // leaderboard the best wave reads 0.
    auto* card = Open<CD>(DialogId::ChallengeDetails, std::any(42));
    EXPECT_EQ(card->ChallengeId(), "ch_f_1");
    EXPECT_EQ(card->yourScoreText->text, "Your best wave: 0");
    for (const LeaderboardRowSlot& slot : card->rowSlots) EXPECT_FALSE(slot.rowRoot->ActiveSelf());
    EXPECT_EQ(card->LadderWave(0)->color, engine::Color(0.76f, 0.78f, 0.86f, 0.85f));
    // Elemental is made the active mode so that a Fight button which followed it would be caught;
    // the request must still say normal.
    progress->SetActiveGameMode(GameMode::Elemental);
    Click(card->btnFight.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
    ASSERT_TRUE(router->HasPendingBattleRequest());
    EXPECT_EQ(router->PendingBattleRequest().LevelId, "ch_f_1");
    EXPECT_EQ(router->PendingBattleRequest().GameMode, GameMode::Normal);
}

}  // namespace
}  // namespace gv
