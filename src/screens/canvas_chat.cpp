/*
 * Fills one dialogue window and reuses it for each speaker. Show sets everything: it clears the
 * last portrait and button action, writes the new names and hands the text to ChangeOnlyMessage,
 * which can also be called alone to change the line while speaker and button stay. The references
 * bound in Describe may be null and are tested before use.
 */
#include "screens/canvas_chat.h"

#include "core/dm.h"
#include "core/qor_util.h"
#include "core/sm.h"

void Canvas_Chat::Describe(engine::TypeInfo<Canvas_Chat>& t) {
  t.Ref("animator", &Canvas_Chat::animator)
      .Ref("Rt_CharPoint2D", &Canvas_Chat::Rt_CharPoint2D)
      .Ref("Rt_CharPoint3D", &Canvas_Chat::Rt_CharPoint3D)
      .Ref("Text_NameLeft", &Canvas_Chat::Text_NameLeft)
      .Ref("Text_NameRight", &Canvas_Chat::Text_NameRight)
      .Ref("Text_Message", &Canvas_Chat::Text_Message)
      .Ref("Button_Do", &Canvas_Chat::Button_Do)
      .Ref("Text_DoButtonName", &Canvas_Chat::Text_DoButtonName);
}

void Canvas_Chat::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst || !Rt_CharPoint3D) return;
  engine::GameObject* point = Rt_CharPoint3D->gameObject();
  for (int i = 0; i < point->ChildCount(); ++i) point->Child(i)->SetActive(false);
}

void Canvas_Chat::Show(const engine::Prefab* model, const std::string& chatterName, bool IsLeftChater, const std::string& msg,
                       const std::string& doButtonName, std::function<void()> doButtonCallback) {
  CanvasWindow::Show();
  // Runs for a speaker on the right too, who would otherwise appear with the earlier portrait; the
  // pointer is nulled so the next Show cannot destroy the same object twice.
  if (portrait_) {
    engine::GameObject::Destroy(portrait_);
    portrait_ = nullptr;
  }
  if (IsLeftChater) {
    if (Text_NameLeft) Text_NameLeft->text = chatterName;
    if (Text_NameRight) Text_NameRight->text.clear();
    if (model && Rt_CharPoint3D) {
      portrait_ = engine::Resources::Instantiate(model, Rt_CharPoint3D->gameObject());
      if (portrait_) QOR::QorUtil::ChangeAllLayer(portrait_, DM::Hash_Layer_UI);
    }
  } else {
    if (Text_NameLeft) Text_NameLeft->text.clear();
    if (Text_NameRight) Text_NameRight->text = chatterName;
  }
  if (Text_DoButtonName) Text_DoButtonName->text = doButtonName;
  if (Button_Do) {
    // Without this the actions of earlier lines would fire along with the new one.
    Button_Do->onClick.RemoveAllListeners();
    Button_Do->onClick.AddListener([callback = std::move(doButtonCallback)] {
      if (SM* sm = SM::inst()) sm->PlaySfx_BtnClick();
      if (callback) callback();
    });
  }
  ChangeOnlyMessage(msg);
  gameObject()->SetAsLastSibling();
}

void Canvas_Chat::ChangeOnlyMessage(const std::string& msg) {
  if (SM* sm = SM::inst()) sm->PlaySfx_BtnClickRandomPitch();
  if (Text_Message) Text_Message->text = msg;
}
