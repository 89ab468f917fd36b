/*
 * Turns presses and interactability into a tint on the target graphic. The pointer callbacks just
 * record pressed_, and LateUpdate combines it with a fresh IsInteractable check, so a control
 * switched off mid-press shows disabledColor.
 */
#include "engine/ui/selectable.h"

namespace engine {

Selectable::Selectable(const Selectable& o)
    : Component(o), PointerHandler(o), interactable(o.interactable), transition(o.transition),
      normalColor(o.normalColor), pressedColor(o.pressedColor), disabledColor(o.disabledColor) {}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pressed_ = false;
  // LateUpdate does not run for a disabled component, so the last pressed or disabled tint would
  // stay on the graphic without this reset.
  if (targetGraphic && transition == Transition::ColorTint) targetGraphic->tint = normalColor;
}

void Selectable::LateUpdate() {
  if (!targetGraphic || transition != Transition::ColorTint) return;
  targetGraphic->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Describe(TypeInfo<Button>& t) { DescribeSelectable(t); }

}  // namespace engine
