/*
 * Raises world events through the Notify and Request methods and checks who hears them. Subscribe
 * returns a token, and Unsubscribe takes it to drop that one registration. Raising an event nobody
 * listens to does nothing, a handler may remove itself while it is being called, and an effect
 * request carries a variant whose held type tells the receiver what was sent.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "simulation/WorldEventDispatcher.h"

namespace gv::test {
namespace {

class WorldEventDispatcherTest : public BattleTest {};

TEST_F(WorldEventDispatcherTest, RaisingWithoutSubscribersDoesNothing) {
    WorldEventDispatcher d;
    d.NotifyEntityAdded(nullptr);
    d.RequestVfx("bloom", 0.5f, 0.5f);
    d.NotifyBattleFinished(true, LevelStatisticsData{});
    EXPECT_FALSE(d.OnVfxRequested.HasSubscribers());
}

TEST_F(WorldEventDispatcherTest, SelfUnsubscribeDuringRaiseTakesEffectNextRaise) {
    WorldEventDispatcher d;
    int calls = 0;
    // Declared before the handler and captured by reference, because its value exists only once
    // Subscribe has returned.
    EventToken token = 0;
    token = d.OnHelpTopicTriggered.Subscribe([&](int32_t) {
        ++calls;
        d.OnHelpTopicTriggered.Unsubscribe(token);
    });
    int others = 0;
    // Subscribed behind the handler that removes itself; a raise that lost its place on that
    // removal would skip this one.
    d.OnHelpTopicTriggered.Subscribe([&](int32_t) { ++others; });
    d.NotifyHelpTopicTriggered(1);
    d.NotifyHelpTopicTriggered(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(others, 2);
}

TEST_F(WorldEventDispatcherTest, SameHandlerTwiceIsCalledTwiceUntilOneTokenGoes) {
    WorldEventDispatcher d;
    std::vector<int> order;
    auto handler = [&](int32_t w, int32_t) { order.push_back(w); };
    const EventToken a = d.OnWaveChanged.Subscribe(handler);
    d.OnWaveChanged.Subscribe(handler);
    d.NotifyWaveChanged(1, 5);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_TRUE(d.OnWaveChanged.Unsubscribe(a));
    // A spent token gives false and leaves the other registration alone: two calls from the first
    // raise plus one from the second make 3.
    EXPECT_FALSE(d.OnWaveChanged.Unsubscribe(a));
    d.NotifyWaveChanged(2, 5);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(WorldEventDispatcherTest, VfxPayloadCarriesItsKind) {
    WorldEventDispatcher d;
    VfxPayload got;
    std::string key;
    d.OnVfxRequested.Subscribe([&](std::string_view k, float, float, float, float, const VfxPayload& p) {
        key = std::string(k);
        got = p;
    });
    d.RequestVfx("chain_lightning_hop", 0, 0, 1, 0, std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(key, "chain_lightning_hop");
    using Four = std::array<float, 4>;
    ASSERT_TRUE(std::holds_alternative<Four>(got));
    EXPECT_FLOAT_EQ(std::get<Four>(got)[3], 0.4f);
}

}  // namespace
}  // namespace gv::test
