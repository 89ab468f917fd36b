#include "maze/maze_stage.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"
#include "engine/world.h"
#include "engine/world2d/camera.h"

namespace {

constexpr float kPassageLength = 1.0f;
constexpr float kWallLength = 1.0f;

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

bool MazeStage::Build(int32_t seed) {
  // A cave map makes the maze image; a seed whose cave is too small tries the next one.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const HeightMap cave = rmg_.GenerateHeightMapToQuad(kImageRows * kImageCols, kImageRows, kImageCols,
                                                        seed + attempt * 7919, 0.62f);
    int open = 0;
    for (const auto& row : cave)
      for (int v : row) open += v;
    if (open < 20) continue;
    mm_.GenerateMazeTileFromImage(cave, 1, kPassageLength, kWallLength, seed + attempt * 7919);
    if (mm_.closedTileList.size() >= 2) break;
  }
  if (mm_.closedTileList.size() < 2) {
    engine::Log::Warning("MazeStage: no maze could be made from seed " + std::to_string(seed));
    return false;
  }
  // The maze sits where the camera looks; the camera widens to show all of it.
  if (engine::Camera* cam = engine::Camera::main()) {
    savedOrtho_ = cam->orthographicSize;
    savedCamPos_ = cam->gameObject()->transform.Position();
    mm_.mazeGameObjectRootCenter = {savedCamPos_.x, savedCamPos_.y, 0};
    const float aspect = engine::Screen::width() > 0 && engine::Screen::height() > 0
                             ? static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width())
                             : 16.0f / 9.0f;
    cam->orthographicSize =
        std::max(mm_.mazeWorldHeightHalf + 1.0f, (mm_.mazeWorldWidthHalf + 0.6f) * aspect);
  }
  // World positions run from col 0 at the left edge: shift so the grid's middle is the centre.
  mm_.mazeGameObjectRootCenter.x += kPassageLength * 0.5f;
  mm_.mazeGameObjectRootCenter.y -= kPassageLength * 0.5f;
  engine::GameObject* root = engine::GameObject::Create("MazeRoot", gameObject());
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
  for (size_t i = mm_.closedTileList.size() - 1; i-- > 1 && index < kMaxMonsters;) {
    MazeTile* t = mm_.closedTileList[i];
    engine::GameObject* obj = engine::GameObject::Create("Monster", root);
    auto* mob = obj->AddComponent<MonsterBase>();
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

  engine::GameObject* playerObj = engine::GameObject::Create("Player", root);
  player_ = playerObj->AddComponent<PlayerController>();
  player_->mm = &mm_;
  player_->camera = camera_;
  player_->onEvent = [this](const std::string& what) {
    if (services.sound) services.sound(what);
    if (what == "die") Event("player down at " + CoordText(player_->CurrentCoord()));
  };
  player_->Regen("", start->coord(), E_MazeDir::Up, 3);
  startTime_ = engine::Time::time();
  Event("maze " + std::to_string(mm_.rowCnt) + " x " + std::to_string(mm_.colCnt) + ", start " +
        CoordText(start->coord()) + ", exit " + CoordText(exit_->coord()) + ", " + std::to_string(monsterCount_) +
        " monsters");
  return true;
}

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

void MazeStage::Update() {
  if (over_ || !player_) return;
  MeetMonsters();
  if (player_->state() == E_PlayerState::Die) {
    Finish(false);
    return;
  }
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
  if (in.LetterKeyDown('a')) h = -1;
  if (in.LetterKeyDown('d')) h = 1;
  if (in.LetterKeyDown('w')) v = 1;
  if (in.LetterKeyDown('s')) v = -1;
  if (in.LetterKeyDown('x')) player_->StopRun();
  if (in.PointerDown()) {
    if (engine::Camera* cam = engine::Camera::main()) {
      const engine::Vec2 p = in.PointerPosition();
      const engine::Vec3 world = cam->ScreenToWorldPoint({p.x, p.y, 0});
      const engine::Vec3 d = world - player_->gameObject()->transform.Position();
      if (d.x * d.x + d.y * d.y < 0.6f * 0.6f) player_->StopRun();  // the middle of the joystick
      else h = d.x, v = d.y;
    }
  }
  if (player_->state() != E_PlayerState::Idle) return;
  if (const auto dir = JoystickDir(h, v)) player_->MoveToDir(*dir);
}

void MazeStage::AutoSteer() {
  if (player_->state() != E_PlayerState::Idle) return;
  MazeTile* here = mm_.GetTile(player_->CurrentCoord());
  if (!here || !exit_) return;
  int32_t count = 0;
  const auto path = mm_.GetPathAStarHeap(here, exit_, count, 64);
  // The path leaves the exit out: its second tile, or the exit itself, is the next step.
  MazeTile* next = path && path->size() > 1 ? (*path)[1] : exit_;
  if (next == here) return;
  const E_MazeDir dir = MazeDir::DirFromTile(*here, *next);
  Event("run " + std::string(dir == E_MazeDir::Up ? "up" : dir == E_MazeDir::Down ? "down" : dir == E_MazeDir::Left ? "left" : "right") +
        " from " + CoordText(here->coord()));
  player_->MoveToDir(dir);
}

void MazeStage::MeetMonsters() {
  if (player_->state() == E_PlayerState::Die || player_->state() == E_PlayerState::Battle) return;
  std::vector<MonsterBase*> met;
  const engine::Vec3 p = player_->gameObject()->transform.Position();
  for (MonsterBase* m : monsters_) {
    if (m->IsDead()) continue;
    const engine::Vec3 d = m->gameObject()->transform.Position() - p;
    if (d.x * d.x + d.y * d.y < 0.85f * 0.85f * kPassageLength * kPassageLength) met.push_back(m);
  }
  if (met.empty()) return;
  player_->StopRun();
  Event("fight " + met.front()->word + " at " + CoordText(player_->CurrentCoord()));
  player_->Fight(met);
  for (MonsterBase* m : met) m->BattleCou(player_);
}

void MazeStage::Finish(bool reachedExit) {
  over_ = true;
  MazeRunResult r;
  r.reachedExit = reachedExit;
  r.seconds = engine::Time::time() - startTime_;
  r.monstersBeaten = beaten_;
  r.monsters = monsterCount_;
  char line[160];
  std::snprintf(line, sizeof line, "%s after %.1f s, %d of %d monsters beaten", reachedExit ? "exit reached" : "run lost",
                static_cast<double>(r.seconds), r.monstersBeaten, r.monsters);
  Event(line);
  if (services.finished) services.finished(r);
}

void MazeStage::OnDestroy() {
  if (savedOrtho_ > 0) {
    if (engine::Camera* cam = engine::Camera::main()) cam->orthographicSize = savedOrtho_;
  }
}
