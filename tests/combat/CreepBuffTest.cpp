/*
 * Checks how slow, burn and aura buffs change a creep, merge with a buff of the same kind, and
 * survive a snapshot. A test hands buffs to a creep through Buffs.ApplyBuff and calls
 * Buffs.UpdatePhysics once per tick, so a loop count is a duration. A slow changes the creep's own
 * speed and animation fields, so it has to put the old values back when it runs out or when the
 * creep is destroyed.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "../support/FakeBattleServices.h"
#include "ai/MonsterKinds.h"
#include "ai/PathMovableComponent.h"
#include "combat/CreepBuffAura.h"
#include "combat/CreepBuffBurn.h"
#include "combat/CreepBuffSlow.h"
#include "combat/PassiveSkillCalculator.h"

namespace gv::test {
namespace {

class CreepBuffTest : public BattleTest {
protected:
    WorldModel world;
    // The tests count on the base values of a creep built with 2 as first argument: speed 0.0006
    // and AnimSpeedTicks 4.
    std::shared_ptr<SimpleMonsterEntity> MakeCreep(const PassiveSkillCalculator* calc = nullptr) {
        auto c = std::make_shared<SimpleMonsterEntity>(2, calc, nullptr, nullptr);
        world.Creeps.push_back(c);
        return c;
    }
    static float Speed(CreepEntity& c) { return c.GetComponent<MovableComponent>()->Speed; }
};

// Speed is multiplied by 2 - factor, so 1.2 leaves 0.8 of 0.0006. The duration is 300 x factor,
// and the animation is 4 x factor rounded to nearest: 4.8 gives 5, 6.4 gives 6.
TEST_F(CreepBuffTest, SlowFactorsDurationsAndSpeeds) {
    FakeProgress progress;
    PassiveSkillCalculator calc(nullptr, &progress, nullptr, nullptr);
    const float s[] = {1.2f, 1.4f, 1.6f, 1.8f};
    const int ticks[] = {360, 420, 480, 540};
    const int anim[] = {5, 6, 6, 7};
    for (int level = 0; level < 4; ++level) {
        progress.SetLevel(MagicSchool::Passive, 5, level);
        auto slow = CreepBuffSlow::Create(&calc);
        EXPECT_FLOAT_EQ(slow->SlowFactorS, s[level]);
        EXPECT_EQ(slow->MaxTicks, ticks[level]);
        // Each level needs a fresh creep, since a second slow on the same one would only renew the
        // first.
        auto creep = MakeCreep();
        creep->Buffs.ApplyBuff(slow, creep.get(), &world);
        EXPECT_NEAR(Speed(*creep), 0.0006f * (2.f - s[level]), 1e-8f);
        EXPECT_EQ(creep->AnimSpeedTicks, anim[level]);
    }
}

// After 40 ticks the first slow has 60 left. The second sets the time to 300, not 360, and its
// weaker factor is dropped, so the speed stays at 0.2 x 0.0006 = 0.00012.
TEST_F(CreepBuffTest, SecondSlowOnlyRenewsAndExpiryRestores) {
    auto creep = MakeCreep();
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffSlow>(1.8f, 100), creep.get(), &world);
    EXPECT_NEAR(Speed(*creep), 0.00012f, 1e-8f);
    for (int i = 0; i < 40; ++i) creep->Buffs.UpdatePhysics(creep.get(), &world);
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffSlow>(1.2f, 300), creep.get(), &world);
    ASSERT_EQ(creep->Buffs.ActiveBuffs().size(), 1u);
    EXPECT_EQ(creep->Buffs.ActiveBuffs()[0]->RemainingTicks, 300);
    EXPECT_NEAR(Speed(*creep), 0.00012f, 1e-8f);  // not reduced twice
    EXPECT_FLOAT_EQ(creep->SlowFactor, 1.8f);
    for (int i = 0; i < 300; ++i) creep->Buffs.UpdatePhysics(creep.get(), &world);
    EXPECT_TRUE(creep->Buffs.ActiveBuffs().empty());
    EXPECT_NEAR(Speed(*creep), 0.0006f, 1e-8f);
    EXPECT_EQ(creep->AnimSpeedTicks, 4);
    EXPECT_FALSE(creep->HasProperty(EntityPropertyFlags::Slowed));
}

// The slow never runs out here, so OnDestroyed itself has to undo it.
TEST_F(CreepBuffTest, DyingWhileSlowedRestoresSpeedBeforeRemoval) {
    auto creep = MakeCreep();
    creep->Buffs.ApplyBuff(CreepBuffSlow::Create(nullptr), creep.get(), &world);
    creep->OnDestroyed(&world);
    EXPECT_NEAR(Speed(*creep), 0.0006f, 1e-8f);
    EXPECT_EQ(creep->AnimSpeedTicks, 4);
}

// When burns merge, the higher damage stays but the newer duration wins even if shorter: 0.5 per
// tick is kept while 360 ticks become 200.
TEST_F(CreepBuffTest, BurnKeepsHigherDamageAndResonatesOnSlowedCreep) {
    FakeProgress progress;
    progress.SetLevel(MagicSchool::Passive, 2, 2);  // fire and ice 50 %
    PassiveSkillCalculator calc(nullptr, &progress, nullptr, nullptr);
    auto creep = MakeCreep(&calc);
    creep->MaxHp = creep->Hp = 1000.f;
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffBurn>(0.5f, 360), creep.get(), &world);
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffBurn>(0.2f, 200), creep.get(), &world);
    ASSERT_EQ(creep->Buffs.ActiveBuffs().size(), 1u);
    // The callback below reads through this raw pointer, so the burn must stay in the list until
    // its last tick has been reported.
    auto* burn = static_cast<CreepBuffBurn*>(creep->Buffs.ActiveBuffs()[0].get());
    EXPECT_FLOAT_EQ(burn->DamagePerTick, 0.5f);
    EXPECT_EQ(burn->RemainingTicks, 200);
    // Over 360 ticks a resonance effect every 36 ticks gives ten: the first with 324 left, the
    // last with 0.
    burn->MaxTicks = burn->RemainingTicks = 360;
    // The slow far outlasts the burn, so each burn tick falls on a slowed creep and costs 0.5 x
    // 1.5. That makes 270 Hp in all, which the creep's 1000 can bear.
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffSlow>(1.2f, 10000), creep.get(), &world);
    std::vector<float> resonanceAt;
    world.Events.OnVfxRequested.Subscribe([&](std::string_view key, float, float, float scale, float, const VfxPayload&) {
        if (key == "thermal_resonance") {
            EXPECT_FLOAT_EQ(scale, 1.5f);
            resonanceAt.push_back(static_cast<float>(burn->RemainingTicks));
        }
    });
    const float before = creep->Hp;
    for (int i = 0; i < 360; ++i) creep->Buffs.UpdatePhysics(creep.get(), &world);
    ASSERT_EQ(resonanceAt.size(), 10u);
    EXPECT_EQ(resonanceAt.front(), 324.f);
    EXPECT_EQ(resonanceAt.back(), 0.f);
    EXPECT_NEAR(before - creep->Hp, 360 * 0.5f * 1.5f, 0.05f);  // every tick's damage multiplied
    EXPECT_FALSE(creep->Buffs.HasBuff(BuffType::Burn));
}

TEST_F(CreepBuffTest, AurasAreNeverMergedAndSnapshotsRoundTrip) {
    auto creep = MakeCreep();
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffAura>(BossAuraTier::Aura1), creep.get(), &world);
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffAura>(BossAuraTier::Aura2), creep.get(), &world);
    EXPECT_EQ(creep->Buffs.ActiveBuffs().size(), 2u);
    EXPECT_TRUE(creep->HasProperty(EntityPropertyFlags::IsBoss));
    creep->Buffs.ApplyBuff(std::make_shared<CreepBuffSlow>(1.6f, 77), creep.get(), &world);
    std::vector<BuffSnapshotData> saved;
    creep->Buffs.CaptureSnapshots(saved);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].remainingTicks, -666);
    EXPECT_FLOAT_EQ(saved[1].power, 2.f);
    EXPECT_FLOAT_EQ(saved[2].power, 1.6f);
    // Restored after the 77-tick slow, this one merges into it and its 50 ticks win.
    saved.push_back({1, 50, 0.f, 0.f});  // a second slow with no stored factor
    auto other = MakeCreep();
    other->Buffs.RestoreSnapshots(saved, other.get(), &world);
    ASSERT_EQ(other->Buffs.ActiveBuffs().size(), 1u);  // auras skipped, slows merged
    EXPECT_EQ(other->Buffs.ActiveBuffs()[0]->RemainingTicks, 50);
    BuffSnapshotData zero{1, 30, 0.f, 0.f};
    // Restoring starts from an empty list: had the 1.6 slow stayed, the merge would have kept its
    // factor. A stored factor of 0 falls back to 1.2.
    other->Buffs.RestoreSnapshots({zero}, other.get(), &world);
    EXPECT_FLOAT_EQ(static_cast<CreepBuffSlow*>(other->Buffs.ActiveBuffs()[0].get())->SlowFactorS, 1.2f);
}

}  // namespace
}  // namespace gv::test
