/*
 * Casts the fire, ice and death ultimates and follows them to their outcome. Cast prepares the
 * spell and checks its price and cooldown; the case then steps the world, where queued objects
 * join the lists, delays run down and blasts spread through the effects sim. Where a tick has to
 * be exact, a model or the effects sim is updated directly instead, which leaves the rest of the
 * world standing still.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "SpellTestFixture.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/TargetHouseEntity.h"
#include "combat/FireRainSpellModel.h"
#include "combat/MeteorSpellModel.h"
#include "combat/SpiritSpellModel.h"

namespace gv::test {
namespace {

class UltimateSpellTest : public SpellBattleTest {
protected:
    // Learns the ultimate, selects its school and casts it with plenty of mana.
    void Cast(MagicSchool school, SpellSlotType slot) {
        // The slot's enumerator number is also the spell type in the catalog, so the cast gives
        // the row its key.
        Learn(school, static_cast<int>(slot));
        SetMana(100.f);
        ASSERT_TRUE(spells->TrySetSchool(school, &world));
        // The point (0.3, 0.6) is off the field's centre, so a case can tell a spell that follows
        // the target from one that ignores it.
        ASSERT_TRUE(spells->TryCastUltimate(slot, 0.3f, 0.6f, &world));
        // An ultimate costs 10 of the 100 mana; no tick has run yet, so regeneration plays no
        // part.
        EXPECT_FLOAT_EQ(mana->AvailableMana(), 90.f);
        EXPECT_EQ(cooldowns.GetRemainingTicks(school, slot), 1800);
    }
    template <typename T>
    int CountIn(const EntityList& list) const {
        int n = 0;
        // Derived types count too, and a null entry counts as no match.
        for (const auto& e : list) n += dynamic_cast<T*>(e.get()) != nullptr;
        return n;
    }
};

TEST_F(UltimateSpellTest, MeteorExplodesOnTheCentreAndHitsEachMonsterOnce) {
    auto near = AddCreep(0.5f, 0.5f, 100.f);
    // 700 px below the first creep on a field 800 px high, at y 1.375, where the blast must not
    // reach.
    auto far = AddCreep(0.5f, 0.5f + 700.f / 800.f, 100.f);
    Cast(MagicSchool::Fire, SpellSlotType::Ultimate1);
    EXPECT_EQ(CountVfx("meteor_telegraph"), 1);
    // The meteor joins the world's list during the first tick, not in the cast itself.
    Steps(1);
    ASSERT_EQ(CountIn<MeteorSpellModel>(world.Shoots), 1);
    const auto meteor = world.Shoots[0];
    EXPECT_GT(meteor->X, 0.5f);  // the sprite flies in from the upper right
    Steps(40);
    // Asserted because the loop below would pass without a single check if the key were absent.
    // The blast sits on the centre although the cast aimed at (0.3, 0.6).
    ASSERT_EQ(CountVfx("meteor_explosion"), 1);
    for (const auto& v : vfx) {
        if (v.Key != "meteor_explosion") continue;
        EXPECT_FLOAT_EQ(v.X, 0.5f);
        EXPECT_FLOAT_EQ(v.Y, 0.5f);
        EXPECT_FLOAT_EQ(v.Param, 300.f);
        const auto& probe = std::get<ExplosionProbeData>(v.Payload);
        EXPECT_GE(probe.ProbeSpeedPxPerTick, 8.f);
        EXPECT_LE(probe.ProbeSpeedPxPerTick, 10.f);
    }
    EXPECT_TRUE(world.Shoots.empty());
    // Time for the blast to spread and finish; 75 hp at the end means a single hit of 25 over the
    // whole span.
    Steps(80);
    EXPECT_FLOAT_EQ(near->Hp, 75.f);
    EXPECT_FLOAT_EQ(far->Hp, 100.f);
    EXPECT_EQ(effects->ActiveExplosionCount(), 0);
}

TEST_F(UltimateSpellTest, RainMeteorWithoutCalculatorDealsFifty) {
    ActiveSpellEffectsSim bare(nullptr);
    // The meteors are given this sim for their blasts, so the world has to tick it in place of the
    // fixture's.
    world.EffectsController = &bare;
    auto creep = AddCreep(0.5f, 0.5f, 200.f);
    world.PostPhysics.Enqueue(PostActionType::AddShoot,
                              std::make_shared<MeteorSpellModel>(0.5f, 0.5f, true, nullptr, &bare));
    world.PostPhysics.Enqueue(PostActionType::AddShoot,
                              std::make_shared<MeteorSpellModel>(0.5f, 0.5f, false, nullptr, &bare));
    Steps(100);
    // The two meteors differ just in the flag: one deals 50, the other 25 as in the meteor
    // ultimate, and 125 hp remain.
    EXPECT_FLOAT_EQ(creep->Hp, 200.f - 50.f - 25.f);
    EXPECT_EQ(CountVfx("fire_rain_explosion"), 1);
}

TEST_F(UltimateSpellTest, FireRainDropsMeteorsOnItsRhythm) {
    FireRainSpellModel rain(nullptr, effects.get());
    EXPECT_EQ(rain.SpawnDelayTicks(), 6);
    std::vector<int> dropSteps;
    for (int step = 1; step <= 95 && rain.IsActive; ++step) {
        // The world is not stepped, so nothing empties the queue and its old size is the index of
        // the first action this update adds.
        const int before = world.PostPhysics.PendingCount();
        rain.UpdatePhysics(&world);
        if (world.PostPhysics.PendingCount() > before &&
            dynamic_cast<MeteorSpellModel*>(world.PostPhysics.Peek(before)->Subject.get()))
            dropSteps.push_back(step);
    }
    // A delay of 6 gives a drop each 8 steps, the delay plus 2. The eleventh falls at 88, and a
    // twelfth would be due at 96, past the end.
    EXPECT_EQ(dropSteps, (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88}));
    EXPECT_FALSE(rain.IsActive);
    EXPECT_EQ(CountVfx("fire_rain_end"), 1);

    auto& row = Learn(MagicSchool::Fire, 13);
    // The setting counts in units of 6 ticks: 44 / 6 x 6 = 44. Drops then come 46 steps apart, so
    // two fit, at 46 and 92.
    row.customData1 = 44.f / 6.f;
    FireRainSpellModel slow(calc.get(), effects.get());
    EXPECT_EQ(slow.SpawnDelayTicks(), 44);
    dropSteps.clear();
    for (int step = 1; step <= 95 && slow.IsActive; ++step) {
        const int before = CountVfx("meteor_telegraph");
        slow.UpdatePhysics(&world);
        if (CountVfx("meteor_telegraph") > before) dropSteps.push_back(step);
    }
    EXPECT_EQ(dropSteps, (std::vector<int>{46, 92}));
}

TEST_F(UltimateSpellTest, FireRainCastThroughTheController) {
    Cast(MagicSchool::Fire, SpellSlotType::Ultimate3);
    EXPECT_EQ(CountVfx("fire_rain_start"), 1);
    // The eleventh drop comes at about tick 89, which leaves some 40 ticks for it to land.
    Steps(130);
    EXPECT_EQ(CountVfx("fire_rain_explosion"), 11);
    EXPECT_TRUE(world.Shoots.empty());
}

TEST_F(UltimateSpellTest, BurnAllArrivesTheTickAfterItsDelay) {
    auto creep = AddCreep(0.5f, 0.5f, 100.f);
    Cast(MagicSchool::Fire, SpellSlotType::Ultimate2);
    EXPECT_EQ(CountVfx("ulti2_fire"), 1);
    // Nothing may burn through tick 80; tick 81 is the first that does.
    Steps(80);
    EXPECT_FALSE(creep->HasProperty(EntityPropertyFlags::Burning));
    Steps(1);
    EXPECT_TRUE(creep->HasProperty(EntityPropertyFlags::Burning));
    const float hpAfterFirst = creep->Hp;
    Steps(360);
    // One tick burns 35 / 360, about 0.097, so a tolerance of 0.05 catches a burn that is one tick
    // too long or too short.
    EXPECT_NEAR(creep->Hp, 100.f - 35.f, 0.05f);  // 35 over the burn's 360 ticks
    EXPECT_LT(creep->Hp, hpAfterFirst);
}

TEST_F(UltimateSpellTest, IceTowerRisesInTheFieldsMiddle) {
    Cast(MagicSchool::Ice, SpellSlotType::Ultimate1);
    EXPECT_EQ(CountSfx("ice_tower"), 1);
    Steps(1);
    ASSERT_EQ(CountIn<IceTowerEntity>(world.Buildings), 1);
    const auto& tower = world.Buildings[0];
    EXPECT_GE(tower->X, 0.2f);
    EXPECT_LE(tower->X, 0.8f);
    EXPECT_GE(tower->Y, 0.3f);
    EXPECT_LE(tower->Y, 0.7f);
    EXPECT_GT(tower->Id, 0);
}

TEST_F(UltimateSpellTest, IceShieldCoversEveryStandingHouse) {
    auto standing = std::make_shared<TargetHouseEntity>("tower", 80.f, 80.f, calc.get(), 1);
    auto fallen = std::make_shared<TargetHouseEntity>("tower", 80.f, 80.f, calc.get(), 1);
    fallen->IsActive = false;
    world.TargetHouses = {standing, fallen};
    Cast(MagicSchool::Ice, SpellSlotType::Ultimate2);
    // No tick has followed the cast, so the shield is applied within it, and the inactive house is
    // passed over.
    EXPECT_TRUE(standing->IsIceShielded());
    EXPECT_EQ(standing->IceShieldRemainingTicks, 3000);
    EXPECT_FLOAT_EQ(standing->IceShieldDamageReduction, 0.5f);
    // 15 hp spread over the shield's 3000 ticks, or 0.005 per tick.
    EXPECT_FLOAT_EQ(standing->IceShieldRegenPerTick, 15.f / 3000.f);
    EXPECT_FALSE(fallen->IsIceShielded());
    ASSERT_EQ(CountVfx("tower_ice_shiled"), 1);
    EXPECT_FLOAT_EQ(vfx.back().Param, 3000.f);
}

TEST_F(UltimateSpellTest, SoulOfIceBlastsAndSlowsAfterItsIntro) {
    auto creep = AddCreep(0.3f, 0.7f, 100.f);
    Cast(MagicSchool::Ice, SpellSlotType::Ultimate3);
    Steps(64);
    EXPECT_EQ(CountVfx("soul_of_ice_explosion"), 0);
    Steps(1);  // added in the first tick, so its 64th step is the 65th tick
    EXPECT_EQ(CountVfx("soul_of_ice_explosion"), 1);
    // The blast needs time to reach the creep, which then loses 40 hp once.
    Steps(60);
    EXPECT_FLOAT_EQ(creep->Hp, 60.f);
    EXPECT_TRUE(creep->HasProperty(EntityPropertyFlags::Slowed));
}

TEST_F(UltimateSpellTest, DeadArmyRaisesThreeLichesAfterTheDelay) {
    Cast(MagicSchool::Death, SpellSlotType::Ultimate1);
    EXPECT_EQ(CountVfx("summon_gate"), 1);
    Steps(80);
    // The same timing as the burn: nothing through tick 80, the liches at 81.
    EXPECT_TRUE(world.Summoners.empty());
    Steps(1);
    ASSERT_EQ(CountIn<LichEntity>(world.Summoners), 3);
    for (const auto& e : world.Summoners) EXPECT_EQ(static_cast<LichEntity*>(e.get())->Tier, LichTier::Normal);
}

TEST_F(UltimateSpellTest, DeadLandLastsItsTicksAndRaisesDeathDamage) {
    std::vector<std::pair<bool, int32_t>> states;
    world.Events.OnDeadLandStateChanged.Subscribe([&](bool on, int32_t t) { states.emplace_back(on, t); });
    // Taken while dead land is off, as the base for the bonus.
    const float before = calc->GetDeathShootDamage();
    Cast(MagicSchool::Death, SpellSlotType::Ultimate2);
    EXPECT_TRUE(spells->IsDeadLandActive());
    // Changing the row after the cast still takes effect, because the damage is worked out when
    // asked for: 50 percent gives the factor 1.5.
    db.GetSpellLevel(3, 12, 1)->customData1 = 50.f;
    EXPECT_FLOAT_EQ(calc->GetDeathShootDamage(), before * 1.5f);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], std::make_pair(true, 1350));
    // Ticking the effects sim alone keeps the count exact: 1349 of 1350 updates leave dead land
    // on, and the next one ends it.
    for (int i = 0; i < 1349; ++i) effects->UpdatePhysics(&world);
    EXPECT_TRUE(spells->IsDeadLandActive());
    effects->UpdatePhysics(&world);
    EXPECT_FALSE(spells->IsDeadLandActive());
    EXPECT_FALSE(calc->IsDeadLandActive);
    EXPECT_EQ(states.back(), std::make_pair(false, 0));
}

TEST_F(UltimateSpellTest, DeathSpiritRaisesLichesFromItsKills) {
    progress.SetLevel(MagicSchool::Passive, 7, 4);  // necromancer +40: the chance passes every roll
    // Held here because dead creeps leave the world's list.
    std::vector<std::shared_ptr<SimpleMonsterEntity>> creeps;
    for (int i = 0; i < 4; ++i) creeps.push_back(AddCreep(0.2f + 0.2f * i, 0.5f, 12.f));
    auto survivor = AddCreep(0.5f, 0.6f, 100.f);
    Cast(MagicSchool::Death, SpellSlotType::Ultimate3);
    // The blast comes at tick 65, and 60 more let it spread. Its 30 damage kills the 12 hp creeps
    // and leaves the survivor at 70, so four kills give four liches.
    Steps(65 + 60);
    for (const auto& c : creeps) EXPECT_FALSE(c->IsActive);
    EXPECT_FLOAT_EQ(survivor->Hp, 70.f);
    EXPECT_EQ(CountIn<LichEntity>(world.Summoners), 4);
    EXPECT_EQ(world.Stats.monstersKilled, 4);
}

TEST_F(UltimateSpellTest, ExplosionWithoutLichChanceRaisesNone) {
    auto& row = Learn(MagicSchool::Death, 13);
    row.customData1 = 0.4f;  // rounds to a chance of 0
    // Enough corpses that some rolls come out at 0, which a chance of 0 would pass
    // were the chance not checked first.
    for (int i = 0; i < 400; ++i) AddCreep(0.5f, 0.5f, 1.f);
    // A fixed seed makes the run repeatable; with 100 values per roll, 400 corpses would draw
    // about four zeros.
    MathUtils::SetRandomSeed(7);
    DeathSpiritSpellModel spirit(calc.get(), effects.get());
    // Driven without stepping the world, so the dead stay in Creeps and can be counted below.
    for (int i = 0; i < 64; ++i) spirit.UpdatePhysics(&world);
    EXPECT_FALSE(spirit.IsActive);
    for (int i = 0; i < 3; ++i) effects->UpdatePhysics(&world);
    EXPECT_EQ(std::count_if(world.Creeps.begin(), world.Creeps.end(), [](const auto& c) { return !c->IsActive; }), 400)
        << "every corpse was one the chance could have raised";
    EXPECT_TRUE(world.Summoners.empty());
}

}  // namespace
}  // namespace gv::test
