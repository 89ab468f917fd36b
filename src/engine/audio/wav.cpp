/*
 * Serialises 16-bit samples into one in-memory RIFF/WAVE image, then writes it to disk in a single
 * call. The clip and float overloads both end in the int16_t overload, which does the checks on
 * size and format, builds the header and handles the file.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {
// Low byte first, as WAV requires, whatever the byte order of the host.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v & 0xff));
  b.push_back(uint8_t((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

bool WriteWav(const std::string& path, const int16_t* interleaved, int64_t frames, int channels,
              int sampleRate) {
  if (channels < 1 || channels > 2 || frames < 0 || sampleRate <= 0 || (frames > 0 && !interleaved)) {
    Log::Errorf("wav '", path, "': bad sound (", channels, " channels, ", frames, " frames)");
    return false;
  }
  const uint64_t dataBytes = uint64_t(frames) * uint64_t(channels) * 2;
  if (dataBytes > 0xFFFFFFF0ull) {
    Log::Errorf("wav '", path, "': too long for a wav file");
    return false;
  }
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is the 44-byte header minus 8, plus
  // the data: 100 stereo frames give 400 data bytes and 436 here.
  Put32(b, uint32_t(36 + dataBytes));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, uint32_t(channels));
  Put32(b, uint32_t(sampleRate));
  Put32(b, uint32_t(sampleRate * channels * 2));
  Put16(b, uint32_t(channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, uint32_t(dataBytes));
  for (uint64_t i = 0; i < uint64_t(frames) * uint64_t(channels); ++i) Put16(b, uint16_t(interleaved[i]));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Errorf("wav '", path, "': cannot open for writing");
    return false;
  }
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // Closed even after a short write, and its result counts too, because buffered bytes may reach
  // the disk only now.
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) {
    Log::Errorf("wav '", path, "': write failed");
    return false;
  }
  return true;
}

bool WriteWav(const std::string& path, const float* interleaved, int64_t frames, int channels,
              int sampleRate) {
  // Bad arguments go on with a null pointer so that the int16_t overload logs and rejects them.
  // This must come before the vector is sized, since a negative frame count would become a huge
  // size_t.
  if (frames < 0 || channels < 1 || channels > 2 || (frames > 0 && !interleaved)) {
    return WriteWav(path, static_cast<const int16_t*>(nullptr), frames, channels, sampleRate);
  }
  std::vector<int16_t> s(size_t(frames) * size_t(channels));
  for (size_t i = 0; i < s.size(); ++i) {
    // Clamping comes first so the product fits 16 bits: 1.0 gives 32767, -1.0 gives -32767 and 0.5
    // rounds to 16384.
    s[i] = int16_t(std::lround(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f));
  }
  return WriteWav(path, s.data(), frames, channels, sampleRate);
}

bool WriteWav(const std::string& path, const AudioClip& clip) {
  if (clip.Empty()) {
    Log::Errorf("wav '", path, "': empty clip");
    return false;
  }
  return WriteWav(path, clip.Samples(), clip.Frames(), clip.Channels(), kAudioRate);
}

}  // namespace engine
