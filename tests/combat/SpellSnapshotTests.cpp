/*
 * Captures a battle in the middle of a spell, changes the state that was saved, restores the
 * snapshot and checks that school, dead land, cooldown, mana and orb wells come back with the
 * values of the capture tick.
 */
#include <gtest/gtest.h>

#include "SpellTestFixture.h"

namespace gv::test {
namespace {

using SpellSnapshotTest = SpellBattleTest;

TEST_F(SpellSnapshotTest, SchoolDeadLandCooldownsManaAndWellsSurviveAResume) {
    progress.Balance = 6;
    // Built once the balance is 6, unlike the fixture's wells, which SetUp built at 0; the world
    // has to point at these for the capture to include them.
    OrbSuperweaponManager wells(calc.get(), effects.get(), &progress);
    world.OrbController = &wells;
    Learn(MagicSchool::Death, 12);
    SetMana(60.f);
    ASSERT_TRUE(spells->TrySetSchool(MagicSchool::Death, &world));
    ASSERT_TRUE(spells->TryCastUltimate(SpellSlotType::Ultimate2, 0.5f, 0.5f, &world));
    ASSERT_TRUE(wells.TryLaunchOrb(true, 0.2f, 0.1f, 90.f, 0.01f, &world));
    // Ten ticks move the counters off their start: dead land from 1350 to 1340, the cooldown from
    // 1800 to 1790.
    Steps(10);
    const BattleSnapshotData snap = world.CaptureSnapshot();
    const float manaAtCapture = mana->AvailableMana();

    // The live values are pushed away from the snapshot, so a restore that skipped one would be
    // noticed.
    ASSERT_TRUE(spells->TrySetSchool(MagicSchool::Fire, &world));
    spells->SetIsDeadLandActive(false);
    cooldowns.Reset();
    SetMana(1.f);
    wells.RestoreSnapshot({0, 0});

    world.RestoreSnapshot(&snap);
    EXPECT_EQ(spells->ActiveSchool(), MagicSchool::Death);
    EXPECT_TRUE(spells->IsDeadLandActive());
    EXPECT_TRUE(calc->IsDeadLandActive);
    EXPECT_EQ(spells->DeadLandRemainingTicks(), 1340);
    EXPECT_EQ(cooldowns.GetRemainingTicks(MagicSchool::Death, SpellSlotType::Ultimate2), 1790);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), manaAtCapture);
    // Six orbs split three and three, and the launch took one from the left.
    EXPECT_EQ(wells.LeftOrbCount(), 2);
    EXPECT_EQ(wells.RightOrbCount(), 3);
    for (int i = 0; i < 1340; ++i) effects->UpdatePhysics(&world);
    EXPECT_FALSE(spells->IsDeadLandActive());
}

}  // namespace
}  // namespace gv::test
