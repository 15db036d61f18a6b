/*
 * Exercises the spell cast manager, which turns player input into flicks, channels and ultimates.
 * A cast passes its guards first (school, learned level, restriction, cooldown, mana, running
 * battle); only then is mana taken, a projectile or action queued on the world, and sounds,
 * effects and events raised. The manager shares the calculator, the effects simulation, the mana
 * controller and the cooldowns with the fixture, so the tests set those up directly and read the
 * results back from them. Queued actions stay in the queue until the world is stepped, which lets
 * most tests inspect them without running a tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpellTestFixture.h"
#include "combat/FireBallModel.h"
#include "combat/IceBallModel.h"
#include "core/Errors.h"

namespace gv::test {
namespace {

// Records refused and successful casts from the manager's and the world's events, on top of what
// the base fixture already collects in vfx and sfx.
class SpellCastManagerTest : public SpellBattleTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the subscriptions need the manager and the
        // world in place.
        SpellBattleTest::SetUp();
        spells->OnRestrictedSpellBlocked.Subscribe([this](const std::string& key) { blocked.push_back(key); });
        world.Events.OnSpellCast.Subscribe(
            [this](MagicSchool s, SpellSlotType slot, float, float, float) { casts.emplace_back(s, slot); });
    }
    // Looks at a queued action without running it.
    const PostAction* Queued(int i) const { return world.PostPhysics.Peek(i); }

    std::vector<std::string> blocked;
    std::vector<std::pair<MagicSchool, SpellSlotType>> casts;
};

TEST_F(SpellCastManagerTest, ConstructionNeedsCalculatorAndEffects) {
    // Caught by hand rather than with a throw macro, because the parameter name inside the
    // exception matters too; FAIL ends the test if nothing is thrown.
    try {
        SpellCastManager bad(nullptr, effects.get(), nullptr, nullptr);
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "calc");
    }
    try {
        SpellCastManager bad(calc.get(), nullptr, nullptr, nullptr);
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "effectsSim");
    }
    // The state before any input: fire is active and the channel points at 90 degrees.
    EXPECT_EQ(spells->ActiveSchool(), MagicSchool::Fire);
    EXPECT_FLOAT_EQ(spells->CurrentChannelAngleDeg(), 90.f);
}

TEST_F(SpellCastManagerTest, FlickPaysCostWithStrictMargin) {
    Learn(MagicSchool::Fire, 1).manaCost = 1.5f;
    // Mana equal to the cost is not enough, it has to exceed it: 1.5 against 1.5 is refused, while
    // 1.6 casts and leaves 0.1. The refusal must leave no trace, neither a queued action nor a
    // sound, effect or event.
    SetMana(1.5f);
    EXPECT_FALSE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_EQ(world.PostPhysics.PendingCount(), 0);
    EXPECT_TRUE(vfx.empty() && sfx.empty() && casts.empty());

    SetMana(1.6f);
    ASSERT_TRUE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_NEAR(mana->AvailableMana(), 0.1f, 1e-5f);
    ASSERT_EQ(world.PostPhysics.PendingCount(), 1);
    EXPECT_EQ(Queued(0)->ActionType, PostActionType::AddShoot);
    // The queue holds its subject by a base pointer, so the cast is what proves that a fireball
    // was queued.
    EXPECT_NE(dynamic_cast<FireBallModel*>(Queued(0)->Subject.get()), nullptr);
    EXPECT_EQ(sfx, std::vector<std::string>{"fireball_launch"});
    ASSERT_EQ(vfx.size(), 1u);
    EXPECT_EQ(vfx[0].Key, "bloom");
    // The effect parameter carries the school number, 1 for fire.
    EXPECT_FLOAT_EQ(vfx[0].Param, 1.f);
    EXPECT_EQ(casts.size(), 1u);
}

TEST_F(SpellCastManagerTest, FlickRefusedWithoutLevelWorldOrAfterTheEnd) {
    // 50 mana is ample, so each refusal below comes from the one condition that is broken. Each
    // condition is restored before the next is tested, and the final cast succeeds with all of
    // them met.
    SetMana(50.f);
    EXPECT_FALSE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));  // fire spell 1 not learned here
    Learn(MagicSchool::Fire, 1);
    EXPECT_FALSE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, nullptr));
    world.IsBattleEnded = true;
    EXPECT_FALSE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    world.IsBattleEnded = false;
    // The mana controller is looked up through the world at cast time, so a world without one
    // refuses the cast.
    world.ManaController = nullptr;
    EXPECT_FALSE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    world.ManaController = mana.get();
    EXPECT_TRUE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 49.f);  // a row without a cost charges 1
}

TEST_F(SpellCastManagerTest, FlickCooldownOnlyForPositiveRowValue) {
    SetMana(90.f);
    // The reference stays tied to the learned row: edits made later in the test take effect on the
    // next cast.
    auto& row = Learn(MagicSchool::Fire, 1);
    // Zero and negative values both mean that the flick has no cooldown.
    for (int value : {0, -1}) {
        row.cooldownFrames = value;
        EXPECT_TRUE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
        EXPECT_FALSE(cooldowns.IsOnCooldown(MagicSchool::Fire, SpellSlotType::Spell1));
    }
    row.cooldownFrames = 2;
    EXPECT_TRUE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    const float afterCast = mana->AvailableMana();
    EXPECT_FALSE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), afterCast);  // a refused cast costs nothing
    // Each update takes one tick off. With a cooldown of 2 the cast is still refused after the
    // first update and allowed after the second.
    cooldowns.UpdatePhysics(nullptr);
    EXPECT_FALSE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    cooldowns.UpdatePhysics(nullptr);
    EXPECT_TRUE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
}

TEST_F(SpellCastManagerTest, EachSchoolFlicksItsOwnProjectile) {
    SetMana(90.f);
    struct Case {
        MagicSchool school;
        const char* sfx;
    } cases[] = {{MagicSchool::Ice, "frost_launch"}, {MagicSchool::Death, "death_launch"}};
    for (const auto& c : cases) {
        Learn(c.school, 1);
        ASSERT_TRUE(spells->TrySetSchool(c.school, &world));
        // Cleared after the school switch, so the last sound can only come from the cast.
        sfx.clear();
        ASSERT_TRUE(spells->TryCastSpell1(0.4f, 0.1f, 80.f, 0.f, &world));
        EXPECT_EQ(sfx.back(), c.sfx);
        // Nothing flushes the queue between the cases, so the newest shot is the last entry. The
        // shared base type is enough here, as each school makes a projectile class of its own.
        const auto* shot = dynamic_cast<PreparedSpellModel*>(world.PostPhysics.Peek(world.PostPhysics.PendingCount() - 1)->Subject.get());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->School, c.school);
        // Aiming at 80 gives 80 - 90 = -10.
        EXPECT_FLOAT_EQ(shot->RotationDeg, -10.f);
        EXPECT_FLOAT_EQ(vfx.back().Param, static_cast<float>(c.school));
    }
}

TEST_F(SpellCastManagerTest, ChannelNeedsMoreThanTenManaAndKeepsItsOrigin) {
    Learn(MagicSchool::Fire, 2);
    std::vector<std::pair<std::string, bool>> loops;
    // Subscribed before the channel starts, so the list catches the loop being switched on as well
    // as off.
    world.Events.OnLoopSfxChanged.Subscribe([&](std::string_view id, bool on, float) { loops.emplace_back(id, on); });
    // The threshold is strict: exactly 10 mana is refused, 10.5 starts the channel.
    SetMana(10.f);
    EXPECT_FALSE(spells->TryStartOrUpdateSpell2(0.1f, 0.5f, 60.f, 20.f, &world));
    EXPECT_FALSE(spells->IsChanneling());
    SetMana(10.5f);
    ASSERT_TRUE(spells->TryStartOrUpdateSpell2(0.1f, 0.5f, 60.f, 20.f, &world));
    EXPECT_TRUE(spells->IsChanneling());
    // The requested point (0.1, 0.5) is not used as it is: X is raised to 0.225 and Y lowered to
    // 0.175.
    EXPECT_FLOAT_EQ(spells->ChannelOriginX(), 0.225f);
    EXPECT_FLOAT_EQ(spells->ChannelOriginY(), 0.175f);
    EXPECT_TRUE(effects->IsNapalmEmitting());
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 10.5f);  // the stream pays per particle, not the start
    // A call during a running channel only turns it. The new angle is taken, while the origin
    // keeps its first value however far the new point is away.
    ASSERT_TRUE(spells->TryStartOrUpdateSpell2(0.9f, 0.0f, 120.f, 25.f, &world));
    EXPECT_FLOAT_EQ(spells->ChannelOriginX(), 0.225f);
    EXPECT_FLOAT_EQ(spells->CurrentChannelAngleDeg(), 120.f);

    int ended = 0;
    world.Events.OnChannelEnded.Subscribe([&](MagicSchool) { ++ended; });
    spells->StopSpell2(&world);
    // The second stop finds no channel and does nothing, so there is one end event and one loop
    // switched off.
    spells->StopSpell2(&world);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(effects->IsNapalmEmitting());
    EXPECT_EQ(loops, (std::vector<std::pair<std::string, bool>>{{"fireloop", true}, {"fireloop", false}}));
}

TEST_F(SpellCastManagerTest, StreamDrainsManaPerParticleAndEndsTheChannelWhenUnpaid) {
    // The row's cost is for 100 particles.
    Learn(MagicSchool::Fire, 2).manaCost = 9.f;  // 0.09 per particle
    SetMana(10.5f);
    ASSERT_TRUE(spells->TryStartOrUpdateSpell2(0.5f, 0.1f, 90.f, 30.f, &world));
    // Lowered only after the start, which needs more than 10. The first particle costs 0.09 and
    // leaves 0.01; the second cannot be paid, so the rest is drained to 0 and the channel ends
    // with one particle alive.
    SetMana(0.1f);
    // Only the effects simulation is stepped: it is the stream that pays, and it ends the
    // manager's channel when the payment fails.
    effects->UpdatePhysics(&world);
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 0.f);
    EXPECT_FALSE(spells->IsChanneling());
    EXPECT_FALSE(effects->IsNapalmEmitting());
    int alive = 0;
    // Adds up the flags, so the sum is the number of live particles.
    for (const auto& p : effects->NapalmParticles()) alive += p.Alive;
    EXPECT_EQ(alive, 1);
}

TEST_F(SpellCastManagerTest, IceChannelSlowsAndHurtsWhatTheStreamReaches) {
    Learn(MagicSchool::Ice, 2);
    ASSERT_TRUE(spells->TrySetSchool(MagicSchool::Ice, &world));
    // 0.05 above the origin and straight ahead, in reach of the stream, with enough hit points to
    // survive the 30 ticks.
    auto creep = AddCreep(0.5f, 0.15f, 100.f);
    SetMana(30.f);
    ASSERT_TRUE(spells->TryStartOrUpdateSpell2(0.5f, 0.1f, 90.f, 5.f, &world));
    Steps(30);
    EXPECT_TRUE(spells->IsChanneling());
    EXPECT_TRUE(creep->HasProperty(EntityPropertyFlags::Slowed));
    EXPECT_LT(creep->Hp, 100.f);
    EXPECT_LT(mana->AvailableMana(), 30.f);
}

TEST_F(SpellCastManagerTest, DeathChannelDrainsPerTickAndStopsWhenDry) {
    Learn(MagicSchool::Death, 2);
    ASSERT_TRUE(spells->TrySetSchool(MagicSchool::Death, &world));
    SetMana(10.5f);
    ASSERT_TRUE(spells->TryStartOrUpdateSpell2(0.5f, 0.1f, 90.f, 60.f, &world));
    // The calculator's flag changes at once, while the matching action waits in the queue for the
    // world. IntArg 1 means on, 0 means off.
    EXPECT_TRUE(calc->IsLichPowerBuffEnabled);
    EXPECT_FLOAT_EQ(calc->LichPowerChannelFactor, 1.f);
    EXPECT_EQ(Queued(0)->ActionType, PostActionType::EnableLichPowerBuff);
    EXPECT_EQ(Queued(0)->IntArg, 1);
    // The death channel emits no particles; it pays in the manager's own update instead.
    EXPECT_FALSE(effects->IsNapalmEmitting());

    spells->UpdatePhysics(&world);
    // One tick costs 0.08: 10.5 - 0.08 = 10.42.
    EXPECT_NEAR(mana->AvailableMana(), 10.42f, 1e-5f);
    // 0.2 pays for two ticks, down to 0.12 and 0.04. The third cannot be paid in full, so the
    // remainder is taken and the channel stops.
    SetMana(0.2f);
    spells->UpdatePhysics(&world);
    spells->UpdatePhysics(&world);
    EXPECT_TRUE(spells->IsChanneling());
    spells->UpdatePhysics(&world);
    EXPECT_FALSE(spells->IsChanneling());
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 0.f);
    EXPECT_FALSE(calc->IsLichPowerBuffEnabled);
    // The switch-off is the newest entry, behind the switch-on queued at the start.
    const PostAction* last = Queued(world.PostPhysics.PendingCount() - 1);
    EXPECT_EQ(last->ActionType, PostActionType::EnableLichPowerBuff);
    EXPECT_EQ(last->IntArg, 0);
}

TEST_F(SpellCastManagerTest, RestrictedTrialBlocksAllButTheFlick) {
    Learn(MagicSchool::Fire, 1);
    Learn(MagicSchool::Fire, 2);
    Learn(MagicSchool::Fire, 11);
    // All three spells are learned and mana is plentiful, which leaves the restriction as the only
    // reason to refuse. It is checked before payment: mana stays at 50, nothing is queued, and
    // each refusal reports its own message key.
    SetMana(50.f);
    spells->RestrictedToFirstSpell = true;
    EXPECT_FALSE(spells->TryStartOrUpdateSpell2(0.5f, 0.1f, 90.f, 30.f, &world));
    EXPECT_FALSE(spells->TryCastUltimate(SpellSlotType::Ultimate1, 0.5f, 0.5f, &world));
    EXPECT_EQ(blocked, (std::vector<std::string>{"sorry_not_available_spell", "sorry_not_available_spell"}));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 50.f);
    EXPECT_EQ(world.PostPhysics.PendingCount(), 0);
    EXPECT_TRUE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
}

TEST_F(SpellCastManagerTest, SwitchingWrapsOverAvailableSchools) {
    SpellCastManager local(calc.get(), effects.get(), nullptr, nullptr);  // availability from learned spells
    Learn(MagicSchool::Fire, 1);
    // Death becomes available through this one spell, although its flick is not learned.
    Learn(MagicSchool::Death, 13);
    std::vector<std::pair<MagicSchool, MagicSchool>> switches;
    world.Events.OnSchoolSwitched.Subscribe([&](MagicSchool a, MagicSchool b) { switches.emplace_back(a, b); });
    EXPECT_FALSE(local.IsSchoolAvailable(MagicSchool::Ice));
    EXPECT_TRUE(local.TrySwitchSchool(1, &world));  // Ice is skipped
    EXPECT_EQ(local.ActiveSchool(), MagicSchool::Death);
    EXPECT_TRUE(local.TrySwitchSchool(1, &world));  // wraps
    EXPECT_EQ(local.ActiveSchool(), MagicSchool::Fire);
    EXPECT_TRUE(local.TrySwitchSchool(-1, &world));
    EXPECT_EQ(local.ActiveSchool(), MagicSchool::Death);
    EXPECT_FALSE(local.TrySetSchool(MagicSchool::Ice, &world));
    // One event for each successful switch; the refused change to Ice raises none.
    EXPECT_EQ(switches.size(), 3u);

    // With all three available: Fire steps to Ice to the right, to Death to the left.
    EXPECT_TRUE(spells->TrySwitchSchool(1, &world));
    EXPECT_EQ(spells->ActiveSchool(), MagicSchool::Ice);
    EXPECT_TRUE(spells->TrySetSchool(MagicSchool::Fire, &world));
    EXPECT_TRUE(spells->TrySwitchSchool(-1, &world));
    EXPECT_EQ(spells->ActiveSchool(), MagicSchool::Death);

    // Passive is not a school that can be cast, so this request leaves all three schools allowed.
    spells->RestrictToSchool(MagicSchool::Passive, &world);
    EXPECT_EQ(spells->AllowedSchools().size(), 3u);
    // Restricting also changes the active school at once, here from Death to Ice. With a single
    // school left, stepping finds no other and returns false.
    spells->RestrictToSchool(MagicSchool::Ice, &world);
    EXPECT_EQ(spells->ActiveSchool(), MagicSchool::Ice);
    EXPECT_FALSE(spells->TrySwitchSchool(1, &world));
    EXPECT_FALSE(spells->TrySetSchool(MagicSchool::Fire, &world));
    spells->AllowAllSchools();
    EXPECT_TRUE(spells->TrySetSchool(MagicSchool::Fire, &world));
}

TEST_F(SpellCastManagerTest, SelectingTheActiveSchoolEndsTheChannel) {
    Learn(MagicSchool::Fire, 2);
    SetMana(20.f);
    ASSERT_TRUE(spells->TryStartOrUpdateSpell2(0.5f, 0.1f, 90.f, 30.f, &world));
    int switched = 0;
    world.Events.OnSchoolSwitched.Subscribe([&](MagicSchool, MagicSchool) { ++switched; });
    // Choosing the school that is already active succeeds and ends the channel, but raises no
    // switch event because nothing changed.
    EXPECT_TRUE(spells->TrySetSchool(MagicSchool::Fire, &world));
    EXPECT_FALSE(spells->IsChanneling());
    EXPECT_EQ(switched, 0);
}

TEST_F(SpellCastManagerTest, UltimateCostsAndCooldownRules) {
    SetMana(100.f);
    world.GameMode = GameMode::Normal;
    auto& row = Learn(MagicSchool::Ice, 11);
    ASSERT_TRUE(spells->TrySetSchool(MagicSchool::Ice, &world));
    EXPECT_FALSE(spells->TryCastUltimate(SpellSlotType::Spell1, 0.5f, 0.5f, &world));
    EXPECT_FALSE(spells->TryCastUltimate(SpellSlotType::Ultimate2, 0.5f, 0.5f, &world));  // not learned
    // The row names neither cost nor cooldown, so the ultimate falls back to 10 mana and 1800
    // ticks.
    ASSERT_TRUE(spells->TryCastUltimate(SpellSlotType::Ultimate1, 0.3f, 0.7f, &world));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 90.f);  // no cost in the row: 10
    EXPECT_EQ(cooldowns.GetTotalTicks(MagicSchool::Ice, SpellSlotType::Ultimate1), 1800);
    // Refused by the cooldown alone, and without charging mana.
    EXPECT_FALSE(spells->TryCastUltimate(SpellSlotType::Ultimate1, 0.5f, 0.5f, &world));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 90.f);

    // Ends the running cooldown so that the next cast depends on the row values. An explicit 0
    // means no cooldown, unlike a row that leaves the value out.
    cooldowns.Reset();
    row.cooldownFrames = 0;
    row.manaCost = 30.f;
    ASSERT_TRUE(spells->TryCastUltimate(SpellSlotType::Ultimate1, 0.5f, 0.5f, &world));
    EXPECT_FLOAT_EQ(mana->AvailableMana(), 60.f);
    EXPECT_FALSE(cooldowns.IsOnCooldown(MagicSchool::Ice, SpellSlotType::Ultimate1));
    // 60 mana against a cost of 60 shows that the strict margin holds for ultimates too, as no
    // cooldown is running.
    row.manaCost = 60.f;
    EXPECT_FALSE(spells->TryCastUltimate(SpellSlotType::Ultimate1, 0.5f, 0.5f, &world));
    EXPECT_EQ(casts.size(), 2u);
    EXPECT_EQ(casts.back(), std::make_pair(MagicSchool::Ice, SpellSlotType::Ultimate1));
}

TEST_F(SpellCastManagerTest, DeadLandSettersFrontTheEffectsState) {
    // A positive tick count switches the state on in the effects and in the calculator together,
    // so damage and timer agree.
    spells->SetDeadLandRemainingTicks(200);
    EXPECT_TRUE(spells->IsDeadLandActive());
    EXPECT_TRUE(calc->IsDeadLandActive);
    EXPECT_EQ(spells->DeadLandRemainingTicks(), 200);
    // Switching the flag off also drops the remaining ticks to 0; below, setting the ticks to 0
    // switches the flag off in turn.
    spells->SetIsDeadLandActive(false);
    EXPECT_FALSE(spells->IsDeadLandActive());
    EXPECT_FALSE(calc->IsDeadLandActive);
    EXPECT_EQ(spells->DeadLandRemainingTicks(), 0);
    spells->SetDeadLandRemainingTicks(50);
    spells->SetDeadLandRemainingTicks(0);
    EXPECT_FALSE(spells->IsDeadLandActive());
    // The setters only change state and play no visual effect.
    EXPECT_TRUE(vfx.empty());
}

}  // namespace
}  // namespace gv::test
