#pragma once
// Smooth 2D gradient noise in [0, 1]; 0.5 on integer lattice points.
namespace engine {

float PerlinNoise(float x, float y);

}  // namespace engine
