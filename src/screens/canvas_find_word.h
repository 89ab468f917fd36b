// The word finder, opened from the lobby (which stays underneath): a slider over the whole
// dictionary selects one word, shown in an editable field with its meaning below. The step
// buttons move one word back or forward and repeat while held (at once, again after 0.3 s,
// then every 0.15 s, in real time); a typed word can be looked up, the reset button goes back
// to the player's level, and the speech button speaks whatever the field holds.
#pragma once
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_FindWord : public QOR::CanvasWindow<Canvas_FindWord> {
 public:
  static constexpr float kFirstRepeat = 0.3f;   // seconds held before the step repeats
  static constexpr float kRepeat = 0.15f;       // seconds between repeats

  QOR::QorCustomButton* Button_Back = nullptr;
  engine::InputField* InputField_Word = nullptr;
  QOR::QorCustomButton* QorButton_Sound = nullptr;
  QOR::QorCustomButton* QorButton_Find = nullptr;
  QOR::QorCustomButton* QorButton_Reset = nullptr;
  engine::Slider* Slider_ScoreRate = nullptr;
  engine::Text* Text_TotalScore = nullptr;
  engine::Text* Text_CurMean = nullptr;
  engine::Image* Image_FillBase = nullptr;
  QOR::QorCustomButton* QorButton_GoToLeft = nullptr;
  QOR::QorCustomButton* QorButton_GoToRight = nullptr;

  void Awake() override;
  void LateUpdate() override;  // the search box keeps the focus while the window takes input
  // Opens on position `_wordLevel` (the player's next word) and pushes the back key's close.
  void Show() override;
  void Hide() override;                   // also removes the back key's close
  void ON_Back();                         // hides, then shows the lobby
  void ON_BackByEsc();                    // the click clip, then ON_Back
  void OnSliderValueChanged(float v);     // label, slider, field and meaning follow v
  void UpdateCurrentWord(float v);
  void OnSound();
  void OnFind();
  void OnReset();
  void OnGotoLeftDown();
  void OnGotoLeftUp();
  void OnGotoRightDown();
  void OnGotoRightUp();
  static void Describe(engine::TypeInfo<Canvas_FindWord>& t);

 private:
  QOR::Action EscAction() { return QOR::Action::Bind(this, &Canvas_FindWord::ON_BackByEsc); }
  void StopStepping();
  engine::Routine Step(int direction);
  void PrepareSpeech();
  void ShowMean(const std::string& mean);
  engine::RoutineHandle stepping_;
  float meanMaxSize_ = 0;  // the layout's font size of Text_CurMean
};
