// Keyboard focus over the UI: Tab order (reading order, wrapping, only what a pointer could
// press), Enter and Space as a click, a pop-up taking the focus and giving it back, the ring,
// the pointer taking over, a text field keeping its typing and a slider stepping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_components.h"
#include "engine/resources.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/ui.h"
#include "engine/world.h"

using namespace engine;

namespace {

class KeyboardFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    world.screenWidth = 540;
    world.screenHeight = 960;
    InstallUi(world);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    screen = MakeCanvas("Screen", 0);
    KeyboardFocus::Main().Clear();
  }
  GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* c = GameObject::Create(name);
    c->AddComponent<RectTransform>();
    c->AddComponent<Canvas>()->sortingOrder = order;
    return c;
  }
  // A button of 200 x 100 reference units centred at `pos` that counts its clicks by name.
  Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = {200, 100};
    obj->AddComponent<Image>();
    Button* b = obj->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Key(InputEvent::Type type, bool shift = false, const std::string& text = "") {
    InputEvent e;
    e.type = type;
    e.shift = shift;
    e.text = text;
    world.input().Feed(e);
  }
  void Tab(bool shift = false) {
    Key(InputEvent::Type::TabKey, shift);
    world.Step(1 / 60.0f);
  }
  void Press(InputEvent::Type key) {
    Key(key);
    world.Step(1 / 60.0f);
  }
  std::string FocusName() const {
    GameObject* f = KeyboardFocus::Main().Focused();
    return f ? f->name : "";
  }
  bool RingDrawn() {
    DrawList list;
    world.BuildDrawList(list);
    for (const DrawCmd& c : list.cmds)
      if (c.source.find("(focus)") != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> clicks;
  World world;
  GameObject* screen = nullptr;
};

}  // namespace

TEST_F(KeyboardFocusTest, TabVisitsWhatAPointerCouldPressInReadingOrderAndWrapsBothWays) {
  MakeButton(screen, "C", {0, 0});
  MakeButton(screen, "B", {250, 310});   // the same row as A, a little lower: after A
  MakeButton(screen, "A", {-250, 300});
  MakeButton(screen, "D", {-250, -300});
  MakeButton(screen, "Disabled", {250, -300})->interactable = false;
  MakeButton(screen, "Hidden", {0, -600})->gameObject()->SetActive(false);
  world.Step(1 / 60.0f);
  EXPECT_FALSE(RingDrawn());  // nothing shows before the first key
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    Tab();
    order.push_back(FocusName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D", "A"}));
  EXPECT_TRUE(RingDrawn());
  Tab(true);
  EXPECT_EQ(FocusName(), "D");
  Tab(true);
  EXPECT_EQ(FocusName(), "C");
  EXPECT_TRUE(clicks.empty());  // moving the focus presses nothing
}

TEST_F(KeyboardFocusTest, EnterAndSpacePressTheFocusedButtonAsAClickAndThePointerHidesTheRing) {
  MakeButton(screen, "Play", {0, 0});
  MakeButton(screen, "Options", {0, -300});
  Press(InputEvent::Type::EnterKey);  // no focus yet: nothing
  EXPECT_TRUE(clicks.empty());
  Tab();
  Press(InputEvent::Type::EnterKey);
  Press(InputEvent::Type::SpaceKey);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play"}));
  EXPECT_TRUE(KeyboardFocus::Main().TookPressThisFrame());
  world.Step(1 / 60.0f);
  EXPECT_FALSE(KeyboardFocus::Main().TookPressThisFrame());

  InputEvent down;
  down.type = InputEvent::Type::PointerDown;
  down.position = {10, 10};  // on no control
  world.input().Feed(down);
  world.Step(1 / 60.0f);
  EXPECT_FALSE(KeyboardFocus::Main().HasFocus());
  EXPECT_FALSE(RingDrawn());
  Press(InputEvent::Type::EnterKey);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(KeyboardFocusTest, APopUpOverTheScreenTakesTheFocusAndClosingItStartsAfresh) {
  MakeButton(screen, "Lobby_Play", {0, 0});
  MakeButton(screen, "Lobby_Top", {0, 600});
  Tab();
  ASSERT_EQ(FocusName(), "Lobby_Top");

  GameObject* popup = MakeCanvas("Popup", 100);
  GameObject* backdrop = GameObject::Create("Backdrop", popup);
  auto* full = backdrop->AddComponent<RectTransform>();
  full->anchorMin = {0, 0};
  full->anchorMax = {1, 1};
  backdrop->AddComponent<Image>();  // takes every pointer hit under the pop-up
  MakeButton(popup, "Ok", {150, 0});
  MakeButton(popup, "Cancel", {-150, 0});
  world.Step(1 / 60.0f);
  EXPECT_FALSE(KeyboardFocus::Main().HasFocus());  // the window changed: the focus resets
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i) {
    Tab();
    order.push_back(FocusName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Cancel", "Ok", "Cancel"}));  // the lobby is out of reach
  Tab();
  Press(InputEvent::Type::EnterKey);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));

  popup->SetActive(false);
  world.Step(1 / 60.0f);
  EXPECT_FALSE(KeyboardFocus::Main().HasFocus());
  Tab();
  EXPECT_EQ(FocusName(), "Lobby_Top");
}

TEST_F(KeyboardFocusTest, AFocusedTextFieldKeepsSpaceAndEnterAndTabMovesOn) {
  const auto* prefab = Resources::FromText("Test/KeyboardField", R"({
    "name": "Field",
    "components": [ {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [800, 120]},
                    {"type": "Image"}, {"type": "InputField"} ],
    "children": [ {"name": "Text", "components": [ {"type": "RectTransform"}, {"type": "Text"} ]} ]
  })");
  auto* field = Resources::Instantiate(prefab, screen)->GetComponent<InputField>();
  ASSERT_NE(field, nullptr);
  std::vector<std::string> submits;
  field->onSubmit.AddListener([&submits](const std::string& t) { submits.push_back(t); });
  MakeButton(screen, "Search", {0, 0});

  Tab();
  ASSERT_EQ(FocusName(), "Field");
  EXPECT_TRUE(field->isFocused());  // the focus starts the typing
  // While typing a backend hands Space and Enter over as text; one that also sends the keys
  // must not press anything with them.
  Key(InputEvent::Type::TextInput, false, "a b");
  Key(InputEvent::Type::SpaceKey);
  world.Step(1 / 60.0f);
  EXPECT_EQ(field->text(), "a b");
  Key(InputEvent::Type::TextInput, false, "\n");
  Key(InputEvent::Type::EnterKey);
  world.Step(1 / 60.0f);
  EXPECT_EQ(submits, (std::vector<std::string>{"a b"}));
  EXPECT_TRUE(clicks.empty());

  field->ActivateInputField();  // typing again, as after a pointer press on the field
  world.Step(1 / 60.0f);
  Tab();
  EXPECT_EQ(FocusName(), "Search");
  EXPECT_FALSE(field->isFocused());
  Press(InputEvent::Type::SpaceKey);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Search"}));
}

TEST_F(KeyboardFocusTest, AFocusedSliderStepsWithTheArrowsAndIgnoresEnter) {
  GameObject* obj = GameObject::Create("Slider_Bgm", screen);
  obj->AddComponent<RectTransform>()->sizeDelta = {800, 80};
  obj->AddComponent<Image>();
  auto* slider = obj->AddComponent<Slider>();
  slider->SetValue(0.5f);
  Tab();
  ASSERT_EQ(FocusName(), "Slider_Bgm");
  const auto arrow = [this](InputEvent::Direction d) {
    InputEvent e;
    e.type = InputEvent::Type::DirectionKey;
    e.direction = d;
    world.input().Feed(e);
    world.Step(1 / 60.0f);
  };
  arrow(InputEvent::Direction::Right);
  arrow(InputEvent::Direction::Right);
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
  arrow(InputEvent::Direction::Left);
  EXPECT_NEAR(slider->value(), 0.55f, 1e-4f);
  Press(InputEvent::Type::EnterKey);
  EXPECT_NEAR(slider->value(), 0.55f, 1e-4f);  // not jumped to where a press would land
}
