// The input field's editing: Enter submits and ends the edit, a selected text is replaced by
// what is typed or composed next, backspace comes as typed text, and the back key never edits.
#include <gtest/gtest.h>

#include "engine/engine_components.h"
#include "engine/resources.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui.h"
#include "engine/world.h"

namespace {

using namespace engine;

// Builds a small world with an event system, a canvas and one input field made from a prefab, and
// records what the field submits and how its edits end. Tests change the field directly or through
// Feed, then look at its text, its focus and the two lists.
class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, before the prefab below refers to component types by name.
    RegisterEngineComponents();
    world.screenWidth = 540;
    world.screenHeight = 960;
    InstallUi(world);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // FocusFrame and Selection start inactive, so a test that finds one active knows the field
    // switched it on.
    const auto* prefab = Resources::FromText("Test/InputField_Edit", R"({
      "name": "InputField_Edit",
      "components": [ {"type": "RectTransform", "sizeDelta": [800, 120]}, {"type": "Image"}, {"type": "InputField"} ],
      "children": [ {"name": "Text", "components": [ {"type": "RectTransform"}, {"type": "Text"} ]},
                    {"name": "FocusFrame", "active": false, "components": [ {"type": "RectTransform"} ]},
                    {"name": "Selection", "active": false, "components": [ {"type": "RectTransform"} ]} ]
    })");
    field = Resources::Instantiate(prefab, canvas)->GetComponent<InputField>();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on to
    // use a null field.
    ASSERT_NE(field, nullptr);
    field->onSubmit.AddListener([this](const std::string& t) { submits.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
  }
  // Queues one event and runs a single frame, so its effect can be checked as soon as this
  // returns.
  void Feed(InputEvent::Type type, const std::string& text = "") {
    InputEvent e;
    e.type = type;
    e.text = text;
    world.input().Feed(e);
    world.Step(1 / 60.0f);
  }

  // Members are destroyed in reverse order, so both lists have to stay declared above the world:
  // the listeners write to them.
  std::vector<std::string> submits, ends;  // outlive the world, whose end ends the edit
  World world;
  InputField* field = nullptr;
};

TEST_F(InputFieldTest, EnterSubmitsTheTextOnceAndEndsTheEdit) {
  field->ActivateInputField();
  world.Step(1 / 60.0f);
  EXPECT_TRUE(field->FocusFrame->activeSelf());  // the focus is visible
  Feed(InputEvent::Type::TextInput, "Shop");
  // The line break submits what was there before it, and the rest of the same input is dropped, so
  // the text stays "Shop" and each list gets one entry.
  Feed(InputEvent::Type::TextInput, "\nignored");
  EXPECT_EQ(field->text(), "Shop");
  EXPECT_EQ(submits, (std::vector<std::string>{"Shop"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Shop"}));
  EXPECT_FALSE(field->isFocused());
  // The focus flag is already down at this point; the frame's visibility is checked after one more
  // step.
  world.Step(1 / 60.0f);
  EXPECT_FALSE(field->FocusFrame->activeSelf());
}

TEST_F(InputFieldTest, BackspaceEditsButTheBackKeyDoesNot) {
  field->ActivateInputField();
  // Four Korean characters of three bytes each in UTF-8: two backspaces must remove two whole
  // characters, leaving six bytes, and not just two bytes.
  Feed(InputEvent::Type::TextInput, "사과나무");
  Feed(InputEvent::Type::TextInput, "\b\b");
  EXPECT_EQ(field->text(), "사과");
  Feed(InputEvent::Type::BackKey);
  EXPECT_EQ(field->text(), "사과");
  EXPECT_TRUE(submits.empty());
}

TEST_F(InputFieldTest, ASelectedTextIsReplacedByTypingComposingOrBackspace) {
  struct Case {
    InputEvent::Type type;
    const char* input;
    const char* expect;
  } cases[] = {
      {InputEvent::Type::TextInput, "r", "r"},
      {InputEvent::Type::TextInput, "\b", ""},
      {InputEvent::Type::TextEditing, "하", ""},   // the composition replaces it; nothing committed yet
      {InputEvent::Type::TextInput, "강", "강"},
  };
  for (const Case& c : cases) {
    // Every round starts from a focused field with "shop" fully selected, whatever the case before
    // it left behind.
    field->ActivateInputField();
    field->SetText("shop");
    field->SelectAll();
    // The step lets the field show its selection highlight before the check.
    world.Step(1 / 60.0f);
    EXPECT_TRUE(field->Selection->activeSelf()) << c.input;
    Feed(c.type, c.input);
    EXPECT_EQ(field->text(), c.expect) << c.input;
    EXPECT_FALSE(field->IsAllSelected()) << c.input;
    Feed(InputEvent::Type::TextInput, "");  // ends a composition
  }
  // Runs once more on the field left active by the last round, this time with an empty input that
  // must not count as a replacement.
  field->SetText("shop");
  field->SelectAll();
  Feed(InputEvent::Type::TextInput, "");  // nothing typed: the selection stays
  EXPECT_TRUE(field->IsAllSelected());
}

}  // namespace
