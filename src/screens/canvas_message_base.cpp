/*
 * Puts up short-lived texts by cloning hidden sample objects. Awake switches the samples off, so
 * each clone is switched on by hand before it is filled. CenterMessage leaves the life of its
 * banner to the banner itself, while FloatingMessage schedules the end of its copy here. A missing
 * sample costs only the message and leaves a warning in the log.
 */
#include "screens/canvas_message_base.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "ui/floating_center_message.h"

void FloatingDamage::Describe(engine::TypeInfo<FloatingDamage>& t) {
  t.Ref("damageText", &FloatingDamage::damageText);
}

void Canvas_MessageBase::Describe(engine::TypeInfo<Canvas_MessageBase>& t) {
  t.Ref("FloatingDamageSample", &Canvas_MessageBase::FloatingDamageSample)
      .Ref("FloatingCenterMessageSample", &Canvas_MessageBase::FloatingCenterMessageSample);
}

void Canvas_MessageBase::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (FloatingDamageSample) FloatingDamageSample->gameObject()->SetActive(false);
  if (FloatingCenterMessageSample) FloatingCenterMessageSample->gameObject()->SetActive(false);
}

void Canvas_MessageBase::CenterMessage(const std::string& msg, float liveTime) {
  if (msg.empty()) return;
  if (!FloatingCenterMessageSample) {
    engine::Log::Warningf(gameObject()->Path(), ": no FloatingCenterMessageSample; message dropped: ", msg);
    return;
  }
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  engine::GameObject* sample = FloatingCenterMessageSample->gameObject();
  // The copy goes under the sample's own parent, so it keeps the sample's place in the hierarchy.
  engine::GameObject* copy = engine::Resources::Instantiate(sample, sample->parent());
  if (!copy) return;
  copy->SetActive(true);
  if (auto* banner = copy->GetComponent<FloatingCenterMessage>()) banner->Msg(msg, liveTime);
}

void Canvas_MessageBase::FloatingMessage(engine::Vec2 screenUv, const std::string& msg, float retainTime,
                                         engine::Color color) {
  if (!FloatingDamageSample) {
    engine::Log::Warningf(gameObject()->Path(), ": no FloatingDamageSample; floating text dropped: ", msg);
    return;
  }
  engine::GameObject* copy = engine::Resources::Instantiate(FloatingDamageSample->gameObject(), gameObject());
  if (!copy) return;
  copy->SetActive(true);
  // The window covers the whole canvas, so a viewport point is an anchor of the window.
  if (auto* rt = copy->GetComponent<engine::RectTransform>()) {
    // Equal anchors tie the rectangle to one point and let it keep its own size; {0.5, 0.5} is the
    // middle of the window.
    rt->anchorMin = rt->anchorMax = screenUv;
    rt->anchoredPosition = {0, 0};
  }
  if (auto* label = copy->GetComponent<FloatingDamage>(); label && label->damageText) {
    label->damageText->text = msg;
    label->damageText->color = color;
  }
  // Scheduled whether or not a label was found, so a copy without one goes away too.
  engine::GameObject::Destroy(copy, retainTime);
}
