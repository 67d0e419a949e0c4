#pragma once
// Smooth gradient noise for procedural wobble (weapon sway, camera bob, flicker).

namespace engine {

// 2D Perlin noise in [0, 1], centred on 0.5. Continuous, repeats every 256 units on each axis,
// reads 0.5 on whole-number coordinates, and the same inputs give the same value on every platform.
// Non-finite inputs give 0.5.
float perlinNoise(float x, float y);

}  // namespace engine
