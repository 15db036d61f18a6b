/*
 * Drives the home screen through its scene and checks where its buttons, the back key and its
 * prompts lead. Dialogs are recorded rather than used for real: RecordingDialog::openings lists
 * them and LastPayload returns the newest payload for an id, whose callbacks the tests call
 * directly. State such as a snapshot or pending orbs is put into the services before Open, because
 * the screen acts on it as it opens. The recorded list outlives a scene change, so a test clears
 * it before checking that nothing new was opened.
 */
#include "ScreenTestSupport.h"

#include "core/BattleSnapshotData.h"
#include "core/IProgressService.h"
#include "core/ISaveService.h"
#include "core/IShopPurchaseService.h"
#include "engine/ui/Text.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/screens/HomeScreen.h"
#include "ui/widgets/ToastBannerView.h"

namespace gv::test {
namespace {

class HomeScreenFlowTest : public ScreenFlowTest {
protected:
    ISaveService& Save() { return ServiceLocator::Get<ISaveService>(); }
    IProgressService& Progress() { return ServiceLocator::Get<IProgressService>(); }
    // Looked up at each call, so a test gets the screen that exists after its latest Open.
    HomeScreen* Home() { return engine::FindObjectOfType<HomeScreen>(); }
    void StoreSnapshot(const std::string& level, GameMode mode) {
        // Save() resolves through the ServiceLocator, so the services must be registered before
        // the snapshot is written.
        AppBootstrap::EnsureBootstrapped();
        BattleSnapshotData snapshot;
        snapshot.levelId = level;
        snapshot.gameMode = static_cast<int32_t>(mode);
        ASSERT_TRUE(Save().SaveBattleSnapshot(snapshot));
    }
};

TEST_F(HomeScreenFlowTest, AStoredBattleIsOfferedOncePerRunAndOkResumesIt) {
    StoreSnapshot("v_3", GameMode::Elemental);
    Open("02_Home");
    const auto* prompt = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->MessageKey, "continueToBattle");
    EXPECT_EQ(prompt->OkButtonKey, "fight");
    EXPECT_EQ(prompt->CancelButtonKey, "home");
    // Calling the payload's callback stands in for a tap on OK. The request is read before another
    // frame is stepped, while the router still holds it.
    prompt->OnOk();
    ASSERT_TRUE(Router()->HasPendingBattleRequest());
    EXPECT_EQ(Router()->PendingBattleRequest().LevelId, "v_3");
    EXPECT_EQ(Router()->PendingBattleRequest().GameMode, GameMode::Elemental);
    EXPECT_TRUE(Router()->PendingBattleRequest().ResumeFromSnapshot);

    // Home again in the same run: no second prompt; after the sign-out reset there is one.
    RecordingDialog::openings.clear();
    Open("02_Home");
    EXPECT_EQ(LastPayload<OkCancelDialogPayload>(DialogId::OkCancel), nullptr);
    // The snapshot was never deleted, so it is the reset that lets the prompt appear again.
    AppBootstrap::Instance()->ResetRuntimeForLogout();
    Open("02_Home");
    EXPECT_NE(LastPayload<OkCancelDialogPayload>(DialogId::OkCancel), nullptr);
}

TEST_F(HomeScreenFlowTest, CancellingTheContinuePromptDeletesTheSnapshot) {
    StoreSnapshot("h_2", GameMode::Normal);
    Open("02_Home");
    const auto* prompt = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(prompt, nullptr);
    // Cancel gives the battle up for good: the stored snapshot goes and no request reaches the
    // router.
    prompt->OnCancel();
    EXPECT_FALSE(Save().HasActiveBattleSnapshot());
    EXPECT_FALSE(Router()->HasPendingBattleRequest());
}

TEST_F(HomeScreenFlowTest, TheBackKeyClosesTheTopDialogElseOpensTheQuitPrompt) {
    Open("02_Home");
    engine::Input::InjectKey(engine::KeyCode::Escape);
    Frame();
    const auto* quit = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->MessageKey, "quit");
    EXPECT_EQ(quit->OkButtonKey, "exit");
    EXPECT_EQ(quit->CancelButtonKey, "cancel");
    // The quit prompt carries no cancel callback, so code that handles its cancel has to allow for
    // an empty one.
    EXPECT_FALSE(quit->OnCancel);
    ModalStackManager* stack = Home()->modalStack.Get();
    ASSERT_EQ(stack->StackDepth(), 1);
    engine::Input::InjectKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(stack->StackDepth(), 0);
    // Still one recorded opening: the second Escape closed the prompt and did not open another.
    EXPECT_EQ(RecordingDialog::openings.size(), 1u);
}

// Each dock and top-bar button leads to its screen or dialog.
TEST_F(HomeScreenFlowTest, ButtonsRouteToTheirScreensAndDialogs) {
    struct Case {
        const char* button;
        ScreenId screen;
        DialogId dialog;
    };
    // Rows with a dialog expect the router to stay on Home. ChallengesButton has to remain the
    // last row, because its recorded payload is read after the loop and a further row would clear
    // it.
    const Case cases[] = {{"ShopButton", ScreenId::Shop, DialogId::None},
                          {"OrbPill", ScreenId::Shop, DialogId::None},
                          {"OptionsButton", ScreenId::Options, DialogId::None},
                          {"ExpeditionKeystone", ScreenId::WorldMap, DialogId::None},
                          {"SkillsButton", ScreenId::Home, DialogId::Skills},
                          {"ChallengesButton", ScreenId::Home, DialogId::Ok}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RecordingDialog::openings.clear();
        Open("02_Home");
        Tap(c.button);
        SettleRouter();
        EXPECT_EQ(Router()->CurrentScreen(), c.screen);
        if (c.dialog != DialogId::None) {
            ASSERT_EQ(RecordingDialog::openings.size(), 1u);
            EXPECT_EQ(RecordingDialog::openings[0].id, c.dialog);
        }
    }
    // The trials stay closed below three completed normal levels.
    const auto* locked = LastPayload<OkDialogPayload>(DialogId::Ok);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->MessageKey, "you_have_to_complete_3levels_to_play_ch");
    // Three levels is the exact threshold. The profile is changed directly, so home is opened
    // again to show the unlocked state.
    Progress().Profile().completedLevelsNormal = {"h_1", "h_2", "h_3"};
    Open("02_Home");
    EXPECT_FALSE(Find("LockOverlay")->ActiveSelf());
    Tap("ChallengesButton");
    SettleRouter();
    EXPECT_EQ(Router()->CurrentScreen(), ScreenId::Challenges);
}

TEST_F(HomeScreenFlowTest, ThePlayKeystoneRecordsTheFirstVisitOnce) {
    Open("02_Home");
    EXPECT_TRUE(Find("HelpArrow")->ActiveSelf());
    Tap("ExpeditionKeystone");
    // The visit is noted both in the running GameConfig and in the saved settings, and both are
    // set by the tap itself, before the router settles.
    EXPECT_TRUE(GameConfig::WasHelpArrowHome());
    EXPECT_TRUE(Save().GlobalSettings().wasHelpArrowHome);
    SettleRouter();
    Open("02_Home");
    EXPECT_FALSE(Find("HelpArrow")->ActiveSelf());
}

TEST_F(HomeScreenFlowTest, TheFreeGiftPipShowsUntilTodaysGiftIsTaken) {
    Open("02_Home");
    engine::GameObject* pip = Find("DailyBonusPip");
    EXPECT_TRUE(pip->ActiveSelf());
    auto& shop = ServiceLocator::Get<IShopPurchaseService>();
    const int before = Progress().Orbs();
    int granted = 0;
    // The callback writes to a local that is read on the next line, so it has to run before
    // ClaimDailyBonus returns. A refusal gives -1, which differs from the initial 0 that would
    // mean no callback came.
    shop.ClaimDailyBonus([&](bool ok, int orbs) { granted = ok ? orbs : -1; });
    EXPECT_EQ(granted, 5);
    EXPECT_EQ(Progress().Orbs(), before + 5);
    Frame();
    // The pip found before the claim is checked without reopening home: one frame is enough for
    // the open screen to hide it and update the orb count.
    EXPECT_FALSE(pip->ActiveSelf());
    EXPECT_EQ(Find("OrbCount")->GetComponent<engine::Text>()->text, std::to_string(before + 5));
    shop.ClaimDailyBonus([&](bool ok, int orbs) { granted = ok ? orbs : -1; });
    EXPECT_EQ(granted, -1);
    // Tomorrow it is back.
    Save().GlobalSettings().lastDailyBonusUtcDay -= 1;
    // With the stored claim day moved back by one, the last gift counts as yesterday's and a new
    // one is due.
    Open("02_Home");
    EXPECT_TRUE(Find("DailyBonusPip")->ActiveSelf());
}

TEST_F(HomeScreenFlowTest, PendingPurchasedOrbsAreCreditedOnceAndAnnounced) {
    AppBootstrap::EnsureBootstrapped();
    // Set before Open, since the credit happens while home opens.
    Save().GlobalSettings().pendingPurchasedOrbs = 120;
    const int before = Progress().Orbs();
    Open("02_Home");
    EXPECT_EQ(Progress().Orbs(), before + 120);
    // Clearing the pending amount is what keeps the credit single: the second Open below leaves
    // the balance at before + 120, not before + 240.
    EXPECT_EQ(Save().GlobalSettings().pendingPurchasedOrbs, 0);
    ToastBannerView* banner = Home()->toastBanner.Get();
    ASSERT_TRUE(banner->IsShowing());
    EXPECT_NE(banner->messageText->text.find("120"), std::string::npos);
    Open("02_Home");
    EXPECT_EQ(Progress().Orbs(), before + 120);
}

}  // namespace
}  // namespace gv::test
