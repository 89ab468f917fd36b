/*
 * Answers point and ray queries by testing box colliders one by one in scene order. A query turns
 * each enabled collider into a world rectangle, computes where the ray enters it, and keeps the
 * best hit so far. The point query is a ray of zero direction and zero length, so both share the
 * same tie-breaking.
 */
#include "engine/world2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/registry.h"
#include "engine/world2d/world2d.h"

namespace engine {

Rect BoxCollider2D::WorldBounds() const {
  const Vec3 s = transform().LossyScale();
  const Vec2 centre = transform().Position().xy() + Vec2{offset.x * s.x, offset.y * s.y};
  // A mirrored object has a negative scale; the absolute value keeps width and height from going
  // negative.
  const float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

bool BoxCollider2D::Contains(Vec2 p) const { return WorldBounds().Contains(p); }

void BoxCollider2D::Describe(TypeInfo<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size).Field("offset", &BoxCollider2D::offset);
}

namespace {

// Entry distance of the ray into the box, or a negative value when it misses.
float EnterDistance(const Rect& b, Vec2 o, Vec2 d) {
  // The ray's stretch inside the box is narrowed axis by axis. Starting tMin at 0 makes an origin
  // inside return 0 and a box behind miss. From (0, 0) along (1, 0), a box spanning x 2..4 and y
  // -1..1 gives 2.
  float tMin = 0, tMax = std::numeric_limits<float>::infinity();
  const float lo[2] = {b.x, b.y}, hi[2] = {b.x + b.w, b.y + b.h}, org[2] = {o.x, o.y}, dir[2] = {d.x, d.y};
  for (int axis = 0; axis < 2; ++axis) {
    // Without movement on this axis there is nothing to divide by, so the origin must already lie
    // between the edges.
    if (dir[axis] == 0) {
      if (org[axis] < lo[axis] || org[axis] > hi[axis]) return -1;
      continue;
    }
    float t1 = (lo[axis] - org[axis]) / dir[axis], t2 = (hi[axis] - org[axis]) / dir[axis];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return -1;
  }
  return tMin;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  RaycastHit2D best;
  float bestZ = 0;
  VisitActiveObjects([&](GameObject& obj) {
    for (const auto& comp : obj.Components()) {
      auto* box = dynamic_cast<BoxCollider2D*>(comp.get());
      if (!box || !box->enabled()) continue;
      const float t = EnterDistance(box->WorldBounds(), origin, direction);
      if (t < 0 || t > distance) continue;
      const float z = obj.transform.Position().z;
      // Nearer along the ray wins; at the same distance the nearer to the camera, then the later one.
      if (best && (t > best.distance || (t == best.distance && z > bestZ))) continue;
      best = {box, origin + direction * t, t};
      bestZ = z;
    }
  });
  return best;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 worldPoint) { return Raycast(worldPoint, {0, 0}, 0).collider; }

}  // namespace engine
