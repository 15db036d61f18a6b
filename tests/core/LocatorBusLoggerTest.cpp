/*
 * Exercises three static facilities: the service locator, which keeps one pointer per type, the
 * event bus, which delivers an event to its handlers in subscription order, and the tagged logger.
 * Since their state outlives a test, each fixture undoes it in TearDown. Bus tests record
 * deliveries in a shared trace, and logger tests read the captured lines, so both check order as
 * well as content.
 */
#include <gtest/gtest.h>

#include "core/DiagLogger.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "../support/LogCapture.h"

namespace gv {

struct ISaveServiceProbe {
    virtual ~ISaveServiceProbe() = default;
    // Tells two registered instances apart.
    int id = 0;
};
// The type's name is part of the error text expected below, so renaming it breaks that test.
struct IAdServiceProbe {
    virtual ~IAdServiceProbe() = default;
};

namespace {

class LocatorTest : public ::testing::Test {
protected:
    // The tests register objects on their own stack, which are gone by now; clearing drops the
    // pointers before another test could find them.
    void TearDown() override { ServiceLocator::Clear(); }
};

TEST_F(LocatorTest, LaterRegistrationReplacesTheEarlierOne) {
    ISaveServiceProbe a, b;
    a.id = 1;
    b.id = 2;
    ServiceLocator::Register<ISaveServiceProbe>(&a);
    ServiceLocator::Register<ISaveServiceProbe>(&b);
    ISaveServiceProbe* found = nullptr;
    ASSERT_TRUE(ServiceLocator::TryGet(found));
    EXPECT_EQ(found->id, 2);
    ServiceLocator::Unregister<ISaveServiceProbe>();
    EXPECT_FALSE(ServiceLocator::Has<ISaveServiceProbe>());
    ServiceLocator::Unregister<ISaveServiceProbe>();  // nothing to remove: no error
}

TEST_F(LocatorTest, MissingServicesAndNullRegistrations) {
    // Starts as a non-null junk pointer, so the null check below proves that a failed TryGet
    // writes to its argument. It must not be dereferenced.
    IAdServiceProbe* found = reinterpret_cast<IAdServiceProbe*>(0x1);
    EXPECT_FALSE(ServiceLocator::TryGet(found));
    EXPECT_EQ(found, nullptr);
    try {
        ServiceLocator::Get<IAdServiceProbe>();
        // Reached only if Get did not throw. An exception of another type passes the catch and
        // fails the test as well.
        FAIL() << "expected an invalid-operation error";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Service of type IAdServiceProbe is not registered in ServiceLocator.");
    }
    try {
        ServiceLocator::Register<IAdServiceProbe>(nullptr);
        FAIL() << "expected an argument-null error";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "service");
    }
    // The refused registration must leave no entry behind.
    EXPECT_FALSE(ServiceLocator::Has<IAdServiceProbe>());
}

struct Listener {
    std::vector<std::string>* trace = nullptr;
    std::string name;
    std::function<void()> sideEffect;
    void OnOrbs(const OrbsChangedEvent& e) {
        // Recorded before the side effect runs, so a listener that throws still shows up in the
        // trace.
        trace->push_back(name + ":" + std::to_string(e.NewTotal));
        if (sideEffect) sideEffect();
    }
};

class BusTest : public ::testing::Test {
protected:
    // Handlers refer to Listener objects local to a test body, so they must not stay subscribed
    // after it.
    void TearDown() override { GameEventBus::Clear(); }
    std::vector<std::string> trace;
};

TEST_F(BusTest, DuplicateSubscriptionIsIgnoredAndOneUnsubscribeRemovesIt) {
    Listener a{&trace, "a"};
    GameEventBus::Subscribe(MakeHandler(&a, &Listener::OnOrbs));
    // A second MakeHandler for the same object and method counts as equal to the first. That is
    // also why the Unsubscribe below works with a freshly built handler.
    GameEventBus::Subscribe(MakeHandler(&a, &Listener::OnOrbs));
    GameEventBus::Publish(OrbsChangedEvent{5, 1});
    EXPECT_EQ(trace, std::vector<std::string>{"a:5"});
    GameEventBus::Unsubscribe(MakeHandler(&a, &Listener::OnOrbs));
    GameEventBus::Publish(OrbsChangedEvent{6, 1});
    // Still one entry: the event with total 6 reached nobody.
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_EQ(GameEventBus::HandlerCount<OrbsChangedEvent>(), 0u);
}

TEST_F(BusTest, DeliveryUsesASnapshotOfTheHandlers) {
    Listener a{&trace, "a"}, b{&trace, "b"}, c{&trace, "c"};
    a.sideEffect = [&] {
        GameEventBus::Unsubscribe(MakeHandler(&b, &Listener::OnOrbs));
        GameEventBus::Subscribe(MakeHandler(&c, &Listener::OnOrbs));
    };
    GameEventBus::Subscribe(MakeHandler(&a, &Listener::OnOrbs));
    GameEventBus::Subscribe(MakeHandler(&b, &Listener::OnOrbs));
    GameEventBus::Publish(OrbsChangedEvent{1, 1});
    // b was removed during delivery but still hears this event; c was added and does not.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1", "b:1"}));
    trace.clear();
    // Without this, a would edit the subscriptions again during the second event, which is meant
    // to show only the effect of the first edits.
    a.sideEffect = nullptr;
    GameEventBus::Publish(OrbsChangedEvent{2, 1});
    EXPECT_EQ(trace, (std::vector<std::string>{"a:2", "c:2"}));
}

TEST_F(BusTest, AThrowingHandlerStopsDeliveryToLaterHandlers) {
    Listener a{&trace, "a"}, b{&trace, "b"};
    a.sideEffect = [] { throw std::runtime_error("boom"); };
    GameEventBus::Subscribe(MakeHandler(&a, &Listener::OnOrbs));
    GameEventBus::Subscribe(MakeHandler(&b, &Listener::OnOrbs));
    // The exception leaves Publish and reaches the publisher, and b is never called.
    EXPECT_THROW(GameEventBus::Publish(OrbsChangedEvent{1, 1}), std::runtime_error);
    EXPECT_EQ(trace, std::vector<std::string>{"a:1"});
}

TEST_F(BusTest, PublishingWithoutSubscribersAndNullHandlersAreSilent) {
    GameEventBus::Publish(ScreenChangedEvent{ScreenId::Home, ScreenId::Shop});
    // An empty handler is not stored, so the count below stays 0.
    GameEventBus::Subscribe(EventHandler<OrbsChangedEvent>{});
    GameEventBus::Unsubscribe(EventHandler<OrbsChangedEvent>{});
    EXPECT_EQ(GameEventBus::HandlerCount<OrbsChangedEvent>(), 0u);
}

class LoggerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both settings are static. A leftover override would give later timers a fixed duration.
        DiagLogger::VerboseEnabled = false;
        DiagLogger::ScopeTimer::ElapsedMsOverride = nullptr;
    }
    test::LogCapture log;
};

TEST_F(LoggerTest, LinesCarryTheTagAndLevel) {
    DiagLogger::Log("BOOT", "hello");
    DiagLogger::Warn("SAVE", "careful");
    DiagLogger::Error("SDK", "broken");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "[TMV:BOOT] hello");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[2].text, "[TMV:SDK] broken");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Error);
}

TEST_F(LoggerTest, VerboseChannelsAreSilentUnlessSwitchedOnButSaveAlwaysWrites) {
    // A fixed duration makes the timer's text predictable: 12.3456 is printed with two decimals as
    // 12.35.
    DiagLogger::ScopeTimer::ElapsedMsOverride = [] { return 12.3456; };
    DiagLogger::LogSim("s");
    DiagLogger::LogInput("i");
    DiagLogger::LogUI("u");
    { auto t = DiagLogger::Measure("SIM", "tick"); }
    DiagLogger::LogSave("saved");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "[TMV:SAVE] saved");

    DiagLogger::VerboseEnabled = true;
    DiagLogger::LogInput("i");
    { auto t = DiagLogger::Measure("SIM", "tick"); }
    // The capture is not cleared in between, so the count is the earlier save line plus the input
    // line and the timer line. The timer writes when t leaves its block.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].text, "[TMV:INPUT] i");
    EXPECT_EQ(log.Lines()[2].text, "[TMV:SIM] tick took 12.35 ms");
}

}  // namespace
}  // namespace gv
