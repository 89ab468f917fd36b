// The round-lost screen: the level and word that were not cleared, and under them the pairs
// mixed up in the round and the words the time ran out on, with their meanings (only when
// there are any). It saves the record 0.5 s (real time) after opening and takes input from
// 0.6 s on; while it is up the back key is locked.
#pragma once
#include "engine/registry.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "screens/result_mistakes.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_Fail : public QOR::CanvasWindow<Canvas_Fail> {
 public:
  engine::UiAnimator* animator = nullptr;        // plays "Fail" on opening
  engine::Text* Text_Title = nullptr;            // "[level] word"
  engine::Text* Text_Meaning = nullptr;          // the word's meaning, so the lost round still teaches it
  engine::Text* Text_TitleExplain = nullptr;     // "Txid_FailExplain2"
  engine::ScrollRect* ScrollRect_Mistakes = nullptr;  // the card of the round's mistakes (optional)
  engine::Text* Text_Mistakes = nullptr;         // the mixed-up pairs, the words left and their meanings
  engine::Button* Button_Home = nullptr;
  engine::Button* Button_ReStart = nullptr;
  QOR::QorCustomButton* QorButton_Share = nullptr;

  void Awake() override;
  void Show() override;            // called by the game manager only
  void Hide() override;            // also gives the back-key lock back
  void OnButton_Home();            // to the lobby (no interstitial)
  void OnButton_ReStart();         // the same level again
  void OnShare();

  static void Describe(engine::TypeInfo<Canvas_Fail>& t);

 private:
  Screens::MistakesBlock mistakes_;
};
