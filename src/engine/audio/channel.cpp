/*
 * Plays a main clip and its one-shots by adding them into a stereo float buffer. Each voice keeps
 * a fractional position in clip frames, which moves on by pitch_ per output frame. MixInto and
 * Advance move the same voices and drop the ended ones, so a channel can switch between sounding
 * and silent progress.
 */
#include "engine/audio/channel.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

void AudioChannel::SetClip(AudioClip clip) {
  playing_ = false;
  clip_ = std::move(clip);
  main_ = Voice{clip_, 0, 1};
}

void AudioChannel::SetVolume(float volume) {
  // Clamping lets a NaN through, and it would then spread into every mixed sample.
  if (!std::isfinite(volume)) {
    Log::Warning("audio channel: volume is not a number; ignored");
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioChannel::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) {
    Log::Warning("audio channel: pitch is not a number; ignored");
    return;
  }
  pitch_ = std::clamp(pitch, 0.0f, 8.0f);
}

void AudioChannel::Play() {
  main_ = Voice{clip_, 0, 1};
  playing_ = !clip_.Empty();
}

void AudioChannel::Stop() {
  playing_ = false;
  main_.pos = 0;
  shots_.clear();
}

bool AudioChannel::IsPlaying() const { return playing_ || !shots_.empty(); }

double AudioChannel::Time() const { return playing_ ? main_.pos / kAudioRate : 0.0; }

void AudioChannel::SetTime(double seconds) {
  if (!std::isfinite(seconds) || clip_.Empty()) return;
  // The last frame is the limit, so seeking past the end does not end the clip by itself. Play()
  // rewinds, so a seek counts only after it.
  main_.pos = std::clamp(seconds * kAudioRate, 0.0, double(clip_.Frames() - 1));
}

void AudioChannel::PlayOneShot(const AudioClip& clip, float volumeScale) {
  if (clip.Empty()) {
    Log::Warning("audio channel: one-shot with no clip; nothing played");
    return;
  }
  if (!std::isfinite(volumeScale)) volumeScale = 1;
  if (int(shots_.size()) >= kMaxOneShots) shots_.erase(shots_.begin());
  shots_.push_back(Voice{clip, 0, std::clamp(volumeScale, 0.0f, 1.0f)});
}

bool AudioChannel::AdvanceVoice(Voice& v, bool loop, double amount) {
  const double frames = double(v.clip.Frames());
  v.pos += amount;
  if (v.pos < frames) return true;
  if (!loop || frames <= 0) return false;
  // Keeps the overshoot: in a 100-frame loop, 90 moved on by 25 gives 115 and wraps to 15.
  v.pos = std::fmod(v.pos, frames);
  return true;
}

bool AudioChannel::MixVoice(Voice& v, bool loop, float* stereo, int frames, float gainFrom, float gainTo) {
  const int64_t length = v.clip.Frames();
  const int16_t* s = v.clip.Samples();
  const bool mono = v.clip.Channels() == 1;
  const double step = pitch_;
  constexpr float kScale = 1.0f / 32768.0f;
  const float gainStep = (gainTo - gainFrom) / float(std::max(frames, 1));
  // The gain runs in a straight line across the block, and kScale brings 16-bit samples to -1..1.
  float gain = gainFrom * v.gain * kScale;
  const float gainInc = gainStep * v.gain * kScale;
  for (int i = 0; i < frames; ++i, gain += gainInc) {
    if (v.pos >= double(length)) {
      if (!loop) return false;
      v.pos = std::fmod(v.pos, double(length));
    }
    const int64_t a = int64_t(v.pos);
    int64_t b = a + 1;
    // The last frame has no successor: a loop blends into its first frame, anything else holds the
    // last one.
    if (b >= length) b = loop ? 0 : a;
    // At position 2.25 the output is three quarters of frame 2 and one quarter of frame 3.
    const float t = float(v.pos - double(a));
    if (mono) {
      const float x = (float(s[a]) + float(s[b] - s[a]) * t) * gain;
      stereo[2 * i] += x;
      stereo[2 * i + 1] += x;
    } else {
      const float l = float(s[2 * a]) + float(s[2 * b] - s[2 * a]) * t;
      const float r = float(s[2 * a + 1]) + float(s[2 * b + 1] - s[2 * a + 1]) * t;
      stereo[2 * i] += l * gain;
      stereo[2 * i + 1] += r * gain;
    }
    v.pos += step;
  }
  // Checked again after the block, so a voice that ends exactly here is reported now and not one
  // block later.
  if (v.pos >= double(length)) {
    if (!loop) return false;
    v.pos = std::fmod(v.pos, double(length));
  }
  return true;
}

void AudioChannel::MixInto(float* stereo, int frames) {
  if (frames <= 0) return;
  // A negative lastVolume_ means nothing was mixed or advanced yet, so the first block starts at
  // the set volume without a ramp.
  const float from = lastVolume_ < 0 ? volume_ : lastVolume_;
  lastVolume_ = volume_;
  if (playing_ && !MixVoice(main_, loop_, stereo, frames, from, volume_)) {
    playing_ = false;
    main_.pos = 0;
  }
  for (size_t i = 0; i < shots_.size();) {
    if (MixVoice(shots_[i], false, stereo, frames, from, volume_)) ++i;
    else shots_.erase(shots_.begin() + long(i));
  }
}

void AudioChannel::Advance(int64_t frames) {
  if (frames <= 0) return;
  // Sound after a silent stretch starts at the current volume, not with a ramp from an old one.
  lastVolume_ = volume_;
  const double amount = double(frames) * pitch_;
  if (playing_ && !AdvanceVoice(main_, loop_, amount)) {
    playing_ = false;
    main_.pos = 0;
  }
  for (size_t i = 0; i < shots_.size();) {
    if (AdvanceVoice(shots_[i], false, amount)) ++i;
    else shots_.erase(shots_.begin() + long(i));
  }
}

}  // namespace engine
