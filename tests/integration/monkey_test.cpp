// A monkey on the real main scene: seeded random input — presses, releases and drags at
// random points and (mostly) at the centres of the controls a finger could hit now, back
// keys, touches of the board's pairs and frames of random length — across every screen. After
// every frame the game must hold its promises: no crash, apples never negative, the word
// level inside the dictionary, and the root input gate never left closed: a fade or a pop-up
// closes it for at most a second, so a gate closed for several seconds of real time has
// been forgotten and the game no longer takes a finger. At the end, with no input left in
// flight, the gate is open. The second test also holds the game's clock: stopped only while
// a pop-up that stops it is on screen.
//
// A fault names its seed; replay one run with (MOLBANE_MONKEY_PRINT=1 lists every event)
//   MOLBANE_MONKEY_SEED=<seed> [MOLBANE_MONKEY_EVENTS=<n>] molbane_tests --gtest_filter='Monkey.<test>'
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "integration/game_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// 100,000 events in all, over several boots; a sanitizer build runs two fifths of them (fewer
// seeds' walks win a round, and the test must see the success screen).
constexpr int kRuns = 4;
constexpr int kEventsPerRun = (kSanitized ? 40000 : 100000) / kRuns;
// The longest closure of the root input gate a fade or a pop-up makes is the credits fade
// (1 s); the pop-ups take 0.2 s. A gate closed past this is one nobody will open.
constexpr double kGateStuckSeconds = 4;
// The longest step a frame takes in the run loop (after a stall).
constexpr float kLongestFrame = 0.25f;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class Monkey : public GameFixture {
 protected:
  // Where a finger would hit a control now: the centre of every active control that takes
  // the pointer, with interaction allowed and nothing else covering that centre.
  std::vector<engine::Vec2> ControlCentres() {
    std::vector<engine::UiNode> nodes;
    engine::CollectUi(nodes);
    std::vector<engine::Vec2> out;
    for (const engine::UiNode& n : nodes) {
      if (!n.interactable || !n.blocksRaycasts || n.screen.w <= 0 || n.screen.h <= 0) continue;
      bool handles = false;
      for (const auto& c : n.object->Components())
        if (auto* h = dynamic_cast<const engine::PointerHandler*>(c.get()); h && c->enabled())
          handles = handles || h->HandlesPress() || h->HandlesDrag() || h->HandlesScroll();
      if (!handles || !engine::GroupsAllowInteraction(n.object)) continue;
      const engine::Vec2 centre{n.screen.x + n.screen.w / 2, n.screen.y + n.screen.h / 2};
      for (engine::GameObject* h = engine::RaycastUi(nodes, centre); h; h = h->parent())
        if (h == n.object) {
          out.push_back(centre);
          break;
        }
    }
    return out;
  }

  // Names of the windows on screen now: the screens under the root and the pop-ups made at
  // run time.
  std::vector<std::string> WindowsOnScreen() const {
    std::vector<std::string> out;
    auto note = [&](engine::GameObject* o) {
      if (o->activeInHierarchy() && o->GetComponent<engine::Canvas>()) out.push_back(o->name);
    };
    for (const auto& root : world->Roots()) {
      note(root.get());
      if (root->GetComponent<QOR::Canvas_Root>())
        for (int i = 0; i < root->ChildCount(); ++i) note(root->Child(i));
    }
    return out;
  }
  void NoteWindowsShown() {
    for (std::string& name : WindowsOnScreen()) shown.insert(std::move(name));
  }
  // True when a window that may stop the game's clock is on screen: anything besides the
  // screens that run with the clock (and the layers always present).
  bool PausingWindowShown() const {
    static const std::set<std::string> running = {"Canvas_Root", "Canvas_Lobby", "Canvas_Play", "Canvas_Success",
                                                  "Canvas_Fail", "Canvas_MessageBase", "Canvas_Fade",
                                                  "Ads_HouseBanner", "QorFrameCounter"};
    for (const std::string& name : WindowsOnScreen())
      if (!running.count(name)) return true;
    return false;
  }

  // ---- the random source of one run
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool Chance(float p) { return Uniform(0, 1) < p; }
  engine::Vec2 AnyPoint() {
    return {Uniform(-20, world->screenWidth + 20.0f), Uniform(-20, world->screenHeight + 20.0f)};
  }
  engine::Vec2 ControlOrAnyPoint() {
    const std::vector<engine::Vec2> centres = ControlCentres();
    if (centres.empty() || Chance(0.15f)) return AnyPoint();
    const engine::Vec2 p = centres[Below(static_cast<int>(centres.size()))];
    return {p.x + Uniform(-4, 4), p.y + Uniform(-4, 4)};
  }
  float FrameLength() {
    const int r = Below(100);
    if (r < 70) return kFrame;
    if (r < 88) return 1 / 30.0f;
    if (r < 97) return 0.1f;
    return kLongestFrame;
  }

  // ---- feeding
  void Feed(engine::InputEvent::Type type, engine::Vec2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    world->input().Feed(e);
  }
  void Tick(float dt) {
    world->Step(dt);
    wallClock += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt));
    CheckInvariants();
  }
  void Note(const std::string& what) {
    std::ostringstream line;
    line << "#" << event << " t=" << world->realtime() << " scale=" << world->timeScale
         << " flow=" << (GM::inst() ? QOR::GameFlowName(GM::inst()->CurrentFlow()) : "-") << " " << what;
    if (printEvents) std::cerr << line.str() << "\n";
    trace.push_back(line.str());
    if (trace.size() > 40) trace.pop_front();
  }
  static std::string At(engine::Vec2 p) {
    std::ostringstream s;
    s << "(" << p.x << "," << p.y << ")";
    return s.str();
  }

  bool InRound() const { return GM::inst() && GM::inst()->CurrentFlow() == QOR::GameFlow::Round; }

  // One random event; most are followed by a frame, the rest share a frame with the next.
  void OneEvent() {
    using T = engine::InputEvent::Type;
    // A slow player mostly looks at the board until its clock runs out.
    const int r = slowPlayer && InRound() && Chance(0.9f) ? 99 : Below(100);
    if (r < 30) {  // a tap: down, a frame or a few, up at the same place
      const engine::Vec2 p = ControlOrAnyPoint();
      Note("tap " + At(p));
      Feed(T::PointerDown, p);
      held = true, last = p;
      for (int i = 1 + Below(3); i > 0 && !HasFatalFailure(); --i) Tick(FrameLength());
      Feed(T::PointerUp, p);
      held = false;
    } else if (r < 42) {
      const engine::Vec2 p = Chance(0.5f) ? ControlOrAnyPoint() : AnyPoint();
      Note("down " + At(p));
      Feed(T::PointerDown, p);
      held = true, last = p;
    } else if (r < 54) {
      const engine::Vec2 p = Chance(0.6f) ? last : AnyPoint();
      Note("up " + At(p));
      Feed(T::PointerUp, p);
      held = false;
    } else if (r < 64) {  // a drag step or a wander
      const engine::Vec2 p =
          Chance(0.7f) ? engine::Vec2{last.x + Uniform(-60, 60), last.y + Uniform(-60, 60)} : AnyPoint();
      Note("move " + At(p));
      Feed(T::PointerMove, p);
      last = p;
    } else if (r < 69) {
      Note("back");
      engine::InputEvent e;
      e.type = T::BackKey;
      world->input().Feed(e);
    } else if (r < 79) {  // a player's pair on the board, when a round takes touches
      if (!slowPlayer && InRound() && Molbane::inst()) {
        Note("board touch");
        touch.pauseSeconds = 0.05f;
        for (int i = 0; i < 4 && !HasFatalFailure(); ++i) {
          touch.BetweenFrames(*world);
          Tick(kFrame);
        }
      } else {
        Note("idle");
      }
    } else {
      const int frames = Chance(0.1f) ? 30 + Below(120) : 1 + Below(4);
      Note("frames x" + std::to_string(frames));
      for (int i = 0; i < frames && !HasFatalFailure(); ++i) Tick(FrameLength());
      NoteWindowsShown();
      return;
    }
    if (!HasFatalFailure() && Chance(0.7f)) Tick(FrameLength());
  }

  void CheckInvariants() {
    ++checks;
    GM* g = GM::inst();
    ASSERT_NE(g, nullptr) << Where();
    const QOR::PlayerInfo& p = g->playerInfo;
    ASSERT_GE(p._apple, 0) << Where();
    ASSERT_GE(store->GetInt(QOR::PlayerInfo::appleKey).value_or(0), 0) << Where();
    const int words = QOR::PlayerInfo::DictionarySize ? QOR::PlayerInfo::DictionarySize() : 0;
    ASSERT_GT(words, 0) << Where();
    ASSERT_GE(p._wordLevel, 1) << Where();
    ASSERT_LE(p._wordLevel, words) << Where();
    // A stopped clock with nothing on screen that stopped it is a frozen game.
    if (!checkClock || world->timeScale > 0 || PausingWindowShown()) {
      frozenSince = -1;
    } else if (frozenSince < 0) {
      frozenSince = world->realtime();
    } else {
      ASSERT_LT(world->realtime() - frozenSince, kGateStuckSeconds)
          << "the game's clock has stood still since t=" << frozenSince << " with no pop-up on screen" << Where();
    }
    if (QOR::Canvas_Root::IsInteractable()) {
      gateClosedSince = -1;
    } else if (gateClosedSince < 0) {
      gateClosedSince = world->realtime();
    } else {
      ASSERT_LT(world->realtime() - gateClosedSince, kGateStuckSeconds)
          << "the root input gate has been closed since t=" << gateClosedSince << Where();
    }
  }

  std::string Where() const {
    std::ostringstream s;
    s << "\n  seed " << seed << ", event " << event << "; time scale " << world->timeScale << "; on screen:";
    for (const std::string& name : WindowsOnScreen()) s << " " << name;
    s << "\n  the last events:";
    for (const std::string& line : trace) s << "\n    " << line;
    return s.str();
  }

  // One run: a fresh game on a fresh store, `events` random events, then a rest. On odd
  // seeds the monkey plays the board's pairs and wins rounds; on even ones it is a slow
  // player who leaves the board alone and lets the round's clock run out.
  void Run(int runSeed, int events) {
    seed = runSeed;
    rng.seed(static_cast<uint32_t>(runSeed));
    slowPlayer = runSeed % 2 == 0;
    trace.clear();
    gateClosedSince = frozenSince = -1;
    held = false;
    store = std::make_shared<engine::MemoryStore>();
    Reboot(runSeed);
    ASSERT_FALSE(HasFatalFailure());
    std::cerr << "monkey: seed " << runSeed << ", " << events << " events\n";
    for (event = 0; event < events; ++event) {
      OneEvent();
      if (HasFatalFailure()) return;
    }
    // Nothing in flight any more: the finger lifted, a few seconds without input.
    Note("rest");
    if (held) Feed(engine::InputEvent::Type::PointerUp, last);
    for (int i = 0; i < 5 * 60; ++i) {
      Tick(kFrame);
      if (HasFatalFailure()) return;
    }
    NoteWindowsShown();
    EXPECT_TRUE(QOR::Canvas_Root::IsInteractable()) << "the root input gate is closed at rest" << Where();
  }

  std::mt19937 rng;
  int seed = 0, event = 0;
  bool slowPlayer = false;
  bool checkClock = false;  // also fail on a game clock stopped with no pop-up on screen
  const bool printEvents = EnvInt("MOLBANE_MONKEY_PRINT", 0) != 0;  // every event to stderr
  long long checks = 0;
  bool held = false;
  engine::Vec2 last;
  double gateClosedSince = -1, frozenSince = -1;
  std::deque<std::string> trace;
  std::set<std::string> shown;
};

TEST_F(Monkey, RandomInputOnEveryScreenNeverCrashesNorSticksTheGateNorDrivesApplesNegative) {
  const int only = EnvInt("MOLBANE_MONKEY_SEED", 0);
  const int events = EnvInt("MOLBANE_MONKEY_EVENTS", kEventsPerRun);
  for (int run = 0; run < (only ? 1 : kRuns); ++run) {
    Run(only ? only : 1001 + run, events);
    if (HasFatalFailure()) return;
  }
  std::ostringstream seen;
  for (const std::string& name : shown) seen << " " << name;
  std::cerr << "monkey: " << checks << " checks; windows shown:" << seen.str() << "\n";
  // The monkey reaches every screen of the game, or it tests less than it claims.
  if (!only)
    for (const char* screen : {"Canvas_Lobby", "Canvas_Play", "Canvas_Option_Play", "Canvas_Success", "Canvas_Fail",
                               "Canvas_Option", "Canvas_Help", "Canvas_Creadit", "Canvas_Review", "Canvas_FindWord",
                               "Canvas_NewStudyWord"})
      EXPECT_TRUE(shown.count(screen)) << screen << " was never shown; seen:" << seen.str();
}

// The pop-ups that stop the game's clock (the options, the confirmation windows, full-screen
// adverts) each put back the time scale they found, or 1, when they close. However they
// overlap and in whatever order they close, the clock runs again once none is on screen.
TEST_F(Monkey, RandomInputNeverLeavesTheGameClockStoppedWithNoPopUpOnScreen) {
  checkClock = true;
  const int only = EnvInt("MOLBANE_MONKEY_SEED", 0);
  const int events = EnvInt("MOLBANE_MONKEY_EVENTS", kEventsPerRun / 2);
  for (int run = 0; run < (only ? 1 : kRuns); ++run) {
    Run(only ? only : 2001 + run, events);
    if (HasFatalFailure()) return;
  }
}

// What the monkey found first (seed 1): in a round, the apple button's confirmation is
// closed with the back key, and a second back key while it fades out (0.2 s) opens the
// options over it. The options must hold the clock while they are open and let it run
// once they close.
// Found by the monkey: a back key while a confirmation was still closing opened the options,
// and the two windows gave the time scale back in the wrong order (the clock ran under the
// options, then stood still with nothing on screen). The key now waits for the closing window.
TEST_F(Monkey, BackKeyWhileAConfirmationClosesWaitsAndTheClockComesBack) {
  ASSERT_TRUE(StartRoundFromLobby());
  ASSERT_TRUE(PressWhenReady("Button_Apple"));
  Step(0.5f);
  ASSERT_EQ(world->timeScale, 0) << "the confirmation stops the clock";
  BackKey();   // the confirmation starts to close
  BackKey();   // still closing: the key waits like a finger would
  Canvas_Option_Play* options = Canvas_Option_Play::inst();
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->IsShow());
  Step(1);
  EXPECT_EQ(world->timeScale, 1) << "the clock runs again once the confirmation is gone";
  BackKey();   // now the round opens the options, which stop the clock
  EXPECT_TRUE(options->IsShow());
  Step(1);
  EXPECT_EQ(world->timeScale, 0);
  BackKey();   // the options close
  Step(1);
  ASSERT_FALSE(options->IsShow());
  EXPECT_EQ(world->timeScale, 1) << "the clock stands still with nothing on screen";
}

}  // namespace
