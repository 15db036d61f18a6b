#pragma once
// Frame time. The frame loop feeds each frame's real delta; scaled values follow
// the time scale. Inside FixedUpdate, DeltaTime() is the fixed step.
#include <cstdint>

#include "engine/core/TimeSource.h"

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime() { return static_cast<float>(_unscaledDelta); }
    static float GameTime();  // scaled seconds since start (fixed time inside FixedUpdate)
    static float UnscaledTime() { return static_cast<float>(_unscaledTime); }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale);  // negative or NaN refused
    static int64_t FrameCount() { return _frameCount; }
    static float RealtimeSinceStartup();
    static float FixedDeltaTime() { return _fixedDelta; }
    static void SetFixedDeltaTime(float seconds);  // must be > 0
    static float FixedTime() { return static_cast<float>(_fixedTime); }
    // Longest frame delta counted (a stall or breakpoint does not run a burst of fixed steps).
    static float MaximumDeltaTime() { return _maximumDelta; }
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedTimeStep() { return _inFixedStep; }

    // nullptr restores the steady clock. The source must outlive its use.
    static void SetTimeSource(ITimeSource* source);
    static const ITimeSource& Source();

    // Frame loop side.
    static void BeginFrame(double unscaledDelta);
    // True while another fixed step is due; each true consumes one step until EndFixedSteps.
    static bool NextFixedStep();
    static void EndFixedSteps() { _inFixedStep = false; }

    static void ResetForTests();

private:
    static inline double _unscaledDelta = 0.0;
    static inline double _delta = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _time = 0.0;
    static inline double _fixedTime = 0.0;
    static inline double _accumulator = 0.0;
    static inline float _timeScale = 1.f;
    static inline float _fixedDelta = 0.02f;
    static inline float _maximumDelta = 1.f / 3.f;
    static inline int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
    static inline double _startSeconds = -1.0;  // set on first use
    static inline ITimeSource* _source = nullptr;
};

}  // namespace engine
