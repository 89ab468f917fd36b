// Text to speech: the platform's speech service, reached through one installed voice.
// Speaking makes a clip of the words and plays it on a channel of the main mixer, so speech
// goes through the same sound output as everything else. Without a voice nothing happens.
//
// Making a clip takes a voice tens of milliseconds for a word and longer for a phrase, too
// long for a frame. A voice that may run off the main thread gets a worker thread of its own:
// the voice is then used by that one thread only, clips come back to the main thread, which
// alone touches the mixer, and are played there by Update (the game calls it once a frame).
// Clips are kept for the words spoken or prepared last, so a word asked for again, or made
// ready ahead of time with Prepare (the words a screen shows), plays at once. A voice that
// must stay on the main thread (the browser's) is called at once, as before.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace engine {

class Voice {
 public:
  virtual ~Voice() = default;
  // The spoken text as a clip (empty on failure, or when the voice plays it by itself).
  // `language` is a code such as "en".
  virtual AudioClip Synthesize(const std::string& text, const std::string& language) = 0;
  // Called once before the first Synthesize, on the thread that makes the clips: a voice that
  // takes time to start does it here, out of the way of the program's own start.
  virtual void Start() {}
  // True when Synthesize may be called from a thread other than the main one (one thread at a
  // time, always the same one).
  virtual bool RunsOffMainThread() const { return false; }
};

class Speech {
 public:
  static constexpr size_t kKeptClips = 48;  // clips kept for words asked for again

  // Replaces the voice (null: no speech); a worker thread starts when the voice allows one.
  static void Install(std::unique_ptr<Voice> voice);
  static bool Available();
  // Speaks `text` (an empty text stops the speech and only readies the voice); a new
  // utterance cuts the last one, also one still being made.
  static void Speak(const std::string& text, const std::string& language = "en");
  // Makes clips of `texts` ahead of time, in the background; replaces the words still waiting
  // from an earlier Prepare.
  static void Prepare(const std::vector<std::string>& texts, const std::string& language = "en");
  // Main thread, once a frame: plays the clip that was asked for when it has come back.
  static void Update();
  static const std::string& LastSpoken();  // what was asked last (tests, autoplay output)
  static bool IsSpeaking();                // the speech channel plays now
  static bool IsReady(const std::string& text, const std::string& language = "en");  // a clip is kept
  // Waits (up to `seconds`) until the worker has nothing left to make; tests and shut-down.
  static bool WaitIdle(double seconds);
};

}  // namespace engine
