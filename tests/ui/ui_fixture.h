// A small UI world for the window framework's tests: a 540 x 960 window with the UI, an event
// system, the game's component types, an empty back-key stack, and helpers that drive the
// pointer and the clock as a backend would.
#pragma once
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/game_components.h"
#include "ui/canvas_root.h"
#include "ui/qor_esc_control.h"

struct UiWorld {
  engine::World world;
  UiWorld() {
    world.screenWidth = 540;
    world.screenHeight = 960;
    RegisterGameComponents();
    engine::InstallUi(world);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    QOR::QorEscControl::_Clear();
  }
  ~UiWorld() { QOR::QorEscControl::_Clear(); }

  // A window root with its input gate (windows made from templates sit beside it).
  engine::GameObject* MakeRoot() {
    engine::GameObject* root = engine::GameObject::Create("Canvas_Root", nullptr, false);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasGroup>();
    root->AddComponent<QOR::Canvas_Root>();
    root->SetActive(true);
    return root;
  }

  void Step(float dt = 1 / 60.0f) { world.Step(dt); }
  // Real seconds in frames of `dt`.
  void Run(float seconds, float dt = 1 / 60.0f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Step(dt);
  }
  void Feed(engine::InputEvent::Type type, engine::Vec2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    world.input().Feed(e);
  }
  void Press(engine::Vec2 at) {
    Feed(engine::InputEvent::Type::PointerDown, at);
    Step();
  }
  void Release(engine::Vec2 at) {
    Feed(engine::InputEvent::Type::PointerUp, at);
    Step();
  }
  void Click(engine::Vec2 at) {
    Press(at);
    Release(at);
  }
  static engine::Vec2 Centre(const engine::GameObject* o) {
    return o->GetComponent<engine::RectTransform>()->ScreenPosition();
  }
  // What the game's loops do when the back key goes down.
  static bool BackKey() {
    QOR::Action top = QOR::QorEscControl::_LastPopup();
    if (top) top();
    return static_cast<bool>(top);
  }
};
