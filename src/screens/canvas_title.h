// The start-up windows. Canvas_Title fades in from a full-screen cover and waits for a touch
// (or the back key) before the game enters the lobby. Canvas_Init is the first run's level
// choice: four toggles for the starting word levels 200, 1000, 3000 and 5000, confirmed in a
// small question; "Ok" closes the window, "Cancle" leaves it open for another choice. After the
// choice the game asks once whether rounds should bring back the words the learner misses.
#pragma once
#include <functional>

#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_Title : public QOR::CanvasWindow<Canvas_Title> {
 public:
  float watingTime = 1;                          // not used by the steps
  engine::Text* Text_TouchToStart = nullptr;
  QOR::QorCustomButton* Button_Mask = nullptr;   // full screen; a touch starts the game
  engine::Image* Image_Mask = nullptr;           // the full-screen cover that fades
  float startTime = 0;                           // not used by the steps

  void Awake() override;
  void Show() override;           // back-key entry, the prompt hidden, the cover fades out in 1.5 s
  void ON_TouchToStart();         // once the prompt shows: cover in 0.5 s, then the lobby
  void Update() override;         // the back key pops the top entry (the title's own: a touch)

  static void Describe(engine::TypeInfo<Canvas_Title>& t);

 private:
  QOR::Action TouchAction() { return QOR::Action::Bind(this, &Canvas_Title::ON_TouchToStart); }
  bool leaving_ = false;
};

class Canvas_Init : public QOR::CanvasWindow<Canvas_Init> {
 public:
  static constexpr int kStartingLevels[] = {200, 1000, 3000, 5000};

  engine::ToggleGroup* toggleGroup = nullptr;     // four toggles, in this order
  QOR::QorCustomButton* QorButton_Select = nullptr;
  int selectedLevel = -1;
  // Called once after "Ok" closed the window with a level chosen (the game manager sets it).
  std::function<void(int level)> onChosen;

  void Awake() override;
  void Show() override;           // no toggle on, nothing chosen yet
  void OnSelect();                // the chosen toggle's level, asked to be confirmed
  // The question that follows the first level choice: should rounds bring back the words the
  // learner misses? "Yes" calls `yes`; "No" (and a window closed without an answer) calls
  // nothing. Returns the question's object (it goes when the question closes), or null.
  static engine::GameObject* AskReviewByHistory(std::function<void()> yes);

  static void Describe(engine::TypeInfo<Canvas_Init>& t);

 private:
  engine::Routine ConfirmRoutine(int index);
};
