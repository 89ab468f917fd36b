// The maze's on-screen controls: a direction pad (up, down, left, right, and the middle
// button that stops a run), a heart counter and the mode's buttons along the top (change of
// view, settings, help, and a capture button that hides the controls for five seconds, shown
// only in test mode). The window only reports presses; the maze stage decides what they do.
// It is made from the template "Maze/Canvas_Joystic" and lives as long as one maze run.
#pragma once
#include <functional>
#include <vector>

#include "engine/registry.h"
#include "maze/maze_tile.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_Joystic : public QOR::CanvasWindow<Canvas_Joystic> {
 public:
  static constexpr const char* kTemplate = "Maze/Canvas_Joystic";
  static constexpr int kMaxHearts = 5;

  QOR::QorCustomButton *Button_ChangeView = nullptr, *Button_Setting = nullptr, *Button_Help = nullptr,
                       *Button_CaptureTest = nullptr, *Button_Up = nullptr, *Button_Down = nullptr,
                       *Button_Mid = nullptr, *Button_Left = nullptr, *Button_Right = nullptr;
  engine::GameObject* gJoystic = nullptr;      // holds the direction buttons
  engine::GameObject* RT_PanelHearts = nullptr;  // holds the heart images (Image_Heart0 ...)

  // What the presses do (each may stay empty). The click sound is played through `click`.
  std::function<void(E_MazeDir)> onDirection;   // Up, Down, Left, Right and Mid
  std::function<void()> onSetting, onHelp, onChangeView, click;
  bool testMode = false;  // keeps the capture button

  // Shows `count` hearts (0 .. kMaxHearts).
  void UpdateHeartCount(int count);
  int HeartCount() const { return hearts_; }
  // Presses a button as a tap would (tests, autoplay).
  void Press(QOR::QorCustomButton* button);

  void Awake() override;
  void Start() override;
  static void Describe(engine::TypeInfo<Canvas_Joystic>& t);

 private:
  int hearts_ = 0;
  void Bind(QOR::QorCustomButton* button, std::function<void()> action);
  void Direction(E_MazeDir d);
  engine::Routine CaptureHide();
};
