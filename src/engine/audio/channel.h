// One playing voice slot, like a phone engine's audio source: a clip with volume, pitch and
// loop, played from the start with Play(), plus any number of overlapping one-shots.
// The channel's volume and pitch apply live to everything it plays; a one-shot's own volume
// scale is fixed when it starts. Channels are made by an AudioMixer and advance only as the
// mixer pulls samples (or is told to Advance), never by a clock of their own.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/clip.h"

namespace engine {

class AudioChannel {
 public:
  static constexpr int kMaxOneShots = 32;  // the oldest one-shot makes room beyond this

  void SetClip(AudioClip clip);                  // stops the main clip
  const AudioClip& Clip() const { return clip_; }
  void SetVolume(float volume);                  // 0..1, applies at once
  float Volume() const { return volume_; }
  void SetPitch(float pitch);                    // playback rate (1 = as recorded), 0..8
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  void Play();                                   // main clip from its start
  void Stop();                                   // main clip and every one-shot
  bool IsPlaying() const;                        // main clip or any one-shot still sounding
  bool IsMainPlaying() const { return playing_; }
  double Time() const;                           // main clip position in seconds
  void SetTime(double seconds);                  // seeks the main clip
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  int OneShotCount() const { return int(shots_.size()); }

  // Adds `frames` stereo frames of this channel's sound into `stereo` (interleaved L R).
  void MixInto(float* stereo, int frames);
  // Moves every voice on by `frames` output frames without producing sound.
  void Advance(int64_t frames);

 private:
  struct Voice {
    AudioClip clip;
    double pos = 0;   // in clip frames
    float gain = 1;
  };
  // Adds one voice; false when it has reached its end (looping voices never end).
  bool MixVoice(Voice& v, bool loop, float* stereo, int frames, float gainFrom, float gainTo);
  static bool AdvanceVoice(Voice& v, bool loop, double amount);

  AudioClip clip_;
  Voice main_;
  bool playing_ = false;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false;
  float lastVolume_ = -1;  // volume at the end of the last mixed block (ramps avoid clicks)
  std::vector<Voice> shots_;
};

}  // namespace engine
