// The stage select of the hundred-word mode: one button per row of the stage sheet, in stage
// order, with the share of stages cleared as a label and a bar. A cleared stage shows its
// number and grade; the stage after the last cleared one (and stage 1) is open; the rest show
// a lock. An open stage's button starts its round; the back button (or key) returns to the lobby.
#pragma once
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_StageSelect_Button : public QOR::QorCustomButton {
 public:
  engine::Text* Text_Number = nullptr;
  engine::Text* Text_Grade = nullptr;
  engine::Image* Image_Icon = nullptr;  // the lock
  int stageNumber = 0;                  // 1-based; 0: no stage behind this button
  bool locked = true;

  static void Describe(engine::TypeInfo<Canvas_StageSelect_Button>& t);
};

class Canvas_StageSelect : public QOR::CanvasWindow<Canvas_StageSelect> {
 public:
  QOR::QorCustomButton* Button_Back = nullptr;
  engine::Image* Image_Progress = nullptr;   // filled image: cleared / 100
  engine::Text* Text_Progress = nullptr;     // "{0} / {1} ( {2} )"
  engine::GameObject* Grid = nullptr;        // parent of the stage buttons, in stage order
  engine::ScrollRect* ScrollView = nullptr;  // scrolls the grid
  std::vector<Canvas_StageSelect_Button*> ItemButtons;
  bool m_IsFistOpen = true;

  void Awake() override;
  void OnEnable() override;   // binds the buttons the first time
  void Show() override;       // hides the lobby; progress and buttons from the record
  void Hide() override;
  void OnBack();              // hides the screen, shows the lobby
  void OnStage(int stageNumber);
  // Scrolls the grid so that the row of `stageNumber` is in view.
  void ScrollTo(int stageNumber);
  // The first open stage not cleared yet (the last stage when every one is cleared).
  static int NextStage();

  // The progress label: cleared, all, and the share as a whole percent ("3 / 100 ( 3% )").
  static std::string ProgressText(int cleared, int all);
  // The grade as stars (1 to 3), "" for none.
  static std::string GradeText(int grade);
  // A stage is open when it is the first, is cleared, or follows a cleared one.
  static bool IsUnlocked(int stageNumber);

  static void Describe(engine::TypeInfo<Canvas_StageSelect>& t);

 private:
  QOR::Action BackAction() { return QOR::Action::Bind<Canvas_StageSelect>(this, &Canvas_StageSelect::OnBack); }
  void FillButtons();
  bool bound_ = false;
};
