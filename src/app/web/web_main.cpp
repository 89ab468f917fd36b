// molbane in the browser: the page's address is the command line (`?autoplay=1&lang=en` reads
// as `--autoplay 1 --lang en`), the game is set up like the desktop one, with the browser's
// store, voice and services, and then runs one frame per animation frame of the page; nothing
// waits. The page is told when the lobby is first drawn, the player's level and apples as they
// change, each frame's cost and the end of an autoplay run (the browser test reads them).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/launch.h"
#include "app/options.h"
#include "engine/kv_store.h"
#include "engine/language.h"
#include "engine/os.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/run_loop.h"
#include "engine/settings.h"
#include "engine/speech.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "engine/world2d/world2d.h"
#include "game/game_components.h"
#include "game/gm.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_services.h"
#include "platform/web/web_store.h"
#include "screens/canvas_lobby.h"

EM_JS(char*, molbane_js_arguments, (), { return allocateUTF8(MolbaneWeb.arguments().join("\n")); });
EM_JS(char*, molbane_js_locale, (), { return allocateUTF8(MolbaneWeb.locale()); });
EM_JS(void, molbane_js_report, (const char* what, const char* json), {
  MolbaneWeb.report(UTF8ToString(what), JSON.parse(UTF8ToString(json)));
});
EM_JS(void, molbane_js_round, (int playing), { MolbaneWeb.roundPlaying(playing != 0); });
EM_JS(void, molbane_js_text_input, (int on, float x, float y, float w, float h), {
  MolbaneWeb.textInput(on != 0, x, y, w, h);
});

namespace {

std::string TakeJsString(char* text) {
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

// Switches that make sense only on a desktop (files, windows, headless runs).
bool DesktopOnly(const AppOptions& o) {
  return o.headless || o.frames >= 0 || !o.screenshot.empty() || !o.sceneShot.empty() || !o.dumpDrawList.empty() ||
         !o.dataDir.empty() || !o.assets.empty() || o.measure || o.checkSheets || !o.writeSounds.empty() || o.version;
}

struct WebGame {
  engine::World world;
  platform::web::WebBackend backend;
  engine::RunOptions run;
  std::unique_ptr<Autoplay> autoplay;
  std::unique_ptr<engine::FrameLoop> loop;
  bool lobbyReported = false, autoplayReported = false, roundPlaying = false;
  engine::Rect textField{0, 0, -1, -1};  // where the page's input sits; w < 0: none
  double lastFrameAt = -1e9;             // page clock (ms) of the last frame run
  int level = -1, apples = -1;
};

void Report(const char* what, const std::string& json) { molbane_js_report(what, json.c_str()); }

// Tells the page what a player would see change: the lobby's first frame, level and apples,
// whether a round runs (the page keeps the screen awake then), the end of autoplay.
void ReportState(WebGame& g) {
  GM* gm = GM::inst();
  if (!gm) return;
  const bool lobby = Canvas_Lobby::inst() && Canvas_Lobby::inst()->gameObject()->activeInHierarchy();
  if (lobby && !g.lobbyReported) {
    g.lobbyReported = true;
    Report("lobby", "{}");
  }
  const bool playing = gm->CurrentFlow() == QOR::GameFlow::Round;
  if (playing != g.roundPlaying) molbane_js_round((g.roundPlaying = playing) ? 1 : 0);
  const QOR::PlayerInfo& info = gm->playerInfo;
  if (info._wordLevel != g.level || info._apple != g.apples) {
    g.level = info._wordLevel;
    g.apples = info._apple;
    Report("state", "{\"level\":" + std::to_string(g.level) + ",\"apples\":" + std::to_string(g.apples) + "}");
  }
  if (g.autoplay && g.autoplay->Done() && !g.autoplayReported) {
    g.autoplayReported = true;
    Report("autoplay", "{\"rounds\":" + std::to_string(g.autoplay->RoundsPlayed()) +
                           ",\"wins\":" + std::to_string(g.autoplay->Wins()) + "}");
  }
}

// While an input field has the focus the page keeps its own text input over it, so that the
// phone's keyboard and input method type into the game.
void FollowTextField(WebGame& g) {
  engine::Rect wanted{0, 0, -1, -1};
  engine::EventSystem* events = engine::EventSystem::current;
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr; field && field->isFocused())
    if (auto* rect = selected->GetComponent<engine::RectTransform>()) wanted = rect->ScreenRect();
  const engine::Rect& had = g.textField;
  if (wanted.x == had.x && wanted.y == had.y && wanted.w == had.w && wanted.h == had.h) return;
  g.textField = wanted;
  molbane_js_text_input(wanted.w >= 0 ? 1 : 0, wanted.x, wanted.y, wanted.w, wanted.h);
}

void Frame(void* game) {
  WebGame& g = *static_cast<WebGame*>(game);
  const double start = emscripten_get_now();
  // Animation frames come at the display's rate (120 Hz on some phones): frames beyond the
  // game's cap are skipped, with a few milliseconds' slack so that 60 Hz keeps every frame.
  const int cap = g.world.targetFrameRate;
  if (cap > 0 && start - g.lastFrameAt < 1000.0 / cap - 4.0) return;
  g.lastFrameAt = start;
  const bool more = g.loop->Frame();
  if (!g.loop->Away()) {
    ReportState(g);
    FollowTextField(g);
    char cost[48];
    std::snprintf(cost, sizeof cost, "{\"ms\":%.3f}", emscripten_get_now() - start);
    Report("frame", cost);
  }
  if (!more) {
    engine::Prefs::Save();
    emscripten_cancel_main_loop();
    Report("ended", "{}");
  }
}

}  // namespace

int main() {
  // The address's switches, one argument a line, as the page found them.
  std::vector<std::string> args{"molbane"};
  std::istringstream lines(TakeJsString(molbane_js_arguments()));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) args.push_back(line);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  AppOptions o;
  std::string error;
  if (!ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error) && !error.empty()) {
    std::fprintf(stderr, "molbane: the page's address: %s\n", error.c_str());
    o = AppOptions{};  // plays with the defaults instead
  }
  if (DesktopOnly(o)) std::printf("molbane: the page ignores the desktop's file, window and headless switches\n");

  const int32_t seed = o.seed ? *o.seed : engine::Random::EntropySeed();
  engine::Random::InitState(seed);
  engine::Paths::SetAssets("/assets");  // the page's preloaded copy of the assets folder
  engine::Settings::Load();
  std::string locale = TakeJsString(molbane_js_locale());
  for (char& c : locale)
    if (c == '-') c = '_';
  ApplyLaunchSwitches(o, engine::LanguageFromLocaleName(locale));
  if (o.memoryStore) engine::Prefs::Install(std::make_shared<engine::MemoryStore>());
  else engine::Prefs::Install(std::make_shared<platform::web::WebStore>());
  engine::Speech::Install(platform::web::MakeWebVoice());
  engine::Os::Install(platform::web::MakeWebOs());
  engine::Os::SetCanQuit(false);  // a page cannot close its tab
  engine::Os::SetFrameWriter(platform::web::DownloadFrame);

  auto* game = new WebGame;  // lives as long as the page
  RegisterGameComponents();
  engine::InstallWorld2D(game->world);  // world visuals first, then the canvases over them
  engine::InstallUi(game->world);
  if (!engine::Resources::LoadScene("scenes/main.json")) {
    std::fprintf(stderr, "molbane: the main scene could not be loaded\n");
    return 1;
  }
  if (o.autoplayRounds > 0) {
    game->autoplay = std::make_unique<Autoplay>(o.autoplayRounds, seed, stdout);
    game->run.afterFrame = [game](int64_t) { game->autoplay->BetweenFrames(game->world); };
  }
  game->loop = std::make_unique<engine::FrameLoop>(game->world, game->backend, game->run);
  emscripten_set_main_loop_arg(Frame, game, 0, false);  // the page's animation frames
  return 0;
}
