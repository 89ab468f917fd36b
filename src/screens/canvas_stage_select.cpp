/*
 * Draws the stage buttons and the overall progress from the player's clear record, and passes a
 * chosen stage on to the game. Button i stands for stage i + 1: Awake collects the buttons in grid
 * order and OnEnable binds them once. Each opening reads the record anew; ClearGrade does the
 * reading, and the locks, stars, count and next stage all follow from it.
 */
#include "screens/canvas_stage_select.h"

#include <algorithm>

#include "core/game_services.h"
#include "data/sheets.h"
#include "engine/log.h"
#include "progress/player_info.h"
#include "screens/canvas_lobby.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "ui/qor_esc_control.h"

using namespace Screens;

namespace {

constexpr int kBarStages = 100;  // the bar is full at this many cleared stages

int StageCount() { return Game().stages ? static_cast<int>(Game().stages->arr.size()) : 0; }

// The best grade of a cleared stage, 0 when it is not cleared.
int ClearGrade(int stageNumber) {
  const QOR::PlayerInfo* p = Game().player;
  if (!p) return 0;
  // A cleared stage with a stored grade of 0 is raised to 1, because 0 tells the callers that the
  // stage is not cleared.
  for (const auto& c : p->m_Stage_ClearInfo)
    if (c.m_LevelNumber == stageNumber) return std::max(1, c.m_ClearGrade);
  return 0;
}

}  // namespace

// ---- Canvas_StageSelect_Button ---------------------------------------------------------------

void Canvas_StageSelect_Button::Describe(engine::TypeInfo<Canvas_StageSelect_Button>& t) {
  t.Ref("Text_Number", &Canvas_StageSelect_Button::Text_Number)
      .Ref("Text_Grade", &Canvas_StageSelect_Button::Text_Grade)
      .Ref("Image_Icon", &Canvas_StageSelect_Button::Image_Icon);
}

// ---- Canvas_StageSelect ----------------------------------------------------------------------

void Canvas_StageSelect::Describe(engine::TypeInfo<Canvas_StageSelect>& t) {
  t.Ref("Button_Back", &Canvas_StageSelect::Button_Back)
      .Ref("Image_Progress", &Canvas_StageSelect::Image_Progress)
      .Ref("Text_Progress", &Canvas_StageSelect::Text_Progress)
      .Ref("Grid", &Canvas_StageSelect::Grid)
      .Ref("ScrollView", &Canvas_StageSelect::ScrollView);
}

std::string Canvas_StageSelect::ProgressText(int cleared, int all) {
  // Without stages the share is 0 instead of a division by zero. The casts keep the fraction: 25
  // of 200 is 0.125.
  const float share = all > 0 ? static_cast<float>(cleared) / static_cast<float>(all) : 0.0f;
  return FormatText("{0} / {1} ( {2} )", {std::to_string(cleared), std::to_string(all), Percent(share)});
}

std::string Canvas_StageSelect::GradeText(int grade) {
  std::string stars;
  for (int i = 0; i < std::clamp(grade, 0, 3); ++i) stars += "\u2605";
  return stars;
}

bool Canvas_StageSelect::IsUnlocked(int stageNumber) {
  // A cleared stage stays open even if the one before it is not cleared: with only stage 5
  // cleared, stages 1, 5 and 6 are open and 2 to 4 are locked.
  return stageNumber == 1 || ClearGrade(stageNumber) > 0 || ClearGrade(stageNumber - 1) > 0;
}

void Canvas_StageSelect::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  // A child without the button component is skipped and takes up no stage number.
  if (Grid)
    for (int i = 0; i < Grid->ChildCount(); ++i)
      if (auto* b = Grid->Child(i)->GetComponent<Canvas_StageSelect_Button>()) ItemButtons.push_back(b);
  if (ItemButtons.empty()) engine::Log::Errorf(gameObject()->Path(), ": the stage select has no stage buttons");
}

void Canvas_StageSelect::OnEnable() {
  // ItemButtons must be filled by Awake before this pass, as bound_ lets the binding run only
  // once.
  if (bound_ || !IsFirst) return;
  bound_ = true;
  if (Button_Back) Button_Back->OnPointClick = [this] { OnBack(); };
  for (size_t i = 0; i < ItemButtons.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    ItemButtons[i]->OnPointClick = [this, number] { OnStage(number); };
  }
}

void Canvas_StageSelect::Show() {
  if (IsShow()) return;
  CanvasWindow::Show();
  m_Input_Set(false, 0);
  m_Input_Set(true, 0.5f);
  QOR::QorEscControl::_Add(BackAction());
  if (Canvas_Lobby* lobby = Canvas_Lobby::inst()) lobby->Hide();
  const int all = StageCount();
  if (all == 0) engine::Log::Error("Canvas_StageSelect: no stage sheet is loaded; the progress cannot be shown");
  int cleared = 0;
  for (int n = 1; n <= all; ++n) cleared += ClearGrade(n) > 0;
  if (Text_Progress) Text_Progress->text = ProgressText(cleared, all);
  // The bar is measured against kBarStages, not the number of stages in the sheet: 25 cleared fill
  // a quarter, and 150 are held at full.
  if (Image_Progress) Image_Progress->fillAmount = std::min(1.0f, static_cast<float>(cleared) / kBarStages);
  FillButtons();
  ScrollTo(NextStage());
}

int Canvas_StageSelect::NextStage() {
  // The first gap in the record counts, even when later stages are cleared. When all are cleared
  // it is the last stage, and 1 when there are none.
  const int all = StageCount();
  for (int n = 1; n <= all; ++n)
    if (ClearGrade(n) == 0) return n;
  return std::max(1, all);
}

void Canvas_StageSelect::ScrollTo(int stageNumber) {
  if (!ScrollView || ItemButtons.empty() || stageNumber < 1) return;
  // Rows of the grid (as laid out): the first row at the top (1), the last at the bottom (0).
  auto rowY = [this](size_t i) {
    const auto* rect = ItemButtons[i]->GetComponent<engine::RectTransform>();
    return rect ? rect->anchoredPosition.y : 0.0f;
  };
  // Columns are counted as the leading buttons level with the first. With 20 buttons in 5 columns
  // there are 4 rows; stage 12 is in row (12 - 1) / 5 = 2, so the view goes to 1 - 2 / 3, about
  // 0.33. A stage beyond the buttons is treated as the last one.
  int columns = 1;
  while (columns < static_cast<int>(ItemButtons.size()) && rowY(static_cast<size_t>(columns)) == rowY(0)) ++columns;
  const int rows = (static_cast<int>(ItemButtons.size()) + columns - 1) / columns;
  const int row = (std::min(stageNumber, static_cast<int>(ItemButtons.size())) - 1) / columns;
  ScrollView->StopMovement();
  ScrollView->SetVerticalNormalizedPosition(rows > 1 ? 1.0f - static_cast<float>(row) / static_cast<float>(rows - 1) : 1.0f);
}

void Canvas_StageSelect::Hide() {
  if (IsShow()) QOR::QorEscControl::_Remove(BackAction());
  CanvasWindow::Hide();
}

void Canvas_StageSelect::OnBack() {
  // Hide leaves the lobby alone, so it is brought back here.
  Hide();
  if (Canvas_Lobby* lobby = Canvas_Lobby::inst()) lobby->Show();
}

void Canvas_StageSelect::OnStage(int stageNumber) {
  PlayClick();
  if (stageNumber > StageCount()) return;
  if (!IsUnlocked(stageNumber)) return CenterMessage(Text("Txid_Ui_StageLocked"), 2);
  if (Game().enterStageMode) Game().enterStageMode(stageNumber);
}

// Every button from the record: a stage is drawn by its own number, so stages cleared in any
// order show where they belong.
void Canvas_StageSelect::FillButtons() {
  const int all = StageCount();
  if (all > static_cast<int>(ItemButtons.size()))
    engine::Log::Warningf("Canvas_StageSelect: ", all, " stages for ", ItemButtons.size(), " buttons; the last are left out");
  for (size_t i = 0; i < ItemButtons.size(); ++i) {
    Canvas_StageSelect_Button* b = ItemButtons[i];
    const int number = static_cast<int>(i) + 1;
    const bool exists = number <= all;
    b->gameObject()->SetActive(exists);
    if (!exists) continue;
    const int grade = ClearGrade(number);
    b->stageNumber = number;
    b->locked = !IsUnlocked(number);
    SetActive(b->Image_Icon, b->locked);
    SetActive(b->Text_Number, !b->locked);
    SetActive(b->Text_Grade, grade > 0);
    if (b->Text_Number) b->Text_Number->text = std::to_string(number);
    if (b->Text_Grade) b->Text_Grade->text = GradeText(grade);
  }
  // Reset last, once the buttons show the record as it stands.
  if (QOR::PlayerInfo* p = Game().player) p->m_Stage_ClearInfoDirty = false;
}
