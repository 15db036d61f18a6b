/*
 * Runs the combat screen inside its real scene and checks how pause, speed, battle results, school
 * medallions and the wave banner follow the battle. Two kinds of pause run through the tests: the
 * player's own, which shows the card, and the one an open dialog causes, which does not. Keys are
 * sent through the hooks the screen installs on the bootstrap, clicks go to named buttons, and a
 * frame is stepped so that the screen can react. Result dialogs are replaced by recording ones
 * whose payloads are then read. The last tests check the layout arithmetic with plain numbers and
 * no scene.
 */
#include "ScreenTestSupport.h"
#include "core/IHelpTriggerService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ISaveService.h"
#include "core/LevelEndRewardsInfo.h"
#include "data/BalanceConfigSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/platform/Preferences.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/screens/CombatScreen.h"
#include "ui/widgets/CombatSchoolMedallionBar.h"
#include "ui/widgets/TmvButton.h"
#include "ui/widgets/UiImageOutline.h"
#include "ui/widgets/WavesDisplayView.h"
#include "vfx/CombatLightingManager.h"
#include "combat/SpellCastManager.h"
#include "combat_view/CombatSceneController.h"
#include "levels/BattleSession.h"
#include "levels/SpawnWaveSource.h"
#include "simulation/WorldModel.h"

namespace gv {
namespace {

class CombatScreenTest : public test::MapScreensTest {
protected:
    // The base fixture sets up first; then these four dialog templates are registered with a
    // recording component, so opening one leaves a trace with its payload.
    void SetUp() override {
        MapScreensTest::SetUp();
        for (DialogId id : {DialogId::Summary, DialogId::ChallengeSummary, DialogId::HelpTopicsList, DialogId::Pause})
            engine::Templates::Register(scenekit::DialogTemplateName(id), [](engine::GameObject& root) {
                root.AddComponent<test::RecordingDialog>();
            });
    }
    // Looked up anew on each call, because scenes come and go within a test. The helpers below
    // dereference the result, so they need an open combat scene.
    CombatScreen* Screen() const { return engine::FindObjectOfType<CombatScreen>(); }
    ModalStackManager* Stack() const { return Screen()->modalStack.Get(); }
    bool CardShown() const { return Screen()->pauseOverlayRoot->ActiveSelf(); }
    void OpenDialog(DialogId id) {
        Stack()->OpenDialog(id);
        Frame();
    }
    // Calls the hook the screen has installed, as the back key would, and returns whether the key
    // was consumed. It needs an enabled screen, since disabling the screen clears the hook. The
    // frame afterwards matters for tests that count ticks.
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
    // The button shows what a press would do: the play sprite while paused, the pause sprite while
    // running.
    EXPECT_EQ(Screen()->btnPausePlay->normalSprite, Screen()->playSprite);
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Screen()->IsPaused());
    EXPECT_EQ(Screen()->btnPausePlay->normalSprite, Screen()->pauseSprite);
    EXPECT_TRUE(Menu());
    EXPECT_TRUE(Screen()->IsPaused());
    EXPECT_TRUE(Menu());
    EXPECT_FALSE(Screen()->IsPaused());
    // Four key presses give four notices, one per real change and no repeats.
    EXPECT_EQ(notified, (std::vector<bool>{true, false, true, false}));

    // A help topic pauses; back closes it and the battle runs again.
    OpenDialog(DialogId::HelpTopic);
    EXPECT_TRUE(Screen()->IsPaused());
    // The dialog alone pauses the battle, so the card, which stands for the player's pause, stays
    // hidden.
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(Menu());  // nothing with a dialog open
    EXPECT_EQ(Stack()->StackDepth(), 1);
    Click("BtnPausePlay");  // nor the pause button
    // The click was ignored. Had it set the player's pause, the battle would stay paused after the
    // dialog closes.
    EXPECT_FALSE(Screen()->UserPause());
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Stack()->HasOpenDialogs());
    EXPECT_FALSE(Screen()->IsPaused());

    // With the player's pause on, a dialog hides the card and closing it brings it back.
    Click("BtnPausePlay");
    EXPECT_TRUE(CardShown());
    OpenDialog(DialogId::HelpTopic);
    // The player's pause is still on underneath, which is why the card returns without another
    // press.
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(Back());
    EXPECT_TRUE(CardShown());
    EXPECT_TRUE(Screen()->IsPaused());
    Click("BtnPauseResume");
    EXPECT_FALSE(Screen()->IsPaused());

    // Neither result dialog can be closed with the back key; the key is still consumed.
    for (DialogId result : {DialogId::Summary, DialogId::ChallengeSummary}) {
        SCOPED_TRACE(static_cast<int>(result));
        OpenDialog(result);
        EXPECT_TRUE(Back());
        EXPECT_EQ(Stack()->TopDialogId(), result);
        EXPECT_TRUE(Screen()->IsPaused());
        // Closed from code, since the back key has just been shown to leave it open; the next
        // result then starts from an empty stack.
        Stack()->CloseTopDialog();
        Frame();
        EXPECT_FALSE(Stack()->HasOpenDialogs());
    }
}

TEST_F(CombatScreenTest, APauseDialogGivesWayToTheCardAndHelpKeepsTheBattlePaused) {
    Open("07_Combat");
    OpenDialog(DialogId::Pause);
    Frame();
    EXPECT_FALSE(Stack()->HasOpenDialogs());
    // The dialog has been turned into the player's own pause, so there is one pause view and not
    // two on top of each other.
    EXPECT_TRUE(Screen()->UserPause());
    EXPECT_TRUE(CardShown());

    Click("BtnPauseHelp");
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(Stack()->TopDialogId(), DialogId::HelpTopicsList);
    // Opening help from the card hands the pause over to the dialog. The player's pause is
    // dropped, so closing the help list below resumes the battle and does not bring back the card.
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
    // The handler is made from the object and the method, so building it again with the same pair
    // is what lets the unsubscribe at the end find it. The sink is local, so that call must come
    // before the test returns.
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
    // Changed after the bootstrap has registered the config and before the scene opens, so the
    // screen starts with the toggle already off.
    ServiceLocator::Get<BalanceConfigSO>().enableBattleSpeedToggle = false;
    Open("07_Combat");
    EXPECT_FALSE(Screen()->btnBattleSpeed->GetGameObject()->ActiveSelf());
}

TEST_F(CombatScreenTest, ABattleEndOpensTheSummaryOfItsKind) {
    Open("07_Combat");
    // One event does two things: it stores the victory in the progress and opens the summary with
    // the rewards as payload.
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

    // Without a catalog the id alone decides: ch_f_1 counts as a trial, x_1 does not.
    EXPECT_TRUE(CombatScreen::IsChallengeLevel(nullptr, "ch_f_1"));
    EXPECT_FALSE(CombatScreen::IsChallengeLevel(nullptr, "x_1"));
    EXPECT_FALSE(CombatScreen::IsChallengeLevel(nullptr, ""));
}

TEST_F(CombatScreenTest, WithoutARouterTheResultIsStillApplied) {
    AppBootstrap::EnsureBootstrapped();
    // Removed before the scene opens, so the screen runs its whole life without a router. The
    // rewards must still be booked, although no summary can be shown.
    ServiceLocator::Unregister<IScreenRouter>();
    Open("07_Combat");
    auto& progress = ServiceLocator::Get<IProgressService>();
    const int orbsBefore = progress.Orbs();
    GameEventBus::Publish(BattleEndedEvent{.LevelId = "h_1", .Victory = true, .MonstersKilled = 20, .WaveReached = 5});
    Frame();
    EXPECT_TRUE(progress.IsLevelCompleted("h_1", GameMode::Normal));
    EXPECT_GT(progress.Orbs(), orbsBefore);
    // A finished battle must not be offered for resuming, so no snapshot may remain.
    EXPECT_FALSE(ServiceLocator::Get<ISaveService>().HasActiveBattleSnapshot());
    EXPECT_EQ(OpeningCount(DialogId::Summary), 0u);
}

TEST_F(CombatScreenTest, HomeLeavesWithoutAResultAndTheHooksLeaveWithTheScreen) {
    Open("07_Combat");
    AppBootstrap* boot = AppBootstrap::Instance();
    ASSERT_TRUE(boot->BackKeyInterceptor);
    ASSERT_TRUE(boot->CombatPauseHandler);
    // Disabling must take all three hooks away, or a key press on another screen would still call
    // into this one. Enabling puts them back.
    Screen()->SetEnabled(false);
    EXPECT_FALSE(boot->BackKeyInterceptor);
    EXPECT_FALSE(boot->MenuKeyInterceptor);
    EXPECT_FALSE(boot->CombatPauseHandler);
    Screen()->SetEnabled(true);
    ASSERT_TRUE(boot->BackKeyInterceptor);
    int exits = 0;
    Screen()->OnExitBattleRequested.Subscribe([&] { ++exits; });
    // Pauses first, because the home button sits on the pause card.
    Back();
    Click("BtnPauseHome");
    EXPECT_EQ(exits, 1);
    // Leaving by home gives the battle up: nothing provides a snapshot any more, none is stored,
    // and the level does not count as completed.
    EXPECT_FALSE(boot->MidBattleSnapshotProvider);
    EXPECT_FALSE(ServiceLocator::Get<ISaveService>().HasActiveBattleSnapshot());
    EXPECT_FALSE(ServiceLocator::Get<IProgressService>().IsLevelCompleted("h_1", GameMode::Normal));
    // The screen change takes several frames. The limit of 240 keeps a stuck transition from
    // hanging the test.
    for (int i = 0; i < 240 && Router()->IsTransitioning(); ++i) Frame();
    Frame();
    EXPECT_EQ(Router()->CurrentScreen(), ScreenId::Home);
}

TEST_F(CombatScreenTest, TheMedallionsFollowEverySchoolChangeOfTheBattle) {
    AppBootstrap::EnsureBootstrapped();
    ServiceLocator::Get<IProgressService>().Profile().SetSpellLevel(2, 1, 1);  // ice learned
    Open("07_Combat");
    auto* driver = engine::FindObjectOfType<CombatSceneController>();
    ASSERT_NE(driver->Session(), nullptr);
    SpellCastManager& spells = *driver->Session()->Spells;
    CombatSchoolMedallionBar* bar = Screen()->SchoolMedallionBar();
    ASSERT_NE(bar, nullptr);
    engine::GameObject* playfield = Screen()->playfieldHudRoot->GetGameObject();
    EXPECT_EQ(playfield->GetChild(0), bar->GetGameObject()) << "made as the playfield's first child";
    EXPECT_EQ(bar->GetGameObject()->Name(), "SchoolMedallionBar");
    ASSERT_TRUE(bar->IsBuilt());
    // Slots count from 0 while the school numbers used here start at 1, so slot 1 is ice (school
    // 2) and slot 2 is school 3.
    auto available = [&](int slot) { return bar->Slot(slot).Button->interactable(); };
    EXPECT_EQ(bar->ActiveSchool(), MagicSchool::Fire);
    EXPECT_TRUE(available(1));
    EXPECT_FALSE(available(2));

    // A switch inside the battle (a swipe) shows on the bar.
    ASSERT_TRUE(spells.TrySetSchool(MagicSchool::Ice, driver->World()));
    // Checked without a frame in between, so the bar must follow the switch at once and not by
    // polling.
    EXPECT_EQ(bar->ActiveSchool(), MagicSchool::Ice);
    // A school learned while the battle runs raises no event: the frame's check finds it.
    ServiceLocator::Get<IProgressService>().Profile().SetSpellLevel(3, 1, 1);
    Frame();
    EXPECT_TRUE(available(2));

    // A tap asks for the school; while paused taps do nothing.
    Back();
    Click("Medallion_Fire");
    // The medallion was clicked during the pause, and neither the school nor a later switch came
    // of it.
    EXPECT_EQ(spells.ActiveSchool(), MagicSchool::Ice);
    Back();
    Click("Medallion_Fire");
    EXPECT_EQ(spells.ActiveSchool(), MagicSchool::Fire);
    EXPECT_EQ(bar->ActiveSchool(), MagicSchool::Fire);

    // On a 9:16 screen the field leaves 25 px (26.7 reference px) below it: the bar hangs just under it.
    auto* rt = engine::RectTransform::Of(bar->GetGameObject());
    EXPECT_EQ(rt->anchorMin(), CombatSchoolMedallionBar::BarAnchor);
    EXPECT_EQ(rt->sizeDelta(), CombatSchoolMedallionBar::BarSize);
    // 800 / 0.9375 gives 853.3 reference pixels of height, of which 25/800 is 26.67. Less 18 that
    // leaves 8.67, so the bar sits at about -8.67.
    EXPECT_NEAR(rt->anchoredPosition().y, -(800.f / 0.9375f * 25.f / 800.f - 18.f), 0.05f);
    EXPECT_FLOAT_EQ(rt->LocalScale().x, 1.f);
}

TEST_F(CombatScreenTest, EveryWaveOfTheBattleShowsTheBannerWhichFreezesWithThePause) {
    AppBootstrap::EnsureBootstrapped();
    auto& help = ServiceLocator::Get<IHelpTriggerService>();  // a player who read every help page
    // A help page that opened during the run would pause the battle and upset the tick counts
    // below.
    for (int topic = 1; topic <= 64; ++topic) help.MarkTopicShown(topic);
    Open("07_Combat");
    auto* driver = engine::FindObjectOfType<CombatSceneController>();
    ASSERT_NE(driver->Session(), nullptr);
    WavesDisplayView* banner = Screen()->WavesDisplay();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(driver->wavesDisplay.Get(), banner);
    EXPECT_FALSE(banner->autoStepInUpdate) << "the battle tick steps it";
    const SpawnWaveSource& waves = *driver->Session()->Waves;
    // Waits for the first wave to start, for at most 1200 frames; the assertion after the loop
    // tells a timeout from a start.
    for (int i = 0; i < 1200 && waves.CurrentWaveIndex() < 1; ++i) Frame();
    ASSERT_EQ(waves.CurrentWaveIndex(), 1);
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(banner->waveLabelText->text, "Wave 1 / " + std::to_string(waves.TotalWaves()));

    Back();
    EXPECT_TRUE(banner->IsPaused());
    const int frozenAt = banner->ElapsedTicks();
    Frame(30);
    EXPECT_EQ(banner->ElapsedTicks(), frozenAt);
    Back();  // its frame runs a tick again
    Frame(30);
    // The 31 ticks are the one frame that Back runs after resuming plus the 30 stepped here.
    EXPECT_EQ(banner->ElapsedTicks(), frozenAt + 31);
    // Enough frames for the full hold and fade, on top of the ticks already spent.
    Frame(WavesDisplayView::HoldTicks + WavesDisplayView::FadeTicks);
    EXPECT_FALSE(banner->IsShowing());

    // The next wave of the battle brings it back from the start.
    driver->World()->Events.NotifyWaveChanged(2, waves.TotalWaves());
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(banner->ElapsedTicks(), 0);
    EXPECT_EQ(banner->waveLabelText->text, "Wave 2 / " + std::to_string(waves.TotalWaves()));
}

// Without speed-button art the plain plaque stands in, with a gold rim around it.
TEST_F(CombatScreenTest, ThePlaqueSpeedButtonHasAGoldOutline) {
    AppBootstrap::EnsureBootstrapped();
    // Taken out after the bootstrap has registered it and before the screen opens, so the button
    // finds no art and falls back.
    ServiceLocator::Unregister<SpriteRegistrySO>();
    Open("07_Combat");
    engine::Image* bg = Screen()->btnBattleSpeed->BackgroundImage();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->sprite, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
    auto* outline = bg->GetComponent<UiImageOutline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->Enabled());
    EXPECT_EQ(outline->effectColor, UiVisualGuard::PaletteWarmGold);
    EXPECT_EQ(outline->effectDistance, (engine::Vec2{2.f, -2.f}));
}

// The screen hands the player's shake setting to the battle's lighting: at its start when a
// lighting manager runs, else in the first late step after one appears; once per screen.
TEST_F(CombatScreenTest, TheScreenShakeSettingReachesTheLightingOncePerScreen) {
    Open("02_Home");  // a scene without a battle, so the screen alone decides
    // The setting is off while each manager is made with shake on, so a value of false later
    // proves that the screen handed it over.
    engine::Preferences::SetInt(CombatLightingManager::ScreenShakePrefKey, 0);
    auto makeLighting = [] {
        auto* go = engine::GameObject::Create("CombatLightingManager");
        auto* lighting = go->AddComponent<CombatLightingManager>();
        lighting->SetScreenShakeEnabled(true);  // out of step with the setting
        return lighting;
    };
    auto makeScreen = [this] {
        auto* go = engine::GameObject::Create("CombatScreen");
        go->AddComponent<CombatScreen>();
        // The frame lets the new screen start, which is when a manager that already runs is
        // synced.
        Frame();
        return go;
    };

    CombatLightingManager* early = makeLighting();
    engine::GameObject* first = makeScreen();
    EXPECT_FALSE(early->ScreenShakeEnabled()) << "synced when the screen starts";
    engine::Destroy(first);
    engine::Destroy(early->GetGameObject());
    // Both objects must be gone before the second half, or the new screen would find the old
    // manager at its start. The assertion on Active() below confirms it.
    Frame();

    engine::GameObject* second = makeScreen();
    ASSERT_EQ(CombatLightingManager::Active(), nullptr);
    CombatLightingManager* late = makeLighting();
    Frame();
    EXPECT_FALSE(late->ScreenShakeEnabled()) << "synced in the late step once a manager is active";
    // Put out of step again on purpose: a screen that synced in each frame would switch it back
    // within the next three.
    late->SetScreenShakeEnabled(true);
    Frame(3);
    EXPECT_TRUE(late->ScreenShakeEnabled()) << "only once per screen";
    engine::Destroy(second);
    engine::Destroy(late->GetGameObject());
    Frame();
}

TEST(CombatScreenRulesTest, HudFrameFallsBackToTheSafeAreaWhenTheFieldIsTooNarrow) {
    // Field fills the screen: the frame is the field, the top pulled 72 % toward the safe top.
    auto f = CombatScreen::ComputeHudFrame(480, 800, {0, 0, 480, 800}, {0, 0}, {480, 700});
    EXPECT_FLOAT_EQ(f.left, 0.f);
    EXPECT_FLOAT_EQ(f.right, 1.f);
    // The field ends at 700 of 800, or 0.875, and the safe top is 1. Adding 72 % of the 0.125
    // between them gives 0.965.
    EXPECT_NEAR(f.top, 0.875f + 0.125f * 0.72f, 1e-6);
    // A sliver of a field falls back to the safe area both ways.
    f = CombatScreen::ComputeHudFrame(480, 800, {10, 20, 460, 760}, {200, 790}, {230, 800});
    // The safe area is given as x, y, width and height, so its right edge is 10 + 460 = 470 and
    // its top 20 + 760 = 780. The field here is just 30 by 10 pixels.
    EXPECT_NEAR(f.left, 10.f / 480.f, 1e-6);
    EXPECT_NEAR(f.right, 470.f / 480.f, 1e-6);
    EXPECT_NEAR(f.bottom, 20.f / 800.f, 1e-6);
    EXPECT_NEAR(f.top, 780.f / 800.f, 1e-6);
}

TEST(CombatScreenRulesTest, MedallionBarPlacementByTheRoomBelowTheField) {
    struct Case {
        float gap, x, y, scale;
    };
    // A gap of 30 puts the bar at 18 - 30 = -12. A gap of 20 would give -2 but is held at -6. Just
    // below 20 the bar no longer fits underneath, so it moves aside to x = -102 and shrinks to
    // 0.76. The pair 20 and 19.9 pins that edge.
    for (const Case& c : {Case{200, 0, -48, 1}, Case{100, 0, -36, 1}, Case{36, 0, -36, 1}, Case{30, 0, -12, 1},
                          Case{20, 0, -6, 1}, Case{19.9f, -102, 18, 0.76f}, Case{0, -102, 18, 0.76f}}) {
        const auto p = CombatScreen::ComputeMedallionPlacement(c.gap);
        EXPECT_FLOAT_EQ(p.position.x, c.x) << c.gap;
        EXPECT_FLOAT_EQ(p.position.y, c.y) << c.gap;
        EXPECT_FLOAT_EQ(p.scale, c.scale) << c.gap;
    }
    // The room below the frame in reference pixels: a 9:16 screen is 853 reference pixels high.
    EXPECT_NEAR(CombatScreen::MedallionGap(450, 800, 25.f / 800.f, 0.f), 26.667f, 1e-3);
    // At 480 by 800 reference and screen pixels agree: (0.1 - 0.04) * 800 = 48. In the next check
    // the difference is negative and the gap is held at 0.
    EXPECT_NEAR(CombatScreen::MedallionGap(480, 800, 0.1f, 0.04f), 48.f, 1e-3);
    EXPECT_FLOAT_EQ(CombatScreen::MedallionGap(480, 800, 0.02f, 0.04f), 0.f) << "a frame below the safe bottom";
    EXPECT_EQ(CombatScreen::NextBattleSpeed(1), 2);
    EXPECT_EQ(CombatScreen::NextBattleSpeed(2), 1);
}

}  // namespace
}  // namespace gv
