// The 2D world's drawing: every visual component (`Renderer2D`) of an active object is turned
// into draw commands by one draw pass, through the main camera, into window pixels. Visuals
// are drawn in `sortingOrder`, then from far to near (larger z first: the camera looks along
// +z), then in scene order. Install the pass once per world with `InstallWorld2D`.
#pragma once
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

class Camera;

// How world units map to window pixels for one frame.
struct WorldView {
  Vec2 eye;                  // camera position (world)
  float pixelsPerUnit = 1;
  float width = 0, height = 0;  // window pixels

  Vec2 ToScreen(Vec3 world) const;
  Rect ToScreenRect(Vec2 centre, Vec2 size) const;  // a world box (centre, size) as a pixel rect
  static WorldView Of(const Camera& camera, float width, float height);
};

// Base of every world visual.
class Renderer2D : public Component {
 public:
  int sortingOrder = 0;
  // Appends this visual's commands; called only for active, enabled components.
  virtual void Draw(const WorldView& view, DrawList& out) const = 0;
};

// Adds the world draw pass to `world` (call once per world, before its first frame).
void InstallWorld2D(World& world);
// Draws the world visuals of the current world into `out` (what the pass does).
void DrawWorld2D(DrawList& out);

// Calls `fn` for every object that is active in hierarchy and not being destroyed, in scene
// order (depth first, children in sibling order), in the current world.
template <typename Fn>
void VisitActiveBelow(GameObject& obj, Fn& fn) {  // `obj` and its subtree
  if (!obj.activeInHierarchy() || obj.IsDestroyPending()) return;
  fn(obj);
  for (int i = 0; i < obj.ChildCount(); ++i) VisitActiveBelow(*obj.Child(i), fn);
}
template <typename Fn>
void VisitActiveObjects(Fn fn) {
  if (!World::HasCurrent()) return;
  for (const auto& root : World::Current().Roots()) VisitActiveBelow(*root, fn);
}

}  // namespace engine
