/*
 * Finds the lattice cell around a point, hashes its four corners through a fixed table, and blends
 * the corners' gradient values with eased weights. The table is constant once built, so equal
 * inputs give equal results.
 */
#include "engine/core/Perlin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// Fixed permutation built once from a small LCG, doubled to skip index wrapping.
const std::array<int, 512>& Permutation() {
    // Swapping each slot with one at or below it keeps every value 0 to 255 present exactly once.
    // Changing a constant here changes all the noise.
    static const std::array<int, 512> table = [] {
        std::array<int, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = i;
        uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // The shift drops the low bits, which repeat soonest in a generator that wraps at a
            // power of two.
            const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
            std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
        }
        std::array<int, 512> doubled{};
        for (int i = 0; i < 512; ++i) doubled[static_cast<size_t>(i)] = p[static_cast<size_t>(i & 255)];
        return doubled;
    }();
    return table;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Wrap the lattice to 256 cells; far coordinates keep working.
    const int xi = static_cast<int>(std::fmod(fx, 256.f) + 256.f) & 255;
    // fmod keeps the sign, so 256 is added before masking: -1 becomes 255, and 256 becomes 0.
    const int yi = static_cast<int>(std::fmod(fy, 256.f) + 256.f) & 255;
    const float dx = x - fx;
    const float dy = y - fy;
    const auto& p = Permutation();
    const int aa = p[static_cast<size_t>(p[static_cast<size_t>(xi)] + yi)];
    const int ab = p[static_cast<size_t>(p[static_cast<size_t>(xi)] + yi + 1)];
    const int ba = p[static_cast<size_t>(p[static_cast<size_t>(xi + 1)] + yi)];
    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    const int bb = p[static_cast<size_t>(p[static_cast<size_t>(xi + 1)] + yi + 1)];
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float n = Lerp(Lerp(Grad(aa, dx, dy), Grad(ba, dx - 1.f, dy), u),
                         Lerp(Grad(ab, dx, dy - 1.f), Grad(bb, dx - 1.f, dy - 1.f), u), v);
    // Moves the signed sum to the 0 to 1 range; a sum of 0 gives 0.5.
    return std::clamp((n + 1.f) * 0.5f, 0.f, 1.f);
}

}  // namespace engine
