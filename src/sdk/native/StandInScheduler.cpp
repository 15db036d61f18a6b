/*
 * Keeps delayed steps in a map sorted by due time and posting number and runs them one at a time,
 * on a worker thread or on the thread that advances the virtual clock. One mutex guards the queue,
 * the clock and the flags; it is released while a step runs, so a step may post further steps.
 */
#include "sdk/native/StandInScheduler.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace gv {

StandInScheduler::StandInScheduler(Mode mode) : _mode(mode) {
    if (_mode == Mode::Threaded) _worker = std::thread([this] { WorkerLoop(); });
}

StandInScheduler::~StandInScheduler() {
    Stop();
    // The worker uses the mutex and the queue, so it must have ended before the members are
    // destroyed.
    if (_worker.joinable()) _worker.join();
}

double StandInScheduler::RealNow() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void StandInScheduler::Post(double delaySeconds, Step step) {
    if (!step) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopped) return;
        const double base = _mode == Mode::Threaded ? RealNow() : _virtualNow;
        // The sequence number keeps keys unique and equal times in posting order. With the virtual
        // clock at 2.0, a delay of 0.5 gives 2.5 and a negative one gives 2.0.
        _steps.emplace(Key{base + (delaySeconds > 0 ? delaySeconds : 0.0), ++_sequence}, std::move(step));
    }
    _wake.notify_all();
}

namespace {
// An exception leaving the worker's loop would end the process, so it is reported here and the
// next step still runs.
void RunGuarded(const StandInScheduler::Step& step) {
    try {
        step();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[VelkorSDK stand-in] step failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[VelkorSDK stand-in] step failed\n");
    }
}
}  // namespace

void StandInScheduler::AdvanceTime(double seconds) {
    std::unique_lock<std::mutex> lock(_mutex);
    const double target = _virtualNow + (seconds > 0 ? seconds : 0.0);
    while (!_stopped && !_steps.empty() && _steps.begin()->first.first <= target) {
        // The clock stands at the step's due time while it runs, so its own posts count from
        // there: advancing from 1.0 to 2.0 runs a step due at 1.5, and a follow-up posted with 0.3
        // is due at 1.8, within the same call.
        if (_steps.begin()->first.first > _virtualNow) _virtualNow = _steps.begin()->first.first;
        Step step = std::move(_steps.begin()->second);
        _steps.erase(_steps.begin());
        _running = true;
        lock.unlock();
        RunGuarded(step);
        lock.lock();
        _running = false;
    }
    if (_virtualNow < target) _virtualNow = target;
}

void StandInScheduler::RunUntilIdle() {
    for (;;) {
        double next;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopped || _steps.empty()) return;
            next = _steps.begin()->first.first;
        }
        double now;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            now = _virtualNow;
        }
        AdvanceTime(next > now ? next - now : 0.0);
    }
}

size_t StandInScheduler::PendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _steps.size() + (_running ? 1 : 0);
}

bool StandInScheduler::WaitUntilIdle(int timeoutMilliseconds) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _idle.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                          [this] { return _stopped || (_steps.empty() && !_running); });
}

void StandInScheduler::Stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopped = true;
        _steps.clear();
    }
    _wake.notify_all();
    _idle.notify_all();
}

void StandInScheduler::WorkerLoop() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        if (_stopped) return;
        if (_steps.empty()) {
            _idle.notify_all();
            _wake.wait(lock);
            continue;
        }
        const double due = _steps.begin()->first.first;
        const double now = RealNow();
        if (due > now) {
            // A step posted meanwhile may be due sooner, so each wake-up starts over from the
            // front of the queue.
            _wake.wait_for(lock, std::chrono::duration<double>(due - now));
            continue;
        }
        Step step = std::move(_steps.begin()->second);
        _steps.erase(_steps.begin());
        _running = true;
        lock.unlock();
        RunGuarded(step);
        lock.lock();
        _running = false;
        if (_steps.empty()) _idle.notify_all();
    }
}

}  // namespace gv
