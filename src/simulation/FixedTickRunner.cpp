/*
 * Collects scaled frame time in an accumulator and spends it in fixed ticks. Each tick raises the
 * total, runs the callback, then raises OnFixedTick. Pausing empties the accumulator, so resuming
 * brings no burst.
 */
#include "simulation/FixedTickRunner.h"

#include <algorithm>

#include "core/GameConfig.h"

namespace gv {

namespace {
constexpr float kMaxFrameSeconds = 0.25f;
constexpr float kSlowDebugSpeed = 0.05f;
}  // namespace

FixedTickRunner::FixedTickRunner(float fixedTickDt, int32_t maxTicksPerFrame)
    : _fixedTickDt(fixedTickDt > 0.f ? fixedTickDt : 1.f / 60.f),
      _maxTicksPerFrame(maxTicksPerFrame > 0 ? maxTicksPerFrame : 4) {}

int32_t FixedTickRunner::Update(float frameDeltaTime, const TickCallback& onTick) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(frameDeltaTime > 0.f) || _isPaused) return 0;
    const float speed = GameConfig::DebugFlags::SlowFrameSpeed
                            ? kSlowDebugSpeed
                            : static_cast<float>(GameConfig::BattleSpeedMultiplier());
    _accumulator += std::min(frameDeltaTime, kMaxFrameSeconds) * speed;
    const int32_t cap = GameConfig::BattleSpeedMultiplier() > 1 ? _maxTicksPerFrame * 2 : _maxTicksPerFrame;

    int32_t ran = 0;
    while (ran < cap && _accumulator >= _fixedTickDt) {
        _accumulator -= _fixedTickDt;
        _totalTicks += 1;
        if (onTick) onTick();
        OnFixedTick.Raise(_totalTicks);
        ++ran;
        // The callback or a listener may pause the runner; the remaining ticks of this frame are
        // then dropped.
        if (_isPaused) {
            _accumulator = 0.f;
            break;
        }
    }
    // A frame that fell too far behind drops the surplus instead of bursting later.
    if (_accumulator > _fixedTickDt * static_cast<float>(cap)) _accumulator = _fixedTickDt;
    return ran;
}

// Runs even while paused and leaves the accumulator alone.
void FixedTickRunner::StepSingleTick(const TickCallback& onTick) {
    _totalTicks += 1;
    if (onTick) onTick();
    OnFixedTick.Raise(_totalTicks);
}

void FixedTickRunner::StepTicks(int32_t count, const TickCallback& onTick) {
    for (int32_t i = 0; i < count; ++i) {
        if (_isPaused) return;
        StepSingleTick(onTick);
    }
}

void FixedTickRunner::SetPaused(bool paused) {
    _isPaused = paused;
    if (paused) _accumulator = 0.f;
}

void FixedTickRunner::Reset(int64_t startingTick) {
    _totalTicks = startingTick;
    _accumulator = 0.f;
    _isPaused = false;
}

}  // namespace gv
