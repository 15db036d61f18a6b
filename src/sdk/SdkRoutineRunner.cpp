/*
 * Keeps delayed steps in a list and, on each RunDue pass, moves out those whose time has come and
 * runs them in the order they were scheduled.
 */
#include "sdk/SdkRoutineRunner.h"

#include <utility>

#include "engine/core/Time.h"

namespace gv {

SdkRoutineRunner::SdkRoutineRunner(Clock realtimeSeconds)
    : _realtimeSeconds(realtimeSeconds ? std::move(realtimeSeconds)
                                       : Clock([] { return static_cast<double>(engine::Time::RealtimeSinceStartup()); })) {}

ISdkRoutineHost::Handle SdkRoutineRunner::Schedule(double delaySeconds, std::function<void()> step) {
    // Handles count up from 1, so 0 can only mean that nothing was scheduled.
    if (!step) return 0;
    const Handle id = ++_lastHandle;
    _steps.push_back({id, _realtimeSeconds() + delaySeconds, std::move(step)});
    return id;
}

void SdkRoutineRunner::Cancel(Handle handle) {
    std::erase_if(_steps, [handle](const Step& step) { return step.Id == handle; });
}

void SdkRoutineRunner::RunDue() {
    const double now = _realtimeSeconds();
    // A step may schedule or cancel others: take the due ones out first.
    std::vector<Step> due;
    for (auto it = _steps.begin(); it != _steps.end();) {
        if (it->DueSeconds <= now) {
            due.push_back(std::move(*it));
            it = _steps.erase(it);
        } else {
            ++it;
        }
    }
    // A step scheduled from here waits for the next pass, even with no delay.
    for (auto& step : due) step.Run();
}

}  // namespace gv
