#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "BridgeTestSupport.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "sdk/bridge/DispatcherDriver.h"
#include "sdk/bridge/MainThreadDispatcher.h"

namespace gv::test {
namespace {

using namespace std::chrono_literals;

class MainThreadDispatcherTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        ASSERT_TRUE(MainThreadDispatcher::InitializeOnMainThread());
    }
    // Waits until a worker's item is queued.
    static void AwaitQueued(size_t count) {
        for (int i = 0; i < 2000 && MainThreadDispatcher::PendingCount() < count; ++i) std::this_thread::sleep_for(1ms);
        ASSERT_GE(MainThreadDispatcher::PendingCount(), count);
    }
};

TEST_F(MainThreadDispatcherTest, InitializeClaimsOneThreadAndOneDriver) {
    EXPECT_TRUE(MainThreadDispatcher::InitializeOnMainThread());
    EXPECT_EQ(engine::FindObjectsOfType<DispatcherDriver>(true).size(), 1u);
    bool otherThread = true;
    std::thread([&] { otherThread = MainThreadDispatcher::InitializeOnMainThread(); }).join();
    EXPECT_FALSE(otherThread);
    EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
}

TEST_F(MainThreadDispatcherTest, BlockingOnTheMainThreadRunsAtOnceWithoutTheQueue) {
    int runs = 0;
    EXPECT_TRUE(MainThreadDispatcher::TryEnqueueBlocking([&] { ++runs; }, 10));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
    // On the main thread the action's own error comes through unchanged.
    EXPECT_THROW(MainThreadDispatcher::TryEnqueueBlocking([] { throw std::out_of_range("x"); }, 10), std::out_of_range);
}

TEST_F(MainThreadDispatcherTest, DrainRunsItemsQueuedMeanwhileAndSurvivesErrors) {
    std::vector<int> order;
    MainThreadDispatcher::Enqueue([&] {
        order.push_back(1);
        MainThreadDispatcher::Enqueue([&] { order.push_back(3); });
    });
    MainThreadDispatcher::Enqueue([&] { throw std::runtime_error("boom"); });
    MainThreadDispatcher::Enqueue([&] { order.push_back(2); });
    MainThreadDispatcher::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Logged("[VelkorSDK] dispatch error: boom"));
}

TEST_F(MainThreadDispatcherTest, EnqueueBeforeInitializationIsDropped) {
    MainThreadDispatcher::ResetForTests();
    bool ran = false;
    MainThreadDispatcher::Enqueue([&] { ran = true; });
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
    bool threw = false;
    std::thread([&] {
        try {
            MainThreadDispatcher::TryEnqueueBlocking([] {}, 10);
        } catch (const InvalidOperationError&) {
            threw = true;
        }
    }).join();
    EXPECT_TRUE(threw);
    EXPECT_FALSE(ran);
}

TEST_F(MainThreadDispatcherTest, TimedOutItemIsDiscardedUnrun) {
    std::atomic<bool> ran{false};
    bool result = true;
    std::thread waiter([&] { result = MainThreadDispatcher::TryEnqueueBlocking([&] { ran = true; }, 30); });
    waiter.join();  // the main loop is "paused": nobody drains
    EXPECT_FALSE(result);
    EXPECT_TRUE(Logged("main-thread dispatch timed out after 30ms"));
    MainThreadDispatcher::Drain();  // the loop resumes
    EXPECT_FALSE(ran);
}

TEST_F(MainThreadDispatcherTest, WaiterThatLosesTheClaimWaitsForTheRealResult) {
    std::atomic<bool> finished{false};
    bool result = false;
    std::thread waiter([&] {
        result = MainThreadDispatcher::TryEnqueueBlocking(
            [&] {
                std::this_thread::sleep_for(150ms);  // still running when the waiter's time is up
                finished = true;
            },
            20);
    });
    AwaitQueued(1);
    MainThreadDispatcher::Drain();
    waiter.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(result);
    EXPECT_FALSE(Logged("timed out"));
}

TEST_F(MainThreadDispatcherTest, ActionErrorReachesTheWaiterAsInnerError) {
    std::exception_ptr inner;
    std::string message;
    std::thread waiter([&] {
        try {
            MainThreadDispatcher::TryEnqueueBlocking([] { throw std::runtime_error("provider broke"); }, 5000);
        } catch (const MainThreadDispatchError& e) {
            message = e.what();
            inner = e.Inner();
        }
    });
    AwaitQueued(1);
    MainThreadDispatcher::Drain();
    waiter.join();
    EXPECT_EQ(message, "Main-thread dispatch failed.");
    ASSERT_TRUE(inner);
    try {
        std::rethrow_exception(inner);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "provider broke");
    }
}

// Many waiters with tiny time-outs against a main thread that drains as fast as it
// can: whatever the interleaving, false means the action never ran and true means
// it ran exactly once.
TEST_F(MainThreadDispatcherTest, TimeOutClaimHoldsUnderContention) {
    constexpr int Threads = 6;
    constexpr int PerThread = 150;
    std::vector<std::atomic<int>> runs(Threads * PerThread);
    std::vector<int> results(Threads * PerThread, -1);
    std::atomic<int> done{0};
    std::vector<std::thread> waiters;
    for (int t = 0; t < Threads; ++t) {
        waiters.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                const int slot = t * PerThread + i;
                results[slot] = MainThreadDispatcher::TryEnqueueBlocking([&runs, slot] { ++runs[slot]; }, i % 3) ? 1 : 0;
            }
            ++done;
        });
    }
    while (done.load() < Threads) MainThreadDispatcher::Drain();
    for (auto& w : waiters) w.join();
    MainThreadDispatcher::Drain();
    int ranCount = 0;
    for (size_t slot = 0; slot < results.size(); ++slot) {
        ASSERT_EQ(runs[slot].load(), results[slot]) << "slot " << slot;
        ranCount += results[slot];
    }
    EXPECT_GT(ranCount, 0);
}

// Once nothing will drain any more (the driver gone, or the SDK's native objects
// shut down at exit), a native thread must not sit out its time-out.
class DispatcherShutdownTest : public MainThreadDispatcherTest,
                               public ::testing::WithParamInterface<const char*> {
protected:
    // 1 ran, 0 not run, -1 raised an error.
    static int Block(const MainThreadDispatcher::Action& action) {
        try {
            return MainThreadDispatcher::TryEnqueueBlocking(action, 10000) ? 1 : 0;
        } catch (...) {
            return -1;
        }
    }
    void ShutDown() {
        if (std::string(GetParam()) == "driver destroyed") {
            auto drivers = engine::FindObjectsOfType<DispatcherDriver>(true);
            ASSERT_EQ(drivers.size(), 1u);
            engine::DestroyQueue::DestroyNow(drivers.front()->GetGameObject());
        } else {
            MainThreadDispatcher::CancelBlockingWaits();
        }
    }
};

TEST_P(DispatcherShutdownTest, WaitingRequestReturnsAtOnceUnrunAndLaterOnesDoNotWait) {
    std::atomic<bool> ran{false};
    std::atomic<int> result{-1};
    std::chrono::steady_clock::duration waited{};
    std::thread waiter([&] {
        const auto start = std::chrono::steady_clock::now();
        result = Block([&] { ran = true; });
        waited = std::chrono::steady_clock::now() - start;
    });
    AwaitQueued(1);
    ShutDown();
    waiter.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_LT(waited, 500ms);
    EXPECT_TRUE(Logged("main-thread dispatch canceled"));
    MainThreadDispatcher::Drain();
    EXPECT_FALSE(ran);

    // A request made after the shutdown is refused at once instead of queued.
    const auto start = std::chrono::steady_clock::now();
    std::thread([&] { result = Block([&] { ran = true; }); }).join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);

    // Work that needs no answer still runs while a driver drains; without one it is
    // dropped, and quietly, for that is the shutdown and no set-up fault.
    bool queuedRan = false;
    ::testing::internal::CaptureStderr();
    MainThreadDispatcher::Enqueue([&] { queuedRan = true; });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    MainThreadDispatcher::Drain();
    EXPECT_EQ(queuedRan, std::string(GetParam()) != "driver destroyed");

    // A new start serves blocking requests again.
    ASSERT_TRUE(MainThreadDispatcher::InitializeOnMainThread());
    std::thread again([&] { result = Block([&] { ran = true; }); });
    AwaitQueued(1);
    MainThreadDispatcher::Drain();
    again.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_TRUE(ran);
}

// The shutdown comes while the main thread is running the item: the work is real,
// so its waiter still waits for it and hears true.
TEST_P(DispatcherShutdownTest, ItemAlreadyRunningIsStillWaitedFor) {
    std::atomic<bool> finished{false};
    int result = -1;
    std::thread waiter([&] {
        result = Block([&] {
            ShutDown();
            std::this_thread::sleep_for(50ms);
            finished = true;
        });
    });
    AwaitQueued(1);
    MainThreadDispatcher::Drain();
    waiter.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, DispatcherShutdownTest, ::testing::Values("driver destroyed", "waits canceled"));

}  // namespace
}  // namespace gv::test
