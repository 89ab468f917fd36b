// Window bases and the window root: Show/Hide and input flags, delayed changes and calls in
// game and real time, the root's registration pass, HideAll and the input gate.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "ui/canvas_root.h"
#include "ui/canvas_window.h"
#include "ui_fixture.h"

using engine::CanvasGroup;
using engine::GameObject;

namespace {

struct TestScreen : QOR::CanvasWindow<TestScreen> {};
struct TestPopup : CanvasWindow {};

// A window object with a Canvas and CanvasGroup, then the window component.
template <typename W>
W* MakeWindow(const char* name, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<engine::RectTransform>();
  o->AddComponent<engine::Canvas>();
  o->AddComponent<CanvasGroup>();
  return o->AddComponent<W>();
}

bool InputOn(const CanvasGroup* g) { return g->interactable && g->blocksRaycasts; }
bool InputOff(const CanvasGroup* g) { return !g->interactable && !g->blocksRaycasts; }

TEST(CanvasWindow, SecondShowAfterInputOffKeepsItOffOnlyOnTheGenericBase) {
  UiWorld ui;
  auto* screen = MakeWindow<TestScreen>("Screen");
  auto* popup = MakeWindow<TestPopup>("Popup");
  screen->Hide();
  popup->Hide();

  screen->Show();
  screen->m_Input_Set(false, 0);
  screen->Show();  // already shown: nothing at all
  EXPECT_TRUE(InputOff(screen->canvasGroup));

  popup->Show();
  popup->canvasGroup->interactable = popup->canvasGroup->blocksRaycasts = false;
  popup->Show();  // repeats its effect
  EXPECT_TRUE(InputOn(popup->canvasGroup));
}

TEST(CanvasWindow, HideOfAHiddenScreenOnlyTurnsInputOff) {
  UiWorld ui;
  auto* screen = MakeWindow<TestScreen>("Screen");
  screen->Hide();
  screen->canvasGroup->interactable = screen->canvasGroup->blocksRaycasts = true;
  screen->Hide();
  EXPECT_TRUE(InputOff(screen->canvasGroup));
  EXPECT_FALSE(screen->IsShow());
}

TEST(CanvasWindow, PendingInputChangeEndsWhenTheWindowIsHidden) {
  UiWorld ui;
  auto* screen = MakeWindow<TestScreen>("Screen");
  screen->m_Input_Set(false, 0);
  screen->m_Input_Set(true, 0.6f);
  screen->Hide();
  screen->Show();
  screen->m_Input_Set(false, 0);
  ui.Run(1);
  EXPECT_TRUE(InputOff(screen->canvasGroup));  // the old change did not come back
}

TEST(CanvasWindow, AtTimeScaleZeroOnlyRealTimeWorkHappens) {
  UiWorld ui;
  auto* screen = MakeWindow<TestScreen>("Screen");
  screen->m_Input_Set(false, 0);
  int scaled = 0, real = 0;
  screen->InvokeScaledTime(0.5f, [&] { ++scaled; });
  screen->InvokeUnScaledTime(0.5f, [&] { ++real; });
  screen->m_Input_Set(true, 0.5f);
  screen->InvokeUnScaledTime(0.1f, nullptr);  // an empty call only waits
  ui.world.timeScale = 0;
  ui.Run(1);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  EXPECT_TRUE(InputOff(screen->canvasGroup));
  ui.world.timeScale = 1;
  ui.Run(0.6f);
  EXPECT_EQ(scaled, 1);
  EXPECT_TRUE(InputOn(screen->canvasGroup));
}

TEST(CanvasRoot, RegistersEveryWindowHiddenAndGatesInput) {
  UiWorld ui;
  engine::LogCapture log;
  // Built switched off, like a scene: the root's creation runs when it is switched on.
  GameObject* root = GameObject::Create("Canvas_Root", nullptr, false);
  root->AddComponent<engine::RectTransform>();
  auto* screen = MakeWindow<TestScreen>("Screen", root);
  GameObject* dupObj = GameObject::Create("ScreenCopy", root);
  dupObj->AddComponent<engine::Canvas>();
  dupObj->AddComponent<CanvasGroup>();
  dupObj->AddComponent<TestScreen>();
  auto* popup = MakeWindow<TestPopup>("Popup", root);
  root->AddComponent<QOR::Canvas_Root>();
  const size_t before = QOR::Canvas_Root::HideAll.Count();
  root->SetActive(true);

  EXPECT_TRUE(log.Contains("Canvas Root need CanvasGroup"));
  EXPECT_EQ(TestScreen::inst(), screen);
  engine::Weak<GameObject> dup(dupObj);
  EXPECT_EQ(QOR::Canvas_Root::HideAll.Count(), before + 2);  // the copy registered nothing
  EXPECT_FALSE(screen->IsShow());
  EXPECT_FALSE(popup->IsShow());

  screen->Show();
  popup->Show();
  QOR::Canvas_Root::HideAll.Invoke();
  EXPECT_FALSE(screen->IsShow());
  EXPECT_FALSE(popup->IsShow());

  EXPECT_TRUE(QOR::Canvas_Root::IsInteractable());
  QOR::Canvas_Root::SetInteractable(false);
  EXPECT_FALSE(root->GetComponent<CanvasGroup>()->blocksRaycasts);
  EXPECT_FALSE(QOR::Canvas_Root::IsInteractable());

  ui.Step();
  EXPECT_FALSE(dup);  // the second copy destroyed itself
  GameObject::DestroyImmediate(popup->gameObject());
  EXPECT_EQ(QOR::Canvas_Root::HideAll.Count(), before + 1);  // a destroyed copy leaves HideAll
}

}  // namespace
