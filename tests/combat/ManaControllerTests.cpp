/*
 * Checks the mana pool: spending, channel drain, regeneration, delayed kill mana and snapshots.
 * EnqueueManaSiphon turns a kill's position into a travel time in ticks and puts the mana on a
 * pending list. Each UpdatePhysics call is one tick, which adds regeneration, counts the pending
 * entries down and pays those that are due, up to the cap.
 */
#include <gtest/gtest.h>

#include "SpellTestFixture.h"
#include "core/Errors.h"

namespace gv::test {
namespace {

using ManaControllerTest = SpellBattleTest;

TEST_F(ManaControllerTest, PoolFollowsPowerControlTalent) {
    EXPECT_THROW(ManaController(nullptr), ArgumentNullError);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 10.f);
    EXPECT_FLOAT_EQ(mana->MaxMana(), 100.f);
    EXPECT_FLOAT_EQ(mana->ManaRegenPerTick(), 0.004f);
    // The talent doubles starting mana, cap and regeneration alike. It is set before the second
    // controller is built, because a pool takes these values when constructed.
    progress.SetLevel(MagicSchool::Passive, 3, 5);  // top of the table: x2
    ManaController strong(calc.get());
    EXPECT_FLOAT_EQ(strong.AvailableMana(), 20.f);
    EXPECT_FLOAT_EQ(strong.MaxMana(), 200.f);
    EXPECT_FLOAT_EQ(strong.ManaRegenPerTick(), 0.008f);
}

TEST_F(ManaControllerTest, CastNeedsStrictlyMoreManaThanItCosts) {
    SetMana(12.f);
    EXPECT_FALSE(mana->HasEnoughMana(12.f));
    EXPECT_FALSE(mana->TryConsume(12.f));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 12.f);
    EXPECT_TRUE(mana->TryConsume(11.9f));
    EXPECT_NEAR(mana->AvailableMana(), 0.1f, 1e-5f);
    // Costs of zero or less succeed even on an empty pool, and a negative cost must not add mana.
    SetMana(0.f);
    EXPECT_TRUE(mana->TryConsume(0.f));
    EXPECT_TRUE(mana->TryConsume(-3.f));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 0.f);
}

// Unlike TryConsume, which leaves the pool alone when it refuses, a drain that cannot be met takes
// what is left: 0.05 against 0.09 ends at 0.
TEST_F(ManaControllerTest, FailedChannelDrainEmptiesThePool) {
    SetMana(0.05f);
    EXPECT_FALSE(mana->TryDrainChannel(0.09f));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 0.f);
    SetMana(1.f);
    EXPECT_TRUE(mana->TryDrainChannel(0.09f));
    EXPECT_NEAR(mana->AvailableMana(), 0.91f, 1e-6f);
}

// With the switch on, payments succeed without taking anything, and the next update fills the pool
// to its cap.
TEST_F(ManaControllerTest, UnlimitedManaDebugSwitchPaysEverything) {
    GameConfig::DebugFlags::UnlimitedMana = true;
    SetMana(1.f);
    EXPECT_TRUE(mana->HasEnoughMana(50.f));
    EXPECT_TRUE(mana->TryConsume(50.f));
    EXPECT_TRUE(mana->TryDrainChannel(50.f));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 1.f);
    mana->UpdatePhysics(nullptr);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 100.f);
}

// The expected times fit 20 px per tick, rounded up: 144 px gives 7.2 and so 8 ticks, 139.2 px
// gives 6.96 and so 7, and 45 px gives 2.25 and so 3.
TEST_F(ManaControllerTest, SiphonGoesToTheCrucibleOnTheKillsSide) {
    float requested = 0.f;
    world.Events.OnManaSiphonRequested.Subscribe([&](float, float, float m) { requested = m; });
    // Left crucible (96, 100) and right crucible (384, 100) in view pixels.
    struct Case {
        float x, y;
        int ticks;
    } cases[] = {
        {0.5f, 100.f / 800.f, 8},     // 144 px from the left one: on the crucible's side at exactly half the width
        {0.51f, 100.f / 800.f, 7},    // 139.2 px from the right one
        {106.f / 480.f, 0.125f, 1},   // 10 px away
        {141.f / 480.f, 0.125f, 3},   // 45 px away
        {0.2f, 0.125f, 1},            // on the crucible: at least one tick
    };
    for (const auto& c : cases) {
        mana->EnqueueManaSiphon(c.x, c.y, 3.f, &world);
        ASSERT_FALSE(mana->PendingSiphons().empty());
        EXPECT_EQ(mana->PendingSiphons().back().RemainingTicks, c.ticks) << c.x;
    }
    EXPECT_FLOAT_EQ(requested, 3.f);
    // A siphon of 0 mana is not queued, so the count stays at the five from the table.
    mana->EnqueueManaSiphon(0.5f, 0.5f, 0.f, &world);
    EXPECT_EQ(mana->PendingSiphons().size(), 5u);
}

TEST_F(ManaControllerTest, SiphonArrivesOnItsStepAndNeverPassesTheCap) {
    SetMana(50.f);
    // The talent changes after the pool was built, so it scales the siphon, 5 x 1.2 = 6, while
    // regeneration stays at 0.004 per tick.
    progress.SetLevel(MagicSchool::Passive, 3, 1);  // x1.2 on the kill mana
    mana->EnqueueManaSiphon(141.f / 480.f, 0.125f, 5.f, &world);  // 3 ticks
    mana->UpdatePhysics(&world);
    mana->UpdatePhysics(&world);
    EXPECT_NEAR(mana->AvailableMana(), 50.008f, 1e-4f);
    // The third tick pays the siphon on top of three ticks of regeneration.
    mana->UpdatePhysics(&world);
    EXPECT_NEAR(mana->AvailableMana(), 50.012f + 6.f, 1e-4f);
    EXPECT_TRUE(mana->PendingSiphons().empty());

    // 99 + 0.5 + 8 would pass 100, so the surplus is lost. Both calls accept a null world.
    SetMana(99.f);
    mana->EnqueueManaSiphon(0.2f, 0.125f, 8.f, nullptr);
    mana->RestoreMana(0.5f);
    mana->UpdatePhysics(nullptr);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 100.f);
    mana->RestoreMana(5.f);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 100.f);
}

TEST_F(ManaControllerTest, UpdateReportsManaEveryTick) {
    int reports = 0;
    world.Events.OnManaChanged.Subscribe([&](float, float max) {
        ++reports;
        EXPECT_FLOAT_EQ(max, 100.f);
    });
    mana->UpdatePhysics(&world);
    mana->UpdatePhysics(&world);
    EXPECT_EQ(reports, 2);
}

// The cap is restored before the mana is clamped: 500 becomes 150, where the old cap would have
// given 100. A rate of 0 or a negative cap keeps the current value, negative mana becomes 0, and
// pending siphons are dropped.
TEST_F(ManaControllerTest, SnapshotRestoreClampsAndKeepsComputedCapAndRate) {
    mana->EnqueueManaSiphon(0.5f, 0.5f, 3.f, nullptr);
    mana->RestoreSnapshot({500.f, 150.f, 0.f});
    EXPECT_FLOAT_EQ(mana->MaxMana(), 150.f);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 150.f);
    EXPECT_FLOAT_EQ(mana->ManaRegenPerTick(), 0.004f);
    EXPECT_TRUE(mana->PendingSiphons().empty());
    mana->RestoreSnapshot({-4.f, -1.f, 0.01f});
    EXPECT_FLOAT_EQ(mana->MaxMana(), 150.f);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 0.f);
    EXPECT_FLOAT_EQ(mana->ManaRegenPerTick(), 0.01f);
    ManaSnapshotData out;
    mana->CaptureSnapshot(out);
    EXPECT_FLOAT_EQ(out.maxMana, 150.f);
    EXPECT_FLOAT_EQ(out.manaRegenPerTick, 0.01f);
}

}  // namespace
}  // namespace gv::test
