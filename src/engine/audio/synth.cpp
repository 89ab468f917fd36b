/*
 * Synthesises sounds into float buffers: notes, given directly or parsed from a text score, become
 * voices built from oscillators, noise, an envelope and a filter, and are added to the output.
 * Reverb, echo, fades and normalising then work on that buffer in place, and ToS16 or ToClip ends
 * the path with 16-bit samples. Tail decides what happens past the end: Wrap treats the buffer as
 * a loop, so the ringing sounds at its start, while Cut drops it. Apart from constant tables,
 * state lives inside one call or object.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "engine/log.h"

namespace engine::synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

const float* SineTable() {
  static const auto table = [] {
    // One entry past the full cycle lets TableSine read i + 1 at the last index, 4095, without
    // wrapping.
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[size_t(i)] = float(std::sin(kTwoPi * i / kTableSize));
    return t;
  }();
  return table.data();
}
const float* const kSine = SineTable();

inline float Frac(double x) {
  int64_t i = int64_t(x);
  // The cast cuts toward zero, so negatives need one step down: -0.25 gives i = -1 and a result of
  // 0.75.
  if (double(i) > x) --i;
  return float(x - double(i));
}

inline float TableSine(double cycles) {
  const float x = Frac(cycles) * kTableSize;  // may round up to kTableSize itself
  const int whole = int(x);
  const float f = x - float(whole);
  // The mask turns a rounded-up 4096 into index 0, the same point of the cycle.
  const int i = whole & (kTableSize - 1);
  return kSine[i] + (kSine[i + 1] - kSine[i]) * f;
}

// Correction that softens a jump, for phase t and step dt. It is zero except within one step of
// the wrap, rising from 0 to 1 just before it and from -1 back to 0 just after. Shape subtracts it
// from the saw, which pulls the samples beside the jump toward the middle: at t = 0 the saw gives
// -1 + 1 = 0.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Xorshift generator: a state of 0 would stay 0 for ever, so seeds must be non-zero. The result
// spans -1 to 1.
inline float NextNoise(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return float(int32_t(s)) * (1.0f / 2147483648.0f);
}

// One sample of `wave` at phase `ph` (cycles), advancing `inc` cycles per sample.
inline float Shape(Wave wave, double ph, float inc, uint32_t& noise) {
  switch (wave) {
    case Wave::Sine: return TableSine(ph);
    case Wave::Triangle: return 1 - 4 * std::fabs(Frac(ph + 0.25) - 0.5f);
    case Wave::Saw: {
      const float t = Frac(ph);
      return 2 * t - 1 - PolyBlep(t, std::min(inc, 0.5f));
    }
    case Wave::Square: {
      const float t = Frac(ph);
      const float dt = std::min(inc, 0.5f);
      // The square jumps up at 0 and down at 0.5, hence a second correction of opposite sign, half
      // a cycle away.
      return (t < 0.5f ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(Frac(t + 0.5), dt);
    }
    case Wave::Noise: return NextNoise(noise);
  }
  return 0;
}

// Remainder that is not negative for n > 0, as % keeps the sign: Wrap(-3, 10) is 7.
int64_t Wrap(int64_t i, int64_t n) {
  i %= n;
  return i < 0 ? i + n : i;
}
}  // namespace

float NoteFrequency(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Reads a letter in either case, a run of # and b, then one octave digit with an optional minus;
// returns -1 for other text or a result outside 0 to 127. C4 is (4 + 1) * 12 + 0 = 60 and A4 is
// 69, the 440 Hz reference of NoteFrequency. The first character is taken as the letter, so bb3 is
// B flat in octave 3.
int NoteNumber(std::string_view name) {
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return -1;
  const char letter = char(name[0] & ~0x20);
  if (letter < 'A' || letter > 'G') return -1;
  int n = kSteps[letter - 'A'];
  size_t i = 1;
  while (i < name.size() && (name[i] == '#' || name[i] == 'b')) n += name[i++] == '#' ? 1 : -1;
  if (i >= name.size()) return -1;
  bool negative = false;
  if (name[i] == '-') negative = true, ++i;
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
  const int octave = (name[i] - '0') * (negative ? -1 : 1);
  const int midi = (octave + 1) * 12 + n;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

float FastSine(double cycles) { return TableSine(cycles); }

float Oscillator::Next(float freq) {
  const float inc = freq / kRate;
  const float v = Shape(wave_, phase_, inc, noise_);
  phase_ += inc;
  if (phase_ >= 1) phase_ -= std::floor(phase_);
  return v;
}

// Envelope level at time t for a note let go at `held`. The decay closes on sustain exponentially,
// with under 1% of the distance left after `decay`. The release starts from whatever level the
// note had reached: with an attack of 0.1 and held at 0.05 it falls from 0.5.
float Adsr::At(float t, float held) const {
  auto level = [this](float x) {
    if (x < attack) return x / attack;
    const float d = x - attack;
    if (decay <= 0) return sustain;
    return sustain + (1 - sustain) * std::exp(-5 * d / decay);
  };
  if (t < 0) return 0;
  if (t <= held) return level(t);
  if (release <= 0) return 0;
  const float x = (t - held) / release;
  if (x >= 1) return 0;
  // The exponential is still about 0.018 at x = 1; the factor (1 - x) brings it to exactly zero,
  // so the voice ends without a step.
  return level(held) * std::exp(-4 * x) * (1 - x);
}

void Filter::Set(Kind kind, float cutoffHz, float q) {
  kind_ = kind;
  // The upper limit keeps tan clear of its pole at half the sample rate.
  const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kRate);
  g_ = std::tan(3.14159265f * fc / kRate);
  k_ = 1.0f / std::max(q, 0.1f);
  a1_ = 1 / (1 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

Buffer Buffer::Seconds(int channels, double seconds) {
  return Buffer(channels, int64_t(std::llround(std::max(seconds, 0.0) * kRate)));
}

// Adds the overlapping part only. A mono source feeds both sides of a stereo buffer; stereo into
// mono takes the left side alone.
void Buffer::Mix(const Buffer& other, float gain) {
  const int64_t n = std::min(Frames(), other.Frames());
  for (int64_t i = 0; i < n; ++i) {
    for (int c = 0; c < channels; ++c) {
      const int oc = other.channels == 1 ? 0 : std::min(c, other.channels - 1);
      samples[size_t(i * channels + c)] += other.samples[size_t(i * other.channels + oc)] * gain;
    }
  }
}

namespace {
// The per-sample part of a note over one control block: everything that moves slowly
// (pitch, envelope ends, modulation depth, filter) is fixed for the block.
struct Block {
  float inc1, inc2, incm, index, noiseLevel, mix2, env, envStep;
};
struct VoiceState {
  double ph1 = 0, ph2 = 0.25, phm = 0;
  uint32_t noise = 1;
  Filter filter;
};

// The wave is a template argument, so the switch in Shape can be settled at compile time instead
// of for each sample. Phases, noise and filter memory live in v and carry on into the next block.
template <Wave W>
void RenderBlock(const Instrument& in, const Block& k, VoiceState& v, bool filtered, float* out, int n) {
  float env = k.env;
  for (int j = 0; j < n; ++j, env += k.envStep) {
    const double pm = k.index > 0 ? k.index * TableSine(v.phm) : 0.0;
    float s = Shape(W, v.ph1 + pm, k.inc1, v.noise);
    if (k.mix2 > 0) s += k.mix2 * Shape(in.wave2, v.ph2 + pm, k.inc2, v.noise);
    if (k.noiseLevel > 0) s += k.noiseLevel * NextNoise(v.noise);
    if (filtered) s = v.filter.Process(s);
    out[j] = s * env;
    v.ph1 += k.inc1;
    v.ph2 += k.inc2;
    v.phm += k.incm;
  }
  // Whole cycles come off each phase separately, leaving the fractions, and so the sound,
  // unchanged while the numbers stay small.
  if (v.ph1 > 1024) v.ph1 -= double(int64_t(v.ph1)), v.ph2 -= double(int64_t(v.ph2)), v.phm -= double(int64_t(v.phm));
}
}  // namespace

namespace {
// Constant-power pan: the angle runs from 0 to a quarter turn, and the factor 1.41421 makes both
// gains about equal to amp at the centre. In mono the pan is ignored and only l counts.
void PanGains(int channels, float pan, float amp, float& l, float& r) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.785398f;
  l = channels == 2 ? std::cos(angle) * 1.41421f * amp : amp;
  r = std::sin(angle) * 1.41421f * amp;
}

// Adds `frame`-th onward samples of a block at output frame `at` (wrapping or cut).
void AddSamples(Buffer& out, const float* block, int n, int64_t at, float gainL, float gainR, Tail tail) {
  const int64_t total = out.Frames();
  if (tail == Tail::Wrap) at = Wrap(at, total);
  for (int j = 0; j < n; ++j, ++at) {
    if (at >= total) {
      if (tail == Tail::Cut) break;
      at = 0;
    }
    // A Cut voice that starts before the buffer loses its first samples but keeps its timing.
    if (at < 0) continue;
    if (out.channels == 2) {
      out.samples[size_t(2 * at)] += block[j] * gainL;
      out.samples[size_t(2 * at + 1)] += block[j] * gainR;
    } else {
      out.samples[size_t(at)] += block[j] * gainL;
    }
  }
}

int64_t VoiceFrames(const Instrument& in, const Note& note) {
  return int64_t((note.length + std::max(in.env.release, 0.0f)) * kRate) + 1;
}

// Renders one voice in blocks of up to 32 samples. Pitch, modulation and filter are worked out
// once per block, at its middle tm. The envelope is taken at both ends and interpolated, and envB
// becomes the next envA so that blocks join without a step. A non-positive pitch, a negative
// length or an empty buffer adds nothing.
void RenderVoice(Buffer& out, const Instrument& in, const Note& note, Tail tail, uint32_t seed) {
  const int64_t total = out.Frames();
  if (total == 0 || note.freq <= 0 || note.length < 0) return;
  const int64_t start = std::llround(note.start * kRate);
  int64_t length = VoiceFrames(in, note);
  if (tail == Tail::Cut) length = std::min(length, total - start);
  if (tail == Tail::Wrap) length = std::min(length, total);
  if (length <= 0) return;

  float gainL, gainR;
  PanGains(out.channels, note.pan, note.velocity * in.gain, gainL, gainR);
  const float held = float(note.length);
  const float detune = std::exp2(in.detuneCents / 1200.0f) * in.ratio2;
  VoiceState voice;
  // Setting the lowest bit keeps the noise state from being zero, where NextNoise would stick.
  voice.noise = seed * 2654435761u | 1u;
  const bool filtered = in.cutoff > 0;
  constexpr int kControl = 32;  // envelopes and pitch move every 32 samples, interpolated
  float block[kControl];

  float envA = in.env.At(0, held);
  for (int64_t k = 0; k < length; k += kControl) {
    const int n = int(std::min<int64_t>(kControl, length - k));
    const float tm = (float(k) + 0.5f * float(n)) / kRate;
    const float envB = in.env.At(float(k + n) / kRate, held);
    float semis = 0;
    // Glide starts `glide` semitones off pitch and closes in by a factor of e per glideTime: from
    // 12, about 4.4 remain after one.
    if (in.glide != 0) semis += in.glide * std::exp(-tm / std::max(in.glideTime, 1e-4f));
    if (in.vibratoCents != 0) {
      const float ramp = std::min(1.0f, tm / std::max(in.vibratoDelay, 1e-3f));
      semis += in.vibratoCents / 100 * ramp * FastSine(in.vibratoHz * tm);
    }
    const float freq = note.freq * (semis != 0 ? std::exp2(semis / 12) : 1.0f);
    Block b;
    b.inc1 = freq / kRate;
    b.inc2 = b.inc1 * detune;
    b.incm = b.inc1 * in.fmRatio;
    // The division turns an index in radians into the cycles used by the phases.
    b.index = in.fmIndex > 0 ? in.fmIndex * std::exp(-in.fmDecay * tm) / float(kTwoPi) : 0;
    b.noiseLevel = in.noise * (in.noiseDecay > 0 ? std::exp(-in.noiseDecay * tm) : 1);
    b.mix2 = in.mix2;
    b.env = envA;
    b.envStep = (envB - envA) / float(n);
    // Without a cutoff envelope the filter setting is constant, so the first block's serves the
    // whole voice.
    if (filtered && (k == 0 || in.cutoffEnv != 0)) {
      voice.filter.Set(in.filter, in.cutoff + in.cutoffEnv * std::exp(-in.cutoffDecay * tm), in.q);
    }
    switch (in.wave) {
      case Wave::Sine: RenderBlock<Wave::Sine>(in, b, voice, filtered, block, n); break;
      case Wave::Triangle: RenderBlock<Wave::Triangle>(in, b, voice, filtered, block, n); break;
      case Wave::Square: RenderBlock<Wave::Square>(in, b, voice, filtered, block, n); break;
      case Wave::Saw: RenderBlock<Wave::Saw>(in, b, voice, filtered, block, n); break;
      case Wave::Noise: RenderBlock<Wave::Noise>(in, b, voice, filtered, block, n); break;
    }
    AddSamples(out, block, n, start + k, gainL, gainR, tail);
    envA = envB;
  }
}
}  // namespace

void RenderNote(Buffer& out, const Instrument& inst, const Note& note, Tail tail) {
  // Seeding from the start frame makes a noisy note come out the same each time it is rendered.
  RenderVoice(out, inst, note, tail, uint32_t(std::llround(note.start * kRate)));
}

void RenderNotes(Buffer& out, const Instrument& inst, const std::vector<Note>& notes, Tail tail) {
  // A voice depends only on its pitch and held length (velocity and pan are gains), so each
  // distinct voice is rendered once and reused: tunes repeat, drums hit the same note. Noisy
  // instruments keep a few variants so repeated hits do not sound machine-made.
  const bool noisy = inst.wave == Wave::Noise || inst.wave2 == Wave::Noise || inst.noise > 0;
  std::map<std::tuple<float, int64_t, int>, std::vector<float>> cache;
  int count = 0;
  for (const Note& n : notes) {
    if (out.Frames() == 0 || n.freq <= 0 || n.length < 0) continue;
    const int variant = noisy ? count++ % 3 : 0;
    const auto key = std::make_tuple(n.freq, int64_t(std::llround(n.length * kRate)), variant);
    auto it = cache.find(key);
    if (it == cache.end()) {
      Buffer voice(1, VoiceFrames(inst, n));
      // Rendered mono at velocity 1 and pan 0, so inst.gain is already in the samples and the
      // gains below must leave it out.
      RenderVoice(voice, inst, Note{0, n.length, n.freq, 1, 0}, Tail::Cut, uint32_t(variant + 1));
      it = cache.emplace(key, std::move(voice.samples)).first;
    }
    float gainL, gainR;
    PanGains(out.channels, n.pan, n.velocity, gainL, gainR);
    const std::vector<float>& v = it->second;
    AddSamples(out, v.data(), int(v.size()), std::llround(n.start * kRate), gainL, gainR, tail);
  }
}

namespace {
// Calls `note(name, beats, velocity)` for every token; returns false on the first bad one.
template <typename F>
void ReadScore(std::string_view text, F&& note) {
  // The length carries over to later tokens while velocity starts at 1 each time: "C4:2 E4 r:1 G4"
  // lasts 2 + 2 + 1 + 1 = 6 beats.
  double beats = 1;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '|')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\t' && text[j] != '|') ++j;
    if (j == i) break;
    std::string token(text.substr(i, j - i));
    i = j;
    float velocity = 1;
    if (auto at = token.find('@'); at != std::string::npos) {
      velocity = std::strtof(token.c_str() + at + 1, nullptr);
      token.resize(at);
    }
    if (auto colon = token.find(':'); colon != std::string::npos) {
      const double b = std::strtod(token.c_str() + colon + 1, nullptr);
      if (b > 0) beats = b;
      else Log::Warningf("score: bad length in '", token, "'; previous length kept");
      token.resize(colon);
    }
    note(token, beats, velocity);
  }
}
}  // namespace

// Turns a score into timed notes. Names joined by + form a chord with one start, r is a rest, and
// an unknown name is logged and skipped yet its token still takes up time. The gate shortens the
// sound, not the step: at 120 bpm with gate 0.9, a one-beat note sounds for 0.45 s and the next
// token starts 0.5 s after it.
std::vector<Note> ParseScore(std::string_view text, float bpm, double startBeat, float gate) {
  std::vector<Note> notes;
  const double spb = 60.0 / std::max(bpm, 1.0f);
  double beat = startBeat;
  ReadScore(text, [&](const std::string& token, double beats, float velocity) {
    if (token != "r") {
      size_t p = 0;
      while (p <= token.size()) {
        size_t q = token.find('+', p);
        if (q == std::string::npos) q = token.size();
        const std::string name = token.substr(p, q - p);
        const int midi = NoteNumber(name);
        if (midi < 0) Log::Warningf("score: '", name, "' is not a note; skipped");
        else notes.push_back(Note{beat * spb, beats * spb * gate, NoteFrequency(float(midi)), velocity, 0});
        p = q + 1;
      }
    }
    beat += beats;
  });
  return notes;
}

// Shares its reader with ParseScore, so the total matches that timing, rests and bad names
// included.
double ScoreBeats(std::string_view text) {
  double total = 0;
  ReadScore(text, [&](const std::string&, double beats, float) { total += beats; });
  return total;
}

std::vector<Note> Shift(std::vector<Note> notes, float semitones, double seconds) {
  const float ratio = std::exp2(semitones / 12);
  for (Note& n : notes) {
    n.freq *= ratio;
    n.start += seconds;
  }
  return notes;
}

namespace {
// Comb and all-pass network after the classic "freeverb" design, one per side (a mono
// buffer needs only one side). It runs at half the sample rate: a damped tail has nothing
// up there, and it halves the cost of long tracks.
class Reverb {
 public:
  static constexpr int kCombs = 4, kPasses = 2;
  Reverb(const ReverbSettings& s, int sides) : sides_(sides) {
    static const int kCombLength[kCombs] = {1116, 1277, 1356, 1491};
    static const int kPassLength[kPasses] = {556, 341};
    const float scale = 0.6f + 0.6f * std::clamp(s.size, 0.0f, 1.0f);
    // Lines lie end to end in memory_ in the order Process walks them: for each side, combs then
    // all-passes. The second side's lines are 11 samples longer, so the two tails differ. At size
    // 0.5 the first comb is 1116 * 0.9 / 2, cut to 502 samples, and 513 on the other side.
    for (int side = 0; side < sides; ++side) {
      for (int c = 0; c < kCombs; ++c) Add(int(float(kCombLength[c]) * scale / 2) + side * 11);
      for (int a = 0; a < kPasses; ++a) Add(kPassLength[a] / 2 + side * 11);
    }
    memory_.assign(size_t(total_), 0.0f);
    // Stays at or below about 0.97, under 1, so the combs die away.
    feedback_ = 0.7f + 0.27f * std::clamp(s.size, 0.0f, 1.0f);
    damp_ = std::clamp(s.damping, 0.0f, 1.0f) * 0.8f;
    const float w = std::clamp(s.width, 0.0f, 1.0f);
    // The two add up to 1: width 1 keeps the sides apart, width 0 gives both the same average.
    same_ = 0.5f + w / 2;
    cross_ = 0.5f - w / 2;
  }

  void Process(float in, float& l, float& r) {
    float out[2] = {0, 0};
    Line* line = lines_;
    for (int side = 0; side < sides_; ++side) {
      float acc = 0;
      for (int c = 0; c < kCombs; ++c, ++line) {
        float& slot = memory_[size_t(line->start + line->at)];
        const float y = slot;
        // A one-pole low-pass in the feedback path: higher damp_ makes the treble fade sooner than
        // the rest.
        line->store = y * (1 - damp_) + line->store * damp_;
        slot = in + line->store * feedback_;
        if (++line->at == line->length) line->at = 0;
        acc += y;
      }
      for (int a = 0; a < kPasses; ++a, ++line) {
        float& slot = memory_[size_t(line->start + line->at)];
        const float b = slot;
        slot = acc + b * 0.5f;
        acc = b - acc;
        if (++line->at == line->length) line->at = 0;
      }
      out[side] = acc;
    }
    if (sides_ == 1) out[1] = out[0];
    l = out[0] * same_ + out[1] * cross_;
    r = out[1] * same_ + out[0] * cross_;
  }

 private:
  struct Line {
    int start = 0, length = 1, at = 0;
    float store = 0;
  };
  void Add(int length) {
    lines_[count_++] = Line{total_, length, 0, 0};
    total_ += length;
  }
  Line lines_[2 * (kCombs + kPasses)];
  int count_ = 0, total_ = 0, sides_;
  std::vector<float> memory_;
  float feedback_, damp_, same_, cross_;
};

// Frames to run an effect over before the start so a loop's tail reaches its beginning.
int64_t WarmUp(const Buffer& b, Tail tail, double seconds) {
  // At most one pass of the buffer; with Cut the effect starts from silence.
  return tail == Tail::Wrap ? std::min<int64_t>(b.Frames(), int64_t(seconds * kRate)) : 0;
}

float MonoAt(const Buffer& b, int64_t i) {
  return b.channels == 2 ? 0.5f * (b.samples[size_t(2 * i)] + b.samples[size_t(2 * i + 1)]) : b.samples[size_t(i)];
}
}  // namespace

void ApplyReverb(Buffer& buffer, const ReverbSettings& settings, Tail tail) {
  const int64_t frames = buffer.Frames();
  if (frames < 2 || settings.mix <= 0) return;
  Reverb reverb(settings, buffer.channels);
  const float wet = settings.mix * 0.18f;
  float l = 0, r = 0, prevL = 0, prevR = 0;
  auto input = [&](int64_t i) { return 0.5f * (MonoAt(buffer, i) + MonoAt(buffer, std::min(i + 1, frames - 1))); };
  // The warm-up feeds up to the last 5 seconds of a loop through the network before any sample is
  // written, so it hears the dry end. Starting on an even frame keeps the pairs aligned with the
  // main loop.
  for (int64_t i = (frames - WarmUp(buffer, tail, 5.0)) & ~int64_t(1); i + 1 < frames; i += 2) {
    reverb.Process(input(i), l, r);
  }
  prevL = l, prevR = r;
  for (int64_t i = 0; i < frames; i += 2) {
    // Both frames of a pair are read before either is changed, so the network hears only dry
    // input.
    reverb.Process(input(i), l, r);
    // Two output frames per step: halfway from the last value, then the new one.
    for (int64_t k = 0; k < 2 && i + k < frames; ++k) {
      const float wl = (k == 0 ? 0.5f * (prevL + l) : l) * wet;
      const float wr = (k == 0 ? 0.5f * (prevR + r) : r) * wet;
      if (buffer.channels == 2) {
        buffer.samples[size_t(2 * (i + k))] += wl;
        buffer.samples[size_t(2 * (i + k) + 1)] += wr;
      } else {
        buffer.samples[size_t(i + k)] += 0.5f * (wl + wr);
      }
    }
    prevL = l, prevR = r;
  }
}

void ApplyEcho(Buffer& buffer, float delay, float feedback, float mix, Tail tail) {
  const int64_t frames = buffer.Frames();
  const size_t d = size_t(std::max(1.0f, delay * kRate));
  if (frames == 0 || mix <= 0) return;
  // Staying below 1 makes the repeats fade.
  feedback = std::clamp(feedback, 0.0f, 0.95f);
  const int ch = buffer.channels;
  std::vector<float> line(d * size_t(ch));
  size_t at = 0;
  // Stereo repeats cross sides (ping-pong); the dry signal is read before it is written.
  auto step = [&](int64_t i, bool write) {
    float* x = &buffer.samples[size_t(i * ch)];
    float* y = &line[at * size_t(ch)];
    const float y0 = y[0], y1 = ch == 2 ? y[1] : y[0];
    const float x0 = x[0], x1 = ch == 2 ? x[1] : x[0];
    if (ch == 2) {
      // A click on the left alone returns first on the left at level mix, then on the right at mix
      // * feedback, and so on back and forth.
      y[0] = x0 + y1 * feedback;
      y[1] = x1 + y0 * feedback;
    } else {
      y[0] = x0 + y0 * feedback;
    }
    if (write) {
      x[0] = x0 + y0 * mix;
      if (ch == 2) x[1] = x1 + y1 * mix;
    }
    if (++at == d) at = 0;
  };
  for (int64_t i = frames - WarmUp(buffer, tail, 4.0); i < frames; ++i) step(i, false);
  for (int64_t i = 0; i < frames; ++i) step(i, true);
}

// Fades of at least one frame bring the first and last frames to exactly 0. A fade of no length is
// skipped without dividing by 0, and fades that overlap multiply.
void Fade(Buffer& buffer, float inSeconds, float outSeconds) {
  const int64_t frames = buffer.Frames();
  const int64_t fin = std::min<int64_t>(frames, int64_t(inSeconds * kRate));
  const int64_t fout = std::min<int64_t>(frames, int64_t(outSeconds * kRate));
  for (int64_t i = 0; i < frames; ++i) {
    float g = 1;
    if (i < fin) g *= float(i) / float(fin);
    if (frames - 1 - i < fout) g *= float(frames - 1 - i) / float(fout);
    if (g == 1) continue;
    for (int c = 0; c < buffer.channels; ++c) buffer.samples[size_t(i * buffer.channels + c)] *= g;
  }
}

float Peak(const Buffer& buffer) {
  float p = 0;
  for (float s : buffer.samples) p = std::max(p, std::fabs(s));
  return p;
}

void Normalize(Buffer& buffer, float peak) {
  const float p = Peak(buffer);
  // Silence has no peak to scale and is left as it is.
  if (p <= 0) return;
  const float g = peak / p;
  for (float& s : buffer.samples) s *= g;
}

std::vector<int16_t> ToS16(const Buffer& buffer) {
  std::vector<int16_t> out(buffer.samples.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const float v = std::clamp(buffer.samples[i], -1.0f, 1.0f) * 32767.0f;
    // The cast cuts toward zero, so half a step outward first rounds to nearest: -2.6 becomes
    // -3.1, then -3. The clamp beforehand keeps the result within int16_t.
    out[i] = int16_t(v + (v >= 0 ? 0.5f : -0.5f));
  }
  return out;
}

AudioClip ToClip(std::string name, const Buffer& buffer) {
  return AudioClip::FromSamples(std::move(name), ToS16(buffer), buffer.channels);
}

}  // namespace engine::synth
