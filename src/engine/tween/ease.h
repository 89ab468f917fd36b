// Easing functions: map the elapsed fraction t (0..1) of a tween to its progress.
// Back eases overshoot (progress goes a little past 0 or 1); the others stay in 0..1.
#pragma once
#include <string>

namespace engine {

enum class Ease {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine, InBack, OutBack, InOutBack, OutBounce,
};

float Evaluate(Ease ease, float t);                     // t is clamped to 0..1
bool EaseFromName(const std::string& name, Ease& out);  // "OutQuad"; false when unknown

}  // namespace engine
