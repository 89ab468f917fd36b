// Touch targets of the 2D world: axis-aligned box colliders and point or ray queries over
// them. Only enabled colliders of active objects (not being destroyed) take part. When several
// colliders hold a point, the topmost wins: the one nearest the camera (smallest z), and
// among equals the later one in scene order (drawn on top).
#pragma once
#include <limits>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};      // world units, scaled by the object's scale
  Vec2 offset;          // centre offset from the object's position

  Rect WorldBounds() const;               // x, y = lower-left corner in world space
  bool Contains(Vec2 worldPoint) const;   // edges included

  static void Describe(TypeInfo<BoxCollider2D>& t);
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vec2 point;             // where the ray enters the box (the origin when it starts inside)
  float distance = 0;     // along the ray, in units of the direction's length
  explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
  // The topmost collider holding the point; null when none.
  static BoxCollider2D* OverlapPoint(Vec2 worldPoint);
  // The first collider along the ray within `distance`; a zero direction tests the origin only.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                              float distance = std::numeric_limits<float>::infinity());
};

}  // namespace engine
