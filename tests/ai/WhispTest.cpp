/*
 * Follows whisps through their cycle: they wait, gather, merge into one joined creep that heals,
 * then split again. Single whisps need three different elements to merge, while a group orbits a
 * centre and collapses together. Creeps enter through the world's action queue, so a step must
 * pass before they act, and the tick counts in these tests include it. Most timing checks rely on
 * exact step counts; components are cleared where movement would disturb the positions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/BattleTestSupport.h"
#include "../support/FakeBattleServices.h"
#include "ai/MovableComponent.h"
#include "ai/WhispEntity.h"
#include "ai/WhispGroupEntity.h"
#include "ai/WhispsJoiningEntity.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/WhispTargetShootModel.h"

namespace gv::test {
namespace {

class WhispTest : public BattleTest {
protected:
    WorldModel world;
    // Only queues the whisp: it is not in world.Creeps until the next StepTick. The returned
    // pointer lets a test follow the same object through merge and split.
    std::shared_ptr<WhispEntity> Add(ElementType e, float x, float y, bool grouped = false) {
        auto w = std::make_shared<WhispEntity>(0, e, nullptr, grouped, nullptr, nullptr);
        w->X = x;
        w->Y = y;
        world.PostPhysics.Enqueue(PostActionType::AddCreep, w);
        return w;
    }
    // Matches the exact runtime type, so a creep of a derived class is not counted as its base.
    // That match is also what makes the static cast valid.
    template <typename T>
    std::vector<std::shared_ptr<T>> CreepsOf() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& c : world.Creeps)
            if (typeid(*c) == typeid(T)) out.push_back(std::static_pointer_cast<T>(c));
        return out;
    }
};

// An element that whisps do not support falls back to Fire. A whisp takes a quarter of a hit of
// its own element (10 becomes 2.5), and burning raises an ice hit by half (10 becomes 15).
TEST_F(WhispTest, ElementAndDamageRules) {
    WhispEntity odd(0, ElementType::Orb, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(odd.ElementType, ElementType::Fire);
    FakeProgress progress;
    progress.SetLevel(MagicSchool::Passive, 2, 2);
    PassiveSkillCalculator calc(nullptr, &progress, nullptr, nullptr);
    WhispEntity fire(2, ElementType::Fire, &calc, false, nullptr, nullptr);
    EXPECT_EQ(fire.MaxHp, 48.f);
    EXPECT_FLOAT_EQ(fire.OnDamage(10, ElementType::Fire, nullptr, nullptr), 2.5f);
    EXPECT_FLOAT_EQ(fire.OnDamage(10, ElementType::Ice, nullptr, nullptr), 10.f);
    fire.AddProperty(EntityPropertyFlags::Burning);
    EXPECT_FLOAT_EQ(fire.OnDamage(10, ElementType::Ice, nullptr, nullptr), 15.f);
}

// Walks through a complete solo cycle with the same three whisp objects. They leave the creep list
// while merged and come back after the split with new ids.
TEST_F(WhispTest, ThreeElementsMergeAtTheBoundingBoxCentreThenHealAndSplit) {
    auto house = MakeProbe(0.5f, 0.1f, 60.f);
    // A known starting value, so that any later drop below 30 can be put down to the beam.
    house->Hp = 30.f;
    world.TargetHouses.push_back(house);
    auto fire = Add(ElementType::Fire, 0.2f, 0.6f);
    auto ice = Add(ElementType::Ice, 0.3f, 0.6f);
    auto death = Add(ElementType::Death, 0.8f, 0.9f);
    // The state countdown does not live in a component, so the whisps still turn Joining on time
    // after their components are cleared.
    for (auto& w : {fire, ice, death}) w->Components.clear();  // no wandering: positions stay put
    world.StepTick();  // added
    // On the 250th step the fire whisp is first to turn Joining and finds no partner yet;
    // one step later all three are Joining and it leads the merge.
    for (int i = 0; i < 251; ++i) world.StepTick();
    EXPECT_EQ(fire->State, WhispState::Joined);
    // The box runs from 0.2 to 0.8 and from 0.6 to 0.9, so its centre is (0.5, 0.75). The mean of
    // the three positions would be about (0.43, 0.7).
    EXPECT_FLOAT_EQ(fire->JoinTargetX, 0.5f);  // (0.2 + 0.8) / 2, not the mean
    EXPECT_FLOAT_EQ(fire->JoinTargetY, 0.75f);
    for (int i = 0; i < 600 && CreepsOf<WhispsJoiningEntity>().empty(); ++i) world.StepTick();
    auto joined = CreepsOf<WhispsJoiningEntity>();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_TRUE(CreepsOf<WhispEntity>().empty());
    EXPECT_EQ(joined[0]->ConstituentCount(), 3);
    // The merged creep starts at 30 % of its 36 hit points, which is 10.8, and has to heal the
    // rest before it splits.
    EXPECT_FLOAT_EQ(joined[0]->Hp, 36.f * 0.3f);
    // Must be read before the split, because the returning whisps are the same objects and their
    // Id fields are overwritten.
    const std::vector<int32_t> oldIds = {fire->Id, ice->Id, death->Id, joined[0]->Id};
    const int32_t firstNewId = world.NextEntityId();
    int ticks = 0;
    bool beam = false;
    while (!CreepsOf<WhispsJoiningEntity>().empty() && ticks < 400) {
        world.StepTick();
        ++ticks;
        // Shots are looked for after every step and the result is accumulated, since a beam may be
        // gone again before the loop ends.
        for (const auto& s : world.Shoots) beam |= dynamic_cast<WhispTargetShootModel*>(s.get()) != nullptr;
    }
    // One step heals 0.09 of the 36 hit points, and the missing 25.2 take 280 steps. The split
    // shows up about one step later.
    EXPECT_NEAR(ticks, 281, 2);  // 30 % to full at 0.25 % per tick
    EXPECT_TRUE(beam);
    EXPECT_EQ(CreepsOf<WhispEntity>().size(), 3u);
    EXPECT_EQ(fire->State, WhispState::Idle);
    // Each returning whisp has an id never used before, none shared.
    std::vector<int32_t> newIds = {fire->Id, ice->Id, death->Id};
    for (const int32_t id : newIds) {
        EXPECT_GE(id, firstNewId);
        EXPECT_EQ(std::count(oldIds.begin(), oldIds.end(), id), 0);
        EXPECT_EQ(std::count(newIds.begin(), newIds.end(), id), 1);
    }
    for (int i = 0; i < 200; ++i) world.StepTick();
    EXPECT_LT(house->Hp, 30.f);  // the beam hit
}

// A merge takes one whisp of each element. Of the two fire whisps the one added first joins, and
// the other stays in Joining until another set can form.
TEST_F(WhispTest, SecondFireWhispKeepsWaiting) {
    auto fireA = Add(ElementType::Fire, 0.2f, 0.6f);
    auto fireB = Add(ElementType::Fire, 0.4f, 0.6f);
    auto ice = Add(ElementType::Ice, 0.3f, 0.6f);
    auto death = Add(ElementType::Death, 0.5f, 0.6f);
    for (auto& w : {fireA, fireB, ice, death}) w->Components.clear();
    for (int i = 0; i < 252; ++i) world.StepTick();  // the adding tick, then 251 steps
    EXPECT_EQ(fireA->State, WhispState::Joined);
    EXPECT_EQ(fireB->State, WhispState::Joining);
}

// Six whisps of one element can merge as a group, without the three elements that single whisps
// need. The second half checks the opposite end: a group that becomes too small breaks up.
TEST_F(WhispTest, GroupOrbitCollapseAndDissolve) {
    EXPECT_FLOAT_EQ(WhispGroupEntity::ComputeOrbitRadiusPx(3), 30.f);
    EXPECT_FLOAT_EQ(WhispGroupEntity::ComputeOrbitRadiusPx(5), 42.f);
    std::vector<std::shared_ptr<WhispEntity>> members;
    for (int i = 0; i < 6; ++i) members.push_back(Add(ElementType::Ice, 0.5f, 0.6f, true));
    auto group = std::make_shared<WhispGroupEntity>(0, nullptr, members, nullptr, nullptr);
    group->X = 0.5f;
    group->Y = 0.6f;
    group->Components.clear();  // keep the centre still
    world.PostPhysics.Enqueue(PostActionType::AddCreep, group);
    world.StepTick();
    for (int i = 0; i < 250; ++i) world.StepTick();
    EXPECT_TRUE(group->IsCollapsing);
    // The step that starts the collapse leaves the radius untouched; shrinking begins with the
    // next one.
    EXPECT_FLOAT_EQ(group->CurrentRadiusPx(), WhispGroupEntity::ComputeOrbitRadiusPx(6));
    world.StepTick();
    world.StepTick();
    // The collapse takes 30 steps of equal size, and two of them have passed. A radius of 30 would
    // now be 28.
    EXPECT_NEAR(group->CurrentRadiusPx(), WhispGroupEntity::ComputeOrbitRadiusPx(6) * 28.f / 30.f, 1e-3f);
    // 28 steps of the collapse remain, so 40 leave room for the merged creep to be queued and
    // added.
    for (int i = 0; i < 40 && CreepsOf<WhispsJoiningEntity>().empty(); ++i) world.StepTick();
    auto joined = CreepsOf<WhispsJoiningEntity>();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_TRUE(joined[0]->RespawnAsGroup());
    EXPECT_FLOAT_EQ(joined[0]->MaxHp, 72.f);  // twice the solo merge

    // The merged creep from above is still in this world, so the checks below look at the group
    // and whisps held here and not at counts of creeps.
    std::vector<std::shared_ptr<WhispEntity>> four;
    for (int i = 0; i < 4; ++i) four.push_back(Add(ElementType::Death, 0.5f, 0.6f, true));
    auto small = std::make_shared<WhispGroupEntity>(0, nullptr, four, nullptr, nullptr);
    world.PostPhysics.Enqueue(PostActionType::AddCreep, small);
    world.StepTick();
    // Two of four die, which leaves two, fewer than the three a group needs. The survivors must
    // leave the group and get their own movement back, or they would hang in place.
    four[0]->OnDamage(1000, ElementType::Fire, nullptr, &world);
    four[1]->OnDamage(1000, ElementType::Fire, nullptr, &world);
    world.StepTick();
    world.StepTick();
    EXPECT_FALSE(small->IsActive);
    EXPECT_FALSE(four[2]->IsInGroup);
    EXPECT_TRUE(four[3]->GetComponent<MovableComponent>()->Enabled());
}

// The group is only a carrier for its members: a hit on it returns 0, counts no kill and leaves
// every member grouped.
TEST_F(WhispTest, AGroupTakesNoDamageAndIsNotKilledByIt) {
    std::vector<std::shared_ptr<WhispEntity>> members;
    for (int i = 0; i < 3; ++i) members.push_back(Add(ElementType::Fire, 0.5f, 0.6f, true));
    auto group = std::make_shared<WhispGroupEntity>(0, nullptr, members, nullptr, nullptr);
    group->X = 0.5f;
    group->Y = 0.6f;
    world.PostPhysics.Enqueue(PostActionType::AddCreep, group);
    world.StepTick();
    EXPECT_FLOAT_EQ(group->OnDamage(50.f, ElementType::Ice, nullptr, &world), 0.f);
    // Removal goes through the queue, so a wrongly requested deletion would show only after
    // further steps. Checking right after the hit would miss it.
    world.StepTick();
    world.StepTick();
    EXPECT_TRUE(group->IsActive);
    EXPECT_EQ(CreepsOf<WhispGroupEntity>().size(), 1u);
    EXPECT_EQ(world.Stats.monstersKilled, 0);
    for (const auto& m : members) EXPECT_TRUE(m->IsInGroup);
}

// The table tries both sides of the limit. Two survivors return as single whisps whether three or
// four had merged; three survivors form a group again, even if a fourth is dead.
TEST_F(WhispTest, AGroupRespawnNeedsThreeSurvivors) {
    struct Case {
        int constituents;
        int dead;
        bool regroups;
    };
    for (const Case c : {Case{3, 1, false}, Case{4, 2, false}, Case{3, 0, true}, Case{4, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.constituents) + " constituents, " + std::to_string(c.dead) + " dead");
        // All cases share one world, so creeps left by the previous case would spoil the counts
        // below.
        world.Reset();
        std::vector<std::shared_ptr<WhispEntity>> whisps;
        for (int i = 0; i < c.constituents; ++i)
            whisps.push_back(std::make_shared<WhispEntity>(0, ElementType::Death, nullptr, true, nullptr, nullptr));
        // The dead are marked before the merged creep is built, and the split must leave them out.
        for (int i = 0; i < c.dead; ++i) whisps[static_cast<size_t>(i)]->Hp = 0.f;
        // The flag asks for a group respawn in every case, so a case without a group shows that
        // the number of survivors overrides it.
        auto joined = std::make_shared<WhispsJoiningEntity>(0, nullptr, whisps, true, nullptr, nullptr);
        joined->X = 0.5f;
        joined->Y = 0.6f;
        joined->Hp = joined->MaxHp;  // splits on its next step
        world.PostPhysics.Enqueue(PostActionType::AddCreep, joined);
        // The first step adds the merged creep, the second finds it at full hit points and splits
        // it.
        world.StepTick();
        world.StepTick();
        ASSERT_TRUE(CreepsOf<WhispsJoiningEntity>().empty());
        EXPECT_EQ(CreepsOf<WhispGroupEntity>().size(), c.regroups ? 1u : 0u);
        const auto singles = CreepsOf<WhispEntity>();
        // Survivors are creeps of their own whether or not they regroup, so this count depends
        // only on the dead: 4 with 1 dead gives 3.
        ASSERT_EQ(singles.size(), static_cast<size_t>(c.constituents - c.dead));
        // A few more steps show that the outcome lasts and that single whisps are not pulled back
        // into a group.
        for (int i = 0; i < 5; ++i) world.StepTick();
        for (const auto& w : singles) {
            EXPECT_EQ(w->IsInGroup, c.regroups);
            if (c.regroups) continue;
            // A single whisp wanders and counts down toward its next merge.
            ASSERT_NE(w->GetComponent<MovableComponent>(), nullptr);
            EXPECT_TRUE(w->GetComponent<MovableComponent>()->Enabled());
            EXPECT_GT(w->StateTimerTicks, 0);
        }
    }
}

}  // namespace
}  // namespace gv::test
