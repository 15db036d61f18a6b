/*
 * Tracks frame time and doles out fixed steps. BeginFrame clamps and scales the real delta and
 * adds it to an accumulator, which NextFixedStep then drains one step at a time. While a step is
 * in progress, the delta and game time getters answer with fixed values.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Float deltas that add up to exactly one step should count as one step.
constexpr double kStepTolerance = 1e-6;

SteadyTimeSource& DefaultSource() {
    static SteadyTimeSource source;
    return source;
}
}  // namespace

double SteadyTimeSource::NowSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::DeltaTime() { return _inFixedStep ? _fixedDelta : static_cast<float>(_delta); }

float Time::GameTime() { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }

void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0.f) || !std::isfinite(scale)) throw std::invalid_argument("time scale must be a finite value >= 0");
    _timeScale = scale;
}

float Time::RealtimeSinceStartup() {
    const double now = Source().NowSeconds();
    // A negative start means unset, so the first reading becomes zero.
    if (_startSeconds < 0.0) _startSeconds = now;
    return static_cast<float>(now - _startSeconds);
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.f) || !std::isfinite(seconds)) throw std::invalid_argument("fixed delta must be > 0");
    _fixedDelta = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.f) || !std::isfinite(seconds)) throw std::invalid_argument("maximum delta must be > 0");
    _maximumDelta = seconds;
}

// Restarts the real-time origin, since readings of two sources can't be compared.
void Time::SetTimeSource(ITimeSource* source) {
    _source = source;
    _startSeconds = Source().NowSeconds();
}

const ITimeSource& Time::Source() { return _source ? *_source : DefaultSource(); }

void Time::BeginFrame(double unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0) unscaledDelta = 0.0;
    // Clamped before scaling, so a 2 s stall counts as a third of a second by default, in unscaled
    // time as well.
    unscaledDelta = std::min(unscaledDelta, static_cast<double>(_maximumDelta));
    ++_frameCount;
    _unscaledDelta = unscaledDelta;
    _delta = unscaledDelta * _timeScale;
    _unscaledTime += _unscaledDelta;
    _time += _delta;
    _accumulator += _delta;
}

// With a 0.02 step and 0.05 accumulated, it returns true twice and leaves 0.01 for the next frame.
bool Time::NextFixedStep() {
    if (_accumulator + kStepTolerance < _fixedDelta) {
        _inFixedStep = false;
        return false;
    }
    // The tolerance can grant a step slightly early, so the remainder is kept from going below
    // zero.
    _accumulator = std::max(0.0, _accumulator - _fixedDelta);
    _fixedTime += _fixedDelta;
    _inFixedStep = true;
    return true;
}

void Time::ResetForTests() {
    _unscaledDelta = _delta = _unscaledTime = _time = _fixedTime = _accumulator = 0.0;
    _timeScale = 1.f;
    _fixedDelta = 0.02f;
    _maximumDelta = 1.f / 3.f;
    _frameCount = 0;
    _inFixedStep = false;
    _source = nullptr;
    _startSeconds = Source().NowSeconds();
}

}  // namespace engine
