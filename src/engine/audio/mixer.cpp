/*
 * Mixes the live channels into interleaved stereo in blocks, scales the sum by the master volume
 * and holds its peaks under a ceiling. The channel list keeps weak pointers; Collect turns them
 * into strong ones in live_ for the length of one call, and both mixing and Advance work from that
 * snapshot. The 16-bit path runs the float path into a scratch buffer and converts the result.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {
constexpr int kBlock = 512;
// Release of the limiter: its gain recovers by this factor per frame (about 150 ms).
const float kRelease = std::exp(-1.0f / (0.15f * kAudioRate));
}  // namespace

std::shared_ptr<AudioChannel> AudioMixer::CreateChannel() {
  auto channel = std::make_shared<AudioChannel>();
  channels_.push_back(channel);
  return channel;
}

int AudioMixer::ChannelCount() const {
  int n = 0;
  for (const auto& c : channels_) n += c.expired() ? 0 : 1;
  return n;
}

void AudioMixer::SetMasterVolume(float volume) {
  // NaN would pass through clamp unchanged, since its comparisons are false, and spoil the whole
  // mix.
  if (!std::isfinite(volume)) {
    Log::Warning("audio mixer: master volume is not a number; ignored");
    return;
  }
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Collect(std::vector<std::shared_ptr<AudioChannel>>& live) {
  live.clear();
  // Expired entries linger until this erase, which is why ChannelCount tests each one.
  channels_.erase(std::remove_if(channels_.begin(), channels_.end(),
                                 [](const std::weak_ptr<AudioChannel>& c) { return c.expired(); }),
                  channels_.end());
  for (const auto& c : channels_) {
    if (auto p = c.lock()) live.push_back(std::move(p));
  }
}

void AudioMixer::MixFloatStereo(float* out, int frames) {
  if (frames <= 0 || out == nullptr) return;
  hasOutput_ = true;
  Collect(live_);
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  for (int done = 0; done < frames; done += kBlock) {
    const int n = std::min(kBlock, frames - done);
    float* block = out + size_t(done) * 2;
    for (const auto& c : live_) c->MixInto(block, n);
    // Peak limiter with instant attack: the gain drops the moment a frame would pass the
    // ceiling and recovers smoothly, so many overlapping sounds get quieter, never harsh.
    for (int i = 0; i < n; ++i) {
      float& l = block[2 * i];
      float& r = block[2 * i + 1];
      l *= master_;
      r *= master_;
      const float peak = std::max(std::fabs(l), std::fabs(r));
      // A frame peaking at 1.782 sets the gain to 0.5; with no further peaks the envelope is back
      // at 0.891, and the gain at 1, after about 104 ms.
      limiterEnv_ = std::max(peak, limiterEnv_ * kRelease);
      if (limiterEnv_ > kCeiling) {
        const float g = kCeiling / limiterEnv_;
        l *= g;
        r *= g;
      }
    }
  }
  live_.clear();  // channels are held only while mixing
}

void AudioMixer::MixS16Stereo(int16_t* out, int frames) {
  if (frames <= 0 || out == nullptr) return;
  scratch_.resize(size_t(frames) * 2);
  MixFloatStereo(scratch_.data(), frames);
  for (size_t i = 0; i < scratch_.size(); ++i) {
    out[i] = int16_t(std::lround(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
  }
}

void AudioMixer::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  // Steps of 1 ms are 44.1 frames: most move playback by 44, and the saved tenths add one more
  // frame about every tenth call, so no time is lost.
  const double exact = seconds * kSampleRate + advanceRest_;
  const int64_t frames = int64_t(exact);
  advanceRest_ = exact - double(frames);
  Collect(live_);
  for (const auto& c : live_) c->Advance(frames);
  live_.clear();
}

AudioMixer& AudioMixer::Main() {
  static AudioMixer mixer;
  return mixer;
}

}  // namespace engine
