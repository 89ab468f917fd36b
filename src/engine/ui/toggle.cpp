/*
 * Switches a boolean, shows it through the checkmark and keeps grouped toggles exclusive. Clicks
 * and the public setters go through Toggle::Set, which updates the toggle, lets the group switch
 * the others off and fires the toggle's own event last. Group and toggles hold plain pointers to
 * each other, so toggles leave the group in OnDisable, and a destroyed group clears the pointers
 * back to it.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/registry.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
  // In a group that must keep one toggle on, the last one on stays on.
  if (!on && isOn_ && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff &&
      group_->ActiveToggles().size() == 1)
    return;
  if (isOn_ == on) return;
  isOn_ = on;
  ShowCheckmark();
  if (on && group_) group_->NotifyOn(this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::ShowCheckmark() {
  if (Checkmark && Checkmark->activeSelf() != isOn_) Checkmark->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_ == g) return;
  if (group_) group_->Unregister(this);
  group_ = g;
  // From here on OnEnable keeps this group, even a null one, instead of searching the ancestors.
  explicitGroup_ = true;
  if (group_ && isActiveAndEnabled()) {
    group_->Register(this);
    if (isOn_) group_->NotifyOn(this, true);
  }
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  if (!explicitGroup_) {
    group_ = nullptr;
    for (GameObject* o = gameObject()->parent(); o && !group_; o = o->parent()) group_ = o->GetComponent<ToggleGroup>();
  }
  if (group_) {
    group_->Register(this);
    // Among toggles that load as on, the last to be enabled wins, since each one switches off
    // those that joined before it.
    if (isOn_) group_->NotifyOn(this, true);
  }
  ShowCheckmark();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (group_) group_->Unregister(this);
}

void Toggle::Describe(TypeInfo<Toggle>& t) {
  DescribeSelectable(t);
  t.Field("isOn", &Toggle::isOn_).Ref("Checkmark", &Toggle::Checkmark);
}

// ---- ToggleGroup

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end()); }

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
  // Iterates over a copy because a listener may enable, disable or regroup toggles and so change
  // toggles_.
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != on && t->isOn_) {
      t->isOn_ = false;
      t->ShowCheckmark();
      if (notify) t->onValueChanged.Invoke(false);
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : toggles_)
    if (t->isOn_) on.push_back(t);
  return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff() {
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t->isOn_) {
      // Written directly because Toggle::Set would refuse to turn off the last active toggle when
      // allowSwitchOff is false.
      t->isOn_ = false;
      t->ShowCheckmark();
      t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::OnDestroy() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

void ToggleGroup::Describe(TypeInfo<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace engine
