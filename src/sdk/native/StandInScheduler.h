#pragma once
// The stand-in's own "native thread": steps posted with a delay run in due order
// (posting order among equal times). Threaded, a worker runs them on real time;
// inline, the test advances a virtual clock and the steps run on its thread. Posting
// never waits for a running step.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace gv {

class StandInScheduler {
public:
    enum class Mode { Threaded, Inline };
    using Step = std::function<void()>;

    explicit StandInScheduler(Mode mode);
    ~StandInScheduler();
    StandInScheduler(const StandInScheduler&) = delete;
    StandInScheduler& operator=(const StandInScheduler&) = delete;

    Mode GetMode() const { return _mode; }
    // Any thread. Dropped once stopped.
    void Post(double delaySeconds, Step step);
    // Inline mode: moves the virtual clock on and runs every step that fell due,
    // steps posted meanwhile included when they fall due too.
    void AdvanceTime(double seconds);
    // Inline mode: runs everything queued, whatever its time, moving the clock along.
    void RunUntilIdle();
    size_t PendingCount() const;
    // Threaded mode: waits (at most the time-out) until nothing is queued or running.
    bool WaitUntilIdle(int timeoutMilliseconds);
    // Drops what is queued and stops the worker after its current step.
    void Stop();

private:
    using Key = std::pair<double, uint64_t>;
    void WorkerLoop();
    double RealNow() const;

    const Mode _mode;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::map<Key, Step> _steps;
    uint64_t _sequence = 0;
    double _virtualNow = 0.0;
    bool _running = false;
    bool _stopped = false;
    std::thread _worker;
};

}  // namespace gv
