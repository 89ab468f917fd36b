/*
 * Makes repeatable noise maps from a seed. Perlin blends the gradients of a cell's four corners,
 * picked through a fixed permutation table. NoiseMap sums it over several octaves, each shifted by
 * its own random offset, and then stretches the sums to 0 .. 1 in a second pass, since the
 * extremes are known only after the whole map is filled. noiseMap2x2 reorders that result into one
 * flat array.
 */
#include "maze/qor_perlin_noise.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/random.h"

namespace QOR {
namespace {

// The reference permutation of improved Perlin noise, repeated once.
const std::array<uint8_t, 512>& Permutation() {
  // Built once, on first use. The second half repeats the first (entry 300 equals entry 44), so a
  // hash plus a coordinate can index it without wrapping.
  static const std::array<uint8_t, 512> table = [] {
    static constexpr uint8_t p[256] = {
        151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,
        142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252,
        219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,
        175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230,
        220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209,
        76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
        3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,
        227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
        221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178,
        185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,
        145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,
        45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
        215, 61,  156, 180};
    std::array<uint8_t, 512> t{};
    for (int i = 0; i < 512; ++i) t[i] = p[i & 255];
    return t;
  }();
  return table;
}

// The curve has zero slope at 0 and 1, so neighbouring cells join without a visible crease. It
// gives 0.5 at 0.5 and about 0.104 at 0.25.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The low three bits choose one of eight directions, and the result is its dot product with (x,
// y). Hash 10 has low bits 2 and gives x - y.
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

float QorPerlinNoise::Perlin(float x, float y) {
  const auto& p = Permutation();
  const float fx = std::floor(x), fy = std::floor(y);
  // Masking also wraps negative cells: x = -0.25 has floor -1, which becomes cell 255, with xf =
  // 0.75. The pattern repeats every 256 units.
  const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255), yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
  const float xf = x - fx, yf = y - fy;
  const float u = Fade(xf), v = Fade(yf);
  // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
  const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  const float n = Lerp(Lerp(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u),
                       Lerp(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u), v);
  // The gradients above keep n within -1 .. 1.
  const float value = (n + 1) * 0.5f;
  return value < 0 ? 0 : (value > 1 ? 1 : value);
}

std::vector<std::vector<float>> QorPerlinNoise::NoiseMap(int32_t mapWidth, int32_t mapHeight, int32_t seed, float scale,
                                                         int32_t octaves, float /*persistance*/, float lacunarity,
                                                         engine::Vec2 offset) {
  if (mapWidth < 1 || mapHeight < 1) return {};
  // Coordinates are divided by scale below, so zero is replaced by a tiny value.
  if (scale == 0) scale = 0.0001f;
  engine::Rng prng(seed);
  std::vector<engine::Vec2> octaveOffsets;
  // The x offset is drawn before the y offset, octave by octave. Changing that order would change
  // the map a seed gives. With octaves at 0 or less the list stays empty and the map comes out all
  // 0.
  for (int32_t k = 0; k < octaves; ++k) {
    const float ox = static_cast<float>(prng.Next(-100000, 100000)) + offset.x;
    const float oy = static_cast<float>(prng.Next(-100000, 100000)) + offset.y;
    octaveOffsets.push_back({ox, oy});
  }
  std::vector<std::vector<float>> map(mapWidth, std::vector<float>(mapHeight, 0));
  float largest = std::numeric_limits<float>::lowest(), smallest = std::numeric_limits<float>::max();
  for (int32_t y = 0; y < mapHeight; ++y) {
    for (int32_t x = 0; x < mapWidth; ++x) {
      float frequency = 1, sum = 0;
      for (const engine::Vec2 o : octaveOffsets) {
        // Perlin's 0 .. 1 is brought back to -1 .. 1, so 0.75 adds 0.5 and octaves can cancel as
        // well as add.
        sum += 2 * Perlin(static_cast<float>(x) / scale * frequency + o.x, static_cast<float>(y) / scale * frequency + o.y) - 1;
        // With a lacunarity of 2 the octaves sample at 1, 2 and 4 times the base frequency, each
        // adding finer detail.
        frequency *= lacunarity;
      }
      if (sum > largest) largest = sum;
      else if (sum < smallest) smallest = sum;
      map[x][y] = sum;
    }
  }
  const float range = largest - smallest;
  for (auto& column : map)
    for (float& v : column) {
      // One cell, or all values equal, leaves no range to spread over.
      if (!(range > 0) || !std::isfinite(range)) {
        v = 0;
        continue;
      }
      // With sums from -1.5 to 2.5 the range is 4, and a sum of 0.5 becomes 2 / 4 = 0.5.
      const float t = (v - smallest) / range;
      v = t < 0 ? 0 : (t > 1 ? 1 : t);
    }
  return map;
}

std::vector<float> QorPerlinNoise::noiseMap2x2(int32_t mapWidth, int32_t mapHeight, int32_t seed, float scale,
                                               int32_t octaves, float persistance, float lacunarity, engine::Vec2 offset) {
  const auto map = NoiseMap(mapWidth, mapHeight, seed, scale, octaves, persistance, lacunarity, offset);
  std::vector<float> flat;
  if (map.empty()) return flat;
  // Widening before the product keeps large maps from overflowing 32 bits.
  flat.resize(static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight));
  // The map is indexed [x][y] but the flat array goes row by row: at width 4, cell (1, 2) lands at
  // 2 * 4 + 1 = 9.
  for (int32_t y = 0; y < mapHeight; ++y)
    for (int32_t x = 0; x < mapWidth; ++x) flat[static_cast<size_t>(y) * mapWidth + x] = map[x][y];
  return flat;
}

}  // namespace QOR
