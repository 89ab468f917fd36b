// The round's word list, opened from the play screen: every word of the round with its number,
// its dictionary position and its meaning piece by piece, in one scrolling text. While it is
// open the round is paused (game time scale 0), the play screen and the board are out of
// sight, and the back key closes it; closing gives the round back its clock unchanged.
#pragma once
#include <string>

#include "data/test_word.h"
#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class UI_QorCustomAnimation;

class Canvas_NewStudyWord : public QOR::CanvasWindow<Canvas_NewStudyWord> {
 public:
  engine::Text* Text_Title = nullptr;
  QOR::QorCustomButton* Button_Back = nullptr;
  engine::Text* Text_Words = nullptr;          // rich text; its rectangle grows with the list
  engine::ScrollRect* scrollRect = nullptr;
  UI_QorCustomAnimation* uiAni = nullptr;      // may be absent

  void Awake() override;
  // Opens the list of `testWord` under `title`, pausing the round.
  void Show(const TestWord& testWord, const std::string& title);
  // Closes it (also the back key and Button_Back) and resumes the round.
  void Hide() override;
  static void Describe(engine::TypeInfo<Canvas_NewStudyWord>& t);

 private:
  QOR::Action BackAction() { return QOR::Action::Bind(this, &Canvas_NewStudyWord::Hide); }
  void SetRoundInSight(bool inSight);
  void FitWordsRect();
  using CanvasWindow::Show;
  bool paused_ = false;         // this window stopped the clock and has not given it back
};
