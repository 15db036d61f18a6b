#include <gtest/gtest.h>

#include <map>

#include "CombatDriverFixture.h"
#include "simulation/WorldModel.h"

namespace gv::test {
namespace {

constexpr int64_t Seed = 7;
constexpr int64_t MaxFrames = 60 * 60 * 4;
constexpr int64_t SnapshotTick = 1500;

// What the player's gestures made the battle do, counted from the world's own events.
struct CastCounts {
    std::map<SpellSlotType, int> casts;
    int channels = 0, schoolSwitches = 0, orbs = 0;
};

class CombatDriverReplayTest : public CombatDriverFixture {
protected:
    void Restart() {
        TearDown();
        SetUp();
        LearnEverySchool();
    }

    void CountEvents(WorldModel& world, CastCounts& counts) {
        world.Events.OnSpellCast.Subscribe([&counts](MagicSchool, SpellSlotType slot, float, float, float) { ++counts.casts[slot]; });
        world.Events.OnChannelStarted.Subscribe([&counts](MagicSchool, float, float, float) { ++counts.channels; });
        world.Events.OnSchoolSwitched.Subscribe([&counts](MagicSchool, MagicSchool) { ++counts.schoolSwitches; });
        world.Events.OnOrbLaunched.Subscribe([&counts](bool, float, float, float, float) { ++counts.orbs; });
    }

    BattleRecord PlayThroughDriver(CastCounts* counts = nullptr) {
        CombatSceneController* driver = MakeDriver();
        MathUtils::SetRandomSeed(static_cast<int>(Seed));
        onFrame = [&](int64_t frame) {
            if (frame == 0 && counts != nullptr) CountEvents(*driver->World(), *counts);
        };
        BattleRecord record = Play([driver] { return driver->Session(); }, MaxFrames, SnapshotTick);
        onFrame = nullptr;
        return record;
    }

    BattleRecord PlayBare() {
        auto* bare = engine::GameObject::Create("Bare")->AddComponent<BareBattleRunner>();
        MathUtils::SetRandomSeed(static_cast<int>(Seed));
        return Play([bare] { return bare->session.get(); }, MaxFrames, SnapshotTick);
    }
};

TEST_F(CombatDriverReplayTest, TheMouseWinsTheFirstBattleAndTheSameInputReplaysItExactlyWithOrWithoutPresentation) {
    LearnEverySchool();
    CastCounts counts;
    const BattleRecord first = PlayThroughDriver(&counts);
    const ScriptedMouse gestures = mouseCounts;
    EXPECT_NE(first.resultLine.find("\"victory\":true"), std::string::npos) << first.resultLine;
    ASSERT_FALSE(first.snapshotText.empty());
    // Every kind of gesture reached the battle through the driver's input path.
    EXPECT_GT(gestures.Flicks, 0);
    EXPECT_GT(counts.casts[SpellSlotType::Spell1], 10);
    EXPECT_GT(counts.channels, 0);
    EXPECT_GT(counts.schoolSwitches, 0);
    EXPECT_GT(counts.casts[SpellSlotType::Ultimate1], 0);
    EXPECT_GT(gestures.Orbs, 0);

    Restart();
    const BattleRecord again = PlayThroughDriver();
    EXPECT_EQ(again.resultLine, first.resultLine);
    EXPECT_EQ(again.snapshotText, first.snapshotText);

    Restart();
    const BattleRecord bare = PlayBare();
    EXPECT_EQ(bare.resultLine, first.resultLine);
    EXPECT_EQ(bare.snapshotText, first.snapshotText);
}

}  // namespace
}  // namespace gv::test
