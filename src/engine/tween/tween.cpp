/*
 * Runs timed value changes for a world: a factory packs a start and an apply closure into a
 * TweenState, Make files it in the world's TweenSystem, and the system's frame update advances it
 * until it finishes. The system's list holds the states, while handles keep weak pointers, so a
 * handle goes empty once its state is removed. Killing or finishing merely marks a state dead; the
 * sweep at the end of Update takes it out. Callbacks may create or kill tweens at any point, and
 * the loops over the list are written to bear that.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine {

struct TweenState {
  Weak<GameObject> owner;
  Weak<Component> component;       // set for tweens of a component's property
  // Tells a tween that had no component from one whose component has since been destroyed; the
  // weak pointer is null in both cases.
  bool boundToComponent = false;
  float duration = 0, delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  TimeKind time = TimeKind::Game;
  std::function<void()> start;
  std::function<void(float)> apply;
  std::vector<std::function<void()>> onComplete;
  // Counts the delay too, so the time within the cycles is elapsed - delay.
  double elapsed = 0;
  bool started = false, dead = false;
  int64_t madeFrame = 0;

  bool Alive() const { return owner.get() && (!boundToComponent || component.get()); }
};

namespace {

class TweenSystem {
 public:
  std::vector<std::shared_ptr<TweenState>> tweens;  // in creation order
  void Update(World& world);
};

// The map holds weak pointers, so the closure handed to the world in InstallTweens is what keeps a
// system alive. A world without a live entry counts as having no system.
std::map<const World*, std::weak_ptr<TweenSystem>>& Systems() {
  static std::map<const World*, std::weak_ptr<TweenSystem>> systems;
  return systems;
}

std::shared_ptr<TweenSystem> SystemOf(const World& world) {
  auto it = Systems().find(&world);
  return it == Systems().end() ? nullptr : it->second.lock();
}

// Under Yoyo the odd cycles run backwards, counting from 0: a fraction of 0.25 in cycle 1 is
// evaluated as 0.75.
void ApplyCycle(TweenState& s, int cycle, float frac) {
  const bool backwards = s.loopType == LoopType::Yoyo && cycle % 2 == 1;
  if (s.apply) s.apply(Evaluate(s.ease, backwards ? 1 - frac : frac));
}

// Runs the start closure once, ahead of the first apply, because property tweens read their
// starting value there.
void Begin(TweenState& s) {
  if (s.started) return;
  s.started = true;
  if (s.start) s.start();
}

void Finish(TweenState& s) {
  if (s.dead) return;
  // Marked before any closure runs, so a callback that kills or completes this same tween finds it
  // dead and returns instead of recursing.
  s.dead = true;
  if (!s.Alive()) return;
  // A tween completed during its delay has not started yet, and its apply needs the starting
  // value.
  Begin(s);
  // The last cycle decides the final value. With 2 Yoyo loops it is cycle 1, which runs backwards
  // and so ends on the start value; with 3 it is cycle 2 and ends on the goal.
  int last = s.loops > 0 ? s.loops - 1 : 0;
  // For a duration of 0.5, a delay of 1 and 2.2 seconds elapsed, 1.2 / 0.5 = 2.4 gives cycle 2.
  if (s.loops < 0 && s.duration > 0)  // endless: the end of the cycle under way
    last = static_cast<int>(std::floor(std::max(0.0, s.elapsed - s.delay) / s.duration));
  ApplyCycle(s, last, 1);
  // Iterates a copy, since a callback may add another one through a handle to this tween and make
  // the vector reallocate.
  auto callbacks = s.onComplete;
  for (auto& fn : callbacks)
    if (fn) fn();
}

void Advance(TweenState& s, float dt) {
  s.elapsed += dt;
  if (s.elapsed < s.delay) return;
  Begin(s);
  const double t = s.elapsed - s.delay;
  const int loops = s.loops == 0 ? 1 : s.loops;
  // A duration of zero finishes here even for an endless tween, which also keeps the divisions
  // below from dividing by zero. Finish then applies the exact end rather than an overshot time.
  if (s.duration <= 0 || (loops > 0 && t >= static_cast<double>(s.duration) * loops)) {
    Finish(s);
    return;
  }
  // With t = 1.3 and a duration of 0.5 this is cycle 2, at fraction (1.3 - 1.0) / 0.5 = 0.6.
  const int cycle = static_cast<int>(std::floor(t / s.duration));
  ApplyCycle(s, cycle, static_cast<float>((t - cycle * static_cast<double>(s.duration)) / s.duration));
}

void TweenSystem::Update(World& world) {
  const int64_t frame = world.frameCount();
  // Goes by index and rereads the size because a callback may append; the shared pointer copy
  // keeps the current state valid if the vector moves.
  for (size_t i = 0; i < tweens.size(); ++i) {
    std::shared_ptr<TweenState> s = tweens[i];  // callbacks may add tweens
    if (s->dead) continue;
    if (!s->Alive()) {
      s->dead = true;
      continue;
    }
    // Also holds back tweens that callbacks append during this pass, until the next frame.
    if (s->madeFrame >= frame) continue;
    Advance(*s, s->time == TimeKind::Game ? world.deltaTime() : world.unscaledDeltaTime());
  }
  // Removal waits until the loop is over, so indexes stay valid while callbacks run.
  tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const auto& s) { return s->dead; }), tweens.end());
}

// A state bound to a component (and its object).
std::shared_ptr<TweenState> For(Component* c, float duration) {
  auto s = std::make_shared<TweenState>();
  s->duration = duration;
  if (c) {
    s->component = c;
    s->boundToComponent = true;
  }
  return s;
}

}  // namespace

void InstallTweens(World& world) {
  if (SystemOf(world)) return;
  // Drops the entries of systems that are gone, so the map does not grow as worlds come and go.
  for (auto it = Systems().begin(); it != Systems().end();)
    it = it->second.expired() ? Systems().erase(it) : std::next(it);
  auto system = std::make_shared<TweenSystem>();
  Systems()[&world] = system;
  World* w = &world;
  world.AddFrameSystem([system, w] { system->Update(*w); });
}

// On failure the state is discarded and the caller gets an empty handle, on which chained setters
// do nothing.
Tween Tween::Make(GameObject* owner, const char* what, std::shared_ptr<TweenState> s) {
  if (!owner) {
    Log::Warningf("Tween::", what, ": no target");
    return {};
  }
  if (!World::HasCurrent()) {
    Log::Warningf("Tween::", what, ": no world");
    return {};
  }
  World& world = World::Current();
  std::shared_ptr<TweenSystem> system = SystemOf(world);
  if (!system) {
    InstallTweens(world);
    system = SystemOf(world);
  }
  s->owner = owner;
  s->madeFrame = world.frameCount();
  system->tweens.push_back(s);
  return Tween(std::move(s));
}

bool Tween::IsActive() const {
  auto s = s_.lock();
  return s && !s->dead && s->Alive();
}

Tween& Tween::SetEase(Ease ease) {
  if (auto s = s_.lock()) s->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto s = s_.lock()) {
    // Zero is played as one cycle, and a negative count is endless.
    s->loops = count;
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto s = s_.lock()) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetUpdate(TimeKind kind) {
  if (auto s = s_.lock()) s->time = kind;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto s = s_.lock()) s->onComplete.push_back(std::move(fn));
  return *this;
}

void Tween::Kill(KillMode mode) {
  auto s = s_.lock();
  if (!s || s->dead) return;
  if (mode == KillMode::Complete) Finish(*s);
  else s->dead = true;
}

int Tween::KillAll(GameObject* target, KillMode mode) {
  if (!target || !World::HasCurrent()) return 0;
  auto system = SystemOf(World::Current());
  if (!system) return 0;
  int n = 0;
  // A completion callback may append to this list, hence the index and the copied pointer. Dead
  // states are skipped and not counted.
  for (size_t i = 0; i < system->tweens.size(); ++i) {
    std::shared_ptr<TweenState> s = system->tweens[i];
    if (s->dead || s->owner.get() != target) continue;
    ++n;
    if (mode == KillMode::Complete) Finish(*s);
    else s->dead = true;
  }
  return n;
}

int Tween::ActiveCount() {
  if (!World::HasCurrent()) return 0;
  auto system = SystemOf(World::Current());
  if (!system) return 0;
  int n = 0;
  // Tweens still waiting out their delay count as well; dead ones not yet swept do not.
  for (const auto& s : system->tweens) n += !s->dead && s->Alive();
  return n;
}

// ---- factories

namespace {
// The value a chain of member pointers reaches from `obj`: <&Graphic::color, &Color::a> is
// graphic.color.a.
template <auto First, auto... Rest, class T>
auto& Reach(T& obj) {
  // Follows one member and recurses on the rest, returning a reference so that the caller can
  // write through it.
  if constexpr (sizeof...(Rest) == 0) return obj.*First;
  else return Reach<Rest...>(obj.*First);
}

// Overloads chosen by the property's type. The vector form does not clamp p, so Back curves carry
// it past either end.
float Between(float from, float to, float p) { return Lerp(from, to, p); }
Color Between(Color from, Color to, float p) { return Color::Lerp(from, to, p); }
template <class V>  // vectors
V Between(const V& from, const V& to, float p) { return from + (to - from) * p; }

// A component's property tween is bound to the component and its object; an object's (the
// scale) to the object alone.
Component* BoundComponent(Component* c) { return c; }
Component* BoundComponent(GameObject*) { return nullptr; }
// A null component becomes a null owner, which Make reports with a warning.
GameObject* OwnerOf(Component* c) { return c ? c->gameObject() : nullptr; }
GameObject* OwnerOf(GameObject* obj) { return obj; }
}  // namespace

template <auto... Path, class Target, class V>
Tween Tween::To(const char* what, Target* target, V to, float duration) {
  static_assert(std::is_same_v<std::decay_t<decltype(Reach<Path...>(*target))>, V>, "the goal has the property's type");
  auto s = For(BoundComponent(target), duration);
  // Shared by the two closures: start stores the value here when the delay is over, and apply
  // reads it on later frames.
  auto from = std::make_shared<V>();
  s->start = [target, from] { *from = Reach<Path...>(*target); };
  // Holds a raw target pointer, so it depends on Update and Finish testing Alive() before they run
  // the closures.
  s->apply = [target, from, to](float p) { Reach<Path...>(*target) = Between(*from, to, p); };
  return Make(OwnerOf(target), what, std::move(s));
}

Tween Tween::Custom(GameObject* owner, float duration, std::function<void()> start,
                    std::function<void(float)> apply) {
  auto s = For(nullptr, duration);
  s->start = std::move(start);
  s->apply = std::move(apply);
  return Make(owner, "Custom", std::move(s));
}

Tween Tween::Fade(CanvasGroup* group, float to, float duration) { return To<&CanvasGroup::alpha>("Fade", group, to, duration); }
Tween Tween::Fade(Graphic* graphic, float to, float duration) {
  return To<&Graphic::color, &Color::a>("Fade", graphic, to, duration);
}
Tween Tween::ColorTo(Graphic* graphic, Color to, float duration) { return To<&Graphic::color>("ColorTo", graphic, to, duration); }
Tween Tween::MoveAnchored(RectTransform* rt, Vec2 to, float duration) {
  return To<&RectTransform::anchoredPosition>("MoveAnchored", rt, to, duration);
}
Tween Tween::MoveAnchoredX(RectTransform* rt, float to, float duration) {
  return To<&RectTransform::anchoredPosition, &Vec2::x>("MoveAnchoredX", rt, to, duration);
}
Tween Tween::MoveAnchoredY(RectTransform* rt, float to, float duration) {
  return To<&RectTransform::anchoredPosition, &Vec2::y>("MoveAnchoredY", rt, to, duration);
}
Tween Tween::Scale(GameObject* obj, Vec3 to, float duration) {
  return To<&GameObject::transform, &Transform::localScale>("Scale", obj, to, duration);
}

Tween Tween::Counter(GameObject* owner, int from, int to, float duration, std::function<void(int)> onUpdate) {
  auto s = For(nullptr, duration);
  s->ease = Ease::Linear;
  // `shown` lets the first value through even when it equals the initial `last` of 0. From 0 to 3,
  // p = 0.5 gives 1.5, rounded to 2; later frames that still round to 2 report nothing.
  s->apply = [from, to, onUpdate, shown = false, last = 0](float p) mutable {
    const int v = static_cast<int>(std::lround(from + (to - from) * static_cast<double>(p)));
    if (shown && v == last) return;
    shown = true;
    last = v;
    if (onUpdate) onUpdate(v);
  };
  return Make(owner, "Counter", std::move(s));
}

Tween Tween::Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto s = For(nullptr, duration);
  s->apply = [from, to, onUpdate](float p) {
    if (onUpdate) onUpdate(Lerp(from, to, p));
  };
  return Make(owner, "Value", std::move(s));
}

Tween Tween::Delay(GameObject* owner, float seconds, std::function<void()> fn) {
  // The wait is the tween's duration, with nothing to apply, so SetDelay would add to it.
  auto s = For(nullptr, seconds);
  s->ease = Ease::Linear;
  s->onComplete.push_back(std::move(fn));
  return Make(owner, "Delay", std::move(s));
}

}  // namespace engine
