// The pause between background tracks as a listener hears it. The desktop run loop is played
// in miniature: a wall clock, frames whose game-time step is the wall time since the last
// frame capped as the run loop caps it, and a sound device that plays the queued mix in wall
// time and silence whenever the queue has run dry. A track's renderer moves the wall clock on
// by what rendering costs the main thread, so a render shows up as it does on a real device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/sm.h"
#include "engine/audio/mixer.h"
#include "engine/random.h"
#include "engine/run_loop.h"
#include "engine/world.h"

namespace {

constexpr double kFrame = 1 / 60.0;
constexpr double kQueue = 0.08;     // how far ahead of the device the loop keeps the queue
constexpr double kChunk = 0.01;     // resolution of what is heard
constexpr double kTrackGap = 5.0;   // game time between one track's end and the next start

struct Span {
  double from, to;  // wall time
};

// A world with the sound manager, on the run loop and the device described above.
class Player {
 public:
  Player() {
    engine::Random::InitState(5);
    auto* obj = engine::GameObject::Create("SM", nullptr, false);
    obj->AddComponent<engine::AudioSource>();
    obj->AddComponent<engine::AudioSource>();
    sm = obj->AddComponent<SM>();
    obj->SetActive(true);
  }

  // A steady tone of `seconds` that renders on first use and costs `renderCost` of wall time.
  engine::AudioClip Track(std::string name, double seconds, double renderCost) {
    const int64_t frames = std::llround(seconds * engine::kAudioRate);
    return engine::AudioClip::Deferred(std::move(name), 1, frames, [this, frames, renderCost] {
      wall += renderCost;
      return std::vector<int16_t>(size_t(frames), 3000);
    });
  }

  // Tops the device queue up, as the backend does once a frame (and once when it opens).
  void Pump() {
    if (queuedUntil < wall) queuedUntil = wall;  // the device ran dry and played silence
    const int frames = int((wall + kQueue - queuedUntil) * engine::kAudioRate);
    if (frames <= 0) return;
    std::vector<float> mix(size_t(frames) * 2);
    engine::AudioMixer::Main().MixFloatStereo(mix.data(), frames);
    // A render during the mix held the main thread: the new sound queues after it.
    const double at = std::max(queuedUntil, wall);
    const int chunk = int(kChunk * engine::kAudioRate);
    for (int i = 0; i < frames; i += chunk) {
      float peak = 0;
      for (int j = 2 * i; j < 2 * std::min(frames, i + chunk); ++j) peak = std::max(peak, std::fabs(mix[size_t(j)]));
      if (peak < 0.01f) continue;
      const double from = at + double(i) / engine::kAudioRate, to = from + kChunk;
      if (!heard.empty() && from - heard.back().to < kChunk / 2) heard.back().to = to;
      else heard.push_back({from, to});
    }
    queuedUntil = at + double(frames) / engine::kAudioRate;
  }

  void Frame() {
    wall += kFrame;
    const double dt = std::min(wall - lastFrame, engine::RunOptions{}.maxStep);
    lastFrame = wall;
    world.Step(float(dt));
    Pump();
    if (const engine::AudioClip& c = sm->BgmChannel()->Clip(); sm->BgmChannel()->IsMainPlaying())
      played.insert(c.Name());
  }

  // Silent stretches between what was heard, in wall time.
  std::vector<double> Gaps() const {
    std::vector<double> gaps;
    for (size_t i = 1; i < heard.size(); ++i) gaps.push_back(heard[i].from - heard[i - 1].to);
    return gaps;
  }

  engine::World world;
  SM* sm = nullptr;
  double wall = 0, lastFrame = 0, queuedUntil = 0;
  std::vector<Span> heard;          // stretches with music
  std::set<std::string> played;     // tracks that have been on
};

// Each case plays the sequence over two tracks until both have been heard and four pauses
// have passed. A window may hold the game (time scale 0) once, inside the first track or
// inside the first pause; the wait runs in game time, so that pause grows by the hold.
TEST(MusicSequence, PauseBetweenTracksIsFiveSecondsOfGameTimeHoweverLongTracksTakeToRender) {
  enum class Hold { None, InTrack, InPause };
  struct Case {
    const char* what;
    double renderCost;  // wall time each track holds the main thread on its first render
    Hold hold;
    double holdSeconds;
  };
  const Case cases[] = {
      {"tracks that render at once", 0, Hold::None, 0},
      {"tracks that take 3 s to render", 3, Hold::None, 0},
      {"3 s renders, a window holding the game 2 s inside the first track", 3, Hold::InTrack, 2},
      {"3 s renders, a window holding the game 2 s inside the first pause", 3, Hold::InPause, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player p;
    p.sm->bgms = {p.Track("short", 6, c.renderCost), p.Track("long", 9, c.renderCost)};
    p.Pump();  // the device opens before the first frame
    p.sm->PlayBgmRandom();
    bool held = c.hold == Hold::None;
    for (int frame = 0; frame < 60 * 600 && (p.played.size() < 2 || p.heard.size() < 5); ++frame) {
      const bool inTrack = p.heard.size() == 1 && p.wall > p.heard[0].from + 1;
      const bool inPause = p.heard.size() == 1 && !p.sm->BgmChannel()->IsMainPlaying() && p.wall > p.heard[0].to + 1;
      if (!held && ((c.hold == Hold::InTrack && inTrack) || (c.hold == Hold::InPause && inPause))) {
        held = true;
        p.world.timeScale = 0;
        for (const double until = p.wall + c.holdSeconds; p.wall < until - 1e-9;) p.Frame();
        p.world.timeScale = 1;
      }
      p.Frame();
    }
    ASSERT_EQ(p.played.size(), 2u) << "both tracks must have been heard";
    const std::vector<double> gaps = p.Gaps();
    ASSERT_GE(gaps.size(), 4u);
    // Within a frame and the queue's latency (which a render may have drained).
    for (size_t i = 0; i < gaps.size(); ++i) {
      const double expected = kTrackGap + (i == 0 ? c.holdSeconds : 0);
      EXPECT_NEAR(gaps[i], expected, kQueue + kFrame) << "pause " << i;
    }
  }
}

}  // namespace
