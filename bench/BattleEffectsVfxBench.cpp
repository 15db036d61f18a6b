// One battle tick with one of each battle effect running: an ultimate's explosion shockwave with
// its rune circle, a double lightning bolt, a napalm stream, a bloom pulse, an orb gain popup, a
// mana siphon, a thermal resonance popup, the dead-land fan, a lich's power buff glow, the rune
// decal pool and the lighting manager's point lights. Each effect restarts as soon as it ends, so
// the tick always carries all of them. Every allocation is counted: once the pools are warm a tick
// must make none.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/AddOrbFloatingTextVFX.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/BloomPulseVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/DeadLandFanVFX.h"
#include "vfx/ExplosionShockwaveVFX.h"
#include "vfx/FractalChainLightningVFX.h"
#include "vfx/LichPowerBuffVFX.h"
#include "vfx/ManaRestoreSiphonVFX.h"
#include "vfx/NapalmVFX.h"
#include "vfx/ThermalResonancePopupVFX.h"

#include "AllocationCounter.h"

namespace {

using namespace gv;

// Scene with one long-lived component per effect. The raw pointers own nothing: the objects hang
// in the engine's scene, and the destructor leaves their teardown to the engine reset.
struct BattleEffects {
    CombatLightingManager* lights = nullptr;
    engine::GameObject* effectsRoot = nullptr;
    ExplosionShockwaveVFX* explosion = nullptr;
    FractalChainLightningVFX* lightning = nullptr;
    NapalmVFX* napalm = nullptr;
    BloomPulseVFX* bloom = nullptr;
    AddOrbFloatingTextVFX* orbText = nullptr;
    ManaRestoreSiphonVFX* siphon = nullptr;
    DeadLandFanVFX* deadLand = nullptr;
    LichPowerBuffVFX* lichBuff = nullptr;
    // Never set back, so after the constructor's warm-up it stands at 20000 and the first measured
    // tick is 20001. The variants picked in Tick derive from it.
    int tick = 0;

    // The resets run before anything is created, so state left by an earlier run cannot leak in.
    // Automatic stepping is then switched off wherever an effect offers it, leaving Tick to
    // advance the simulation.
    BattleEffects() {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
        ThermalResonancePopupVFX::ResetForTests();
        // A fixed seed starts the engine's random sequence at the same point in every run.
        engine::Random::InitState(9);
        lights = CombatLightingManager::EnsureInScene(nullptr);
        lights->SetExternalSimulationStepping(true);
        ArcaneRuneDecalVFX::SetExternalSimulationStepping(true);
        ThermalResonancePopupVFX::SetExternalSimulationStepping(true);
        effectsRoot = engine::GameObject::Create("Effects");
        explosion = engine::GameObject::Create("Explosion", effectsRoot)->AddComponent<ExplosionShockwaveVFX>();
        explosion->SetAutoStep(false);
        lightning = engine::GameObject::Create("Lightning", effectsRoot)->AddComponent<FractalChainLightningVFX>();
        lightning->SetAutoStep(false);
        napalm = engine::GameObject::Create("Napalm", effectsRoot)->AddComponent<NapalmVFX>();
        napalm->SetAutoStep(false);
        napalm->BeginStream(NapalmVFX::StreamType::Fire, {240.f, 90.f}, 14.f, 80.f, 0.f, false);
        engine::GameObject* bloomGo = engine::GameObject::Create("Bloom", effectsRoot);
        bloomGo->AddComponent<engine::SpriteRenderer>();
        bloom = bloomGo->AddComponent<BloomPulseVFX>();
        bloom->SetAutoStep(false);
        orbText = engine::GameObject::Create("OrbText", effectsRoot)->AddComponent<AddOrbFloatingTextVFX>();
        orbText->SetAutoStep(false);
        // Tick replays this same component through the stored pointer, which would dangle if the
        // popup destroyed its object on finishing.
        orbText->destroyOnComplete = false;
        siphon = engine::GameObject::Create("Siphon", effectsRoot)->AddComponent<ManaRestoreSiphonVFX>();
        siphon->SetAutoStep(false);
        deadLand = engine::GameObject::Create("DeadLand", effectsRoot)->AddComponent<DeadLandFanVFX>();
        deadLand->SetAutoStep(false);
        engine::GameObject* lich = engine::GameObject::Create("Lich", effectsRoot);
        engine::GameObject* buffGo = engine::GameObject::Create("LichPowerBuff", lich);
        buffGo->AddComponent<engine::SpriteRenderer>();
        lichBuff = buffGo->AddComponent<LichPowerBuffVFX>();
        std::vector<std::shared_ptr<engine::Sprite>> frames;
        // Eight frames cut from the one shared white texture, so no image files are needed.
        for (int i = 0; i < 8; ++i)
            frames.push_back(engine::Sprite::Create(engine::Texture::White(), {0.f, 0.f, 96.f, 96.f}));
        lichBuff->SetFrames(std::move(frames));
        lichBuff->ConfigureForLich(3, 96.f, 500);
        // Warm every pool: thousands of bolts settle the segment pool at its largest tree.
        for (int i = 0; i < 20000; ++i) Tick();
    }
    // The benchmark function may be called several times in one process, so the static pools and
    // the lights are emptied again for the next instance.
    ~BattleEffects() {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        ArcaneRuneDecalVFX::ResetForTests();
        ThermalResonancePopupVFX::ResetForTests();
    }

    // Each one-shot effect is checked before it is stepped: one that ends during its step stays
    // idle until the next call, which restarts it and steps it at once.
    void Tick() {
        ++tick;
        // The remainder is cast straight to the enum, so 0 to 3 must all be valid presets. It is
        // read only on a restart: one at tick 20001 plays preset 1.
        if (!explosion->IsActive())
            explosion->PlayPreset(static_cast<ExplosionShockwaveVFX::Preset>(tick % 4), {240.f, 420.f});
        explosion->StepTick();
        if (!lightning->IsActive())
            lightning->PlayBolt({120.f, 200.f}, {360.f, 700.f}, false, FractalChainLightningVFX::LightType::Death);
        lightning->StepTick();
        // The stream began in the constructor and is only re-aimed here. The second value climbs
        // from 70 to 109 and then jumps back: 109 at tick 39, 70 at tick 40.
        napalm->UpdateAim(14.f, 70.f + static_cast<float>(tick % 40));
        napalm->StepTick();
        if (!bloom->IsActive()) bloom->Play({200.f, 300.f}, 1 + tick % 3, 2.2f);
        bloom->StepTick();
        if (!orbText->IsActive()) orbText->Play({300.f, 500.f}, tick % 7);
        orbText->StepTick();
        if (!siphon->IsActive()) siphon->Launch({400.f, 700.f}, 3.f);
        siphon->StepTick();
        // The popups are reached only through static functions, so the active count stands in for
        // an IsActive check.
        if (ThermalResonancePopupVFX::ActiveCount() == 0)
            ThermalResonancePopupVFX::Spawn({240.f, 500.f}, tick % 2 == 0 ? 2.f : 1.5f, effectsRoot);
        ThermalResonancePopupVFX::StepAllActive(1.f / 60.f);
        if (!deadLand->IsActive()) deadLand->Activate(400);
        deadLand->StepTick();
        // Runs from 0.5 to 0.95 in steps of 0.05 (tick 7 gives 0.85), so the power changes on
        // every tick.
        lichBuff->SetSpellPower(0.5f + 0.5f * static_cast<float>(tick % 10) / 10.f);
        lichBuff->StepAnimationTick();
        // Tick spawns no decal itself; stepping them after the effects lets this pass include any
        // that were added during the same tick.
        ArcaneRuneDecalVFX::StepAllActive(1.f / 60.f);
        lights->StepSimulation(1.f / 60.f);
    }
};

// The scene is built and warmed before the loop, so none of that is timed or counted.
void BM_BattleEffectsTick(benchmark::State& state) {
    BattleEffects fx;
    long long allocations = 0;
    for (auto _ : state) {
        // The two readings bracket Tick alone, which keeps allocations made by the benchmark
        // library between iterations out of the sum.
        const long long before = glv_bench::AllocationCount();
        fx.Tick();
        allocations += glv_bench::AllocationCount() - before;
    }
    // kAvgIterations divides the sum by the iteration count: 30 allocations over 10 iterations
    // show as 3.
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Tests the raw sum, because one allocation in a long run would average out to almost zero.
    // Sanitizer builds count nothing, so this cannot trigger there.
    if (allocations != 0) state.SkipWithError("a battle effects tick allocated");
}
BENCHMARK(BM_BattleEffectsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
