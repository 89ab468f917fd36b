// Animation states for UI objects: named, small keyframe tracks on the object's CanvasGroup
// alpha, its scale and its anchored position, played by name.
//
// Prefab form (the "states" property of a UiAnimator):
//   "states": {
//     "Open": {"duration": 0.25, "ease": "OutQuad", "loop": false,
//              "alpha": [[0, 0], [1, 1]],                 // [time, alpha]
//              "scale": [[0, 0.9], [1, 1]],               // [time, s] or [time, sx, sy]
//              "position": [[0, 0, -80], [1, 0, 0]]},     // [time, dx, dy]
//     "Close": "UITransparentClose"                       // a built-in state by name
//   }
// Key times are fractions of the duration (0..1), ascending. Between keys values are
// interpolated linearly, after the state's ease is applied to the time. Scale multiplies, and
// position adds to, the rest pose: the object's scale and anchored position when it first
// plays. A track a state does not name is left alone. Alpha needs a CanvasGroup on the
// object; one is added when missing.
//
// Built-in states, usable by name without defining them: "UITransparentOpen" and
// "UITransparentClose" (pop-ups: fade with a slight scale), "Success" (drops in from above
// with a bounce), "Fail" (fades in and shakes sideways), "Canvas_Coin_ComeIn" (slides down
// into place with a small overshoot).
//
// The animator runs in real time by default (UI animates while the game is paused); set
// "updateMode": "Game" for game time. A state that does not loop stays on its last key.
#pragma once
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class RectTransform;

// One value track: keys of (time 0..1, value x, value y).
struct AnimTrack {
  struct Key {
    float t;
    Vec2 v;
  };
  std::vector<Key> keys;
  bool empty() const { return keys.empty(); }
  Vec2 Sample(float t) const;
};

struct AnimState {
  std::string name;
  float duration = 0.25f;     // seconds
  bool loop = false;
  Ease ease = Ease::Linear;
  AnimTrack alpha, scale, position;
};

// The "states" property: states by name, in file order.
struct AnimStates {
  std::vector<AnimState> list;
  const AnimState* Find(const std::string& name) const;
};
bool ReadValue(const Json& v, AnimStates& out, std::string& why);

// A built-in state by name, or null.
const AnimState* FindPresetState(const std::string& name);

class UiAnimator : public Component {
 public:
  AnimStates states;
  TimeKind updateMode = TimeKind::Real;

  // Starts `name` at `normalizedTime` (0..1 of its length) and shows that pose at once.
  // An unknown name is logged and changes nothing.
  void Play(const std::string& name, float normalizedTime = 0);
  // Blends from the pose now into `name` over `duration` seconds while `name` plays.
  void CrossFade(const std::string& name, float duration);
  void Stop();                                    // stays in the current pose
  bool IsPlaying() const;                         // a state that has not reached its end
  const std::string& CurrentState() const { return current_.name; }
  float StateTime() const { return time_; }       // seconds into the current state
  float NormalizedTime() const;                   // 0..1 (loops count on: 1.5 = halfway in the second)
  void SetRestPose();                             // takes the present scale and position as rest

  void SetUpdateMode(const std::string& name);    // "Real" or "Game"
  void Update() override;
  static void Describe(TypeInfo<UiAnimator>& t);

 private:
  struct Pose {
    float alpha = 1;
    Vec2 scale{1, 1}, offset;
  };
  const AnimState* Lookup(const std::string& name) const;
  Pose Sample() const;
  void Apply(const Pose& pose, bool alpha, bool scale, bool position);
  Pose Current() const;

  AnimState current_;
  bool playing_ = false, hasState_ = false;
  float time_ = 0;
  int64_t playFrame_ = -1;
  bool restTaken_ = false;
  Vec3 restScale_{1, 1, 1};
  Vec2 restPosition_;
  // Cross-fade
  Pose fadeFrom_;
  float fadeDuration_ = 0, fadeTime_ = 0;
};

}  // namespace engine
