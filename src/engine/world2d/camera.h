// The orthographic camera of the 2D world. It looks along +z from its object's position;
// `orthographicSize` is half the visible height in world units, the visible width follows
// the window's shape. Screen points are window pixels (origin top left, y down, like the
// pointer); viewport points run from (0, 0) at the bottom left to (1, 1) at the top right.
// In both, z is the distance in front of the camera.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;                 // half-height in world units
  Color backgroundColor{0.08f, 0.09f, 0.13f, 1};
  // The layers the camera is meant for, one bit each (object `layer` n is bit n). The drawing
  // does not sort by it yet: every camera's picture holds every layer.
  int cullingMask = -1;
  static constexpr int kUiLayer = 5;          // the layer named "UI": windows and their widgets

  // The main camera: the first camera switched on, until it is switched off or destroyed.
  static Camera* main();

  float PixelsPerUnit() const;                // window pixels per world unit
  float HalfWidth() const;                    // half the visible width in world units
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeInfo<Camera>& t);

 private:
  static Weak<Camera> main_;
};

}  // namespace engine
