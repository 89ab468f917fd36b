// The maze's fighters. The player runs from crossroad to crossroad (laying arrows along the
// way), stops on the middle of the joystick and punches the monsters it meets; a monster
// paces its corridor out and back with pauses and strikes back when fought. Both stand on
// the maze's tiles through MazeManager and resolve attacks through BalanceBase. Their looks
// are shapes drawn in the 2D world. `MazeCamera` carries the camera's state flags (a critical
// hit raises Shake for a moment; the camera itself stays put).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/world2d/renderers.h"
#include "maze/balance_base.h"
#include "maze/maze_manager.h"

enum class E_PlayerState : int32_t { None = 0, Idle = 1, Moving = 2, Battle = 3, Die = 4 };
enum class E_PlayerBuff : int32_t { None = 0, Invincibility = 1 };
enum class E_MonsterState : int32_t { None = 0, Idle = 1, Romming = 2, Battle = 3, Die = 4 };

enum E_CamState : int32_t {
  CamDisabled = 0, CamIdle = 1, CamCharView = 2, CamBackToTarget = 8, CamTopView = 16, CamPause = 256,
  CamShake = 512, CamBaseClearMask = 3840,
};

class MazeCamera : public engine::Component {
 public:
  int32_t state = CamIdle;
  // Raises the Shake flag for `timer` s of frame time, then clears it; nothing moves.
  void ShakeCameraStyle1(float intensity, float timer);
  bool IsShakeFlag() const { return (state & CamShake) != 0; }

 private:
  engine::Routine ShakeFlag(float timer);
  engine::RoutineHandle shake_;
};

// The direction a joystick at (h, v) steers: left or right when |h| >= |v|, else up or down;
// nothing at rest.
std::optional<E_MazeDir> JoystickDir(float h, float v);

class MonsterBase;

class PlayerController : public BalanceBase {
 public:
  MazeManager* mm = nullptr;
  MazeCamera* camera = nullptr;
  Coord charRegenedCoord;
  E_MazeDir charRegenedDir = E_MazeDir::Up;
  std::string charModelName;
  E_PlayerBuff buffs = E_PlayerBuff::None;
  E_MazeDir charDir = E_MazeDir::Up;
  float moveSpeed = 7;                     // tiles per second
  std::vector<MonsterBase*> enemys;        // monsters of the current fight
  std::vector<engine::Weak<engine::GameObject>> pathArrows;  // an arrow may go with its parent first
  MonsterBase* curMob = nullptr;
  int32_t hearts = 0;
  std::function<void(const std::string&)> onEvent;  // "die", "punch" (for sounds and logs)

  E_PlayerState state() const { return state_; }
  // Places the player on a play tile; false (nothing changes) for any other coordinate.
  bool Regen(const std::string& modelName, Coord regenCoord, E_MazeDir dir, int32_t heartCount);
  void SetPosition(Coord coord);
  void SetModelRotation(E_MazeDir mazeDir);
  void Idle();
  // Runs to the next crossroad in that direction; only when idle.
  void MoveToDir(E_MazeDir mazeDir);
  // The middle of the joystick: a run stops where it is.
  void StopRun();
  void Fight(std::vector<MonsterBase*> monsters);
  BalanceHitResult TakeDamage(E_AttackType aType, BalanceBase* attacker) override;
  void Die();
  Coord CurrentCoord() const;
  // TopView: the character is drawn as its top-view marker (a ring that stands out at any
  // zoom); CharView: the character itself. Other states change nothing.
  void ChangeView(int32_t camState);
  bool TopViewShown() const;

  void Awake() override;
  void OnDisable() override;

 private:
  E_PlayerState state_ = E_PlayerState::None;
  engine::SpriteRenderer* body_ = nullptr;
  engine::SpriteRenderer* nose_ = nullptr;
  engine::GameObject* topViewModel_ = nullptr;
  engine::GameObject* hpBar_ = nullptr;
  engine::SpriteRenderer* hpFill_ = nullptr;
  engine::RoutineHandle idle_, run_, arrows_, fight_, die_;

  engine::Routine IdleCor();
  engine::Routine RunCor(std::vector<MazeTile*> path);
  engine::Routine ArrowsCor(std::vector<MazeTile*> path);
  engine::Routine FightCor();
  engine::Routine DieCor();
  void RemoveArrows();
  void Face(engine::Vec3 target);
  void ShowHpBar(bool on);
};

class MonsterBase : public BalanceBase {
 public:
  MazeManager* mm = nullptr;
  MazeCamera* camera = nullptr;
  MazeTile* regenTile = nullptr;
  std::vector<MazeTile*> rommingPath;  // the corridor there and back
  float moveDx = 0;
  float walkSpeed = 2.5f;              // tiles per second
  BalanceBase* battleTarget = nullptr;
  std::string word, meaning;           // the word it carries
  std::function<void(const std::string&)> onEvent;  // "die"

  E_MonsterState state() const { return state_; }
  // The corridor from `tile` toward its first walkable neighbour to the next crossroad, then
  // the same tiles back (each end listed twice in a row).
  static std::vector<MazeTile*> RommingPathFor(MazeManager& mm, MazeTile* tile);
  // Places the monster on a play tile; false (nothing changes) for any other tile.
  bool RegenToMap(MazeManager* mm, MazeTile* regenTile);
  void SetWord(const std::string& word, const std::string& meaning);
  void BattleCou(BalanceBase* target);
  BalanceHitResult TakeDamage(E_AttackType aType, BalanceBase* attacker) override;
  bool IsDead() const { return state_ == E_MonsterState::Die || IsHpEmpty(); }
  // Beaten at once (its word's meaning was picked right).
  void Defeat();
  bool quizAsked = false;
  // Pacing trace for tests: every tile it sets off to, and "pause" at the corridor's ends.
  std::function<void(const MazeTile* next, bool pause)> onPace;

  void Awake() override;

 private:
  E_MonsterState state_ = E_MonsterState::None;
  engine::SpriteRenderer* body_ = nullptr;
  engine::GameObject* hpBar_ = nullptr;
  engine::SpriteRenderer* hpFill_ = nullptr;
  engine::RoutineHandle idle_, pace_, battle_;

  void StartIdle();
  engine::Routine IdleCor();
  engine::Routine PaceCor();
  engine::Routine BattleRoutine();
  void ShowHpBar(bool on);
  void SetHpBar(float fillRate);
  void Death();
};
