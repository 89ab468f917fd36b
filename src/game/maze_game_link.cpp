#include "game/maze_game_link.h"

#include <cstdio>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/sm.h"
#include "data/sheets.h"
#include "engine/log.h"
#include "engine/os.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/gm.h"
#include "maze/maze_stage.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "maze/canvas_joystic.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_option.h"
#include "screens/screen_format.h"
#include "ui/canvas_fade.h"
#include "ui/canvas_root.h"
#include "ui/confirm_windows.h"
#include "ui/qor_esc_control.h"
#include "board/molbane.h"

using namespace QOR;

namespace {

// Closing a word question without a pick (the back key) answers it wrong, so the run goes on.
class QuizAnswerGuard : public engine::Component {
 public:
  std::shared_ptr<std::function<void(bool)>> answer;
  void OnDestroy() override {
    if (answer && *answer) {
      auto call = std::move(*answer);
      *answer = nullptr;
      call(false);
    }
  }
};

}  // namespace

void ConnectMazeToGame(GM& gm, MazeStage& stage) {
  MazeServices& s = stage.services;
  s.text = [&gm](const std::string& id) { return gm.GetText(id); };
  s.sound = [](const std::string& name) {
    SM* sm = SM::inst();
    if (!sm) return;
    if (name == "click") sm->PlaySfx_BtnClick();
    else if (name == "punch") sm->PlaySfx_ItemSelect();
    else if (name == "coin") sm->PlaySfx_CoinGet();
    else if (name == "die") sm->PlaySfxRandomPitch(sm->ac_PlayerDie);
  };
  s.speak = [&gm](const std::string& word) { gm.StartTextToSpeech(word); };
  // The monsters carry the player's word and the ones after it, so a run previews what comes.
  s.monsterWord = [&gm](int index, std::string& word, std::string& meaning) {
    const SheetMyDic* dic = GM::sheetMyDic;
    if (!dic || dic->arr.empty()) return false;
    const size_t at = static_cast<size_t>(std::max(0, gm.playerInfo._wordLevel - 1) + index) % dic->arr.size();
    word = dic->arr[at].id;
    meaning = dic->arr[at].GetMean(GM::lang);
    return true;
  };
  s.centerMessage = [](const std::string& message, float seconds) {
    if (Canvas_MessageBase::inst()) Canvas_MessageBase::inst()->CenterMessage(message, seconds);
  };
  // A monster asks for its word's meaning among three: the right one and two other words'
  // meanings, in a random order, on the confirmation window's three buttons. The autoplay
  // answers by itself (right), so its runs stay the same.
  s.quiz = [&gm](const std::string& word, const std::string& meaning, std::function<void(bool)> answer) {
    if (GM::launch.mazeAutoplay) {
      answer(true);
      return;
    }
    // The first sense of each meaning keeps the three buttons readable.
    auto firstSense = [](const std::string& m) { return m.substr(0, m.find(',')); };
    const std::string rightSense = firstSense(meaning);
    std::vector<std::string> choices{rightSense};
    if (const SheetMyDic* dic = GM::sheetMyDic; dic && dic->arr.size() > 2) {
      for (int tries = 0; tries < 50 && choices.size() < 3; ++tries) {
        const auto& other = dic->arr[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(dic->arr.size())))];
        std::string m = firstSense(other.GetMean(GM::lang));
        if (other.id != word && !m.empty() && std::find(choices.begin(), choices.end(), m) == choices.end())
          choices.push_back(std::move(m));
      }
    }
    for (size_t i = choices.size(); i > 1; --i)
      std::swap(choices[i - 1], choices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    auto button = [&](size_t i) -> WindowButton {
      if (i >= choices.size()) return {};
      const bool right = choices[i] == rightSense;
      return {.label = choices[i], .action = [shared, right] {
                if (*shared) (*shared)(right);
                *shared = nullptr;
              }};
    };
    Canvas_ConfirmWindow_Simple* window = Canvas_ConfirmWindow_Simple::GetNewWindow(
        {.caption = word, .message = Screens::FormatText(gm.GetText("Txid_Ui_MazeQuiz"), {word}),
         .a = button(0), .b = button(1), .c = button(2)});
    if (window) window->gameObject()->AddComponent<QuizAnswerGuard>()->answer = shared;
    else if (*shared) (*shared)(false);
  };
  s.event = [](const std::string& line) {
    if (GM::launch.mazeAutoplay) std::printf("maze: %s\n", line.c_str());
    engine::Log::Info("maze: " + line);
  };
}

namespace {

// The joystick window of one run: its pad steers the stage, the gear opens the game's
// options (with the save button), "?" a short help. Null when the template is missing (the
// keys and taps still steer).
Canvas_Joystic* MakeJoystick(GM& gm, MazeStage& stage) {
  static const bool registered = [] {
    engine::ComponentRegistry::Register<Canvas_Joystic>("Canvas_Joystic");
    return true;
  }();
  (void)registered;
  const engine::Prefab* prefab = engine::Resources::Load(Canvas_Joystic::kTemplate);
  engine::GameObject* obj = prefab ? engine::Resources::Instantiate(prefab) : nullptr;
  Canvas_Joystic* window = obj ? obj->GetComponent<Canvas_Joystic>() : nullptr;
  if (!window) {
    engine::Log::Warning("maze: the joystick window could not be made");
    if (obj) engine::GameObject::Destroy(obj);
    return nullptr;
  }
  window->testMode = gm.IsGameTest;
  window->click = [] {
    if (SM* sm = SM::inst()) sm->PlaySfx_BtnClick();
  };
  window->onSetting = [] {
    if (Canvas_Option* options = Canvas_Option::inst()) options->Show(true);
  };
  window->onHelp = [&gm] {
    Canvas_ConfirmWindow_Simple::GetNewWindow({.caption = gm.GetText("Txid_Ui_Maze"),
                                               .message = gm.GetText("Txid_Ui_MazeHelp"),
                                               .b = {.label = gm.GetText("Txid_Ok")}});
  };
  window->Show();
  stage.AttachJoystick(window);
  return window;
}

}  // namespace

engine::Routine GM::MazeRoutine(int32_t seed) {
  flow_ = GameFlow::Between;
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenOpen();
  QorEscControl::_Clear();
  state = StateClearToLobbyOrRun();
  if (molbane) molbane->ClearAndDestroy();
  Canvas_Root::HideAll.Invoke();
  if (Canvas_MessageBase::inst()) Canvas_MessageBase::inst()->Show();
  engine::GameObject* obj = engine::GameObject::Create("MazeStage");
  engine::Weak<engine::GameObject> stageObj = obj;
  MazeStage* stage = obj->AddComponent<MazeStage>();
  stage->autoplay = launch.mazeAutoplay;
  stage->viewBottom = 0.35f;  // the pad's part of the screen
  stage->viewTop = 0.92f;     // the hearts and the mode's buttons
  ConnectMazeToGame(*this, *stage);
  // Shared with the stage's callback, which may outlive this routine.
  auto result = std::make_shared<std::optional<MazeRunResult>>();
  stage->services.finished = [result](const MazeRunResult& r) { *result = r; };
  const bool built = stage->Build(seed);
  engine::Weak<engine::GameObject> joystickObj;
  if (built) {
    ShowCenter(GetText("Txid_Ui_MazeHelp"), 4);
    if (Canvas_Joystic* joystick = MakeJoystick(*this, *stage)) joystickObj = joystick->gameObject();
  }
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenClose();
  while (built && !*result && stageObj) {
    if (BackKeyTakesEffect(true)) {
      if (Action top = QorEscControl::_LastPopup()) top();
      else break;  // the back key leaves the maze
    }
    co_await engine::WaitForNextFrame();
  }
  if (*result) {
    const MazeRunResult r = **result;
    co_await engine::WaitForSeconds(1.0f);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(r.seconds));
    const std::string message = Screens::FormatText(GetText(r.reachedExit ? "Txid_Ui_MazeCleared" : "Txid_Ui_MazeLost"),
                                           {seconds, std::to_string(r.monstersBeaten), std::to_string(r.monsters)});
    auto closed = std::make_shared<bool>(false);
    Canvas_ConfirmWindow_Simple* window = Canvas_ConfirmWindow_Simple::GetNewWindow(
        {.caption = GetText("Txid_Ui_Maze"), .message = message,
         .b = {.label = GetText("Txid_Ok"), .action = [closed] { *closed = true; }}, .timeScale = 1});
    engine::Weak<engine::GameObject> windowObj = window ? window->gameObject() : nullptr;
    if (launch.mazeAutoplay) {
      co_await engine::WaitForSecondsRealtime(1.0f);
      if (windowObj) engine::GameObject::Destroy(windowObj.get());
    }
    // The predicate holds pointers into this routine's frame: a capture with a destructor in a
    // co_await temporary is destroyed twice by GCC 12 (the window's flag and its reference were
    // freed while the wait still held them).
    const bool* isClosed = closed.get();
    const engine::Weak<engine::GameObject>* shown = &windowObj;
    co_await engine::WaitWhile([isClosed, shown] { return !*isClosed && *shown; });
  }
  if (stageObj) engine::GameObject::Destroy(stageObj.get());
  if (joystickObj) engine::GameObject::Destroy(joystickObj.get());
  if (launch.mazeAutoplay && *result) {
    std::printf("maze: back to the lobby\n");
    engine::Os::RequestQuit();
  }
  EnterLobby(true, nullptr, false);
}
