/*
 * Builds battles through BattleSessionFactory and HeadlessBattle and checks their wiring, their
 * outcomes and their resumption from snapshots. The fixture's catalogs supply maps and spells.
 * Wiring tests inspect a session's world directly, while outcome tests run whole battles from a
 * seed and compare results. The resume tests rely on that repeatability: a battle that is captured
 * and rebuilt is measured against the same seed played straight through.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ai/PortalEntity.h"
#include "combat/ActiveSpellEffectsSim.h"
#include "core/Errors.h"
#include "data/CatalogBuilder.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelMapRegistrySO.h"
#include "data/WaveConfigDatabaseSO.h"
#include "engine/platform/Json.h"
#include "levels/BattleSession.h"
#include "levels/BattleSessionFactory.h"
#include "levels/ChLavaBallEntity.h"
#include "levels/ElementalWavesManager.h"
#include "levels/GeneratorWavesManager.h"
#include "levels/HeadlessBattle.h"
#include "LevelFixtureTest.h"
#include "LevelTestSupport.h"
#include "../support/BattleTestSupport.h"
#include "../support/LogCapture.h"

namespace gv {
namespace {

class BattleSessionTest : public test::LevelFixtureTest {
protected:
    // Uses map t_1 whatever the level, so the ch_f_9 entries made in these tests play on it too. A
    // null `resume` starts a new battle.
    std::unique_ptr<BattleSession> Create(const LevelEntry& level, GameMode mode, const BattleSnapshotData* resume = nullptr) {
        return BattleSessionFactory::Create(&level, catalogs.Maps->Get("t_1").get(), nullptr, mode, catalogs.Spells.get(),
                                            nullptr, nullptr, nullptr, nullptr, nullptr, resume);
    }
    // Nothing in flight: no shot, no area effect, no queued world change.
    static bool IsQuiet(BattleSession& s) {
        // The resume test waits for this before capturing, so its comparison does not depend on
        // how a shot or effect caught halfway would be carried over.
        return s.World->Shoots.empty() && s.Effects->ActiveExplosionCount() == 0 && s.Effects->ActiveChainCount() == 0 &&
               !s.Effects->IsNapalmEmitting() && s.World->PostPhysics.PendingCount() == 0;
    }
};

TEST_F(BattleSessionTest, TheFactoryPlugsEveryControllerAndPicksTheWaveSourceByModeAndLevel) {
    LevelEntry campaign = test::MakeLevel("t_1", 1, 1, 3, 10);
    LevelEntry challenge = test::MakeLevel("ch_f_9", 4, 3, 0, 60);
    struct Case {
        const LevelEntry* level;
        GameMode mode;
        bool elemental;
    };
    // The third case shows that the level outranks the mode: a challenge asked for in Elemental
    // mode still does not get the elemental wave source.
    for (const Case& c : {Case{&campaign, GameMode::Normal, false}, Case{&campaign, GameMode::Elemental, true},
                          Case{&challenge, GameMode::Elemental, false}}) {
        auto s = Create(*c.level, c.mode);
        EXPECT_EQ(dynamic_cast<ElementalWavesManager*>(s->Waves.get()) != nullptr, c.elemental) << c.level->levelId;
        WorldModel& w = *s->World;
        EXPECT_TRUE(w.ManaController && w.SpellController && w.OrbController && w.WavesController &&
                    w.CooldownController && w.EndGameEvaluator && w.EffectsController && w.PathGrid &&
                    w.CustomPostPhysicsHandler && w.SnapshotSerializer);
        // No display is attached to a session built this way, so this one controller is expected
        // to stay null.
        EXPECT_EQ(w.HudDisplayController, nullptr);
        EXPECT_EQ(w.TargetHouses.size(), 2u);
        // One sixtieth of a second as a float, so 60 ticks make a second of battle.
        EXPECT_FLOAT_EQ(s->TickRunner->FixedTickDt(), 0.016666668f);
    }
    // Map objects take ids 1..4, then the challenge hazard.
    auto s = Create(challenge, GameMode::Normal);
    ASSERT_EQ(s->World->OtherObjects.size(), 1u);
    EXPECT_EQ(s->World->OtherObjects[0]->Id, 5);

    EXPECT_THROW(BattleSessionFactory::Create(nullptr, nullptr, nullptr, GameMode::Normal, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr),
                 ArgumentNullError);
}

TEST_F(BattleSessionTest, AnUndefendedBattleEndsInDefeatAndAChallengeOnlyEverEndsThatWay) {
    for (const char* id : {"t_1", "ch_f_9"}) {
        // The false flag leaves the battle without the bot, so nothing defends the houses; the
        // later tests pass true.
        HeadlessBattle battle(catalogs, id, GameMode::Normal, 4, false, nullptr);
        // The limit is 20 minutes of battle at 60 ticks a second. RunUntil returning true shows
        // that the battle ended by itself instead of running into the limit.
        EXPECT_TRUE(battle.RunUntil(60 * 60 * 20)) << id;
        const HeadlessBattleResult r = battle.Result();
        EXPECT_TRUE(r.Ended);
        EXPECT_FALSE(r.Victory) << id;
        EXPECT_EQ(battle.Session().World->CountActiveTargetHouses(), 0);
    }
}

TEST_F(BattleSessionTest, SeededScriptedBattlesAreReproducibleAndTheBotWinsTheScriptedWaves) {
    for (GameMode mode : {GameMode::Normal, GameMode::Elemental}) {
        std::string first;
        for (int run = 0; run < 2; ++run) {
            HeadlessBattle battle(catalogs, "t_1", mode, 11, true, nullptr);
            battle.RunUntil(60 * 60 * 30);
            // The whole result is compared as text, so a difference in any reported field fails
            // the test. The first run supplies the reference for the second.
            const std::string line = battle.Result().ToJsonLine();
            if (run == 0) first = line;
            else EXPECT_EQ(line, first);
        }
        // Elemental battles are checked for repeatability alone; victory and the kill count are
        // asserted for the scripted waves.
        if (mode == GameMode::Normal) {
            EXPECT_NE(first.find("\"victory\":true"), std::string::npos) << first;
            // 14 scripted monsters; the kill that ends the battle counts too.
            EXPECT_NE(first.find("\"monstersKilled\":14"), std::string::npos) << first;
        }
    }
}

TEST_F(BattleSessionTest, ABattleSnapshottedAtAQuietMomentAndResumedReachesTheSameResult) {
    HeadlessBattle straight(catalogs, "t_1", GameMode::Normal, 21, true, nullptr);
    straight.RunUntil(60 * 60 * 30);
    const HeadlessBattleResult expected = straight.Result();
    ASSERT_TRUE(expected.Victory);

    HeadlessBattle first(catalogs, "t_1", GameMode::Normal, 21, true, nullptr);
    first.RunUntil(900);
    // From tick 900 on, steps one tick at a time to a quiet moment with at least two creeps alive,
    // so the snapshot has something to restore. HasEnded stops the loop if no such moment comes.
    while (!first.HasEnded() && !(IsQuiet(first.Session()) && first.Session().World->Creeps.size() >= 2))
        first.StepTick();
    ASSERT_FALSE(first.HasEnded());
    const BattleSnapshotData snap = first.CaptureSnapshot();
    EXPECT_GT(snap.creeps.size(), 1u);
    BattleSnapshotData fromDisk;
    // The round trip through text means that a field lost in writing or reading would show up in
    // the resumed battle.
    ASSERT_TRUE(engine::JsonFromText(engine::JsonToText(snap), fromDisk));

    HeadlessBattle resumed(catalogs, "t_1", GameMode::Normal, 21, true, &fromDisk);
    EXPECT_EQ(resumed.Session().World->SimulationTick, snap.simulationTick);
    // The world and the tick runner each keep a tick count, and both must continue from the
    // snapshot.
    EXPECT_EQ(resumed.Session().TickRunner->TotalTicks(), snap.simulationTick);
    EXPECT_EQ(resumed.Session().World->Creeps.size(), snap.creeps.size());
    resumed.RunUntil(60 * 60 * 30);
    const HeadlessBattleResult r = resumed.Result();
    EXPECT_EQ(r.Victory, expected.Victory);
    EXPECT_EQ(r.WaveReached, expected.WaveReached);
    EXPECT_EQ(r.MonstersKilled, expected.MonstersKilled);
    EXPECT_EQ(r.TowersLost, expected.TowersLost);
}

TEST_F(BattleSessionTest, AResumedChallengeRestartsItsHazardsAndARefusedSnapshotStartsFresh) {
    LevelEntry challenge = test::MakeLevel("ch_f_9", 4, 3, 0, 60);
    auto running = Create(challenge, GameMode::Normal);
    running->StepTicks(300);
    const BattleSnapshotData snap = running->World->CaptureSnapshot();
    // Hazards are not stored, so the resumed session has to create its own; exactly one is
    // expected below.
    EXPECT_TRUE(snap.challengeHazards.empty());

    auto resumed = Create(challenge, GameMode::Normal, &snap);
    ASSERT_EQ(resumed->World->OtherObjects.size(), 1u);
    auto& ball = dynamic_cast<ChLavaBallEntity&>(*resumed->World->OtherObjects[0]);
    // The ball is back at a full wait of 240 ticks, 4 seconds, although the battle itself goes on
    // from tick 300.
    EXPECT_EQ(ball.SleepTicksRemaining(), 240);
    EXPECT_FALSE(ball.IsFlying());
    EXPECT_EQ(resumed->World->SimulationTick, 300);
    // The id counter may not fall behind the snapshot's, or new entities could reuse ids that
    // restored ones hold.
    EXPECT_GE(resumed->World->NextEntityId(), snap.nextEntityId);

    BattleSnapshotData bad = snap;
    // Only the level id differs from the snapshot accepted above, so the refusal comes from that
    // field.
    bad.levelId = "../../etc";
    // Must exist before Create, which is when the warning is logged. Refusal does not throw: the
    // caller gets a new battle at tick 0.
    test::LogCapture log;
    auto fresh = Create(challenge, GameMode::Normal, &bad);
    EXPECT_EQ(fresh->World->SimulationTick, 0);
    EXPECT_EQ(log.Warnings("refused"), 1);
}

}  // namespace
}  // namespace gv
