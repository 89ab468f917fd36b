// The heads-up screen of a stage round of the hundred-word mode: the elapsed time counting up,
// the pairs hit so far, the score, and the search items in stock (a search marks one
// connectable pair for one item). Its option and help buttons open the in-play options and
// the help page; the word-review button is hidden whenever the screen is shown.
#pragma once
#include <string>

#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_Play100 : public QOR::CanvasWindow<Canvas_Play100> {
 public:
  static constexpr int kMaxShownSearch = 99;  // the stock label shows at most this

  QOR::QorCustomButton* Button_Option = nullptr;
  QOR::QorCustomButton* Button_Help = nullptr;
  QOR::QorCustomButton* Button_WordReview = nullptr;  // hidden on every Show
  QOR::QorCustomButton* Button_Search = nullptr;
  engine::Text* Text_SearchCount = nullptr;
  engine::Text* Text_Count = nullptr;                 // the round's hit count
  engine::Image* Image_ScoreStar = nullptr;           // where the board's stars fly to
  engine::Text* Text_Score = nullptr;
  engine::Text* Text_PassTime = nullptr;              // elapsed time, "mm:ss"
  engine::Text* Text_Stage = nullptr;                 // the stage's name and clear time
  QOR::QorCustomButton* Button_Ad = nullptr;          // no action
  engine::RectTransform* HudBack = nullptr;           // the bar the board is fitted below

  bool bCurScoreDirty = false;
  int lastUpdateScore = 0;

  void Awake() override;
  void OnDisable() override;  // labels back at rest size

  // Shows the screen: score, search stock, hit count, and the elapsed-time and pulse routines.
  void Show() override;
  void UpdateScoreCur(int score, bool bWithSound, bool bWithAnimation);
  void HitCountUpdate();       // Text_Count <- the round's hit count, with a pulse
  void OnOption();             // the in-play options unless they are open
  void OnWordReview();         // the round's word list
  void SetStageText(const std::string& text);
  // The lowest window pixel row the heads-up bar covers (0 when not shown).
  float HudBottomPixels() const;

  // "The smaller of the stock and 99", as the stock label writes it.
  static std::string SearchCountText(int stock);

  static void Describe(engine::TypeInfo<Canvas_Play100>& t);

 private:
  void OnSearch();
  void UpdateSearchItemCount();
  engine::Routine PassTimeRoutine();
  engine::Routine CountPulseRoutine();
  engine::RoutineHandle countPulse_;
};
