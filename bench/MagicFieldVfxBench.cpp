// One battle tick of the magic-field visuals: the mana bar with its energy string pulled and
// aiming, both orb wells with their lightning, the ink trail following a finger, and the lighting
// manager's point lights. Every allocation is counted: a tick in steady state must make none.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/OrbGravityWellVFX.h"
#include "vfx/SpriteSheetAnimator.h"

#include "AllocationCounter.h"

namespace {

using namespace gv;

// Holds the whole scene under test. The constructor builds and warms it, each Tick then moves it
// one step, and the destructor clears the engine and lighting state so that nothing leaks into the
// next benchmark.
struct MagicField {
    CombatLightingManager* lights = nullptr;
    MagicFieldParticleBar* bar = nullptr;
    OrbGravityWellVFX* wells[2] = {nullptr, nullptr};
    MotionInkTrailVFX* ink = nullptr;
    int tick = 0;

    MagicField() {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
        // The fixed seed comes before any effect is created, so draws from the engine's random
        // source start from the same state in every run.
        engine::Random::InitState(5);
        lights = CombatLightingManager::EnsureInScene(nullptr);
        // Stepping is taken over by hand here and through the SetAutoStep(false) calls below,
        // which leaves Tick to advance each effect with its own step call.
        lights->SetExternalSimulationStepping(true);

        bar = engine::GameObject::Create("MagicFieldBar")->AddComponent<MagicFieldParticleBar>();
        bar->SetAutoStep(false);
        bar->Initialize(100, 60, 1, true);
        bar->SlingStringVfx()->BeginPull({240.f, 40.f});

        auto lightning = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(32, 32));
        for (int side = 0; side < 2; ++side) {
            engine::GameObject* go = engine::GameObject::Create("OrbWell");
            wells[side] = go->AddComponent<OrbGravityWellVFX>();
            wells[side]->SetAutoStep(false);
            // All four frames share one blank 32x32 sprite. Frames and animator are assigned
            // before Initialize runs on the well.
            wells[side]->orbLightningFrames.assign(4, lightning);
            engine::GameObject* spark = engine::GameObject::Create("Lightning", go);
            spark->AddComponent<engine::SpriteRenderer>();
            wells[side]->lightningSparkAnimator = spark->AddComponent<SpriteSheetAnimator>();
            wells[side]->Initialize(side == 1, 5);
        }

        ink = engine::GameObject::Create("InkTrail")->AddComponent<MotionInkTrailVFX>();
        ink->SetAutoStep(false);
        ink->SetSchoolTint(2);
        // The stroke starts at point 0 and the first Tick adds point 1, so the start isn't added
        // twice.
        ink->BeginStroke(FingerAt(0));
        // Warm up past every first-time growth: a full stroke, two spark cycles, a release.
        for (int i = 0; i < 400; ++i) Tick();
    }
    ~MagicField() {
        engine::ResetEngineForTests();
        CombatLightingManager::ResetForTests();
    }

    // A closed-form path, so a tick number always gives the same point: x stays within 120 to 360,
    // y within 380 to 660, and t = 0 gives (360, 520).
    static engine::Vec2 FingerAt(int t) {
        const float a = 0.11f * static_cast<float>(t);
        return {240.f + 120.f * std::cos(a), 520.f + 140.f * std::sin(1.7f * a)};
    }

    void Tick() {
        ++tick;
        GlintvaneStringVFX* str = bar->SlingStringVfx();
        // The string runs in 90-tick cycles: ticks 1 to 20 leave it alone, 21 to 89 move the pull,
        // and tick 90 releases it.
        if (tick % 90 == 0) {
            str->ReleasePull({0.f, 1.f});
        } else if (tick % 90 > 20) {
            str->UpdatePull({200.f + static_cast<float>(tick % 80), 30.f + static_cast<float>(tick % 40)}, {0.f, 0.f});
        }
        // Mana climbs from 40 to 69 and drops back, so the value differs on every tick.
        bar->SetMana(40 + tick % 30);
        bar->StepTick();
        wells[0]->StepTick();
        wells[1]->StepTick();
        ink->AddPoint(FingerAt(tick));
        ink->SetMatchFeedback(static_cast<float>(tick % 100) / 100.f);
        ink->StepTick();
        lights->StepSimulation(1.f / 60.f);
    }
};

void BM_MagicFieldVisualsTick(benchmark::State& state) {
    MagicField field;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = glv_bench::AllocationCount();
        field.Tick();
        allocations += glv_bench::AllocationCount() - before;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // The test uses the total, not the average: one allocation in 10000 ticks would show as only
    // 0.0001 per tick, yet still fails the run.
    if (allocations != 0) state.SkipWithError("a magic-field tick allocated");
}
BENCHMARK(BM_MagicFieldVisualsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
