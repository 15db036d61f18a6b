#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Wall-clock "now" for time stamps (Unix milliseconds, UTC). Services read it here
// so tests can pin or step time.
class Clock {
public:
    static int64_t UtcNowMs();

    // Replaces the source of "now" until Reset(); null restores the system clock.
    static void SetForTests(std::function<int64_t()> nowMs);
    static void Reset();
};

} // namespace engine
