#include <gtest/gtest.h>

#include "../../support/LogCapture.h"
#include "DialogTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "ui/DialogPayloads.h"
#include "ui/dialogs/OkDialogView.h"

namespace gv {
namespace {

// A screen of the new scene asking for a dialog while the load still runs.
class OpensCreditsWhenStarted final : public engine::Component {
public:
    void Start() override { ServiceLocator::Get<IScreenRouter>().OpenDialog(DialogId::Credits); }
};

// A dialog asked for while the router loads the next scene opens on that scene's
// stack, never on the stack of the scene being left.
class RouterPendingDialogTest : public test::DialogTest {
protected:
    void SetUp() override {
        test::DialogTest::SetUp();
        engine::SceneManager::Register("03_WorldMap", [this](const engine::Scene&) {
            engine::Canvas* c = engine::CreateCanvas("MapCanvas");
            engine::RectTransform* rt = engine::CreateUiObject("MapStack", c->rectTransform());
            rt->Stretch();
            rt->GetGameObject()->SetActive(false);
            auto* s = rt->GetGameObject()->AddComponent<ModalStackManager>();
            DialogTemplates::BindAll(*s);
            mapStack = s;
            if (buildMapStack) rt->GetGameObject()->SetActive(true);
            if (mapOpensCredits) rt->GetGameObject()->AddComponent<OpensCreditsWhenStarted>();
        });
    }
    void FinishLoad() {
        for (int i = 0; i < 30 && router->IsTransitioning(); ++i) Frame();
        ASSERT_FALSE(router->IsTransitioning());
    }

    engine::Ref<ModalStackManager> mapStack;
    bool buildMapStack = true;
    bool mapOpensCredits = false;
};

TEST_F(RouterPendingDialogTest, ADialogAskedForDuringTheLoadOpensOnTheNextScenesStack) {
    stack->OpenDialog(DialogId::Credits);
    router->GoTo(ScreenId::WorldMap);
    EXPECT_EQ(stack->StackDepth(), 0);  // every dialog closes before the switch
    router->OpenDialog(DialogId::Ok, OkDialogPayload{.Message = "Welcome to the map"});
    EXPECT_EQ(router->PendingDialogRequest(), DialogId::Ok);
    FinishLoad();
    ASSERT_NE(mapStack.Get(), nullptr);
    EXPECT_FALSE(router->HasPendingDialogRequest());
    ASSERT_EQ(mapStack->TopDialogId(), DialogId::Ok);
    auto* ok = dynamic_cast<OkDialogView*>(mapStack->OpenDialogs().back());
    EXPECT_EQ(ok->messageText->text, "Welcome to the map");
    EXPECT_EQ(router->ActiveDialog(), DialogId::Ok);
}

// The leaving scene's stack switched off and on again while the load runs registers once
// more; the dialog still waits for the map rather than opening on a screen about to go.
TEST_F(RouterPendingDialogTest, TheLeavingStackRegisteringAgainDoesNotTakeThePendingDialog) {
    router->GoTo(ScreenId::WorldMap);
    router->OpenDialog(DialogId::Ok, OkDialogPayload{.Message = "Welcome to the map"});
    stack->GetGameObject()->SetActive(false);
    stack->GetGameObject()->SetActive(true);
    EXPECT_EQ(stack->StackDepth(), 0);
    EXPECT_EQ(router->PendingDialogRequest(), DialogId::Ok);
    FinishLoad();
    ASSERT_NE(mapStack.Get(), nullptr);
    EXPECT_EQ(mapStack->TopDialogId(), DialogId::Ok);
    EXPECT_EQ(router->ActiveDialog(), DialogId::Ok);
}

TEST_F(RouterPendingDialogTest, TheNewScenesOwnRequestsGoStraightToItsStack) {
    mapOpensCredits = true;
    router->GoTo(ScreenId::WorldMap);
    router->OpenDialog(DialogId::Ok, OkDialogPayload{});
    FinishLoad();
    ASSERT_NE(mapStack.Get(), nullptr);
    EXPECT_EQ(mapStack->StackDepth(), 2);
    EXPECT_EQ(mapStack->TopDialogId(), DialogId::Credits);
}

TEST_F(RouterPendingDialogTest, ASceneWithoutAStackDropsTheRequestWithAWarning) {
    buildMapStack = false;
    test::LogCapture log;
    router->GoTo(ScreenId::WorldMap);
    router->OpenDialog(DialogId::Ok, OkDialogPayload{});
    FinishLoad();
    EXPECT_FALSE(router->HasPendingDialogRequest());
    EXPECT_EQ(log.Count(LogLevel::Warning, "[TMV:ROUTER] Dropping OpenDialog(Ok): scene '03_WorldMap' registered no dialog host."), 1);
}

}  // namespace
}  // namespace gv
