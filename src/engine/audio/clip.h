// A sound held in memory: 16-bit PCM, mono or interleaved stereo, at the mixer's rate
// (44,100 frames per second). Clips are cheap handles: copies share the same samples.
// A deferred clip knows its length at once and renders its samples the first time they
// are needed (the synthesised sounds are built that way so start-up stays quick). Rendering
// happens once, on whichever thread asks first; a thread that needs the samples while another
// renders them waits for that render (see ClipPrerender in prerender.h). Everything else about
// a clip belongs to the main thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioRate = 44100;  // frames per second of every clip and of the mixer

class AudioClip {
 public:
  // Produces the interleaved samples of a deferred clip (channels x frames values).
  using Renderer = std::function<std::vector<int16_t>()>;

  AudioClip() = default;  // the empty clip: plays nothing

  // Interleaved samples at the mixer's rate; channels is 1 or 2.
  static AudioClip FromSamples(std::string name, std::vector<int16_t> interleaved, int channels);
  // Float samples in [-1, 1] (clamped) at the mixer's rate.
  static AudioClip FromFloat(std::string name, const std::vector<float>& interleaved, int channels);
  // PCM at any rate (speech comes at 22,050 Hz mono), resampled to the mixer's rate by linear
  // interpolation; the duration is kept.
  static AudioClip FromPcm16(std::string name, const int16_t* pcm, size_t frames, int sampleRate,
                             int channels = 1);
  // A clip of known length whose samples come from `render` on first use.
  static AudioClip Deferred(std::string name, int channels, int64_t frames, Renderer render);

  const std::string& Name() const;
  bool Empty() const { return Frames() == 0; }
  int Channels() const;                                       // 1 or 2 (0 when empty)
  int64_t Frames() const;                                     // sample frames
  double Length() const { return double(Frames()) / kAudioRate; }  // seconds
  bool IsRendered() const;                                    // samples exist already
  void Render() const;                                        // renders a deferred clip now (or waits
                                                              // for the render running elsewhere)
  const int16_t* Samples() const;                             // interleaved; renders if needed
  bool SameAs(const AudioClip& other) const { return data_ == other.data_; }
  explicit operator bool() const { return !Empty(); }

 private:
  struct Data {
    std::string name;
    int channels = 0;
    int64_t frames = 0;
    std::vector<int16_t> samples;
    Renderer render;                   // empty once rendered
    std::atomic<bool> rendered{true};  // samples are final (set last, after them)
    std::mutex rendering;              // held while the samples are made
  };
  std::shared_ptr<Data> data_;
};

}  // namespace engine
