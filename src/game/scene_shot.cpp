#include "game/scene_shot.h"

#include <cstdio>

#include "board/molbane.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "game/gm.h"
#include "screens/canvas_creadit.h"
#include "screens/canvas_help.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_notice.h"
#include "screens/canvas_option.h"
#include "screens/canvas_play.h"
#include "screens/canvas_title.h"
#include "screens/screen_common.h"

namespace Screens {
namespace {

constexpr const char* kNames[] = {"lobby", "play", "options", "apple", "message", "success", "fail", "title", "init",
                                  "lobby-options", "help", "notice", "credits", "quit", "words", "review", "finder",
                                  "roundwords"};

// Lives on its own object and walks the game to the screen.
class SceneShotDirector : public engine::Component {
 public:
  std::string target;
  void Start() override { StartCoroutine(Run(target)); }

 private:
  // The dictionary review or the word finder over the lobby, as its lobby button opens it.
  static void ShowStudyScreen(const std::string& name) {
    if (name == "review") ShowReview();
    else ShowFindWord();
  }

  static bool PromptShown() {
    const Canvas_Title* title = Canvas_Title::inst();
    return title && title->IsShow() && title->Text_TouchToStart && title->Text_TouchToStart->gameObject()->activeSelf();
  }

  static engine::Routine Run(std::string name) {
    if (name == "title" || name == "init") {
      co_await engine::WaitUntil([] { return PromptShown(); });
      if (name == "init") {
        Canvas_Title::inst()->ON_TouchToStart();
        co_await engine::WaitUntil([] { return Canvas_Init::inst() && Canvas_Init::inst()->IsShow(); });
        co_await engine::WaitForSecondsRealtime(0.6f);
        if (Canvas_Init* init = Canvas_Init::inst(); init && init->toggleGroup && init->toggleGroup->Toggles().size() > 1)
          init->toggleGroup->Toggles()[1]->SetIsOn(true);
      }
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    co_await engine::WaitUntil([] { return GM::inst() && (GM::state & QOR::Lobby); });
    co_await engine::WaitForSecondsRealtime(0.3f);
    GM* gm = GM::inst();
    if (name == "lobby") co_return;
    if (name == "lobby-options" || name == "quit" || name == "words") {
      if (Canvas_Option* options = Canvas_Option::inst()) {
        options->Show();
        if (name == "quit") options->OnQuit();
        if (name == "words") options->OnUserWords();
      }
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "review" || name == "finder") {
      ShowStudyScreen(name);
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "help" || name == "notice" || name == "credits") {
      if (name == "help" && Canvas_Help::inst()) Canvas_Help::inst()->Show();
      if (name == "notice" && Canvas_Notice::inst()) Canvas_Notice::inst()->Show();
      if (name == "credits" && Canvas_Creadit::inst()) Canvas_Creadit::inst()->Show();
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    gm->EnterPlayMode(true, gm->playerInfo._wordLevel);
    co_await engine::WaitUntil([] { return (GM::state & QOR::PlayModeRun) && Canvas_Play::inst() && Canvas_Play::inst()->IsShow(); });
    co_await engine::WaitForSecondsRealtime(1.2f);
    if (name == "options") Canvas_Play::inst()->OnOption();
    if (name == "apple") Canvas_Play::inst()->OnApple();
    if (name == "message") CenterMessage(Text("Txid_Ui_ComingSoon"), 5);
    if (name == "roundwords") Canvas_Play::inst()->OnWordReview();
    if (name == "success") {
      if (Molbane* board = Molbane::inst()) board->usedItemCoords.clear();  // as if every pair was removed
    }
    if (name == "fail" && gm->sr) gm->sr->_allowTime = 0;  // the clock has run out
    std::printf("scene-shot: %s\n", name.c_str());
  }
};

}  // namespace

const char* SceneShotNames() {
  return "lobby, play, options, apple, message, success, fail, title, init, lobby-options, help, notice, credits, "
         "quit, words, review, finder, roundwords";
}

bool SceneShotStartsAtTitle(const std::string& name) { return name == "title" || name == "init"; }

bool StartSceneShot(const std::string& name) {
  bool known = false;
  for (const char* n : kNames) known = known || name == n;
  if (!known) return false;
  engine::GameObject* obj = engine::GameObject::Create("SceneShotDirector");
  obj->AddComponent<SceneShotDirector>()->target = name;
  return true;
}

}  // namespace Screens
