/*
 * Boots the game into a temporary data folder of its own and lets one battle be run in two ways,
 * through the scene driver or through a bare component, with the same frame stepping and scripted
 * mouse. Play takes a callback that returns the session, so it does not care which of the two is
 * running, and it reduces the outcome to two strings that can be compared. The game keeps much of
 * its state in statics, so these are cleared before the engine is built and again after it is shut
 * down. A test sets its fields first, makes a driver or runner, and then steps frames, since the
 * battle is only created once a frame starts the component.
 */
#pragma once
// A headless engine with the game booted, for tests of the combat scene driver: a camera, the
// driver on its own node (set up while inactive, as the combat scene builds it), frame stepping
// with an optional scripted mouse, and the same battle run bare (session and battle input only,
// no presentation) for comparisons. A render test draws the frames on an offscreen window instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "../support/ScriptedMouse.h"
#include "../support/GameStatics.h"
#include "combat_view/CombatSceneController.h"
#include "combat_view/CombatViewTemplates.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ISaveService.h"
#include "core/MathUtils.h"
#include "core/ProfileSaveData.h"
#include "core/RealSize.h"
#include "core/ServiceLocator.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/SpellCastManager.h"
#include "data/BalanceConfigSO.h"
#include "data/CatalogBuilder.h"
#include "data/GestureLibrarySO.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "core/IHelpTriggerService.h"
#include "core/ILeaderboardService.h"
#include "core/IProgressService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/Json.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "input/InputCoordinateMapper.h"
#include "input/MagicFieldInputController.h"
#include "input/RuneGestureRecognizer.h"
#include "levels/BattleSession.h"
#include "levels/BattleSessionFactory.h"
#include "levels/HeadlessBattle.h"
#include "levels/SpawnWaveSource.h"
#include "services/AppBootstrap.h"
#include "services/AudioManager.h"
#include "services/ScreenRouter.h"

namespace gv::test {

// What a battle ended with, as one comparable line, and its mid-battle snapshot as text.
struct BattleRecord {
    // Left empty if there was no session when Play finished.
    std::string resultLine;
    std::string snapshotText;
};

// The session must have a world; a missing wave source is accepted and counts as wave 0.
inline std::string ResultLineOf(const BattleSession& session) {
    const WorldModel& world = *session.World;
    HeadlessBattleResult r;
    r.Level = world.LevelId;
    r.Mode = world.GameMode;
    r.Ended = world.IsBattleEnded;
    // Victory is reported only together with the end of the battle, so a run cut short by the
    // frame limit cannot pass for a win.
    r.Victory = world.IsBattleEnded && world.IsVictory;
    r.Ticks = world.SimulationTick;
    r.WaveReached = session.Waves ? session.Waves->CurrentWaveIndex() : 0;
    r.MonstersKilled = world.Stats.monstersKilled;
    r.TowersLost = world.Stats.towersLost;
    r.OrbsFound = world.Stats.orbsFound;
    return r.ToJsonLine();
}

// The battle as the driver builds it, stepped by the same frame loop, without anything drawn.
class BareBattleRunner final : public engine::Component {
public:
    // Level and mode are read once, in Start, so a test must set them before the first frame.
    std::string levelId = "h_1";
    GameMode mode = GameMode::Normal;
    std::unique_ptr<BattleSession> session;

    // Each piece of data is looked up in the registered services first and loaded from the
    // resource files if that finds nothing. The session comes next, and the input controller last
    // because it needs the session's world.
    void Start() override {
        // Hit boxes as the driver makes sure of them.
        if (!RealSizeManager::IsInitialized()) {
            auto* sizes = ServiceLocator::TryGet<RealSizeDatabaseSO>();
            std::string sizeText;
            if (sizes != nullptr && !sizes->entries.empty())
                RealSizeManager::Initialize(sizes);
            else if (engine::Resources::LoadText("RawData/size_config", sizeText))
                RealSizeManager::InitializeFromJson(sizeText);
        }
        auto* levels = ServiceLocator::TryGet<LevelDatabaseSO>();
        auto entry = levels ? levels->Get(levelId) : nullptr;
        // Copied into a member, as are the owners of the map and waves, because the session
        // factory is handed plain pointers to them.
        _entry = entry ? *entry : HeadlessBattle::FallbackLevel(levelId);
        auto* maps = ServiceLocator::TryGet<LevelMapRegistrySO>();
        _map = maps ? maps->Get(_entry.ResolvedMapId()) : nullptr;
        if (!_map) _map = CatalogBuilder::LoadLevelMap(_entry.ResolvedMapId());
        auto* waves = ServiceLocator::TryGet<WaveConfigDatabaseSO>();
        _waves = waves ? waves->GetForLevel(_entry.levelId) : nullptr;
        // The file name is built from the level id, so level h_1 falls back to h_1_waves.
        if (!_waves) _waves = CatalogBuilder::LoadLevelWaveConfig(_entry.levelId + "_waves");
        session = BattleSessionFactory::Create(&_entry, _map.get(), _waves.get(), mode,
                                               ServiceLocator::TryGet<SpellDatabaseSO>(),
                                               ServiceLocator::TryGet<BalanceConfigSO>(),
                                               ServiceLocator::TryGet<SpriteRegistrySO>(),
                                               ServiceLocator::TryGet<IProgressService>(),
                                               ServiceLocator::TryGet<ILeaderboardService>(),
                                               ServiceLocator::TryGet<IHelpTriggerService>(), nullptr);
        auto mapper = std::make_shared<InputCoordinateMapper>();
        // Synced once, here, so the main camera must already exist and be in place when this
        // component starts.
        mapper->SyncFromCamera(engine::Camera::Main());
        auto recognizer = std::make_shared<RuneGestureRecognizer>();
        auto* library = ServiceLocator::TryGet<GestureLibrarySO>();
        std::string text;
        // An empty library counts as none, and the recognizer then reads the JSON text.
        if (library != nullptr && !library->entries.empty())
            recognizer->LoadFromLibrary(library, false);
        else if (engine::Resources::LoadText("RawData/spells_gestures", text))
            recognizer->LoadFromJson(text, false);
        input = std::make_unique<MagicFieldInputController>(mapper, recognizer);
        input->BoundWorld = session->World.get();
    }

    // Input is polled before the ticks, so what the mouse does in a frame is already known to the
    // ticks of that frame. Polling stops when the battle has ended, though the tick runner is
    // still updated.
    void Update() override {
        if (!session) return;
        WorldModel* world = session->World.get();
        // Both restrictions are copied from the session again every frame, so a change during the
        // battle reaches the input controller before its next poll.
        input->HasThrowingMastery = session->Calculator && session->Calculator->HasThrowingMastery();
        input->RestrictedToFirstSpell = session->Spells && session->Spells->RestrictedToFirstSpell;
        if (!world->IsBattleEnded) input->PollPlatformInput(engine::Time::UnscaledTime());
        // The tick runner decides how many ticks the frame time is worth and calls back for each;
        // the mouse, in contrast, is timed by the unscaled clock.
        session->TickRunner->Update(engine::Time::DeltaTime(), [world] { world->StepTick(); });
    }

    // Declared after the session and so destroyed before it, while the world it is bound to still
    // exists.
    std::unique_ptr<MagicFieldInputController> input;

private:
    LevelEntry _entry;
    std::shared_ptr<LevelMapDataSO> _map;
    std::shared_ptr<WaveConfigEntry> _waves;
};

class CombatDriverFixture : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's saves;
        // leftovers under the same id are deleted next.
        dataDir = std::filesystem::temp_directory_path() / ("glv_combat_driver_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Reset();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        // Registered ahead of EnsureBootstrapped at the end of this method. The audio manager and
        // router are added first, so both are on the object when AppBootstrap joins them.
        engine::Templates::Register(AppBootstrap::TemplateName, [](engine::GameObject& root) {
            root.AddComponent<AudioManager>();
            root.AddComponent<ScreenRouter>();
            root.AddComponent<AppBootstrap>();
        });
        engine::ApplicationOptions options;
        // Exactly one of headless and offscreen is on. The choice is read here, which is why a
        // render test must set drawOnWindow in its constructor.
        options.headless = !drawOnWindow;
        options.offscreen = drawOnWindow;
        if (drawOnWindow) options.beforeWindowCreate = [] { engine::GraphicsDevice::PrepareWindowAttributes(); };
        app = std::make_unique<engine::Application>(options);
        if (drawOnWindow) {
            // A skip leaves this method at once and the test body does not run, but TearDown still
            // does, so it has to cope with a missing device, renderer and camera.
            if (!app->Init()) GTEST_SKIP() << "no offscreen window on this machine";
            device = engine::GraphicsDevice::CreateForWindow(app->GetWindow()->Handle());
            if (!device) GTEST_SKIP() << "no OpenGL context on this machine";
            renderer = std::make_unique<engine::SceneRenderer>(device.get());
            renderer->SetPresent(false);
            app->SetFrameRenderer(renderer.get());
        } else {
            ASSERT_TRUE(app->Init());
        }
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        // The same spot as the middle of the field: the shake test expects the screen centre to
        // map to 240, 400.
        cameraObject->GetTransform()->SetPosition(engine::Vec3(240.f, 400.f, -10.f));
        camera = cameraObject->AddComponent<engine::Camera>();
        AppBootstrap::EnsureBootstrapped();
    }

    // Takes things down in reverse order of use. The application lets go of the renderer before it
    // is destroyed, the renderer goes before the device it was built on, and both go before the
    // shutdown that ends the window they draw to.
    void TearDown() override {
        if (app) app->SetFrameRenderer(nullptr);
        renderer.reset();
        device.reset();
        if (app) app->Shutdown();
        app.reset();
        Reset();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        engine::Resources::SetRoot("");
        std::filesystem::remove_all(dataDir);
    }

    static void Reset() {
        test::ResetGameStatics();
        RealSizeManager::Clear();  // it points into the last test's catalog
    }

    // A player who has learned both spells of every school and the first ultimate of each.
    static void LearnEverySchool() {
        // Needs the save service, so it works only after SetUp has booted the game. The loops set
        // nine levels: types 1, 2 and 11 for each of three schools.
        ProfileSaveData& profile = ServiceLocator::Get<ISaveService>().Profile();
        for (int32_t school = 1; school <= 3; ++school)
            for (int32_t spellType : {1, 2, 11}) profile.SetSpellLevel(school, spellType, 1);
    }

    ScreenRouter* Router() const { return AppBootstrap::Instance()->screenRouter.Get(); }

    // The driver, woken up after `configure` has set its fields; it starts on the next frame.
    CombatSceneController* MakeDriver(const std::function<void(CombatSceneController&)>& configure = {}) {
        // The holder stays inactive while fields are filled in, so the driver does not start with
        // empty roots or without its catalog.
        engine::GameObject* holder = engine::GameObject::Create("CombatSceneController");
        holder->SetActive(false);
        auto* driver = holder->AddComponent<CombatSceneController>();
        driver->combatCamera = camera;
        // The loop runs over the addresses of the driver's five layer fields and gives each a new
        // object under the holder, so the layers go away with it.
        for (auto* root : {&driver->backgroundRoot, &driver->groundEffectsRoot, &driver->entitiesRoot,
                           &driver->effectsRoot, &driver->worldOverlayRoot})
            *root = engine::GameObject::Create("Layer", holder);
        CombatViewTemplates::RegisterAll();
        driver->prefabCatalog = std::make_shared<const CombatPrefabCatalogSO>(CombatViewTemplates::MakeCatalog());
        // Runs after the defaults are set, so a test can replace any of them, as the shake test
        // does with the camera.
        if (configure) configure(*driver);
        holder->SetActive(true);
        return driver;
    }

    // Game time advances by a fixed sixtieth of a second per frame whatever the real speed, so 600
    // frames are ten seconds of play.
    void Step(int frames) { app->StepFrames(frames, FrameSeconds); }

    // Frames with the scripted mouse until the battle ends or maxFrames ran; the snapshot is
    // taken after the first frame that reaches snapshotTick.
    BattleRecord Play(const std::function<BattleSession*()>& session, int64_t maxFrames, int64_t snapshotTick) {
        ScriptedMouse mouse;
        BattleRecord record;
        for (int64_t frame = 0; frame < maxFrames; ++frame) {
            // Asked for again every frame, because there is no session until the component has
            // started; such frames still count towards maxFrames.
            BattleSession* s = session();
            const WorldModel* world = s ? s->World.get() : nullptr;
            if (world && world->IsBattleEnded) break;
            // The mouse moves before the step so that the input poll inside that step sees it; on
            // the first frames it is given a null world.
            mouse.BeforeFrame(frame, world);
            Step(1);
            // The empty text doubles as the mark that no snapshot was taken yet, so only the first
            // match is kept. With snapshotTick 100, a frame ending at tick 99 is passed over and
            // one ending at 100 or 101 is captured.
            if (record.snapshotText.empty() && world && world->SimulationTick >= snapshotTick)
                record.snapshotText = engine::JsonToText(s->World->CaptureSnapshot(), false);
            if (onFrame) onFrame(frame);
        }
        // The mouse is local to this call, so its state is copied out for the test to read
        // afterwards.
        mouseCounts = mouse;
        // Written for an unfinished battle too, in which case the line reports it as not ended.
        if (BattleSession* s = session()) record.resultLine = ResultLineOf(*s);
        return record;
    }

    std::filesystem::path dataDir;
    // Set by a render test's constructor: frames are drawn on an offscreen window.
    bool drawOnWindow = false;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::SceneRenderer> renderer;
    // Not owned here: the camera belongs to its game object, so the pointer is of no use after the
    // engine has shut down.
    engine::Camera* camera = nullptr;
    // Optional; called after each step, once any snapshot of that frame has been taken.
    std::function<void(int64_t)> onFrame;
    ScriptedMouse mouseCounts;
};

}  // namespace gv::test
