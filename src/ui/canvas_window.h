// Window bases: every screen, panel and pop-up is a window — a UI object with its own Canvas
// and CanvasGroup, shown and hidden as a whole.
//
// - QOR::CanvasWindow<T>: a screen that exists once (reached through T::inst()). At creation
//   the first instance adds its Hide to Canvas_Root::HideAll and takes its Canvas and
//   CanvasGroup from its own object; a later copy destroys itself and registers nothing.
//   Show ignores a second call; Hide always ends with input off.
// - CanvasWindow (global): a window made in any number of copies from a resource (the
//   confirmation windows). Every live copy answers HideAll; Show repeats its effect each call.
// - CanvasWindowSingletone<T>: the plain base with the one-instance rule.
//
// "Input" is the pair of CanvasGroup flags interactable and blocksRaycasts. Delayed calls run
// as routines on the window, so they end when the window is hidden or destroyed; work that
// must outlive the window goes to the game manager's delayed calls.
#pragma once
#include <functional>

#include "core/action.h"
#include "core/singleton.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "ui/canvas_root.h"

// The close operation a window offers to whoever closes windows generically.
class ICnavasWindowClose {
 public:
  virtual ~ICnavasWindowClose() = default;
  virtual void CanvasWindowClose() = 0;
};

namespace QOR {

// Routines shared by both bases: wait (game or real time), then call.
engine::Routine InvokeScaledTimeIenum(float delayTime, std::function<void()> action);
engine::Routine InvokeUnScaledTimeIenum(float delayTime, std::function<void()> action);

template <typename T>
class CanvasWindow : public MonoSingletone<T>, public ICnavasWindowClose {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;   // the window's input group (own object)
  engine::Canvas* canvas = nullptr;             // the window's drawing surface (own object)

  // Creation: one-instance rule, then register Hide with HideAll and take canvas/group.
  void Awake() override {
    MonoSingletone<T>::Awake();
    if (!this->IsFirst) return;
    Canvas_Root::HideAll.Add(HideAction());
    canvas = this->template GetComponent<engine::Canvas>();
    canvasGroup = this->template GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) engine::Log::Errorf(this->gameObject()->Path(), ": a screen window needs a CanvasGroup");
  }
  void OnDestroy() override {
    if (this->IsFirst) Canvas_Root::HideAll.Remove(HideAction());
    MonoSingletone<T>::OnDestroy();
  }

  void CanvasWindowClose() override { Hide(); }

  // Both input flags to `inputValue`: at once, or after `delayTime` s of game time (a pending
  // change is not cancelled by a later one; it ends when the window is hidden).
  void m_Input_Set(bool inputValue, float delayTime) {
    if (delayTime > 0) {
      this->StartCoroutine(InputSetRoutine(inputValue, delayTime));
      return;
    }
    SetFlags(inputValue);
  }
  bool m_CanInput() const { return canvasGroup && canvasGroup->blocksRaycasts; }
  bool IsShow() const { return this->gameObject()->activeSelf(); }

  // Shows the window with input on; does nothing when it is shown already.
  virtual void Show() {
    if (IsShow()) return;
    this->gameObject()->SetActive(true);
    SetFlags(true);
  }
  // Input off (always), then deactivates the window when it is shown.
  virtual void Hide() {
    m_Input_Set(false, 0);
    if (!IsShow()) return;
    this->gameObject()->SetActive(false);
    SetFlags(false);
  }

  // Calls `action` after `delayTime` s of real / game time, as a routine of this window.
  engine::RoutineHandle InvokeUnScaledTime(float delayTime, std::function<void()> action) {
    return this->StartCoroutine(InvokeUnScaledTimeIenum(delayTime, std::move(action)));
  }
  engine::RoutineHandle InvokeScaledTime(float delayTime, std::function<void()> action) {
    return this->StartCoroutine(InvokeScaledTimeIenum(delayTime, std::move(action)));
  }

 private:
  Action HideAction() { return Action::Bind<CanvasWindow<T>>(this, &CanvasWindow<T>::Hide); }
  void SetFlags(bool on) {
    if (!canvasGroup) return;
    canvasGroup->interactable = on;
    canvasGroup->blocksRaycasts = on;
  }
  engine::Routine InputSetRoutine(bool inputValue, float delayTime) {
    co_await engine::WaitForSeconds(delayTime);
    SetFlags(inputValue);
  }
};

}  // namespace QOR

// The plain window: any number of copies, each registered with HideAll while it lives.
class CanvasWindow : public engine::Component {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;   // taken from the own object when left empty

  void Awake() override;       // registers Hide with HideAll, finds canvasGroup
  void OnDestroy() override;   // unregisters

  // Activates the window and switches both input flags on, on every call.
  virtual void Show();
  // Deactivates the window and switches both input flags off.
  virtual void Hide();
  void CanvasWindowClose() { Hide(); }

  bool IsShow() const { return gameObject()->activeSelf(); }
  // Reading: shown, with a group whose interactable flag is set. Writing: only interactable.
  bool IsCanInput() const;
  void SetIsCanInput(bool on);

  engine::RoutineHandle InvokeUnScaledTime(float delayTime, std::function<void()> action);
  engine::RoutineHandle InvokeScaledTime(float delayTime, std::function<void()> action);

 protected:
  QOR::Action HideAction() { return QOR::Action::Bind<CanvasWindow>(this, &CanvasWindow::Hide); }
  bool registered_ = false;
};

// The plain window with the one-instance rule (the apple counter).
template <typename T>
class CanvasWindowSingletone : public CanvasWindow {
 public:
  static T* inst() { return _inst; }
  static inline T* _inst = nullptr;   // always the same window as inst()

  void Awake() override {
    if (_inst) {
      engine::GameObject::Destroy(gameObject());
      return;
    }
    _inst = static_cast<T*>(this);
    if (!gameObject()->parent()) surviveSceneChanges = true;
    CanvasWindow::Awake();
  }
  void OnDestroy() override {
    if (_inst == this) _inst = nullptr;
    CanvasWindow::OnDestroy();
  }
  bool surviveSceneChanges = false;

 protected:
  bool IsValid() const { return _inst != nullptr; }
};
