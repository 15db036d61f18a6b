// A full battle frame, driven by the combat scene driver on the offscreen GL context: the world
// tick, the mirror into pooled views, the effects and the magic field, and the drawing, with 300
// creeps on the field and with none (the frame's fixed cost: the full-screen passes). Times are
// wall clock per frame; GL keeps at most one frame queued behind the one being built, so a frame
// also pays for the driver drawing the one before. Counters: draw calls and batches of the last
// frame, and the heap allocations of one mirror pass once the same entities live on.
//
// On a machine without a GPU the GL backend is Mesa's software rasterizer, whose vertex and pixel
// work runs on the CPU; it draws on one thread fewer than the cores, as in the game. Run it on
// one driver thread (all drawing on this thread) with
//   LP_NUM_THREADS=0 CombatFrameBench --benchmark_filter=CombatFrame0Creeps
// and the frame's CPU side alone (the GPU's work thrown away) with GALLIUM_NOOP=1.
//
// The CombatFramePasses benchmarks draw the same frames pass by pass (PassProfiler: glFinish
// around every pass, an occlusion query counting its fragments) and print a table of the passes
// with their median milliseconds; their wall time is the serialised frame, slower than a real one.
//   CombatFrameBench --benchmark_filter=CombatFramePasses
//
// CombatFrameCounted300Creeps runs 20 steady frames inside one function that a profiler can count
// alone: the game and engine side of a frame is what that function executes less what the GL
// driver executes under it. Counted with
//   GALLIUM_NOOP=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy valgrind --tool=callgrind
//     --separate-threads=yes --compress-strings=no --compress-pos=no
//     --toggle-collect='*CountedFrames*' --callgrind-out-file=out.%p
//     CombatFrameBench --benchmark_filter=CombatFrameCounted
//   scripts/count-frame-instructions.py out.<pid>-01 20
// (the valgrind command on one line; the script prints instructions per frame: all, the driver's,
// the game's side).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/CreepEntity.h"
#include "combat_view/CombatPrefabCatalogSO.h"
#include "combat_view/CombatSceneController.h"
#include "combat_view/CombatViewMirror.h"
#include "combat_view/CombatViewPoolManager.h"
#include "combat_view/CombatViewTemplates.h"
#include "core/MathUtils.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PassProfiler.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRasterizerThreads.h"
#include "levels/BattleSession.h"
#include "services/AppBootstrap.h"
#include "services/AudioManager.h"
#include "services/ScreenRouter.h"
#include "simulation/WorldModel.h"

// Counting every allocation of the program; sanitizer builds keep their own allocator.
#include "AllocationCounter.h"

namespace {

void AddCreeps(gv::WorldModel& world, const gv::PassiveSkillCalculator* calc, int count) {
    for (int i = 0; i < count; ++i) {
        auto creep = std::make_shared<gv::CreepEntity>(gv::MonsterArchetype::Simple, 0, calc);
        creep->X = 0.1f + 0.8f * static_cast<float>(i % 20) / 19.f;
        creep->Y = 0.35f + 0.55f * static_cast<float>(i / 20) / 14.f;
        creep->WidthDp = 40.f;
        creep->HeightDp = 40.f;
        creep->Hp = creep->MaxHp = 1e9f;  // they stay for the whole run
        world.InsertDirect(world.Creeps, creep);
    }
}

// Every pass of the frames drawn, by its place in the frame (label and how many times it came
// before in the same frame), printed as a table of medians.
class PassTable {
public:
    void Add(const std::vector<engine::PassSample>& frame) {
        std::map<std::string, int> seen;
        for (const engine::PassSample& sample : frame) {
            const std::string key = sample.label + "#" + std::to_string(seen[sample.label]++);
            auto it = std::find_if(_rows.begin(), _rows.end(), [&](const Row& r) { return r.key == key; });
            if (it == _rows.end()) {
                _rows.push_back({key, sample, {}});
                it = _rows.end() - 1;
            }
            it->times.push_back(sample.ms);
            it->sample.fragments = sample.fragments;
        }
        _frames += 1;
    }

    void Print(const char* title) const {
        std::printf("\n%s: passes of the frame, median over %d frames (glFinish around each pass)\n", title, _frames);
        std::printf("%-52s %-14s %9s %10s %6s %8s %8s\n", "pass", "target", "viewport", "fragments", "/scr", "ms",
                    "min ms");
        double total = 0.0, totalMin = 0.0;
        for (const Row& row : _rows) {
            std::vector<double> t = row.times;
            std::sort(t.begin(), t.end());
            const double median = t.empty() ? 0.0 : t[t.size() / 2];
            // A pass missing from some frames counts for its share of them.
            const double perFrame = median * static_cast<double>(t.size()) / std::max(1, _frames);
            const double minimum = t.empty() ? 0.0 : t.front() * static_cast<double>(t.size()) / std::max(1, _frames);
            total += perFrame;
            totalMin += minimum;
            const auto& s = row.sample;
            const std::string target = (s.defaultFramebuffer ? "screen " : "offscreen ") +
                                       std::to_string(s.viewportWidth) + "x" + std::to_string(s.viewportHeight);
            const long long viewport = static_cast<long long>(s.viewportWidth) * s.viewportHeight;
            std::printf("%-52s %-14s %9lld %10lld %6.2f %8.3f %8.3f%s\n", s.label.c_str(), target.c_str(), viewport,
                        s.fragments, static_cast<double>(s.fragments) / ScreenPixels, perFrame, minimum,
                        s.clear ? " (clear)" : "");
        }
        std::printf("%-52s %-14s %9s %10s %6s %8.3f %8.3f\n", "sum of passes", "", "", "", "", total, totalMin);
    }

private:
    static constexpr double ScreenPixels = 480.0 * 800.0;
    struct Row {
        std::string key;
        engine::PassSample sample;
        std::vector<double> times;
    };
    std::vector<Row> _rows;
    int _frames = 0;
};

// The frames a profiler counts; kept out of line so that its name marks them.
constexpr int CountedFrameCount = 20;
[[gnu::noinline]] void CountedFrames(engine::Application& app) { app.StepFrames(CountedFrameCount, 1.0 / 60.0); }

enum class FrameMode { Timed, Passes, Counted };

void RunCombatFrame(benchmark::State& state, int creepCount, FrameMode mode = FrameMode::Timed) {
    const bool passes = mode == FrameMode::Passes;
    // As the game does; the first run sets it before any thread exists.
    engine::SoftwareRasterizerThreads::LeaveCoreToMainThread();
    engine::ResetEngineForTests();
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    engine::Platform::SetPersistentDataPath("/tmp/glv_combat_frame_bench");
    engine::Preferences::ResetForTests("/tmp/glv_combat_frame_bench");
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
    gv::WorldModel& world = *driver->World();
    AddCreeps(world, driver->Session()->Calculator.get(), creepCount);
    app.StepFrames(30, 1.0 / 60.0);  // views made, effects warmed up

    PassTable table;
    engine::PassProfiler::SetEnabled(passes);
    for (auto _ : state) {
        if (mode == FrameMode::Counted) {
            CountedFrames(app);
            continue;
        }
        app.StepFrames(1, 1.0 / 60.0);
        if (passes) table.Add(engine::PassProfiler::LastFrame());
    }
    engine::PassProfiler::SetEnabled(false);
    if (passes) table.Print(creepCount > 0 ? "300 creeps" : "0 creeps");

    const engine::RenderStats& stats = engine::RenderStats::LastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["entities"] = static_cast<double>(driver->ViewMirror().Views().size());

    if (creepCount > 0 && mode == FrameMode::Timed) {
        // A mirror pass over the same world with its own pool: after the first pass (views made)
        // nothing is allocated while the same entities live on.
        gv::CombatViewPoolManager pool(catalog.get(), gv::ServiceLocator::TryGet<gv::SpriteRegistrySO>(), holder, holder,
                                       holder, holder);
        gv::CombatViewMirror mirror;
        mirror.Bind(&world, &pool, gv::ServiceLocator::TryGet<gv::SpriteRegistrySO>(), driver->Session()->Calculator.get());
        mirror.SynchronizeAllEntities(false);
        mirror.SynchronizeAllEntities(true);
        const long long before = glv_bench::AllocationCount();
        constexpr int Passes = 100;
        for (int i = 0; i < Passes; ++i) mirror.SynchronizeAllEntities(true);
#if GLV_COUNTING_ALLOCATIONS
        state.counters["mirrorAllocsPerPass"] = static_cast<double>(glv_bench::AllocationCount() - before) / Passes;
#else
        (void)before;
#endif
        mirror.ReleaseAll(false);
    }

    app.Shutdown();
    engine::ResetEngineForTests();
}
void BM_CombatFrame300Creeps(benchmark::State& state) { RunCombatFrame(state, 300); }
void BM_CombatFrame0Creeps(benchmark::State& state) { RunCombatFrame(state, 0); }
void BM_CombatFramePasses300Creeps(benchmark::State& state) { RunCombatFrame(state, 300, FrameMode::Passes); }
void BM_CombatFramePasses0Creeps(benchmark::State& state) { RunCombatFrame(state, 0, FrameMode::Passes); }
void BM_CombatFrameCounted300Creeps(benchmark::State& state) { RunCombatFrame(state, 300, FrameMode::Counted); }
BENCHMARK(BM_CombatFrame300Creeps)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_CombatFrame0Creeps)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_CombatFramePasses300Creeps)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();
BENCHMARK(BM_CombatFramePasses0Creeps)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();
BENCHMARK(BM_CombatFrameCounted300Creeps)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
