// molbane: picks the backend, sets the engine up, loads the main scene and runs it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/measure.h"
#include "app/options.h"
#include "app/sdl_window_backend.h"
#include "core/game_components.h"
#include "core/gm.h"
#include "screens/canvas_lobby.h"
#include "core/sound_bank.h"
#include "data/sheet_checker.h"
#include "engine/kv_store.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/os.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/run_loop.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/world2d/world2d.h"
#include "engine/speech.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "platform/os/desktop_os.h"
#include "platform/store/sqlite_store.h"
#include "screens/scene_shot.h"
#ifdef MOLBANE_HAVE_SPEECH
#include "platform/speech/espeak_voice.h"
#endif
#ifdef MOLBANE_HAVE_SDL
#include "platform/sdl/sdl_screenshot.h"
#endif

namespace {

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::shared_ptr<engine::KeyValueStore> MakeStore(const AppOptions& o) {
  if (o.memoryStore) return std::make_shared<engine::MemoryStore>();
  return std::make_shared<platform::SqliteStore>(platform::DefaultStoreFile());
}

bool WriteShot(const engine::DrawList& frame, const std::string& file) {
#ifdef MOLBANE_HAVE_SDL
  if (platform::sdl::WriteScreenshot(frame, frame.width, frame.height, file)) {
    std::printf("screenshot: %s\n", file.c_str());
    return true;
  }
  std::fprintf(stderr, "molbane: could not write %s\n", file.c_str());
#else
  (void)frame;
  std::fprintf(stderr, "molbane: screenshots need the SDL backend (%s not written)\n", file.c_str());
#endif
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = Measure::Clock::now();
  AppOptions o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) {
    if (!error.empty()) std::fprintf(stderr, "molbane: %s\n", error.c_str());
    std::fputs(UsageText(), error.empty() ? stdout : stderr);
    return error.empty() ? 0 : 2;
  }
  if (o.checkSheets) return RunSheetChecker(engine::Paths::Assets() + "/sheets", std::cout);
  if (!o.writeSounds.empty()) {
    const bool ok = SoundBank::Build().WriteAllWavs(o.writeSounds);
    std::printf("sounds %s %s\n", ok ? "written to" : "could not all be written to", o.writeSounds.c_str());
    return ok ? 0 : 1;
  }
  if (!o.dataDir.empty()) engine::Paths::SetUserData(o.dataDir);
  // A measurement plays a round of its own: it must neither read nor write the player's store.
  if (o.measure) {
    o.headless = true;
    o.memoryStore = true;
    if (o.autoplayRounds == 0) o.autoplayRounds = 2;
  }
  // Every launch deals new boards; the seed is printed by autoplay so a run can be replayed.
  const int32_t seed = o.seed ? *o.seed : engine::Random::EntropySeed();
  engine::Random::InitState(seed);

  engine::Settings::Load();
  GM::launch.deviceLanguage = o.lang ? engine::LanguageFromCode(*o.lang) : engine::LanguageFromEnvironment();
  GM::launch.gameTest = o.gameTest;
  GM::launch.adTest = o.adTest;
  GM::launch.frameTest = o.frameTest;
  if (o.testLanguage) {
    GM::launch.languageTest = true;
    GM::launch.testLanguage = engine::LanguageFromCode(*o.testLanguage);
  }
  engine::Prefs::Install(MakeStore(o));

#ifdef MOLBANE_HAVE_SPEECH
  engine::Speech::Install(platform::MakeEspeakVoice());
#endif
  // Links open only for a person at a window; headless runs log them.
  const bool wantWindow = !o.headless && o.screenshot.empty() && HaveDisplay() && o.autoplayRounds == 0;
  if (wantWindow) engine::Os::Install(platform::MakeDesktopOs());
  engine::World world;
  RegisterGameComponents();
  engine::InstallWorld2D(world);  // world visuals first, then the canvases over them
  engine::InstallUi(world);
  if (!engine::Resources::LoadScene("scenes/main.json")) return 1;
  if (!o.sceneShot.empty() && !Screens::StartSceneShot(o.sceneShot)) {
    std::fprintf(stderr, "molbane: unknown scene shot '%s' (%s)\n", o.sceneShot.c_str(), Screens::SceneShotNames());
    return 2;
  }

  engine::RunOptions run;
  run.frames = o.frames;
  std::unique_ptr<Autoplay> autoplay;
  std::unique_ptr<Measure> measure;
  if (o.autoplayRounds > 0) {
    autoplay = std::make_unique<Autoplay>(o.autoplayRounds, seed, o.measure ? stderr : stdout);
    run.afterFrame = [&](int64_t) { autoplay->BetweenFrames(world); };
    run.keepRunning = [&] { return !autoplay->Done() && !(measure && measure->Enough()); };
  }
  engine::DrawList measured;
  if (o.measure) {
    measure = std::make_unique<Measure>(processStart);
    run.timings = [&](double update, double) {
      world.BuildDrawList(measured);
      const bool lobby = Canvas_Lobby::inst() && Canvas_Lobby::inst()->gameObject()->activeInHierarchy();
      const bool round = GM::inst() && std::string(GM::inst()->CurrentFlow()) == "round";
      measure->Frame(update, measured, lobby, round);
    };
  }
  int64_t ran = 0;
  bool windowed = false;
#ifdef MOLBANE_HAVE_SDL
  if (!o.headless && o.screenshot.empty() && HaveDisplay()) {
    SdlWindowBackend window;
    if (window.Open(o.windowWidth, o.windowHeight)) {
      windowed = true;
      ran = engine::Run(world, window, run);
    }
  }
#endif
  if (!windowed) {
    // Headless: a fixed step per frame; 600 frames unless told otherwise (autoplay: until
    // its rounds are played, at most an hour of game time).
    platform::HeadlessBackend backend(o.windowWidth, o.windowHeight, 1.0 / 57.0);
    run.fixedStep = 1.0 / 57.0;
    if (run.frames < 0) run.frames = autoplay ? 57LL * 3600 : 600;
    ran = engine::Run(world, backend, run);
    if (!o.screenshot.empty() && !WriteShot(backend.LastFrame(), o.screenshot)) return 1;
    if (!o.dumpDrawList.empty()) {
      std::ofstream(o.dumpDrawList) << backend.LastFrame().Dump();
    }
  }
  std::printf("frames: %lld\n", static_cast<long long>(ran));
  if (measure) measure->Report(stdout);
  if (autoplay)
    std::printf("autoplay: %d of %d rounds played, %d won\n", autoplay->RoundsPlayed(), o.autoplayRounds, autoplay->Wins());
  engine::Prefs::Save();
  return 0;
}
