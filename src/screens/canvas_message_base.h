// Canvas_MessageBase: the host of short notices. Every screen shows a centred notice through
// CenterMessage (each call makes its own banner from the hidden sample, so notices overlap),
// and FloatingMessage drops a coloured text at a point of the screen for a while.
#pragma once
#include <string>

#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "ui/canvas_window.h"

class FloatingCenterMessage;

// The floating text template: a holder of one label.
class FloatingDamage : public engine::Component {
 public:
  engine::Text* damageText = nullptr;   // the child "damageText"
  static void Describe(engine::TypeInfo<FloatingDamage>& t);
};

class Canvas_MessageBase : public QOR::CanvasWindow<Canvas_MessageBase> {
 public:
  FloatingDamage* FloatingDamageSample = nullptr;                  // deactivated at creation
  FloatingCenterMessage* FloatingCenterMessageSample = nullptr;    // deactivated at creation

  void Awake() override;

  // A new centre banner showing `msg` for `liveTime` s of real time. Nothing for an empty
  // message. Activates the window's object when it is off (no Show, no back-key entry).
  void CenterMessage(const std::string& msg, float liveTime);
  // A copy of the floating text at `screenUv` (0..1 of the screen, y up), showing `msg` in
  // `color`, destroyed after `retainTime` s.
  void FloatingMessage(engine::Vec2 screenUv, const std::string& msg, float retainTime, engine::Color color);

  static void Describe(engine::TypeInfo<Canvas_MessageBase>& t);
};
