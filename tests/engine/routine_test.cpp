// Timed routines: first step inside the call, waits in game and real time, ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace {

// Counts destructor runs through a pointer. Held as a local in a coroutine, it shows the moment
// the coroutine's frame is destroyed; the counter must outlive that frame.
struct DtorProbe {
  int* counter;
  explicit DtorProbe(int* c) : counter(c) {}
  ~DtorProbe() { ++*counter; }
};

struct Host : engine::Component {
  std::vector<std::string> log;
  // Each entry is logged before the wait, so the last one is followed by one more resume that only
  // ends the loop. With n of 0 it finishes without waiting.
  engine::Routine Steps(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back(name + std::to_string(i));
      co_await engine::WaitForNextFrame();
    }
  }
  engine::Routine WaitGame(float s, bool* done) {
    co_await engine::WaitForSeconds(s);
    *done = true;
  }
  engine::Routine WaitReal(float s, bool* done) {
    co_await engine::WaitForSecondsRealtime(s);
    *done = true;
  }
  // The loop has no exit, so the probe's destructor can run only when something outside destroys
  // the frame.
  engine::Routine Forever(int* destroyed) {
    DtorProbe probe(destroyed);
    while (true) co_await engine::WaitForNextFrame();
  }
  engine::Routine Spawner() {
    log.push_back("spawner");
    co_await engine::WaitForNextFrame();
    StartCoroutine(Steps("late", 2));  // started while routines resume
    log.push_back("spawner-after");
  }
  // The handle is awaited through the caller's pointer, so both it and the flag must stay alive
  // until this routine ends.
  engine::Routine WaitFor(engine::RoutineHandle* other, bool* done) {
    co_await *other;
    *done = true;
  }
};

TEST(Routine, FirstStepRunsInsideTheCallThenOncePerFrameInStartOrder) {
  engine::World world;
  auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
  host->StartCoroutine(host->Steps("a", 3));
  host->StartCoroutine(host->Steps("b", 2));
  EXPECT_EQ(host->log, (std::vector<std::string>{"a0", "b0"}));
  // The first step resumes a and then b. In the second, a logs a2 while b's loop ends without a
  // new entry, which gives five entries in all.
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2"}));
}

TEST(Routine, StartedDuringResumeRunsAtOnceThenFromNextFrame) {
  engine::World world;
  auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
  host->StartCoroutine(host->Spawner());
  world.Step(0.1f);
  // "late0" stands between the spawner's two entries because the new routine's first step ran
  // inside StartCoroutine. "late1" must not appear yet: the pass that started the routine does not
  // resume it again.
  EXPECT_EQ(host->log, (std::vector<std::string>{"spawner", "late0", "spawner-after"}));
  world.Step(0.1f);
  EXPECT_EQ(host->log.back(), "late1");
}

TEST(Routine, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeWaitEnds) {
  engine::World world;
  auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
  bool game = false, real = false;
  world.timeScale = 0;
  host->StartCoroutine(host->WaitGame(0.5f, &game));
  host->StartCoroutine(host->WaitReal(0.5f, &real));
  // Ten steps make 1 s of real time, past the 0.5 s wait, yet add no game time.
  for (int i = 0; i < 10; ++i) world.Step(0.1f);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  world.timeScale = 1;
  // Five steps of 0.1 s add up to just the 0.5 s asked for, so the wait has to end on reaching its
  // time, not a frame later.
  for (int i = 0; i < 5; ++i) world.Step(0.1f);
  EXPECT_TRUE(game);
}

TEST(Routine, OwnerSwitchedOffOrDestroyedDestroysTheFrame) {
  engine::World world;
  int destroyed = 0;
  auto* a = engine::GameObject::Create("a")->AddComponent<Host>();
  auto* b = engine::GameObject::Create("b")->AddComponent<Host>();
  a->StartCoroutine(a->Forever(&destroyed));
  b->StartCoroutine(b->Forever(&destroyed));
  world.Step(0.1f);
  EXPECT_EQ(destroyed, 0);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(destroyed, 1);  // at once, locals' destructors ran
  // Unlike switching off, the result of Destroy is checked only after the next step.
  engine::GameObject::Destroy(b->gameObject());
  world.Step(0.1f);
  EXPECT_EQ(destroyed, 2);
  world.Step(0.1f);  // finished routines leave the list on the next pass
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routine, HandlesStopMoveAndAwait) {
  engine::World world;
  int destroyed = 0;
  auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
  engine::RoutineHandle h = host->StartCoroutine(host->Forever(&destroyed));
  EXPECT_TRUE(h.IsRunning());
  // Moving a new handle over a live one ends the old routine.
  h = host->StartCoroutine(host->Forever(&destroyed));
  // Both routines share the counter, so 1 means that only the first frame has gone and the new one
  // lives.
  EXPECT_EQ(destroyed, 1);
  bool done = false;
  host->StartCoroutine(host->WaitFor(&h, &done));
  world.Step(0.1f);
  EXPECT_FALSE(done);
  // Stop destroys the frame inside the call, but the routine awaiting the handle resumes only in
  // the next step.
  h.Stop();
  EXPECT_EQ(destroyed, 2);
  world.Step(0.1f);
  EXPECT_TRUE(done);
  // Refused on an inactive object.
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(host->Steps("x", 1)).IsRunning());
}

// The handle is stored after StartCoroutine returns, and the first step has already run by then.
// Run therefore waits one frame before it uses the handle.
struct SelfStopper : engine::Component {
  engine::RoutineHandle mine;
  int after = 0;
  engine::Routine Run() {
    co_await engine::WaitForNextFrame();
    mine.Stop();  // stopping itself while it runs: it ends at its next wait
    ++after;
    co_await engine::WaitForNextFrame();
    ++after;
  }
};

TEST(Routine, StoppingItselfEndsAtTheNextWait) {
  engine::World world;
  auto* s = engine::GameObject::Create("s")->AddComponent<SelfStopper>();
  s->mine = s->StartCoroutine(s->Run());
  world.Step(0.1f);
  world.Step(0.1f);
  // The first increment comes after Stop and still counts, as a running frame is not cut short.
  // The second lies behind the next wait and is never reached.
  EXPECT_EQ(s->after, 1);
  EXPECT_FALSE(s->mine.IsRunning());
}

}  // namespace
