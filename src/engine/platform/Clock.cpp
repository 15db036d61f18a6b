/*
 * Answers the current time from a replacement function if one is set, otherwise from the system
 * clock; a mutex guards the shared slot.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {

// Read from the SDK thread as well as the main thread.
std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<int64_t()>& Override() {
    static std::function<int64_t()> now;
    return now;
}

} // namespace

int64_t Clock::UtcNowMs() {
    std::function<int64_t()> now;
    {
        std::lock_guard lock(ClockMutex());
        now = Override();
    }
    // Runs a copy outside the lock, so the function may call Clock itself and a Reset meanwhile
    // cannot destroy it.
    if (now) return now();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::SetForTests(std::function<int64_t()> nowMs) {
    std::lock_guard lock(ClockMutex());
    Override() = std::move(nowMs);
}

void Clock::Reset() {
    SetForTests(nullptr);
}

} // namespace engine
