// The steady 300-creep battle frame, set up as in the combat frame benchmark, with the frames
// themselves inside one function that a profiler can count alone: the game and engine side of a
// frame is what that function executes less what the GL driver executes under it. Counted with
//   GALLIUM_NOOP=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy valgrind --tool=callgrind
//     --separate-threads=yes --compress-strings=no --compress-pos=no
//     --toggle-collect='*CountedFrames*' --callgrind-out-file=out.%p GameSideFrameBench
//   scripts/count-frame-instructions.py out.<pid>-01 20
// (all on one line; the script prints instructions per frame: all, the driver's, the game's
// side). The same run without valgrind times the frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/CreepEntity.h"
#include "combat_view/CombatPrefabCatalogSO.h"
#include "combat_view/CombatSceneController.h"
#include "combat_view/CombatViewTemplates.h"
#include "core/MathUtils.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "levels/BattleSession.h"
#include "services/AppBootstrap.h"
#include "services/AudioManager.h"
#include "services/ScreenRouter.h"
#include "simulation/WorldModel.h"

namespace {

constexpr int CreepCount = 300;
constexpr int Frames = 20;

void AddCreeps(gv::WorldModel& world, const gv::PassiveSkillCalculator* calc) {
    for (int i = 0; i < CreepCount; ++i) {
        auto creep = std::make_shared<gv::CreepEntity>(gv::MonsterArchetype::Simple, 0, calc);
        creep->X = 0.1f + 0.8f * static_cast<float>(i % 20) / 19.f;
        creep->Y = 0.35f + 0.55f * static_cast<float>(i / 20) / 14.f;
        creep->WidthDp = 40.f;
        creep->HeightDp = 40.f;
        creep->Hp = creep->MaxHp = 1e9f;  // they stay for the whole run
        world.InsertDirect(world.Creeps, creep);
    }
}

// The counted frames; kept out of line so that its name marks them.
[[gnu::noinline]] void CountedFrames(engine::Application& app, int frames) { app.StepFrames(frames, 1.0 / 60.0); }

void BM_GameSideFrame300Creeps(benchmark::State& state) {
    engine::ResetEngineForTests();
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    engine::Platform::SetPersistentDataPath("/tmp/glv_game_side_frame_bench");
    engine::Preferences::ResetForTests("/tmp/glv_game_side_frame_bench");
    engine::ApplicationOptions options;
    options.offscreen = true;
    options.beforeWindowCreate = [] { engine::GraphicsDevice::PrepareWindowAttributes(); };
    engine::Application app(options);
    if (!app.Init()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    auto device = engine::GraphicsDevice::CreateForWindow(app.GetWindow()->Handle());
    if (!device) {
        state.SkipWithError("no GL device");
        return;
    }
    engine::SceneRenderer renderer(device.get());
    app.SetFrameRenderer(&renderer);
    engine::Templates::Register(gv::AppBootstrap::TemplateName, [](engine::GameObject& root) {
        root.AddComponent<gv::AudioManager>();
        root.AddComponent<gv::ScreenRouter>();
        root.AddComponent<gv::AppBootstrap>();
    });
    gv::AppBootstrap::EnsureBootstrapped();

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({240.f, 400.f, -10.f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    gv::CombatViewTemplates::RegisterAll();
    auto catalog = std::make_shared<const gv::CombatPrefabCatalogSO>(gv::CombatViewTemplates::MakeCatalog());
    engine::GameObject* holder = engine::GameObject::Create("CombatSceneController");
    holder->SetActive(false);
    auto* driver = holder->AddComponent<gv::CombatSceneController>();
    driver->combatCamera = camera;
    driver->prefabCatalog = catalog;
    holder->SetActive(true);
    gv::MathUtils::SetRandomSeed(3);
    app.StepFrames(2, 1.0 / 60.0);
    AddCreeps(*driver->World(), driver->Session()->Calculator.get());
    app.StepFrames(30, 1.0 / 60.0);  // views made, effects warmed up

    for (auto _ : state) CountedFrames(app, Frames);
    state.SetItemsProcessed(state.iterations() * Frames);

    app.Shutdown();
    engine::ResetEngineForTests();
}
BENCHMARK(BM_GameSideFrame300Creeps)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
