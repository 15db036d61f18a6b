/*
 * Writes a world into a BattleSnapshotData record and rebuilds a world from one. CaptureSnapshot
 * takes the world's own fields, reads the spell state from its controller and lets the serializer
 * add the entities; RestoreSnapshot hands the record back to the same parts. The restore test has
 * an event handler and the serializer write to one shared log, which fixes the order between them.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "simulation/WorldModel.h"

namespace gv::test {
namespace {

class WorldSnapshotTest : public BattleTest {};

// Stores just the school and the dead land state that a snapshot reads and writes back. Casting
// and channelling are refused, while TrySetSchool takes whatever it is given, so a restore can
// always set the school.
struct FakeSpells : ISpellController {
    MagicSchool school = MagicSchool::Fire;
    bool deadLand = false;
    int32_t deadLandTicks = 0;
    std::vector<std::string>* log = nullptr;
    MagicSchool ActiveSchool() const override { return school; }
    bool IsChanneling() const override { return false; }
    bool IsDeadLandActive() const override { return deadLand; }
    void SetIsDeadLandActive(bool a) override { deadLand = a; }
    int32_t DeadLandRemainingTicks() const override { return deadLandTicks; }
    void SetDeadLandRemainingTicks(int32_t t) override { deadLandTicks = t; }
    void UpdatePhysics(WorldModel*) override {}
    bool TrySwitchSchool(int32_t, WorldModel*) override { return false; }
    bool TrySetSchool(MagicSchool s, WorldModel*) override {
        school = s;
        return true;
    }
    bool TryCastSpell1(float, float, float, float, WorldModel*) override { return false; }
    bool TryStartOrUpdateSpell2(float, float, float, float, WorldModel*) override { return false; }
    void StopSpell2(WorldModel*) override {}
    bool TryCastUltimate(SpellSlotType, float, float, WorldModel*) override { return false; }
};

// Restores one creep with a stored id, as the battle snapshot serializer would.
struct FakeSerializer : IWorldSnapshotSerializer {
    // Must be set before a restore, which writes through it; capturing does not use it.
    std::vector<std::string>* log = nullptr;
    int32_t restoredId = 0;
    void CaptureEntities(WorldModel*, BattleSnapshotData& s) override { s.creeps.emplace_back(); }
    void RestoreEntities(WorldModel* world, const BattleSnapshotData&) override {
        log->push_back("entities");
        auto creep = MakeProbe();
        creep->Id = restoredId;
        world->Creeps.push_back(creep);
    }
};

TEST_F(WorldSnapshotTest, CaptureWritesWorldStateAndControllerRecords) {
    WorldModel w;
    w.LevelId = "a_3";
    w.GameMode = GameMode::Elemental;
    FakeSpells spells;
    spells.school = MagicSchool::Death;
    spells.deadLandTicks = 90;
    w.SpellController = &spells;
    FakeSerializer serializer;
    w.SnapshotSerializer = &serializer;
    for (int i = 0; i < 4; ++i) w.StepTick();
    w.AllocateEntityId();
    w.Stats.orbsFound = 2;
    const BattleSnapshotData s = w.CaptureSnapshot();
    EXPECT_EQ(s.levelId, "a_3");
    EXPECT_EQ(s.gameMode, 1);
    EXPECT_EQ(s.simulationTick, 4);
    // Enums are stored as their integer values: Elemental above as 1 and Death here as 3.
    EXPECT_EQ(s.activeSchool, 3);
    EXPECT_EQ(s.deadLandRemainingTicks, 90);
    EXPECT_EQ(s.nextEntityId, 2);
    EXPECT_EQ(s.stats.orbsFound, 2);
    EXPECT_EQ(s.creeps.size(), 1u);

    WorldModel bare;
    // Without a spell controller the record falls back to Fire.
    EXPECT_EQ(bare.CaptureSnapshot().activeSchool, static_cast<int32_t>(MagicSchool::Fire));
}

TEST_F(WorldSnapshotTest, RestoreOrderDeadLandEventAndIdCounter) {
    std::vector<std::string> log;
    WorldModel w;
    FakeSpells spells;
    FakeSerializer serializer;
    serializer.log = &log;
    serializer.restoredId = 40;
    w.SpellController = &spells;
    w.SnapshotSerializer = &serializer;
    w.IsBattleEnded = true;
    w.Events.OnDeadLandStateChanged.Subscribe([&](bool active, int32_t ticks) {
        log.push_back("deadland " + std::to_string(active) + " " + std::to_string(ticks));
    });
    BattleSnapshotData s;
    s.levelId = "h_2";
    s.simulationTick = 500;
    s.activeSchool = 2;
    s.deadLandRemainingTicks = 120;
    s.nextEntityId = 12;  // below the restored id 40
    s.stats.monstersKilled = 6;
    w.RestoreSnapshot(&s);
    // The remaining 120 ticks are enough to switch dead land on, and listeners hear of it before
    // the entities are back.
    EXPECT_EQ(log, (std::vector<std::string>{"deadland 1 120", "entities"}));
    EXPECT_FALSE(w.IsBattleEnded);
    EXPECT_EQ(w.SimulationTick, 500);
    EXPECT_EQ(spells.school, MagicSchool::Ice);
    EXPECT_TRUE(spells.deadLand);
    EXPECT_EQ(w.Stats.monstersKilled, 6);
    // Going on from the stored 12 would in time reach 40 again, so the counter moves past the
    // highest restored id.
    EXPECT_EQ(w.AllocateEntityId(), 41);
    EXPECT_EQ(w.DrawList().size(), 1u);

    WorldModel zero;
    BattleSnapshotData z;
    z.nextEntityId = 0;
    zero.RestoreSnapshot(&z);
    // A stored counter of 0 is not handed out as an id; numbering begins at 1.
    EXPECT_EQ(zero.AllocateEntityId(), 1);
    zero.RestoreSnapshot(nullptr);
}

}  // namespace
}  // namespace gv::test
