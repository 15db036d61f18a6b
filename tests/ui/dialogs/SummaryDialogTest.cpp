/*
 * Checks the card shown after a level: how its numbers count up, which final values and colours
 * they reach, and where its buttons lead. The counting helpers are tested by themselves first,
 * with plain numbers. The card cases then open the view with a LevelEndRewardsInfo, advance frames
 * and read the texts. Replay and Skills are followed into the router: one leaves a battle request
 * pending, the other has its dialog shown only after the map scene has loaded.
 */
#include <gtest/gtest.h>

#include "../../support/LogCapture.h"
#include "DialogTestSupport.h"
#include "core/GameConstants.h"
#include "core/LevelEndRewardsInfo.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "ui/dialogs/OkDialogView.h"
#include "ui/dialogs/ResultCountUp.h"
#include "ui/dialogs/SummaryDialogView.h"

namespace gv {
namespace {

using Count = ResultCountUp;

// Spent takes a positive amount and adds the minus sign itself, whereas Net follows the sign of
// its value. Zero gets gold instead of the gain or loss colour.
TEST(ResultCountUpTest, NumbersReadWithTheirSignAndColour) {
    EXPECT_EQ(Count::Spent(5).text, "-5");
    EXPECT_EQ(Count::Spent(5).color, Count::SpentOrbsColor);
    EXPECT_EQ(Count::Spent(0).text, "0");
    EXPECT_EQ(Count::Spent(0).color, GameConstants::ColorGold);
    EXPECT_EQ(Count::Gained(10).text, "+10");
    EXPECT_EQ(Count::Gained(10).color, Count::PositiveOrbsColor);
    EXPECT_EQ(Count::Net(25).text, "+25");
    EXPECT_EQ(Count::Net(-7).text, "-7");
    EXPECT_EQ(Count::Net(-7).color, Count::SpentOrbsColor);
    EXPECT_EQ(Count::Net(0).color, GameConstants::ColorGold);
    EXPECT_EQ(Count::Interpolate(5, 0.5f), 2);  // 2.5 rounds to even
    EXPECT_EQ(Count::Interpolate(7, 0.5f), 4);  // 3.5 rounds to even
    // Progress beyond 1 is held at 1; without that, 10 at 2.0 would show 20.
    EXPECT_EQ(Count::Interpolate(10, 2.f), 10);
    EXPECT_FLOAT_EQ(Count::Ease(0.39f), 0.875f);
    EXPECT_FLOAT_EQ(Count::Ease(5.f), 1.f);
    EXPECT_FLOAT_EQ(SummaryDialogView::BannerScale(0.f), 0.94f);
    EXPECT_FLOAT_EQ(SummaryDialogView::BannerScale(0.5f), 1.05f);
    EXPECT_FLOAT_EQ(SummaryDialogView::BannerScale(1.f), 1.f);
    // The bar starts 0.25 below its target, so 0.6 gives 0.35. For 0.1 that would be -0.15, which
    // is held at 0. After a level-up it starts from 0 even for 0.6.
    EXPECT_FLOAT_EQ(SummaryDialogView::ExpBarStart(0.6f, false), 0.35f);
    EXPECT_FLOAT_EQ(SummaryDialogView::ExpBarStart(0.1f, false), 0.f);
    EXPECT_FLOAT_EQ(SummaryDialogView::ExpBarStart(0.6f, true), 0.f);
}

class SummaryDialogTest : public test::DialogTest {
protected:
    // The cases below rely on these numbers: the net is 20 + 10 - 5 = 25 orbs, and the step from
    // hero level 3 to 4 brings up the level-up callout.
    static LevelEndRewardsInfo Victory() {
        LevelEndRewardsInfo info;
        info.levelId = "a_2";
        info.gameMode = GameMode::Elemental;
        info.victory = true;
        info.expGained = 140;
        info.previousHeroLevel = 3;
        info.newHeroLevel = 4;
        info.firstClearOrbs = 20;
        info.droppedOrbs = 10;
        info.stats.monstersKilled = 57;
        info.stats.orbsSpent = 5;
        return info;
    }
};

TEST_F(SummaryDialogTest, AVictoryCountsUpFromZeroAndAPressShowsTheFinalValuesAtOnce) {
    auto* card = Open<SummaryDialogView>(DialogId::Summary, Victory());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->headerTitleText->text, "Victory!");
    EXPECT_EQ(card->headerTitleText->color, GameConstants::ColorWhite);
    EXPECT_EQ(card->monstersKilledValueText->text, "0");
    EXPECT_EQ(card->orbsTotalValueText->text, "0");
    EXPECT_TRUE(card->IsAnimating());
    Frame(3);
    // Part way through, the value must lie strictly between the ends, which shows that the count
    // neither jumps to the end nor stands still.
    const int midway = std::stoi(card->monstersKilledValueText->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 57);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {240.f, 400.f});
    // The injected press is handled when this frame runs, and the whole count must be finished by
    // its end, not just sped up.
    Frame();
    EXPECT_FALSE(card->IsAnimating());
    EXPECT_EQ(card->monstersKilledValueText->text, "57");
    EXPECT_EQ(card->orbsSpentValueText->text, "-5");
    EXPECT_EQ(card->orbsFoundValueText->text, "+10");
    EXPECT_EQ(card->orbsRewardValueText->text, "+20");
    EXPECT_EQ(card->orbsTotalValueText->text, "+25");
    EXPECT_EQ(card->orbsTotalValueText->color, Count::PositiveOrbsColor);
    EXPECT_EQ(card->expValueText->text, "+140");
    // A level-up: the callout, the burst and a bar filled from 0.
    ASSERT_NE(card->levelUpCalloutText.Get(), nullptr);
    EXPECT_TRUE(card->levelUpCalloutText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(card->levelUpCalloutText->text, "LEVEL UP! Lv.4");
    EXPECT_TRUE(card->celebrationBurstImage->GetGameObject()->ActiveSelf());
    // The expected fill comes from progress and not from the payload, which carries only the
    // experience gained and the levels.
    EXPECT_FLOAT_EQ(card->expProgressFillImage->fillAmount, std::clamp(progress->GetExpBarProgress(), 0.f, 1.f));
}

TEST_F(SummaryDialogTest, ADefeatShowsTheLossWithoutCelebrationAndAForeignPayloadShowsZeros) {
    LevelEndRewardsInfo info;
    info.levelId = "h_2";
    // The other fields keep their defaults, so the net is 0 + 0 - 7 = -7 and the card reads as a
    // defeat.
    info.stats.orbsSpent = 7;
    auto* card = Open<SummaryDialogView>(DialogId::Summary, info);
    Frame(60);
    EXPECT_EQ(card->headerTitleText->text, "Defeat");
    EXPECT_EQ(card->orbsSpentValueText->text, "-7");
    EXPECT_EQ(card->orbsFoundValueText->text, "0");
    EXPECT_EQ(card->orbsTotalValueText->text, "-7");
    EXPECT_EQ(card->orbsTotalValueText->color, Count::SpentOrbsColor);
    EXPECT_FALSE(card->celebrationBurstImage->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(card->levelUpCalloutText->GetGameObject()->ActiveSelf());
    // The -7 of the first opening must not linger: a payload of another type is shown as a defeat
    // with nothing won or spent.
    card = Open<SummaryDialogView>(DialogId::Summary, std::string("nonsense"));
    Frame(60);
    EXPECT_EQ(card->headerTitleText->text, "Defeat");
    EXPECT_EQ(card->orbsTotalValueText->text, "0");
}

TEST_F(SummaryDialogTest, ReplayStartsTheSameLevelAndModeAfterClosingEverything) {
    auto* card = Open<SummaryDialogView>(DialogId::Summary, Victory());
    Click(card->btnReplay.Get());
    EXPECT_EQ(stack->StackDepth(), 0);
    ASSERT_TRUE(router->HasPendingBattleRequest());
    EXPECT_EQ(router->PendingBattleRequest().LevelId, "a_2");
    // The mode has to travel with the level id, or the replay could start the same level under
    // different rules.
    EXPECT_EQ(router->PendingBattleRequest().GameMode, GameMode::Elemental);
}

// A level that can no longer make a battle is not replayed: the refusal opens over the
// card, which stays up for the way back to the map.
TEST_F(SummaryDialogTest, ReplayOfALevelTheCheckRefusesKeepsTheCardUnderTheRefusal) {
    AddUnplayableCopyOf("a_2", "zz_bad");
    LevelEndRewardsInfo info = Victory();
    info.levelId = "zz_bad";
    auto* card = Open<SummaryDialogView>(DialogId::Summary, info);
    test::LogCapture log;
    Click(card->btnReplay.Get());
    EXPECT_FALSE(router->HasPendingBattleRequest());
    EXPECT_EQ(log.Warnings("Level 'zz_bad' cannot be played: goalType: "), 1);
    ASSERT_EQ(stack->StackDepth(), 2);
    EXPECT_EQ(stack->OpenDialogs().front(), card);
    EXPECT_NE(Top<OkDialogView>(), nullptr);
}

// Stands in for the skills dialog and counts its shows.
class SkillsStandIn final : public BaseDialogView {
public:
    static inline int shows = 0;

protected:
    void OnShow(const std::any&) override { ++shows; }
};

TEST_F(SummaryDialogTest, SkillsOpensTheSkillsDialogOnTheWorldMapsStackOnceItHasLoaded) {
    SkillsStandIn::shows = 0;
    // Filled in by the scene callback, which captures these locals by reference; the load
    // therefore has to finish inside this test.
    engine::Ref<ModalStackManager> mapStack;
    engine::Ref<SkillsStandIn> skills;
    engine::SceneManager::Register("03_WorldMap", [&](const engine::Scene&) {
        engine::Canvas* c = engine::CreateCanvas("MapCanvas");
        engine::RectTransform* rt = engine::CreateUiObject("MapStack", c->rectTransform());
        rt->Stretch();
        // Stays inactive until the Skills binding is in place, because activation registers the
        // stack and the waiting dialog needs that binding to open.
        rt->GetGameObject()->SetActive(false);
        auto* s = rt->GetGameObject()->AddComponent<ModalStackManager>();
        engine::RectTransform* dialog = engine::CreateUiObject("Skills", rt);
        auto* view = dialog->GetGameObject()->AddComponent<SkillsStandIn>();
        s->dialogBindings.push_back({DialogId::Skills, view, {}});
        mapStack = s;
        skills = view;
        rt->GetGameObject()->SetActive(true);
    });
    // The battle scene's stack knows a skills dialog too: it must not be the one shown.
    engine::RectTransform* battleSkills = engine::CreateUiObject("BattleSkills", engine::RectTransform::Of(stack->GetGameObject()));
    auto* battleView = battleSkills->GetGameObject()->AddComponent<SkillsStandIn>();
    stack->dialogBindings.push_back({DialogId::Skills, battleView, {}});
    auto* card = Open<SummaryDialogView>(DialogId::Summary, Victory());
    Click(card->btnSkills.Get());
    EXPECT_EQ(SkillsStandIn::shows, 0);
    // Bounded, so a load that never ends fails the checks below instead of hanging the test.
    for (int i = 0; i < 30 && router->IsTransitioning(); ++i) Frame();
    ASSERT_NE(mapStack.Get(), nullptr);
    EXPECT_EQ(router->CurrentScreen(), ScreenId::WorldMap);
    EXPECT_EQ(mapStack->TopDialogId(), DialogId::Skills);
    EXPECT_EQ(SkillsStandIn::shows, 1);
}

}  // namespace
}  // namespace gv
