// Fractal noise maps: octaves of two-dimensional Perlin noise summed and normalised to 0 .. 1.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace QOR {

class QorPerlinNoise {
 public:
  float startX = 0, startY = 0, speed = 0;

  // Perlin noise at (x, y) in 0 .. 1 (0.5 at whole-number points).
  static float Perlin(float x, float y);
  // [mapWidth][mapHeight]; every octave has weight 1 (`persistance` has no effect). A map whose
  // values are all equal comes out all 0. Sizes below 1 give an empty map.
  static std::vector<std::vector<float>> NoiseMap(int32_t mapWidth, int32_t mapHeight, int32_t seed, float scale,
                                                  int32_t octaves, float persistance, float lacunarity,
                                                  engine::Vec2 offset);
  // The same values flattened row by row: element y * mapWidth + x holds (x, y).
  static std::vector<float> noiseMap2x2(int32_t mapWidth, int32_t mapHeight, int32_t seed, float scale,
                                        int32_t octaves, float persistance, float lacunarity, engine::Vec2 offset);
};

}  // namespace QOR
