/*
 * Implements stopping routines and recording what they wait for. Awaitables reach the RoutineState
 * through the coroutine's promise, which must be set before the first step, and leave the wait
 * kind and its data there for the scheduler. Handles hold weak references, so they never keep a
 * routine's state alive.
 */
#include "engine/routine.h"

#include <cstdio>
#include <exception>

#include "engine/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  std::fprintf(stderr, "fatal: a routine threw an exception\n");
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();  // made but never started
}

RoutineHandle& RoutineHandle::operator=(RoutineHandle&& o) noexcept {
  if (this != &o) {
    Stop();
    state_ = std::move(o.state_);
    o.state_.reset();
  }
  return *this;
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  // A routine asked to stop counts as ended even while its current step still runs.
  return s && !s->finished && !s->stopRequested;
}

void RoutineHandle::Stop() {
  auto s = state_.lock();
  if (!s || s->finished) return;
  s->stopRequested = true;
  if (!s->running) {
    // Not inside its own step: end it now so its locals are released at once.
    s->finished = true;
    // The state is marked finished before this, so a Stop called from a local's destructor returns
    // at once instead of destroying the frame twice.
    if (s->coroutine) s->coroutine.destroy();
    s->coroutine = {};
  }
}

namespace detail {
void WaitBase::Suspend(Routine::Handle h, WaitKind kind) const {
  RoutineState* s = h.promise().state;
  s->wait = kind;
  s->suspendFrame = World::Current().frameCount();
}
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::GameTime);
  // The deadline is absolute: 0.5 seconds awaited at time 10 gives 10.5.
  h.promise().state->until = World::Current().time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::RealTime);
  h.promise().state->until = World::Current().realtime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Until);
  h.promise().state->predicate = predicate;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::While);
  h.promise().state->predicate = predicate;
}

bool WaitForRoutine::await_ready() const noexcept {
  auto o = other.lock();
  // A state that is already gone counts as ended, so the caller goes on without suspending.
  return !o || o->finished;
}

void WaitForRoutine::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::OtherRoutine;
  s->suspendFrame = World::Current().frameCount();
  s->other = other;
}

}  // namespace engine
