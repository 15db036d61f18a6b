#pragma once
// The SDK routine host as a component on the bootstrap object: due steps run in its
// Update, timed by the engine's real time, so they wait through a paused battle and
// are dropped while its object is inactive.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/SdkRoutineHost.h"

namespace gv {

class SdkRoutineRunner : public engine::Component, public ISdkRoutineHost {
public:
    using Clock = std::function<double()>;

    // No clock: the engine's real time since start.
    explicit SdkRoutineRunner(Clock realtimeSeconds = {});

    bool IsRoutineHostActive() const override { return IsActiveAndEnabled(); }
    Handle Schedule(double delaySeconds, std::function<void()> step) override;
    void Cancel(Handle handle) override;
    void Update() override { RunDue(); }
    void OnDisable() override { _steps.clear(); }

    void RunDue();
    size_t PendingCount() const { return _steps.size(); }

private:
    struct Step {
        Handle Id;
        double DueSeconds;
        std::function<void()> Run;
    };

    Clock _realtimeSeconds;
    std::vector<Step> _steps;
    Handle _lastHandle = 0;
};

}  // namespace gv
