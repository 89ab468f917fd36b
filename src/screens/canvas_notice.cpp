/*
 * Opens and closes a pop-up page, keeping its back-key entry, input lock and animation in step.
 * Both ways of showing add the entry that Hide takes away, and closing_ marks the time from the
 * start of the closing animation to its callback.
 */
#include "screens/canvas_notice.h"

#include "core/sm.h"
#include "ui/qor_esc_control.h"
#include "ui/ui_qor_custom_animation.h"

void Canvas_Notice::Describe(engine::TypeInfo<Canvas_Notice>& t) {
  t.Ref("uiAni", &Canvas_Notice::uiAni).Ref("QorButton_Back", &Canvas_Notice::QorButton_Back);
}

void Canvas_Notice::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (QorButton_Back) QorButton_Back->OnPointClick += [this] { Hide(); };
}

void Canvas_Notice::Show() {
  if (IsShow()) return;
  closing_ = false;
  CanvasWindow::Show();
  if (uiAni) {
    m_Input_Set(false, 0);
    uiAni->Open(E_UICanvasOpenAnimationType::Basic, [this] { m_Input_Set(true, 0); });
  }
  QOR::QorEscControl::_Add(HideAction());
  if (SM::inst()) SM::inst()->PlaySfxRandomPitch(SM::inst()->ac_SuccessWindowOpen);
}

void Canvas_Notice::ShowWithOutAni() {
  if (IsShow()) return;
  closing_ = false;
  CanvasWindow::Show();
  QOR::QorEscControl::_Add(HideAction());
}

void Canvas_Notice::Hide() {
  // A call while the closing animation still runs hides the page directly, without starting the
  // animation a second time.
  if (!IsShow() || closing_) return CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(HideAction());
  if (!uiAni || !gameObject()->activeInHierarchy()) return CanvasWindow::Hide();
  m_Input_Set(false, 0);
  closing_ = true;
  uiAni->Close(E_UICanvasOpenAnimationType::Basic, [this] {
    closing_ = false;
    CanvasWindow::Hide();
  });
}
