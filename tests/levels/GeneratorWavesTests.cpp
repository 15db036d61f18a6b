/*
 * Drives GeneratorWavesManager tick by tick without stepping the world, so spawned creeps remain
 * pending actions and the field counts as empty unless a test adds a creep itself.
 * InitializeSpawnPoints takes the slots from the world and prepares the first wave, so a test that
 * needs a map loads it before. A live slot's counter climbs by one each tick and spawns on passing
 * 60, and a spawn pushes the counters back. When a wave has spawned out and another follows, the
 * counter drops to -1800 for the pause, which an empty field cuts short.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/CreepEntity.h"
#include "ai/PortalEntity.h"
#include "core/BattleSnapshotData.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/Errors.h"
#include "data/WaveConfigEntry.h"
#include "levels/GeneratorWavesManager.h"
#include "levels/LevelLoader.h"
#include "LevelTestSupport.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

using test::MakeLevel;
using Spec = GeneratorWavesManager::SpawnSpec;

class GeneratorWavesTest : public test::BattleTest {
protected:
    // Steps the source alone; spawned creeps stay queued in the world (so none is alive).
    int Run(GeneratorWavesManager& waves, int ticks) {
        for (int i = 0; i < ticks; ++i) waves.UpdatePhysics(&world);
        return ticks;
    }
    // The map is kept in the fixture because the loader gets a raw pointer to it, and the portals
    // test loads the same map into a second world.
    void Load(const LevelEntry& level, std::vector<MapObjectEntry> objects) {
        map = test::MakeMap(level.levelId, std::move(objects));
        LevelLoader(nullptr).LoadLevelIntoWorld(&world, &level, map.get(), GameMode::Normal, nullptr, nullptr);
    }
    // Gives null both when nothing is queued at the index and when the queued subject is not a
    // creep.
    std::shared_ptr<CreepEntity> QueuedCreep(int index) const {
        const PostAction* a = world.PostPhysics.Peek(index);
        return a ? std::dynamic_pointer_cast<CreepEntity>(a->Subject) : nullptr;
    }
    // Runs until the current wave has spawned out and the next one is prepared.
    void AdvanceToNextWave(GeneratorWavesManager& waves) {
        int guard = 0;
        // The body must run before the condition is tested. On a second call the source is still
        // in the pause, and testing first would return at once; the first tick cuts that pause
        // because no creep is alive.
        do {
            Run(waves, 1);
        } while (!waves.InInterWaveWait() && !waves.AllWavesCompleted() && ++guard < 100000);
        // A fatal assertion leaves this helper alone, so the calling test goes on after the
        // failure is recorded.
        ASSERT_LT(guard, 100000);
        // Drops the creeps of the finished wave, so the pending list does not grow over many
        // waves.
        world.PostPhysics.Clear();
    }
    // Every spec the source queues over the given number of waves, in order.
    std::vector<Spec> SpecsOfWaves(GeneratorWavesManager& waves, int count) {
        std::vector<Spec> all;
        waves.InitializeSpawnPoints(&world);
        for (int w = 0; w < count; ++w) {
            // The queue is copied before the wave is played, since spawning empties it. On return
            // the queue already belongs to the next wave.
            all.insert(all.end(), waves.WaveQueue().begin(), waves.WaveQueue().end());
            AdvanceToNextWave(waves);
        }
        return all;
    }

    WorldModel world;
    std::shared_ptr<LevelMapDataSO> map;
};

TEST_F(GeneratorWavesTest, BudgetsGrowWithComplexityAndActAndNeverFallBelowOne) {
    struct Case {
        int complexity, biome;
        float diff;
        std::vector<int> budgets;
    };
    // Complexity 70 gives difficulty 7 in biome 1, while 100 gives 5 in biome 2. The budget starts
    // at twice the difficulty and grows by the difficulty each wave: 14, 21, 28. Complexity 0 is
    // held at 0.1, whose 0.2, 0.3 and 0.4 are raised to 1.
    for (const Case& c : {Case{70, 1, 7.f, {14, 21, 28}}, Case{100, 2, 5.f, {10, 15, 20}}, Case{0, 3, 0.1f, {1, 1, 1}}}) {
        LevelEntry level = MakeLevel("lv", c.biome, 1, 10, c.complexity);
        GeneratorWavesManager waves(&level, nullptr, nullptr, nullptr, nullptr);
        EXPECT_FLOAT_EQ(waves.LevelDifficulty(), c.diff);
        waves.InitializeSpawnPoints(&world);
        for (size_t w = 0; w < c.budgets.size(); ++w) {
            // After each advance the source already has the next wave prepared, so this reads the
            // budget of wave w + 1 counted from one.
            EXPECT_EQ(waves.CurrentWaveBudget(), c.budgets[w]) << "complexity " << c.complexity << " wave " << w + 1;
            EXPECT_EQ(waves.QueuedMonstersCount(), c.budgets[w]);  // simple squads only, cost 1
            AdvanceToNextWave(waves);
        }
    }
}

TEST_F(GeneratorWavesTest, MissingLevelIsAnArgumentError) {
    EXPECT_THROW(GeneratorWavesManager(nullptr, nullptr, nullptr, nullptr, nullptr), ArgumentNullError);
}

TEST_F(GeneratorWavesTest, AurasNeverInTheFirstWaveNorWithoutAllowanceAndSpacedAfterATierTwo) {
    WaveConfigEntry config;
    config.enableSimple = true;
    config.simpleAura2 = true;
    // Counts the aura carriers in the half-open range from..to, cut off at the end of the list;
    // each true comparison adds 1.
    auto auraCount = [](const std::vector<Spec>& specs, size_t from, size_t to) {
        int n = 0;
        for (size_t i = from; i < to && i < specs.size(); ++i) n += specs[i].BossTier != BossAuraTier::None;
        return n;
    };

    LevelEntry level = MakeLevel("lv", 1, 1, 12, 200);
    // The allowance for auras: with 50 they appear after the first wave, and with 0 further down
    // they do not appear at all.
    level.maxDroppedOrbs = 50;
    GeneratorWavesManager rich(&level, &config, nullptr, nullptr, nullptr);
    rich.InitializeSpawnPoints(&world);
    // Marks where the first wave ends in the joined list, which separates the part without auras
    // from the part that must have some.
    const size_t firstWaveSize = rich.WaveQueue().size();
    std::vector<Spec> specs = SpecsOfWaves(rich, 8);
    EXPECT_EQ(auraCount(specs, 0, firstWaveSize), 0);
    EXPECT_GT(auraCount(specs, firstWaveSize, specs.size()), 0);
    bool seenAura = false;
    // Runs on across wave borders, so the spacing is measured over the whole sequence of monsters
    // and not within one wave.
    int plainSince = 0;
    for (const Spec& s : specs) {
        if (s.BossTier == BossAuraTier::None) {
            ++plainSince;
            continue;
        }
        // At least 3 plain monsters precede the first aura and at least 7 lie between two auras.
        // Only the second tier is enabled here, so the longer gap applies after every aura.
        EXPECT_GE(plainSince, seenAura ? 7 : 3);
        seenAura = true;
        plainSince = 0;
    }

    level.maxDroppedOrbs = 0;
    // Clears what the first source left in the world before a second one starts on it.
    world.Reset();
    GeneratorWavesManager none(&level, &config, nullptr, nullptr, nullptr);
    specs = SpecsOfWaves(none, 6);
    EXPECT_EQ(auraCount(specs, 0, specs.size()), 0);
}

TEST_F(GeneratorWavesTest, ScriptedWavesClampTheirKindsAndLeaveTheHpMultiplierAlone) {
    WaveConfigEntry config;
    config.enableSimple = true;
    config.hpMultiplier = 2.f;
    config.hpMultiplierInc = 0.5f;
    // Wave 2, counted from one, is scripted as kind, aura and count. Kind 9 is clamped to Mage and
    // aura -1 to None, for two monsters; the second entry gives one Simple with Aura2.
    config.customWaves = {{2, {{9, -1, 2}, {1, 2, 1}}}};
    LevelEntry level = MakeLevel("lv", 1, 1, 5, 30);
    GeneratorWavesManager waves(&level, &config, nullptr, nullptr, nullptr);
    std::vector<Spec> specs = SpecsOfWaves(waves, 3);
    // Complexity 30 gives difficulty 3 and budgets of 6, 9 and 12. The script replaces the 9 with
    // its own three monsters, so the list holds 6 + 3 + 12 = 21 specs.
    const int wave1 = 6;  // budget 6 of simple squads
    ASSERT_EQ(static_cast<int>(specs.size()), wave1 + 3 + 12);  // budgets 6, scripted, 12
    EXPECT_FLOAT_EQ(specs[0].HpMultiplier, 2.f);
    EXPECT_EQ(specs[wave1].Archetype, MonsterArchetype::Mage);
    EXPECT_EQ(specs[wave1].BossTier, BossAuraTier::None);
    // A scripted monster has multiplier 1, whatever the config says, and the scripted wave adds no
    // step of its own: the generated waves around it have 2 and 2.5, not 2 and 3.
    EXPECT_FLOAT_EQ(specs[wave1].HpMultiplier, 1.f);
    EXPECT_EQ(specs[wave1 + 2].Archetype, MonsterArchetype::Simple);
    EXPECT_EQ(specs[wave1 + 2].BossTier, BossAuraTier::Aura2);
    EXPECT_FLOAT_EQ(specs[wave1 + 3].HpMultiplier, 2.5f);  // third wave: one increment after the first
}

TEST_F(GeneratorWavesTest, HoldTicksShrinkWithBudgetAndThePartnerSlotHoldsHalf) {
    // Up to a budget of 60 the hold is 60 ticks; above it the hold shrinks, down to 12 at 1000.
    for (auto [budget, hold] : std::vector<std::pair<int, int>>{{60, 60}, {61, 59}, {100, 43}, {150, 33}, {300, 21}, {1000, 12}}) {
        EXPECT_EQ(GeneratorWavesManager::ComputeDynamicHoldTicks(budget), hold) << budget;
    }

    // Budget 200 (difficulty 100) from three enter points: the first spawn at tick 31.
    LevelEntry level = MakeLevel("lv", 1, 1, 3, 1000);
    Load(level, {test::House(0.5f, 0.2f), test::Enter(0.2f, 0.9f), test::Enter(0.5f, 0.9f), test::Enter(0.8f, 0.9f)});
    GeneratorWavesManager waves(&level, nullptr, nullptr, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    ASSERT_EQ(waves.CurrentWaveBudget(), 200);
    Run(waves, 31);
    ASSERT_EQ(world.PostPhysics.PendingCount(), 1);
    const auto& slots = waves.SpawnSlots();
    // The hold for budget 200 is 27 ticks, and the slot that spawned restarts below zero by that
    // amount.
    EXPECT_EQ(slots[0].Counter, -27);
    // The partner slot gives up half the hold, 27 / 2 = 13 rounded down, and so stands at 48.
    EXPECT_EQ(slots[1].Counter, 60 - 13 + 1);
    // The remaining slot gives up the full 27 and stands at 34, which makes the partner the next
    // to spawn.
    EXPECT_EQ(slots[2].Counter, 60 - 27 + 1);
}

TEST_F(GeneratorWavesTest, ALevelWithoutEnterPointsSpawnsFromTheTopCentre) {
    LevelEntry level = MakeLevel("lv", 1, 1, 3, 10);
    GeneratorWavesManager waves(&level, nullptr, nullptr, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    // No enter point and no portal still yields one slot, so such a level can be played.
    ASSERT_EQ(waves.SpawnSlots().size(), 1u);
    Run(waves, 31);
    auto creep = QueuedCreep(0);
    ASSERT_TRUE(creep);
    EXPECT_FLOAT_EQ(creep->X, 0.5f);
    EXPECT_FLOAT_EQ(creep->Y, 0.95f);
    EXPECT_EQ(world.Stats.waveNum, 0);
    // The index counts a wave from its first spawn: it is 1 here although the second monster of
    // this budget of 2 is still queued. The statistics count the same wave from zero.
    EXPECT_EQ(waves.CurrentWaveIndex(), 1);
}

TEST_F(GeneratorWavesTest, AClearFieldCutsThePauseAndPaysTheSkippedManaButNotTheHoldInsideAWave) {
    test::RecordingMana mana;
    world.ManaController = &mana;
    PassiveSkillCalculator calc(nullptr, nullptr, nullptr, nullptr);
    LevelEntry level = MakeLevel("lv", 1, 1, 3, 20);  // budgets 4, 6, 8
    GeneratorWavesManager waves(&level, nullptr, &calc, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    int tick = 0;
    while (!waves.InInterWaveWait() && tick < 10000) {
        Run(waves, 1);
        ++tick;
    }
    EXPECT_FLOAT_EQ(mana.Restored, 0.f) << "holds inside a wave pay nothing";
    ASSERT_TRUE(waves.InInterWaveWait());
    // The last spawn of the wave puts the slot at the start of the pause, 1800 ticks below zero.
    EXPECT_EQ(waves.SpawnSlots()[0].Counter, -1800);
    world.PostPhysics.Clear();
    const int spawnedBefore = world.PostPhysics.PendingCount();
    // With no creep alive, one tick ends the pause and pays 0.01 mana for each skipped tick, 18 in
    // total.
    Run(waves, 1);
    EXPECT_FLOAT_EQ(mana.Restored, 0.01f * 1800.f);
    EXPECT_FALSE(waves.InInterWaveWait());

    // One tick of the wait already passed: one tick less is paid.
    {
        test::RecordingMana second;
        // A second recorder keeps this source's payment apart from the sum already checked.
        world.ManaController = &second;
        GeneratorWavesManager other(&level, nullptr, &calc, nullptr, nullptr);
        other.InitializeSpawnPoints(&world);
        for (int i = 0; i < 10000 && !other.InInterWaveWait(); ++i) Run(other, 1);
        // The creep goes straight into the live list. Queued spawns do not count as alive, so
        // without it the pause would be cut on the next tick.
        world.Creeps.push_back(test::MakeProbe());  // a live monster: the wait runs its course
        Run(other, 1);
        EXPECT_EQ(other.SpawnSlots()[0].Counter, -1799);
        // Emptying the field lets the following tick cut the rest of the pause.
        world.Creeps.clear();
        world.PostPhysics.Clear();
        Run(other, 1);
        EXPECT_FLOAT_EQ(second.Restored, 0.01f * 1799.f);
        // The second recorder dies at the end of this block, so the world must be pointed back at
        // the one that lives on.
        world.ManaController = &mana;
    }
    // The tick that cut the pause left the counter at 1. After 59 more it stands at 60, which is
    // not yet enough, and the next tick passes it and spawns.
    Run(waves, 59);
    EXPECT_EQ(world.PostPhysics.PendingCount(), spawnedBefore);
    Run(waves, 1);
    EXPECT_EQ(world.PostPhysics.PendingCount(), spawnedBefore + 1);
    EXPECT_EQ(waves.CurrentWaveIndex(), 2);
}

TEST_F(GeneratorWavesTest, AllWavesAreCompletedWhenTheLastMonsterSpawnsNotWhenItDies) {
    WaveConfigEntry config;
    // The single wave is scripted as two simple monsters, so the second spawn is also the last of
    // the level.
    config.customWaves = {{1, {{1, 0, 2}}}};
    LevelEntry level = MakeLevel("lv", 1, 1, 1, 10);
    GeneratorWavesManager waves(&level, &config, nullptr, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    int guard = 0;
    while (world.PostPhysics.PendingCount() < 2 && guard++ < 1000) {
        EXPECT_FALSE(waves.AllWavesCompleted());
        Run(waves, 1);
    }
    // Both creeps are still pending actions at this point, so completion cannot depend on their
    // death.
    EXPECT_TRUE(waves.AllWavesCompleted());
    const int pending = world.PostPhysics.PendingCount();
    // A finished source stays silent however long it is driven on.
    Run(waves, 500);
    EXPECT_EQ(world.PostPhysics.PendingCount(), pending);

    // A wave count of 0 or less is endless.
    LevelEntry endless = MakeLevel("lv", 1, 1, 0, 10);
    GeneratorWavesManager forever(&endless, &config, nullptr, nullptr, nullptr);
    forever.InitializeSpawnPoints(&world);
    // Twelve waves go by although the script covers the first alone; the later ones are built from
    // the budget.
    for (int w = 0; w < 12; ++w) AdvanceToNextWave(forever);
    EXPECT_FALSE(forever.AllWavesCompleted());
    EXPECT_EQ(forever.CurrentWaveIndex(), 12);
}

TEST_F(GeneratorWavesTest, ARestoreReadsTheCountersQueueAndPauseBack) {
    LevelEntry level = MakeLevel("lv", 1, 1, 4, 70);
    GeneratorWavesManager waves(&level, nullptr, nullptr, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    WaveManagerSnapshotData rec;
    rec.currentWaveIndex = 2;
    rec.holdSpawnTicks = -1000;
    // The flag in the record is false, yet the source must report a pause, since the restored
    // counter stands at -1000.
    rec.inInterWaveWait = false;
    // A multiplier of 0 would leave monsters without health, so the restore falls back to 1.
    rec.currentHpMultiplier = 0.f;
    rec.elementalWaveStage = 0;
    // Each record is spread out into single monsters: one from the first and three from the
    // second, which gives the four checked below.
    rec.remainingQueue = {{2, 1, 0, 1}, {4, 0, 0, 3}};
    waves.RestoreSnapshot(rec);
    EXPECT_TRUE(waves.InInterWaveWait());
    EXPECT_EQ(waves.CurrentWaveIndex(), 2);
    EXPECT_FLOAT_EQ(waves.CurrentHpMultiplier(), 1.f);
    EXPECT_EQ(waves.CurrentWaveBudget(), 21);  // that of wave 2, the last prepared: 7 x 2 + 7
    ASSERT_EQ(waves.QueuedMonstersCount(), 4);
    EXPECT_EQ(waves.WaveQueue()[0].BossTier, BossAuraTier::Aura1);
    EXPECT_EQ(waves.WaveQueue()[3].Archetype, MonsterArchetype::Mage);
    EXPECT_EQ(waves.SpawnSlots()[0].Counter, -1000);
    EXPECT_FALSE(waves.AllWavesCompleted());

    // Past the last wave with nothing queued: finished.
    rec.remainingQueue.clear();
    // Stage 5 lies beyond the level's four waves, and with an empty queue nothing is left to
    // spawn.
    rec.elementalWaveStage = 5;
    waves.RestoreSnapshot(rec);
    EXPECT_TRUE(waves.AllWavesCompleted());

    WaveManagerSnapshotData out;
    waves.CaptureSnapshot(out);
    // The stage and the counter come out of a capture just as they were restored.
    EXPECT_EQ(out.elementalWaveStage, 5);
    EXPECT_EQ(out.totalWaves, 4);
    EXPECT_EQ(out.holdSpawnTicks, -1000);
}

// A portals level whose first portal falls: the dead slot is neither held nor
// written to the snapshot, and a resumed battle spawns from the living portals.
TEST_F(GeneratorWavesTest, APortalsLevelThatLosesItsFirstPortalSnapshotsAndResumesFromTheLivingOnes) {
    test::RecordingMana mana;
    world.ManaController = &mana;
    PassiveSkillCalculator calc(nullptr, nullptr, nullptr, nullptr);
    LevelEntry level = MakeLevel("lv", 1, 2, 5, 30);
    const std::vector<MapObjectEntry> objects = {test::House(0.5f, 0.2f), test::PortalPlace(0.2f, 0.8f),
                                                 test::PortalPlace(0.8f, 0.8f)};
    Load(level, objects);
    GeneratorWavesManager waves(&level, nullptr, &calc, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    ASSERT_EQ(waves.SpawnSlots().size(), 2u);
    // The slot list still has two entries after this; the source has to notice by itself that the
    // first portal is gone.
    world.Buildings[0]->IsActive = false;  // the first portal is destroyed
    world.Buildings[0]->IsDestroyed = true;
    world.Buildings.erase(world.Buildings.begin());

    while (!waves.InInterWaveWait()) Run(waves, 1);
    Run(waves, 1);  // no creep alive: the pause is cut at once
    EXPECT_EQ(waves.SpawnSlots()[0].Counter, -1800) << "the dead slot keeps its counter";
    // The skipped pause is paid once, not once for each slot.
    EXPECT_FLOAT_EQ(mana.Restored, 0.01f * 1800.f);
    Run(waves, 10);
    WaveManagerSnapshotData snap;
    waves.CaptureSnapshot(snap);
    // The snapshot holds a single counter, so it must come from the living slot. Taking the first
    // slot would store -1800 and make the resumed battle wait out a pause that is over.
    EXPECT_EQ(snap.holdSpawnTicks, waves.SpawnSlots()[1].Counter);
    // One tick from cutting the pause and ten more.
    EXPECT_EQ(snap.holdSpawnTicks, 11);

    // Resume: a fresh build, the restore, then the slots follow the live portals.
    WorldModel resumed;
    LevelLoader(nullptr).LoadLevelIntoWorld(&resumed, &level, map.get(), GameMode::Normal, nullptr, nullptr);
    GeneratorWavesManager again(&level, nullptr, nullptr, nullptr, nullptr);
    again.InitializeSpawnPoints(&resumed);
    // The loader rebuilds both portals from the map, so the fallen one is removed again before the
    // restore.
    resumed.Buildings.erase(resumed.Buildings.begin());
    again.RestoreSnapshot(snap);
    // Runs after the restore: the slot list shrinks to the living portal, and the slot that is
    // left keeps the restored counter of 11.
    again.RebindPortalsFromWorld(&resumed);
    ASSERT_EQ(again.SpawnSlots().size(), 1u);
    EXPECT_EQ(again.SpawnSlots()[0].Counter, 11);
    EXPECT_FLOAT_EQ(again.SpawnSlots()[0].X, 0.8f);
    // From 11 the counter passes 60 on the fiftieth tick, so 51 leaves one to spare, and the loop
    // stops at the first spawn.
    for (int i = 0; i < 51 && resumed.PostPhysics.PendingCount() == 0; ++i) again.UpdatePhysics(&resumed);
    ASSERT_EQ(resumed.PostPhysics.PendingCount(), 1);
    auto creep = std::dynamic_pointer_cast<CreepEntity>(resumed.PostPhysics.Peek(0)->Subject);
    EXPECT_FLOAT_EQ(creep->X, 0.8f);
    EXPECT_LT(creep->Y, 0.8f);  // a portal spawn comes out at its foot
}

}  // namespace
}  // namespace gv
