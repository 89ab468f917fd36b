#include "engine/speech.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/audio/channel.h"
#include "engine/audio/mixer.h"

namespace engine {
namespace {

std::string KeyOf(const std::string& text, const std::string& language) { return language + '\x1f' + text; }

struct Job {
  std::string key, text, language;
  bool spoken = false;  // asked for by Speak (a Prepare job may be dropped by the next Prepare)
};

struct Made {
  std::string key;
  AudioClip clip;
};

// The worker's side: what waits to be made and what came back. Guarded by `mutex`.
struct Worker {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> queue;
  std::vector<Made> made;
  std::string making;  // the key being made now ("" when none)
  bool stop = false;
  std::thread thread;
};

struct SpeechState {
  std::unique_ptr<Voice> voice;
  std::unique_ptr<Worker> worker;  // only for a voice that runs off the main thread
  // ---- main thread only
  std::list<std::pair<std::string, AudioClip>> kept;  // newest first
  std::string wanted;                                // the key Speak waits for
  std::shared_ptr<AudioChannel> channel;
  std::string last;

  ~SpeechState() { StopWorker(); }

  void StopWorker() {
    if (!worker) return;
    {
      std::lock_guard<std::mutex> lock(worker->mutex);
      worker->stop = true;
      worker->queue.clear();
    }
    worker->wake.notify_all();
    if (worker->thread.joinable()) worker->thread.join();
    worker.reset();
  }

  // The voice belongs to this thread alone while it runs.
  static void Run(Worker* w, Voice* voice) {
    voice->Start();
    std::unique_lock<std::mutex> lock(w->mutex);
    while (true) {
      w->wake.wait(lock, [w] { return w->stop || !w->queue.empty(); });
      if (w->stop) return;
      Job job = std::move(w->queue.front());
      w->queue.pop_front();
      w->making = job.key;
      lock.unlock();
      AudioClip clip = voice->Synthesize(job.text, job.language);
      lock.lock();
      w->making.clear();
      w->made.push_back({std::move(job.key), std::move(clip)});
      if (w->queue.empty()) w->idle.notify_all();
    }
  }

  const AudioClip* Kept(const std::string& key) {
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (it->first == key) {
        kept.splice(kept.begin(), kept, it);  // used again: newest
        return &kept.front().second;
      }
    return nullptr;
  }

  void Keep(std::string key, AudioClip clip) {
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (it->first == key) {
        kept.erase(it);
        break;
      }
    kept.emplace_front(std::move(key), std::move(clip));
    if (kept.size() > Speech::kKeptClips) kept.pop_back();
  }

  void Play(const AudioClip& clip) {
    if (clip.Empty()) return;
    if (!channel) channel = AudioMixer::Main().CreateChannel();
    channel->SetClip(clip);
    channel->Play();
  }

  // Queued or being made (caller holds the worker's lock).
  bool Pending(const std::string& key) const {
    if (worker->making == key) return true;
    return std::any_of(worker->queue.begin(), worker->queue.end(), [&](const Job& j) { return j.key == key; });
  }
};

SpeechState& State() {
  static SpeechState s;
  return s;
}

}  // namespace

void Speech::Install(std::unique_ptr<Voice> voice) {
  SpeechState& s = State();
  s.StopWorker();
  s.kept.clear();
  s.wanted.clear();
  if (s.channel) s.channel->Stop();  // what the old voice said ends with it
  s.voice = std::move(voice);
  if (s.voice && s.voice->RunsOffMainThread()) {
    s.worker = std::make_unique<Worker>();
    s.worker->thread = std::thread(&SpeechState::Run, s.worker.get(), s.voice.get());
  } else if (s.voice) {
    s.voice->Start();
  }
}

bool Speech::Available() { return State().voice != nullptr; }

void Speech::Speak(const std::string& text, const std::string& language) {
  SpeechState& s = State();
  s.last = text;
  s.wanted.clear();
  if (text.empty()) {
    if (s.channel) s.channel->Stop();
    return;
  }
  if (!s.voice) return;
  Update();  // what came back meanwhile is kept
  const std::string key = KeyOf(text, language);
  if (const AudioClip* clip = s.Kept(key)) return s.Play(*clip);
  if (!s.worker) {
    AudioClip clip = s.voice->Synthesize(text, language);
    s.Play(clip);
    // A voice that plays the words by itself returns no clip: it is asked again next time.
    if (!clip.Empty()) s.Keep(key, std::move(clip));
    return;
  }
  s.wanted = key;
  {
    std::lock_guard<std::mutex> lock(s.worker->mutex);
    if (!s.Pending(key)) s.worker->queue.push_front({key, text, language, true});
  }
  s.worker->wake.notify_one();
}

void Speech::Prepare(const std::vector<std::string>& texts, const std::string& language) {
  SpeechState& s = State();
  if (!s.worker) return;  // a main-thread voice would speak instead of preparing
  Update();
  {
    std::lock_guard<std::mutex> lock(s.worker->mutex);
    auto& q = s.worker->queue;
    q.erase(std::remove_if(q.begin(), q.end(), [](const Job& j) { return !j.spoken; }), q.end());
    for (const std::string& text : texts) {
      const std::string key = KeyOf(text, language);
      if (text.empty() || s.Pending(key)) continue;
      if (std::any_of(s.kept.begin(), s.kept.end(), [&](const auto& k) { return k.first == key; })) continue;
      q.push_back({key, text, language, false});
    }
  }
  s.worker->wake.notify_one();
}

void Speech::Update() {
  SpeechState& s = State();
  if (!s.worker) return;
  std::vector<Made> made;
  {
    std::lock_guard<std::mutex> lock(s.worker->mutex);
    made.swap(s.worker->made);
  }
  for (Made& m : made) {
    if (!s.wanted.empty() && m.key == s.wanted) {
      s.wanted.clear();
      s.Play(m.clip);
    }
    s.Keep(std::move(m.key), std::move(m.clip));
  }
}

const std::string& Speech::LastSpoken() { return State().last; }

bool Speech::IsSpeaking() {
  const SpeechState& s = State();
  return s.channel && s.channel->IsPlaying();
}

bool Speech::IsReady(const std::string& text, const std::string& language) {
  const std::string key = KeyOf(text, language);
  const auto& kept = State().kept;
  return std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == key; });
}

bool Speech::WaitIdle(double seconds) {
  SpeechState& s = State();
  if (!s.worker) return true;
  bool idle = false;
  {
    std::unique_lock<std::mutex> lock(s.worker->mutex);
    idle = s.worker->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [&] { return s.worker->queue.empty() && s.worker->making.empty(); });
  }
  Update();
  return idle;
}

}  // namespace engine
