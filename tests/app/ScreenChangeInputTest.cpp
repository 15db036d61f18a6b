// Presses made while the router changes screens: the camp's Play button starts the map's load
// and the player goes on pressing. Nothing pressed during the load may reach the camp being
// left or the map arriving; once the map is up, its own back key and taps work again.
#include "ScreenTestSupport.h"

#include <functional>
#include <vector>

#include "combat_view/CombatSceneController.h"
#include "input/MagicFieldInputController.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/screens/CombatScreen.h"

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

// A screen change as the player meets it, frame by frame: the load, while input is held off;
// the first frame of the new screen, made and drawn while the player still sees the loading
// cover (it goes in that frame); then the screen up. A press, a release or a key belongs to
// the phase in whose frames it comes. Only what the player does once the new screen shows
// reaches it: a release whose press came earlier ends nothing, since nobody saw that press.
enum class Phase { Load, FirstFrame, Up };
enum class Act { Press, Release, BackKey };
enum class Arrival { Map, Camp, Battle };

struct Step {
    Phase phase;
    Act act;
};

struct AroundTheChange {
    const char* name;
    Arrival arrival;
    bool touch;  // a finger, else the mouse
    std::vector<Step> steps;
    bool reachesTheNewScreen;
};

class AroundTheChangeTest : public ScreenChangeInputTest {
protected:
    // Leaves for the arrival's screen and plays the steps at their phases; `point` is where
    // the pointer goes (screen pixels). Counts what the new screen did with them.
    void Play(const AroundTheChange& c, engine::Vec2 point) {
        RecordingDialog::openings.clear();
        _slingDrags = 0;
        switch (c.arrival) {
            case Arrival::Map: Tap("ExpeditionKeystone"); break;
            case Arrival::Camp: Tap("BtnMenuHome"); break;
            case Arrival::Battle: Router()->StartBattle("h_1", GameMode::Normal, false); break;
        }
        ASSERT_TRUE(Router()->IsTransitioning());
        Frame();
        Inject(c, Phase::Load, point);
        for (int i = 0; i < 120 && Router()->IsTransitioning(); ++i) Frame();
        ASSERT_FALSE(Router()->IsTransitioning());
        // Right after the frame that first showed the new screen: what comes now came during it.
        if (c.arrival == Arrival::Battle) {
            MagicFieldInputController* input = Driver()->InputController();
            ASSERT_NE(input, nullptr);
            input->OnSlingDragBegan.Subscribe([this](engine::Vec2, bool) { ++_slingDrags; });
        }
        Inject(c, Phase::FirstFrame, point);
        Frame();
        Inject(c, Phase::Up, point);
        Frame(3);
    }
    void Inject(const AroundTheChange& c, Phase phase, engine::Vec2 point) {
        bool first = true;
        for (const Step& step : c.steps) {
            if (step.phase != phase) continue;
            // Apart by a frame, except in the first frame, which is one frame long.
            if (!first && phase != Phase::FirstFrame) Frame();
            first = false;
            switch (step.act) {
                case Act::Press:
                case Act::Release:
                    if (c.touch) {
                        engine::Input::InjectTouch(
                            1, step.act == Act::Press ? engine::TouchPhase::Began : engine::TouchPhase::Ended, point);
                    } else {
                        engine::Input::InjectMouseButton(engine::MouseButton::Left, step.act == Act::Press, point);
                    }
                    break;
                case Act::BackKey: engine::Input::InjectKey(engine::KeyCode::Escape); break;
            }
        }
    }
    static CombatSceneController* Driver() { return engine::FindObjectOfType<CombatSceneController>(); }
    // Whether the new screen took any of it: a tap or a click opened something or left the
    // screen, the back key went back or paused, a press in the battle began a sling pull.
    bool Reached(Arrival arrival) const {
        if (Router()->IsTransitioning() || !RecordingDialog::openings.empty()) return true;
        if (arrival != Arrival::Battle) return false;
        const CombatScreen* combat = engine::FindObjectOfType<CombatScreen>();
        return _slingDrags > 0 || (combat != nullptr && combat->UserPause());
    }

    int _slingDrags = 0;
};

TEST_F(AroundTheChangeTest, OnlyWhatThePlayerDoesOnceTheNewScreenShowsReachesIt) {
    using enum Phase;
    using enum Act;
    const AroundTheChange cases[] = {
        // The map, with the mouse on a territory (where the camp's Shop button was).
        {"map: pressed in the load, released once up", Arrival::Map, false, {{Load, Press}, {Up, Release}}, false},
        {"map: pressed in its first frame, released once up",
         Arrival::Map, false, {{FirstFrame, Press}, {Up, Release}}, false},
        {"map: clicked within its first frame",
         Arrival::Map, false, {{FirstFrame, Press}, {FirstFrame, Release}}, false},
        {"map: touched in its first frame, lifted once up",
         Arrival::Map, true, {{FirstFrame, Press}, {Up, Release}}, false},
        {"map: back key in its first frame", Arrival::Map, false, {{FirstFrame, BackKey}}, false},
        {"map: clicked once up", Arrival::Map, false, {{Up, Press}, {Up, Release}}, true},
        // The camp, with the mouse on its Shop button.
        {"camp: pressed in the load, released once up", Arrival::Camp, false, {{Load, Press}, {Up, Release}}, false},
        {"camp: pressed in its first frame, released once up",
         Arrival::Camp, false, {{FirstFrame, Press}, {Up, Release}}, false},
        {"camp: tapped within its first frame",
         Arrival::Camp, true, {{FirstFrame, Press}, {FirstFrame, Release}}, false},
        {"camp: back key in its first frame", Arrival::Camp, false, {{FirstFrame, BackKey}}, false},
        {"camp: clicked once up", Arrival::Camp, false, {{Up, Press}, {Up, Release}}, true},
        {"camp: back key once up", Arrival::Camp, false, {{Up, BackKey}}, true},
        // The battle, with a finger in the magic field.
        {"battle: touched in the load, lifted once up", Arrival::Battle, true, {{Load, Press}, {Up, Release}}, false},
        {"battle: touched in its first frame, lifted once up",
         Arrival::Battle, true, {{FirstFrame, Press}, {Up, Release}}, false},
        {"battle: pressed in its first frame", Arrival::Battle, false, {{FirstFrame, Press}}, false},
        {"battle: back key in its first frame", Arrival::Battle, false, {{FirstFrame, BackKey}}, false},
        {"battle: touched once up", Arrival::Battle, true, {{Up, Press}}, true},
        {"battle: back key once up", Arrival::Battle, false, {{Up, BackKey}}, true},
    };
    Open("02_Home");
    const engine::Vec2 shop = CentreOf("ShopButton");
    const engine::Vec2 field{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.06f};
    for (const AroundTheChange& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.arrival == Arrival::Map ? "02_Home" : "03_WorldMap");
        Play(c, c.arrival == Arrival::Battle ? field : shop);
        if (HasFatalFailure()) return;
        EXPECT_EQ(Reached(c.arrival), c.reachesTheNewScreen);
        // Lift whatever is still down, so the next case starts clean.
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, shop);
        engine::Input::InjectTouch(1, engine::TouchPhase::Ended, shop);
        SettleRouter();
    }
}

}  // namespace
}  // namespace gv::test
