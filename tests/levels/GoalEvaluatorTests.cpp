/*
 * Checks GoalEvaluator against a small hand-built world, looking at both its return value (is the
 * battle over) and the victory flag it writes. The fixture puts one house into the world and
 * attaches a wave source whose completion the test sets directly, so a test changes just the
 * portal, creep or wave state it is about. A new evaluator is built for each call, so the world is
 * what carries state from one call to the next.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/MonsterKinds.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "ai/WhispEntity.h"
#include "ai/WhispGroupEntity.h"
#include "levels/GoalEvaluator.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

// A wave source that is finished or not, as the test says.
class FixedWaves : public IWavesController {
public:
    bool Done = false;
    int32_t CurrentWaveIndex() const override { return 0; }
    int32_t TotalWaves() const override { return 0; }
    bool AllWavesCompleted() const override { return Done; }
    void UpdatePhysics(WorldModel*) override {}
    void HoldSpawn(int32_t) override {}
    void FasterSpawn(WorldModel*) override {}
    void CaptureSnapshot(WaveManagerSnapshotData&) const override {}
    void RestoreSnapshot(const WaveManagerSnapshotData&) override {}
};

class GoalEvaluatorTest : public test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        house = std::make_shared<TargetHouseEntity>("h_tower1", 60.f, 80.f, nullptr, 1);
        world.TargetHouses.push_back(house);
        // The world points at the fixture's own member, so a test can flip Done between two
        // evaluations or detach the source with null.
        world.WavesController = &waves;
    }
    bool Evaluate(LevelGoalType goal, bool& victory) { return GoalEvaluator(goal).Evaluate(&world, victory); }

    WorldModel world;
    FixedWaves waves;
    std::shared_ptr<TargetHouseEntity> house;
};

TEST_F(GoalEvaluatorTest, DefeatWhenNoHouseStandsEvenIfVictoryHoldsToo) {
    auto portal = std::make_shared<PortalEntity>(0.5f, 0.8f, LevelBiomeType::Human, nullptr, 0);
    portal->IsActive = false;  // the last portal falls in the same tick
    world.Buildings.push_back(portal);
    waves.Done = true;
    // The house stays in the list; zero Hp is enough for it to count as fallen.
    house->Hp = 0.f;
    for (LevelGoalType goal : {LevelGoalType::Waves, LevelGoalType::Portals, LevelGoalType::Challenge}) {
        // Starts as true, so the check below proves that the evaluator writes false itself.
        bool victory = true;
        EXPECT_TRUE(Evaluate(goal, victory));
        EXPECT_FALSE(victory);
    }
}

TEST_F(GoalEvaluatorTest, PortalsGoalWinsWhenNoPortalIsLeft) {
    auto portal = std::make_shared<PortalEntity>(0.5f, 0.8f, LevelBiomeType::Human, nullptr, 0);
    world.Buildings.push_back(portal);
    bool victory = false;
    EXPECT_FALSE(Evaluate(LevelGoalType::Portals, victory));
    // The destroyed portal stays in Buildings; the flag alone takes it out of the count, as
    // IsActive does in the test above.
    portal->IsDestroyed = true;
    EXPECT_TRUE(Evaluate(LevelGoalType::Portals, victory));
    EXPECT_TRUE(victory);
}

TEST_F(GoalEvaluatorTest, WavesGoalWaitsForTheWavesAndForEveryCreepThatRemains) {
    auto creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    world.Creeps.push_back(creep);
    bool victory = false;
    waves.Done = false;
    EXPECT_FALSE(Evaluate(LevelGoalType::Waves, victory));
    waves.Done = true;
    EXPECT_FALSE(Evaluate(LevelGoalType::Waves, victory));  // a living creep
    creep->IsActive = false;                                 // dying: no longer counts
    EXPECT_TRUE(Evaluate(LevelGoalType::Waves, victory));
    EXPECT_TRUE(victory);
}

TEST_F(GoalEvaluatorTest, AnInactiveWhispGroupWithMembersKeepsTheBattleGoing) {
    auto member = std::make_shared<WhispEntity>(0, ElementType::Fire, nullptr, true, nullptr, nullptr);
    // Member and group are both inactive, so the non-empty Members list is all that holds the
    // victory back. An inactive simple creep would no longer count.
    member->IsActive = false;
    auto group = std::make_shared<WhispGroupEntity>(0, nullptr, std::vector<std::shared_ptr<WhispEntity>>{member},
                                                    nullptr, nullptr);
    group->IsActive = false;
    world.Creeps.push_back(group);
    waves.Done = true;
    bool victory = false;
    EXPECT_FALSE(Evaluate(LevelGoalType::Waves, victory));
    group->Members.clear();
    EXPECT_TRUE(Evaluate(LevelGoalType::Waves, victory));
    EXPECT_TRUE(victory);
}

TEST_F(GoalEvaluatorTest, ChallengeHasNoVictoryAndAMissingWorldEndsNothing) {
    waves.Done = true;
    bool victory = true;
    EXPECT_FALSE(Evaluate(LevelGoalType::Challenge, victory));
    EXPECT_FALSE(victory);
    // Done is still true but can no longer be reached: without a wave source the waves goal is not
    // met.
    world.WavesController = nullptr;
    EXPECT_FALSE(Evaluate(LevelGoalType::Waves, victory));
    EXPECT_FALSE(GoalEvaluator(LevelGoalType::Waves).Evaluate(nullptr, victory));
}

}  // namespace
}  // namespace gv
