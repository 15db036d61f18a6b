/*
 * Queues entity changes and applies them in order through the callback given to Flush, after which
 * each used action goes back to a pool. The tests look at the edges: actions queued during a
 * flush, a Clear or a nested Flush called from inside an action, and an action that throws. Use
 * counts of the probe show when the queue lets go of the entities it held.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "simulation/PostPhysicsQueue.h"

namespace gv::test {
namespace {

class PostPhysicsQueueTest : public BattleTest {};

TEST_F(PostPhysicsQueueTest, FlushAppliesOnlyWhatWasQueuedBeforeIt) {
    PostPhysicsQueue q(4);
    auto a = MakeProbe();
    q.Enqueue(PostActionType::AddCreep, a, nullptr, nullptr, 1);
    q.Enqueue(PostActionType::None, a);  // ignored
    q.Enqueue(PostActionType::RemoveCreep, a, nullptr, nullptr, 2);
    std::vector<int> seen;
    const int applied = q.Flush(nullptr, [&](PostAction* action, WorldModel*) {
        seen.push_back(action->IntArg);
        // Queued while action 1 runs, so it falls outside this flush: two are applied and 3 is
        // left pending.
        if (action->IntArg == 1) q.Enqueue(PostActionType::AddShoot, a, nullptr, nullptr, 3);
    });
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    ASSERT_EQ(q.PendingCount(), 1);
    EXPECT_EQ(q.Peek(0)->IntArg, 3);
    q.Flush(nullptr, [&](PostAction* action, WorldModel*) { seen.push_back(action->IntArg); });
    EXPECT_EQ(seen.back(), 3);
    EXPECT_EQ(q.PendingCount(), 0);
}

TEST_F(PostPhysicsQueueTest, ClearReturnsActionsResetToPool) {
    PostPhysicsQueue q(0);
    auto a = MakeProbe();
    // Each action holds the probe twice, as subject and as secondary, so the final use count of 1
    // needs both references released in all five.
    for (int i = 0; i < 5; ++i) q.Enqueue(PostActionType::AddShoot, a, a, nullptr, i, 1.f, true);
    const int idleBefore = q.IdleCount();
    q.Clear();
    EXPECT_EQ(q.PendingCount(), 0);
    EXPECT_EQ(q.IdleCount(), idleBefore + 5);
    // Recycled actions carry nothing of their previous use and no entity stays held.
    EXPECT_EQ(a.use_count(), 1);
}

TEST_F(PostPhysicsQueueTest, ClearFromAnActionDropsTheRestAndKeepsWhatComesAfter) {
    PostPhysicsQueue q(2);
    auto a = MakeProbe();
    for (int i = 0; i < 4; ++i) q.Enqueue(PostActionType::AddCreep, a, nullptr, nullptr, i);
    std::vector<int> seen;
    const int applied = q.Flush(nullptr, [&](PostAction* action, WorldModel*) {
        seen.push_back(action->IntArg);
        // This one waits behind 2 and 3, and the Clear made by action 1 drops it with them.
        if (action->IntArg == 0) q.Enqueue(PostActionType::AddShoot, a, nullptr, nullptr, 8);
        if (action->IntArg == 1) {
            q.Clear();
            EXPECT_EQ(q.PendingCount(), 0);
            q.Enqueue(PostActionType::AddShoot, a, nullptr, nullptr, 9);
            // A nested flush returns 0 and runs nothing, so 9 stays queued for the next outer
            // flush.
            EXPECT_EQ(q.Flush(nullptr, [](PostAction*, WorldModel*) { FAIL() << "a flush inside a flush"; }), 0);
        }
    });
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    ASSERT_EQ(q.PendingCount(), 1);
    EXPECT_EQ(q.Peek(0)->IntArg, 9);
    EXPECT_EQ(a.use_count(), 2) << "only the action still queued holds the entity";
    EXPECT_EQ(q.Flush(nullptr, [&](PostAction* action, WorldModel*) { seen.push_back(action->IntArg); }), 1);
    EXPECT_EQ(seen.back(), 9);
    EXPECT_EQ(a.use_count(), 1) << "every dropped action went back to the pool empty";
}

TEST_F(PostPhysicsQueueTest, ThrowingActionLeavesNoRecycledActionQueued) {
    PostPhysicsQueue q(8);
    for (int i = 0; i < 4; ++i) q.Enqueue(PostActionType::AddCreep, MakeProbe(), nullptr, nullptr, i);
    std::vector<int> seen;
    auto exec = [&](PostAction* action, WorldModel*) {
        seen.push_back(action->IntArg);
        // The throwing action counts as used up, so a later flush goes on with 2 and does not
        // repeat it.
        if (action->IntArg == 1) throw std::runtime_error("boom");
    };
    EXPECT_THROW(q.Flush(nullptr, exec), std::runtime_error);
    // Actions 0 and 1 went back to the pool and left the queue; 2 and 3 wait, intact.
    ASSERT_EQ(q.PendingCount(), 2);
    EXPECT_EQ(q.Peek(0)->IntArg, 2);
    EXPECT_EQ(q.Peek(1)->ActionType, PostActionType::AddCreep);
    seen.clear();
    // Since a flush inside a flush returns 0, getting 2 here also shows that the exception ended
    // the running flush.
    EXPECT_EQ(q.Flush(nullptr, exec), 2);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace gv::test
