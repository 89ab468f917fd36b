// Writes 16-bit PCM .wav files: a clip, or a buffer of samples (mixer output, tests, tools).
// Failures are reported through the log and answered with false.
#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/clip.h"

namespace engine {

bool WriteWav(const std::string& path, const AudioClip& clip);
// Interleaved 16-bit samples, frames x channels values.
bool WriteWav(const std::string& path, const int16_t* interleaved, int64_t frames, int channels,
              int sampleRate = kAudioRate);
// Interleaved float samples in [-1, 1] (clamped).
bool WriteWav(const std::string& path, const float* interleaved, int64_t frames, int channels,
              int sampleRate = kAudioRate);

}  // namespace engine
