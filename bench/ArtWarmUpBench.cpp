// Rasterising the whole shipped sprite set, as the loader screen does: every
// file at its manifest size, on one thread and on eight.
#include <benchmark/benchmark.h>

#include "data/AssetManifestLoader.h"
#include "data/SpriteImageResolver.h"
#include "data/SpriteWarmUp.h"
#include "engine/platform/Resources.h"
#include "engine/render/TextureCache.h"

namespace {

void BM_WarmUpWholeSpriteSet(benchmark::State& state) {
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    gv::SpriteRegistrySO sprites;
    gv::AudioCatalogSO audio;
    gv::AssetManifestLoader::LoadFromResources(sprites, audio);
    std::size_t files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::Clear();
        gv::SpriteImageResolver::Clear();
        gv::SpriteWarmUp warmUp(sprites);
        files = warmUp.FileCount();
        state.ResumeTiming();
        warmUp.RunParallel(static_cast<int>(state.range(0)));
    }
    state.counters["files"] = static_cast<double>(files);
    engine::TextureCache::Clear();
}
BENCHMARK(BM_WarmUpWholeSpriteSet)->Arg(1)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
