// Controls' common base and the button.
//
// A Selectable takes pointer events when it is interactable: its own flag set, its component
// enabled and active, and no CanvasGroup above it turning interaction off. It tints its
// target graphic (the Graphic on its own object unless set): normal, pressed, disabled.
#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

// A list of listeners; a listener may change the list while it runs.
template <typename... Args>
class UiEvent : public std::vector<std::function<void(Args...)>> {
 public:
  void AddListener(std::function<void(Args...)> fn) { this->push_back(std::move(fn)); }
  void RemoveAllListeners() { this->clear(); }
  void Invoke(Args... args) const {
    auto snapshot = *this;
    for (auto& fn : snapshot)
      if (fn) fn(args...);
  }
};

enum class Transition { None, ColorTint };

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Graphic* targetGraphic = nullptr;             // the object's own Graphic when left empty
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;

  Selectable() = default;
  Selectable(const Selectable& o);              // a copy finds its own target graphic
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;                   // applies the tint

  template <typename T> static void DescribeSelectable(TypeInfo<T>& t);

 protected:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  void OnPointerClick(const PointerEvent&) override;   // onClick when interactable
  static void Describe(TypeInfo<Button>& t);
};

template <typename T>
void Selectable::DescribeSelectable(TypeInfo<T>& t) {
  t.template Field<bool>("interactable", &T::interactable)
      .template Field<Color>("normalColor", &T::normalColor)
      .template Field<Color>("pressedColor", &T::pressedColor)
      .template Field<Color>("disabledColor", &T::disabledColor);
}

}  // namespace engine
