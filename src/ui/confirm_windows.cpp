/*
 * Builds each pop-up as a fresh copy of a resource template and runs it from opening to
 * destruction. MakeCopy supplies the copy, a Show or Msg call fills it in, and closing destroys it
 * instead of keeping it for reuse. The confirmation windows shut the root input gate for 0.2 s
 * while opening and again while closing. Those delays count real time, because game time is
 * normally stopped while a window is up, and they run outside the window, so the gate reopens even
 * if the copy is already gone. Button actions wait in per-window slots until a click reads them.
 */
#include "ui/confirm_windows.h"

#include "core/game_services.h"
#include "core/sm.h"
#include "engine/log.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "ui/canvas_root.h"
#include "ui/qor_esc_control.h"

using engine::Color;
using engine::GameObject;
using engine::Time;
using QOR::Canvas_Root;
using QOR::QorEscControl;

namespace {

constexpr float kCloseDelay = 0.2f;   // seconds of real time for opening and closing

// Owner of the detached delayed calls when there is no game manager.
class DelayedCallRunner : public engine::Component {};

// Takes a pointer to member, so the clip is read only once an SM instance is known to exist;
// without one the call is silent.
void PlaySfx(engine::AudioClip SM::*clip) {
  if (SM* sm = SM::inst()) sm->PlaySfx(sm->*clip);
}

// Loads the template once, makes a copy and returns its component T (null, logged, on failure).
template <typename T>
T* MakeCopy(const engine::Prefab*& slot, const char* path) {
  // The slot is a reference to the caller's cached template. A failed load leaves it null, so the
  // next request tries to load again.
  if (!slot) slot = engine::Resources::Load(path);
  if (!slot) {
    engine::Log::Errorf("confirmation window: the template \"", path, "\" cannot be loaded");
    return nullptr;
  }
  GameObject* obj = engine::Resources::Instantiate(slot);
  T* window = obj ? obj->GetComponent<T>() : nullptr;
  if (!window) {
    engine::Log::Errorf("confirmation window: \"", path, "\" has no component of its class");
    // A copy without the expected component is of no use to the caller, so it is removed instead
    // of being left in the scene.
    if (obj) GameObject::Destroy(obj);
  }
  return window;
}

// Several paths can end the same window, such as Hide and a delayed close, so a second request is
// ignored. Null is accepted because an expired weak reference is passed straight in.
void DestroyOnce(GameObject* obj) {
  if (obj && !obj->IsDestroyPending()) GameObject::Destroy(obj);
}

void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// For work that must outlive the window that asks for it: a routine on the window itself would end
// when the window is hidden or destroyed. The game manager is tried first, and a missing or
// refused call falls through to a runner object made here.
void InvokeUnScaledTimeDetached(float delayTime, std::function<void()> action) {
  // A copy goes to the game manager: the action is still here when the manager cannot run it.
  if (const GameServices& game = Game(); game.invokeUnScaledTime && game.invokeUnScaledTime(delayTime, action)) return;
  // Held weakly so that a runner that has been destroyed reads as null and is replaced on the next
  // call, instead of leaving a dangling static pointer.
  static engine::Weak<DelayedCallRunner> runner;
  if (!runner) runner = GameObject::Create("UiDelayedCalls")->AddComponent<DelayedCallRunner>();
  runner->StartCoroutine(QOR::InvokeUnScaledTimeIenum(delayTime, std::move(action)));
}

// ---- the family ------------------------------------------------------------------------------

void ConfirmWindowBase::Hide() {
  // The base step comes first, so the window is inactive with its input off before destruction is
  // requested.
  CanvasWindow::Hide();
  DestroyOnce(gameObject());   // nothing can show a hidden copy again
}

// Pairs with the _Add in BeginOpen, so the back key does not call into a window that is no longer
// active.
void ConfirmWindowBase::OnDisable() { QorEscControl::_Remove(EscAction()); }

// The opening steps shared by the family: show, take the back key, lock input, stop game time,
// then play the opening animation. Texts and buttons are filled in by the caller afterwards, while
// input is still locked.
void ConfirmWindowBase::BeginOpen(float timeScale) {
  CanvasWindow::Show();
  QorEscControl::_Add(EscAction());
  gameObject()->SetAsLastSibling();
  PlaySfx(&SM::ac_SuccessWindowPresentOpen);
  // Must follow CanvasWindow::Show, which has just switched the interactable flag on. Until the
  // delayed call below sets it again, OnClick stops at its IsCanInput test.
  SetIsCanInput(false);
  Canvas_Root::SetInteractable(false);
  // The copy may be destroyed within the 0.2 s. The root gate is shared by all windows and has to
  // reopen regardless, so only the window's own flag depends on the weak reference.
  engine::Weak<ConfirmWindowBase> self(this);
  InvokeUnScaledTimeDetached(kCloseDelay, [self] {
    Canvas_Root::SetInteractable(true);
    if (self) self->SetIsCanInput(true);
  });
  oldTimeScale = timeScale;
  Time::SetTimeScale(0);
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
  if (UIBasicAnimator) UIBasicAnimator->Play("UITransparentOpen");
}

// Without hasCaption the caption in the content is ignored and the label keeps its text.
void ConfirmWindowBase::OpenWindow(bool hasCaption, ConfirmContent content) {
  BeginOpen(content.timeScale);
  if (hasCaption) SetLabel(Text_Caption, content.caption);
  SetLabel(Text_Content, content.message);
  SetButton(Button_A, Button_A_Text, std::move(content.a), actionA, &ConfirmWindowBase::OnButtonA);
  SetButton(Button_B, Button_B_Text, std::move(content.b), actionB, &ConfirmWindowBase::OnButtonB);
  SetButton(Button_C, Button_C_Text, std::move(content.c), actionC, &ConfirmWindowBase::OnButtonC);
  // Has to come last, since it reads which buttons are active and which slots hold an action, and
  // SetButton decides both.
  PaintButtonRoles();
}

// A button that only closes the window (no action) is the decline: neutral slate with light
// text. A button that does something is the accent gold with dark text. A window whose buttons
// all only close shows them as the accent (a lone "OK" is the answer, not a refusal).
void ConfirmWindowBase::PaintButtonRoles() {
  struct Slot {
    QOR::QorCustomButton* button;
    engine::Text* label;
    const WindowAction& action;
  };
  const Slot slots[] = {{Button_A, Button_A_Text, actionA}, {Button_B, Button_B_Text, actionB},
                        {Button_C, Button_C_Text, actionC}};
  bool anyAction = false;
  // Only visible buttons count, so an action behind a hidden button does not turn the others into
  // declines.
  for (const Slot& s : slots) anyAction = anyAction || (s.button && s.button->gameObject()->activeSelf() && s.action);
  for (const Slot& s : slots) {
    if (!s.button || !s.button->gameObject()->activeSelf()) continue;
    // With A given a label and an action and B only a label, anyAction is true: A gets
    // kDialogAccept and B gets kDialogDecline. With B alone, anyAction stays false and B gets
    // kDialogAccept.
    const bool decline = anyAction && !s.action;
    const DialogButtonColors& c = decline ? kDialogDecline : kDialogAccept;
    GameObject* obj = s.button->gameObject();
    if (GameObject* bg = obj->FindChild("Bg"))
      if (auto* image = bg->GetComponent<engine::Image>()) image->color = c.face;
    if (GameObject* lip = obj->FindChild("Lip"))
      if (auto* image = lip->GetComponent<engine::Image>()) image->color = c.lip;
    if (s.label) s.label->color = c.text;
  }
}

void ConfirmWindowBase::SetButton(QOR::QorCustomButton* button, engine::Text* label, WindowButton given,
                                  WindowAction& slot, void (ConfirmWindowBase::*handler)()) {
  if (!button) return;
  // Either part is enough to show the button: a label without an action makes a button that only
  // closes the window. Only when both are empty is the button hidden.
  if (given.label.empty() && !given.action) {
    button->gameObject()->SetActive(false);
    return;
  }
  button->gameObject()->SetActive(true);
  SetLabel(label, given.label);
  slot = std::move(given.action);
  // Plain assignment drops any earlier click handler, so showing the window again cannot stack a
  // second one. The handler reads the slot at click time, not a copy taken now.
  button->OnPointClick = [this, handler] { (this->*handler)(); };
}

// Closes the window and then runs the action. A click 0.1 s after opening only shuts the gate and
// returns, and the opening call reopens it at 0.2 s. An accepted click turns interactable off
// through InternalEscClose, so a second click during the closing animation cannot run the action
// twice.
void ConfirmWindowBase::OnClick(const WindowAction& action) {
  Canvas_Root::SetInteractable(false);
  if (ClickPlaysSound()) PlaySfx(&SM::ac_ButtonClick);
  if (!IsCanInput()) return;   // opening or closing: the pending call reopens the gate
  InternalEscClose();
  // Scheduled after the close step's call, and holding its own copy of the action: it runs
  // once the window is gone.
  if (action) InvokeUnScaledTimeDetached(kCloseDelay, action);
}

// The closing half, separate from OnClick so that a window can also close without a button action.
// Input is locked at once, but the copy stays for 0.2 s so that the closing animation can be seen.
void ConfirmWindowBase::InternalEscClose() {
  Canvas_Root::SetInteractable(false);
  SetIsCanInput(false);
  if (UIBasicAnimator && UIBasicAnimator->gameObject()->activeInHierarchy()) UIBasicAnimator->Play("UITransparentClose");
  // Weak because HideAll may destroy the copy before the delay ends; time and the input gate are
  // still restored then, and DestroyOnce receives null.
  engine::Weak<GameObject> obj(gameObject());
  InvokeUnScaledTimeDetached(kCloseDelay, [obj] {
    Time::SetTimeScale(1);
    Canvas_Root::SetInteractable(true);
    DestroyOnce(obj.get());
  });
}

// Returns null when MakeCopy fails, which has been logged by then, so callers must test the result
// before using it. The other GetNewWindow functions follow the same rule.
Canvas_ConfirmWindow_Simple* Canvas_ConfirmWindow_Simple::GetNewWindow(ConfirmContent content) {
  auto* w = MakeCopy<Canvas_ConfirmWindow_Simple>(P_Canvas_ConfirmWindow_Simple, "UI/Canvas_ConfirmWindow_Simple");
  if (w) w->Show(std::move(content));
  return w;
}

void Canvas_ConfirmWindow_Simple::Show(ConfirmContent content) { OpenWindow(true, std::move(content)); }

Canvas_ConfirmWindow* Canvas_ConfirmWindow::GetNewWindow(ConfirmContent content) {
  auto* w = MakeCopy<Canvas_ConfirmWindow>(P_Canvas_ConfirmWindow, "UI/Canvas_ConfirmWindow");
  if (w) w->Show(std::move(content));
  return w;
}

// Passes false, so a caption in the content is not displayed by this class.
void Canvas_ConfirmWindow::Show(ConfirmContent content) { OpenWindow(false, std::move(content)); }

Canvas_ConfirmWindow_Simple_Small* Canvas_ConfirmWindow_Simple_Small::GetNewWindow(ConfirmContent content) {
  auto* w = MakeCopy<Canvas_ConfirmWindow_Simple_Small>(P_Canvas_ConfirmWindow_Simple,
                                                        "UI/Canvas_ConfirmWindow_Simple_Small");
  if (w) w->Show(std::move(content));
  return w;
}

Canvas_ConfirmWindow_Simple_Apple* Canvas_ConfirmWindow_Simple_Apple::GetNewWindow(ConfirmContent content) {
  auto* w = MakeCopy<Canvas_ConfirmWindow_Simple_Apple>(P_Canvas_ConfirmWindow_Simple,
                                                        "UI/Canvas_ConfirmWindow_Simple_Apple");
  if (w) w->Show(std::move(content));
  return w;
}

Canvas_ConfirmWindow_Simple_DeveloperThank* Canvas_ConfirmWindow_Simple_DeveloperThank::GetNewWindow(
    ConfirmContent content) {
  auto* w = MakeCopy<Canvas_ConfirmWindow_Simple_DeveloperThank>(P_Canvas_ConfirmWindow_Simple_DeveloperThank,
                                                                 "UI/Canvas_ConfirmWindow_Simple_DeveloperThank");
  if (w) w->Show(std::move(content));
  return w;
}

// Unlike OpenWindow, this keeps what the layout provides: empty texts leave the labels alone, a
// button given nothing stays visible, and PaintButtonRoles is not called. Button_A is not touched
// here.
void Canvas_ConfirmWindow_Simple_DeveloperThank::Show(ConfirmContent content) {
  BeginOpen(content.timeScale);
  if (!content.caption.empty()) SetLabel(Text_Caption, content.caption);
  if (!content.message.empty()) SetLabel(Text_Content, content.message);
  struct Slot {
    QOR::QorCustomButton* button;
    engine::Text* label;
    WindowButton given;
    WindowAction& stored;
    void (ConfirmWindowBase::*handler)();
    bool offersVideo;
  };
  Slot slots[] = {{Button_B, Button_B_Text, std::move(content.b), actionB, &Canvas_ConfirmWindow_Simple_DeveloperThank::OnButtonB, true},
                  {Button_C, Button_C_Text, std::move(content.c), actionC, &Canvas_ConfirmWindow_Simple_DeveloperThank::OnButtonC, false}};
  for (Slot& s : slots) {
    if (!s.button) continue;
    // A button with its own label or action is set up as in the other windows, which replaces its
    // click handler. Only a button given neither keeps the layout's behaviour and gains the
    // closing handler.
    if (!s.given.label.empty() || s.given.action) {
      SetButton(s.button, s.label, std::move(s.given), s.stored, s.handler);
      continue;
    }
    // Left as laid out: the handler is added to what the button already does.
    auto handler = s.handler;
    s.button->OnPointClick += [this, handler] { (this->*handler)(); };
    if (s.offersVideo) {
      // Added only to Button_B, and only when the caller gave it no content. The lambdas capture
      // nothing from the window and look the player up when the reward is granted, so they still
      // work after the copy is destroyed.
      s.button->OnPointClick += [] {
        const GameServices& game = Game();
        if (!game.watchVideo) return;
        game.watchVideo([] {
          if (QOR::PlayerInfo* p = Game().player) p->m_Item_Search = QOR::SaturatingAdd(p->m_Item_Search, 3);
        }, nullptr);
      };
    }
  }
}

// ---- ConfirmWindowPara -------------------------------------------------------------------

void ConfirmWindowPara::ClearContent() {
  captionStr.clear();
  contentStr.clear();
  btn1Name.clear();
  btn2Name.clear();
  btn3Name.clear();
  btn1Action = btn2Action = btn3Action = nullptr;
  // Zero makes Show stop the game while the window is up. Show applies any value from 0 upwards; a
  // negative value leaves the current time scale alone.
  timeScale = 0;
}

// ClearContent alone keeps the colours, so a caller can reuse one parameter object with its theme;
// this also resets them to the black theme.
void ConfirmWindowPara::ClearAll() {
  ClearContent();
  SetColor_BlackTema();
}

// Buttons a, b and c become buttons 1, 2 and 3, which Show later puts on Button_A, Button_B and
// Button_C. Colours are not changed. The content is a by-value parameter, so its strings and
// actions can be moved out.
void ConfirmWindowPara::SetContent(ConfirmContent content) {
  captionStr = std::move(content.caption);
  contentStr = std::move(content.message);
  btn1Name = std::move(content.a.label);
  btn1Action = std::move(content.a.action);
  btn2Name = std::move(content.b.label);
  btn2Action = std::move(content.b.action);
  btn3Name = std::move(content.c.label);
  btn3Action = std::move(content.c.action);
  timeScale = content.timeScale;
}

void ConfirmWindowPara::SetColors(Color cpationImage, Color captionText, Color closeBtn, Color contentImage,
                                  Color contentText, Color b1Image, Color b1Text, Color b2Image, Color b2Text,
                                  Color b3Image, Color b3Text) {
  // One argument feeds two fields: the caption strip and the window background share a colour, as
  // the content area and the foreground do below. To make them differ, set the field after this
  // call.
  captionImageColor = backGroundColor = cpationImage;
  captionFontColor = captionText;
  btnCloseColor = closeBtn;
  contentImageColor = foreGroundColor = contentImage;
  contentFontColor = contentText;
  btn1ImageColor = b1Image;
  btn1FontColor = b1Text;
  btn2ImageColor = b2Image;
  btn2FontColor = b2Text;
  btn3ImageColor = b3Image;
  btn3FontColor = b3Text;
}

void ConfirmWindowPara::SetColor_BlackTema() {
  const Color white{1, 1, 1, 1};
  const Color dark = Color::Rgb255(32, 32, 32);
  // The arguments are positional: caption image and text, close button, content image and text,
  // then an image and text pair for each button. Here the caption is white on dark, the content is
  // dark on white, and all button texts are white.
  SetColors(dark, white, white, white, dark, Color::Rgb255(250, 189, 91), white, Color::Rgb255(41, 181, 146), white,
            Color::Rgb255(219, 213, 197), white);
}

void ConfirmWindowPara::SetColor_OrangeTema() {
  const Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, blue{0, 0, 1, 1};
  SetColors({1, 0.9215686f, 0.01568627f, 1}, black, black, white, black, white, blue, white, blue, white, blue);
}

// ---- Canvas_ConfirmWindowCaption ---------------------------------------------------------

void Canvas_ConfirmWindowCaption::Describe(engine::TypeInfo<Canvas_ConfirmWindowCaption>& t) {
  using W = Canvas_ConfirmWindowCaption;
  t.Ref("UIBasicAnimator", &W::UIBasicAnimator)
      .Ref("Image_BackGround", &W::Image_BackGround)
      .Ref("Image_ForeGround", &W::Image_ForeGround)
      .Ref("Image_Caption", &W::Image_Caption)
      .Ref("Image_Content", &W::Image_Content)
      .Ref("Text_Caption", &W::Text_Caption)
      .Ref("Text_Content", &W::Text_Content)
      .Ref("Button_A", &W::Button_A)
      .Ref("Button_B", &W::Button_B)
      .Ref("Button_C", &W::Button_C)
      .Ref("Button_Close", &W::Button_Close)
      .Ref("Button_A_Text", &W::Button_A_Text)
      .Ref("Button_B_Text", &W::Button_B_Text)
      .Ref("Button_C_Text", &W::Button_C_Text);
}

void Canvas_ConfirmWindowCaption::Awake() {
  // Not the plain creation step: no HideAll. The group is normally set in the layout; without
  // it the window could never take a click, so the own object's group is taken.
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  oldTimeScale = Time::timeScale();
  // The listeners are added once per copy and read their slot when clicked, so a later Show can
  // change an action without wiring the buttons again.
  if (Button_A) Button_A->onClick.AddListener([this] { OnClick(actionA); });
  if (Button_B) Button_B->onClick.AddListener([this] { OnClick(actionB); });
  if (Button_C) Button_C->onClick.AddListener([this] { OnClick(actionC); });
  // The empty action makes this a plain close: OnClick still restores the time scale and destroys
  // the copy.
  if (Button_Close) Button_Close->onClick.AddListener([this] { OnClick(nullptr); });
}

// Gives a copy that has not been presented yet, for a caller that wants to fill a
// ConfirmWindowPara and call that Show itself.
Canvas_ConfirmWindowCaption* Canvas_ConfirmWindowCaption::GetNewInst() {
  return MakeCopy<Canvas_ConfirmWindowCaption>(P_Canvas_ConfirmWindowCaption, "UI/Canvas_ConfirmWindowCaption");
}

Canvas_ConfirmWindowCaption* Canvas_ConfirmWindowCaption::GetNewWindow(ConfirmContent content) {
  Canvas_ConfirmWindowCaption* w = GetNewInst();
  if (w) w->Show(std::move(content));
  return w;
}

void Canvas_ConfirmWindowCaption::Present() {
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
  if (UIBasicAnimator) UIBasicAnimator->Play("UITransparentOpen");
}

// Follows the same input and time steps as BeginOpen but does not register with QorEscControl.
void Canvas_ConfirmWindowCaption::Show(ConfirmContent content) {
  PlaySfx(&SM::ac_SuccessWindowPresentOpen);
  SetIsCanInput(false);
  Canvas_Root::SetInteractable(false);
  engine::Weak<Canvas_ConfirmWindowCaption> self(this);
  InvokeUnScaledTimeDetached(kCloseDelay, [self] {
    Canvas_Root::SetInteractable(true);
    if (self) self->SetIsCanInput(true);
  });
  // In ConfirmContent, timeScale is the value to return to after closing. With 1, the game stands
  // at 0 while the window is up and OnClick sets it back to 1.
  oldTimeScale = content.timeScale;
  Time::SetTimeScale(0);
  Present();
  if (Text_Caption) Text_Caption->text = content.caption;
  SetLabel(Text_Content, content.message);
  struct Slot {
    engine::Button* button;
    engine::Text* label;
    WindowButton given;
    WindowAction& stored;
  };
  Slot slots[] = {{Button_A, Button_A_Text, std::move(content.a), actionA},
                  {Button_B, Button_B_Text, std::move(content.b), actionB},
                  {Button_C, Button_C_Text, std::move(content.c), actionC}};
  for (Slot& s : slots) {
    if (!s.button) continue;
    // A button needs a label or an action to be shown; one with neither is hidden and its slot is
    // left alone.
    const bool given = !s.given.label.empty() || s.given.action;
    s.button->gameObject()->SetActive(given);
    if (!given) continue;
    SetLabel(s.label, s.given.label);
    s.stored = std::move(s.given.action);
  }
}

// Here para.timeScale is the scale while the window is up, not the one afterwards. With the game
// at 1, a value of 0 stops it and closing returns to 1, while -1 lets it run on. Only the root
// gate is shut during opening; the window's own interactable flag is not changed.
void Canvas_ConfirmWindowCaption::Show(const ConfirmWindowPara& para) {
  Canvas_Root::SetInteractable(false);
  InvokeUnScaledTimeDetached(kCloseDelay, [] { Canvas_Root::SetInteractable(true); });
  // Has to be read before the next line changes the scale, or closing would restore the window's
  // own value.
  oldTimeScale = Time::timeScale();
  if (para.timeScale >= 0) Time::SetTimeScale(para.timeScale);
  Present();
  auto paint = [](engine::Graphic* g, const Color& c) {
    if (g) g->color = c;
  };
  paint(Image_BackGround, para.backGroundColor);
  paint(Image_ForeGround, para.foreGroundColor);
  if (Text_Caption) {
    Text_Caption->text = para.captionStr;
    Text_Caption->color = para.captionFontColor;
    paint(Image_Caption, para.captionImageColor);
  }
  SetLabel(Text_Content, para.contentStr);
  paint(Text_Content, para.contentFontColor);
  paint(Image_Content, para.contentImageColor);
  if (Button_Close) paint(Button_Close->GetComponent<engine::Image>(), para.btnCloseColor);
  struct Slot {
    engine::Button* button;
    engine::Text* label;
    // The references into para are valid because this table does not outlive the call.
    const std::string& name;
    const WindowAction& action;
    Color image, font;
    WindowAction& stored;
  };
  Slot slots[] = {{Button_A, Button_A_Text, para.btn1Name, para.btn1Action, para.btn1ImageColor, para.btn1FontColor, actionA},
                  {Button_B, Button_B_Text, para.btn2Name, para.btn2Action, para.btn2ImageColor, para.btn2FontColor, actionB},
                  {Button_C, Button_C_Text, para.btn3Name, para.btn3Action, para.btn3ImageColor, para.btn3FontColor, actionC}};
  for (Slot& s : slots) {
    if (!s.button) continue;
    const bool given = !s.name.empty() || s.action;
    s.button->gameObject()->SetActive(given);
    if (!given) continue;
    SetLabel(s.label, s.name);
    paint(s.label, s.font);
    paint(s.button->GetComponent<engine::Image>(), s.image);
    // Copied, not moved: para belongs to the caller, who may show it again or clear it while this
    // window is still open.
    s.stored = s.action;
  }
}

void Canvas_ConfirmWindowCaption::OnClick(const WindowAction& action) {
  Canvas_Root::SetInteractable(false);
  PlaySfx(&SM::ac_ButtonClick);
  if (!IsCanInput()) return;
  // Stops a second click during the closing delay, so the action is scheduled once.
  SetIsCanInput(false);
  if (UIBasicAnimator) UIBasicAnimator->Play("UITransparentClose");
  engine::Weak<GameObject> obj(gameObject());
  const float restore = oldTimeScale;
  // A single call does everything in order: the action runs first, before the saved time scale is
  // put back and before the copy is destroyed. Action and scale are captured by value because the
  // window may be gone by then.
  InvokeUnScaledTimeDetached(kCloseDelay, [action, restore, obj] {
    if (action) action();
    Time::SetTimeScale(restore);
    Canvas_Root::SetInteractable(true);
    DestroyOnce(obj.get());
  });
}

// ---- Canvas_OneClickWindow ---------------------------------------------------------------

void Canvas_OneClickWindow::Describe(engine::TypeInfo<Canvas_OneClickWindow>& t) {
  t.Ref("Button_Content", &Canvas_OneClickWindow::Button_Content).Ref("Text_Content", &Canvas_OneClickWindow::Text_Content);
}

Canvas_OneClickWindow* Canvas_OneClickWindow::GetNewWindow(const std::string& msg, WindowAction ac,
                                                           float autoDestroyTime, float timeScale) {
  auto* w = MakeCopy<Canvas_OneClickWindow>(P_Canvas_OneClickWindow, "UI/Canvas_OneClickWindow");
  if (w) w->Msg(msg, std::move(ac), autoDestroyTime, timeScale);
  return w;
}

void Canvas_OneClickWindow::Msg(const std::string& msg, WindowAction ac, float destroyTime, float) {
  QorEscControl::_Add(QOR::Action::Bind(this, &Canvas_OneClickWindow::OnDistroy));
  autoDestroyTime = destroyTime;
  Show();
  // Saved before the next line stops the game, so that AutoClose can put the earlier scale back.
  oldTimeScale = Time::timeScale();
  Time::SetTimeScale(0);
  if (Button_Content) {
    // A given action replaces the button's existing handler, while an empty one leaves it in
    // place. The closing step is added in both cases, so a click always ends the window.
    if (ac) Button_Content->OnPointClick = std::move(ac);
    Button_Content->OnPointClick += [this] {
      Time::SetTimeScale(1);
      DestroyOnce(gameObject());
    };
  }
  SetLabel(Text_Content, msg);
  // kNoAutoDestroy is a marker compared exactly; with it the window stays until it is clicked,
  // hidden or closed by the back key.
  if (autoDestroyTime != kNoAutoDestroy) {
    StartCoroutine(AutoClose(autoDestroyTime));
    GameObject::Destroy(gameObject(), autoDestroyTime);
  }
}

engine::Routine Canvas_OneClickWindow::AutoClose(float seconds) {
  // Must be a real-time wait: Msg has set the time scale to 0, so a wait in game time would make
  // no progress.
  co_await engine::WaitForSecondsRealtime(seconds);
  Time::SetTimeScale(oldTimeScale);
  DestroyOnce(gameObject());
}

// The back-key path, registered in Msg. It closes the window without running the button's action.
void Canvas_OneClickWindow::OnDistroy() {
  Time::SetTimeScale(1);
  DestroyOnce(gameObject());
}

void Canvas_OneClickWindow::OnDisable() {
  // Binds the same object and method as Msg did, since that pair is what identifies the entry to
  // remove.
  QorEscControl::_Remove(QOR::Action::Bind(this, &Canvas_OneClickWindow::OnDistroy));
}

void Canvas_OneClickWindow::Hide() {
  CanvasWindow::Hide();
  // Each message gets its own copy, so a hidden one has no further use.
  DestroyOnce(gameObject());
}
