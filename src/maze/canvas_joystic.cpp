/*
 * Forwards button presses to callbacks and shows the heart count. Awake binds each button to a
 * lambda that looks up its callback when pressed, so callbacks may be set or replaced after
 * binding. Presses play the click sound first, except the capture button, which only starts the
 * hiding routine.
 */
#include "maze/canvas_joystic.h"

#include <algorithm>
#include <string>

#include "engine/world.h"

void Canvas_Joystic::Describe(engine::TypeInfo<Canvas_Joystic>& t) {
  t.Ref("Button_ChangeView", &Canvas_Joystic::Button_ChangeView)
      .Ref("Button_Setting", &Canvas_Joystic::Button_Setting)
      .Ref("Button_Help", &Canvas_Joystic::Button_Help)
      .Ref("Button_CaptureTest", &Canvas_Joystic::Button_CaptureTest)
      .Ref("Button_Up", &Canvas_Joystic::Button_Up)
      .Ref("Button_Down", &Canvas_Joystic::Button_Down)
      .Ref("Button_Mid", &Canvas_Joystic::Button_Mid)
      .Ref("Button_Left", &Canvas_Joystic::Button_Left)
      .Ref("Button_Right", &Canvas_Joystic::Button_Right)
      .Ref("gJoystic", &Canvas_Joystic::gJoystic)
      .Ref("RT_PanelHearts", &Canvas_Joystic::RT_PanelHearts);
}

void Canvas_Joystic::Bind(QOR::QorCustomButton* button, std::function<void()> action) {
  // The action is added to the button's handlers, not put in their place, so binding twice would
  // run it twice.
  if (button) button->OnPointClick += std::move(action);
}

void Canvas_Joystic::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  Bind(Button_Up, [this] { Direction(E_MazeDir::Up); });
  Bind(Button_Down, [this] { Direction(E_MazeDir::Down); });
  Bind(Button_Left, [this] { Direction(E_MazeDir::Left); });
  Bind(Button_Right, [this] { Direction(E_MazeDir::Right); });
  Bind(Button_Mid, [this] { Direction(E_MazeDir::Mid); });
  Bind(Button_Setting, [this] {
    if (click) click();
    if (onSetting) onSetting();
  });
  Bind(Button_Help, [this] {
    if (click) click();
    if (onHelp) onHelp();
  });
  Bind(Button_ChangeView, [this] {
    if (click) click();
    if (onChangeView) onChangeView();
  });
  Bind(Button_CaptureTest, [this] { StartCoroutine(CaptureHide()); });
}

void Canvas_Joystic::Start() {
  // testMode is read here rather than in Awake, so a value set between the two calls still counts.
  if (!testMode && Button_CaptureTest) Button_CaptureTest->gameObject()->SetActive(false);
}

void Canvas_Joystic::Direction(E_MazeDir d) {
  if (click) click();
  if (onDirection) onDirection(d);
}

void Canvas_Joystic::Press(QOR::QorCustomButton* button) {
  // A hidden button ignores this, such as the capture button outside test mode.
  if (button && button->gameObject()->activeInHierarchy()) button->OnPointClick();
}

// Hides what the window draws (not the window's object, which runs this routine) for five
// seconds of real time, for a clean screenshot.
engine::Routine Canvas_Joystic::CaptureHide() {
  if (canvas) canvas->SetEnabled(false);
  co_await engine::WaitForSecondsRealtime(5.0f);
  if (canvas) canvas->SetEnabled(true);
}

void Canvas_Joystic::UpdateHeartCount(int count) {
  // Stored before the panel check, so HeartCount is right even without a panel. A count of 3 shows
  // images 0 to 2 and hides 3 and 4.
  hearts_ = std::clamp(count, 0, kMaxHearts);
  if (!RT_PanelHearts) return;
  for (int i = 0; i < kMaxHearts; ++i)
    if (engine::GameObject* heart = RT_PanelHearts->FindChild("Image_Heart" + std::to_string(i)))
      heart->SetActive(i < hearts_);
}
