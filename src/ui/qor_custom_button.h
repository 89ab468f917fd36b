// QorCustomButton: the button of nearly every screen. It reports press, release and click
// through three callbacks, plays the click sound on press, and scales its background image
// ("Bg" child unless m_BgRt is set) up while pressed and back on release — in real time, so it
// also works while the game's time scale is 0. It has no interactable state of its own: its
// window's CanvasGroup decides whether the pointer reaches it.
#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace QOR {

// A callback field that can be replaced (`=`) or extended (`+=`), called in order.
class Callback {
 public:
  Callback() = default;
  Callback(std::function<void()> fn) { *this = std::move(fn); }  // NOLINT: like a delegate
  Callback& operator=(std::function<void()> fn) {
    list_.clear();
    if (fn) list_.push_back(std::move(fn));
    return *this;
  }
  Callback& operator+=(std::function<void()> fn) {
    if (fn) list_.push_back(std::move(fn));
    return *this;
  }
  void operator()() const {
    const auto snapshot = list_;   // a handler may replace the list
    for (const auto& fn : snapshot) fn();
  }
  explicit operator bool() const { return !list_.empty(); }
  size_t Count() const { return list_.size(); }

 private:
  std::vector<std::function<void()>> list_;
};

class QorCustomButton : public engine::Component, public engine::PointerHandler {
 public:
  Callback OnPointDown, OnPointUp, OnPointClick;
  engine::RectTransform* m_BgRt = nullptr;       // the scaled image; the "Bg" child when empty
  engine::Vec3 m_InitSizeDelta{1, 1, 1};         // the rest scale of m_BgRt (captured at start)
  engine::Vec3 m_ScaleFactor{1.5f, 1.5f, 1};     // before start: factor; after: pressed scale
  float m_TimeFactor = 0.05f;                    // seconds (real time) per scale transition

  bool m_IsPointDown() const { return isPointDown_; }
  bool m_IsStarted() const { return isStarted_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const engine::PointerEvent&) override;
  void OnPointerUp(const engine::PointerEvent&) override;
  void OnPointerClick(const engine::PointerEvent&) override;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(engine::TypeInfo<QorCustomButton>& t);

 private:
  engine::Routine StartRoutine();
  void BlendTo(bool pressed);
  engine::Routine ScaleRoutine(bool toPressed);
  void SetBgScale(const engine::Vec3& s);

  bool isPointDown_ = false;
  bool isStarted_ = false;
  engine::RoutineHandle startRoutine_;
  engine::RoutineHandle scaleRoutine_;
};

}  // namespace QOR
