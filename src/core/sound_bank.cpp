/*
 * Declares the game's effects and music as deferred clips and synthesises their samples in code
 * when a clip is rendered. An effect function passes a drawing lambda to Effect, which adds the
 * room, the end fade and the common peak. A track function turns chord, melody and drum texts into
 * notes timed in seconds, renders them into the two buses of a Song and lets Finish mix and level
 * them. SoundBank::Build files the clips by name, and those names tie them to SM. A clip's length
 * is declared before its samples exist, so both must come from the same numbers.
 */
#include "core/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace {
using engine::AudioClip;
using namespace engine::synth;

constexpr float kEffectPeak = 0.708f;  // -3 dBFS
// Song::Finish scales a track to this RMS first. The knee and the peak limit that follow can only
// lower the result.
constexpr float kMusicRms = 0.112f;    // -19 dBFS: the tracks sit under the effects ...
constexpr float kMusicPeak = 0.794f;   // ... and never peak above -2 dBFS

// The name must be one that NoteNumber can read. ParseChords tests for the negative number of an
// unreadable name, but here it would go straight into the frequency.
float Hz(const char* name) { return NoteFrequency(float(NoteNumber(name))); }
// Start and length are in seconds. The effects write seconds directly, while the music code
// multiplies its beats by spb before calling this.
Note At(double start, double length, float freq, float velocity = 1, float pan = 0) {
  return Note{start, length, freq, velocity, pan};
}
// Attack, decay and release are times, sustain is a level. With sustain 0 a sound dies away by
// itself however long its note is, which is how the struck sounds here are made.
Adsr Env(float a, float d, float s, float r) { return Adsr{a, d, s, r}; }

// An effect, rendered when first needed: `draw` fills a mono buffer, then a touch of room, a
// click-free end and the common peak level. Its length is known at once.
template <typename Draw>
AudioClip Effect(const char* name, double seconds, Draw draw, ReverbSettings room = {0.4f, 0.5f, 0, 1}) {
  // A negative length counts as zero. The clip is told this count before anything is drawn, so a
  // different rounding here would make the declared length disagree with the samples.
  const int64_t frames = std::llround(std::max(seconds, 0.0) * kRate);  // as Buffer::Seconds makes it
  // The captures are copies because the lambda runs after Effect has returned, when references to
  // its parameters would no longer be valid.
  return AudioClip::Deferred(name, 1, frames, [seconds, draw, room] {
    Buffer b = Buffer::Seconds(1, seconds);
    draw(b);
    // The order matters: the fade has to close the room's tail as well, and the level is set last
    // because the reverb changes it. The gains and velocities inside an effect therefore set the
    // balance between its notes, not its final loudness.
    ApplyReverb(b, room);
    Fade(b, 0, 0.012f);
    Normalize(b, kEffectPeak);
    return ToS16(b);
  });
}

// ---- Effects -------------------------------------------------------------------------------

AudioClip ButtonClick() {
  // The name is the key under which Build files the clip, and SM::Awake asks for the same text. If
  // only one side is renamed, Get logs a warning and the effect stays silent.
  return Effect("ac_ButtonClick", 0.05, [](Buffer& b) {
    Instrument tick;
    tick.glide = 7;
    tick.glideTime = 0.004f;
    tick.env = Env(0.0008f, 0.022f, 0, 0.01f);
    tick.noise = 0.4f;
    tick.noiseDecay = 450;
    RenderNote(b, tick, At(0, 0.025, 1550));
    Instrument body;
    body.wave = Wave::Triangle;
    body.env = Env(0.001f, 0.018f, 0, 0.008f);
    body.gain = 0.5f;
    // The body starts 1 ms after the tick and ends with its release at 0.001 + 0.02 + 0.008 =
    // 0.029 s. Notes in an effect have to end inside its buffer, here 0.05 s, with some space left
    // for the room.
    RenderNote(b, body, At(0.001, 0.02, 720));
  });
}

AudioClip ItemSelect() {
  return Effect("S_ItemSelect", 0.22, [](Buffer& b) {
    Instrument blip;
    blip.mix2 = 0.35f;
    blip.ratio2 = 2;
    blip.fmRatio = 1;
    blip.fmIndex = 1.2f;
    blip.fmDecay = 30;
    blip.glide = -5;
    blip.glideTime = 0.012f;
    blip.env = Env(0.002f, 0.08f, 0, 0.05f);
    RenderNote(b, blip, At(0, 0.06, Hz("E6")));
  }, {0.3f, 0.4f, 0.15f, 1});
}

// The struck tone shared by several effects and the calm track. `ring` sets the decay and, times
// 0.6, the release: 0.35 gives a release of 0.21 s. Whole values of fmRatio keep the overtones
// harmonic, others sound like metal.
Instrument Bell(float fmRatio, float index, float decay, float ring) {
  Instrument bell;
  bell.fmRatio = fmRatio;
  bell.fmIndex = index;
  bell.fmDecay = decay;
  bell.mix2 = 0.25f;
  bell.ratio2 = 2;
  bell.env = Env(0.002f, ring, 0, ring * 0.6f);
  return bell;
}

AudioClip ItemDelete() {
  return Effect("S_ItemDelete", 0.6, [](Buffer& b) {
    Instrument pop;
    pop.glide = -12;
    pop.glideTime = 0.02f;
    pop.env = Env(0.001f, 0.05f, 0, 0.03f);
    pop.gain = 0.9f;
    RenderNote(b, pop, At(0, 0.04, Hz("A5")));
    const Instrument sparkle = Bell(2, 1.2f, 12, 0.18f);
    const char* notes[] = {"G6", "C7", "E7", "G7"};
    // The four notes start at 0.03, 0.07, 0.11 and 0.15 s while their velocity falls from 0.5 to
    // 0.29, so the sparkle fades as it climbs.
    for (int i = 0; i < 4; ++i) RenderNote(b, sparkle, At(0.03 + 0.04 * i, 0.05, Hz(notes[i]), 0.5f - 0.07f * i));
  }, {0.5f, 0.4f, 0.3f, 1});
}

AudioClip PointObtain() {
  return Effect("S_PointObtain", 0.75, [](Buffer& b) {
    const Instrument chime = Bell(2, 1.8f, 8, 0.35f);
    const char* notes[] = {"C6", "E6", "G6", "C7"};
    // Here the velocity rises from 0.7 to 1.0 and only the last note is held. It ends at 0.15 +
    // 0.3 plus 0.21 release = 0.66 s, inside the 0.75 s buffer.
    for (int i = 0; i < 4; ++i) RenderNote(b, chime, At(0.05 * i, i == 3 ? 0.3 : 0.1, Hz(notes[i]), 0.7f + 0.1f * i));
  }, {0.5f, 0.4f, 0.3f, 1});
}

AudioClip Shock() {
  return Effect("S_Shock1", 0.6, [](Buffer& b) {
    Instrument buzz;
    buzz.wave = buzz.wave2 = Wave::Saw;
    buzz.mix2 = 1;
    buzz.detuneCents = 80;  // slow beating: a dull, uneasy wobble
    buzz.filter = Filter::Kind::LowPass;
    buzz.cutoff = 350;
    buzz.cutoffEnv = 900;
    buzz.cutoffDecay = 10;
    buzz.q = 1.2f;
    buzz.glide = 4;
    buzz.glideTime = 0.04f;
    buzz.env = Env(0.004f, 0.3f, 0.35f, 0.18f);
    buzz.gain = 0.8f;
    // The buzz carries the length of the sound, 0.32 s plus 0.18 s release. The thud below adds
    // the impact at the same start and is over much sooner.
    RenderNote(b, buzz, At(0, 0.32, 62));
    Instrument thud;
    thud.glide = 12;
    thud.glideTime = 0.02f;
    thud.noise = 0.2f;
    thud.noiseDecay = 60;
    thud.cutoff = 700;
    thud.env = Env(0.001f, 0.18f, 0, 0.05f);
    RenderNote(b, thud, At(0, 0.12, 55));
  }, {0.3f, 0.8f, 0.1f, 1});
}

Instrument Brass() {
  Instrument brass;
  brass.wave = brass.wave2 = Wave::Saw;
  brass.mix2 = 0.8f;
  brass.detuneCents = 9;
  brass.cutoff = 900;
  brass.cutoffEnv = 2800;
  brass.cutoffDecay = 7;
  brass.env = Env(0.015f, 0.2f, 0.75f, 0.18f);
  brass.vibratoHz = 5.5f;
  brass.vibratoCents = 12;
  // The delay keeps the vibrato off the 0.08 s notes of the run, which have almost died away by
  // then. The 0.6 s chord is long enough to get it.
  brass.vibratoDelay = 0.25f;
  return brass;
}

AudioClip SuccessWindowOpen() {
  return Effect("ac_SuccessWindowOpen", 1.5, [](Buffer& b) {
    const Instrument brass = Brass();
    const char* run[] = {"G4", "C5", "E5"};
    for (int i = 0; i < 3; ++i) RenderNote(b, brass, At(0.1 * i, 0.08, Hz(run[i]), 0.8f));
    // The run starts its notes at 0, 0.1 and 0.2 s, so the chord and the timpani arrive together
    // on the next step, 0.3 s. G5 has full velocity and the two notes under it about half, which
    // keeps the tune on top.
    RenderNote(b, brass, At(0.3, 0.6, Hz("G5")));
    RenderNote(b, brass, At(0.3, 0.6, Hz("E5"), 0.55f));
    RenderNote(b, brass, At(0.3, 0.6, Hz("C5"), 0.5f));
    const Instrument sparkle = Bell(2, 1, 10, 0.3f);
    const char* top[] = {"G6", "C7", "E7"};
    for (int i = 0; i < 3; ++i) RenderNote(b, sparkle, At(0.32 + 0.05 * i, 0.05, Hz(top[i]), 0.25f));
    Instrument timpani;
    timpani.glide = 5;
    timpani.glideTime = 0.03f;
    timpani.env = Env(0.002f, 0.35f, 0, 0.1f);
    RenderNote(b, timpani, At(0.3, 0.2, 65, 0.8f));
  }, {0.6f, 0.5f, 0.3f, 1});
}

AudioClip WindowPresentOpen() {
  return Effect("ac_SuccessWindowPresentOpen", 0.5, [](Buffer& b) {
    Instrument marimba;
    marimba.fmRatio = 4;
    marimba.fmIndex = 1.5f;
    marimba.fmDecay = 25;
    marimba.env = Env(0.002f, 0.25f, 0, 0.1f);
    RenderNote(b, marimba, At(0, 0.06, Hz("G5"), 0.8f));
    // The second marimba note starts at 0.07 s, just after the first one ends at 0.06 s, so the
    // two are heard as a rise and not as a chord.
    RenderNote(b, marimba, At(0.07, 0.12, Hz("D6")));
    Instrument whoosh;
    whoosh.wave = Wave::Noise;
    whoosh.filter = Filter::Kind::BandPass;
    whoosh.cutoff = 3000;
    whoosh.cutoffEnv = -2400;  // the band sweeps upwards
    whoosh.cutoffDecay = 12;
    whoosh.q = 1.5f;
    whoosh.env = Env(0.06f, 0.08f, 0, 0.1f);
    whoosh.gain = 0.25f;
    RenderNote(b, whoosh, At(0, 0.08, 100));
  }, {0.4f, 0.5f, 0.25f, 1});
}

// A wrong pair: two short falling square blips, low and dry, clearly not the select blip.
AudioClip WrongPair() {
  return Effect("S_WrongPair", 0.32, [](Buffer& b) {
    Instrument buzz;
    buzz.wave = Wave::Square;
    buzz.filter = Filter::Kind::LowPass;
    buzz.cutoff = 1400;
    buzz.glide = -3;
    buzz.glideTime = 0.06f;
    buzz.env = Env(0.002f, 0.09f, 0.2f, 0.04f);
    buzz.gain = 0.7f;
    // E4 down to A#3 is six semitones, a tritone, which sounds unresolved. The second blip ends at
    // 0.12 + 0.13 + 0.04 = 0.29 s of the 0.32 s buffer, so a longer note needs a longer buffer
    // too.
    RenderNote(b, buzz, At(0, 0.09, Hz("E4")));
    RenderNote(b, buzz, At(0.12, 0.13, Hz("A#3")));
  }, {0.2f, 0.3f, 0.1f, 1});
}

// A right pair with no free path: a soft, questioning two-note rise (not an error).
AudioClip NoPath() {
  return Effect("S_NoPath", 0.45, [](Buffer& b) {
    Instrument soft;
    soft.wave = Wave::Triangle;
    soft.env = Env(0.004f, 0.12f, 0.1f, 0.08f);
    soft.gain = 0.6f;
    RenderNote(b, soft, At(0, 0.1, Hz("G5")));
    // G5 up to C6 is a step of five semitones. The rise is what sets this cue apart from the fall
    // of WrongPair.
    RenderNote(b, soft, At(0.11, 0.18, Hz("C6")));
  }, {0.4f, 0.4f, 0.2f, 1});
}

// The clock's last seconds: a short, dull wood tick.
AudioClip TimeTick() {
  return Effect("S_TimeTick", 0.06, [](Buffer& b) {
    Instrument tick;
    tick.wave = Wave::Triangle;
    tick.filter = Filter::Kind::LowPass;
    tick.cutoff = 1800;
    tick.env = Env(0.0008f, 0.025f, 0, 0.01f);
    tick.noise = 0.15f;
    tick.noiseDecay = 300;
    // Effect brings the tick to the same peak as the louder effects. To make it quieter, use the
    // gain of SM::PlaySfxQuiet, since a lower gain or velocity here would be levelled out again.
    RenderNote(b, tick, At(0, 0.03, Hz("E5")));
  }, {0.2f, 0.3f, 0.1f, 1});
}

// A cleared board: a quick rising arpeggio ending on a held chord.
AudioClip Celebrate() {
  return Effect("S_Celebrate", 1.3, [](Buffer& b) {
    const Instrument chime = Bell(2, 1.6f, 6, 0.4f);
    const char* notes[] = {"C5", "E5", "G5", "C6", "E6"};
    // The arpeggio starts a note every 0.07 s, the last at 0.28 s, and the chord follows at 0.38
    // s. With 0.6 s length and 0.24 s release the chord ends at 1.22 s of 1.3 s.
    for (int i = 0; i < 5; ++i) RenderNote(b, chime, At(0.07 * i, 0.12, Hz(notes[i]), 0.7f));
    for (const char* n : {"C6", "E6", "G6"}) RenderNote(b, chime, At(0.38, 0.6, Hz(n), 0.6f));
  }, {0.6f, 0.5f, 0.3f, 1});
}

AudioClip CenterMsg() {
  return Effect("ac_CenterMsg", 0.9, [](Buffer& b) {
    // Not const, because the second partial is retuned below. The ratios 3.5 and 2.76 are not
    // whole numbers, which gives the metallic ring that the other bells avoid.
    Instrument glock = Bell(3.5f, 1.5f, 10, 0.5f);
    glock.ratio2 = 2.76f;
    glock.mix2 = 0.2f;
    RenderNote(b, glock, At(0, 0.1, Hz("E6"), 0.8f));
    RenderNote(b, glock, At(0.1, 0.35, Hz("B6")));
  }, {0.5f, 0.4f, 0.3f, 1});
}

AudioClip CoinObtain() {
  return Effect("ac_CoinObtain", 0.65, [](Buffer& b) {
    Instrument coin;
    coin.wave = Wave::Square;
    coin.wave2 = Wave::Sine;
    coin.mix2 = 1.2f;
    coin.cutoff = 5000;
    // The decay is longer than either note, so both are still sounding when their release begins.
    // The first gives way at 0.07 s to the second at 0.075 s.
    coin.env = Env(0.001f, 0.6f, 0, 0.05f);
    coin.gain = 0.6f;
    RenderNote(b, coin, At(0, 0.07, Hz("B5")));
    RenderNote(b, coin, At(0.075, 0.45, Hz("E6")));
  }, {0.3f, 0.5f, 0.15f, 1});
}

AudioClip PlayerDie() {
  return Effect("ac_PlayerDie", 1.75, [](Buffer& b) {
    Instrument horn;
    horn.wave = Wave::Saw;
    horn.wave2 = Wave::Square;
    horn.mix2 = 0.4f;
    horn.cutoff = 700;
    horn.cutoffEnv = 1500;
    horn.cutoffDecay = 6;
    horn.env = Env(0.02f, 0.15f, 0.7f, 0.12f);
    horn.vibratoHz = 6;
    horn.vibratoCents = 35;
    horn.vibratoDelay = 0.25f;
    horn.glide = -1;
    horn.glideTime = 0.03f;
    // The line falls one semitone a note, B4, Bb4, A4 and then Ab4. The last note is written
    // separately because it is held, and its start 0.78 is the next step of the same 0.26 s
    // spacing.
    const char* fall[] = {"B4", "Bb4", "A4"};
    for (int i = 0; i < 3; ++i) RenderNote(b, horn, At(0.26 * i, 0.2, Hz(fall[i])));
    RenderNote(b, horn, At(0.78, 0.7, Hz("Ab4")));
  }, {0.5f, 0.5f, 0.2f, 1});
}

Instrument SoftLead() {
  Instrument lead;
  lead.wave = Wave::Triangle;
  lead.mix2 = 0.3f;
  lead.ratio2 = 2;
  lead.env = Env(0.01f, 0.3f, 0.5f, 0.25f);
  lead.vibratoHz = 5;
  lead.vibratoCents = 15;
  return lead;
}

AudioClip FailWindowOpen() {
  return Effect("ac_FailWindowOpen", 1.5, [](Buffer& b) {
    const Instrument lead = SoftLead();
    // A falling A minor triad, each note starting 0.03 s or so after the one before has ended. The
    // last one finishes at 0.56 + 0.6 + 0.25 = 1.41 s, close to the end of the 1.5 s buffer.
    RenderNote(b, lead, At(0, 0.25, Hz("E5")));
    RenderNote(b, lead, At(0.28, 0.25, Hz("C5")));
    RenderNote(b, lead, At(0.56, 0.6, Hz("A4")));
  }, {0.5f, 0.5f, 0.3f, 1});
}

AudioClip ZombiesHowl() {
  return Effect("ac_ZombiesHowl_0", 2.0, [](Buffer& b) {
    Instrument howl;
    howl.wave = howl.wave2 = Wave::Saw;
    howl.mix2 = 1;
    howl.detuneCents = 15;
    howl.noise = 0.3f;
    howl.filter = Filter::Kind::BandPass;
    howl.cutoff = 700;
    howl.q = 2;
    howl.glide = 5;
    howl.glideTime = 0.25f;
    howl.vibratoHz = 4.5f;
    howl.vibratoCents = 60;
    howl.vibratoDelay = 0.3f;
    howl.env = Env(0.25f, 0.5f, 0.7f, 0.5f);
    // The slow attack and release make the swell. The note and its release take 1.7 s, and the
    // rest of the 2 s is for the room.
    RenderNote(b, howl, At(0, 1.2, 110));
  }, {0.7f, 0.5f, 0.4f, 1});
}

AudioClip AttackPunch() {
  return Effect("ac_AttacPunch", 0.3, [](Buffer& b) {
    Instrument punch;
    punch.glide = 12;
    punch.glideTime = 0.015f;
    punch.noise = 1;
    punch.noiseDecay = 40;
    punch.cutoff = 1800;
    punch.cutoffEnv = 3000;
    punch.cutoffDecay = 30;
    punch.env = Env(0.001f, 0.12f, 0, 0.05f);
    RenderNote(b, punch, At(0, 0.08, 110));
  }, {0.3f, 0.6f, 0.1f, 1});
}

AudioClip HitWithCoin() {
  return Effect("ac_HitWithCoin", 0.5, [](Buffer& b) {
    Instrument clink;
    clink.fmRatio = 3.73f;
    clink.fmIndex = 3;
    clink.fmDecay = 15;
    clink.env = Env(0.001f, 0.25f, 0, 0.08f);
    RenderNote(b, clink, At(0, 0.05, 1800));
    // A second, higher clink at half velocity overlaps the first one, like a small bounce.
    RenderNote(b, clink, At(0.04, 0.05, 2400, 0.5f));
  }, {0.3f, 0.4f, 0.2f, 1});
}

// ---- Music ---------------------------------------------------------------------------------

// A chord of the progression: pitch classes from the root, and where it sits in beats.
struct Chord {
  // The root is a pitch class from 0 (C) to 11 (B), without an octave. The octave is chosen later
  // from the `low` argument of BassLine, Chords or Arpeggio.
  int root = 0;
  // Semitones above the root, the root itself first. BassLine reads entry 1, so a chord needs at
  // least two entries.
  std::vector<int> intervals;
  double start = 0, beats = 4;
};

// Reads chord names separated by spaces, bars or line ends. The '|' is only a separator and is not
// checked against the metre.
std::vector<Chord> ParseChords(std::string_view text) {
  std::vector<Chord> chords;
  double beat = 0, beats = 4;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '|' && text[j] != '\n') ++j;
    // No token was found, so only separators were left at the end of the text.
    if (i == j) break;
    std::string token(text.substr(i, j - i));
    i = j;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      // atof gives 0 for text that is not a number. The lower limit of a quarter beat turns that,
      // and a zero or negative length, into a chord that still moves the beat forward.
      beats = std::max(0.25, std::atof(token.c_str() + colon + 1));
      token.resize(colon);
    }
    // A '#' or 'b' belongs to the root: "Bb" has a root of two characters and no suffix, "Bm" has
    // the root B and the suffix "m".
    const size_t rootLength = token.size() > 1 && (token[1] == '#' || token[1] == 'b') ? 2 : 1;
    // NoteNumber reads a note with its octave, so a 4 is added. Only the remainder by 12 is kept,
    // so the octave has no effect: "F#m" becomes F#4 and then pitch class 6.
    const int midi = NoteNumber(token.substr(0, rootLength) + "4");
    if (midi < 0) {
      engine::Log::Warningf("sound bank: '", token, "' is not a chord; skipped");
      // A skipped chord still takes up its time, so the chords after it stay in place and the gap
      // is silent.
      beat += beats;
      continue;
    }
    const std::string kind = token.substr(rootLength);
    Chord c;
    c.root = midi % 12;
    // A suffix not listed here is read as a major triad without a warning, and so is a bare root.
    c.intervals = kind == "m"      ? std::vector<int>{0, 3, 7}
                  : kind == "7"    ? std::vector<int>{0, 4, 7, 10}
                  : kind == "maj7" ? std::vector<int>{0, 4, 7, 11}
                  : kind == "m7"   ? std::vector<int>{0, 3, 7, 10}
                  : kind == "sus4" ? std::vector<int>{0, 5, 7}
                                   : std::vector<int>{0, 4, 7};
    c.start = beat;
    c.beats = beats;
    chords.push_back(c);
    beat += beats;
  }
  return chords;
}

// The lowest MIDI note at or above `low` with this pitch class.
int Above(int pitchClass, int low) { return low + ((pitchClass - low) % 12 + 12) % 12; }

// Chord tones voiced close together from `low` upwards.
std::vector<float> Voicing(const Chord& c, int low) {
  // Every tone lands in the twelve notes from `low` up, so neighbouring chords stay close
  // together. C major from 55 gives 60, 64 and 55, sorted to 55, 60, 64: the first voice is the
  // lowest tone and need not be the root.
  std::vector<int> m;
  for (int iv : c.intervals) m.push_back(Above((c.root + iv) % 12, low));
  std::sort(m.begin(), m.end());
  std::vector<float> f;
  for (int n : m) f.push_back(NoteFrequency(float(n)));
  return f;
}

// One hit of a per-chord pattern: tone 0 root, 1 fifth, 2 octave, 3 third.
struct Hit {
  // Beat and length count in beats from the start of the chord. BassLine uses `tone` as an index
  // into a table of four, so it must be 0 to 3; Chords ignores it.
  double beat, length;
  int tone;
  float velocity;
};

std::vector<Note> BassLine(const std::vector<Chord>& chords, const std::vector<Hit>& pattern, double spb, int low) {
  std::vector<Note> notes;
  for (const Chord& c : chords) {
    // The root is placed at or above `low`. With 33, a C chord gets 36, its fifth 43 and its
    // octave 48.
    const int root = Above(c.root, low);
    // The second chord tone stands in for the third, so for a sus4 chord tone 3 plays the fourth.
    const int third = root + c.intervals[1];
    for (const Hit& h : pattern) {
      // Hits beyond a short chord are dropped: of hits at 0, 1.5, 2, 3 and 3.5, a two-beat chord
      // keeps the first two. The lengths are left as they are, while Chords shortens them.
      if (h.beat >= c.beats) continue;
      const int offset[] = {0, 7, 12, third - root};
      notes.push_back(At((c.start + h.beat) * spb, h.length * spb, NoteFrequency(float(root + offset[h.tone])), h.velocity));
    }
  }
  return notes;
}

// Block chords at the given beats of every chord, voices spread across the stereo field.
std::vector<Note> Chords(const std::vector<Chord>& chords, const std::vector<Hit>& pattern, double spb, int low,
                         float spread) {
  std::vector<Note> notes;
  for (const Chord& c : chords) {
    const std::vector<float> voice = Voicing(c, low);
    for (const Hit& h : pattern) {
      if (h.beat >= c.beats) continue;
      // The hit is cut at the end of its chord, so a four-beat pad note on a two-beat chord lasts
      // two beats and is not held into the next harmony.
      const double length = std::min(h.length, c.beats - h.beat);
      for (size_t v = 0; v < voice.size(); ++v) {
        // The voices go from -spread to +spread, lowest first: three voices with 0.45 sit at
        // -0.45, 0 and 0.45. A single voice stays in the middle, which also avoids dividing by
        // zero.
        const float pan = voice.size() > 1 ? spread * (2.0f * float(v) / float(voice.size() - 1) - 1) : 0;
        notes.push_back(At((c.start + h.beat) * spb, length * spb, voice[v], h.velocity, pan));
      }
    }
  }
  return notes;
}

// Broken chords: `order` indexes the voicing (plus its root an octave up), one per `step` beats.
std::vector<Note> Arpeggio(const std::vector<Chord>& chords, const std::vector<int>& order, double step, double spb,
                           int low, float velocity, double fromBeat, double toBeat) {
  std::vector<Note> notes;
  for (const Chord& c : chords) {
    // Only the start of a chord is compared with the range, so a chord that begins just before
    // toBeat is played to its end.
    if (c.start < fromBeat || c.start >= toBeat) continue;
    std::vector<float> voice = Voicing(c, low);
    // The extra voice is the lowest tone of the sorted voicing an octave up. It gives a triad a
    // fourth entry, so index 3 is valid for triads and seventh chords alike.
    voice.push_back(voice[0] * 2);
    int k = 0;
    // The small margin stops rounding in the repeated addition from adding one more note at the
    // very end of a chord. k starts again with each chord, and so do the order, the accents and
    // the panning.
    for (double b = 0; b < c.beats - 1e-9; b += step, ++k) {
      // `order` must not be empty. The second remainder folds an index beyond the voicing back
      // into it.
      const int idx = order[size_t(k) % order.size()] % int(voice.size());
      const float pan = (k % 2 ? 0.35f : -0.35f);
      const float accent = (k % 4 == 0) ? 1.0f : 0.8f;
      notes.push_back(At((c.start + b) * spb, step * spb * 0.8, voice[size_t(idx)], velocity * accent, pan));
    }
  }
  return notes;
}

// A drum line from a step pattern (sixteenth notes; X loud, x medium, o soft, . rest),
// repeated over bars [fromBar, toBar).
std::vector<Note> Steps(std::string_view pattern, double spb, int fromBar, int toBar, float freq, double length,
                        float pan = 0) {
  std::vector<Note> notes;
  if (pattern.empty()) return notes;
  for (int bar = fromBar; bar < toBar; ++bar) {
    for (int s = 0; s < 16; ++s) {
      // The position counts from the start of the track and not from fromBar. A pattern of 16
      // steps repeats every bar, a longer one runs over several bars, and a part that enters late
      // keeps its place in it.
      const char c = pattern[size_t(bar * 16 + s) % pattern.size()];
      const float v = c == 'X' ? 1.0f : c == 'x' ? 0.7f : c == 'o' ? 0.42f : 0.0f;
      // A bar is four beats and a step a quarter of a beat. Step 4 of bar 8 is beat 33, at 116 bpm
      // about 17.07 s.
      if (v > 0) notes.push_back(At((bar * 4 + s * 0.25) * spb, length, freq, v, pan));
    }
  }
  return notes;
}

// All three tracks build their kick from this one, two of them with a lower gain, so a change here
// is heard in each of them.
Instrument Kick() {
  Instrument k;
  k.glide = 24;
  k.glideTime = 0.018f;
  k.env = Env(0.001f, 0.28f, 0, 0.04f);
  k.noise = 0.25f;
  k.noiseDecay = 300;
  k.gain = 0.9f;
  return k;
}
// Noise with a triangle under it. The calm track turns it into a rim click and the playful one
// into a clap by changing a few fields, so its other settings matter there as well.
Instrument Snare() {
  Instrument s;
  s.wave = Wave::Noise;
  s.wave2 = Wave::Triangle;
  s.mix2 = 0.6f;
  s.filter = Filter::Kind::BandPass;
  s.cutoff = 1800;
  s.q = 0.8f;
  s.env = Env(0.001f, 0.14f, 0, 0.05f);
  s.gain = 0.4f;
  return s;
}
Instrument Hat() {
  Instrument h;
  h.wave = Wave::Noise;
  h.filter = Filter::Kind::HighPass;
  h.cutoff = 7500;
  h.env = Env(0.001f, 0.035f, 0, 0.02f);
  h.gain = 0.2f;
  return h;
}
Instrument Shaker() {
  Instrument h;
  h.wave = Wave::Noise;
  h.filter = Filter::Kind::BandPass;
  h.cutoff = 6500;
  h.q = 1.2f;
  h.env = Env(0.012f, 0.05f, 0, 0.03f);
  h.gain = 0.22f;
  return h;
}

// A track being assembled: a dry bus (bass, drums) and a bus that gets the room (the rest).
struct Song {
  float bpm;
  int bars;
  double spb;
  Buffer dry, rich;
  // Both buses get the same number of frames, since Finish adds one onto the other.
  Song(float bpm_, int bars_)
      : bpm(bpm_), bars(bars_), spb(60.0 / bpm_), dry(2, Frames(bpm_, bars_)), rich(2, Frames(bpm_, bars_)) {}
  // Build repeats this formula to declare the length of the clip, so the two have to change
  // together. 32 bars at 116 bpm are 128 * 60 / 116 = 66.2 s.
  static int64_t Frames(float bpm, int bars) { return std::llround(bars * 4 * 60.0 / bpm * kRate); }
  double Beats() const { return bars * 4.0; }
  std::vector<Note> Score(std::string_view text, float gate = 0.9f) const {
    // A length that does not match is only reported, and the score is still used as written. The
    // tolerance lets sums of fractional beats differ by rounding.
    if (std::fabs(ScoreBeats(text) - Beats()) > 1e-6) {
      engine::Log::Warningf("sound bank: a score has ", ScoreBeats(text), " beats, the track ", Beats());
    }
    return ParseScore(text, bpm, 0, gate);
  }
  std::vector<int16_t> Finish(const ReverbSettings& room) {
    // The reverb is applied before the mix so that bass and drums stay dry. Both buses are changed
    // in place, so Finish is to be called once, after the last part has been rendered.
    ApplyReverb(rich, room, Tail::Wrap);
    dry.Mix(rich);
    // Bring the track to the common loudness; drum hits that would stick out above the
    // knee are rounded off gently instead of setting the level for the whole track.
    double sum = 0;
    // Summed in double: over a whole track the total grows so large that a float would lose the
    // small squares.
    for (float x : dry.samples) sum += double(x) * x;
    const float rms = float(std::sqrt(sum / double(std::max<size_t>(dry.samples.size(), 1))));
    // A silent track has no level to scale from, and the gain below would divide by zero.
    if (rms <= 0) return ToS16(dry);
    const float gain = kMusicRms / rms, knee = 0.5f;
    for (float& x : dry.samples) {
      const float y = std::fabs(x * gain);
      // Up to the knee a sample is unchanged, above it the curve bends towards 1 without reaching
      // it, and copysign restores the sign. A scaled value of 1.0 becomes 0.5 + 0.5 * tanh(1) =
      // 0.88. The slope is 1 at the knee, so there is no audible corner.
      x = std::copysign(y <= knee ? y : knee + (1 - knee) * std::tanh((y - knee) / (1 - knee)), x);
    }
    // Only turns a track down. Raising a quieter one to the peak would undo the common RMS.
    if (Peak(dry) > kMusicPeak) Normalize(dry, kMusicPeak);
    return ToS16(dry);
  }
};

std::string Repeat(std::initializer_list<const char*> parts) {
  std::string s;
  // The space keeps the last token of one part apart from the first of the next. Without it "C"
  // followed by "C G" would be read as "CC".
  for (const char* p : parts) s += std::string(p) + " ";
  return s;
}

// Bright and bouncy, C major, 116 bpm: bell lead over a warm pad, arpeggios, full kit.
std::vector<int16_t> RenderCheerful() {
  // Tempo and bars are repeated in kTracks, from which Build declares the length, so change them
  // in both places.
  Song song(116, 32);
  const double spb = song.spb;
  const char* chordsA = "C G Am F C G F:2 G:2 C";
  const char* chordsB = "F G Em Am Dm G Em:2 Am:2 Dm:2 G7:2";
  const auto chords = ParseChords(Repeat({chordsA, chordsA, chordsB, chordsA}));
  const char* melodyA =
      "E5:0.5 G5 C6:1 B5:0.5 G5 E5:1 | D5:0.5 G5 B5:1 A5:0.5 G5 D5:1 | C5:0.5 E5 A5:1 G5:0.5 E5 C5:1 |"
      "F5:1 E5:0.5 D5 C5:1 r:1 | E5:0.5 G5 C6:1 D6:0.5 C6 G5:1 | B5:0.5 A5 G5:1 D5 G5 |"
      "A5:0.5 G5 F5:1 D5:0.5 E5 F5:1 | E5:1.5 D5:0.5 C5:2";
  const char* melodyB =
      "A5:1 C6 A5:0.5 G5 F5:1 | G5:1 B5 D6 B5 | G5:1.5 E5:0.5 B4:1 E5 | C6:1.5 B5:0.5 A5:2 |"
      "F5:1 A5 D6 C6 | B5:1 G5 D5 F5 | E5:1 G5 A5 C6 | D6:1.5 C6:0.5 B5:1 G5";
  // The form is A A B A, in the same order as the chords. The gate of 0.85 leaves a small gap
  // after each note.
  const auto melody = song.Score(Repeat({melodyA, melodyA, melodyB, melodyA}), 0.85f);

  Instrument lead;
  lead.wave2 = Wave::Triangle;
  lead.mix2 = 0.5f;
  lead.fmRatio = 1;
  lead.fmIndex = 1.6f;
  lead.fmDecay = 4;
  lead.env = Env(0.005f, 0.4f, 0.45f, 0.18f);
  lead.vibratoHz = 5;
  lead.vibratoCents = 10;
  lead.vibratoDelay = 0.3f;
  lead.gain = 0.5f;
  RenderNotes(song.rich, lead, melody, Tail::Wrap);

  Instrument pad;
  pad.wave = pad.wave2 = Wave::Saw;
  pad.mix2 = 1;
  pad.detuneCents = 12;
  pad.cutoff = 1100;
  pad.env = Env(0.35f, 0.5f, 0.8f, 0.6f);
  pad.gain = 0.07f;
  // One hit per chord, held for its full length because Chords trims the four beats where needed.
  // The slow attack lets the pad swell in behind the lead.
  RenderNotes(song.rich, pad, Chords(chords, {{0, 4, 0, 1}}, spb, 55, 0.45f), Tail::Wrap);

  Instrument pluck;
  pluck.wave = Wave::Triangle;
  pluck.fmRatio = 2;
  pluck.fmIndex = 1;
  pluck.fmDecay = 12;
  pluck.cutoff = 3000;
  pluck.env = Env(0.002f, 0.22f, 0, 0.12f);
  pluck.gain = 0.2f;
  // Plays from beat 32, bar 8, to beat 128, the end of the track, so the first section is heard
  // without it. Index 3 is the doubled top voice of a triad, but the highest chord tone of a
  // seventh chord.
  RenderNotes(song.rich, pluck, Arpeggio(chords, {0, 1, 2, 3, 2, 1, 2, 1}, 0.5, spb, 64, 1, 32, 128), Tail::Wrap);

  Instrument bass;
  bass.wave = Wave::Saw;
  bass.wave2 = Wave::Sine;
  bass.mix2 = 0.8f;
  bass.cutoff = 350;
  bass.cutoffEnv = 600;
  bass.cutoffDecay = 10;
  bass.env = Env(0.004f, 0.25f, 0.6f, 0.06f);
  bass.gain = 0.5f;
  // The bass goes to the dry bus, so the room does not blur the low notes. On a four-beat chord it
  // plays the root twice, then the fifth, the octave and the fifth.
  RenderNotes(song.dry, bass,
              BassLine(chords, {{0, 0.9, 0, 1}, {1.5, 0.4, 0, 0.7f}, {2, 0.9, 1, 0.9f}, {3, 0.4, 2, 0.8f}, {3.5, 0.4, 1, 0.7f}},
                       spb, 33),
              Tail::Wrap);

  RenderNotes(song.dry, Kick(), Steps("X.......X..x....", spb, 0, 32, 48, 0.12), Tail::Wrap);
  // Steps 4 and 12 are the second and fourth beat of the bar. The snare waits until bar 8, the
  // point where the arpeggio also enters.
  RenderNotes(song.dry, Snare(), Steps("....X.......X...", spb, 8, 32, 200, 0.1, -0.05f), Tail::Wrap);
  RenderNotes(song.dry, Hat(), Steps("o.x.o.x.o.x.o.xo", spb, 0, 32, 100, 0.02, 0.25f), Tail::Wrap);
  return song.Finish({0.6f, 0.5f, 0.28f, 1});
}

// Gentle and warm, D major, 84 bpm: electric piano chords, a soft sung lead with echo,
// long bass notes and a shaker.
std::vector<int16_t> RenderCalm() {
  Song song(84, 24);
  const double spb = song.spb;
  const char* chordsA = "D Bm G A D F#m G A";
  const char* chordsB = "Gmaj7 A F#m Bm Gmaj7 A D D";
  const auto chords = ParseChords(Repeat({chordsA, chordsB, chordsA}));
  const char* melodyA =
      "F#5:1.5 E5:0.5 D5:1 A4:1 | B4:1.5 C#5:0.5 D5:1 F#5:1 | G5:1.5 F#5:0.5 E5:1 D5:1 | E5:3 r:1 |"
      "F#5:1.5 G5:0.5 A5:1 D6:1 | C#6:1.5 B5:0.5 A5:1 F#5:1 | B5:1.5 A5:0.5 G5:1 E5:1 | F#5:2 E5:2";
  const char* melodyB =
      "D5:1 G5:1 B5:1.5 A5:0.5 | A5:2 E5:2 | C#5:1 F#5:1 A5:2 | B5:1.5 A5:0.5 F#5:1 D5:1 |"
      "G5:1 B5:1 D6:1.5 C#6:0.5 | C#6:2 A5:2 | A5:1.5 F#5:0.5 E5:1 D5:1 | D5:3 r:1";
  const auto melody = song.Score(Repeat({melodyA, melodyB, melodyA}), 0.95f);

  // The lead gets a buffer of its own so that the echo repeats only the tune. Mixed into the rich
  // bus afterwards, the lead and its echoes share the room with the piano.
  Buffer lead(2, song.dry.Frames());
  Instrument voice;
  voice.wave2 = Wave::Triangle;
  voice.mix2 = 0.4f;
  voice.env = Env(0.04f, 0.6f, 0.6f, 0.35f);
  voice.vibratoHz = 4.8f;
  voice.vibratoCents = 14;
  voice.vibratoDelay = 0.35f;
  voice.gain = 0.42f;
  RenderNotes(lead, voice, melody, Tail::Wrap);
  // The delay is three quarters of a beat, at 84 bpm 0.714 * 0.75 = 0.54 s, so the repeats fall in
  // rhythm between the beats.
  ApplyEcho(lead, float(spb * 0.75), 0.35f, 0.3f, Tail::Wrap);
  song.rich.Mix(lead);

  Instrument piano;
  piano.fmRatio = 1;
  piano.fmIndex = 1.4f;
  piano.fmDecay = 2.5f;
  piano.mix2 = 0.12f;
  piano.ratio2 = 4;
  piano.env = Env(0.003f, 1.2f, 0.25f, 0.4f);
  piano.gain = 0.2f;
  // The second hit starts at beat 2.5 and ends at 3.9, just before the next four-beat chord.
  RenderNotes(song.rich, piano, Chords(chords, {{0, 1.8, 0, 0.9f}, {2.5, 1.4, 0, 0.6f}}, spb, 57, 0.4f), Tail::Wrap);

  const Instrument bell = Bell(2, 1.2f, 6, 0.5f);
  // Beats 32 to 64 are the middle section, so the bell is heard only there. One note a beat at
  // velocity 0.16 keeps it behind the tune.
  RenderNotes(song.rich, bell, Arpeggio(chords, {3, 2, 1, 2}, 1, spb, 69, 0.16f, 32, 64), Tail::Wrap);

  Instrument bass;
  bass.wave = Wave::Triangle;
  bass.wave2 = Wave::Sine;
  bass.mix2 = 1;
  bass.cutoff = 600;
  bass.env = Env(0.02f, 0.6f, 0.7f, 0.2f);
  bass.gain = 0.55f;
  RenderNotes(song.dry, bass, BassLine(chords, {{0, 2.4, 0, 1}, {2.5, 1.3, 1, 0.75f}}, spb, 33), Tail::Wrap);

  Instrument softKick = Kick();
  softKick.gain = 0.6f;
  RenderNotes(song.dry, softKick, Steps("X.........x.....", spb, 0, 24, 46, 0.1), Tail::Wrap);
  RenderNotes(song.dry, Shaker(), Steps("x.o.x.o.x.o.x.oo", spb, 0, 24, 100, 0.03, 0.3f), Tail::Wrap);
  // A copy of the snare with a brighter, quieter setting. Its single hit on step 8 is the third
  // beat of the bar, which keeps the slow feel.
  Instrument rim = Snare();
  rim.cutoff = 2500;
  rim.gain = 0.22f;
  RenderNotes(song.dry, rim, Steps("........x.......", spb, 8, 24, 320, 0.05, -0.2f), Tail::Wrap);
  return song.Finish({0.75f, 0.55f, 0.38f, 1});
}

// Light and bouncy, F major, 108 bpm: staccato marimba, oom-pah bass, off-beat stabs and
// wood-block percussion.
std::vector<int16_t> RenderPlayful() {
  Song song(108, 32);
  const double spb = song.spb;
  const char* chordsA = "F C Dm Bb F C Bb:2 C:2 F";
  const char* chordsB = "Bb C Am Dm Gm C F C";
  const auto chords = ParseChords(Repeat({chordsA, chordsA, chordsB, chordsA}));
  const char* melodyA =
      "C5:0.5 F5 r A5 G5 F5 r C5 | E5:0.5 G5 r C6 Bb5 G5 r:1 | D5:0.5 F5 r A5 G5 F5 E5 D5 |"
      "F5:1.5 D5:0.5 Bb4:1 r:1 | C5:0.5 F5 r A5 C6 A5 r F5 | G5:0.5 E5 r G5 C6:1 r:1 |"
      "D6:0.5 C6 Bb5 A5 G5 A5 Bb5 G5 | F5:1 r:0.5 C5 F5:1 r:1";
  const char* melodyB =
      "D5:1 F5 Bb5 A5:0.5 G5 | E5:1 G5 C6:1.5 r:0.5 | A5:0.5 G5 E5 C5 E5:1 A5 | F5:1.5 E5:0.5 D5:1 r:1 |"
      "G5:0.5 A5 Bb5:1 D6 Bb5 | C6:0.5 Bb5 A5 G5 E5:1 C5 | A5:0.5 G5 F5 A5 C6:1 A5 | G5:1 E5:0.5 D5 C5:1 r:1";
  // The gate of 0.7 shortens the notes for the staccato feel; the calm track uses 0.95.
  const auto melody = song.Score(Repeat({melodyA, melodyA, melodyB, melodyA}), 0.7f);

  Instrument marimba;
  marimba.fmRatio = 4;
  marimba.fmIndex = 2.2f;
  marimba.fmDecay = 28;
  marimba.mix2 = 0.2f;
  marimba.ratio2 = 2;
  marimba.env = Env(0.001f, 0.45f, 0, 0.08f);
  marimba.gain = 0.6f;
  RenderNotes(song.rich, marimba, melody, Tail::Wrap);
  // The second verse doubles the tune an octave down, softer.
  std::vector<Note> low;
  for (const Note& n : Shift(melody, -12)) {
    // Keeps the shifted notes of bars 16 to 31, at 108 bpm from 35.6 to 71.1 s. The margin holds
    // on to a note on the boundary that rounding has put slightly early. The velocity is lowered
    // on the stored copy, so the melody itself is unchanged.
    if (n.start >= 16 * 4 * spb - 1e-6 && n.start < 32 * 4 * spb) low.push_back(n), low.back().velocity *= 0.35f;
  }
  RenderNotes(song.rich, marimba, low, Tail::Wrap);

  Instrument stab;
  stab.wave = stab.wave2 = Wave::Square;
  stab.mix2 = 0.6f;
  stab.detuneCents = 8;
  stab.cutoff = 1600;
  stab.cutoffEnv = 1500;
  stab.cutoffDecay = 20;
  stab.env = Env(0.003f, 0.12f, 0, 0.05f);
  stab.gain = 0.08f;
  // The stabs fall on beats 1 and 3 counted from zero, between the bass notes on 0 and 2. Together
  // they make the oom-pah, so the two patterns belong together.
  RenderNotes(song.rich, stab, Chords(chords, {{1, 0.2, 0, 0.8f}, {3, 0.2, 0, 0.8f}, {3.5, 0.15, 0, 0.5f}}, spb, 58, 0.5f),
              Tail::Wrap);

  Instrument bass;
  bass.wave = Wave::Triangle;
  bass.wave2 = Wave::Sine;
  bass.mix2 = 0.5f;
  bass.cutoff = 900;
  bass.env = Env(0.002f, 0.3f, 0, 0.06f);
  bass.gain = 0.65f;
  RenderNotes(song.dry, bass, BassLine(chords, {{0, 0.5, 0, 1}, {2, 0.5, 1, 0.85f}, {3.5, 0.25, 3, 0.5f}}, spb, 33),
              Tail::Wrap);

  Instrument block;
  block.fmRatio = 1.5f;
  block.fmIndex = 1.5f;
  block.fmDecay = 60;
  block.env = Env(0.0005f, 0.05f, 0, 0.02f);
  block.gain = 0.2f;
  RenderNotes(song.dry, block, Steps("..x...x..x..x.x.", spb, 0, 32, 1050, 0.02, 0.3f), Tail::Wrap);
  Instrument kick = Kick();
  kick.gain = 0.55f;
  RenderNotes(song.dry, kick, Steps("X.......X.......", spb, 0, 32, 50, 0.1), Tail::Wrap);
  Instrument clap = Snare();
  // Without the triangle under it only the noise is left, which turns the snare into a clap.
  clap.mix2 = 0;
  clap.cutoff = 1400;
  clap.q = 1;
  RenderNotes(song.dry, clap, Steps("....x.......x...", spb, 8, 32, 200, 0.06, -0.1f), Tail::Wrap);
  // Enters at bar 16 together with the lower octave of the tune, so the second half sounds fuller.
  RenderNotes(song.dry, Hat(), Steps("o.o.o.o.o.o.o.o.", spb, 16, 32, 100, 0.02, 0.25f), Tail::Wrap);
  return song.Finish({0.5f, 0.5f, 0.25f, 1});
}

// What Build needs to declare a track without rendering it. bpm and bars must equal the values
// that the render function gives to its Song.
struct TrackPlan {
  const char* name;
  float bpm;
  int bars;
  std::vector<int16_t> (*render)();
};
// The order here is the order of MusicNames and of the bank's music list. SM::Awake looks up
// "Sounds/Bgm" by name, so that entry has to keep its name.
const TrackPlan kTracks[] = {
    {"Sounds/Bgm", 116, 32, RenderCheerful},
    {"Sounds/Bgm_Calm", 84, 24, RenderCalm},
    {"Sounds/Bgm_Playful", 108, 32, RenderPlayful},
};
}  // namespace

const std::vector<std::string>& SoundBank::EffectNames() {
  // Kept by hand beside the list in Build. A new effect needs its name here, its function there
  // and, to be played, a slot in SM::Awake.
  static const std::vector<std::string> names = {
      "ac_PlayerDie", "ac_ButtonClick",   "ac_CoinObtain", "ac_FailWindowOpen", "ac_SuccessWindowOpen",
      "ac_SuccessWindowPresentOpen",      "ac_ZombiesHowl_0", "ac_CenterMsg",   "S_ItemSelect",
      "S_ItemDelete", "S_PointObtain",    "ac_AttacPunch", "ac_HitWithCoin",    "S_Shock1",
      "S_WrongPair",  "S_NoPath",         "S_TimeTick",    "S_Celebrate"};
  return names;
}

const std::vector<std::string>& SoundBank::MusicNames() {
  // Taken from kTracks, so a new track appears here without a second list to maintain.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const TrackPlan& t : kTracks) n.push_back(t.name);
    return n;
  }();
  return names;
}

SoundBank SoundBank::Build() {
  SoundBank bank;
  // These calls only declare the clips; the drawing lambdas run later, so building the bank is
  // quick.
  for (AudioClip clip : {PlayerDie(), ButtonClick(), CoinObtain(), FailWindowOpen(), SuccessWindowOpen(),
                         WindowPresentOpen(), ZombiesHowl(), CenterMsg(), ItemSelect(), ItemDelete(), PointObtain(),
                         AttackPunch(), HitWithCoin(), Shock(), WrongPair(), NoPath(), TimeTick(), Celebrate()}) {
    // Filed under the clip's own name, so a second effect with the same name would replace the
    // first.
    bank.clips_[clip.Name()] = clip;
  }
  for (const TrackPlan& t : kTracks) {
    // The same rounding as Song::Frames, so that the declared length matches what render returns.
    const int64_t frames = std::llround(t.bars * 4 * 60.0 / t.bpm * kRate);
    AudioClip track = AudioClip::Deferred(t.name, 2, frames, [render = t.render] { return render(); });
    // Each track is filed twice: by name for Get, and in table order in the list from which the
    // music is taken.
    bank.clips_[t.name] = track;
    bank.music_.push_back(track);
  }
  return bank;
}

AudioClip SoundBank::Get(const std::string& name) const {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  // An unknown name gives an empty clip and a log line, not a failure. SM does not play empty
  // clips, so a misspelt name is heard as silence.
  engine::Log::Warningf("sound bank: no clip named '", name, "'");
  return {};
}

void SoundBank::Prepare() const {
  // Renders on the calling thread, the long tracks included, so the caller waits for all of it.
  for (const auto& [name, clip] : clips_) clip.Render();
}

std::vector<AudioClip> SoundBank::EffectsByFirstUse() const {
  // SM offers these to the prerender worker in this order as soon as the bank exists. Effects left
  // out are rendered when first needed, and a name that the bank does not have is passed over.
  static const char* const kOrder[] = {"ac_ButtonClick", "ac_SuccessWindowPresentOpen", "ac_CoinObtain", "ac_CenterMsg",
                                       "S_ItemSelect",   "S_ItemDelete",               "S_PointObtain", "ac_SuccessWindowOpen",
                                       "S_Shock1"};
  std::vector<AudioClip> out;
  for (const char* name : kOrder)
    if (auto it = clips_.find(name); it != clips_.end()) out.push_back(it->second);
  return out;
}

bool SoundBank::WriteAllWavs(const std::string& dir) const {
  if (!engine::Paths::EnsureDir(dir)) {
    engine::Log::Errorf("sound bank: cannot create the folder '", dir, "'");
    return false;
  }
  bool ok = true;
  for (const auto& [name, clip] : clips_) {
    std::string file = name;
    // A slash in a clip name would point into a subfolder that was not created: "Sounds/Bgm" is
    // written as Sounds_Bgm.wav.
    std::replace(file.begin(), file.end(), '/', '_');
    // WriteWav stands before the && so that it still runs after an earlier failure. One bad file
    // makes the result false, but the others are written.
    ok = engine::WriteWav(dir + "/" + file + ".wav", clip) && ok;
  }
  return ok;
}
