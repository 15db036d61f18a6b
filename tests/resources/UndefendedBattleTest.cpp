// Every level played with nobody at the sling: its waves must bring monsters
// that walk the map and pull every tower down. A level whose monsters never
// arrive (no spawns, stranded walkers, a wave set that buys nothing) fails here.
#include "GameDataFixture.h"
#include "ai/PathfinderGBFS.h"
#include "combat/CombatPostPhysicsHandler.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/GameConstants.h"
#include "core/MathUtils.h"
#include "levels/GeneratorWavesManager.h"
#include "levels/GoalEvaluator.h"

namespace gv::test {
namespace {

struct UndefendedResult {
    bool ended = false;
    bool victory = false;
    int64_t ticks = 0;
};

UndefendedResult RunUndefended(const LevelEntry& level, const LevelMapDataSO& map, const WaveConfigEntry* waves,
                               int64_t tickLimit) {
    WorldModel world;
    NavGridManager grid;
    PathfinderGBFS paths(&grid);
    PassiveSkillCalculator calc(nullptr, nullptr, nullptr, nullptr);
    const LevelLoader loader(nullptr);
    loader.LoadLevelIntoWorld(&world, &level, &map, GameMode::Normal, &calc, &grid);
    GeneratorWavesManager spawner(&level, waves, &calc, &grid, &paths);
    spawner.InitializeSpawnPoints(&world);
    GoalEvaluator goal(static_cast<LevelGoalType>(level.goalType));
    CombatPostPhysicsHandler hits(&calc, nullptr, nullptr, &grid);
    world.PathGrid = &grid;
    world.WavesController = &spawner;
    world.EndGameEvaluator = &goal;
    world.CustomPostPhysicsHandler = &hits;

    UndefendedResult result;
    while (!world.IsBattleEnded && result.ticks < tickLimit) {
        world.StepTick();
        ++result.ticks;
    }
    result.ended = world.IsBattleEnded;
    result.victory = world.IsVictory;
    return result;
}

TEST_F(GameDataTest, UndefendedTowersFallOnEveryLevel) {
    for (std::string_view id : GameConstants::AllLevelIds) {
        SCOPED_TRACE(std::string(id));
        MathUtils::SetRandomSeed(20261229);
        const auto level = Levels->Get(id);
        ASSERT_TRUE(level);
        const auto map = Maps->Get(level->ResolvedMapId());
        ASSERT_TRUE(map);
        const UndefendedResult r = RunUndefended(*level, *map, Waves->GetForLevel(id).get(), 60000);
        EXPECT_TRUE(r.ended) << "the towers still stand after " << r.ticks << " ticks";
        EXPECT_FALSE(r.victory);
    }
}

}  // namespace
}  // namespace gv::test
