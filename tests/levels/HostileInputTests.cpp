// Snapshots and data files that could come from anywhere: every number at both ends
// of its type, wave counts and maps far past anything shipped, and the snapshot of a
// long battle. Each is refused or clamped with one warning and the battle goes on;
// under the sanitizer build any overflow on the way aborts the test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/CristalBorderEntity.h"
#include "combat/CombatConstants.h"
#include "data/CatalogBuilder.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapDataSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "engine/platform/Json.h"
#include "levels/BattleSession.h"
#include "levels/BattleSessionFactory.h"
#include "levels/GeneratorWavesManager.h"
#include "levels/HeadlessBattle.h"
#include "levels/SnapshotLimits.h"
#include "LevelFixtureTest.h"
#include "LevelTestSupport.h"
#include "../support/BattleTestSupport.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();

// Tests copy the snapshot of RealSnapshot, spoil one value in the copy and pass it to
// ResumeAndPlay, which tells by the count of warnings whether it was refused.
class HostileInputTest : public test::LevelFixtureTest {
protected:
    // A real snapshot of a running battle, with one record of every kind in it.
    BattleSnapshotData RealSnapshot() {
        // ResumeAndPlay uses the same level, mode and seed, so the snapshot is resumed in the
        // battle it belongs to.
        HeadlessBattle battle(catalogs, "t_1", GameMode::Normal, 5, false, nullptr);
        battle.RunUntil(1200);
        BattleSnapshotData s = battle.CaptureSnapshot();
        // The field tables below read element 0 of these lists, which would be undefined behaviour
        // on an empty one. Appending leaves the battle's own records in front, so element 0 is a
        // real record wherever the battle produced one.
        if (s.creeps.empty()) s.creeps.emplace_back();
        s.creeps[0].buffs.push_back({1, 30, 1.2f, 0.f});
        s.creeps[0].constituentElements = {1, 2, 3};
        s.creeps[0].constituentHps = {5.f, 5.f, 5.f};
        if (s.buildings.empty()) s.buildings.emplace_back();
        if (s.targetHouses.empty()) s.targetHouses.emplace_back();
        s.summoners.push_back({0, 1, 0.5f, 0.5f, 40.f, 40.f, 2.f, 600, 10, 0.f});
        s.cooldowns.push_back({1, 11, 100, 200});
        s.waves.remainingQueue.push_back({1, 0, 0, 3});
        return s;
    }

    // Resumes a battle from the snapshot (through its text when it has one) and steps
    // it for a while; the number of refusal warnings logged.
    int ResumeAndPlay(const BattleSnapshotData& snapshot, bool viaText = true) {
        // With viaText the copy is read over from JSON, as a stored snapshot would be; without it
        // the struct goes to the battle unchanged.
        BattleSnapshotData read = snapshot;
        if (viaText) {
            EXPECT_TRUE(engine::JsonFromText(engine::JsonToText(snapshot), read));
        }
        // Capturing starts after the parsing, so the count covers the building and the playing of
        // the battle.
        test::LogCapture log;
        HeadlessBattle battle(catalogs, "t_1", GameMode::Normal, 5, false, &read);
        // The target is relative to the tick the battle starts on: one resumed at tick 1200 runs
        // to 1500, and one whose snapshot was refused still gets its 300 ticks.
        battle.RunUntil(battle.Session().World->SimulationTick + 300);
        return log.Warnings("Battle snapshot refused");
    }
};

// Changes one field at a time, so a refusal can be laid to that field alone. A new number in the
// snapshot is covered only once it is added to the lists here.
TEST_F(HostileInputTest, EveryNumberOfASnapshotAtEitherEndOfItsTypeIsRefused) {
    const BattleSnapshotData real = RealSnapshot();
    // The unspoiled snapshot has to pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(SnapshotLimits::IsAcceptable(real));
    EXPECT_EQ(ResumeAndPlay(real), 0) << "the real snapshot resumes";

    using IntField = std::function<int32_t&(BattleSnapshotData&)>;
    using FloatField = std::function<float&(BattleSnapshotData&)>;
// The text of the expression becomes the name shown on failure. The lambda returns a reference
// into whichever snapshot it is given, so one table entry can write the same field in any copy.
#define GV_INT(expr) {#expr, [](BattleSnapshotData& s) -> int32_t& { return s.expr; }}
#define GV_FLOAT(expr) {#expr, [](BattleSnapshotData& s) -> float& { return s.expr; }}
    // A field belongs here only if its accepted range ends short of both int32_t limits; one that
    // may hold any value would fail the loop below.
    const std::vector<std::pair<const char*, IntField>> ints = {
        GV_INT(gameMode), GV_INT(helpPollTickCounter), GV_INT(activeSchool), GV_INT(deadLandRemainingTicks),
        GV_INT(nextEntityId), GV_INT(stats.monstersKilled), GV_INT(stats.towersLost), GV_INT(stats.orbsSpent),
        GV_INT(stats.orbsFound), GV_INT(stats.waveNum), GV_INT(orbField.leftCount), GV_INT(orbField.rightCount),
        GV_INT(waves.currentWaveIndex), GV_INT(waves.totalWaves), GV_INT(waves.holdSpawnTicks),
        GV_INT(waves.nextWaveDelayTicks), GV_INT(waves.challengeSleepDelayTicks), GV_INT(waves.droppedOrbsSoFar),
        GV_INT(waves.auraCooldownTicks), GV_INT(waves.elementalWaveStage), GV_INT(waves.remainingQueue[0].monsterType),
        GV_INT(waves.remainingQueue[0].bossType), GV_INT(waves.remainingQueue[0].elementType),
        GV_INT(cooldowns[0].school), GV_INT(cooldowns[0].spellType), GV_INT(cooldowns[0].remainingFrames),
        GV_INT(cooldowns[0].totalFrames), GV_INT(targetHouses[0].entityId),
        GV_INT(targetHouses[0].shieldRemainingTicks), GV_INT(buildings[0].entityId),
        GV_INT(buildings[0].damageStateIndex), GV_INT(buildings[0].totalDamageStates),
        GV_INT(buildings[0].portalSpawnTimer), GV_INT(buildings[0].iceTowerLifeTicks),
        GV_INT(buildings[0].iceTowerFireCooldown), GV_INT(buildings[0].elementType), GV_INT(creeps[0].entityId),
        GV_INT(creeps[0].archetype), GV_INT(creeps[0].biomeAct), GV_INT(creeps[0].bossTier),
        GV_INT(creeps[0].elementType), GV_INT(creeps[0].animDirection), GV_INT(creeps[0].attackCooldownTicks),
        GV_INT(creeps[0].whispState), GV_INT(creeps[0].whispGroupId), GV_INT(creeps[0].whispChargeCount),
        GV_INT(creeps[0].orbitTimerTicks), GV_INT(creeps[0].collapseTicks), GV_INT(creeps[0].constituentElements[0]),
        GV_INT(creeps[0].dodgeCooldownTicks), GV_INT(creeps[0].buffs[0].buffType),
        GV_INT(creeps[0].buffs[0].remainingTicks), GV_INT(summoners[0].entityId), GV_INT(summoners[0].lichTier),
        GV_INT(summoners[0].lifeRemainingTicks), GV_INT(summoners[0].attackCooldownTicks),
    };
    const std::vector<std::pair<const char*, FloatField>> floats = {
        GV_FLOAT(stats.totalDamageDealt), GV_FLOAT(mana.availableMana), GV_FLOAT(mana.maxMana),
        GV_FLOAT(mana.manaRegenPerTick), GV_FLOAT(waves.currentHpMultiplier), GV_FLOAT(targetHouses[0].x),
        GV_FLOAT(targetHouses[0].y), GV_FLOAT(targetHouses[0].width), GV_FLOAT(targetHouses[0].height),
        GV_FLOAT(targetHouses[0].rotation), GV_FLOAT(targetHouses[0].hp), GV_FLOAT(targetHouses[0].maxHp),
        GV_FLOAT(targetHouses[0].shieldHp), GV_FLOAT(targetHouses[0].maxShieldHp), GV_FLOAT(buildings[0].x),
        GV_FLOAT(buildings[0].y), GV_FLOAT(buildings[0].width), GV_FLOAT(buildings[0].height),
        GV_FLOAT(buildings[0].rotation), GV_FLOAT(buildings[0].hp), GV_FLOAT(buildings[0].maxHp),
        GV_FLOAT(creeps[0].x), GV_FLOAT(creeps[0].y), GV_FLOAT(creeps[0].width), GV_FLOAT(creeps[0].height),
        GV_FLOAT(creeps[0].rotation), GV_FLOAT(creeps[0].hp), GV_FLOAT(creeps[0].maxHp), GV_FLOAT(creeps[0].shieldHp),
        GV_FLOAT(creeps[0].maxShieldHp), GV_FLOAT(creeps[0].speed), GV_FLOAT(creeps[0].damage),
        GV_FLOAT(creeps[0].angle), GV_FLOAT(creeps[0].orbitAngleDeg), GV_FLOAT(creeps[0].constituentHps[0]),
        GV_FLOAT(creeps[0].buffs[0].power), GV_FLOAT(creeps[0].buffs[0].tickDamage), GV_FLOAT(summoners[0].x),
        GV_FLOAT(summoners[0].y), GV_FLOAT(summoners[0].width), GV_FLOAT(summoners[0].height),
        GV_FLOAT(summoners[0].damage), GV_FLOAT(summoners[0].powerBuffLevel),
    };
#undef GV_INT
#undef GV_FLOAT

    for (const auto& [name, field] : ints) {
        for (const int32_t end : {IntMin, IntMax}) {
            SCOPED_TRACE(std::string(name) + " = " + std::to_string(end));
            // A new copy for each value keeps one spoiled field from hiding the effect of the
            // next.
            BattleSnapshotData s = real;
            field(s) = end;
            std::string reason;
            EXPECT_FALSE(SnapshotLimits::IsAcceptable(s, &reason));
            // The reason must be about a range, so a refusal by some other check does not pass for
            // this one.
            EXPECT_NE(reason.find("out of range"), std::string::npos) << reason;
            // One refused snapshot gives exactly one warning, and the battle is still stepped
            // afterwards.
            EXPECT_EQ(ResumeAndPlay(s), 1);
        }
    }
    for (const auto& [name, field] : floats) {
        // lowest() is the most negative float; min() would be the smallest positive normal number,
        // which is no extreme here.
        for (const float end : {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
            SCOPED_TRACE(std::string(name) + " = " + std::to_string(end));
            BattleSnapshotData s = real;
            field(s) = end;
            EXPECT_FALSE(SnapshotLimits::IsAcceptable(s));
            // JSON has no way to write NaN or infinity, so those two skip the text and are handed
            // over in the struct. The two finite ends take the usual way through JSON.
            EXPECT_EQ(ResumeAndPlay(s, std::isfinite(end)), 1);
        }
    }
    // The tick is 64 bits wide and does not fit the int32_t table, so it is tried on its own. If
    // the largest value were accepted, the addition of 300 in ResumeAndPlay would itself overflow.
    for (const int64_t end : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        BattleSnapshotData s = real;
        s.simulationTick = end;
        EXPECT_FALSE(SnapshotLimits::IsAcceptable(s)) << end;
        EXPECT_EQ(ResumeAndPlay(s), 1);
    }
}

// The counters that overflowed: each one a step short of its limit still resumes and
// plays on, and one past it is refused.
TEST_F(HostileInputTest, TheCountersThatOverflowedStopAtTheirLimits) {
    const BattleSnapshotData real = RealSnapshot();
    struct Case {
        const char* name;
        std::function<void(BattleSnapshotData&, int32_t)> set;
        // The largest value still accepted, itself included. It has to stay below IntMax, because
        // the test computes limit + 1 in int32_t.
        int32_t limit;
    };
    const Case cases[] = {
        {"stats.towersLost", [](BattleSnapshotData& s, int32_t v) { s.stats.towersLost = v; }, SnapshotLimits::MaxTargetHouses},
        {"nextEntityId", [](BattleSnapshotData& s, int32_t v) { s.nextEntityId = v; }, SnapshotLimits::MaxEntityId},
        {"waves.holdSpawnTicks", [](BattleSnapshotData& s, int32_t v) { s.waves.holdSpawnTicks = v; }, SnapshotLimits::MaxTicks},
        {"buffs.remainingTicks", [](BattleSnapshotData& s, int32_t v) { s.creeps[0].buffs[0].remainingTicks = v; },
         SnapshotLimits::MaxTicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSnapshotData at = real;
        c.set(at, c.limit);
        EXPECT_TRUE(SnapshotLimits::IsAcceptable(at));
        // Being accepted is not enough: the battle must also run on for 300 ticks from a counter
        // that already stands at its limit.
        EXPECT_EQ(ResumeAndPlay(at), 0);
        BattleSnapshotData past = real;
        c.set(past, c.limit + 1);
        EXPECT_FALSE(SnapshotLimits::IsAcceptable(past));
    }
}

TEST_F(HostileInputTest, AHugeWaveCountIsClampedWithOneWarning) {
    // The two counts of wave 0 add up to 4294967294, past what int32_t holds, so each must be cut
    // before they are summed.
    auto config = WaveConfigEntry::FromJson(R"({"waveConfigId":"huge","customWaves":[{"waveIdx":0,"spawns":[
        {"monsterType":1,"bossType":0,"count":2147483647},{"monsterType":2,"bossType":0,"count":2147483647}]},
        {"waveIdx":1,"spawns":[{"monsterType":1,"bossType":0,"count":2147483647},{"monsterType":3,"bossType":0,"count":99999}]}]})",
                                            "huge");
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->GetCustomWave(0), nullptr);
    LevelEntry level = test::MakeLevel("huge", 1, 1, 3, 20);
    WorldModel world;
    // Capturing starts once the config is parsed, so the warning counted at the end comes from the
    // manager's work.
    test::LogCapture log;
    GeneratorWavesManager waves(&level, config.get(), nullptr, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    EXPECT_LE(waves.QueuedMonstersCount(), SnapshotLimits::MaxQueuedMonsters);
    // The queue holds the two records of wave 0, each cut to the cap. The records of wave 1 are
    // not in it yet, or the total would be higher.
    EXPECT_EQ(waves.QueuedMonstersCount(), 2 * SnapshotLimits::MaxQueueRecordCount);
    // Steps on towards wave 1, whose first count is just as large, to show that the warning is not
    // repeated. The bound of 20000 steps ends the loop even if the waves stall.
    for (int i = 0; i < 20000 && waves.CurrentWaveIndex() < 2; ++i) waves.UpdatePhysics(&world);
    EXPECT_EQ(log.Warnings("monsters in one spawn"), 1);
}

TEST_F(HostileInputTest, AHugeMapKeepsItsFirstObjectsWithOneWarning) {
    std::ostringstream text;
    // The text is put together by hand with a comma before every object but the first, giving
    // 10000 equal objects.
    text << R"({"levelId":"big","objects":[)";
    for (int i = 0; i < 10000; ++i)
        text << (i ? "," : "") << R"({"normX":0.5,"normY":0.5,"rawWidth":30,"rawHeight":30,"textureName":"h_wall","objectType":2})";
    text << "]}";
    // Here the capture must come before the parsing, since FromJson is what cuts the list and
    // warns. The warning names the 10000 objects read, not the number kept.
    test::LogCapture log;
    const auto map = LevelMapDataSO::FromJson(text.str(), "big");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->objects.size(), LevelMapDataSO::MaxObjects);
    EXPECT_EQ(log.Warnings("holds 10000 objects"), 1);
    // What a full map loads into is what its snapshot may carry.
    LevelEntry level = test::MakeLevel("big", 1, 1, 3, 20);
    // The level and the map are passed as plain pointers and stay alive in this scope for as long
    // as the session is used.
    auto session = BattleSessionFactory::Create(&level, map.get(), nullptr, GameMode::Normal, catalogs.Spells.get(),
                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    session->StepTicks(5);
    // Ties two limits together: raising LevelMapDataSO::MaxObjects beyond what SnapshotLimits lets
    // a snapshot hold makes this fail.
    EXPECT_TRUE(SnapshotLimits::IsAcceptable(session->World->CaptureSnapshot()));
}

// An endless trial played long with houses that cannot fall: everything that piles up
// on the field stays within what its snapshot may carry, and the snapshot loads.
TEST_F(HostileInputTest, ALongEndlessTrialWritesASnapshotThatLoads) {
    // Uses the bundled catalogs instead of the fixture's, because the trial level is not part of
    // the small test data.
    const BattleCatalogs bundled = BattleCatalogs::LoadFromResources();
    HeadlessBattle battle(bundled, "ch_d_1", GameMode::Normal, 3, true, nullptr);
    WorldModel& world = *battle.Session().World;
    // Casts every building on each call, which is why the loop below asks only on every hundredth
    // tick and stops asking once the cap has been seen.
    auto borders = [&] {
        return std::count_if(world.Buildings.begin(), world.Buildings.end(), [](const auto& b) {
            return dynamic_cast<const CristalBorderEntity*>(b.get()) != nullptr;
        });
    };
    // Played until the mages' borders have piled up to their cap and a while past it.
    size_t mostBuildings = 0;
    // Stays -1 until the cap is seen. From then on the loop has 1500 ticks left: a cap noticed at
    // tick 20000 ends it at 21500, unless the battle ends or tick 45000 comes first.
    int64_t cappedAt = -1;
    while (world.SimulationTick < 45000 && !battle.HasEnded() && (cappedAt < 0 || world.SimulationTick < cappedAt + 1500)) {
        // Healing before each step keeps damage from adding up over ticks, so the battle lasts
        // long enough for the field to fill.
        for (const auto& h : world.TargetHouses) h->Hp = h->MaxHp;
        battle.StepTick();
        mostBuildings = std::max(mostBuildings, world.Buildings.size());
        if (cappedAt < 0 && world.SimulationTick % 100 == 0 && borders() >= CombatConstants::MaxLiveCrystalBorders)
            cappedAt = world.SimulationTick;
    }
    // Equality checks both sides: the cap was reached within the time allowed, and the ticks
    // played after that did not push the number past it.
    EXPECT_EQ(borders(), CombatConstants::MaxLiveCrystalBorders);
    ASSERT_FALSE(battle.HasEnded());
    // Buildings are checked at their peak over the whole run, creeps and summoners only as they
    // stand at the end.
    EXPECT_LE(mostBuildings, static_cast<size_t>(SnapshotLimits::MaxBuildings));
    EXPECT_LE(world.Creeps.size(), static_cast<size_t>(SnapshotLimits::MaxCreeps));
    EXPECT_LE(world.Summoners.size(), static_cast<size_t>(SnapshotLimits::MaxSummoners));

    const BattleSnapshotData snap = battle.CaptureSnapshot();
    const std::string text = engine::JsonToText(snap, true);
    RecordProperty("snapshotBytes", static_cast<int>(text.size()));
    std::printf("long trial: tick %lld, %zu buildings, %zu creeps, %zu summoners, snapshot %zu bytes\n",
                static_cast<long long>(world.SimulationTick), world.Buildings.size(), world.Creeps.size(),
                world.Summoners.size(), text.size());
    BattleSnapshotData read;
    ASSERT_TRUE(engine::JsonFromText(text, read));
    std::string reason;
    // The check is made on what was read back, since that is what a resumed battle receives.
    EXPECT_TRUE(SnapshotLimits::IsAcceptable(read, &reason)) << reason;
    test::LogCapture log;
    HeadlessBattle resumed(bundled, "ch_d_1", GameMode::Normal, 3, true, &read);
    // The snapshot is taken up when the battle is built, so a refusal would already be logged
    // here. The tick and the creep count then show that the state really came across.
    EXPECT_EQ(log.Warnings("Battle snapshot refused"), 0);
    EXPECT_EQ(resumed.Session().World->SimulationTick, snap.simulationTick);
    EXPECT_EQ(resumed.Session().World->Creeps.size(), snap.creeps.size());
    // No check follows; the further 300 ticks are there to bring out a crash or a sanitizer abort
    // in the restored state.
    resumed.RunUntil(snap.simulationTick + 300);
}

}  // namespace
}  // namespace gv
