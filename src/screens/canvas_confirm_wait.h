// The ready check before a one-to-one match: each player has a few seconds to confirm. The
// count holds for a second, then runs down in game time; at 0 the match is refused, as by the
// cancel button. Confirming sends the remote call "_OtherReadyRpc" once, stops the count and
// leaves the window open for the match flow.
#pragma once
#include "engine/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_ConfirmWait : public QOR::CanvasWindow<Canvas_ConfirmWait> {
 public:
  QOR::QorCustomButton* Button_Cancel = nullptr;   // refuses the match
  QOR::QorCustomButton* Button_Ready = nullptr;    // confirms
  engine::Text* Text_Count = nullptr;              // seconds left, or the ready text
  engine::Tween tween;                             // the running count
  bool isReady = false;

  void Awake() override;
  using CanvasWindow::Show;
  void Show(int countSec);   // opens with a count of `countSec` seconds
  void Hide() override;      // stops the count, clears isReady, both buttons off
  void ON_Ready();
  void ON_Cancel();          // also when the count ends: hidden, then "Txid_PvpRefuse"

  static void Describe(engine::TypeInfo<Canvas_ConfirmWait>& t);

 private:
  void SetButtons(bool on);
};
