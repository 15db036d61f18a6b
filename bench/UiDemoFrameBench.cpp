// One frame of the engine's UI demo screen on the offscreen GL context, set up as the game
// program does it (scenes, templates, the sound backend): the frame loop, the canvas walk,
// batching and drawing. Counters: the last frame's draw calls and the heap allocations per
// frame once the screen is warm, which must be none.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneRenderer.h"

#include "AllocationCounter.h"

namespace {

void BM_UiDemoFrame(benchmark::State& state) {
    engine::ResetEngineForTests();
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    engine::Platform::SetPersistentDataPath("/tmp/glv_ui_demo_frame_bench");
    engine::Preferences::ResetForTests("/tmp/glv_ui_demo_frame_bench");
    gv::CommandLineOptions options;
    options.offscreen = true;
    engine::ApplicationOptions appOptions;
    appOptions.offscreen = true;
    appOptions.beforeWindowCreate = [] { engine::GraphicsDevice::PrepareWindowAttributes(); };
    engine::Application app(appOptions);
    if (!app.Init()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    gv::GameSetup::Install(options);
    auto device = engine::GraphicsDevice::CreateForWindow(app.GetWindow()->Handle());
    if (!device) {
        state.SkipWithError("no GL device");
        return;
    }
    engine::SceneRenderer renderer(device.get());
    app.SetFrameRenderer(&renderer);
    engine::Audio::BeginOpenDevice();
    engine::Audio::FinishOpenDevice();
    if (!engine::SceneManager::LoadSceneImmediate("ui_demo")) {
        state.SkipWithError("no ui_demo scene");
        return;
    }
    app.StepFrames(120, 1.0 / 60.0);  // glyphs rasterised; buffers at the size of the widest animated frame

    long long allocations = 0;
    for (auto _ : state) {
        const long long before = glv_bench::AllocationCount();
        app.StepFrames(1, 1.0 / 60.0);
        allocations += glv_bench::AllocationCount() - before;
    }
    const engine::RenderStats& stats = engine::RenderStats::LastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["submittedItems"] = stats.submittedItems;
#if GLV_COUNTING_ALLOCATIONS
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) {
        static char message[96];
        std::snprintf(message, sizeof message, "UI demo frames allocated %lld times", allocations);
        state.SkipWithError(message);
    }
#endif
    app.Shutdown();
    engine::ResetEngineForTests();
}
BENCHMARK(BM_UiDemoFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
