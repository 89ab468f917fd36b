// A toggle: an on/off switch with a value-changed event, and toggle groups (at most one
// toggle of a group on; with `allowSwitchOff` false, exactly one once any is on).
//
// Clicking an interactable toggle flips it. Its "Checkmark" child (optional) is shown while
// it is on. A toggle joins the ToggleGroup on its nearest ancestor when enabled, unless a
// group was set with SetGroup.
#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Toggle() = default;
  Toggle(const Toggle& o) : Selectable(o), onValueChanged(o.onValueChanged), isOn_(o.isOn_) {}
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);                      // fires onValueChanged when the value changes
  void SetIsOnWithoutNotify(bool on);
  UiEvent<bool> onValueChanged;
  GameObject* Checkmark = nullptr;
  ToggleGroup* group() const { return group_; }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(const PointerEvent&) override;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeInfo<Toggle>& t);

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheckmark();
  bool isOn_ = false;
  bool explicitGroup_ = false;
  ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}
  bool allowSwitchOff = false;
  std::vector<Toggle*> ActiveToggles() const;      // the toggles that are on, in joining order
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();                         // also when switching off is not allowed
  const std::vector<Toggle*>& Toggles() const { return toggles_; }

  void OnDestroy() override;
  static void Describe(TypeInfo<ToggleGroup>& t);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyOn(Toggle* t, bool notify);   // switches the others off
  std::vector<Toggle*> toggles_;
};

}  // namespace engine
