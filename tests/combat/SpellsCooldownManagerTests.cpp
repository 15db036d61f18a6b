/*
 * Checks the cooldown table on its own: entries are keyed by school and slot, count down once per
 * UpdatePhysics and report the new count through the world's event. The fixture collects those
 * events, while snapshots go through plain vectors with no world involved.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "combat/SpellsCooldownManager.h"
#include "core/BattleSnapshotData.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

class SpellsCooldownManagerTest : public test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        world.Events.OnCooldownChanged.Subscribe([this](MagicSchool s, SpellSlotType slot, int32_t rem, int32_t total) {
            // Stored as school, slot, remaining and total, so the cases read index 2 and 3.
            changes.emplace_back(s, slot, rem, total);
        });
    }
    WorldModel world;
    SpellsCooldownManager cd;
    std::vector<std::tuple<MagicSchool, SpellSlotType, int32_t, int32_t>> changes;
};

TEST_F(SpellsCooldownManagerTest, ThreeTickCooldownCountsDownThenDisappears) {
    cd.StartCooldown(MagicSchool::Fire, SpellSlotType::Spell1, 3);
    EXPECT_TRUE(cd.IsOnCooldown(MagicSchool::Fire, SpellSlotType::Spell1));
    EXPECT_FALSE(cd.IsOnCooldown(MagicSchool::Ice, SpellSlotType::Spell1));
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i) {
        cd.UpdatePhysics(&world);
        // Takes the event of the tick just run; the third one still reports 0 remaining of 3
        // before the entry is gone.
        seen.push_back(std::get<2>(changes.back()));
        EXPECT_EQ(std::get<3>(changes.back()), 3);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_FALSE(cd.IsOnCooldown(MagicSchool::Fire, SpellSlotType::Spell1));
    EXPECT_EQ(cd.GetTotalTicks(MagicSchool::Fire, SpellSlotType::Spell1), 0);
    changes.clear();
    // With the entry gone, a further tick has nothing to announce.
    cd.UpdatePhysics(&world);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SpellsCooldownManagerTest, StartIgnoresNonPositiveAndRestartsExisting) {
    cd.StartCooldown(MagicSchool::Ice, SpellSlotType::Ultimate1, 0);
    cd.StartCooldown(MagicSchool::Ice, SpellSlotType::Ultimate1, -5);
    EXPECT_TRUE(cd.Entries().empty());
    cd.StartCooldown(MagicSchool::Ice, SpellSlotType::Ultimate1, 10);
    // A null world is accepted, and the tick then raises no event.
    cd.UpdatePhysics(nullptr);
    // A second start replaces the running entry: one entry remains, with both counters at 20.
    cd.StartCooldown(MagicSchool::Ice, SpellSlotType::Ultimate1, 20);
    ASSERT_EQ(cd.Entries().size(), 1u);
    EXPECT_EQ(cd.GetRemainingTicks(MagicSchool::Ice, SpellSlotType::Ultimate1), 20);
    EXPECT_EQ(cd.GetTotalTicks(MagicSchool::Ice, SpellSlotType::Ultimate1), 20);
    EXPECT_TRUE(changes.empty());  // no world, no event
}

TEST_F(SpellsCooldownManagerTest, SnapshotRoundTripDropsExpiredAndFillsMissingTotal) {
    cd.StartCooldown(MagicSchool::Fire, SpellSlotType::Spell1, 5);
    cd.StartCooldown(MagicSchool::Death, SpellSlotType::Ultimate3, 1800);
    // A junk row goes in first to show that capturing replaces the vector's content; if it
    // appended, the size would be 3.
    std::vector<CooldownSnapshotData> snap{{9, 9, 9, 9}};
    cd.CaptureSnapshot(snap);
    ASSERT_EQ(snap.size(), 2u);
    // Enumerators are stored by number, Death as 3 and Ultimate3 as 13, so renumbering them would
    // change what saved data means.
    EXPECT_EQ(snap[1].school, 3);
    EXPECT_EQ(snap[1].spellType, 13);
    EXPECT_EQ(snap[1].remainingFrames, 1800);

    SpellsCooldownManager restored;
    // This cooldown is not in the restored data, so it has to vanish.
    restored.StartCooldown(MagicSchool::Ice, SpellSlotType::Spell1, 50);
    // Fields run school, spell type, remaining, total. The first row is kept as it is, the second
    // has 0 remaining and is dropped, and the third has no total, so its 30 remaining ticks serve
    // as the total too.
    restored.RestoreSnapshot({{1, 1, 4, 5}, {2, 11, 0, 100}, {3, 12, 30, 0}});
    ASSERT_EQ(restored.Entries().size(), 2u);
    EXPECT_FALSE(restored.IsOnCooldown(MagicSchool::Ice, SpellSlotType::Spell1));
    EXPECT_FALSE(restored.IsOnCooldown(MagicSchool::Ice, SpellSlotType::Ultimate1));
    EXPECT_EQ(restored.GetRemainingTicks(MagicSchool::Fire, SpellSlotType::Spell1), 4);
    EXPECT_EQ(restored.GetTotalTicks(MagicSchool::Fire, SpellSlotType::Spell1), 5);
    EXPECT_EQ(restored.GetTotalTicks(MagicSchool::Death, SpellSlotType::Ultimate2), 30);
}

}  // namespace
}  // namespace gv
