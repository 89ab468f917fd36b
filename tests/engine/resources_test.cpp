// Prefabs: trees from JSON, properties, references bound by child name, and bad input that
// is reported and skipped: broken files, prefabs that nest themselves or grow without bound,
// and paths that leave the prefab folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

struct Panel : engine::Component {
  float speed = 1;
  std::string title;
  engine::Color tint;
  engine::GameObject* Button_Play = nullptr;
  engine::GameObject* Missing_Widget = nullptr;
  bool childrenSeenInAwake = false;
  void Awake() override { childrenSeenInAwake = Button_Play != nullptr; }
  static void Describe(engine::TypeInfo<Panel>& t) {
    t.Field("speed", &Panel::speed).Field("title", &Panel::title).Field("tint", &Panel::tint);
    t.Ref("Button_Play", &Panel::Button_Play).Ref("Missing_Widget", &Panel::Missing_Widget);
  }
};

TEST(Resources, BuildsTreeSetsPropertiesAndBindsChildrenBeforeAwake) {
  engine::ComponentRegistry::Register<Panel>("TestPanel");
  engine::World world;
  engine::LogCapture log;
  const auto* prefab = engine::Resources::FromText("Test/Panel", R"({
    "name": "Canvas_Test",
    "components": [ { "type": "TestPanel", "speed": 2.5, "title": "안녕", "tint": "#FF000080" } ],
    "children": [ { "name": "Frame", "children": [ { "name": "Button_Play", "position": [1, 2, 3] } ] },
                  { "name": "Hidden", "active": false } ]
  })");
  auto* obj = engine::Resources::Instantiate(prefab);
  ASSERT_NE(obj, nullptr);
  auto* panel = obj->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->speed, 2.5f);
  EXPECT_EQ(panel->title, "안녕");
  EXPECT_NEAR(panel->tint.a, 0.5f, 0.01f);
  ASSERT_NE(panel->Button_Play, nullptr);
  EXPECT_EQ(panel->Button_Play->transform.localPosition, engine::Vec3(1, 2, 3));
  EXPECT_TRUE(panel->childrenSeenInAwake);
  EXPECT_EQ(panel->Missing_Widget, nullptr);
  EXPECT_TRUE(log.Contains("Missing_Widget"));
  EXPECT_FALSE(obj->FindChild("Hidden")->activeSelf());
  // A copy is made from the same template.
  auto* copy = engine::Resources::Instantiate(obj);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetComponent<Panel>()->Button_Play, panel->Button_Play);
}

TEST(Resources, BadInputIsLoggedWithFileAndPathAndSkipped) {
  engine::ComponentRegistry::Register<Panel>("TestPanel");
  engine::World world;
  struct Case {
    const char* text;
    const char* mustLog;
  };
  const Case cases[] = {
      {"{ not json", "is not a JSON object"},
      {R"({"name":"R","components":[{"type":"NoSuchThing"}]})", "unknown component 'NoSuchThing'"},
      {R"({"name":"R","components":[{"type":"TestPanel","speed":"fast"}]})", "R: TestPanel.speed: expected a number"},
      {R"({"name":"R","children":[{"name":"C","position":"here"}]})", "R/C: position"},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    const auto* prefab = engine::Resources::FromText("Bad/Case", c.text);
    if (prefab) engine::Resources::Instantiate(prefab);
    EXPECT_TRUE(log.Contains(c.mustLog)) << c.text << "\nlog: " << log.Text();
    if (prefab) {
      EXPECT_TRUE(log.Contains("Bad/Case")) << log.Text();
    }
  }
}

int CountTree(const engine::GameObject* obj) {
  int n = 1;
  for (int i = 0; i < obj->ChildCount(); ++i) n += CountTree(obj->Child(i));
  return n;
}

// A prefab that names itself, directly or through another, would be an endless tree: the node
// that closes the loop is made without it, and the loop is named in the log.
TEST(Resources, APrefabThatIncludesItselfIsCutAtTheLoop) {
  engine::World world;
  struct Case {
    const char* path;
    const char* text;
    int objects;  // in the instance
  };
  const Case cases[] = {
      {"Loop/Once", R"({"name":"Once","children":[{"prefab":"Loop/Once"}]})", 2},
      {"Loop/Twice", R"({"name":"Twice","children":[{"prefab":"Loop/Twice"},{"prefab":"Loop/Twice"}]})", 3},
      {"Loop/Self", R"({"name":"Self","prefab":"Loop/Self"})", 1},
  };
  // And through a second prefab: A -> B -> A.
  engine::Resources::FromText("Loop/B", R"({"name":"B","children":[{"prefab":"Loop/A"}]})");
  for (const Case& c : cases) {
    engine::LogCapture log;
    engine::GameObject* obj = engine::Resources::Instantiate(engine::Resources::FromText(c.path, c.text));
    ASSERT_NE(obj, nullptr) << c.path;
    EXPECT_EQ(CountTree(obj), c.objects) << c.path;
    EXPECT_TRUE(log.Contains(std::string("'") + c.path + "' includes itself")) << c.path << "\nlog: " << log.Text();
  }
  engine::LogCapture log;
  engine::GameObject* a =
      engine::Resources::Instantiate(engine::Resources::FromText("Loop/A", R"({"name":"A","children":[{"prefab":"Loop/B"}]})"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(CountTree(a), 3);  // A, B, and the A inside B without its own contents
  EXPECT_TRUE(log.Contains("'Loop/A' includes itself")) << log.Text();
  // The same prefab twice side by side is no loop.
  engine::Resources::FromText("Loop/Leaf", R"({"name":"Leaf"})");
  engine::LogCapture quiet;
  engine::GameObject* pair = engine::Resources::Instantiate(
      engine::Resources::FromText("Loop/Pair", R"({"name":"Pair","children":[{"prefab":"Loop/Leaf"},{"prefab":"Loop/Leaf"}]})"));
  EXPECT_EQ(CountTree(pair), 3);
  EXPECT_FALSE(quiet.Contains("includes itself")) << quiet.Text();
}

// Without any loop, prefabs that each hold the next one twice double with every level: the
// instance stops at the object limit, with one error, instead of growing 2^levels.
TEST(Resources, OneInstanceHoldsAtMostTheObjectLimit) {
  engine::World world;
  constexpr int kLevels = 15;  // 2^15 - 1 objects without a limit
  for (int k = 0; k < kLevels; ++k) {
    const std::string next = "Grow/" + std::to_string(k + 1);
    const std::string text = k + 1 < kLevels ? R"({"name":"G","children":[{"prefab":")" + next + R"("},{"prefab":")" + next + R"("}]})"
                                             : std::string(R"({"name":"G"})");
    engine::Resources::FromText("Grow/" + std::to_string(k), text);
  }
  static_assert((1 << kLevels) - 1 > engine::Resources::kMaxObjectsPerInstance);
  engine::LogCapture log;
  engine::GameObject* obj = engine::Resources::Instantiate(engine::Resources::Load("Grow/0"));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(CountTree(obj), engine::Resources::kMaxObjectsPerInstance);
  EXPECT_TRUE(log.Contains("Grow/0: more than " + std::to_string(engine::Resources::kMaxObjectsPerInstance) + " objects"))
      << log.Text().substr(0, 2000);
  // Reported once, not once for every object left out.
  EXPECT_EQ(log.Text().find("more than"), log.Text().rfind("more than")) << log.Text().substr(0, 2000);
}

// A prefab path is a name inside the prefab folder: ".." steps, absolute paths and backslashes
// are refused (nested ones too), and nothing outside the folder is read.
TEST(Resources, PathsOutsideThePrefabFolderAreRefused) {
  engine::World world;
  const char* refused[] = {"../settings", "UI/../../settings", "..", "/etc/hostname", "\\server\\share", "UI\\..\\x", ""};
  for (const char* path : refused) {
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::Load(path), nullptr) << path;
    EXPECT_TRUE(log.Contains("refused")) << path << "\nlog: " << log.Text();
  }
  engine::LogCapture log;
  engine::GameObject* obj =
      engine::Resources::Instantiate(engine::Resources::FromText("Paths/Nested", R"({"name":"N","children":[{"prefab":"../settings"}]})"));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(CountTree(obj), 2);
  EXPECT_TRUE(log.Contains("refused")) << log.Text();
  // Names inside the folder still load.
  EXPECT_NE(engine::Resources::Load("UI/Canvas_ConfirmWindow_Simple"), nullptr);
}

}  // namespace
