/*
 * Opens the challenges screen and checks what a tap on a card leads to, what each card shows and
 * how the rank summary is worded. Progress is set through the real profile, while ranks, best
 * waves and rows come from a fake leaderboard that a test registers before it opens the scene.
 * Taps are judged by the dialog they open, which a recording dialog notes with its payload. The
 * summary test calls static functions of the screen directly and needs no scene.
 */
#include <map>

#include "ScreenTestSupport.h"
#include "core/GameConstants.h"
#include "core/ILeaderboardService.h"
#include "core/IProgressService.h"
#include "engine/ui/Text.h"
#include "ui/DialogPayloads.h"
#include "ui/screens/ChallengesScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

// Ranks, best waves and rows set by the test.
class FakeLeaderboard final : public ILeaderboardService {
public:
    // The transparent comparator lets the lookups below search with a string_view without building
    // a string first.
    std::map<std::string, RankType, std::less<>> ranks;
    std::map<std::string, int, std::less<>> best;
    std::map<std::string, std::vector<LeaderboardRow>, std::less<>> rows;
    bool IsDataAvailable() const override { return true; }
    // The comma expression clears the new-best flag and then returns no rank. The last out
    // parameter is left as the caller had it.
    RankType SubmitScore(std::string_view, int, bool& isNewBest, RankType&) override { return isNewBest = false, RankType::RNO; }
    // An id the test did not set gives an empty list, just as the rank and best-wave lookups fall
    // back to RNO and 0.
    std::vector<LeaderboardRow> GetTopEntries(std::string_view id) const override {
        auto it = rows.find(id);
        return it != rows.end() ? it->second : std::vector<LeaderboardRow>{};
    }
    RankType GetRank(std::string_view id) const override {
        auto it = ranks.find(id);
        return it != ranks.end() ? it->second : RankType::RNO;
    }
    int GetBestWave(std::string_view id) const override {
        auto it = best.find(id);
        return it != best.end() ? it->second : 0;
    }
    float GetCombinedDamageMultiplier(MagicSchool) const override { return 1.f; }
    float GetIceTowerBonusMultiplier() const override { return 1.f; }
    float GetIceShieldBonusMultiplier() const override { return 1.f; }
};

class ChallengesScreenTest : public test::MapScreensTest {
protected:
    ChallengesScreen* Screen() const { return engine::FindObjectOfType<ChallengesScreen>(); }
    IProgressService& Progress() const { return ServiceLocator::Get<IProgressService>(); }
    // Throws with the id when no card has it, so the test fails by name instead of reading a wrong
    // slot. The reference points into the screen's own list and is good only while that screen
    // lives.
    const ChallengeCardSlot& Slot(const char* id) const {
        for (const auto& s : Screen()->challengeCards)
            if (s.levelId == id) return s;
        throw std::runtime_error(id);
    }
    std::string TapCard(const char* id) {
        test::RecordingDialog::openings.clear();
        Click(std::string("Card_") + id);
        if (test::RecordingDialog::openings.empty()) return "<none>";
        const auto& o = test::RecordingDialog::openings.back();
        // The cast throws if the payload holds another type, so a details dialog opened with the
        // wrong data fails the test too.
        if (o.id == DialogId::ChallengeDetails) return "details:" + std::any_cast<ChallengeDetailsPayload>(o.payload).ChallengeLevelId;
        if (o.id == DialogId::Ok) return std::any_cast<OkDialogPayload>(o.payload).MessageKey;
        return "?";
    }
    void CloseDialogs() {
        Router()->CloseAllDialogs();
        Frame();
    }
    FakeLeaderboard leaderboard;
};

TEST_F(ChallengesScreenTest, PrerequisitesDecideBetweenDetailsAndTheMissingStep) {
    AppBootstrap::EnsureBootstrapped();
    auto& profile = Progress().Profile();
    profile.MarkLevelCompleted("h_1", GameMode::Normal);
    // Two levels done, one short of the three that the cards ask for.
    profile.MarkLevelCompleted("h_2", GameMode::Normal);
    Open("04_Challenges");
    // No ice spell is known here either, yet ch_i_2 complains about the levels: that check comes
    // before the one for spells.
    for (const char* id : {"ch_f_1", "ch_i_2", "ch_u"}) {
        EXPECT_EQ(TapCard(id), "you_have_to_complete_3levels_to_play_ch") << id;
        CloseDialogs();
    }
    profile.MarkLevelCompleted("h_3", GameMode::Normal);
    // One fire spell at level 1 is enough to open both fire cards; ice and death stay locked.
    profile.SetSpellLevel(static_cast<int>(MagicSchool::Fire), static_cast<int>(SpellSlotType::Spell1), 1);
    EXPECT_EQ(TapCard("ch_f_1"), "details:ch_f_1");
    CloseDialogs();
    EXPECT_EQ(TapCard("ch_f_2"), "details:ch_f_2");
    CloseDialogs();
    EXPECT_EQ(TapCard("ch_i_1"), "sorry_need_to_have_at_least_one_spell_ice");
    CloseDialogs();
    EXPECT_EQ(TapCard("ch_d_2"), "sorry_need_to_have_at_least_one_spell_death");
    CloseDialogs();
    // The ultimate card still refuses, since knowing fire alone does not cover all schools.
    EXPECT_EQ(TapCard("ch_u"), "sorry_need_to_have_at_least_one_spell_all");
}

TEST_F(ChallengesScreenTest, CardsShowTheLeaderTheOwnBestAndTheMedal) {
    AppBootstrap::EnsureBootstrapped();
    // Registered before the scene opens, so the cards are filled from the fake when the screen
    // starts.
    ServiceLocator::Register<ILeaderboardService>(&leaderboard);
    // The last field marks the row as the player's own. With the player leading, the score is
    // white and there is no second line.
    leaderboard.rows["ch_f_1"] = {{1, "Me", 30, true}};
    // A name of 25 letters is cut to 19 plus three dots, and the wave number follows uncut.
    leaderboard.rows["ch_i_1"] = {{1, std::string(25, 'R'), 40, false}};
    leaderboard.best["ch_i_1"] = 12;
    leaderboard.ranks["ch_f_1"] = RankType::R3_Wizzard;
    Open("04_Challenges");

    const auto& fire = Slot("ch_f_1");
    EXPECT_TRUE(fire.topScoreText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(fire.topScoreText->text, "Me 30");
    EXPECT_EQ(fire.topScoreText->color, GameConstants::ColorWhite);
    EXPECT_FALSE(fire.playerSubScoreText->GetGameObject()->ActiveSelf());
    // The medal image exists for cards without a rank as well; it is merely disabled, as the ice
    // card shows below.
    ASSERT_NE(Screen()->RankMedal("ch_f_1"), nullptr);
    EXPECT_TRUE(Screen()->RankMedal("ch_f_1")->Enabled());
    EXPECT_NE(Screen()->RankMedal("ch_f_1")->sprite, nullptr);

    const auto& ice = Slot("ch_i_1");
    EXPECT_EQ(ice.topScoreText->text, std::string(19, 'R') + "... 40");
    EXPECT_EQ(ice.topScoreText->color, GameConstants::ColorGold);
    EXPECT_TRUE(ice.playerSubScoreText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ice.playerSubScoreText->text, "You 12");
    EXPECT_EQ(ice.playerSubScoreText->color, ChallengesScreen::SubScoreTealColor);
    EXPECT_FALSE(Screen()->RankMedal("ch_i_1")->Enabled());

    // No row and no best wave: both score lines are hidden.
    const auto& death = Slot("ch_d_1");
    EXPECT_FALSE(death.topScoreText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(death.playerSubScoreText->GetGameObject()->ActiveSelf());

    // A new rank shows on the next rank event.
    leaderboard.ranks["ch_i_1"] = RankType::R1_Disciple;
    // No frame is run after the publish, so the medal must be updated inside the event call
    // itself.
    GameEventBus::Publish(RankUpdatedEvent{});
    EXPECT_TRUE(Screen()->RankMedal("ch_i_1")->Enabled());

    // The layout pairs the cards and widens the ultimate one.
    auto* left = engine::RectTransform::Of(fire.cardButton->GetGameObject());
    auto* ultimate = engine::RectTransform::Of(Slot("ch_u").cardButton->GetGameObject());
    EXPECT_FLOAT_EQ(left->anchoredPosition().x, -136.f);
    EXPECT_FLOAT_EQ(ultimate->sizeDelta().x, 268.f);
    ASSERT_NE(Screen()->TitleLabel("ch_f_1"), nullptr);
    EXPECT_FALSE(Screen()->TitleLabel("ch_f_1")->text.empty());
}

TEST_F(ChallengesScreenTest, RankSummaryNamesTheBestRankPerSchool) {
    leaderboard.ranks["ch_f_1"] = RankType::R1_Disciple;
    // With null as the first argument the lines carry the plain English labels and the enum names
    // of the ranks. A school without a rank shows "--" and +0%.
    EXPECT_EQ(ChallengesScreen::BuildRankSummary(nullptr, &leaderboard),
              "Challenges\n\nFire: R1_Disciple (+3%)\nIce: -- (+0%)\nDeath: -- (+0%)\nAll: -- (+0%)");
    leaderboard.ranks["ch_f_2"] = RankType::R3_Wizzard;
    // The higher of the two cards counts: R1 on the first and R3 on the second give 3.
    EXPECT_EQ(ChallengesScreen::GetBestRank(&leaderboard, "ch_f_1", "ch_f_2"), 3);
    std::string line;
    ChallengesScreen::AppendRankLine(line, nullptr, "fire", 3);
    EXPECT_EQ(line, "Fire: R3_Wizzard (+8%)\n");
    // A missing leaderboard reads the same as one without ranks.
    EXPECT_EQ(ChallengesScreen::BuildRankSummary(nullptr, nullptr),
              "Challenges\n\nFire: -- (+0%)\nIce: -- (+0%)\nDeath: -- (+0%)\nAll: -- (+0%)");
}

}  // namespace
}  // namespace gv
