// Small decorations of the maze, drawn as shapes in the 2D world.
// - CoinGold: a coin lying on a tile; when the player comes onto it a burst of sparks flies
//   out, the coin sound plays (through `onTaken`) and the coin goes.
// - ClassicMove: moves its object along `moveDirection` in its own space at a speed drawn
//   once (at its first frame) between the bounds, and with `useRotate` turns it at a drawn speed as well.
// - Rotate: spins its object about the upright axis at 100 degrees a second; in the flat
//   world a turn about that axis shows as the object's width narrowing and widening.
// - DamageNumber: a number that rises from where a hit landed and fades out (the world
//   counterpart of the message host's floating text).
#pragma once
#include <functional>
#include <string>

#include "engine/world2d/renderers.h"
#include "maze/maze_manager.h"

class ClassicMove : public engine::Component {
 public:
  engine::Vec3 moveDirection{0, 1, 0};  // forward is up in the flat world
  float minMoveSpeed = 5, maxMoveSpeed = 15;
  bool useRotate = false;
  float rotateAngle = 1;                // degrees a second before the drawn speed
  float minRotateSpeed = 120, maxRotateSpeed = 360;

  void Start() override;
  void Update() override;
};

class Rotate : public engine::Component {
 public:
  float eulerY = 0;  // degrees about the upright axis
  void Start() override;
  void Update() override;

 private:
  float baseWidth_ = 1;
};

class DamageNumber : public engine::Component {
 public:
  engine::WorldText* damageText = nullptr;
  // A number over `at` (world position) that rises and fades in 0.8 s; a negative damage
  // shows "miss".
  static DamageNumber* Spawn(engine::GameObject* parent, engine::Vec3 at, int damage, bool critical);
  void Update() override;

 private:
  float age_ = 0;
};

class CoinGold : public engine::Component {
 public:
  MazeTile* tile = nullptr;
  std::function<void()> onTaken;
  bool taken = false;

  void Awake() override;
  // Called by the stage when the player stands at `coord`: takes the coin when it is this one's.
  bool TouchedAt(Coord coord);
};
