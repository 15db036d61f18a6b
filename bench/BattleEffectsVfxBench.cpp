// One battle tick with one of each spell effect running: an ultimate's explosion shockwave with
// its rune circle, a double lightning bolt, a napalm stream, the rune decal pool and the lighting
// manager's point lights. Each effect restarts as soon as it ends, so the tick always carries all
// of them. Every allocation is counted: once the pools are warm a tick must make none.

#include <benchmark/benchmark.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "vfx/FractalChainLightningVFX.h"
#include "vfx/NapalmVFX.h"

#include "AllocationCounter.h"

namespace {

using namespace gv;

struct BattleEffects {
    CombatLightingManager* lights = nullptr;
    engine::GameObject* effectsRoot = nullptr;
    ExplosionShockwaveVFX* explosion = nullptr;
    FractalChainLightningVFX* lightning = nullptr;
    NapalmVFX* napalm = nullptr;
    int tick = 0;

    BattleEffects() {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
        engine::Random::InitState(9);
        lights = CombatLightingManager::EnsureInScene(nullptr);
        lights->SetExternalSimulationStepping(true);
        ArcaneRuneDecalVFX::SetExternalSimulationStepping(true);
        effectsRoot = engine::GameObject::Create("Effects");
        explosion = engine::GameObject::Create("Explosion", effectsRoot)->AddComponent<ExplosionShockwaveVFX>();
        explosion->SetAutoStep(false);
        lightning = engine::GameObject::Create("Lightning", effectsRoot)->AddComponent<FractalChainLightningVFX>();
        lightning->SetAutoStep(false);
        napalm = engine::GameObject::Create("Napalm", effectsRoot)->AddComponent<NapalmVFX>();
        napalm->SetAutoStep(false);
        napalm->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 90.f}, 14.f, 80.f, 0.f, false);
        // Warm every pool: thousands of bolts settle the segment pool at its largest tree.
        for (int i = 0; i < 6000; ++i) Tick();
    }
    ~BattleEffects() {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
    }

    void Tick() {
        ++tick;
        if (!explosion->IsActive())
            explosion->PlayPreset(static_cast<ExplosionShockwaveVFX::Preset>(tick % 4), {240.f, 420.f});
        explosion->StepTick();
        if (!lightning->IsActive())
            lightning->PlayBolt({120.f, 200.f}, {360.f, 700.f}, false, FractalChainLightningVFX::LightType::Death);
        lightning->StepTick();
        napalm->UpdateAim(14.f, 70.f + static_cast<float>(tick % 40));
        napalm->StepTick();
        ArcaneRuneDecalVFX::StepAllActive(1.f / 60.f);
        lights->StepSimulation(1.f / 60.f);
    }
};

void BM_BattleEffectsTick(benchmark::State& state) {
    BattleEffects fx;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = glv_bench::AllocationCount();
        fx.Tick();
        allocations += glv_bench::AllocationCount() - before;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("a battle effects tick allocated");
}
BENCHMARK(BM_BattleEffectsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
