#include "engine/audio/PitchResample.h"

#include <algorithm>
#include <cmath>

namespace engine::PitchResample {

int StepOf(float pitch) {
    if (std::isnan(pitch)) return StepsPerUnit;
    const float clamped = std::clamp(pitch, MinPitch, MaxPitch);
    return static_cast<int>(std::nearbyint(clamped * StepsPerUnit));
}

std::vector<int16_t> Resample(std::span<const int16_t> samples, int channels, float pitch) {
    if (channels < 1) return {};
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames == 0) return {};
    const double rate = PitchOfStep(StepOf(pitch));
    const auto outFrames = static_cast<size_t>(std::max(1.0, std::floor(static_cast<double>(frames) / rate)));
    std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
    const size_t last = frames - 1;
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * rate;
        const size_t a = std::min(static_cast<size_t>(at), last);
        const size_t b = std::min(a + 1, last);
        const double t = at - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            const double sa = samples[a * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const double sb = samples[b * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::nearbyint(sa + (sb - sa) * t));
        }
    }
    return out;
}

}  // namespace engine::PitchResample
