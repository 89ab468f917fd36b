/*
 * Converts colours to and from hex text and steps values smoothly towards a target. Formatting
 * clamps and rounds each channel to a byte, while parsing checks every digit before it writes the
 * result. The spring keeps no state of its own: the caller passes the same velocity back at each
 * step.
 */
#include "engine/math.h"

#include <cstdio>

namespace engine {
namespace {
// Clamps first, so the result is 0 to 255 and fits two hex digits: 0.5 gives 127.5, rounded to
// 128.
int To255(float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); }
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string Color::ToHexRgb() const {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", To255(r), To255(g), To255(b));
  return buf;
}

std::string Color::ToHexRgba() const {
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", To255(r), To255(g), To255(b), To255(a));
  return buf;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays below 1 for positive x, which keeps large steps stable. From 0
  // to 10 at rest with smoothTime 0.5 and dt 0.25, x is 1, decay about 0.368 and the output about
  // 2.63.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {  // passed the target: stop there
    output = target;
    velocity = 0;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

bool Color::TryParseHex(const std::string& text, Color& out) {
  if (text.empty() || text[0] != '#') return false;
  const std::string hex = text.substr(1);
  int v[8];
  for (size_t i = 0; i < hex.size(); ++i) {
    // The length test comes first, so a ninth digit is refused before it could be written past v.
    if (i >= 8 || (v[i] = HexDigit(hex[i])) < 0) return false;
  }
  if (hex.size() == 3) {
    // Times 17 doubles the digit: A is 10, giving 170, which is AA.
    out = Rgb255(v[0] * 17, v[1] * 17, v[2] * 17);
    return true;
  }
  if (hex.size() != 6 && hex.size() != 8) return false;
  const int a = hex.size() == 8 ? v[6] * 16 + v[7] : 255;
  out = Rgb255(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5], a);
  return true;
}

}  // namespace engine
