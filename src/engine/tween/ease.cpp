/*
 * Maps a clamped time fraction to progress along a chosen curve, and finds a curve by its name.
 * Evaluate clamps before it picks a formula, so the formulas, OutBounce included, rely on an input
 * within 0..1. A new curve needs both a case in that switch and a row in the name table.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBack = 1.70158f;

// Four arcs of one parabola, shifted sideways by the subtraction and raised by the constant so
// that neighbours meet at 1. At t = 2 / 2.75 the second arc works on 0.5 / 2.75 and gives 0.25 +
// 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: { const float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
    case Ease::InOutBack: {
      const float s = kBack * 1.525f;
      if (t < 0.5f) { const float u = 2 * t; return u * u * ((s + 1) * u - s) / 2; }
      // Here u starts at -1, which gives 0.5, the value the first half ended on.
      const float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::OutBounce: return OutBounce(t);
  }
  return t;
}

bool EaseFromName(const std::string& name, Ease& out) {
  static const struct { const char* name; Ease ease; } kNames[] = {
      {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},     {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine}, {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack}, {"OutBounce", Ease::OutBounce},
  };
  // The match is exact, case included; an unknown name leaves `out` untouched.
  for (const auto& n : kNames)
    if (name == n.name) return out = n.ease, true;
  return false;
}

}  // namespace engine
