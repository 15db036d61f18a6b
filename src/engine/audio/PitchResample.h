#pragma once
// Pitch by resampling: a clip played `pitch` times faster sounds that much higher and
// lasts 1 / pitch as long. The mixer has no per-channel rate, so a pitched voice plays a
// resampled copy of the clip; copies are cached per pitch step, which keeps the number of
// copies small and a repeated pitch free.
#include <cstdint>
#include <span>
#include <vector>

namespace engine::PitchResample {

inline constexpr float MinPitch = 0.5f;  // an octave down
inline constexpr float MaxPitch = 2.0f;  // an octave up
// Pitches are played on a grid of fiftieths: a third of a semitone apart, so a jitter of a few
// percent keeps its spread with half a dozen copies of a clip.
inline constexpr int StepsPerUnit = 50;

// The grid step a pitch plays at: clamped to [MinPitch, MaxPitch], NaN as 1; StepsPerUnit is
// unpitched.
int StepOf(float pitch);
inline float PitchOfStep(int step) { return static_cast<float>(step) / StepsPerUnit; }

// Interleaved 16-bit frames of `channels` samples read `pitch` times as fast, by linear
// interpolation: about frames / pitch frames come out. Empty for no frames or channels < 1.
std::vector<int16_t> Resample(std::span<const int16_t> samples, int channels, float pitch);

}  // namespace engine::PitchResample
