// A window minimised, hidden or left for another pauses a running battle as the pause
// button does, through the real window events of the engine's event pump; coming back
// shows the pause card, and the battle goes on only when the player resumes it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "OffscreenGameFixture.h"
#include "combat_view/CombatSceneController.h"
#include "core/IHelpTriggerService.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "levels/BattleSession.h"
#include "services/ScreenRouter.h"
#include "ui/screens/CombatScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

// A real window for its events; nothing is drawn (the card's look: ScreenScreenshotTest).
class CombatAwayPauseTest : public OffscreenGameFixture {
protected:
    CombatAwayPauseTest() : OffscreenGameFixture("glv_away_") {}
    void SetUp() override {
        OffscreenGameFixture::SetUp();
        if (app) app->SetFrameRenderer(nullptr);
    }

    void Frames(int n) { app->StepFrames(n, 1.0 / 60.0); }
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = app->GetWindow()->Id();
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    int64_t Tick() const {
        auto* driver = engine::FindObjectOfType<CombatSceneController>();
        return driver != nullptr && driver->World() != nullptr ? driver->World()->SimulationTick : -1;
    }
};

TEST_F(CombatAwayPauseTest, LeavingTheWindowPausesTheBattleAndTheCardGreetsTheReturn) {
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    // A player past the guide's cards, so that none pauses the battle first.
    for (int topic = 1; topic <= 15; ++topic) ServiceLocator::Get<IHelpTriggerService>().MarkTopicShown(topic);
    boot->screenRouter->StartBattle("h_1", GameMode::Normal, false);
    Frames(120);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().Name(), "07_Combat");
    CombatScreen* screen = engine::FindObjectOfType<CombatScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->HasModalPause());

    struct Case {
        const char* name;
        Uint8 leave;
        Uint8 back;
    };
    for (const Case c : {Case{"focus given to another window", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                         Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                         Case{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(screen->IsPaused());
        const int64_t running = Tick();
        Frames(5);
        ASSERT_GT(Tick(), running) << "the battle runs before the player leaves";

        Push(c.leave);
        Frames(1);
        EXPECT_TRUE(screen->UserPause());
        const int64_t left = Tick();
        Frames(30);
        EXPECT_EQ(Tick(), left) << "nothing moves while nobody watches";

        Push(c.back);
        Frames(2);
        EXPECT_TRUE(screen->UserPause());
        EXPECT_TRUE(screen->pauseOverlayRoot->ActiveSelf()) << "the pause card";
        EXPECT_EQ(Tick(), left);

        screen->btnPauseResume->Clicked.Raise();
        Frames(5);
        EXPECT_FALSE(screen->IsPaused());
        EXPECT_GT(Tick(), left);
    }
}

}  // namespace
}  // namespace gv
