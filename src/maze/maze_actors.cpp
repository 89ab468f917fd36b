/*
 * Draws, moves and fights the maze's player and monsters, with coroutines steered by one state_
 * per actor. A routine sets its state when it begins and goes on only while that state holds, so a
 * change of state_ ends the old routine at its next check. A fight is two separate loops, one
 * started by Fight and one by BattleCou, that hit each other through TakeDamage. Placement by
 * Regen or RegenToMap comes first, as it sets the health and starts the idle state; the player
 * also needs mm by then.
 */
#include "maze/maze_actors.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "maze/maze_decorations.h"

namespace {

constexpr float kPunchCycle = 0.5f;    // one punch at 1.5 times its speed
constexpr float kStrikeCycle = 0.6f;   // one sword strike at 1.5 times its speed
constexpr float kTurnTime = 0.1f;

engine::SpriteRenderer* AddShape(engine::GameObject* obj, engine::SpriteShape shape, engine::Color color,
                                 engine::Vec2 size, int order, engine::IconKind icon = engine::IconKind::None) {
  auto* s = obj->AddComponent<engine::SpriteRenderer>();
  s->sprite.shape = shape;
  s->sprite.icon = icon;
  s->color = color;
  s->size = size;
  s->sortingOrder = order;
  return s;
}

// Angles run clockwise from up: 0 gives (0, radius) and 90 gives (radius, 0), which is why sine
// feeds x and cosine y.
engine::Vec2 FacingOffset(float degrees, float radius) {
  const float r = degrees * 3.14159265f / 180;
  return {std::sin(r) * radius, std::cos(r) * radius};
}

// Shortest turn from one angle to another, t in 0 .. 1.
float TurnAngle(float from, float to, float t) {
  // Adding 540 keeps fmod's input positive for angles from 0 to 360 and, with the 180 taken off,
  // gives a turn from -180 up to 180. From 270 to 0: 270 - 180 = 90, so the nose passes on through
  // 360 instead of swinging back three quarters of a circle.
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return from + d * std::min(t, 1.0f);
}

engine::IconKind ArrowIcon(E_MazeDir d) {
  switch (d) {
    case E_MazeDir::Down: return engine::IconKind::ArrowDown;
    case E_MazeDir::Left: return engine::IconKind::ArrowLeft;
    case E_MazeDir::Right: return engine::IconKind::ArrowRight;
    default: return engine::IconKind::ArrowUp;
  }
}

}  // namespace

// ---- camera flags ----------------------------------------------------------------------------

void MazeCamera::ShakeCameraStyle1(float /*intensity*/, float timer) {
  // The earlier timer has to stop first, or it would clear CamShake while the new shake is still
  // running.
  shake_.Stop();
  state |= CamShake;
  shake_ = StartCoroutine(ShakeFlag(timer));
}

engine::Routine MazeCamera::ShakeFlag(float timer) {
  float elapsed = 0;
  while (elapsed < timer) {
    co_await engine::WaitForNextFrame();
    elapsed += engine::Time::deltaTime();
  }
  state &= ~CamShake;
}

std::optional<E_MazeDir> JoystickDir(float h, float v) {
  if (h == 0 && v == 0) return std::nullopt;
  // A tie goes to the horizontal axis: (0.5, -0.5) gives Right.
  if (std::fabs(h) >= std::fabs(v)) return h > 0 ? E_MazeDir::Right : E_MazeDir::Left;
  return v > 0 ? E_MazeDir::Up : E_MazeDir::Down;
}

// ---- player ----------------------------------------------------------------------------------

void PlayerController::Awake() {
  // Two looks are built once and then only switched: the body with its nose, which shows the
  // facing, and the top view disc, which starts hidden.
  body_ = AddShape(gameObject(), engine::SpriteShape::Circle, engine::Color::Rgb255(64, 150, 255), {0.8f, 0.8f}, 30);
  engine::GameObject* nose = engine::GameObject::Create("Nose", gameObject());
  nose_ = AddShape(nose, engine::SpriteShape::Circle, engine::Color::Rgb255(240, 248, 255), {0.28f, 0.28f}, 31);
  nose_->offset = FacingOffset(0, 0.3f);
  topViewModel_ = engine::GameObject::Create("TopViewModel", gameObject());
  AddShape(topViewModel_, engine::SpriteShape::Circle, engine::Color::Rgb255(255, 255, 255), {0.9f, 0.9f}, 30);
  engine::GameObject* core = engine::GameObject::Create("Core", topViewModel_);
  AddShape(core, engine::SpriteShape::Circle, engine::Color::Rgb255(64, 150, 255), {0.62f, 0.62f}, 31);
  topViewModel_->SetActive(false);
}

void PlayerController::ChangeView(int32_t camState) {
  // Any other value, including a combination of flags, leaves the present look as it is.
  if (camState != CamTopView && camState != CamCharView) return;
  const bool top = camState == CamTopView;
  if (body_) body_->SetEnabled(!top);
  if (nose_) nose_->SetEnabled(!top);
  if (topViewModel_) topViewModel_->SetActive(top);
}

bool PlayerController::TopViewShown() const { return topViewModel_ && topViewModel_->activeSelf(); }

// The player's own health bar while it fights, below it like a monster's.
void PlayerController::ShowHpBar(bool on) {
  // An old bar goes first in both cases, so showing the bar twice still leaves one. The pointers
  // are cleared because TakeDamage uses hpFill_ to tell whether a bar is up.
  if (hpBar_) engine::GameObject::Destroy(hpBar_);
  hpBar_ = nullptr;
  hpFill_ = nullptr;
  if (!on) return;
  hpBar_ = engine::GameObject::Create("PlayerHpBar", gameObject());
  hpBar_->transform.localPosition = {0, -0.6f, 0};
  AddShape(hpBar_, engine::SpriteShape::Rect, engine::Color::Rgb255(20, 25, 40), {1.0f, 0.16f}, 41);
  engine::GameObject* bar = engine::GameObject::Create("ImgBar", hpBar_);
  hpFill_ = AddShape(bar, engine::SpriteShape::Rect, engine::Color::Rgb255(90, 180, 255), {0.96f, 0.12f}, 42);
}

// The arrows hang under the player's parent, not under the player, so they would otherwise stay
// visible without it.
void PlayerController::OnDisable() { RemoveArrows(); }

Coord PlayerController::CurrentCoord() const {
  return mm ? mm->GetCoordFromPos(gameObject()->transform.Position()) : Coord{};
}

bool PlayerController::Regen(const std::string& modelName, Coord regenCoord, E_MazeDir dir, int32_t heartCount) {
  // Checked before anything changes, so a refused call leaves the player's place, health and state
  // untouched.
  if (!mm || !mm->IsPlayCoord(regenCoord.row, regenCoord.col)) {
    engine::Log::Warning("PlayerController: no play tile at " + regenCoord.ToString());
    return false;
  }
  charRegenedCoord = regenCoord;
  charRegenedDir = dir;
  if (!modelName.empty()) charModelName = modelName;
  SetPosition(regenCoord);
  SetModelRotation(dir);
  // IdleCor returns at once when the state is already Idle; None lets it start afresh, and also
  // brings a dead player back out of Die.
  state_ = E_PlayerState::None;
  ShowHpBar(false);
  if (body_) body_->color = engine::Color::Rgb255(64, 150, 255);
  Idle();
  hpMax = 20;
  pa = 500;
  hp = hpMax;
  hearts = heartCount;
  enemys.clear();
  return true;
}

void PlayerController::SetPosition(Coord coord) {
  if (mm) gameObject()->transform.SetPosition(mm->GetWorldPos(coord));
}

void PlayerController::SetModelRotation(E_MazeDir mazeDir) {
  charDir = mazeDir;
  if (nose_) nose_->offset = FacingOffset(MazeDir::DirToAngle(mazeDir), 0.3f);
}

// Setting Idle is also how a run or fight is ended, since their loops watch state_.
void PlayerController::Idle() { idle_ = StartCoroutine(IdleCor()); }

engine::Routine PlayerController::IdleCor() {
  if (state_ == E_PlayerState::Idle) co_return;
  state_ = E_PlayerState::Idle;
  while (state_ == E_PlayerState::Idle) co_await engine::WaitForNextFrame();
}

void PlayerController::StopRun() {
  // The run may end between two tiles; the player is not moved to a tile centre.
  if (state_ == E_PlayerState::Moving) Idle();
}

void PlayerController::MoveToDir(E_MazeDir mazeDir) {
  // Only an idle player accepts a direction, so presses during a run, a fight or after death are
  // dropped.
  if (state_ != E_PlayerState::Idle || !mm) return;
  MazeTile* here = mm->GetTile(CurrentCoord());
  if (!here) return;
  std::vector<MazeTile*> path = mm->GetPathToNextCrossRoad(here, mazeDir);
  // The first tile is where the player stands, so a path of one tile has no step to walk.
  if (path.size() > 1) run_ = StartCoroutine(RunCor(std::move(path)));
}

// The path is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine PlayerController::RunCor(std::vector<MazeTile*> path) {
  if (state_ == E_PlayerState::Moving || path.empty()) co_return;
  state_ = E_PlayerState::Moving;
  // Stops a trail still being laid, which would otherwise go on adding arrows of the old path
  // among the new ones.
  arrows_.Stop();
  arrows_ = StartCoroutine(ArrowsCor(path));
  for (size_t k = 1; k < path.size() && state_ == E_PlayerState::Moving; ++k) {
    const E_MazeDir d = MazeDir::DirFromTile(*path[k - 1], *path[k]);
    if (d != charDir) {
      const float from = MazeDir::DirToAngle(charDir), to = MazeDir::DirToAngle(d);
      float elapsed = 0;
      while (state_ == E_PlayerState::Moving) {
        // Tested after drawing and before waiting, so the last pass shows the exact final angle,
        // as TurnAngle caps t at 1.
        const float t = elapsed / kTurnTime;
        if (nose_) nose_->offset = FacingOffset(TurnAngle(from, to, t), 0.3f);
        if (t >= 1) break;
        co_await engine::WaitForNextFrame();
        elapsed += engine::Time::deltaTime();
      }
      charDir = d;
    }
    // Each step starts from the actual position, not the tile centre, so a run begun between tiles
    // does not jump.
    const engine::Vec3 start = gameObject()->transform.Position();
    const engine::Vec3 target = mm->GetWorldPos(*path[k]);
    float elapsed = 0;
    while (state_ == E_PlayerState::Moving) {
      co_await engine::WaitForNextFrame();
      elapsed += engine::Time::deltaTime();
      // moveSpeed is in tiles per second: at 4, one step takes 0.25 seconds.
      const float t = elapsed * moveSpeed;  // elapsed / (1 / moveSpeed)
      gameObject()->transform.SetPosition(start + (target - start) * t);
      if (t >= 1) break;
    }
  }
  // Skipped when something else ended the run, so a fight or death that took over the state is not
  // overwritten with Idle.
  if (state_ == E_PlayerState::Moving) Idle();
}

engine::Routine PlayerController::ArrowsCor(std::vector<MazeTile*> path) {
  RemoveArrows();
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    engine::GameObject* arrow = engine::GameObject::Create("CanvasWorld_DirectiveArrow", gameObject()->parent());
    // Arrow i lies on tile i + 1 and points the way the player enters it. One is laid every 0.025
    // seconds, so a path of 9 tiles gets its 8 arrows in about 0.2 seconds. They stay after the
    // run until the next one, death or disabling.
    arrow->transform.SetPosition(mm->GetWorldPos(*path[i + 1]) + engine::Vec3(0, 0.1f, 0));
    AddShape(arrow, engine::SpriteShape::Icon, engine::Color::Rgb255(255, 214, 90, 200), {0.5f, 0.5f}, 20,
             ArrowIcon(MazeDir::DirFromTile(*path[i], *path[i + 1])));
    pathArrows.push_back(arrow);
    co_await engine::WaitForSeconds(0.025f);
  }
}

void PlayerController::RemoveArrows() {
  for (const auto& a : pathArrows)
    if (engine::GameObject* arrow = a.get()) engine::GameObject::Destroy(arrow);
  pathArrows.clear();
}

void PlayerController::Face(engine::Vec3 target) {
  const engine::Vec3 d = target - gameObject()->transform.Position();
  // With no distance there is no direction, so the nose keeps its last one.
  if (d.x == 0 && d.y == 0) return;
  // x comes before y so that 0 is up and angles grow clockwise, as FacingOffset expects: a target
  // straight to the right gives 90. charDir is left alone; only the nose turns.
  const float deg = std::atan2(d.x, d.y) * 180 / 3.14159265f;
  if (nose_) nose_->offset = FacingOffset(deg, 0.3f);
}

void PlayerController::Fight(std::vector<MonsterBase*> monsters) {
  // A group that arrives during a fight is ignored, not added to enemys.
  if (state_ == E_PlayerState::Die || state_ == E_PlayerState::Battle || monsters.empty()) return;
  enemys = std::move(monsters);
  fight_ = StartCoroutine(FightCor());
}

engine::Routine PlayerController::FightCor() {
  if (state_ == E_PlayerState::Battle) co_return;
  state_ = E_PlayerState::Battle;
  curMob = enemys.empty() ? nullptr : enemys.front();
  ShowHpBar(true);
  if (hpFill_) hpFill_->size = {0.96f * std::clamp(hpRate(), 0.0f, 1.0f), 0.12f};
  while (state_ == E_PlayerState::Battle && curMob) {
    Face(curMob->gameObject()->transform.Position());
    // The punch lands at mid cycle: 0.25 seconds of wind-up, the hit, then 0.245 seconds and a
    // frame before the next round.
    co_await engine::WaitForSeconds(kPunchCycle * 0.5f);
    // The player may have died during the wait, and DieCor sets curMob to null, so the state must
    // be checked before curMob is used again.
    if (state_ != E_PlayerState::Battle) co_return;
    if (onEvent) onEvent("punch");
    curMob->TakeDamage(E_AttackType::PA, this);
    co_await engine::WaitForSeconds(kPunchCycle * 0.49f);
    if (state_ != E_PlayerState::Battle) co_return;
    if (curMob->IsDead()) {
      // Beaten monsters leave the list and the next in line becomes the target; the fight ends in
      // Idle once none is left.
      enemys.erase(std::remove(enemys.begin(), enemys.end(), curMob), enemys.end());
      if (enemys.empty()) {
        curMob = nullptr;
        ShowHpBar(false);
        Idle();
        co_return;
      }
      curMob = enemys.front();
      co_await engine::WaitForNextFrame();
    }
    co_await engine::WaitForNextFrame();
  }
}

BalanceHitResult PlayerController::TakeDamage(E_AttackType aType, BalanceBase* attacker) {
  const BalanceHitResult r = BalanceBase::TakeDamage(aType, attacker);
  if (r.isCir && camera) camera->ShakeCameraStyle1(0.2f, 0.15f);
  DamageNumber::Spawn(gameObject()->parent(), gameObject()->transform.Position(),
                        r.isHit ? static_cast<int>(std::lround(r.damageAmount)) : -1, r.isCir);
  if (hpFill_) {
    const float f = std::clamp(hpRate(), 0.0f, 1.0f);
    hpFill_->size = {0.96f * f, 0.12f};
    // Moves the shrinking bar left so that its left edge stays at -0.48: at a quarter of the
    // health the width is 0.24 and the offset -0.36, and -0.36 - 0.12 = -0.48.
    hpFill_->offset = {-0.48f * (1 - f), 0};
  }
  // The state check keeps later hits on a dead player from starting death again.
  if (IsHpEmpty() && state_ != E_PlayerState::Die) {
    engine::Log::Info("Player Die");
    Die();
  }
  return r;
}

void PlayerController::Die() { die_ = StartCoroutine(DieCor()); }

engine::Routine PlayerController::DieCor() {
  if (state_ == E_PlayerState::Die) co_return;
  // Set before the cleanup and the event, so the run and fight loops end at their next check and
  // the "die" listener already finds the player dead.
  state_ = E_PlayerState::Die;
  enemys.clear();
  curMob = nullptr;
  RemoveArrows();
  ShowHpBar(false);
  if (body_) body_->color = engine::Color::Rgb255(120, 120, 140);
  if (onEvent) onEvent("die");
}

// ---- monster ---------------------------------------------------------------------------------

void MonsterBase::Awake() {
  body_ = AddShape(gameObject(), engine::SpriteShape::Circle, engine::Color::Rgb255(235, 80, 90), {0.8f, 0.8f}, 25);
}

// Builds a there-and-back loop: corridor A B C becomes A B C C B A. The doubled C, and the A that
// meets itself when the index wraps, are what PaceCor takes as corridor ends. A tile without
// neighbours yields itself twice, so its monster only ever pauses.
std::vector<MazeTile*> MonsterBase::RommingPathFor(MazeManager& mm, MazeTile* tile) {
  if (!tile || !IsWalkable(tile->type)) return {};
  mm.GetWalkableNeighbors(*tile);
  if (tile->walkableNeighbors.empty()) return {tile, tile};
  std::vector<MazeTile*> path = mm.GetPathToNextCrossRoad(tile, tile->walkableNeighbors.front());
  const size_t n = path.size();
  // n is fixed beforehand because the path grows inside the loop.
  for (size_t i = n; i-- > 0;) path.push_back(path[i]);
  return path;
}

bool MonsterBase::RegenToMap(MazeManager* mm_, MazeTile* regenTile_) {
  // Comparing the looked-up tile with the given pointer rejects a tile that belongs to another
  // maze. Nothing has changed yet when this fails.
  if (!mm_ || !regenTile_ || !IsWalkable(regenTile_->type) || mm_->GetTile(regenTile_->coord()) != regenTile_) {
    engine::Log::Warning("MonsterBase: a monster needs a play tile of its maze");
    return false;
  }
  mm = mm_;
  regenTile = regenTile_;
  gameObject()->transform.SetPosition(mm->GetWorldPos(*regenTile));
  rommingPath = RommingPathFor(*mm, regenTile);
  // With pd at its default of 100, a punch at the player's pa of 500 deals 520 to 780, so this
  // takes two plain hits or one critical, which deals at least 1040.
  hpMax = 1000;
  hp = hpMax;
  moveDx = 1;
  StartIdle();
  return true;
}

void MonsterBase::SetWord(const std::string& word_, const std::string& meaning_) {
  word = word_;
  meaning = meaning_;
  engine::GameObject* label = engine::GameObject::Create("Text_Word", gameObject());
  // The label is a child of the monster at a fixed offset above it, so it follows the pacing. The
  // meaning is only stored, not shown.
  label->transform.localPosition = {0, 0.75f, 0};
  auto* text = label->AddComponent<engine::WorldText>();
  text->text = word;
  text->fontSize = 36;
  text->characterSize = 0.012f;
  text->size = {4, 0.6f};
  text->wrap = false;
  text->bold = true;
  text->color = engine::Color::Rgb255(255, 235, 235);
  text->sortingOrder = 40;
}

void MonsterBase::StartIdle() { idle_ = StartCoroutine(IdleCor()); }

engine::Routine MonsterBase::IdleCor() {
  if (state_ == E_MonsterState::Idle) co_return;
  state_ = E_MonsterState::Idle;
  ShowHpBar(false);
  // The random wait keeps monsters placed together from setting off in step.
  co_await engine::WaitForSeconds(engine::Random::Range(2.0f, 7.0f));
  // A battle or death may have come during the wait, and pacing must not replace it.
  if (state_ == E_MonsterState::Idle) pace_ = StartCoroutine(PaceCor());
}

engine::Routine MonsterBase::PaceCor() {
  if (state_ == E_MonsterState::Romming) co_return;
  state_ = E_MonsterState::Romming;
  ShowHpBar(false);
  const int32_t c = static_cast<int32_t>(rommingPath.size());
  if (c == 0) co_return;
  const Coord here = mm->GetCoordFromPos(gameObject()->transform.Position());
  int32_t n = 0;
  // Finds where on the loop the monster stands, so that pacing resumes there after a battle. The
  // first match lies on the outward half; if none matches, it starts from index 0.
  for (int32_t i = 0; i < c; ++i)
    if (rommingPath[i]->coord() == here) {
      n = i;
      break;
    }
  while (state_ == E_MonsterState::Romming) {
    MazeTile* cur = rommingPath[n % c];
    ++n;
    MazeTile* next = rommingPath[n % c];
    // On the loop A B C C B A, indexes 2 and 3 are both C: the monster pauses 1 to 7 seconds, and
    // the next round walks from index 3 back to B.
    if (cur == next) {  // an end of the corridor
      if (onPace) onPace(next, true);
      co_await engine::WaitForSeconds(engine::Random::Range(1.0f, 7.0f));
      continue;
    }
    if (onPace) onPace(next, false);
    const engine::Vec3 start = gameObject()->transform.Position();
    const engine::Vec3 target = mm->GetWorldPos(*next);
    float elapsed = 0;
    while (state_ == E_MonsterState::Romming) {
      co_await engine::WaitForNextFrame();
      elapsed += engine::Time::deltaTime();
      const float t = elapsed * walkSpeed;
      gameObject()->transform.SetPosition(start + (target - start) * t);
      if (t >= 1) break;
    }
    co_await engine::WaitForNextFrame();
  }
}

// Starts the monster's half of a fight; a dead monster, one already fighting or a null target is
// refused. Taking the Battle state also ends idling or pacing.
void MonsterBase::BattleCou(BalanceBase* target) {
  if (state_ == E_MonsterState::Battle || state_ == E_MonsterState::Die || !target) return;
  battleTarget = target;
  battle_ = StartCoroutine(BattleRoutine());
}

engine::Routine MonsterBase::BattleRoutine() {
  state_ = E_MonsterState::Battle;
  ShowHpBar(true);
  // A new bar is drawn full, so the real rate has to be set right after it is shown.
  SetHpBar(hpRate());
  while (state_ == E_MonsterState::Battle && battleTarget) {
    co_await engine::WaitForSeconds(kStrikeCycle * 0.5f);
    // A monster killed during its wind-up must not land the strike.
    if (state_ != E_MonsterState::Battle) co_return;
    battleTarget->TakeDamage(E_AttackType::PA, this);
    co_await engine::WaitForSeconds(kStrikeCycle * 0.49f);
    if (state_ != E_MonsterState::Battle) co_return;
    // After winning, the monster heals fully and goes back to idling, so the next fight with it
    // starts from full health.
    if (battleTarget->IsHpEmpty()) {
      hpFillToMax();
      battleTarget = nullptr;
      StartIdle();
      co_return;
    }
    co_await engine::WaitForNextFrame();
  }
}

BalanceHitResult MonsterBase::TakeDamage(E_AttackType aType, BalanceBase* attacker) {
  // A dead monster stays in the scene for a while; returning a miss here keeps further hits from
  // showing numbers or running Death again.
  if (state_ == E_MonsterState::Die) return {aType, 0, false, false};
  const BalanceHitResult r = BalanceBase::TakeDamage(aType, attacker);
  if (r.isCir && camera) camera->ShakeCameraStyle1(0.2f, 0.15f);
  DamageNumber::Spawn(gameObject()->parent(), gameObject()->transform.Position(),
                        r.isHit ? static_cast<int>(std::lround(r.damageAmount)) : -1, r.isCir);
  if (IsHpEmpty()) {
    engine::Log::Info("Monster Die");
    Death();
  } else if (hpBar_) {
    SetHpBar(hpRate());
  }
  return r;
}

// Kills at once, with no rolls and no damage number, but with the same ending as a lost fight.
void MonsterBase::Defeat() {
  if (state_ == E_MonsterState::Die) return;
  hp = 0;
  Death();
}

// Does not check for an earlier death itself, so callers must, as TakeDamage and Defeat do.
void MonsterBase::Death() {
  state_ = E_MonsterState::Die;
  ShowHpBar(false);
  if (body_) body_->color = engine::Color::Rgb255(120, 80, 90, 160);
  // The delay shows the faded body and keeps the object alive while FightCor, about a quarter
  // second after its punch, still asks curMob whether it is dead.
  engine::GameObject::Destroy(gameObject(), 2.5f);
  if (onEvent) onEvent("die");
}

void MonsterBase::ShowHpBar(bool on) {
  if (!on) {
    if (hpBar_) engine::GameObject::Destroy(hpBar_);
    hpBar_ = nullptr;
    hpFill_ = nullptr;
    return;
  }
  if (hpBar_) engine::GameObject::Destroy(hpBar_);
  hpBar_ = engine::GameObject::Create("Canvas_MonsterHpBar", gameObject());
  hpBar_->transform.localPosition = {0, -0.6f, 0};
  AddShape(hpBar_, engine::SpriteShape::Rect, engine::Color::Rgb255(30, 20, 25), {1.0f, 0.16f}, 41);
  engine::GameObject* bar = engine::GameObject::Create("ImgBar", hpBar_);
  hpFill_ = AddShape(bar, engine::SpriteShape::Rect, engine::Color::Rgb255(120, 230, 110), {0.96f, 0.12f}, 42);
}

void MonsterBase::SetHpBar(float fillRate) {
  if (!hpFill_) return;
  // Clamped because a killing or heavy blow can leave hp, and so the rate, below 0.
  const float f = std::clamp(fillRate, 0.0f, 1.0f);
  hpFill_->size = {0.96f * f, 0.12f};
  hpFill_->offset = {-0.48f * (1 - f), 0};
}
