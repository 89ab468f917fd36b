// The world: the scene's roots, the clock, input and the frame loop.
//
// One frame (`Step(dt)`), in this order:
//   1. clocks advance (real time by dt, game time by dt x time scale), frame count + 1
//   2. Start for components enabled since the last frame
//   3. Update of every active, enabled component (in the order they were added)
//   4. routines resume, in start order (see routine.h)
//   5. frame systems (tweens and the like), then LateUpdate
//   6. delayed destroys that are due, then every destroy of this frame
//   7. the input's per-frame flags are cleared
// Then a backend asks for the draw list (`BuildDrawList`). Tests drive the clock by hand.
// Exactly one world is current at a time (the last one made); `Time`, `Screen` and
// `GameObject::Create` go to it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  static World& Current();
  static bool HasCurrent();

  // ---- frame loop
  void Step(float realDeltaSeconds);
  Input& input() { return input_; }

  // ---- clock
  float timeScale = 1;               // game time runs at this rate; 0 pauses it
  int targetFrameRate = -1;          // frame-rate cap for the run loop; -1 = none
  bool runInBackground = true;       // false: the run loop pauses while the window is away
  double time() const { return time_; }             // game time since start
  double realtime() const { return realtime_; }     // real time since start
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  int64_t frameCount() const { return frameCount_; }
  bool InFrame() const { return inFrame_; }

  // ---- screen (window size in pixels)
  int screenWidth = 1080, screenHeight = 1920;

  // ---- scene
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  GameObject* FindRoot(const std::string& name) const;
  GameObject* Find(const std::string& name) const;   // any object by name, depth first
  template <typename T> T* FindObjectOfType(bool includeInactive = false) const;

  // ---- drawing: passes run in the order added, each appending to the list
  using DrawPass = std::function<void(DrawList&)>;
  void AddDrawPass(DrawPass pass) { drawPasses_.push_back(std::move(pass)); }
  void BuildDrawList(DrawList& out);

  // ---- frame systems: called once per frame after the routines (tweens etc.)
  void AddFrameSystem(std::function<void()> system) { systems_.push_back(std::move(system)); }

  // ---- internals used by GameObject, Component and the awaitables
  int NextInstanceId() { return ++lastInstanceId_; }
  void AddRoot(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueDestroy(GameObject* obj, float delay);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutinesOf(Component* owner);
  size_t RoutineCount() const { return routines_.size(); }

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  bool Ready(const RoutineState& s) const;
  void RunStarts();
  void ProcessDestroys();
  void Compact();

  Input input_;
  double time_ = 0, realtime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  int64_t frameCount_ = 0;
  bool inFrame_ = false;
  int lastInstanceId_ = 0;
  uint64_t routineOrder_ = 0;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;        // in the order added; null = removed
  std::vector<Component*> pendingStart_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  struct DelayedDestroy {
    Weak<GameObject> target;
    double due;
  };
  std::vector<DelayedDestroy> delayed_;
  std::vector<Weak<GameObject>> destroyQueue_;
  std::vector<DrawPass> drawPasses_;
  std::vector<std::function<void()>> systems_;
  bool compactNeeded_ = false;
  World* previous_ = nullptr;
};

// Clock access for game code, like a phone engine's static Time.
struct Time {
  static float time() { return static_cast<float>(World::Current().time()); }
  static float realtimeSinceStartup() { return static_cast<float>(World::Current().realtime()); }
  static float deltaTime() { return World::Current().deltaTime(); }
  static float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
  static float timeScale() { return World::Current().timeScale; }
  static void SetTimeScale(float s) { World::Current().timeScale = s; }
  static int64_t frameCount() { return World::Current().frameCount(); }
};

struct Screen {
  static int width() { return World::Current().screenWidth; }
  static int height() { return World::Current().screenHeight; }
};

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& r : roots_)
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace engine
