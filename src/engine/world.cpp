/*
 * Owns the root objects and drives components, coroutines and destruction frame by frame.
 * Components enter the update and pending-start lists through RegisterComponent, and Step walks
 * these lists by index while game code may add or remove entries. Removal therefore leaves null
 * holes, which are squeezed out once the passes are over. Destroys are likewise queued and carried
 * out at the end of the step, whereas a new routine runs its first stretch at once inside
 * StartRoutine.
 */
#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
  // Tear the scene down as a destroy would, so that OnDisable/OnDestroy run while the
  // world is still current.
  World* keep = g_current;
  g_current = this;
  while (!roots_.empty()) roots_.back()->DestroyNow();
  routines_.clear();
  g_current = (keep == this) ? previous_ : keep;
}

World& World::Current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: no World exists\n");
    std::abort();
  }
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

void World::AddRoot(std::unique_ptr<GameObject> obj) { roots_.push_back(std::move(obj)); }

std::unique_ptr<GameObject> World::TakeRoot(GameObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [obj](const auto& p) { return p.get() == obj; });
  if (it == roots_.end()) return nullptr;
  // Ownership moves out before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

GameObject* World::FindRoot(const std::string& name) const {
  for (const auto& r : roots_)
    if (r->name == name) return r.get();
  return nullptr;
}

GameObject* World::Find(const std::string& name) const {
  for (const auto& r : roots_) {
    if (r->name == name) return r.get();
    if (GameObject* g = r->FindChild(name)) return g;
  }
  return nullptr;
}

// A component joins the update list at its first OnEnable and stays on it (Update checks
// whether it is active); slots make leaving O(1).
void World::RegisterComponent(Component* c) {
  if (c->updateSlot_ >= 0) return;
  c->updateSlot_ = static_cast<int>(components_.size());
  components_.push_back(c);
  c->startSlot_ = static_cast<int>(pendingStart_.size());
  pendingStart_.push_back(c);
}

void World::UnregisterComponent(Component* c) {
  if (c->updateSlot_ >= 0) {
    // Nulled rather than erased, so the other components keep their slots and a loop running in
    // Step neither skips nor repeats one. Compact closes the gap later.
    components_[c->updateSlot_] = nullptr;
    c->updateSlot_ = -1;
    compactNeeded_ = true;
  }
  if (c->startSlot_ >= 0) {
    pendingStart_[c->startSlot_] = nullptr;
    c->startSlot_ = -1;
  }
}

void World::QueueDestroy(GameObject* obj, float delay) {
  // The due time is in game time, so a delayed destroy waits while timeScale is 0.
  if (delay > 0)
    delayed_.push_back({obj, time_ + delay});
  else
    destroyQueue_.push_back(obj);
}

void World::Step(float realDeltaSeconds) {
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = realDeltaSeconds;
  // A negative timeScale counts as 0, so game time never runs backwards. With a scale of 0.5, a
  // real step of 0.02 s advances game time by 0.01 s.
  deltaTime_ = realDeltaSeconds * std::max(0.0f, timeScale);
  realtime_ += unscaledDeltaTime_;
  time_ += deltaTime_;

  RunStarts();

  // The size is fixed before the loop, so components added by an Update lie past n and are not
  // visited. Indexing stays valid if the vector reallocates.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // started_ is still false for a component enabled after RunStarts, which keeps Update from
    // running before Start.
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }

  // Routines started during this pass sit past `count` and wait for the next frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the state alive and reachable if the resumed code starts another
    // routine and routines_ reallocates.
    std::shared_ptr<RoutineState> s = routines_[i];
    if (!s->finished && !s->stopRequested && Ready(*s)) Resume(s);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& s) { return s->finished; }),
                  routines_.end());

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]();

  // Counted afresh, as Update, routines and systems may have added components. Those are still
  // skipped until their Start has run.
  const size_t m = components_.size();
  for (size_t i = 0; i < m; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }

  ProcessDestroys();
  if (compactNeeded_) Compact();
  input_.EndFrame();
  inFrame_ = false;
}

void World::RunStarts() {
  // Start may enable more components; those start in this pass too.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) continue;  // starts when it is first enabled again
    c->started_ = true;
    // Both the slot and the list entry are cleared before Start runs, so a component that
    // unregisters itself inside Start does not touch pendingStart_.
    c->startSlot_ = -1;
    pendingStart_[i] = nullptr;
    c->Start();
  }
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
  // Entries that are still inactive have moved down, and UnregisterComponent relies on startSlot_
  // matching their new position.
  for (size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->startSlot_ = static_cast<int>(i);
}

void World::ProcessDestroys() {
  for (size_t i = 0; i < delayed_.size();) {
    if (!delayed_[i].target) {
      delayed_.erase(delayed_.begin() + i);
    } else if (delayed_[i].due <= time_) {
      // Due objects join the immediate queue, so they are destroyed in the loop below in this same
      // frame.
      destroyQueue_.push_back(delayed_[i].target.get());
      delayed_.erase(delayed_.begin() + i);
    } else {
      ++i;
    }
  }
  // OnDestroy may queue more destroys; they go in the same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    // The weak reference is empty when an earlier entry already destroyed the object, for example
    // when it was queued twice.
    if (GameObject* o = destroyQueue_[i].get()) o->DestroyNow();
  }
  destroyQueue_.clear();
}

void World::Compact() {
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->updateSlot_ = static_cast<int>(i);
  compactNeeded_ = false;
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto s = std::make_shared<RoutineState>();
  s->coroutine = h;
  s->owner = owner;
  s->order = ++routineOrder_;
  // The promise holds a raw pointer, so the state must outlive the coroutine. The shared pointer
  // in routines_ keeps it until the routine has finished.
  h.promise().state = s.get();
  routines_.push_back(s);
  RoutineHandle handle(s);
  Resume(s);  // the first step runs inside the call
  return handle;
}

void World::StopRoutinesOf(Component* owner) {
  for (auto& s : routines_)
    if (s->owner == owner && !s->finished) RoutineHandle(s).Stop();
}

bool World::Ready(const RoutineState& s) const {
  // At most one resume per frame: a routine with suspendFrame 10 cannot go on before frame 11,
  // even if its wait is already over.
  if (frameCount_ <= s.suspendFrame) return false;
  switch (s.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return time_ >= s.until;
    case WaitKind::RealTime: return realtime_ >= s.until;
    case WaitKind::Until: return !s.predicate || s.predicate();
    case WaitKind::While: return !s.predicate || !s.predicate();
    case WaitKind::OtherRoutine: {
      auto o = s.other.lock();
      // An expired reference means the awaited routine's state is gone, which counts as finished,
      // so the waiter cannot hang on it.
      return !o || o->finished;
    }
  }
  return true;
}

void World::Resume(const std::shared_ptr<RoutineState>& s) {
  s->running = true;
  s->coroutine.resume();
  s->running = false;
  // A stop requested from inside the routine takes effect here, after resume has returned, because
  // a coroutine may be destroyed only while suspended.
  if (s->coroutine.done() || s->stopRequested) {
    s->finished = true;
    s->coroutine.destroy();
    s->coroutine = {};
  }
}

void World::BuildDrawList(DrawList& out) {
  out.Clear();
  out.width = screenWidth;
  out.height = screenHeight;
  for (auto& pass : drawPasses_) pass(out);
}

}  // namespace engine
