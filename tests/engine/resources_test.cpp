// Prefabs: trees from JSON, properties, references bound by child name, and bad input that
// is reported and skipped.
#include <gtest/gtest.h>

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

}  // namespace
