// A toggle: an on/off switch with a value-changed event.
#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"

namespace engine {

class Toggle : public Component {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);                      // fires onValueChanged when the value changes
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  std::vector<std::function<void(bool)>> onValueChanged;

  static void Describe(TypeInfo<Toggle>& t);

 private:
  bool isOn_ = false;
};

}  // namespace engine
