// Presses made while the router changes screens: the camp's Play button starts the map's load
// and the player goes on pressing. Nothing pressed during the load may reach the camp being
// left or the map arriving; once the map is up, its own back key and taps work again.
#include "ScreenTestSupport.h"

#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"

namespace gv::test {
namespace {

class ScreenChangeInputTest : public ScreenFlowTest {
protected:
    static engine::Vec2 CentreOf(const std::string& name) {
        engine::GameObject* go = Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go != nullptr ? engine::RectTransform::Of(go)->WorldRect().Center() : engine::Vec2{};
    }
    static ModalStackManager* MapStack() {
        for (ModalStackManager* stack : engine::FindObjectsOfType<ModalStackManager>()) return stack;
        return nullptr;
    }
};

enum class Press { BackKey, ClickOnShop, TouchOnShop };

struct LatePress {
    const char* name;
    Press press;
    int framesAfterPlay;  // frames of the load that pass before the press
};

TEST_F(ScreenChangeInputTest, PressesDuringTheLoadReachNeitherTheCampNorTheMap) {
    const LatePress cases[] = {
        {"back key at once", Press::BackKey, 0},     {"back key mid-load", Press::BackKey, 2},
        {"back key at the swap", Press::BackKey, 3}, {"click at once", Press::ClickOnShop, 0},
        {"click 50 ms after", Press::ClickOnShop, 3}, {"touch mid-load", Press::TouchOnShop, 1},
    };
    for (const LatePress& c : cases) {
        SCOPED_TRACE(c.name);
        Open("02_Home");
        RecordingDialog::openings.clear();
        const engine::Vec2 shop = CentreOf("ShopButton");
        Tap("ExpeditionKeystone");
        ASSERT_TRUE(Router()->IsTransitioning());
        Frame(c.framesAfterPlay);
        switch (c.press) {
            case Press::BackKey: engine::Input::InjectKey(engine::KeyCode::Escape); break;
            case Press::ClickOnShop:
                engine::Input::InjectMouseButton(engine::MouseButton::Left, true, shop);
                Frame();
                engine::Input::InjectMouseButton(engine::MouseButton::Left, false, shop);
                break;
            case Press::TouchOnShop:
                engine::Input::InjectTouch(1, engine::TouchPhase::Began, shop);
                Frame();
                engine::Input::InjectTouch(1, engine::TouchPhase::Ended, shop);
                break;
        }
        SettleRouter();
        Frame(3);
        EXPECT_EQ(Router()->CurrentScreen(), ScreenId::WorldMap);
        EXPECT_FALSE(Router()->IsTransitioning()) << "the press started another screen change";
        EXPECT_FALSE(Router()->HasPendingDialogRequest());
        EXPECT_TRUE(RecordingDialog::openings.empty()) << "a dialog opened for a press made during the load";
        ModalStackManager* stack = MapStack();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->StackDepth(), 0);
        EXPECT_FALSE(engine::Input::IsSuspended());
    }
}

// The back key once the map is up belongs to the map: it leads to the camp, and the camp then
// asks before quitting.
TEST_F(ScreenChangeInputTest, OnceTheMapIsUpItsBackKeyAndTheCampsWorkAgain) {
    Open("02_Home");
    Tap("ExpeditionKeystone");
    SettleRouter();
    ASSERT_EQ(Router()->CurrentScreen(), ScreenId::WorldMap);
    engine::Input::InjectKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Router()->IsTransitioning());
    SettleRouter();
    ASSERT_EQ(Router()->CurrentScreen(), ScreenId::Home);
    EXPECT_TRUE(RecordingDialog::openings.empty());
    engine::Input::InjectKey(engine::KeyCode::Escape);
    Frame();
    const auto* quit = LastPayload<OkCancelDialogPayload>(DialogId::OkCancel);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->MessageKey, "quit");
}

// A dialog the leaving screen hands over as it leaves opens on the next screen; one it asks for
// later, while it is only waiting to be unloaded, is dropped rather than shown on the wrong screen.
TEST_F(ScreenChangeInputTest, OnlyADialogHandedOverAsTheLoadBeginsReachesTheNextScreen) {
    struct Case {
        const char* name;
        int framesBeforeAsking;
        size_t openedOnTheMap;
    };
    for (const Case& c : {Case{"handed over with the load", 0, 1u}, Case{"asked for during the load", 2, 0u}}) {
        SCOPED_TRACE(c.name);
        Open("02_Home");
        RecordingDialog::openings.clear();
        Router()->GoTo(ScreenId::WorldMap);
        Frame(c.framesBeforeAsking);
        ASSERT_TRUE(Router()->IsTransitioning());
        Router()->OpenDialog(DialogId::OkCancel, OkCancelDialogPayload{.MessageKey = "quit"});
        SettleRouter();
        ASSERT_EQ(Router()->CurrentScreen(), ScreenId::WorldMap);
        EXPECT_EQ(OpeningCount(DialogId::OkCancel), c.openedOnTheMap);
        ModalStackManager* stack = MapStack();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(static_cast<size_t>(stack->StackDepth()), c.openedOnTheMap);
    }
}

}  // namespace
}  // namespace gv::test
