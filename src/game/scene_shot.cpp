#include "game/scene_shot.h"

#include <cstdio>

#include "board/molbane.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "game/gm.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_play.h"
#include "screens/screen_common.h"

namespace Screens {
namespace {

constexpr const char* kNames[] = {"lobby", "play", "options", "apple", "message", "success", "fail"};

// Lives on its own object and walks the game to the screen.
class SceneShotDirector : public engine::Component {
 public:
  std::string target;
  void Start() override { StartCoroutine(Run(target)); }

 private:
  static engine::Routine Run(std::string name) {
    co_await engine::WaitUntil([] { return GM::inst() && (GM::state & QOR::Lobby); });
    co_await engine::WaitForSecondsRealtime(0.3f);
    GM* gm = GM::inst();
    if (name == "lobby") co_return;
    gm->EnterPlayMode(true, gm->playerInfo._wordLevel);
    co_await engine::WaitUntil([] { return (GM::state & QOR::PlayModeRun) && Canvas_Play::inst() && Canvas_Play::inst()->IsShow(); });
    co_await engine::WaitForSecondsRealtime(1.2f);
    if (name == "options") Canvas_Play::inst()->OnOption();
    if (name == "apple") Canvas_Play::inst()->OnApple();
    if (name == "message") CenterMessage(Text("Txid_Ui_ComingSoon"), 5);
    if (name == "success") {
      if (Molbane* board = Molbane::inst()) board->usedItemCoords.clear();  // as if every pair was removed
    }
    if (name == "fail" && gm->sr) gm->sr->_allowTime = 0;  // the clock has run out
    std::printf("scene-shot: %s\n", name.c_str());
  }
};

}  // namespace

const char* SceneShotNames() { return "lobby, play, options, apple, message, success, fail"; }

bool StartSceneShot(const std::string& name) {
  bool known = false;
  for (const char* n : kNames) known = known || name == n;
  if (!known) return false;
  engine::GameObject* obj = engine::GameObject::Create("SceneShotDirector");
  obj->AddComponent<SceneShotDirector>()->target = name;
  return true;
}

}  // namespace Screens
