// Timed routines: work that spans frames, written as C++20 coroutines.
//
//   engine::Routine Blink(int times) {
//     for (int i = 0; i < times; ++i) {
//       co_await engine::WaitForSeconds(0.5f);        // game time: stands still at time scale 0
//       ...
//     }
//   }
//   handle = StartCoroutine(Blink(3));               // on a Component
//
// Rules the game relies on:
// - Starting a routine runs its first step at once, inside the call.
// - Every wait lasts at least until the next frame; routines resume once per frame, after the
//   per-frame updates, in the order they were started. A routine started while routines are
//   being resumed has run its first step already and resumes from the next frame on.
// - A routine belongs to the component that started it and ends when that component's object
//   is switched off or destroyed: its coroutine frame is destroyed, so locals' destructors run.
// - A routine stopped while it runs (it stops itself or its owner) ends at its next wait.
// - Write routines as functions or member functions taking their inputs by value, never as
//   capturing lambdas (the lambda would die before the routine).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/coro.h"

namespace engine {

class Component;
struct RoutineState;

// The coroutine type of a routine. Made suspended; `Component::StartCoroutine` runs it.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  Handle Release() { Handle h = h_; h_ = {}; return h; }

 private:
  Handle h_{};
};

// What a suspended routine waits for.
enum class WaitKind { NextFrame, GameTime, RealTime, Until, While, OtherRoutine };

// Book-keeping of one running routine; owned by the world's scheduler.
struct RoutineState {
  Routine::Handle coroutine{};
  Component* owner = nullptr;
  uint64_t order = 0;           // start order
  bool running = false;         // inside a resume right now
  bool finished = false;
  bool stopRequested = false;
  WaitKind wait = WaitKind::NextFrame;
  int64_t suspendFrame = 0;     // frame in which it last suspended
  double until = 0;             // GameTime/RealTime: the clock value to reach
  std::function<bool()> predicate;
  std::weak_ptr<RoutineState> other;
};

// A move-only handle to a started routine. Dropping a handle leaves the routine running;
// moving another handle over a live one ends the old routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  RoutineHandle(RoutineHandle&& o) noexcept = default;
  RoutineHandle& operator=(RoutineHandle&& o) noexcept;
  RoutineHandle(const RoutineHandle&) = delete;
  RoutineHandle& operator=(const RoutineHandle&) = delete;

  bool IsRunning() const;   // started and neither finished nor stopped
  void Stop();              // ends the routine (at its next wait when it is running now)
  void Reset() { state_.reset(); }  // forget the routine without stopping it
  const std::weak_ptr<RoutineState>& State() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

// ---- Awaitables ---------------------------------------------------------------------------

namespace detail {
// Marks the awaiting routine's wait; the scheduler decides when it may go on.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  void Suspend(Routine::Handle h, WaitKind kind) const;
};
}  // namespace detail

// Wait until the next frame.
struct WaitForNextFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::NextFrame); }
};

// Wait `seconds` of game time (scaled by the time scale).
struct WaitForSeconds : detail::WaitBase {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};

// Wait `seconds` of real time (ignores the time scale).
struct WaitForSecondsRealtime : detail::WaitBase {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};

// GCC 12 destroys the temporaries of a co_await operand twice: a predicate lambda written inside
// the co_await may capture only what has no destructor (`this`, pointers, numbers). Keep a
// shared_ptr, Weak or string in a named local of the routine and capture a pointer to it.

// Wait until the predicate is true, checked once per frame from the next frame on.
struct WaitUntil : detail::WaitBase {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(Routine::Handle h) const;
};

// Wait while the predicate is true.
struct WaitWhile : detail::WaitBase {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(Routine::Handle h) const;
};

// `co_await handle;` waits until that routine has ended; an ended one lets the caller on at once.
struct WaitForRoutine {
  std::weak_ptr<RoutineState> other;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(const RoutineHandle& h) { return {h.State()}; }

}  // namespace engine
