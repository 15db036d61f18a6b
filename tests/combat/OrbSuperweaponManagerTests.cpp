/*
 * Checks the two orb wells, which are filled from the player's balance, and the chain damage an
 * orb hit starts. A launch needs an orb in the chosen well and a payment from the balance, and
 * then queues the shot in world.PostPhysics. Later changes of the balance move the total but do
 * not refill the wells. Chains live in the shared effects object and advance one step with each
 * effects->UpdatePhysics call.
 */
#include <gtest/gtest.h>

#include "SpellTestFixture.h"
#include "combat/OrbModel.h"

namespace gv::test {
namespace {

class OrbWellsTest : public SpellBattleTest {
protected:
    // The balance has to be set first, because the constructor fills the wells from it.
    OrbSuperweaponManager Wells(int balance) {
        progress.Balance = balance;
        return OrbSuperweaponManager(calc.get(), effects.get(), &progress);
    }
    void SetUp() override {
        SpellBattleTest::SetUp();
        world.Events.OnOrbsDisplayChanged.Subscribe([this](int32_t, int32_t, int32_t) { ++displays; });
        world.Events.OnOrbLaunched.Subscribe([this](bool, float, float, float, float) { ++launches; });
    }
    // Both counters also serve to show silence: a refused launch must leave them at 0.
    int displays = 0;
    int launches = 0;
};

// Each well holds at most five. A balance of 7 splits into 4 and 3, 25 fills both wells while the
// total stays 25, and a negative balance counts as none.
TEST_F(OrbWellsTest, WellsFillFromTheBalanceHalfRoundedUpOnTheLeft) {
    struct Case {
        int balance, left, right, total;
    } cases[] = {{7, 4, 3, 7}, {25, 5, 5, 25}, {1, 1, 0, 1}, {0, 0, 0, 0}, {-3, 0, 0, 0}};
    for (const auto& c : cases) {
        auto w = Wells(c.balance);
        EXPECT_EQ(w.LeftOrbCount(), c.left) << c.balance;
        EXPECT_EQ(w.RightOrbCount(), c.right) << c.balance;
        EXPECT_EQ(w.TotalPlayerOrbs(), c.total) << c.balance;
    }
    // With no progress object there is no balance to read, so the wells stay empty until
    // SyncWithPlayerOrbs supplies a count.
    OrbSuperweaponManager alone(calc.get(), effects.get(), nullptr);
    EXPECT_EQ(alone.LeftOrbCount() + alone.RightOrbCount() + alone.TotalPlayerOrbs(), 0);
    alone.SyncWithPlayerOrbs(3);
    EXPECT_EQ(alone.LeftOrbCount(), 2);
    EXPECT_EQ(alone.RightOrbCount(), 1);
}

TEST_F(OrbWellsTest, LaunchPaysAnOrbAndQueuesTheShot) {
    auto w = Wells(1);
    // A balance of 1 puts its only orb on the left. The empty right well refuses without any
    // event.
    EXPECT_FALSE(w.TryLaunchOrb(false, 0.8f, 0.1f, 90.f, 0.01f, &world));  // empty right well
    EXPECT_EQ(launches + displays, 0);
    ASSERT_TRUE(w.TryLaunchOrb(true, 0.2f, 0.1f, 80.f, 0.01f, &world));
    EXPECT_EQ(w.LeftOrbCount(), 0);
    EXPECT_EQ(progress.Balance, 0);
    EXPECT_EQ(w.TotalPlayerOrbs(), 0);
    EXPECT_EQ(world.Stats.orbsSpent, 1);
    // The shot is still waiting in the queue, so it is inspected there without a flush.
    ASSERT_EQ(world.PostPhysics.PendingCount(), 1);
    const auto* orb = dynamic_cast<OrbModel*>(world.PostPhysics.Peek(0)->Subject.get());
    ASSERT_NE(orb, nullptr);
    EXPECT_FLOAT_EQ(orb->X, 0.2f);
    EXPECT_EQ(orb->ElementType, ElementType::Orb);
    EXPECT_EQ(CountVfx("bloom"), 1);
    EXPECT_FLOAT_EQ(vfx[0].Param, 5.f);
    EXPECT_EQ(CountSfx("frost_launch"), 1);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(displays, 1);
}

// A refused payment must leave no trace: wells, total, stats, queue, effects and events stay as
// they were.
TEST_F(OrbWellsTest, RefusedPaymentLeavesTheOrbInItsWell) {
    auto w = Wells(4);
    progress.RefuseSpending = true;
    EXPECT_FALSE(w.TryLaunchOrb(true, 0.2f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_EQ(w.LeftOrbCount(), 2);
    EXPECT_EQ(w.TotalPlayerOrbs(), 4);
    EXPECT_EQ(world.Stats.orbsSpent, 0);
    EXPECT_EQ(world.PostPhysics.PendingCount(), 0);
    EXPECT_EQ(launches + displays, 0);
    EXPECT_TRUE(vfx.empty() && sfx.empty());
    // Payment would work again from here on, so it is the ended battle, and then the null world,
    // that refuses.
    world.IsBattleEnded = true;
    progress.RefuseSpending = false;
    EXPECT_FALSE(w.TryLaunchOrb(true, 0.2f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_FALSE(w.TryLaunchOrb(true, 0.2f, 0.1f, 90.f, 0.01f, nullptr));
}

// Orbs changing hands open a save of the battle with the profile; a fling the balance
// cannot pay (wells filled before the balance dropped) changes none and costs none.
TEST_F(OrbWellsTest, OnlyAFlingTheBalanceCanPayAnnouncesOrbsChangingHands) {
    auto w = Wells(4);
    int changing = 0;
    // Starts at -1, so an announcement that never came cannot pass for one made at balance 0 or 1.
    int balanceWhenAnnounced = -1;
    world.Events.OnOrbsChangingHands.Subscribe([&] {
        ++changing;
        balanceWhenAnnounced = progress.Balance;
    });
    progress.Balance = 0;
    EXPECT_FALSE(w.TryLaunchOrb(true, 0.2f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_EQ(changing, 0);
    EXPECT_EQ(w.LeftOrbCount(), 2);
    progress.Balance = 1;
    ASSERT_TRUE(w.TryLaunchOrb(true, 0.2f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(balanceWhenAnnounced, 1) << "announced before the balance moves";
    // The right well still has two orbs, but the launch before took the last one from the balance.
    EXPECT_FALSE(w.TryLaunchOrb(false, 0.8f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_EQ(changing, 1);
}

// The wells start with five each. Twelve tries alternate between them, so the sixth on either side
// fails and ten succeed. The two orbs left in the balance do not flow into the wells.
TEST_F(OrbWellsTest, TenLaunchesFromTwelveEmptyBothWells) {
    auto w = Wells(12);
    int fired = 0;
    for (int i = 0; i < 12; ++i) fired += w.TryLaunchOrb(i % 2 == 0, 0.5f, 0.1f, 90.f, 0.01f, &world);
    EXPECT_EQ(fired, 10);
    EXPECT_EQ(w.LeftOrbCount() + w.RightOrbCount(), 0);
    EXPECT_EQ(w.TotalPlayerOrbs(), 2);

    // Without a progress object the manager counts its own total down, from 2 to 1.
    OrbSuperweaponManager alone(calc.get(), effects.get(), nullptr);
    alone.SyncWithPlayerOrbs(2);
    EXPECT_TRUE(alone.TryLaunchOrb(true, 0.5f, 0.1f, 90.f, 0.01f, &world));
    EXPECT_EQ(alone.TotalPlayerOrbs(), 1);
}

// The drop raises the balance from 3 to 4, yet the wells keep 2 and 1, where a fresh fill would
// give 2 and 2. With a null world the drop is ignored.
TEST_F(OrbWellsTest, EliteOrbGoesToTheBalanceNotAWell) {
    auto w = Wells(3);
    int floating = 0;
    world.Events.OnFloatingOrbGainRequested.Subscribe([&](float, float, int32_t n) { floating += n; });
    w.OnEliteOrbDropped(0.5f, 0.5f, nullptr);
    EXPECT_EQ(w.TotalPlayerOrbs(), 3);
    w.OnEliteOrbDropped(0.5f, 0.5f, &world);
    EXPECT_EQ(w.TotalPlayerOrbs(), 4);
    EXPECT_EQ(progress.Balance, 4);
    EXPECT_EQ(w.LeftOrbCount(), 2);
    EXPECT_EQ(w.RightOrbCount(), 1);
    EXPECT_EQ(world.Stats.orbsFound, 1);
    EXPECT_EQ(floating, 1);
    EXPECT_EQ(displays, 1);
}

// An update reports only a changed balance: none while it stays at 2, one after it jumps to 9. The
// wells keep their one orb each.
TEST_F(OrbWellsTest, UpdateFollowsBalanceChangesWithoutRefilling) {
    auto w = Wells(2);
    w.UpdatePhysics(&world);
    EXPECT_EQ(displays, 0);
    progress.Balance = 9;
    w.UpdatePhysics(&world);
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(w.TotalPlayerOrbs(), 9);
    EXPECT_EQ(w.LeftOrbCount() + w.RightOrbCount(), 2);
}

// A negative count becomes 0. When the stored counts exceed the balance, the balance is split as
// in a fresh fill, so 5 and 5 with 3 orbs give 2 and 1.
TEST_F(OrbWellsTest, RestoreNeverHoldsMoreThanTheBalanceAllows) {
    auto w = Wells(10);
    w.RestoreSnapshot({3, -2});
    EXPECT_EQ(w.LeftOrbCount(), 3);
    EXPECT_EQ(w.RightOrbCount(), 0);
    progress.Balance = 3;
    w.RestoreSnapshot({5, 5});
    EXPECT_EQ(w.LeftOrbCount(), 2);
    EXPECT_EQ(w.RightOrbCount(), 1);
    progress.Balance = 40;
    // The sum of these two counts does not fit in 32 bits, so each has to be limited to five
    // before they are added.
    w.RestoreSnapshot({2000000000, 2000000000});
    EXPECT_EQ(w.LeftOrbCount(), 5);
    EXPECT_EQ(w.RightOrbCount(), 5);
    OrbFieldSnapshotData out;
    w.CaptureSnapshot(out);
    EXPECT_EQ(out.leftCount, 5);
    EXPECT_EQ(out.rightCount, 5);
}

TEST_F(OrbWellsTest, OrbHitChainsEveryOtherMonster) {
    OrbModel orb(calc.get(), effects.get());
    EXPECT_FLOAT_EQ(orb.GetDamage(), 20.f);
    // The same orb reports the new damage, so the hero value is read on each call and not stored
    // at construction.
    progress.Hero = 10;
    EXPECT_FLOAT_EQ(orb.GetDamage(), 20.f + 21.6f);
    progress.Hero = 0;

    // With no other monster around there is nothing to jump to, and no chain is started.
    auto only = AddCreep(0.5f, 0.5f, 100.f);
    orb.OnDealingDamage(only.get(), 20.f, &world);
    EXPECT_EQ(effects->ActiveChainCount(), 0);

    auto a = AddCreep(0.2f, 0.3f, 100.f);
    auto b = AddCreep(0.4f, 0.3f, 100.f);
    auto c = AddCreep(0.6f, 0.3f, 100.f);
    // The chain visits the others in the order they were added and leaves out the monster that was
    // hit.
    orb.OnDealingDamage(only.get(), 20.f, &world);
    ASSERT_EQ(effects->ActiveChainCount(), 1);
    std::vector<std::array<float, 4>> hops;
    world.Events.OnVfxRequested.Subscribe(
        [&](std::string_view key, float, float, float, float, const VfxPayload& payload) {
            // The first of the four floats is the x a hop starts from: 0.5 at the monster hit,
            // then 0.2 at the first target.
            if (key == "chain_lightning_hop") hops.push_back(std::get<std::array<float, 4>>(payload));
        });
    for (int i = 0; i < 48; ++i) effects->UpdatePhysics(&world);
    EXPECT_TRUE(hops.empty());
    effects->UpdatePhysics(&world);  // the 49th step: first hop
    ASSERT_EQ(hops.size(), 1u);
    EXPECT_FLOAT_EQ(a->Hp, 80.f);
    EXPECT_FLOAT_EQ(hops[0][0], 0.5f);
    // After the first hop at step 49, the next ones come four steps apart: three steps bring
    // nothing, the fourth reaches b.
    for (int i = 0; i < 3; ++i) effects->UpdatePhysics(&world);
    EXPECT_EQ(hops.size(), 1u);
    effects->UpdatePhysics(&world);
    ASSERT_EQ(hops.size(), 2u);
    EXPECT_FLOAT_EQ(hops[1][0], 0.2f);  // from the last hop's end
    EXPECT_FLOAT_EQ(b->Hp, 80.f);
    c->IsActive = false;  // died meanwhile: skipped
    // Eight steps cover c's turn and the end of the chain. The dead target gets neither a hop nor
    // damage.
    for (int i = 0; i < 8; ++i) effects->UpdatePhysics(&world);
    EXPECT_EQ(hops.size(), 2u);
    EXPECT_FLOAT_EQ(c->Hp, 100.f);
    // OnDealingDamage only starts the chain. It takes no Hp from the monster that was hit, and the
    // chain does not come back to it.
    EXPECT_FLOAT_EQ(only->Hp, 100.f);
    EXPECT_EQ(effects->ActiveChainCount(), 0);
}

// The only target dies during the 48 steps of waiting, so the chain ends on step 49, when its
// first hop was due.
TEST_F(OrbWellsTest, ChainWhoseTargetsDiedIsDroppedWithoutEffect) {
    auto hit = AddCreep(0.5f, 0.5f);
    auto other = AddCreep(0.3f, 0.5f);
    OrbModel orb(calc.get(), effects.get());
    orb.OnDealingDamage(hit.get(), 20.f, &world);
    other->IsActive = false;
    for (int i = 0; i < 49; ++i) effects->UpdatePhysics(&world);
    EXPECT_EQ(effects->ActiveChainCount(), 0);
    EXPECT_EQ(CountVfx("chain_lightning_hop"), 0);
}

}  // namespace
}  // namespace gv::test
