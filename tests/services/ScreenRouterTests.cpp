#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameEventBus.h"
#include "core/IAnalyticsService.h"
#include "core/IAudioService.h"
#include "core/ServiceLocator.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "services/ScreenRouter.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

class FakeDialogHost final : public IDialogHost {
public:
    DialogId TopDialogId() const override { return open.empty() ? DialogId::None : open.back(); }
    bool HasOpenDialogs() const override { return !open.empty(); }
    void OpenDialog(DialogId id, const std::any&) override { open.push_back(id); }
    void CloseTopDialog() override {
        if (!open.empty()) open.pop_back();
    }
    void CloseAllDialogs() override {
        open.clear();
        ++closeAllCalls;
    }
    std::vector<DialogId> open;
    int closeAllCalls = 0;
};

class LoopCounter final : public IAudioService {
public:
    bool IsMusicEnabled() const override { return true; }
    bool IsSfxEnabled() const override { return true; }
    float BgmVolume() const override { return 1; }
    float SfxVolume() const override { return 1; }
    void PlayBgm(const std::string&) override {}
    void StopBgm() override {}
    void PauseBgm() override {}
    void ResumeBgm() override {}
    void PlaySfx(const std::string&, float) override {}
    void StartLoop(const std::string&, float) override {}
    void StopLoop(const std::string&) override {}
    void StopAllLoops() override { ++stopAllLoops; }
    void SetMusicEnabled(bool) override {}
    void SetSfxEnabled(bool) override {}
    void SetVolumes(float, float) override {}
    int stopAllLoops = 0;
};

class ScreenLog final : public IAnalyticsService {
public:
    void LogScreen(const std::string& screenName) override { screens.push_back(screenName); }
    void LogEvent(const std::string&, const Parameters*) override {}
    std::vector<std::string> screens;
};

class ScreenRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        for (const char* name : {"00_BootIntro", "01_ResourceLoader", "02_Home", "03_WorldMap", "04_Challenges",
                                 "05_Shop", "06_Options", "07_Combat"})
            engine::SceneManager::Register(name, [](const engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediate("02_Home");
        auto* go = engine::GameObject::Create("AppBootstrap");
        engine::DontDestroyOnLoad(go);
        router = go->AddComponent<ScreenRouter>();
        router->SyncCurrentScreenFromActiveScene();
        ServiceLocator::Register<IAudioService>(&audio);
        GameEventBus::Subscribe(EventHandler<ScreenChangedEvent>(
            this, EventHandler<ScreenChangedEvent>::KeyOf(1), [this](const ScreenChangedEvent& e) { changes.push_back(e); }));
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::ResetEngineForTests();
        ServiceLocator::Clear();
        GameEventBus::Clear();
    }
    static void Frame() {
        engine::Lifecycle::RunUpdate();
        engine::Lifecycle::RunLateUpdate();
        engine::SceneManager::Tick();
        engine::DestroyQueue::Flush();
    }
    void Arrive(ScreenId target) {
        router->GoTo(target);
        for (int i = 0; i < 10 && router->IsTransitioning(); ++i) Frame();
        ASSERT_FALSE(router->IsTransitioning());
        ASSERT_EQ(router->CurrentScreen(), target);
    }

    ScreenRouter* router = nullptr;
    LoopCounter audio;
    std::vector<ScreenChangedEvent> changes;
};

TEST_F(ScreenRouterTest, LoadsOneSceneAtATimeAndAnnouncesOnCompletion) {
    std::vector<float> progress;
    router->SubscribeLoadProgressChanged([&](float p) { progress.push_back(p); });
    ScreenLog analytics;
    ServiceLocator::Register<IAnalyticsService>(&analytics);
    test::LogCapture log;

    router->GoTo(ScreenId::WorldMap, std::string("payload"));
    EXPECT_TRUE(router->IsTransitioning());
    EXPECT_EQ(router->CurrentScreen(), ScreenId::Home) << "the screen changes only when the load completes";
    EXPECT_EQ(router->PreviousScreen(), ScreenId::Home);

    router->GoTo(ScreenId::Shop);
    EXPECT_EQ(log.Warnings("[TMV:ROUTER] Ignoring GoTo(Shop) while a scene transition is already running."), 1);
    EXPECT_EQ(std::any_cast<std::string>(router->CurrentPayload()), "payload") << "an ignored request changes nothing";

    while (router->IsTransitioning()) Frame();
    EXPECT_EQ(router->CurrentScreen(), ScreenId::WorldMap);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "03_WorldMap");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(analytics.screens, std::vector<std::string>{"WorldMap"});
    EXPECT_EQ(changes[0].FromScreen, ScreenId::Home);
    EXPECT_EQ(changes[0].ToScreen, ScreenId::WorldMap);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
}

TEST_F(ScreenRouterTest, ProgressIsScaledToTheLoadPhase) {
    // The engine reports 0.3, 0.6, 0.9 while loading; 0.9 counts as complete.
    std::vector<float> progress;
    router->SubscribeLoadProgressChanged([&](float p) { progress.push_back(p); });
    Arrive(ScreenId::Options);
    auto reported = [&](float value) {
        for (float p : progress)
            if (std::fabs(p - value) < 1e-5f) return true;
        return false;
    };
    EXPECT_TRUE(reported(0.3f / 0.9f));
    EXPECT_TRUE(reported(0.6f / 0.9f));
    for (float p : progress) EXPECT_LE(p, 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(ScreenRouterTest, LeavingCombatStopsLoopsButCombatToCombatDoesNot) {
    int leaving = 0;
    router->SubscribeLeavingCombat([&] { ++leaving; });
    Arrive(ScreenId::Combat);
    EXPECT_EQ(leaving, 0);
    Arrive(ScreenId::Combat);
    EXPECT_EQ(leaving, 0);
    EXPECT_EQ(audio.stopAllLoops, 0);
    Arrive(ScreenId::Home);
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(audio.stopAllLoops, 1);
}

TEST_F(ScreenRouterTest, GoBackUsesThePreviousScreenUnlessItIsUnusable) {
    Arrive(ScreenId::WorldMap);
    Arrive(ScreenId::Shop);
    router->GoBack(ScreenId::Home);
    while (router->IsTransitioning()) Frame();
    EXPECT_EQ(router->CurrentScreen(), ScreenId::WorldMap);

    Arrive(ScreenId::Loading);
    Arrive(ScreenId::Shop);
    router->GoBack(ScreenId::Home);
    while (router->IsTransitioning()) Frame();
    EXPECT_EQ(router->CurrentScreen(), ScreenId::Home);
}

TEST_F(ScreenRouterTest, StartBattleLeavesAPendingRequestEvenWhenTheLoadIsIgnored) {
    test::LogCapture log;
    router->GoTo(ScreenId::WorldMap);
    router->StartBattle("h_3", GameMode::Elemental, true);
    EXPECT_TRUE(log.Contains("[TMV:ROUTER] Starting battle: level=h_3, mode=Elemental, resume=True"));
    EXPECT_EQ(log.Warnings("Ignoring GoTo(Combat)"), 1);
    ASSERT_TRUE(router->HasPendingBattleRequest());
    const BattleLaunchRequest request = router->ConsumeBattleLaunchRequest();
    EXPECT_EQ(request.LevelId, "h_3");
    EXPECT_EQ(request.GameMode, GameMode::Elemental);
    EXPECT_TRUE(request.ResumeFromSnapshot);
    EXPECT_FALSE(router->HasPendingBattleRequest());

    while (router->IsTransitioning()) Frame();
    router->StartBattle("a_1", GameMode::Normal, false);
    EXPECT_EQ(std::any_cast<BattleLaunchRequest>(router->CurrentPayload()).LevelId, "a_1");
    while (router->IsTransitioning()) Frame();
    EXPECT_EQ(router->CurrentScreen(), ScreenId::Combat);
}

TEST_F(ScreenRouterTest, DialogsGoToTheRegisteredHostOrAreWarnedAbout) {
    test::LogCapture log;
    EXPECT_EQ(router->ActiveDialog(), DialogId::None);
    router->OpenDialog(DialogId::Skills);
    EXPECT_EQ(log.Warnings("OpenDialog(Skills) requested but no IDialogHost is registered in active scene."), 1);
    router->CloseTopDialog();
    router->CloseAllDialogs();

    FakeDialogHost host, other;
    router->RegisterDialogHost(&host);
    router->OpenDialog(DialogId::Ok);
    router->OpenDialog(DialogId::Pause);
    EXPECT_EQ(router->ActiveDialog(), DialogId::Pause);
    router->CloseTopDialog();
    EXPECT_EQ(router->ActiveDialog(), DialogId::Ok);
    router->UnregisterDialogHost(&other);
    EXPECT_EQ(router->DialogHost(), &host) << "only the registered host can unregister itself";

    router->GoTo(ScreenId::Options);
    EXPECT_EQ(host.closeAllCalls, 1) << "changing screen closes the dialogs";
    router->UnregisterDialogHost(&host);
    EXPECT_EQ(router->ActiveDialog(), DialogId::None);
}

TEST_F(ScreenRouterTest, SceneNamesMapToScreens) {
    EXPECT_EQ(router->ResolveScreenIdFromSceneName("02_HOME"), ScreenId::Home);
    EXPECT_EQ(router->ResolveScreenIdFromSceneName("07_combat"), ScreenId::Combat);
    EXPECT_EQ(router->ResolveScreenIdFromSceneName("Sandbox"), ScreenId::Home);
    EXPECT_EQ(router->ResolveSceneName(static_cast<ScreenId>(42)), "02_Home");
}

TEST_F(ScreenRouterTest, ScenesOutsideTheBuildChangeStateWithoutLoading) {
    test::LogCapture log;
    router->sceneResourceLoader = "01_Missing";
    router->GoTo(ScreenId::Loading);
    EXPECT_TRUE(log.Contains("Optional scene '01_Missing' not in build; routing Loading -> Home."));
    while (router->IsTransitioning()) Frame();
    EXPECT_EQ(router->CurrentScreen(), ScreenId::Home);

    router->sceneOptions = "06_Missing";
    router->GoTo(ScreenId::Options);
    EXPECT_FALSE(router->IsTransitioning());
    EXPECT_EQ(router->CurrentScreen(), ScreenId::Options);
    EXPECT_EQ(log.Warnings("06_Missing"), 1);
    EXPECT_EQ(changes.back().ToScreen, ScreenId::Options);

    router->sceneShop = "";
    router->GoTo(ScreenId::Shop);
    EXPECT_EQ(log.Errors("No scene mapped for ScreenId.Shop."), 1);
    EXPECT_EQ(router->CurrentScreen(), ScreenId::Options);
    EXPECT_EQ(router->PreviousScreen(), ScreenId::Options);
}

}  // namespace
}  // namespace gv
