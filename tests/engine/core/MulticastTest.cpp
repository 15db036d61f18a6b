#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Multicast.h"

namespace engine {
namespace {

// Handlers that change the list while it is being raised: who runs in this raise and the next.
TEST(MulticastTest, HandlersChangingTheListDuringARaise) {
    struct Case {
        const char* name;
        // Runs inside handler "a" (the first one), given the list and the tokens of a, b, c.
        void (*during)(Multicast<int>&, std::vector<SubscriptionToken>&, std::string&);
        const char* firstRaise;
        const char* secondRaise;
        int countAfter;
    };
    const Case cases[] = {
        {"nothing", [](Multicast<int>&, std::vector<SubscriptionToken>&, std::string&) {}, "abc", "abc", 3},
        {"a removes itself", [](Multicast<int>& m, std::vector<SubscriptionToken>& t, std::string&) { m.Unsubscribe(t[0]); },
         "abc", "bc", 2},
        {"a removes b before its turn",
         [](Multicast<int>& m, std::vector<SubscriptionToken>& t, std::string&) { m.Unsubscribe(t[1]); }, "ac", "ac", 2},
        {"a adds d: it waits for the next raise",
         [](Multicast<int>& m, std::vector<SubscriptionToken>& t, std::string& log) {
             if (t.size() == 3) t.push_back(m.Subscribe([&log](int) { log += 'd'; }));
         },
         "abc", "abcd", 4},
        {"a clears the list", [](Multicast<int>& m, std::vector<SubscriptionToken>&, std::string&) { m.Clear(); }, "a", "", 0},
        {"a raises again (nested): every live handler runs inside",
         [](Multicast<int>& m, std::vector<SubscriptionToken>&, std::string& log) {
             static int depth = 0;
             if (depth > 0) return;
             ++depth;
             log += '[';
             m.Raise(0);
             log += ']';
             --depth;
         },
         "a[abc]bc", "a[abc]bc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Multicast<int> list;
        std::string log;
        std::vector<SubscriptionToken> tokens;
        tokens.push_back(list.Subscribe([&](int) {
            log += 'a';
            c.during(list, tokens, log);
        }));
        tokens.push_back(list.Subscribe([&log](int) { log += 'b'; }));
        tokens.push_back(list.Subscribe([&log](int) { log += 'c'; }));
        list.Raise(1);
        EXPECT_EQ(log, c.firstRaise);
        log.clear();
        list.Raise(2);
        EXPECT_EQ(log, c.secondRaise);
        EXPECT_EQ(list.Count(), c.countAfter);
    }
}

// A handler that unsubscribes itself keeps its captured state alive until it returns.
TEST(MulticastTest, SelfRemovingHandlerKeepsItsStateWhileRunning) {
    Multicast<> list;
    auto owned = std::make_shared<int>(7);
    int seen = 0;
    SubscriptionToken token = 0;
    token = list.Subscribe([&, owned] {
        list.Unsubscribe(token);
        seen = *owned;  // still ours after unsubscribing
    });
    owned.reset();
    list.Raise();
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(list.IsSubscribed(token));
    EXPECT_FALSE(list.IsSubscribed(0));
    EXPECT_FALSE(list.Unsubscribe(token));
    EXPECT_EQ(list.Count(), 0);
}

// A throwing handler ends the raise; the list is swept and works afterwards.
TEST(MulticastTest, ThrowingHandlerLeavesTheListUsable) {
    Multicast<> list;
    std::string log;
    SubscriptionToken first = 0;
    first = list.Subscribe([&] {
        list.Unsubscribe(first);
        throw std::runtime_error("boom");
    });
    list.Subscribe([&] { log += 'b'; });
    EXPECT_THROW(list.Raise(), std::runtime_error);
    EXPECT_EQ(list.Count(), 1);
    list.Raise();
    EXPECT_EQ(log, "b");
}

}  // namespace
}  // namespace engine
