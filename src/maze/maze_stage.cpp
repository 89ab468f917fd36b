/*
 * Runs one maze game from set-up to result. Build carves and draws the maze, then places the exit,
 * monsters, coins and player; it reads the services and view fractions as it goes, so set both
 * first. Update then drives the run in a fixed order: monsters, death, coins, camera, exit,
 * steering. Callbacks on monsters and coins change the lists and counters that Finish reports, and
 * over_ stops Update and Command once the run has ended. Each service is optional and tested
 * before it is called.
 */
#include "maze/maze_stage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "ui/qor_esc_control.h"
#include "engine/world.h"
#include "engine/world2d/camera.h"

namespace {

constexpr float kPassageLength = 1.0f;
constexpr float kWallLength = 1.0f;

// Size counts in the parent's scale, so under the maze root 1.0 is one grid step. A higher order
// is drawn on top.
engine::SpriteRenderer* Shape(engine::GameObject* obj, engine::SpriteShape shape, engine::Color color, engine::Vec2 size,
                              int order, float corner = 0, engine::IconKind icon = engine::IconKind::None) {
  auto* s = obj->AddComponent<engine::SpriteRenderer>();
  s->sprite.shape = shape;
  s->sprite.cornerRadius = corner;
  s->sprite.icon = icon;
  s->color = color;
  s->size = size;
  s->sortingOrder = order;
  return s;
}

std::string CoordText(Coord c) { return "(" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")"; }

}  // namespace

// A false return comes before anything is drawn and leaves player_ null, so Update and Command
// then do nothing. Lists and counters are not reset here: one stage serves one run.
bool MazeStage::Build(int32_t seed) {
  // A cave map makes the maze image; a seed whose cave is too small tries the next one.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const HeightMap cave = rmg_.GenerateHeightMapToQuad(kImageRows * kImageCols, kImageRows, kImageCols,
                                                        seed + attempt * 7919, 0.62f);
    int open = 0;
    for (const auto& row : cave)
      for (int v : row) open += v;
    // The image has 13 x 9 = 117 cells. A cave whose cells add up to less than 20 is skipped
    // without carving.
    if (open < 20) continue;
    mm_.GenerateMazeTileFromImage(cave, 1, kPassageLength, kWallLength, seed + attempt * 7919);
    // Two dead ends are the least that will do, since the exit needs one apart from the start.
    if (mm_.closedTileList.size() >= 2) break;
  }
  if (mm_.closedTileList.size() < 2) {
    engine::Log::Warning("MazeStage: no maze could be made from seed " + std::to_string(seed));
    return false;
  }
  // The maze's tiles fill the camera's view above the bottom strip (the banner's place): one
  // grid step is as long as fits, and every shape below the root scales with it.
  int32_t top = mm_.rowCnt, bottom = 0, left = mm_.colCnt, right = 0;
  // The bounds begin inside out (top at rowCnt, bottom at 0), so the first tile found sets all
  // four. Null cells do not count, which keeps empty margins out of the fit.
  for (int32_t r = 0; r < mm_.rowCnt; ++r)
    for (int32_t c = 0; c < mm_.colCnt; ++c)
      if (mm_.tiles[r][c]) top = std::min(top, r), bottom = std::max(bottom, r), left = std::min(left, c), right = std::max(right, c);
  float step = kPassageLength;
  engine::Vec3 viewCentre;
  if (engine::Camera* cam = engine::Camera::main()) {
    savedSize_ = cam->orthographicSize;
    savedCameraPos_ = cam->gameObject()->transform.Position();
    cameraSaved_ = true;
    const engine::Vec3 lo = cam->ViewportToWorldPoint({0.03f, viewBottom, 0});
    const engine::Vec3 hi = cam->ViewportToWorldPoint({0.97f, viewTop, 0});
    // The tighter axis decides. A free area of 5.7 x 8.7 units for 19 x 27 tiles gives 0.3 across
    // and 0.322 down, so the step is 0.3 and both axes fit.
    const float fit = std::min((hi.x - lo.x) / static_cast<float>(right - left + 1),
                               (hi.y - lo.y) / static_cast<float>(bottom - top + 1));
    if (fit > 0) step = fit;
    viewCentre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0};
  }
  mm_.SetPassageLength(step);
  mm_.mazeGameObjectRootCenter = viewCentre;
  // The tiles in use may lie off the grid's centre. Their middle is measured with the root centre
  // at viewCentre, then the centre is moved by the opposite of the error: tiles found 0.5 too far
  // right shift the root 0.5 left. The step must be set before this, as positions depend on it.
  const engine::Vec3 tilesCentre = (mm_.GetWorldPos(Coord{top, left}) + mm_.GetWorldPos(Coord{bottom, right})) * 0.5f;
  mm_.mazeGameObjectRootCenter = viewCentre + (viewCentre - tilesCentre);
  engine::GameObject* root = engine::GameObject::Create("MazeRoot", gameObject());
  // Shapes below are sized in tiles: at a step of 0.3, a 0.9 star is 0.27 units wide.
  root->transform.localScale = {step, step, 1};
  DrawTiles(root);
  camera_ = gameObject()->AddComponent<MazeCamera>();

  MazeTile* start = mm_.GetStartTile();
  exit_ = mm_.closedTileList.back();
  engine::GameObject* exitObj = engine::GameObject::Create("Exit", root);
  exitObj->transform.SetPosition(mm_.GetWorldPos(*exit_));
  Shape(exitObj, engine::SpriteShape::Icon, engine::Color::Rgb255(255, 205, 60), {0.9f, 0.9f}, 15, 0,
        engine::IconKind::Star);

  // Monsters wait in the other dead ends, the farthest first.
  int index = 0;
  // The decrement sits in the test, so the body runs from size - 2 down to 1. With five dead ends
  // it visits 3, 2, 1, leaving out the exit at the back and the first entry; with two it visits
  // none.
  for (size_t i = mm_.closedTileList.size() - 1; i-- > 1 && index < kMaxMonsters;) {
    MazeTile* t = mm_.closedTileList[i];
    // None waits within a few steps of the start.
    if (std::abs(t->row - start->row) + std::abs(t->col - start->col) < 5) continue;
    engine::GameObject* obj = engine::GameObject::Create("Monster", root);
    auto* mob = obj->AddComponent<MonsterBase>();
    // A monster that cannot be placed is dropped without advancing index, so the words handed out
    // stay consecutive.
    if (!mob->RegenToMap(&mm_, t)) {
      engine::GameObject::Destroy(obj);
      continue;
    }
    // Weaker than the default fighter: a few strikes take one heart's health.
    mob->pa = 70;
    mob->camera = camera_;
    std::string word = "?", meaning;
    if (services.monsterWord) services.monsterWord(index, word, meaning);
    mob->SetWord(word, meaning);
    mob->onEvent = [this, mob](const std::string& what) {
      if (what != "die") return;
      ++beaten_;
      // It is destroyed a moment later: the stage lets go of it now.
      monsters_.erase(std::remove(monsters_.begin(), monsters_.end(), mob), monsters_.end());
      Event("monster beaten: " + mob->word + " = " + mob->meaning);
      if (services.speak) services.speak(mob->word);
      if (services.centerMessage) services.centerMessage(mob->word + "  =  " + mob->meaning, 2.5f);
    };
    monsters_.push_back(mob);
    ++index;
    ++monsterCount_;
  }

  // Coins lie on crossroads away from the start, spread over the maze.
  std::vector<MazeTile*> crossroads;
  for (const auto& row : mm_.tiles)
    for (MazeTile* t : row) {
      if (!t || !IsWalkable(t->type) || t == start || t == exit_) continue;
      // This call fills walkableNeighbors, which the next line reads. Three or more ways out make
      // a crossroads; a corridor has two.
      mm_.GetWalkableNeighbors(*t);
      if (t->walkableNeighbors.size() >= 3) crossroads.push_back(t);
    }
  const size_t coinCount = std::min<size_t>(kMaxCoins, crossroads.size());
  for (size_t i = 0; i < coinCount; ++i) {
    // Scaling the index spreads the picks evenly: 20 crossroads and 8 coins give 0, 2, 5, 7, 10,
    // 12, 15, 17. With no crossroads the loop never runs, so there is no division by zero.
    MazeTile* t = crossroads[i * crossroads.size() / coinCount];
    engine::GameObject* obj = engine::GameObject::Create("CoinGold", root);
    obj->transform.SetPosition(mm_.GetWorldPos(*t));
    auto* coin = obj->AddComponent<CoinGold>();
    coin->tile = t;
    coin->onTaken = [this, coin] {
      ++coinsTaken_;
      coins_.erase(std::remove(coins_.begin(), coins_.end(), coin), coins_.end());
      if (services.sound) services.sound("coin");
      Event("coin at " + CoordText(coin->tile->coord()));
    };
    coins_.push_back(coin);
  }

  engine::GameObject* playerObj = engine::GameObject::Create("Player", root);
  player_ = playerObj->AddComponent<PlayerController>();
  player_->mm = &mm_;
  player_->camera = camera_;
  // Every event name of the player doubles as a sound name; only "die" is also reported as a line
  // of text.
  player_->onEvent = [this](const std::string& what) {
    if (services.sound) services.sound(what);
    if (what == "die") Event("player down at " + CoordText(player_->CurrentCoord()));
  };
  player_->Regen("", start->coord(), E_MazeDir::Up, hearts_);
  player_->ChangeView(view_);
  startTime_ = engine::Time::time();
  Event("maze " + std::to_string(mm_.rowCnt) + " x " + std::to_string(mm_.colCnt) + ", start " +
        CoordText(start->coord()) + ", exit " + CoordText(exit_->coord()) + ", " + std::to_string(monsterCount_) +
        " monsters, " + std::to_string(coins_.size()) + " coins");
  return true;
}

// Floors fill their cell, while walls at 0.92 leave a gap of 0.08 tile between neighbours. Null
// and UnUsed cells get no object.
void MazeStage::DrawTiles(engine::GameObject* root) {
  const engine::Color floor = engine::Color::Rgb255(58, 66, 92);
  const engine::Color deadEnd = engine::Color::Rgb255(70, 78, 108);
  const engine::Color wall = engine::Color::Rgb255(120, 92, 150);
  const engine::Color border = engine::Color::Rgb255(84, 60, 110);
  for (const auto& row : mm_.tiles)
    for (MazeTile* t : row) {
      if (!t || t->type == E_MazeTileType::UnUsed) continue;
      engine::GameObject* obj = engine::GameObject::Create("Tile", root);
      obj->transform.SetPosition(mm_.GetWorldPos(*t));
      switch (t->type) {
        case E_MazeTileType::Passage: Shape(obj, engine::SpriteShape::Rect, floor, {1.0f, 1.0f}, 0); break;
        case E_MazeTileType::CloseTile: Shape(obj, engine::SpriteShape::Rect, deadEnd, {1.0f, 1.0f}, 0); break;
        case E_MazeTileType::Wall: Shape(obj, engine::SpriteShape::Rect, wall, {0.92f, 0.92f}, 1, 0.18f); break;
        case E_MazeTileType::Board: Shape(obj, engine::SpriteShape::Rect, border, {0.96f, 0.96f}, 1, 0.1f); break;
        default: break;
      }
    }
}

void MazeStage::Event(const std::string& line) const {
  if (services.event) services.event(line);
}

void MazeStage::AttachJoystick(Canvas_Joystic* window) {
  joystickWindow_ = window;
  // The weak reference tells ShowHearts whether the window's object still exists before the raw
  // joystickWindow_ pointer is used.
  joystick_ = window ? window->gameObject() : nullptr;
  if (!window) return;
  window->onDirection = [this](E_MazeDir d) { Command(d); };
  window->onChangeView = [this] { ChangeView(); };
  ShowHearts();
}

void MazeStage::ShowHearts() {
  if (joystick_ && joystickWindow_) joystickWindow_->UpdateHeartCount(hearts_);
}

void MazeStage::Command(E_MazeDir dir) {
  if (over_ || !player_) return;
  if (dir == E_MazeDir::Mid) player_->StopRun();
  else player_->MoveToDir(dir);
}

void MazeStage::ChangeView() {
  view_ = view_ == CamTopView ? CamCharView : CamTopView;
  // Only the two view bits are swapped; other bits in the camera's state are kept.
  if (camera_) camera_->state = (camera_->state & ~(CamTopView | CamCharView)) | view_;
  if (player_) player_->ChangeView(view_);
  engine::Camera* cam = engine::Camera::main();
  // With no saved camera, the view state and the player's look have already changed, but nothing
  // is zoomed and no event is sent.
  if (!cam || !cameraSaved_) return;
  if (view_ == CamCharView) {
    // The zoom always starts from the saved size, so repeated switching does not add up: 5 becomes
    // about 2.78, then 5 again.
    cam->orthographicSize = savedSize_ / kCharViewZoom;
    FollowPlayer();
  } else {
    cam->orthographicSize = savedSize_;
    cam->gameObject()->transform.SetPosition(savedCameraPos_);
  }
  Event(view_ == CamTopView ? "view: top" : "view: close");
}

// The close view keeps the player in the middle of the screen's maze part.
void MazeStage::FollowPlayer() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !player_ || view_ != CamCharView) return;
  const engine::Vec3 p = player_->gameObject()->transform.Position();
  // The orthographic size is half the view's height. With the default fractions the maze part's
  // middle is at 0.535, so the shift is (0.5 - 0.535) * 2 * size = -0.07 * size: the camera sits a
  // little below the player, who then appears higher on the screen.
  const float shift = (0.5f - (viewBottom + viewTop) / 2) * 2 * cam->orthographicSize;  // the maze part's middle
  engine::Vec3 at = cam->gameObject()->transform.Position();
  at.x = p.x;
  at.y = p.y + shift;
  cam->gameObject()->transform.SetPosition(at);
}

void MazeStage::OnDestroy() {
  // In the top view the camera is already at its saved place, so only the close view needs
  // undoing.
  if (!cameraSaved_ || view_ != CamCharView) return;
  if (engine::Camera* cam = engine::Camera::main()) {
    cam->orthographicSize = savedSize_;
    cam->gameObject()->transform.SetPosition(savedCameraPos_);
  }
}

void MazeStage::TakeCoins() {
  const Coord here = player_->CurrentCoord();
  // The loop walks a copy because a coin's onTaken erases it from coins_, which would invalidate
  // the iterators.
  for (CoinGold* c : std::vector<CoinGold*>(coins_)) c->TouchedAt(here);
}

// The player fell: a heart goes; with hearts left it starts again where it began.
void MazeStage::Fallen() {
  hearts_ = std::max(0, hearts_ - 1);
  ShowHearts();
  if (hearts_ == 0) {
    Finish(false);
    return;
  }
  Event("heart lost, " + std::to_string(hearts_) + " left");
  respawn_ = StartCoroutine(Respawn());
}

engine::Routine MazeStage::Respawn() {
  co_await engine::WaitForSeconds(1.5f);
  if (over_ || !player_) co_return;
  player_->Regen("", player_->charRegenedCoord, player_->charRegenedDir, hearts_);
  player_->ChangeView(view_);
  Event("back at " + CoordText(player_->CurrentCoord()));
}

// Monsters come first, so a fight that begins in this frame also blocks the exit test below. An
// open question halts everything after MeetMonsters, steering included.
void MazeStage::Update() {
  if (over_ || !player_) return;
  MeetMonsters();
  if (quizOpen_) return;
  if (player_->state() == E_PlayerState::Die) {
    // The player stays in the Die state through the respawn delay. Without this test each of those
    // frames would cost another heart.
    if (!respawn_.IsRunning()) Fallen();
    return;
  }
  TakeCoins();
  FollowPlayer();
  if (exit_ && player_->state() != E_PlayerState::Battle && player_->CurrentCoord() == exit_->coord()) {
    Finish(true);
    return;
  }
  if (autoplay) AutoSteer();
  else Steer();
}

void MazeStage::Steer() {
  const engine::Input& in = engine::World::Current().input();
  float h = joyH, v = joyV;
  // Later sources override earlier ones: the axes, then the letters, then the arrows, then a tap.
  if (in.LetterKeyDown('a')) h = -1;
  if (in.LetterKeyDown('d')) h = 1;
  if (in.LetterKeyDown('w')) v = 1;
  if (in.LetterKeyDown('s')) v = -1;
  using D = engine::InputEvent::Direction;
  if (in.DirectionKeyDown(D::Left)) h = -1;
  if (in.DirectionKeyDown(D::Right)) h = 1;
  if (in.DirectionKeyDown(D::Up)) v = 1;
  if (in.DirectionKeyDown(D::Down)) v = -1;
  if (in.LetterKeyDown('x')) player_->StopRun();
  // A tap on a window (the pad, the top buttons, a pop-up) is that window's, not the maze's;
  // so is one that closed a pop-up in this very frame (a quick click goes down and up at once).
  const bool popupBefore = popupsLastFrame_ > 0;
  popupsLastFrame_ = QOR::QorEscControl::_Count();
  const bool overUi = popupBefore || popupsLastFrame_ > 0 ||
                      (engine::EventSystem::current && engine::EventSystem::current->IsPointerOverGameObject());
  if (in.PointerDown() && !overUi) {
    if (engine::Camera* cam = engine::Camera::main()) {
      const engine::Vec2 p = in.PointerPosition();
      const engine::Vec3 world = cam->ScreenToWorldPoint({p.x, p.y, 0});
      const engine::Vec3 d = world - player_->gameObject()->transform.Position();
      // Squared lengths avoid a root. At a passage length of 0.5 a tap within 0.3 units of the
      // player stops the run; one farther off gives its offset as the steering direction.
      if (d.x * d.x + d.y * d.y < 0.6f * 0.6f * mm_.passageLength * mm_.passageLength) player_->StopRun();  // the middle of the joystick
      else h = d.x, v = d.y;
    }
  }
  // These inputs start a run only from Idle, whereas Command hands a pad press to the player at
  // once.
  if (player_->state() != E_PlayerState::Idle) return;
  if (const auto dir = JoystickDir(h, v)) player_->MoveToDir(*dir);
}

void MazeStage::AutoSteer() {
  if (player_->state() != E_PlayerState::Idle) return;
  MazeTile* here = mm_.GetTile(player_->CurrentCoord());
  if (!here || !exit_) return;
  int32_t count = 0;
  // The path is searched afresh each time the player comes to rest, so no route has to be stored
  // or kept in step.
  const auto path = mm_.GetPathAStarHeap(here, exit_, count, 64);
  // The path leaves the exit out: its second tile, or the exit itself, is the next step.
  MazeTile* next = path && path->size() > 1 ? (*path)[1] : exit_;
  if (next == here) return;
  const E_MazeDir dir = MazeDir::DirFromTile(*here, *next);
  Event("run " + std::string(dir == E_MazeDir::Up ? "up" : dir == E_MazeDir::Down ? "down" : dir == E_MazeDir::Left ? "left" : "right") +
        " from " + CoordText(here->coord()));
  player_->MoveToDir(dir);
}

// Looks for living monsters within 0.85 of a passage length. The nearest in list order is asked
// about first; the fight takes on all that were met.
void MazeStage::MeetMonsters() {
  if (player_->state() == E_PlayerState::Die || player_->state() == E_PlayerState::Battle) return;
  std::vector<MonsterBase*> met;
  const engine::Vec3 p = player_->gameObject()->transform.Position();
  for (MonsterBase* m : monsters_) {
    if (m->IsDead()) continue;
    const engine::Vec3 d = m->gameObject()->transform.Position() - p;
    if (d.x * d.x + d.y * d.y < 0.85f * 0.85f * mm_.passageLength * mm_.passageLength) met.push_back(m);
  }
  if (met.empty()) return;
  // This runs again each frame while a question is open, so a pad press cannot carry the player
  // past the monster.
  player_->StopRun();
  if (quizOpen_) return;
  MonsterBase* first = met.front();
  if (services.quiz && !first->quizAsked) {
    // The mark is set before asking, so each monster asks once. After a wrong answer the next
    // Update finds it set and goes on to the fight.
    first->quizAsked = true;
    quizOpen_ = true;
    Event("question " + first->word);
    // The answer may come after the stage or the monster is gone. Both weak references are
    // captured, and each is tested before this or first is touched.
    engine::Weak<engine::GameObject> self = gameObject(), mobObj = first->gameObject();
    services.quiz(first->word, first->meaning, [this, self, mobObj, first](bool right) {
      if (!self) return;
      quizOpen_ = false;
      if (!mobObj || first->IsDead()) return;
      Event(std::string(right ? "right" : "wrong") + " meaning for " + first->word);
      if (right) first->Defeat();
    });
    return;
  }
  Event("fight " + met.front()->word + " at " + CoordText(player_->CurrentCoord()));
  player_->Fight(met);
  for (MonsterBase* m : met) m->BattleCou(player_);
}

void MazeStage::Finish(bool reachedExit) {
  // Set before the finished service is called, so the run is already closed if that callback looks
  // at the stage.
  over_ = true;
  MazeRunResult r;
  r.reachedExit = reachedExit;
  r.seconds = engine::Time::time() - startTime_;
  r.monstersBeaten = beaten_;
  r.monsters = monsterCount_;
  r.coins = coinsTaken_;
  r.heartsLeft = hearts_;
  char line[200];
  // The length limit cuts an overlong line instead of writing past the buffer.
  std::snprintf(line, sizeof line, "%s after %.1f s, %d of %d monsters beaten, %d coins, %d hearts left",
                reachedExit ? "exit reached" : "run lost", static_cast<double>(r.seconds), r.monstersBeaten,
                r.monsters, r.coins, r.heartsLeft);
  Event(line);
  if (services.finished) services.finished(r);
}

