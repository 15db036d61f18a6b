#include "ScreenTestSupport.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ISaveService.h"
#include "core/LevelEndRewardsInfo.h"
#include "data/BalanceConfigSO.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/screens/CombatScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

class CombatScreenTest : public test::MapScreensTest {
protected:
    void SetUp() override {
        MapScreensTest::SetUp();
        for (DialogId id : {DialogId::Summary, DialogId::ChallengeSummary, DialogId::HelpTopicsList, DialogId::Pause})
            engine::Templates::Register(scenekit::DialogTemplateName(id), [](engine::GameObject& root) {
                root.AddComponent<test::RecordingDialog>();
            });
    }
    CombatScreen* Screen() const { return engine::FindObjectOfType<CombatScreen>(); }
    ModalStackManager* Stack() const { return Screen()->modalStack.Get(); }
    bool CardShown() const { return Screen()->pauseOverlayRoot->ActiveSelf(); }
    void OpenDialog(DialogId id) {
        Stack()->OpenDialog(id);
        Frame();
    }
    bool Back() {
        const bool consumed = AppBootstrap::Instance()->BackKeyInterceptor();
        Frame();
        return consumed;
    }
    bool Menu() {
        const bool consumed = AppBootstrap::Instance()->MenuKeyInterceptor();
        Frame();
        return consumed;
    }
};

TEST_F(CombatScreenTest, BackAndMenuKeysFollowThePauseMatrix) {
    Open("07_Combat");
    ASSERT_NE(Screen(), nullptr);
    std::vector<bool> notified;
    Screen()->OnPauseStateChanged.Subscribe([&](bool p) { notified.push_back(p); });
    EXPECT_FALSE(Screen()->IsPaused());

    // No dialog: back pauses, back again resumes; the card shows exactly while paused by the player.
    EXPECT_TRUE(Back());
    EXPECT_TRUE(Screen()->IsPaused());
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Screen()->btnPausePlay->normalSprite, Screen()->playSprite);
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Screen()->IsPaused());
    EXPECT_EQ(Screen()->btnPausePlay->normalSprite, Screen()->pauseSprite);
    EXPECT_TRUE(Menu());
    EXPECT_TRUE(Screen()->IsPaused());
    EXPECT_TRUE(Menu());
    EXPECT_FALSE(Screen()->IsPaused());
    EXPECT_EQ(notified, (std::vector<bool>{true, false, true, false}));

    // A help topic pauses; back closes it and the battle runs again.
    OpenDialog(DialogId::HelpTopic);
    EXPECT_TRUE(Screen()->IsPaused());
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(Menu());  // nothing with a dialog open
    EXPECT_EQ(Stack()->StackDepth(), 1);
    Click("BtnPausePlay");  // nor the pause button
    EXPECT_FALSE(Screen()->UserPause());
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Stack()->HasOpenDialogs());
    EXPECT_FALSE(Screen()->IsPaused());

    // With the player's pause on, a dialog hides the card and closing it brings it back.
    Click("BtnPausePlay");
    EXPECT_TRUE(CardShown());
    OpenDialog(DialogId::HelpTopic);
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(Back());
    EXPECT_TRUE(CardShown());
    EXPECT_TRUE(Screen()->IsPaused());
    Click("BtnPauseResume");
    EXPECT_FALSE(Screen()->IsPaused());

    // The result dialog cannot be closed with the back key; the key is still consumed.
    OpenDialog(DialogId::Summary);
    EXPECT_TRUE(Back());
    EXPECT_EQ(Stack()->TopDialogId(), DialogId::Summary);
    EXPECT_TRUE(Screen()->IsPaused());
}

TEST_F(CombatScreenTest, APauseDialogGivesWayToTheCardAndHelpKeepsTheBattlePaused) {
    Open("07_Combat");
    OpenDialog(DialogId::Pause);
    Frame();
    EXPECT_FALSE(Stack()->HasOpenDialogs());
    EXPECT_TRUE(Screen()->UserPause());
    EXPECT_TRUE(CardShown());

    Click("BtnPauseHelp");
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(Stack()->TopDialogId(), DialogId::HelpTopicsList);
    EXPECT_FALSE(Screen()->UserPause());
    EXPECT_TRUE(Screen()->IsPaused());
    EXPECT_EQ(Screen()->btnPausePlay->normalSprite, Screen()->pauseSprite);
    Stack()->CloseTopDialog();
    Frame();
    EXPECT_FALSE(Screen()->IsPaused());
}

TEST_F(CombatScreenTest, SpeedToggleFlipsBetweenOneAndTwo) {
    Open("07_Combat");
    std::vector<int> published;
    struct Sink {
        std::vector<int>* out;
        void On(const BattleSpeedChangedEvent& e) { out->push_back(e.Multiplier); }
    } sink{&published};
    GameEventBus::Subscribe(MakeHandler(&sink, &Sink::On));
    TmvButton* speed = Screen()->btnBattleSpeed.Get();
    EXPECT_EQ(speed->Label()->text, "1\u00D7");
    Click("BtnBattleSpeed");
    EXPECT_EQ(GameConfig::BattleSpeedMultiplier(), 2);
    EXPECT_EQ(speed->Label()->text, "2\u00D7");
    Back();  // works while paused too
    Click("BtnBattleSpeed");
    EXPECT_EQ(GameConfig::BattleSpeedMultiplier(), 1);
    EXPECT_EQ(published, (std::vector<int>{2, 1}));
    GameEventBus::Unsubscribe(MakeHandler(&sink, &Sink::On));
}

TEST_F(CombatScreenTest, SpeedButtonHiddenWhenTheBalanceTurnsItOff) {
    AppBootstrap::EnsureBootstrapped();
    ServiceLocator::Get<BalanceConfigSO>().enableBattleSpeedToggle = false;
    Open("07_Combat");
    EXPECT_FALSE(Screen()->btnBattleSpeed->GetGameObject()->ActiveSelf());
}

TEST_F(CombatScreenTest, ABattleEndOpensTheSummaryOfItsKind) {
    Open("07_Combat");
    GameEventBus::Publish(BattleEndedEvent{.LevelId = "h_1", .Mode = GameMode::Normal, .Victory = true,
                                           .MonstersKilled = 12, .TowersLost = 0, .WaveReached = 5});
    Frame();
    const auto* info = LastPayload<LevelEndRewardsInfo>(DialogId::Summary);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->levelId, "h_1");
    EXPECT_TRUE(info->victory);
    EXPECT_TRUE(ServiceLocator::Get<IProgressService>().IsLevelCompleted("h_1", GameMode::Normal));
    Stack()->CloseAllDialogs();
    Frame();

    // A trial id the catalog lacks still counts as a trial.
    GameEventBus::Publish(BattleEndedEvent{.LevelId = "ch_missing", .WaveReached = 3});
    Frame();
    EXPECT_NE(LastPayload<LevelEndRewardsInfo>(DialogId::ChallengeSummary), nullptr);

    EXPECT_TRUE(CombatScreen::IsChallengeLevel(nullptr, "ch_f_1"));
    EXPECT_FALSE(CombatScreen::IsChallengeLevel(nullptr, "x_1"));
    EXPECT_FALSE(CombatScreen::IsChallengeLevel(nullptr, ""));
}

TEST_F(CombatScreenTest, WithoutARouterTheResultIsStillApplied) {
    AppBootstrap::EnsureBootstrapped();
    ServiceLocator::Unregister<IScreenRouter>();
    Open("07_Combat");
    auto& progress = ServiceLocator::Get<IProgressService>();
    const int orbsBefore = progress.Orbs();
    GameEventBus::Publish(BattleEndedEvent{.LevelId = "h_1", .Victory = true, .MonstersKilled = 20, .WaveReached = 5});
    Frame();
    EXPECT_TRUE(progress.IsLevelCompleted("h_1", GameMode::Normal));
    EXPECT_GT(progress.Orbs(), orbsBefore);
    EXPECT_FALSE(ServiceLocator::Get<ISaveService>().HasActiveBattleSnapshot());
    EXPECT_EQ(OpeningCount(DialogId::Summary), 0u);
}

TEST_F(CombatScreenTest, HomeLeavesWithoutAResultAndTheHooksLeaveWithTheScreen) {
    Open("07_Combat");
    AppBootstrap* boot = AppBootstrap::Instance();
    ASSERT_TRUE(boot->BackKeyInterceptor);
    ASSERT_TRUE(boot->CombatPauseHandler);
    Screen()->SetEnabled(false);
    EXPECT_FALSE(boot->BackKeyInterceptor);
    EXPECT_FALSE(boot->MenuKeyInterceptor);
    EXPECT_FALSE(boot->CombatPauseHandler);
    Screen()->SetEnabled(true);
    ASSERT_TRUE(boot->BackKeyInterceptor);
    int exits = 0;
    Screen()->OnExitBattleRequested.Subscribe([&] { ++exits; });
    Back();
    Click("BtnPauseHome");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(boot->MidBattleSnapshotProvider);
    EXPECT_FALSE(ServiceLocator::Get<ISaveService>().HasActiveBattleSnapshot());
    EXPECT_FALSE(ServiceLocator::Get<IProgressService>().IsLevelCompleted("h_1", GameMode::Normal));
    for (int i = 0; i < 240 && Router()->IsTransitioning(); ++i) Frame();
    Frame();
    EXPECT_EQ(Router()->CurrentScreen(), ScreenId::Home);
}

TEST(CombatScreenRulesTest, HudFrameFallsBackToTheSafeAreaWhenTheFieldIsTooNarrow) {
    // Field fills the screen: the frame is the field, the top pulled 72 % toward the safe top.
    auto f = CombatScreen::ComputeHudFrame(480, 800, {0, 0, 480, 800}, {0, 0}, {480, 700});
    EXPECT_FLOAT_EQ(f.left, 0.f);
    EXPECT_FLOAT_EQ(f.right, 1.f);
    EXPECT_NEAR(f.top, 0.875f + 0.125f * 0.72f, 1e-6);
    // A sliver of a field falls back to the safe area both ways.
    f = CombatScreen::ComputeHudFrame(480, 800, {10, 20, 460, 760}, {200, 790}, {230, 800});
    EXPECT_NEAR(f.left, 10.f / 480.f, 1e-6);
    EXPECT_NEAR(f.right, 470.f / 480.f, 1e-6);
    EXPECT_NEAR(f.bottom, 20.f / 800.f, 1e-6);
    EXPECT_NEAR(f.top, 780.f / 800.f, 1e-6);
}

TEST(CombatScreenRulesTest, MedallionBarPlacementByTheRoomBelowTheField) {
    struct Case {
        float gap, x, y, scale;
    };
    for (const Case& c : {Case{200, 0, -48, 1}, Case{100, 0, -36, 1}, Case{36, 0, -36, 1}, Case{30, 0, -12, 1},
                          Case{20, 0, -6, 1}, Case{19.9f, -102, 18, 0.76f}, Case{0, -102, 18, 0.76f}}) {
        const auto p = CombatScreen::ComputeMedallionPlacement(c.gap);
        EXPECT_FLOAT_EQ(p.position.x, c.x) << c.gap;
        EXPECT_FLOAT_EQ(p.position.y, c.y) << c.gap;
        EXPECT_FLOAT_EQ(p.scale, c.scale) << c.gap;
    }
    EXPECT_EQ(CombatScreen::NextBattleSpeed(1), 2);
    EXPECT_EQ(CombatScreen::NextBattleSpeed(2), 1);
}

}  // namespace
}  // namespace gv
