// ItemMoveToUI: a small world object (a star) that flies in a straight line to a point —
// given, or the world point under a UI element — in real time, then calls back once and
// destroys itself. The board sends one from each removed pair to the play screen's score.
#pragma once
#include <functional>

#include "engine/object.h"
#include "engine/registry.h"

class ItemMoveToUI : public engine::Component {
 public:
  std::function<void()> endCallback;   // called on arrival
  engine::Vec3 startPos;               // the position while flying
  engine::Vec3 endPos;                 // the destination, world space
  float moveSpeed = 16;                // world units per second; drawn up to 1.75 x at start

  // Flies to the world point under `targetUIObject` (a UI element with a RectTransform), at
  // depth -1, after `delay` s of real time.
  void MoveStart(engine::GameObject* targetUIObject, std::function<void()> ac, float delay);
  // Flies from where it is to `end`.
  void MoveStart(engine::Vec3 end, std::function<void()> ac, float delay);
  static void Describe(engine::TypeInfo<ItemMoveToUI>& t);

 private:
  engine::Routine Flight(float delay);
  void Begin(std::function<void()> ac);
};
