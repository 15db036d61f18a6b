#pragma once
// Turns frame time into whole fixed ticks (1/60 s), scaled by the battle speed and
// capped per frame, so the battle advances identically at any frame rate.
#include <cstdint>
#include <functional>

#include "simulation/MulticastEvent.h"

namespace gv {

class FixedTickRunner {
public:
    using TickCallback = std::function<void()>;

    FixedTickRunner(float fixedTickDt = 1.f / 60.f, int32_t maxTicksPerFrame = 4);

    float FixedTickDt() const { return _fixedTickDt; }
    int32_t MaxTicksPerFrame() const { return _maxTicksPerFrame; }
    void SetMaxTicksPerFrame(int32_t value) { _maxTicksPerFrame = value; }
    bool IsPaused() const { return _isPaused; }
    int64_t TotalTicks() const { return _totalTicks; }
    float Accumulator() const { return _accumulator; }
    float InterpolationAlpha() const { return _fixedTickDt > 0.f ? _accumulator / _fixedTickDt : 0.f; }

    // Raised after every tick with the new total.
    MulticastEvent<int64_t> OnFixedTick;

    int32_t Update(float frameDeltaTime, const TickCallback& onTick);
    void StepSingleTick(const TickCallback& onTick);
    void StepTicks(int32_t count, const TickCallback& onTick);
    void SetPaused(bool paused);
    void Reset(int64_t startingTick);

private:
    float _fixedTickDt;
    int32_t _maxTicksPerFrame;
    bool _isPaused = false;
    int64_t _totalTicks = 0;
    float _accumulator = 0.f;
};

}  // namespace gv
