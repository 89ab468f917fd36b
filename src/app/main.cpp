// molbane: picks the backend, sets the engine up, loads the main scene and runs it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "app/autoplay.h"
#include "app/heap_trim.h"
#include "app/measure.h"
#include "app/launch.h"
#include "app/options.h"
#include "game/game_components.h"
#include "game/gm.h"
#include "screens/canvas_lobby.h"
#include "core/sound_bank.h"
#include "data/sheet_checker.h"
#include "data/word_file.h"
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
#include "engine/room_service.h"
#include "platform/headless/headless_backend.h"
#include "platform/notify/desktop_reminders.h"
#include "platform/play/sqlite_play_services.h"
#include "platform/os/desktop_os.h"
#include "platform/store/sqlite_store.h"
#include "game/scene_shot.h"
#include "services/notify_local.h"
#include "services/reminder_scheduler.h"
#include "molbane_asset_files.h"
#ifdef MOLBANE_HAVE_SPEECH
#include "platform/speech/espeak_voice.h"
#endif
#ifdef MOLBANE_HAVE_MQTT
#include "platform/mqtt/mqtt_room_service.h"
#endif
#include <chrono>
#include <thread>
#ifdef MOLBANE_HAVE_SDL
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window_backend.h"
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
  std::fprintf(stderr, "molbane: --screenshot: could not write %s\n", file.c_str());
#else
  (void)frame;
  std::fprintf(stderr, "molbane: --screenshot needs the SDL backend (%s not written)\n", file.c_str());
#endif
  return false;
}

// Why `file` cannot be written, found before the run so that a long run is not wasted on
// it: its folder is missing, or the name is a folder. Empty when it looks writable.
std::string OutputFileProblem(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path path(file);
  if (std::filesystem::is_directory(path, ec)) return file + " is a folder";
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    return "cannot write " + file + ": there is no folder " + folder.string();
  return {};
}

// The scene-shot names, checked before the game starts (the list is SceneShotNames()).
bool IsSceneShotName(const std::string& name) {
  const std::string names = std::string(", ") + Screens::SceneShotNames() + ",";
  return name.find(',') == std::string::npos && names.find(", " + name + ",") != std::string::npos;
}

// The folder of the running executable (an installed program finds its assets from there).
std::string ProgramDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) {
    // Without /proc, argv[0] tells only when it holds a path (a bare name came from PATH).
    const std::string given = argv0 ? argv0 : "";
    if (given.find('/') == std::string::npos) return {};
    exe = std::filesystem::absolute(given, ec);
  }
  return exe.parent_path().string();
}

engine::AssetLookup LocateAssets(const AppOptions& o, const char* argv0) {
  return engine::Paths::LocateAssets(o.assets, ProgramDir(argv0),
                                     std::vector<std::string>(std::begin(kShippedAssetFiles), std::end(kShippedAssetFiles)));
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = Measure::Clock::now();
  TuneHeap();
  AppOptions o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) {
    if (error.empty()) {
      std::fputs(UsageText(), stdout);
      return 0;
    }
    std::fprintf(stderr, "molbane: %s\ntry 'molbane --help' for the options\n", error.c_str());
    return 2;
  }
  if (o.version) {
    // The second line says which assets this program would play with, for bug reports.
    std::printf("molbane %s\n", MOLBANE_VERSION);
    const engine::AssetLookup assets = LocateAssets(o, argv[0]);
    if (assets.Usable()) std::printf("assets: %s\n", assets.folder.c_str());
    else std::printf("assets: none usable: %s\n", assets.Problem().c_str());
    return 0;
  }
  // Switches whose value is only known to be wrong against the files and the game: refused
  // before anything is read or written.
  const std::pair<const char*, const std::string*> outputs[] = {{"--screenshot", &o.screenshot},
                                                                {"--dump", &o.dumpDrawList}};
  for (const auto& [option, file] : outputs) {
    if (file->empty()) continue;
    if (const std::string problem = OutputFileProblem(*file); !problem.empty()) {
      std::fprintf(stderr, "molbane: %s: %s\n", option, problem.c_str());
      return 2;
    }
  }
#ifndef MOLBANE_HAVE_SDL
  if (!o.screenshot.empty()) {
    std::fprintf(stderr, "molbane: --screenshot needs the SDL backend, which this build lacks\n");
    return 2;
  }
#endif
  if (!o.sceneShot.empty() && !IsSceneShotName(o.sceneShot)) {
    std::fprintf(stderr, "molbane: --scene-shot takes %s, not '%s'\n", Screens::SceneShotNames(), o.sceneShot.c_str());
    return 2;
  }
  // Everything but writing the sounds needs the assets; without them the game stops here,
  // before the store or any output file is touched.
  if (o.checkSheets || o.writeSounds.empty()) {
    const engine::AssetLookup assets = LocateAssets(o, argv[0]);
    if (!assets.Usable()) {
      std::fprintf(stderr, "molbane: %s\nreinstall Molbane, or name a complete assets folder with --assets DIR\n",
                   assets.Problem().c_str());
      return 1;
    }
    engine::Paths::SetAssets(assets.folder);
  }
  if (o.checkSheets) return RunSheetChecker(engine::Paths::Assets() + "/sheets", std::cout);
  if (!o.writeSounds.empty()) {
    const bool ok = SoundBank::Build().WriteAllWavs(o.writeSounds);
    std::printf("sounds %s %s\n", ok ? "written to" : "could not all be written to", o.writeSounds.c_str());
    return ok ? 0 : 1;
  }
  // The dictionary's parse is the longest piece of loading: it runs beside everything up to
  // the game manager's waking.
  GM::ReadSheetsAhead();
#ifdef MOLBANE_HAVE_SDL
  // A run that draws (a window, a screenshot, a measurement) has its fonts readied meanwhile.
  const bool willDraw = o.measure || !o.screenshot.empty() || (!o.headless && o.dumpDrawList.empty() && HaveDisplay());
  if (willDraw && (o.importWords.empty() || o.autoplayRounds > 0)) platform::sdl::FontLibrary::PrepareAhead();
#endif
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
  ApplyLaunchSwitches(o, engine::LanguageFromEnvironment());
  engine::Prefs::Install(MakeStore(o));
  // Matches go through the MQTT broker of the settings (or --broker); a build without the
  // client keeps the service that says it is not reachable.
#ifdef MOLBANE_HAVE_MQTT
  {
    engine::RoomSettings room = engine::RoomSettings::FromSettings();
    if (!o.brokerHost.empty()) room.host = o.brokerHost;
    if (o.brokerPort) room.port = o.brokerPort;
    engine::RoomService::Install(platform::MakeMqttRoomService(room));
  }
#endif
  GM::launch.matchAutoplay = o.match && o.autoplayRounds > 0;
  // The play services keep their tables in the same file as the store (in memory beside a
  // memory store).
  play::Install(std::make_unique<platform::SqlitePlayServices>(o.memoryStore ? ":memory:" : platform::DefaultStoreFile(),
                                                               platform::DesktopUserName()));
  // Reminders: real ones for a player's run on a desktop, recorded ones for the game's own
  // runs (headless, a memory store), which must leave the machine's timers alone.
  platform::DesktopReminders* desktopReminders = nullptr;
  if (!o.memoryStore && !o.headless && HaveDisplay() && o.importWords.empty()) {
    auto desktop = std::make_unique<platform::DesktopReminders>(engine::Paths::UserData() + "/reminders.tsv",
                                                                platform::DesktopReminders::UserManagerRuns(),
                                                                platform::DesktopReminders::SpawnAndWait);
    desktopReminders = desktop.get();
    reminders::Install(std::move(desktop));
  } else {
    reminders::Install(std::make_unique<reminders::RecordingReminderScheduler>());
  }
  if (!o.importWords.empty()) {
    // The same reader as the game's word-file question, without the game: the words go to
    // the store (the previous list stays when the file gives none).
    engine::Log::SetEnabled(o.gameTest);
    const WordFileResult read = WordFileReader::ReadNow(o.importWords);
    if (!read.ok()) {
      std::fprintf(stderr, "molbane: --import-words: %s; the word list stays as it was\n", read.Describe().c_str());
      return 1;
    }
    StoreCustomWords(read.words);
    engine::Prefs::Save();
    std::printf("%s\n", read.Describe().c_str());
    if (o.autoplayRounds == 0) return 0;  // with --autoplay the game then plays (a memory store too)
  }
  // A player's run starts at the title; the game's own runs (autoplay, measurements, scene
  // shots of other screens) start in the lobby.
  // A stage plays itself: the lobby's stage button, the stage's button, the board, the result.
  if (o.autoplayStage > 0) {
    GM::launch.stageAutoplay = true;
    o.autoplayRounds = 1;
  }
  if (o.autoplayMaze) {  // from the lobby into the maze, as its button does
    GM::launch.mazeAutoplay = true;
    if (o.sceneShot.empty()) o.sceneShot = "maze";
  }
  // A reminder that fell due while the game was closed (where no timers could carry it), then
  // a fresh chain from now.
  if (desktopReminders) desktopReminders->ShowDue(std::chrono::system_clock::now());
  NotifyLocal::Notify(NotifyLocal::kTitle, "");
  GM::launch.titleAtStart = o.autoplayRounds == 0 && (o.sceneShot.empty() || Screens::SceneShotStartsAtTitle(o.sceneShot));
  // Both run loops below end when the game asks to quit (the options window's quit button).
  engine::Os::SetCanQuit(true);
#ifdef MOLBANE_HAVE_SDL
  engine::Os::SetFrameWriter([](const engine::DrawList& frame, const std::string& path) {
    return platform::sdl::WriteScreenshot(frame, frame.width, frame.height, path);
  });
#endif

#ifdef MOLBANE_HAVE_SPEECH
  engine::Speech::Install(platform::MakeEspeakVoice());
#endif
  // Links open only for a person at a window; headless runs log them.
  // A run that writes its last frame to a file (--screenshot, --dump) is drawn headless.
  const bool frameToFile = !o.screenshot.empty() || !o.dumpDrawList.empty();
  const bool wantWindow = !o.headless && !frameToFile && HaveDisplay() && o.autoplayRounds == 0;
#ifdef MOLBANE_HAVE_SDL
  if (wantWindow) engine::Os::Install(platform::MakeDesktopOs([](const std::string& text) { return platform::sdl::SetClipboardText(text); }));
#else
  if (wantWindow) engine::Os::Install(platform::MakeDesktopOs());
#endif
  engine::World world;
  RegisterGameComponents();
  engine::InstallWorld2D(world);  // world visuals first, then the canvases over them
  engine::InstallUi(world);
  if (!engine::Resources::LoadScene("scenes/main.json")) return 1;
  if (!o.sceneShot.empty() && !Screens::StartSceneShot(o.sceneShot, o.level)) {
    std::fprintf(stderr, "molbane: --scene-shot takes %s, not '%s'\n", Screens::SceneShotNames(), o.sceneShot.c_str());
    return 2;
  }

  engine::RunOptions run;
  run.frames = o.frames;
  std::unique_ptr<Autoplay> autoplay;
  std::unique_ptr<Measure> measure;
  if (o.autoplayRounds > 0) {
    autoplay = std::make_unique<Autoplay>(o.autoplayRounds, seed, o.measure ? stderr : stdout);
    if (GM::launch.matchAutoplay) autoplay->PlayMatch();
    if (o.autoplayStage > 0) autoplay->PlayStage(o.autoplayStage);
    if (o.myWords) autoplay->PlayMyWords();
    run.afterFrame = [&](int64_t) { autoplay->BetweenFrames(world); };
    run.keepRunning = [&] { return !autoplay->Done() && !(measure && measure->Enough()); };
  }
  engine::DrawList measured;
  if (o.measure) {
    measure = std::make_unique<Measure>(processStart);
    run.timings = [&](double update, double) {
      world.BuildDrawList(measured);
      const bool lobby = Canvas_Lobby::inst() && Canvas_Lobby::inst()->gameObject()->activeInHierarchy();
      const bool round = GM::inst() && GM::inst()->CurrentFlow() == QOR::GameFlow::Round;
      measure->Frame(update, measured, lobby, round);
    };
  }
  // Loading is over once the first frame is drawn: what it freed goes back to the system.
  run.afterFrame = [then = std::move(run.afterFrame)](int64_t frame) {
    if (frame == 1) TrimHeap();
    if (then) then(frame);
  };
  // A headless match keeps to the clock: the other player and the broker's presence timeout
  // run in real time.
  if (GM::launch.matchAutoplay) {
    run.afterFrame = [then = std::move(run.afterFrame), start = std::chrono::steady_clock::now()](int64_t frame) {
      if (then) then(frame);
      std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 1000000 / 57));
    };
  }
  int64_t ran = 0;
  bool windowed = false;
  int status = 0;
#ifdef MOLBANE_HAVE_SDL
  if (!o.headless && !frameToFile && HaveDisplay()) {
    platform::sdl::SdlWindowBackend window;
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
    if (run.frames < 0) run.frames = autoplay || o.autoplayMaze ? 57LL * 3600 : 600;
    ran = engine::Run(world, backend, run);
    // A frame that cannot be written fails the run, after the progress is saved below.
    if (!o.screenshot.empty() && !WriteShot(backend.LastFrame(), o.screenshot)) status = 1;
    if (!o.dumpDrawList.empty()) {
      std::ofstream out(o.dumpDrawList, std::ios::binary);
      out << backend.LastFrame().Dump();
      out.close();
      if (!out) {
        std::fprintf(stderr, "molbane: --dump: could not write %s\n", o.dumpDrawList.c_str());
        status = 1;
      }
    }
  }
  std::printf("frames: %lld\n", static_cast<long long>(ran));
  if (measure) measure->Report(stdout);
  if (autoplay)
    std::printf("autoplay: %d of %d rounds played, %d won\n", autoplay->RoundsPlayed(), o.autoplayRounds, autoplay->Wins());
  NotifyLocal::Notify(NotifyLocal::kTitle, "");  // the chain counts from the moment the game closes
  engine::Prefs::Save();
  return status;
}
