// Canvases: the UI surfaces drawn over the world, and what is inherited down their trees.
//
// Scaling rule: a layout of 1080 x 1920 reference units is scaled by
//   s = min(window width / 1080, window height / 1920)
// so the whole reference layout is always visible, and the canvas is widened ("expand") to
// the window's shape: it measures window / s reference units, at least 1080 x 1920. Elements
// anchored to the centre keep their place; elements anchored to edges follow the window's
// edges; stretched backgrounds fill the window without bars.
//
// Drawing: each outermost Canvas (one with no Canvas above it) is drawn after the world, in
// `sortingOrder`, then in scene order (depth first, children in sibling order); inside a
// canvas, parents are drawn before children and siblings in order. Pointer hits go the other
// way: the last drawn graphic under the pointer wins.
//
// Inherited down the tree: CanvasGroup alpha multiplies, one non-interactable group makes
// every control below it non-interactable, one group that does not block hits lets the
// pointer through every graphic below it (unless a group sets `ignoreParentGroups`).
// RectMask2D clips its children (a scroll view's viewport carries one).
#pragma once
#include <vector>

#include "engine/draw_list.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class World;

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

float UiScale();                       // window pixels per reference unit, current world
Vec2 CanvasSize();                     // the canvas in reference units (see the rule above)
Vec2 CanvasToScreen(Vec2 canvas);      // canvas units (y up) to window pixels (y down)
Vec2 ScreenToCanvas(Vec2 screen);

class Canvas : public Component {
 public:
  int sortingOrder = 0;              // higher draws later (on top)
  static void Describe(TypeInfo<Canvas>& t);
};

// Opacity and input flags for a subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;          // false: controls below ignore the pointer
  bool blocksRaycasts = true;        // false: the pointer passes through graphics below
  bool ignoreParentGroups = false;   // start afresh here instead of inheriting
  static void Describe(TypeInfo<CanvasGroup>& t);
};

// Clips the children of its object to its rectangle.
class RectMask2D : public Component {};

// One object of a canvas tree as laid out and drawn this frame.
struct UiNode {
  GameObject* object = nullptr;
  UiLayout layout;
  Rect screen;                       // the rectangle in window pixels
  float pixelsPerUnit = 1;           // window pixels per local unit (vertical)
  float rotation = 0;                // degrees clockwise on screen (sum of local rotations)
  float alpha = 1;                   // inherited CanvasGroup alpha
  bool interactable = true;
  bool blocksRaycasts = true;
  bool hasClip = false;
  Rect clip;                         // window pixels
};

// Every active object under the current world's canvases, in draw order.
void CollectUi(std::vector<UiNode>& out);
// The topmost object with a graphic that takes pointer hits at `screen`, or null.
GameObject* RaycastUi(const std::vector<UiNode>& nodes, Vec2 screen);
// True when no CanvasGroup at or above `obj` turns interaction off.
bool GroupsAllowInteraction(const GameObject* obj);
// Draws the canvases of the current world into `out` (what the UI pass does).
void DrawUi(DrawList& out);
// Adds the UI draw pass (call after the world pass is added) and the tween system.
void InstallUi(World& world);

}  // namespace engine
