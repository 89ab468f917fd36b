// Rectangle transforms: where a UI element sits inside its parent's rectangle.
//
// UI layout is in reference units of a 1080 x 1920 portrait canvas, y up, origin at the
// canvas's bottom-left corner (see canvas.h for how the canvas fits the window). An element's
// rectangle is found from its parent's, as in the usual anchor model:
//   anchor box  = the parent rectangle's points at anchorMin and anchorMax (0..1 each axis)
//   size        = anchor box size + sizeDelta
//   pivot point = the anchor box's point at `pivot`, moved by anchoredPosition
//   rectangle   = size placed so that its own `pivot` point lies on the pivot point
// The object's Transform.localScale (x, y) scales the element and its children about the
// pivot. Objects without a RectTransform pass their parent's rectangle through. The object
// that holds the outermost Canvas always covers the whole canvas.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// Maps an element's local coordinates to canvas units: canvas = offset + scale * local.
struct UiFrame {
  Vec2 offset;
  Vec2 scale{1, 1};
  Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

// An element's rectangle [min, max] in its local coordinates, and its frame.
struct UiLayout {
  UiFrame frame;
  Vec2 min, max;
  Vec2 Size() const { return max - min; }
  Vec2 CanvasMin() const { return frame.Apply(min); }
  Vec2 CanvasMax() const { return frame.Apply(max); }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;           // pivot offset from the anchor box's pivot point
  Vec2 sizeDelta{100, 100};        // size minus the anchor box's size

  // Places `rt` inside a parent laid out as `parent`.
  static UiLayout LayoutIn(const UiLayout& parent, const RectTransform& rt);
  // The layout now, worked out from the canvas down.
  UiLayout Layout() const;
  Vec2 RectSize() const { return Layout().Size(); }   // the rectangle's width and height
  // Corners in window pixels (y down): bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 out[4]) const;
  Rect ScreenRect() const;                            // window pixels
  Vec2 ScreenPosition() const;                        // the pivot point, window pixels
  // Anchors on the parent's corners with no margin: the element fills its parent.
  void Stretch();

  static void Describe(TypeInfo<RectTransform>& t);
};

}  // namespace engine
