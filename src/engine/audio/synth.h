// A small synthesiser for making the game's sounds in code: oscillators, envelopes, a filter,
// note names, a sequencer that renders note lists into a buffer, and reverb and echo.
// Everything works on float buffers at the mixer's rate and ends as an AudioClip.
// Loops: rendering and effects can wrap around the buffer's end, so the last notes' tails
// and the reverb's decay continue into the start and a looping track joins without a seam.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"

namespace engine::synth {

constexpr int kRate = kAudioRate;

float NoteFrequency(float midi);        // MIDI note number to Hz: A4 = 69 = 440 Hz
int NoteNumber(std::string_view name);  // "C4" = 60, "F#3", "Bb5"; -1 when it is not a note
float FastSine(double cycles);          // sin(2 pi cycles) from a table

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One oscillator; square and saw are band-limited (polyBLEP) so high notes stay clean.
class Oscillator {
 public:
  explicit Oscillator(Wave wave = Wave::Sine, uint32_t seed = 1) : wave_(wave), noise_(seed | 1) {}
  float Next(float freq);  // next sample at `freq` Hz
  void SetPhase(double cycles) { phase_ = cycles; }

 private:
  Wave wave_;
  double phase_ = 0;
  uint32_t noise_;
};

// Attack / decay / sustain / release. The attack rises linearly, decay and release fall on
// smooth curves; the release reaches exactly zero so notes never end in a click.
struct Adsr {
  float attack = 0.005f;  // seconds
  float decay = 0.1f;     // seconds to (nearly) reach the sustain level
  float sustain = 0.7f;   // 0..1
  float release = 0.1f;   // seconds after the key is let go
  float At(float t, float held) const;  // level t seconds after the start of a note held `held` s
};

// Two-pole state-variable filter.
class Filter {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  void Set(Kind kind, float cutoffHz, float q = 0.707f);
  float Process(float x) {
    const float v3 = x - s2_;
    const float v1 = a1_ * s1_ + a2_ * v3;
    const float v2 = s2_ + a2_ * s1_ + a3_ * v3;
    s1_ = 2 * v1 - s1_;
    s2_ = 2 * v2 - s2_;
    return kind_ == Kind::LowPass ? v2 : kind_ == Kind::BandPass ? v1 : x - k_ * v1 - v2;
  }

 private:
  Kind kind_ = Kind::LowPass;
  float g_ = 0, k_ = 1.414f, a1_ = 0, a2_ = 0, a3_ = 0;
  float s1_ = 0, s2_ = 0;
};

// Float samples being rendered, mono or interleaved stereo.
struct Buffer {
  int channels = 1;
  std::vector<float> samples;
  Buffer() = default;
  Buffer(int channels_, int64_t frames) : channels(channels_), samples(size_t(frames) * size_t(channels_)) {}
  static Buffer Seconds(int channels, double seconds);
  int64_t Frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
  void Mix(const Buffer& other, float gain = 1);  // adds `other` (mono spreads to both sides)
};

// How a voice sounds. Zero means "off" for every optional part.
struct Instrument {
  Wave wave = Wave::Sine;
  Wave wave2 = Wave::Sine;    // second oscillator
  float mix2 = 0;             // its level
  float ratio2 = 1;           // its frequency ratio (2 = an octave up)
  float detuneCents = 0;      // its detune (chorus-like width)
  float fmRatio = 0;          // sine phase modulation: modulator ratio ...
  float fmIndex = 0;          // ... depth at the note start ...
  float fmDecay = 0;          // ... and how fast the depth falls (per second): bells, e-pianos
  float noise = 0;            // white noise level
  float noiseDecay = 0;       // noise falls this fast (per second); 0 follows the envelope
  Adsr env;
  Filter::Kind filter = Filter::Kind::LowPass;
  float cutoff = 0;           // filter frequency, Hz (0 = no filter)
  float cutoffEnv = 0;        // extra cutoff at the note start ...
  float cutoffDecay = 8;      // ... falling this fast (per second)
  float q = 0.707f;
  float glide = 0;            // start this many semitones away from the note ...
  float glideTime = 0.05f;    // ... and slide in with this time constant (kicks, blips)
  float vibratoHz = 0, vibratoCents = 0, vibratoDelay = 0.2f;
  float gain = 1;
};

struct Note {
  double start = 0;      // seconds
  double length = 0.25;  // seconds held (the release comes after)
  float freq = 440;      // Hz
  float velocity = 1;
  float pan = 0;         // -1 left .. 1 right (stereo buffers)
};

enum class Tail { Cut, Wrap };  // what happens to sound that runs past the buffer's end

void RenderNote(Buffer& out, const Instrument& inst, const Note& note, Tail tail = Tail::Cut);
void RenderNotes(Buffer& out, const Instrument& inst, const std::vector<Note>& notes, Tail tail = Tail::Cut);

// Reads a score: notes separated by blanks, each "NAME[:beats][@velocity]", where NAME is a
// note ("E5", "F#4"), a chord ("C4+E4+G4") or "r" for a rest; the length carries over to the
// next note when left out; "|" bar lines are ignored. `gate` is the part of its slot a note
// is held. Bad tokens are logged and skipped.
std::vector<Note> ParseScore(std::string_view text, float bpm, double startBeat = 0, float gate = 0.9f);
// Same notes shifted by semitones and/or seconds.
std::vector<Note> Shift(std::vector<Note> notes, float semitones, double seconds = 0);
// Beats occupied by a score (sum of its slots).
double ScoreBeats(std::string_view text);

struct ReverbSettings {
  float size = 0.6f;     // 0..1, room size (decay time)
  float damping = 0.5f;  // 0..1, how dull the tail gets
  float mix = 0.2f;      // wet level
  float width = 1;       // stereo spread of the tail
};
void ApplyReverb(Buffer& buffer, const ReverbSettings& settings, Tail tail = Tail::Cut);
// A feedback delay; `delay` in seconds.
void ApplyEcho(Buffer& buffer, float delay, float feedback, float mix, Tail tail = Tail::Cut);
// Fades the first and last `seconds` (one-shots only: a loop must not be faded).
void Fade(Buffer& buffer, float inSeconds, float outSeconds);
float Peak(const Buffer& buffer);
void Normalize(Buffer& buffer, float peak);  // scales so the loudest sample is `peak`
std::vector<int16_t> ToS16(const Buffer& buffer);
AudioClip ToClip(std::string name, const Buffer& buffer);

}  // namespace engine::synth
