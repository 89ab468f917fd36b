// Tweens: values that move from where they are to a goal over time, with an easing curve.
//
//   Tween::Fade(logoGroup, 0, 1.2f).SetLoops(-1, LoopType::Yoyo);          // pulse for ever
//   Tween::MoveAnchoredX(panel, 0, 0.2f).SetUpdate(TimeKind::Real).OnComplete([=] { ... });
//   Tween::Counter(owner, 10, 0, 10, [=](int v) { label->text = std::to_string(v); }).SetDelay(1);
//
// Rules:
// - A tween belongs to a target object and is killed, without its completion callback, in the
//   first frame after that object (or the component it animates) is destroyed.
// - Tweens advance once per frame in the tween system (world.h: after the routines), from
//   the frame after the one they were made in. Game-time tweens (the default) use the scaled
//   frame time and stand still at time scale 0; TimeKind::Real tweens use the real one.
// - The start value is taken when the tween starts (after its delay), so a tween made while
//   another one moves the same value starts from wherever that one left it.
// - Loops: `count` cycles (-1 = endless); Restart jumps back to the start for each cycle,
//   Yoyo plays every other cycle backwards. The default ease is OutQuad (Linear for Counter
//   and Delay).
// - Kill() stops where it is; Kill(KillMode::Complete) and Complete() jump to the end value
//   (the end of the last cycle) and run the completion callbacks.
// - A Tween is a handle: copies refer to the same tween; an empty or finished handle ignores
//   every call. Dropping a handle leaves the tween running.
// Install the system once per world with InstallTweens (engine::InstallUi does it); a world
// without it installs it on its first tween.
#pragma once
#include <functional>
#include <memory>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/ease.h"

namespace engine {

class World;
class CanvasGroup;
class Graphic;
class RectTransform;

enum class TimeKind { Game, Real };        // which clock drives timed work
enum class LoopType { Restart, Yoyo };
enum class KillMode { Stop, Complete };

struct TweenState;

class Tween {
 public:
  Tween() = default;

  bool IsActive() const;                     // made and not yet finished or killed
  Tween& SetEase(Ease ease);
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);            // before the first cycle
  Tween& SetUpdate(TimeKind kind);
  Tween& OnComplete(std::function<void()> fn);
  void Kill(KillMode mode = KillMode::Stop);
  void Complete() { Kill(KillMode::Complete); }

  // ---- tweens of UI properties (bound to the component's object)
  static Tween Fade(CanvasGroup* group, float to, float duration);      // group alpha
  static Tween Fade(Graphic* graphic, float to, float duration);        // colour alpha
  static Tween ColorTo(Graphic* graphic, Color to, float duration);
  static Tween MoveAnchored(RectTransform* rt, Vec2 to, float duration);
  static Tween MoveAnchoredX(RectTransform* rt, float to, float duration);
  static Tween MoveAnchoredY(RectTransform* rt, float to, float duration);
  static Tween Scale(GameObject* obj, Vec3 to, float duration);         // transform.localScale
  static Tween Scale(GameObject* obj, float to, float duration) { return Scale(obj, Vec3{to, to, to}, duration); }
  // ---- tweens of plain values, bound to `owner`
  // Whole numbers from `from` to `to`: onUpdate gets the first value, then each change.
  static Tween Counter(GameObject* owner, int from, int to, float duration, std::function<void(int)> onUpdate);
  static Tween Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate);
  // Runs `fn` after `seconds` (game time unless SetUpdate(TimeKind::Real)).
  static Tween Delay(GameObject* owner, float seconds, std::function<void()> fn);
  // Any value: `start` runs when the tween starts, `apply` gets the eased progress 0..1
  // (past both ends for Back eases).
  static Tween Custom(GameObject* owner, float duration, std::function<void()> start,
                      std::function<void(float)> apply);

  // Every tween of `target` (by the object they are bound to); returns how many there were.
  static int KillAll(GameObject* target, KillMode mode = KillMode::Stop);
  static int CompleteAll(GameObject* target) { return KillAll(target, KillMode::Complete); }
  static int ActiveCount();                  // running tweens of the current world

 private:
  explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
  static Tween Make(GameObject* owner, const char* what, std::shared_ptr<TweenState> s);
  // The UI property tweens: the property `target->*Path...` moves from its value at the start
  // to `to` (defined in tween.cpp, where every use is).
  template <auto... Path, class Target, class V>
  static Tween To(const char* what, Target* target, V to, float duration);
  std::weak_ptr<TweenState> s_;
};

// Adds the tween system to `world` (once; later calls do nothing).
void InstallTweens(World& world);

}  // namespace engine
