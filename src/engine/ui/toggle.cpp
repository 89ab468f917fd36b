#include "engine/ui/toggle.h"

#include "engine/registry.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  auto handlers = onValueChanged;  // a handler may change the list
  for (auto& h : handlers) h(on);
}

void Toggle::Describe(TypeInfo<Toggle>& t) { t.Field("isOn", &Toggle::isOn_); }

}  // namespace engine
