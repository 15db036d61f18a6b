// Cost of one battle tick on a stress field of 300 creeps of every walking kind,
// with the nav grid, path planning, melee against the houses and obstacles. The field's
// rocks leave gaps, so the creeps walk up to the houses and strike them; a second field
// walls the houses off, where every search ends at the nearest reachable cell instead.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include "ai/BuildingObstacleEntity.h"
#include "ai/MeleeAttackingComponent.h"
#include "ai/MonsterKinds.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "ai/TargetHouseEntity.h"
#include "core/MathUtils.h"
#include "simulation/WorldModel.h"

// Every allocation of the program is counted, so a benchmark can report how many of
// them its timed ticks made.
#include "AllocationCounter.h"

namespace {

using namespace gv;

// Allocations per timed iteration, set as a counter of the benchmark; what a paused
// set-up allocates (Exclude) does not count.
struct AllocationCounter {
    long long before = glv_bench::AllocationCount();
    long long excluded = 0;
    template <class Setup>
    void Exclude(Setup&& setup) {
        const long long start = glv_bench::AllocationCount();
        setup();
        excluded += glv_bench::AllocationCount() - start;
    }
    void Report(benchmark::State& state) const {
        state.counters["allocs/tick"] = static_cast<double>(glv_bench::AllocationCount() - before - excluded) /
                                        static_cast<double>(std::max<int64_t>(1, state.iterations()));
    }
};

// Where the rocks stand: apart, with room to walk between them, or side by side across the
// whole field between the creeps and the houses, unbreakable, so that no walker finds a way
// through (not even a destroyer, which breaks the rocks of the open field). Flyers cross any
// wall, so the walled field has none: their share of the creeps walks.
enum class Rocks { Open, Walled };

struct StressBattle {
    WorldModel world;
    NavGridManager grid;
    PathfinderGBFS finder{&grid};

    StressBattle(int creeps, Rocks rocks) {
        MathUtils::SetRandomSeed(7);
        world.PathGrid = &grid;
        for (float x : {0.25f, 0.75f}) {
            auto house = std::make_shared<TargetHouseEntity>("h_tower", 60.f, 90.f, nullptr, 4);
            house->X = x;
            house->Y = 0.12f;
            house->MaxHp = house->Hp = 1e9f;  // the field stays busy for the whole run
            world.TargetHouses.push_back(house);
        }
        if (rocks == Rocks::Walled) {
            // 30 dp rocks (45 px at the bench's density) every 30 px: the rows of cells under them
            // are closed from edge to edge.
            for (int i = 0; i <= 16; ++i) {
                auto rock = std::make_shared<BuildingObstacleEntity>("h_rock", 30.f, 30.f, false, 0, 3);
                rock->X = static_cast<float>(i) / 16.f;
                rock->Y = 0.45f;
                rock->CanBeDestroyed = false;
                world.Buildings.push_back(rock);
            }
        } else {
            for (int i = 0; i < 6; ++i) {
                auto rock = std::make_shared<BuildingObstacleEntity>("h_rock", 30.f, 30.f, false, 0, 3);
                rock->X = 0.1f + 0.16f * static_cast<float>(i);
                rock->Y = 0.45f + 0.1f * static_cast<float>(i % 2);
                world.Buildings.push_back(rock);
            }
        }
        for (int i = 0; i < creeps; ++i) {
            std::shared_ptr<CreepEntity> c;
            switch (i % 10) {
                case 0:
                    if (rocks == Rocks::Walled) {
                        c = std::make_shared<SimpleMonsterEntity>(1, nullptr, &grid, &finder);
                    } else {
                        c = std::make_shared<FlyMonsterEntity>(1, nullptr, &grid, &finder);
                    }
                    break;
                case 1: c = std::make_shared<DestroyerMonsterEntity>(1, nullptr, &grid, &finder); break;
                case 2: c = std::make_shared<MageMonsterEntity>(1, nullptr, &grid, &finder); break;
                default: c = std::make_shared<SimpleMonsterEntity>(1, nullptr, &grid, &finder); break;
            }
            c->X = MathUtils::RandomRange(0.05f, 0.95f);
            c->Y = MathUtils::RandomRange(0.55f, 0.98f);
            world.PostPhysics.Enqueue(PostActionType::AddCreep, c);
        }
        world.StepTick();  // adds the creeps and bakes the grid
    }
};

// Entities that stay once born: everything but the shots, which come and go every few ticks.
size_t LastingEntities(const WorldModel& w) {
    return w.Buildings.size() + w.Creeps.size() + w.Summoners.size() + w.TargetHouses.size() + w.OtherObjects.size();
}

// The stress field is not quite steady: mage shots that land leave crystal borders, which
// stay (the bench plugs no handler to cap them), and a new border is a new entity with
// memory of its own. So the allocations of the timed ticks are told apart: "quiet
// allocs/tick" over the ticks in which no lasting entity was born (shots still fly, land
// and go, paths are planned), and "allocs/birth tick" over the ticks that added one;
// "birth ticks" is the share of the latter.
// Quiet ticks allocate nothing once warm, but for one thing in the re-plan bench below: the
// path finder reuses its path arrays and makes a new one (two allocations) only when every
// one it has is still held, by its cache or by a mover walking it, so it grows to the most
// paths the field ever holds at once. When every mover plans in every tick, each tick's
// paths are all new ones, and their number reaches a new most twice late in each of the
// bench's 3000-tick battles; each battle brings a new path finder, which grows again.
struct TickAllocations {
    long long quietAllocs = 0, quietTicks = 0, birthAllocs = 0, birthTicks = 0;

    void Step(WorldModel& world) {
        const size_t lasting = LastingEntities(world);
        const long long before = glv_bench::AllocationCount();
        world.StepTick();
        const long long made = glv_bench::AllocationCount() - before;
        if (LastingEntities(world) > lasting) {
            birthAllocs += made;
            ++birthTicks;
        } else {
            quietAllocs += made;
            ++quietTicks;
        }
    }
    void Report(benchmark::State& state) const {
        auto per = [](long long n, long long d) {
            return static_cast<double>(n) / static_cast<double>(std::max<long long>(1, d));
        };
        state.counters["quiet allocs/tick"] = per(quietAllocs, quietTicks);
        state.counters["allocs/birth tick"] = per(birthAllocs, birthTicks);
        state.counters["birth ticks"] = per(birthTicks, birthTicks + quietTicks);
    }
};

// A new stress battle past its opening, where every creep plans its first path; on the walled
// field, until the creeps that start at the top (0.55 of the view away from the wall, walking
// 0.0006 a tick) have reached it too and the field holds its full set of paths.
std::unique_ptr<StressBattle> WarmBattle(int creeps, Rocks rocks = Rocks::Open) {
    auto battle = std::make_unique<StressBattle>(creeps, rocks);
    const int warmTicks = rocks == Rocks::Walled ? 1000 : 600;
    for (int i = 0; i < warmTicks; ++i) battle->world.StepTick();
    return battle;
}

// The houses some creep is striking: both on the open field, none behind the wall.
int OpenHouses(const WorldModel& world) {
    std::set<const BaseModel*> struck;
    for (const auto& c : world.Creeps)
        if (const auto* melee = c->GetComponent<MeleeAttackingComponent>())
            if (const auto& target = melee->AttackTarget())
                for (const auto& house : world.TargetHouses)
                    if (house == target) struck.insert(house.get());
    return static_cast<int>(struck.size());
}

// The steady tick by field size: its cost must grow no faster than the field.
void BM_BattleTickCreeps(benchmark::State& state) {
    const int creeps = static_cast<int>(state.range(0));
    auto battle = WarmBattle(creeps);
    AllocationCounter allocations;
    TickAllocations ticks;
    for (auto _ : state) {
        if (battle->world.SimulationTick > 3000) {
            state.PauseTiming();
            allocations.Exclude([&] { battle = WarmBattle(creeps); });
            state.ResumeTiming();
        }
        ticks.Step(battle->world);
    }
    allocations.Report(state);
    ticks.Report(state);
    state.counters["creeps"] = static_cast<double>(battle->world.Creeps.size());
    state.counters["open houses"] = OpenHouses(battle->world);
}
BENCHMARK(BM_BattleTickCreeps)->Arg(50)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The steady tick with the houses walled off by the rocks: no creep reaches a house, and
// every search ends at the nearest reachable cell.
void BM_BattleTickWalledHouses300Creeps(benchmark::State& state) {
    auto battle = WarmBattle(300, Rocks::Walled);
    AllocationCounter allocations;
    TickAllocations ticks;
    for (auto _ : state) {
        if (battle->world.SimulationTick > 3000) {
            state.PauseTiming();
            allocations.Exclude([&] { battle = WarmBattle(300, Rocks::Walled); });
            state.ResumeTiming();
        }
        ticks.Step(battle->world);
    }
    allocations.Report(state);
    ticks.Report(state);
    state.counters["open houses"] = OpenHouses(battle->world);
}
BENCHMARK(BM_BattleTickWalledHouses300Creeps)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The worst tick of a battle: the grid changed (a structure fell), so every mover plans again.
void BM_BattleTickReplanAll300Creeps(benchmark::State& state) {
    auto battle = WarmBattle(300);
    AllocationCounter allocations;
    TickAllocations ticks;
    for (auto _ : state) {
        if (battle->world.SimulationTick > 3000) {
            state.PauseTiming();
            allocations.Exclude([&] { battle = WarmBattle(300); });
            state.ResumeTiming();
        }
        battle->grid.MarkDirty();
        ticks.Step(battle->world);
    }
    allocations.Report(state);
    ticks.Report(state);
}
BENCHMARK(BM_BattleTickReplanAll300Creeps)->Unit(benchmark::kMicrosecond);

}  // namespace
