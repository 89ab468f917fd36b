// Two bases for touch-driven UI that screens to come can build on; no screen uses them yet.
// - Canvas_TouchBase<T>: a screen window (QOR::CanvasWindow<T>): the first instance is the
//   window, a later copy destroys its own object at creation.
// - UITouchBase: a UI element with an empty handler for each pointer moment, in this order:
//   pressed, released, entered, left, clicked, dragged. The event system calls the ones it
//   knows (press, release, click, drag); entered and left are for a hover source to call.
#pragma once
#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "ui/canvas_window.h"

template <typename T>
class Canvas_TouchBase : public QOR::CanvasWindow<T> {};

class UITouchBase : public engine::Component, public engine::PointerHandler {
 public:
  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const engine::PointerEvent&) override {}
  void OnPointerUp(const engine::PointerEvent&) override {}
  virtual void OnPointerEnter(const engine::PointerEvent&) {}
  virtual void OnPointerExit(const engine::PointerEvent&) {}
  void OnPointerClick(const engine::PointerEvent&) override {}
  void OnDrag(const engine::PointerEvent&) override {}
};
