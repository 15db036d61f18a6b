// The melee target search: a house or a breakable building in contact, and exactly those
// the contact test accepts, wherever the two stand.
#include <random>

#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/MeleeAttackingComponent.h"
#include "ai/MonsterKinds.h"
#include "ai/TargetHouseEntity.h"
#include "combat/CombatCollisionUtils.h"
#include "combat/CombatConstants.h"

namespace gv::test {
namespace {

class MeleeTargetTest : public BattleTest {};

// Asks the collision code directly, with the creep first and the melee reach multiplier, so the
// expected answer does not pass through the target search under test.
bool Touching(const BaseModel& creep, const BaseModel& target) {
    return CombatCollisionUtils::Intersect(&creep, &target, CombatConstants::CollMultMeleeAttack, false);
}

// Random placements around the edge of contact, with shifted and flipped hit boxes: the
// search finds the house exactly when the contact test says they touch.
TEST_F(MeleeTargetTest, FindsAHouseExactlyWhenTheContactTestAccepts) {
    // The fixed seed replays the same placements on every run with a given standard library, so
    // the index printed on failure leads back to the same case.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    WorldModel world;
    auto house = std::make_shared<TargetHouseEntity>("h_tower", 60.f, 90.f, nullptr, 4);
    house->X = 0.5f;
    house->Y = 0.3f;
    // A house without health is never struck, as the case table further down shows, so health has
    // to be positive here or every answer would be no target.
    house->Hp = house->MaxHp = 100.f;
    world.TargetHouses.push_back(house);
    SimpleMonsterEntity creep(0, nullptr, nullptr, nullptr);
    // Counting both outcomes guards against a range of placements that lies wholly in or out of
    // contact. Each side needs more than 200 of the 4000, or 5 percent.
    int touching = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        // The first two numbers run from -0.5 to 0.5 and the last two from 0.3 to 1.3. Entries in
        // braces are evaluated left to right, so the draws keep a fixed order.
        house->RealSize = RealSizeEntry{"", unit(rng) - 0.5f, unit(rng) - 0.5f, 0.3f + unit(rng), 0.3f + unit(rng)};
        house->FlipX = rng() % 2 == 0;
        creep.RealSize = RealSizeEntry{"", unit(rng) - 0.5f, unit(rng) - 0.5f, 0.3f + unit(rng), 0.3f + unit(rng)};
        creep.FlipX = rng() % 2 == 0;
        creep.WidthDp = 20.f + 60.f * unit(rng);
        creep.HeightDp = 20.f + 60.f * unit(rng);
        // The creep stays within 0.25 of the house in X and 0.15 in Y, which is 120 px either way
        // on a 480 by 800 field.
        creep.X = 0.5f + (unit(rng) - 0.5f) * 0.5f;
        creep.Y = 0.3f + (unit(rng) - 0.5f) * 0.3f;
        const bool expected = Touching(creep, *house);
        (expected ? touching : apart) += 1;
        ASSERT_EQ(MeleeAttackingComponent::FindMeleeTarget(creep, world) == house, expected)
            << "placement " << i << " at x " << creep.X << " y " << creep.Y;
    }
    // Both sides of the edge were tried.
    EXPECT_GT(touching, 200);
    EXPECT_GT(apart, 200);
}

// What a breaker may strike, and what no creep strikes.
TEST_F(MeleeTargetTest, OnlyLiveHousesAndBreakableBlockingBuildingsAreStruck) {
    struct Case {
        const char* Name;
        bool Breaker;
        bool HouseAlive;
        bool BuildingBreakable;
        bool BuildingBlocks;
        int Expected;  // 0 nothing, 1 the house, 2 the building
    };
    // Creep, house and building share one point in every row, so distance never decides the
    // result, only the creep's class and the flags do.
    const Case cases[] = {
        {"walker strikes the house", false, true, true, true, 1},
        {"house first for a breaker", true, true, true, true, 1},
        {"walker ignores buildings", false, false, true, true, 0},
        {"breaker strikes a blocking building", true, false, true, true, 2},
        {"not an unbreakable one", true, false, false, true, 0},
        {"nor one off the grid", true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WorldModel world;
        auto house = std::make_shared<TargetHouseEntity>("h_tower", 60.f, 90.f, nullptr, 4);
        house->X = 0.5f;
        house->Y = 0.3f;
        // A dead house stays in the list, so the search itself has to pass over it.
        house->Hp = c.HouseAlive ? 100.f : 0.f;
        world.TargetHouses.push_back(house);
        auto rock = std::make_shared<BuildingObstacleEntity>("h_rock", 30.f, 30.f, false, 0, 3);
        rock->X = 0.5f;
        rock->Y = 0.3f;
        // Both flags are set after construction, so the row decides them whatever the constructor
        // arguments gave.
        rock->CanBeDestroyed = c.BuildingBreakable;
        rock->IsActiveForPathFind = c.BuildingBlocks;
        world.Buildings.push_back(rock);
        std::shared_ptr<CreepEntity> creep;
        if (c.Breaker)
            creep = std::make_shared<DestroyerMonsterEntity>(0, nullptr, nullptr, nullptr);
        else
            creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
        creep->X = 0.5f;
        creep->Y = 0.3f;
        const auto found = MeleeAttackingComponent::FindMeleeTarget(*creep, world);
        // The branches are cast to one pointer type because a conditional expression needs a
        // common type. The comparison below is by identity, so an equal-looking object would not
        // pass.
        const std::shared_ptr<BaseModel> expected = c.Expected == 1 ? std::shared_ptr<BaseModel>(house)
                                                    : c.Expected == 2 ? std::shared_ptr<BaseModel>(rock)
                                                                      : nullptr;
        EXPECT_EQ(found, expected);
    }
}

}  // namespace
}  // namespace gv::test
