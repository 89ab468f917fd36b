/*
 * Keeps a queue of unrendered clips and one thread that renders them from the front. Callers and
 * the thread share the queue and its flags under one mutex, which is released during a render. The
 * thread is created on the first Start, sleeps while the queue is empty or rendering ahead is off,
 * and ends in Join. Without thread support Offer returns early, so the queue stays empty.
 */
#include "engine/audio/prerender.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/threads.h"
#ifndef MOLBANE_NO_THREADS
#include <condition_variable>
#include <thread>
#endif

namespace engine {
namespace {

struct Worker {
  std::mutex mutex;
  std::deque<AudioClip> queue;
  bool enabled = false;
#ifndef MOLBANE_NO_THREADS
  std::condition_variable wake;
  std::thread thread;
  bool stop = false;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
      // The predicate is checked before sleeping, so clips queued before the thread got here are
      // not missed.
      wake.wait(lock, [&] { return stop || (enabled && !queue.empty()); });
      if (stop) return;
      AudioClip clip = std::move(queue.front());
      queue.pop_front();
      // Rendering under the lock would make Offer and Waiting block for a whole synthesis.
      lock.unlock();
      clip.Render();  // waits instead when the main thread is rendering it already
      lock.lock();
    }
  }

  void Start() {  // with the mutex held
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    wake.notify_one();
  }

  void Join() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
      queue.clear();
    }
    wake.notify_one();
    // Joined without the mutex, since Run must take it again to see stop.
    if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> lock(mutex);
    stop = false;  // a later offer may start a new worker
    enabled = false;
  }

  ~Worker() { Join(); }
#endif
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

bool ClipPrerender::Supported() {
#ifdef MOLBANE_NO_THREADS
  return false;
#else
  return true;
#endif
}

void ClipPrerender::SetEnabled(bool on) {
  Worker& w = TheWorker();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.enabled = on && Supported();
  if (!w.enabled) w.queue.clear();
#ifndef MOLBANE_NO_THREADS
  else w.Start();
#endif
}

bool ClipPrerender::Enabled() {
  Worker& w = TheWorker();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.enabled;
}

void ClipPrerender::Offer(const std::vector<AudioClip>& clips, bool first) {
  if (!Supported()) return;
  Worker& w = TheWorker();
  std::lock_guard<std::mutex> lock(w.mutex);
  // Gathered first so that the given order survives insertion at the front: with A, B waiting,
  // offering B, C first gives B, C, A.
  std::vector<AudioClip> fresh;
  for (const AudioClip& c : clips) {
    if (c.IsRendered()) continue;
    auto same = [&](const AudioClip& q) { return q.SameAs(c); };
    w.queue.erase(std::remove_if(w.queue.begin(), w.queue.end(), same), w.queue.end());  // moved, not doubled
    fresh.push_back(c);
  }
  w.queue.insert(first ? w.queue.begin() : w.queue.end(), fresh.begin(), fresh.end());
#ifndef MOLBANE_NO_THREADS
  if (w.enabled) w.Start();
#endif
}

size_t ClipPrerender::Waiting() {
  Worker& w = TheWorker();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.queue.size();
}

void ClipPrerender::Shutdown() {
#ifndef MOLBANE_NO_THREADS
  TheWorker().Join();
#endif
}

}  // namespace engine
