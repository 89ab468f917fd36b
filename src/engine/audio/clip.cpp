/*
 * Builds clips of 16-bit samples, from ready data or from a renderer that runs on first use.
 * FromFloat and FromPcm16 convert their input and end in FromSamples. A clip's contents sit in one
 * shared data block, and a clip without it is empty. Deferred clips know their channels and frames
 * at once; only Samples() or Render() makes the sound.
 */
#include "engine/audio/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {
bool ValidChannels(const std::string& name, int channels) {
  if (channels == 1 || channels == 2) return true;
  Log::Errorf("audio clip '", name, "': ", channels, " channels (1 or 2 expected); clip left empty");
  return false;
}
}  // namespace

AudioClip AudioClip::FromSamples(std::string name, std::vector<int16_t> interleaved, int channels) {
  AudioClip clip;
  if (!ValidChannels(name, channels)) return clip;
  // Only stereo can leave a remainder, and it is one sample: 7 samples become 3 frames.
  if (interleaved.size() % size_t(channels) != 0) {
    Log::Warningf("audio clip '", name, "': odd sample count for stereo; last sample dropped");
    interleaved.pop_back();
  }
  clip.data_ = std::make_shared<Data>();
  clip.data_->name = std::move(name);
  clip.data_->channels = channels;
  clip.data_->frames = int64_t(interleaved.size() / size_t(channels));
  clip.data_->samples = std::move(interleaved);
  return clip;
}

AudioClip AudioClip::FromFloat(std::string name, const std::vector<float>& interleaved, int channels) {
  std::vector<int16_t> s(interleaved.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const float v = std::clamp(interleaved[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps +1.0 within 16 bits; 32768 would overflow.
    s[i] = int16_t(std::lround(v * 32767.0f));
  }
  return FromSamples(std::move(name), std::move(s), channels);
}

AudioClip AudioClip::FromPcm16(std::string name, const int16_t* pcm, size_t frames, int sampleRate,
                               int channels) {
  if (!ValidChannels(name, channels)) return {};
  if (sampleRate <= 0 || (frames > 0 && pcm == nullptr)) {
    Log::Errorf("audio clip '", name, "': bad PCM (rate ", sampleRate, "); clip left empty");
    return {};
  }
  if (sampleRate == kAudioRate) {
    return FromSamples(std::move(name), std::vector<int16_t>(pcm, pcm + frames * size_t(channels)), channels);
  }
  // The length changes with the rate ratio: 100 frames at half of kAudioRate become 200, read in
  // steps of 0.5. With no frames the loop below does not run, so `frames - 1` cannot wrap around.
  const size_t outFrames = size_t(std::llround(double(frames) * kAudioRate / sampleRate));
  std::vector<int16_t> out(outFrames * size_t(channels));
  const double step = double(sampleRate) / kAudioRate;
  for (size_t i = 0; i < outFrames; ++i) {
    const double pos = double(i) * step;
    const size_t a = std::min(size_t(pos), frames - 1);
    // At the last frame both neighbours are the same, so the blend returns that frame.
    const size_t b = std::min(a + 1, frames - 1);
    const float t = float(pos - double(a));
    for (int c = 0; c < channels; ++c) {
      const float va = pcm[a * size_t(channels) + size_t(c)];
      const float vb = pcm[b * size_t(channels) + size_t(c)];
      out[i * size_t(channels) + size_t(c)] = int16_t(std::lround(va + (vb - va) * t));
    }
  }
  return FromSamples(std::move(name), std::move(out), channels);
}

AudioClip AudioClip::Deferred(std::string name, int channels, int64_t frames, Renderer render) {
  AudioClip clip;
  if (!ValidChannels(name, channels)) return clip;
  clip.data_ = std::make_shared<Data>();
  clip.data_->name = std::move(name);
  clip.data_->channels = channels;
  clip.data_->frames = std::max<int64_t>(frames, 0);
  clip.data_->render = std::move(render);
  clip.data_->rendered = !clip.data_->render;
  return clip;
}

const std::string& AudioClip::Name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}
int AudioClip::Channels() const { return data_ ? data_->channels : 0; }
int64_t AudioClip::Frames() const { return data_ ? data_->frames : 0; }
// The acquire pairs with the release store in Render(): a thread that sees true also sees the
// finished samples.
bool AudioClip::IsRendered() const { return !data_ || data_->rendered.load(std::memory_order_acquire); }

void AudioClip::Render() const {
  if (IsRendered()) return;
  // Threads that ask for the same clip meanwhile wait here, then find the flag set and return
  // without rendering again.
  std::lock_guard<std::mutex> lock(data_->rendering);
  if (data_->rendered.load(std::memory_order_relaxed)) return;  // another thread made them meanwhile
  // Moved into a local, so the renderer and what it holds are freed when this call returns.
  Renderer render = std::move(data_->render);
  data_->render = nullptr;
  std::vector<int16_t> samples = render ? render() : std::vector<int16_t>{};
  // Frames() was announced before rendering and readers bound their access by it, so the samples
  // must match. For 100 stereo frames 200 are wanted: 150 get 50 zeros added, 250 are cut.
  const size_t want = size_t(data_->frames) * size_t(data_->channels);
  if (samples.size() != want) {
    Log::Warningf("audio clip '", data_->name, "': rendered ", samples.size(), " samples, ", want, " expected; fitted");
    samples.resize(want, 0);
  }
  data_->samples = std::move(samples);
  data_->rendered.store(true, std::memory_order_release);
}

const int16_t* AudioClip::Samples() const {
  if (!data_) return nullptr;
  // The first call on a deferred clip renders on the calling thread; calling Render() earlier
  // moves that cost away from the mixer.
  Render();
  return data_->samples.data();
}

}  // namespace engine
