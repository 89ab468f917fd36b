// The software mixer: sums every live channel, applies the master volume and a limiter, and
// hands out interleaved stereo at 44,100 Hz. The backend pulls from it on the main thread
// every frame (no threads, no locks); with no sound device, Advance moves playback on without
// producing sound so that "is it still playing" stays true to the time that passed.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/channel.h"

namespace engine {

class AudioMixer {
 public:
  static constexpr int kSampleRate = kAudioRate;
  static constexpr float kCeiling = 0.891f;  // output peak limit, -1 dBFS

  // A new channel, mixed for as long as someone holds it.
  std::shared_ptr<AudioChannel> CreateChannel();
  int ChannelCount() const;                      // live channels

  void SetMasterVolume(float volume);            // 0..1
  float MasterVolume() const { return master_; }

  // Interleaved stereo (L R), frames x 2 values; never beyond the ceiling.
  void MixFloatStereo(float* out, int frames);
  void MixS16Stereo(int16_t* out, int frames);
  // Moves every channel on by `seconds` without producing sound (headless runs, tests).
  void Advance(double seconds);
  // True once a backend has pulled mixed sound: a sound device is playing the mix. Runs
  // without a device only Advance it, so their deferred clips need never be rendered.
  bool HasOutput() const { return hasOutput_; }

  static AudioMixer& Main();                     // the game's mixer, pulled by the backend

 private:
  void Collect(std::vector<std::shared_ptr<AudioChannel>>& live);

  std::vector<std::weak_ptr<AudioChannel>> channels_;
  float master_ = 1;
  float limiterEnv_ = 0;     // peak follower of the limiter
  double advanceRest_ = 0;   // fraction of a frame carried between Advance calls
  bool hasOutput_ = false;
  std::vector<std::shared_ptr<AudioChannel>> live_;  // snapshot of the live channels
  std::vector<float> scratch_;
};

}  // namespace engine
