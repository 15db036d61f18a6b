#include "sdk/bridge/MainThreadDispatcher.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/EngineLog.h"
#include "sdk/bridge/DispatcherDriver.h"

namespace gv {
namespace {

constexpr const char* LogTag = "VelkorSDK";
constexpr const char* CanceledWarning = "main-thread dispatch canceled: the dispatcher is shutting down";

// Who owns a blocking item: the main thread claims it to run it, the waiter claims
// it to give up. Exactly one claim wins.
enum ClaimState : int { Pending = 0, Running = 1, Canceled = 2 };

struct BlockingItem {
    std::atomic<int> state{Pending};
    MainThreadDispatcher::Action action;
    std::exception_ptr dispatchError;
    std::mutex mutex;
    std::condition_variable doneSignal;
    bool done = false;

    void Signal() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        doneSignal.notify_all();
    }
    bool WaitFor(int milliseconds) {
        std::unique_lock<std::mutex> lock(mutex);
        return doneSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return done; });
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        doneSignal.wait(lock, [this] { return done; });
    }
    void Run() {
        int expected = Pending;
        if (state.compare_exchange_strong(expected, Running)) {
            try {
                action();
            } catch (...) {
                dispatchError = std::current_exception();
            }
        }
        Signal();
    }
};

std::mutex Lock;
std::deque<MainThreadDispatcher::Action> Queue;
// Blocking items whose waiter has not returned yet, and whether new ones are refused;
// both guarded by Lock.
std::vector<std::shared_ptr<BlockingItem>> Waiting;
bool Closed = false;
std::atomic<std::thread::id> MainThreadId{std::thread::id()};
// Written on the main thread only; native threads read the flag.
engine::Ref<DispatcherDriver> Driver;
std::atomic<bool> DriverAlive{false};

// Lock held. Items the main thread has not started are given up at once; a running
// item keeps its waiter until it finishes.
void CancelWaitingLocked() {
    for (const std::shared_ptr<BlockingItem>& item : Waiting) {
        int expected = Pending;
        if (item->state.compare_exchange_strong(expected, Canceled)) item->Signal();
    }
}

void ForgetWaiting(const std::shared_ptr<BlockingItem>& item) {
    std::lock_guard<std::mutex> lock(Lock);
    std::erase(Waiting, item);
}

}  // namespace

bool MainThreadDispatcher::InitializeOnMainThread() {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id claimed = MainThreadId.load();
    if (claimed != std::thread::id() && claimed != self) return false;
    MainThreadId.store(self);
    {
        std::lock_guard<std::mutex> lock(Lock);
        Closed = false;
    }
    if (Driver) {
        DriverAlive.store(true);
        return true;
    }
    DispatcherDriver* driver = engine::FindObjectOfType<DispatcherDriver>(true);
    if (driver == nullptr) {
        engine::GameObject* go = engine::GameObject::Create(DispatcherDriver::ObjectName);
        engine::DontDestroyOnLoad(go);
        driver = go->AddComponent<DispatcherDriver>();
    }
    Driver = driver;
    DriverAlive.store(true);
    return true;
}

void MainThreadDispatcher::EnsureExists() {
    if (!InitializeOnMainThread())
        engine::EngineLog::Error(LogTag, "MainThreadDispatcher initialization requires the main thread.");
}

void MainThreadDispatcher::Enqueue(Action action) {
    if (!action) return;
    if (!IsReady()) {
        bool shutDown;
        {
            std::lock_guard<std::mutex> lock(Lock);
            shutDown = Closed;
        }
        // Once the driver went away at shutdown nothing would run it; that is no
        // set-up fault worth a line.
        if (shutDown) return;
        std::fprintf(stderr,
                     "[VelkorSDK] MainThreadDispatcher is not initialized; initialize the bridge on the main "
                     "thread before native callbacks arrive. The callback was dropped.\n");
        return;
    }
    std::lock_guard<std::mutex> lock(Lock);
    Queue.push_back(std::move(action));
}

bool MainThreadDispatcher::TryEnqueueBlocking(Action action, int timeoutMilliseconds) {
    if (!action) return true;
    if (IsMainThread()) {
        action();
        return true;
    }
    auto item = std::make_shared<BlockingItem>();
    item->action = std::move(action);
    bool refused = false;
    {
        // Checked under the lock that queues the item, so a shutdown either sees the
        // item to cancel or the item sees the shutdown.
        std::lock_guard<std::mutex> lock(Lock);
        refused = Closed;
        if (!refused) {
            if (!IsReady()) throw InvalidOperationError("MainThreadDispatcher is not initialized on the main thread.");
            Queue.push_back([item] { item->Run(); });
            Waiting.push_back(item);
        }
    }
    if (refused) {
        engine::EngineLog::Warn(LogTag, CanceledWarning);
        return false;
    }
    const bool signalled = item->WaitFor(timeoutMilliseconds);
    int expected = Pending;
    if (!signalled && item->state.compare_exchange_strong(expected, Canceled)) {
        ForgetWaiting(item);
        engine::EngineLog::Warn(LogTag, "main-thread dispatch timed out after " + std::to_string(timeoutMilliseconds) +
                                            "ms (the engine main loop is probably paused); the queued work is "
                                            "discarded on resume");
        return false;
    }
    // The main thread took the item (perhaps just before the time-out): its outcome
    // is real. Otherwise the shutdown gave it up before it started.
    if (expected == Running) item->Wait();
    ForgetWaiting(item);
    if (item->state.load() == Canceled) {
        engine::EngineLog::Warn(LogTag, CanceledWarning);
        return false;
    }
    if (item->dispatchError) throw MainThreadDispatchError("Main-thread dispatch failed.", item->dispatchError);
    return true;
}

void MainThreadDispatcher::EnqueueBlocking(Action action) {
    (void)TryEnqueueBlocking(std::move(action), MainThreadDispatchTimeoutMs);
}

void MainThreadDispatcher::Drain() {
    for (;;) {
        Action next;
        {
            std::lock_guard<std::mutex> lock(Lock);
            if (Queue.empty()) return;
            next = std::move(Queue.front());
            Queue.pop_front();
        }
        try {
            next();
        } catch (...) {
            engine::EngineLog::Error(LogTag, "dispatch error: " + ErrorMessageOf(std::current_exception()));
        }
    }
}

bool MainThreadDispatcher::IsMainThread() {
    const std::thread::id claimed = MainThreadId.load();
    return claimed != std::thread::id() && claimed == std::this_thread::get_id();
}

bool MainThreadDispatcher::IsReady() { return DriverAlive.load() && MainThreadId.load() != std::thread::id(); }

size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard<std::mutex> lock(Lock);
    return Queue.size();
}

void MainThreadDispatcher::OnDriverDestroyed(const DispatcherDriver* driver) {
    if (Driver.Get() != nullptr && Driver.Get() != driver) return;
    Driver = nullptr;
    DriverAlive.store(false);
    // Nothing will drain any more: waiters must not sit out their time-out.
    CancelBlockingWaits();
}

void MainThreadDispatcher::CancelBlockingWaits() {
    std::lock_guard<std::mutex> lock(Lock);
    Closed = true;
    CancelWaitingLocked();
}

void MainThreadDispatcher::ResetForTests() {
    std::deque<Action> dropped;
    {
        std::lock_guard<std::mutex> lock(Lock);
        CancelWaitingLocked();
        Closed = false;
        dropped.swap(Queue);
    }
    Driver = nullptr;
    DriverAlive.store(false);
    MainThreadId.store(std::thread::id());
}

}  // namespace gv
