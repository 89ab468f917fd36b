// Confirmation windows: modal pop-ups with a caption, a message and up to three buttons, each
// with its own label and action. Every request makes a new copy from the class's own
// template (assets/prefabs/UI/<Name>.json, loaded once); GetNewWindow returns it shown.
//
// While a window is open the game's time scale is 0. Opening and closing each take 0.2 s of
// real time during which the window ignores clicks and the root input gate is closed; the
// closing step (also what the back key calls) plays "UITransparentClose" and, 0.2 s later,
// sets the time scale to 1, reopens the gate and destroys the copy. A button's action runs
// after that. Those 0.2 s calls are scheduled on the game manager, so they fire at time scale
// 0 and outlive the window. A button given neither a label nor an action is hidden; the back
// key only closes, it never calls an action. A copy hidden by Canvas_Root::HideAll leaves the
// back-key stack and is destroyed, without touching the time scale or the gate.
//
// Canvas_OneClickWindow is the one-button notice: a click runs its action and closes at once;
// it may close itself after `autoDestroyTime` s of real time (kNoAutoDestroy: never).
#pragma once
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "core/action.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

using WindowAction = std::function<void()>;

// A button of a confirmation window: its label and what a click does.
struct WindowButton {
  std::string label;
  WindowAction action;
};

// What a confirmation window shows, written at the call by member name:
//   Canvas_ConfirmWindow_Simple::GetNewWindow({.caption = "Quit", .message = "Sure?",
//                                              .a = {"Yes", quit}, .b = {.label = "No"}, .timeScale = 1});
// Canvas_ConfirmWindow has no caption; Canvas_ConfirmWindow_Simple_DeveloperThank has no
// button A. `timeScale` is the scale the caller runs at (kept in oldTimeScale).
struct ConfirmContent {
  std::string caption, message;
  WindowButton a, b, c;
  float timeScale = 0;
};

// The dialogs' button faces: the accent for a button that does something, a neutral slate
// for one that only declines. Both keep their label above 4.5:1.
struct DialogButtonColors {
  engine::Color face, lip, text;
};
inline constexpr DialogButtonColors kDialogAccept{engine::Color::Rgb255(242, 193, 78), engine::Color::Rgb255(196, 148, 44),
                                                  engine::Color::Rgb255(16, 22, 42)};
inline constexpr DialogButtonColors kDialogDecline{engine::Color::Rgb255(58, 68, 102), engine::Color::Rgb255(40, 47, 74),
                                                   engine::Color::Rgb255(244, 241, 232)};

// The shared behaviour of the family; the members differ in template, caption and sounds.
class ConfirmWindowBase : public CanvasWindow {
 public:
  engine::UiAnimator* UIBasicAnimator = nullptr;   // plays the open/close states
  engine::Text* Text_Caption = nullptr;
  engine::Text* Text_Content = nullptr;
  QOR::QorCustomButton* Button_A = nullptr;
  QOR::QorCustomButton* Button_B = nullptr;
  QOR::QorCustomButton* Button_C = nullptr;
  engine::Text* Button_A_Text = nullptr;
  engine::Text* Button_B_Text = nullptr;
  engine::Text* Button_C_Text = nullptr;
  float oldTimeScale = 0;                          // the timeScale argument; not read
  WindowAction actionA, actionB, actionC;

  using CanvasWindow::Show;
  void Hide() override;           // HideAll: deactivate (leaving the back-key stack), destroy
  void OnDisable() override;      // takes InternalEscClose off the back-key stack
  // The closing step: input off, "UITransparentClose", and 0.2 s later time scale 1, gate
  // open, copy destroyed.
  void InternalEscClose();

  template <typename T> static void DescribeFamily(engine::TypeInfo<T>& t);

 private:
  // `U* ConfirmWindowBase::*` as `U* T::*`.
  template <typename T, typename M> struct MemberOfT;
  template <typename T, typename U> struct MemberOfT<T, U* ConfirmWindowBase::*> { using type = U* T::*; };
  template <typename T, typename M> using MemberOf = typename MemberOfT<T, M>::type;

 protected:
  virtual bool ClickPlaysSound() const { return true; }
  // Opening steps shared by the family; `caption` null: the member has no caption.
  void OpenWindow(bool hasCaption, ConfirmContent content);
  void BeginOpen(float timeScale);   // steps up to the open animation (no texts, no buttons)
  void PaintButtonRoles();        // decline buttons neutral, the others the accent
  void SetButton(QOR::QorCustomButton* button, engine::Text* label, WindowButton given, WindowAction& slot,
                 void (ConfirmWindowBase::*handler)());
  void OnClick(const WindowAction& action);
  void OnButtonA() { OnClick(actionA); }
  void OnButtonB() { OnClick(actionB); }
  void OnButtonC() { OnClick(actionC); }
  QOR::Action EscAction() { return QOR::Action::Bind<ConfirmWindowBase>(this, &ConfirmWindowBase::InternalEscClose); }
};

class Canvas_ConfirmWindow_Simple : public ConfirmWindowBase {
 public:
  static inline const engine::Prefab* P_Canvas_ConfirmWindow_Simple = nullptr;
  static Canvas_ConfirmWindow_Simple* GetNewWindow(ConfirmContent content);
  using CanvasWindow::Show;  // the plain Show stays reachable
  void Show(ConfirmContent content);
  static void Describe(engine::TypeInfo<Canvas_ConfirmWindow_Simple>& t) { DescribeFamily(t); }
};

// No caption: only the message.
class Canvas_ConfirmWindow : public ConfirmWindowBase {
 public:
  static inline const engine::Prefab* P_Canvas_ConfirmWindow = nullptr;
  static Canvas_ConfirmWindow* GetNewWindow(ConfirmContent content);  // the caption is not shown
  using CanvasWindow::Show;  // the plain Show stays reachable
  void Show(ConfirmContent content);
  static void Describe(engine::TypeInfo<Canvas_ConfirmWindow>& t) { DescribeFamily(t); }
};

// The compact layout; a click sounds only the button's own press sound.
class Canvas_ConfirmWindow_Simple_Small : public Canvas_ConfirmWindow_Simple {
 public:
  static inline const engine::Prefab* P_Canvas_ConfirmWindow_Simple = nullptr;
  static Canvas_ConfirmWindow_Simple_Small* GetNewWindow(ConfirmContent content);
  static void Describe(engine::TypeInfo<Canvas_ConfirmWindow_Simple_Small>& t) { DescribeFamily(t); }

 protected:
  bool ClickPlaysSound() const override { return false; }
};

// The apple layout; a click sounds only the button's own press sound.
class Canvas_ConfirmWindow_Simple_Apple : public Canvas_ConfirmWindow_Simple {
 public:
  static inline const engine::Prefab* P_Canvas_ConfirmWindow_Simple = nullptr;
  static Canvas_ConfirmWindow_Simple_Apple* GetNewWindow(ConfirmContent content);
  static void Describe(engine::TypeInfo<Canvas_ConfirmWindow_Simple_Apple>& t) { DescribeFamily(t); }

 protected:
  bool ClickPlaysSound() const override { return false; }
};

// Buttons B and C only. Caption and message change only when given; a button given neither
// label nor action keeps its laid-out label, and button B then also offers a reward video
// that gives three hints.
class Canvas_ConfirmWindow_Simple_DeveloperThank : public ConfirmWindowBase {
 public:
  static inline const engine::Prefab* P_Canvas_ConfirmWindow_Simple_DeveloperThank = nullptr;
  static Canvas_ConfirmWindow_Simple_DeveloperThank* GetNewWindow(ConfirmContent content);  // button A unused
  using CanvasWindow::Show;  // the plain Show stays reachable
  void Show(ConfirmContent content);
  static void Describe(engine::TypeInfo<Canvas_ConfirmWindow_Simple_DeveloperThank>& t) { DescribeFamily(t); }
};

// The record that paints and fills Canvas_ConfirmWindowCaption.
struct ConfirmWindowPara {
  engine::Color foreGroundColor, backGroundColor;
  std::string captionStr;
  engine::Color captionImageColor, captionFontColor;
  std::string contentStr;
  engine::Color contentImageColor, contentFontColor;
  std::string btn1Name;
  engine::Color btn1ImageColor, btn1FontColor;
  WindowAction btn1Action;
  std::string btn2Name;
  engine::Color btn2ImageColor, btn2FontColor;
  WindowAction btn2Action;
  std::string btn3Name;
  engine::Color btn3ImageColor, btn3FontColor;
  WindowAction btn3Action;
  engine::Color btnCloseColor;
  float timeScale = 0;   // negative: the time scale is left alone

  ConfirmWindowPara() { ClearAll(); }
  void ClearAll();       // strings and actions empty, timeScale 0, the black theme
  void ClearContent();   // the same, colours kept
  void ClearColor() { SetColor_BlackTema(); }
  void SetContent(ConfirmContent content);
  // cpationImage also sets backGroundColor, contentImage also foreGroundColor.
  void SetColors(engine::Color cpationImage, engine::Color captionText, engine::Color closeBtn,
                 engine::Color contentImage, engine::Color contentText, engine::Color b1Image,
                 engine::Color b1Text, engine::Color b2Image, engine::Color b2Text, engine::Color b3Image,
                 engine::Color b3Text);
  void SetColor_BlackTema();
  void SetColor_OrangeTema();
};

// The painted variant: standard buttons wired once at creation plus a close button; not
// registered with HideAll and never on the back-key stack. Closing restores the time scale
// it found (or was given) instead of setting 1.
class Canvas_ConfirmWindowCaption : public CanvasWindow {
 public:
  static inline const engine::Prefab* P_Canvas_ConfirmWindowCaption = nullptr;
  engine::UiAnimator* UIBasicAnimator = nullptr;
  engine::Image* Image_BackGround = nullptr;
  engine::Image* Image_ForeGround = nullptr;
  engine::Image* Image_Caption = nullptr;
  engine::Image* Image_Content = nullptr;
  engine::Text* Text_Caption = nullptr;
  engine::Text* Text_Content = nullptr;
  engine::Button* Button_A = nullptr;
  engine::Button* Button_B = nullptr;
  engine::Button* Button_C = nullptr;
  engine::Button* Button_Close = nullptr;
  engine::Text* Button_A_Text = nullptr;
  engine::Text* Button_B_Text = nullptr;
  engine::Text* Button_C_Text = nullptr;
  float oldTimeScale = 1;   // restored on closing
  WindowAction actionA, actionB, actionC;

  static Canvas_ConfirmWindowCaption* GetNewInst();   // a copy, not shown
  static Canvas_ConfirmWindowCaption* GetNewWindow(ConfirmContent content);
  using CanvasWindow::Show;
  void Show(ConfirmContent content);
  void Show(const ConfirmWindowPara& para);

  void Awake() override;       // wires the four buttons; no HideAll registration
  static void Describe(engine::TypeInfo<Canvas_ConfirmWindowCaption>& t);

 private:
  void Present();              // on top, active, "UITransparentOpen"
  void OnClick(const WindowAction& action);
};

class Canvas_OneClickWindow : public CanvasWindow {
 public:
  static constexpr float kNoAutoDestroy = std::numeric_limits<float>::max();
  static inline const engine::Prefab* P_Canvas_OneClickWindow = nullptr;
  QOR::QorCustomButton* Button_Content = nullptr;   // covers the message
  engine::Text* Text_Content = nullptr;
  float oldTimeScale = 1;
  float autoDestroyTime = kNoAutoDestroy;

  // `timeScale` is accepted for symmetry and not used: the window always pauses the game.
  static Canvas_OneClickWindow* GetNewWindow(const std::string& msg, WindowAction ac, float autoDestroyTime,
                                             float timeScale);
  void Msg(const std::string& msg, WindowAction ac, float autoDestroyTime, float timeScale);
  void OnDistroy();              // back key: time scale 1, destroyed, `ac` not called
  void OnDisable() override;     // leaves the back-key stack
  void Hide() override;          // HideAll: hidden and destroyed (time scale left alone)
  static void Describe(engine::TypeInfo<Canvas_OneClickWindow>& t);

 private:
  engine::Routine AutoClose(float seconds);
};

// A real-time delayed call that outlives the window asking for it: on the game manager, or,
// without one (tests, tools), on a small runner object of the window framework.
void InvokeUnScaledTimeDetached(float delayTime, std::function<void()> action);

template <typename T>
void ConfirmWindowBase::DescribeFamily(engine::TypeInfo<T>& t) {
  // The fields live on this base; the registry wants them as members of T.
  auto ref = [&t](const char* key, auto member) { t.Ref(key, static_cast<MemberOf<T, decltype(member)>>(member)); };
  ref("UIBasicAnimator", &ConfirmWindowBase::UIBasicAnimator);
  ref("Text_Content", &ConfirmWindowBase::Text_Content);
  ref("Button_A", &ConfirmWindowBase::Button_A);
  ref("Button_B", &ConfirmWindowBase::Button_B);
  ref("Button_C", &ConfirmWindowBase::Button_C);
  ref("Button_A_Text", &ConfirmWindowBase::Button_A_Text);
  ref("Button_B_Text", &ConfirmWindowBase::Button_B_Text);
  ref("Button_C_Text", &ConfirmWindowBase::Button_C_Text);
  if constexpr (!std::is_same_v<T, Canvas_ConfirmWindow>) ref("Text_Caption", &ConfirmWindowBase::Text_Caption);
}
