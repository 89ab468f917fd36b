// The round-won screen: the word level gained, the round's new word, and the pairs mixed up on
// the way (only when there were any). It saves the record
// 0.75 s (game time) after opening, when its buttons appear; they take input from 1 s on.
// The back key works like its home button.
#pragma once
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "screens/result_mistakes.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_Success : public QOR::CanvasWindow<Canvas_Success> {
 public:
  engine::UiAnimator* animator = nullptr;        // plays "Success" on opening
  engine::Text* Text_Title = nullptr;            // "new ( old + gained)"
  engine::Text* Text_TitleExplain = nullptr;     // "Txid_SuccessExplain" with the gain
  engine::Text* Text_ResultWords = nullptr;      // the round's new word : its meaning
  engine::ScrollRect* ScrollRect_Mistakes = nullptr;  // the card of the round's mistakes (optional)
  engine::Text* Text_Mistakes = nullptr;         // the round's mixed-up pairs
  engine::Button* Button_Home = nullptr;
  engine::Button* Button_Continue = nullptr;
  engine::Button* Button_Rank = nullptr;         // no action
  engine::Button* Button_Rate = nullptr;         // no action
  QOR::QorCustomButton* QorButton_Share = nullptr;

  void Awake() override;
  void Show() override;            // called by the game manager only
  void Hide() override;            // also takes OnButton_Home off the back-key stack
  void OnButton_Home();            // to the lobby, then an interstitial three times in four
  void OnButton_Continue();        // the next round at the new level
  void OnShare();

  static void Describe(engine::TypeInfo<Canvas_Success>& t);

 private:
  void SaveDataInvoke();           // buttons on, record saved
  engine::Routine CelebrateRoutine();
  engine::RoutineHandle celebration_;
  Screens::MistakesBlock mistakes_;
  QOR::Action HomeAction() { return QOR::Action::Bind(this, &Canvas_Success::OnButton_Home); }
};
