// The game played through its screens on the headless engine with mouse clicks:
// a new profile boots from the intro to the camp, goes to the world map and taps the
// first territory, its battle starts; the battle is interrupted, and the next run
// offers it again at the camp and resumes it; the player speeds it up and wins it with
// flicks of the sling aimed at the monsters, reads the summary and goes back to the map,
// where the next territory has opened, as the profile on disk says too.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "../support/TestDataFolder.h"
#include "../support/GameStatics.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "combat_view/CombatSceneController.h"
#include "ai/WhispGroupEntity.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/IHelpTriggerService.h"
#include "core/ISaveService.h"
#include "core/ServiceLocator.h"
#include "data/WorldMapDatabaseSO.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "input/MagicFieldInputController.h"
#include "levels/BattleSession.h"
#include "levels/SpawnWaveSource.h"
#include "simulation/WorldModel.h"
#include "services/AppBootstrap.h"
#include "services/SaveService.h"
#include "services/ScreenRouter.h"
#include "ui/ModalStackManager.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/dialogs/SummaryDialogView.h"
#include "ui/screens/CombatScreen.h"
#include "ui/screens/WorldMapScreen.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// What a resumed battle must bring back of the one left: its wave, its monsters, its
// settlement's health and its mana.
struct BattleState {
    int32_t wave = -1;
    std::vector<std::pair<float, float>> creeps;  // positions of the monsters on the field
    std::vector<float> houseHp;
    float mana = -1.f;

    static BattleState Of(const BattleSession& session) {
        BattleState state;
        const WorldModel& world = *session.World;
        state.wave = session.Waves ? session.Waves->CurrentWaveIndex() : -1;
        for (const auto& c : world.Creeps)
            if (c->IsActive && !c->IsDestroyed) state.creeps.emplace_back(c->X, c->Y);
        for (const auto& house : world.TargetHouses) state.houseHp.push_back(house->Hp);
        state.mana = world.ManaController != nullptr ? world.ManaController->AvailableMana() : -1.f;
        return state;
    }
};

class GameFlowEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("glv_e2e_" + std::to_string(::getpid()));
        test::RemoveGameDataFolder(dataDir);
        Reset();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    }
    void TearDown() override {
        app.reset();
        Reset();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        engine::Resources::SetRoot("");
        test::RemoveGameDataFolder(dataDir);
    }
    static void Reset() {
        test::ResetGameStatics();
    }
    // A fresh process: the program's install and its first scene.
    void Launch() {
        app.reset();
        Reset();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        ASSERT_TRUE(app->Init());
        engine::Screen::SetSize(450, 800);
        GameSetup::Install(CommandLineOptions{.headless = true});
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]));
    }
    void Frame(int n = 1) { app->StepFrames(n, 1.0 / 60.0); }
    // A frame of a wait. Unpaced frames outrun files the game reads on a worker (the loader's and
    // the SDK's): on a busy machine a few hundred of them pass before one read lands, where the
    // game at 60 frames a second would have waited seconds. While a read is out, each frame
    // lets a millisecond of real time pass.
    void WaitFrame() {
        Frame();
        if (engine::Platform::PendingStreamingRequests() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ScreenRouter* Router() const { return AppBootstrap::Instance()->screenRouter.Get(); }
    // Steps until the router shows the screen, at most `seconds` of game time.
    bool WaitFor(ScreenId screen, float seconds = 20.f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (AppBootstrap::Instance() != nullptr && Router() != nullptr && !Router()->IsTransitioning() &&
                Router()->CurrentScreen() == screen)
                break;
            WaitFrame();
        }
        Frame(3);
        return Router() != nullptr && Router()->CurrentScreen() == screen;
    }
    void ClickAt(engine::Vec2 p) {
        engine::Input::InjectMouseMove(p);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, p);
        Frame();
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, p);
        Frame();
    }
    static engine::GameObject* Find(const std::string& name) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::GameObject* go = root->FindChild(name, true)) return go;
        return nullptr;
    }
    void Click(const std::string& name) {
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        ClickAt(engine::RectTransform::Of(go)->WorldRect().Center());
    }
    void ClickTerritory(const char* id) {
        auto* screen = engine::FindObjectOfType<WorldMapScreen>();
        ASSERT_NE(screen, nullptr);
        const auto entry = ServiceLocator::Get<WorldMapDatabaseSO>().Get(id);
        ASSERT_NE(entry, nullptr);
        const engine::Vec3 p = screen->mapCamera->WorldToScreenPoint({entry->centerX, entry->centerY, 0.f});
        ClickAt({p.x, p.y});
    }

    // A guide card that holds the battle is read and closed with its OK button.
    void CloseGuideCards(const CombatScreen& combat) {
        for (int i = 0; i < 10 && combat.modalStack->TopDialogId() == DialogId::HelpTopic; ++i) Click("BtnOk");
    }
    // The monster nearest the magic field: the one about to reach the tower.
    static const BaseModel* NearestMonster(const WorldModel& world) {
        const BaseModel* best = nullptr;
        for (const auto& c : world.Creeps) {
            // A whisp group is an invisible centre; its whisps are the targets.
            if (!c->IsActive || c->IsDestroyed || dynamic_cast<const WhispGroupEntity*>(c.get()) != nullptr) continue;
            if (best == nullptr || c->Y < best->Y) best = c.get();
        }
        return best;
    }
    // A flick of the sling toward a point of the field (reference pixels), with the mouse:
    // pressed in the magic field under the middle of the beam, released two frames later
    // on the way to the point, so the spell leaves the beam toward it.
    void FlickAt(const CombatSceneController& driver, engine::Vec2 target) {
        const engine::Vec2 start{240.f, 40.f};
        engine::Vec2 way = target - start;
        const float length = way.Length();
        if (length < 1.f) return;
        way = way / length;
        const engine::Camera* camera = driver.combatCamera.Get();
        auto onScreen = [camera](engine::Vec2 ref) {
            const engine::Vec3 p = camera->WorldToScreenPoint({ref.x, ref.y, 0.f});
            return engine::Vec2{p.x, p.y};
        };
        engine::Input::InjectMouseMove(onScreen(start));
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, onScreen(start));
        Frame();
        engine::Input::InjectMouseMove(onScreen(start + way * 30.f));
        Frame();
        const engine::Vec2 release = onScreen(start + way * 60.f);
        engine::Input::InjectMouseMove(release);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, release);
        Frame();
    }

    fs::path dataDir;
    std::unique_ptr<engine::Application> app;
};

TEST_F(GameFlowEndToEndTest, ANewProfileFightsTheFirstBattleResumesItOnTheNextRunAndWinsIt) {
    Launch();
    ASSERT_TRUE(WaitFor(ScreenId::Home)) << "intro and loader hand over to the camp";
    Click("ExpeditionKeystone");
    ASSERT_TRUE(WaitFor(ScreenId::WorldMap));
    auto* map = engine::FindObjectOfType<WorldMapScreen>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->AvailableNodes().size(), 1u);

    ClickTerritory("h_1");
    auto* stack = engine::FindObjectOfType<ModalStackManager>();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->TopDialogId(), DialogId::LocationDetails) << "the tap asks for h_1's details";
    // Fight on the details card starts the battle through the router.
    Click("BtnFight");
    ASSERT_TRUE(WaitFor(ScreenId::Combat));
    auto* driver = engine::FindObjectOfType<CombatSceneController>();
    ASSERT_NE(driver, nullptr);
    Frame(120);
    ASSERT_NE(driver->Session(), nullptr);
    auto* combat = engine::FindObjectOfType<CombatScreen>();
    ASSERT_NE(combat, nullptr);
    // The first battle opens with the guide's first card, which holds the battle until read.
    stack = engine::FindObjectOfType<ModalStackManager>();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->TopDialogId(), DialogId::HelpTopic);
    EXPECT_TRUE(combat->IsPaused());
    EXPECT_TRUE(ServiceLocator::Get<IHelpTriggerService>().HasShownTopic(1));
    Click("BtnOk");
    EXPECT_FALSE(stack->HasOpenDialogs());
    EXPECT_FALSE(combat->IsPaused());

    Frame(60);  // the first monsters come out
    const int64_t tickAtPause = driver->Session()->World->SimulationTick;
    ASSERT_GT(tickAtPause, 0);
    const BattleState atPause = BattleState::Of(*driver->Session());
    ASSERT_FALSE(atPause.creeps.empty()) << "a battle with monsters on the field is left";
    // The player leaves the app mid-battle: the battle is kept.
    AppBootstrap::Instance()->OnApplicationPause(true);
    ASSERT_TRUE(ServiceLocator::Get<ISaveService>().HasActiveBattleSnapshot());

    // Next run: the camp offers the battle and OK resumes it.
    Launch();
    ASSERT_TRUE(WaitFor(ScreenId::Home));
    stack = engine::FindObjectOfType<ModalStackManager>();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->TopDialogId(), DialogId::OkCancel);
    Click("BtnOk");
    ASSERT_TRUE(Router()->HasPendingBattleRequest());
    EXPECT_EQ(Router()->PendingBattleRequest().LevelId, "h_1");
    EXPECT_TRUE(Router()->PendingBattleRequest().ResumeFromSnapshot);
    // The battle as it is brought back, on the first frame it exists.
    driver = nullptr;
    for (int i = 0; i < 20 * 60 && (driver == nullptr || driver->Session() == nullptr); ++i) {
        WaitFrame();
        driver = engine::FindObjectOfType<CombatSceneController>();
    }
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->Session(), nullptr);
    // Its first frame may already have run one tick of it.
    const int64_t ticksSince = driver->Session()->World->SimulationTick - tickAtPause;
    ASSERT_TRUE(ticksSince == 0 || ticksSince == 1) << ticksSince << " ticks since the pause";
    const BattleState resumed = BattleState::Of(*driver->Session());
    EXPECT_EQ(resumed.wave, atPause.wave);
    EXPECT_EQ(resumed.houseHp, atPause.houseHp);
    ASSERT_EQ(resumed.creeps.size(), atPause.creeps.size());
    for (size_t i = 0; i < resumed.creeps.size(); ++i) {  // a tick moves a monster a few pixels at most
        EXPECT_NEAR(resumed.creeps[i].first, atPause.creeps[i].first, 0.01f) << "monster " << i;
        EXPECT_NEAR(resumed.creeps[i].second, atPause.creeps[i].second, 0.01f) << "monster " << i;
    }
    EXPECT_NEAR(resumed.mana, atPause.mana, 1.f);  // a tick's refill at most
    ASSERT_TRUE(WaitFor(ScreenId::Combat));

    // The guide's next card, then double speed from the HUD and a flick at the nearest monster
    // every few ticks; each card that comes up is read and closed.
    combat = engine::FindObjectOfType<CombatScreen>();
    ASSERT_NE(combat, nullptr);
    CloseGuideCards(*combat);
    EXPECT_FALSE(combat->IsPaused());
    Click("BtnBattleSpeed");
    ASSERT_EQ(GameConfig::BattleSpeedMultiplier(), 2);
    const WorldModel& world = *driver->World();
    int flicks = 0, launched = 0;
    MagicFieldInputController& input = *driver->InputController();
    const auto shots = input.OnSlingDragEnded.Subscribe([&](bool shot, engine::Vec2, float) { launched += shot; });
    for (int frame = 0; frame < 60 * 90 && !world.IsBattleEnded; ++frame) {
        if (combat->modalStack->HasOpenDialogs()) {
            ASSERT_EQ(combat->modalStack->TopDialogId(), DialogId::HelpTopic);
            CloseGuideCards(*combat);
            continue;
        }
        if (const BaseModel* monster = NearestMonster(world)) {
            FlickAt(*driver, {monster->X * CombatSceneController::ReferenceWidth,
                              monster->Y * CombatSceneController::ReferenceHeight});
            ++flicks;
        }
        Frame();
    }
    input.OnSlingDragEnded.Unsubscribe(shots);
    ASSERT_TRUE(world.IsBattleEnded) << flicks << " flicks, wave " << world.Stats.waveNum;
    EXPECT_GT(launched, world.Stats.monstersKilled / 2) << "the flicks cast the spells that won";
    EXPECT_EQ(world.CountActiveTargetHouses(), static_cast<int32_t>(world.TargetHouses.size())) << "no tower lost";

    // The summary tells of the victory; its map button leads back to the world map.
    for (int i = 0; i < 60 && combat->modalStack->TopDialogId() != DialogId::Summary; ++i) Frame();
    ASSERT_EQ(combat->modalStack->TopDialogId(), DialogId::Summary);
    auto* summary = engine::FindObjectOfType<SummaryDialogView>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->headerTitleText->text, "Victory!");
    EXPECT_EQ(summary->CurrentTargets().kills, world.Stats.monstersKilled);
    EXPECT_EQ(summary->CurrentTargets().towersLost, 0);
    Frame(90);  // the count-up
    Click("BtnMap");
    ASSERT_TRUE(WaitFor(ScreenId::WorldMap));
    map = engine::FindObjectOfType<WorldMapScreen>();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(Find("Done_h_1"), nullptr) << "h_1 carries its done badge";
    ASSERT_EQ(map->AvailableNodes().size(), 1u);
    EXPECT_EQ(map->AvailableNodes()[0].NodeRoot->Name(), "NodeRoot_h_2");

    // The profile on disk says the same.
    SaveService disk(dataDir.string());
    disk.LoadAll();
    EXPECT_TRUE(disk.Profile().IsLevelCompleted("h_1", GameMode::Normal));
    EXPECT_FALSE(disk.Profile().IsLevelCompleted("h_2", GameMode::Normal));
    EXPECT_FALSE(disk.HasActiveBattleSnapshot()) << "the won battle is not offered again";
}

}  // namespace
}  // namespace gv
