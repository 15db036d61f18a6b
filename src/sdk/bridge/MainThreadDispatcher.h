#pragma once
// Carries work from the native SDK's threads onto the game's main thread. Native
// threads queue parameterless work; the per-frame driver runs all of it, oldest
// first. Snapshot requests, whose native caller needs an answer, wait for their item
// at most a time-out; an item whose waiter gave up is discarded unrun, and a waiter
// whose item has already started waits for its real result instead of reporting a
// failure for work that ran. Once the driver goes away or the SDK's native objects
// are shut down nothing drains any more, so waiters are let go at once.
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>

#include "core/Errors.h"

namespace gv {

// A blocking item's action raised an error; Inner() is that error.
class MainThreadDispatchError : public InvalidOperationError {
public:
    MainThreadDispatchError(const std::string& message, std::exception_ptr inner)
        : InvalidOperationError(message), _inner(std::move(inner)) {}
    const std::exception_ptr& Inner() const { return _inner; }

private:
    std::exception_ptr _inner;
};

class MainThreadDispatcher {
public:
    using Action = std::function<void()>;
    static constexpr int MainThreadDispatchTimeoutMs = 10000;

    // Claims the calling thread as the main thread (the first claim holds for the
    // process) and makes sure the driver exists; false from any other thread.
    static bool InitializeOnMainThread();
    // InitializeOnMainThread, with an error line when it refuses.
    static void EnsureExists();
    // Any thread, never waits. Dropped (with a line on stderr) before initialisation,
    // quietly once the driver has gone away.
    static void Enqueue(Action action);
    // Runs the action on the main thread and waits for it at most the time-out:
    // true when it ran (at once when called on the main thread), false when the wait
    // timed out before the main thread took the item or the dispatcher shut down
    // first (then without waiting). Errors of the action come back
    // as MainThreadDispatchError; before initialisation, InvalidOperationError.
    static bool TryEnqueueBlocking(Action action, int timeoutMilliseconds);
    static void EnqueueBlocking(Action action);

    // The driver's per-frame step: runs every queued item, items queued meanwhile too.
    static void Drain();

    static bool IsMainThread();
    static bool IsReady();
    static size_t PendingCount();

    // The driver calls this when its object goes away; it cancels the blocking waits.
    static void OnDriverDestroyed(const class DispatcherDriver* driver);
    // Blocking items the main thread has not started are given up (their waiters get
    // false at once; a started one is still waited for), and new blocking requests
    // get false without waiting, until the next InitializeOnMainThread.
    static void CancelBlockingWaits();
    // Forgets the main thread, the driver and the queue (queued items are dropped).
    static void ResetForTests();
};

}  // namespace gv
