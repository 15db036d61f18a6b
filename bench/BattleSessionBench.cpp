// A whole 10-wave battle played headless by the scripted player, on a bundled map,
// built as the combat scene builds it. The "x_realtime" counter is simulated
// battle time over wall time.
#include <memory>

#include <benchmark/benchmark.h>

#include "data/LevelDatabaseSO.h"
#include "engine/platform/Resources.h"
#include "levels/HeadlessBattle.h"

namespace {

using namespace gv;

void BM_WholeBattleWithBot(benchmark::State& state) {
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    BattleCatalogs catalogs = BattleCatalogs::LoadFromResources();
    // An early campaign map stretched to ten waves, so the scripted player lives through all of them.
    auto levels = std::make_shared<LevelDatabaseSO>();
    LevelEntry level = HeadlessBattle::FallbackLevel("h_2");
    if (const auto entry = catalogs.Levels->Get("h_2")) level = *entry;
    level.waves = 10;
    levels->levels.push_back(std::make_shared<LevelEntry>(level));
    levels->RebuildIndex();
    catalogs.Levels = levels;

    int64_t ticks = 0;
    int64_t wavesReached = 0;
    int64_t battles = 0;
    for (auto _ : state) {
        HeadlessBattle battle(catalogs, "h_2", GameMode::Normal, 42 + battles, true, nullptr);
        battle.RunUntil(60LL * 60 * 60);
        const HeadlessBattleResult r = battle.Result();
        ticks += r.Ticks;
        wavesReached += r.WaveReached;
        ++battles;
        benchmark::DoNotOptimize(r.MonstersKilled);
    }
    const double simulatedSeconds = static_cast<double>(ticks) / 60.0;
    state.counters["x_realtime"] = benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsRate);
    state.counters["ticks_per_battle"] = static_cast<double>(ticks) / static_cast<double>(battles);
    state.counters["waves_reached"] = static_cast<double>(wavesReached) / static_cast<double>(battles);
}
BENCHMARK(BM_WholeBattleWithBot)->Unit(benchmark::kMillisecond);

}  // namespace
