// Lifecycle order of components: what runs when an object is made, switched, destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace {

// Checks the order in which a component's callbacks run by having a probe append a tagged line to
// one shared list, which the tests then compare as a single string. A table drives one object
// through steps such as switching, stepping and destroying. Further tests cover parents switching
// children, sibling order and search, and weak references. Each test constructs its World before
// creating objects, and the tests that compare calls clear the shared list first, since it
// outlives every test.
std::vector<std::string> g_calls;

struct Probe : engine::Component {
  std::string tag = "p";
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  // Logs before its first wait, so one line appears as soon as the routine is started, ahead of
  // Start; each later line comes from a frame resuming it.
  engine::Routine EveryFrame() {
    for (;;) {
      g_calls.push_back(tag + ".routine");
      co_await engine::WaitForNextFrame();
    }
  }
};

// Joins the calls with single spaces and empties the list, so a second call returns only what was
// logged in between.
std::string Calls() {
  std::string s;
  for (const auto& c : g_calls) s += (s.empty() ? "" : " ") + c;
  g_calls.clear();
  return s;
}

struct LifecycleCase {
  const char* name;
  // When false, the probe is added to an object that is off, so Awake waits until an "on" step.
  bool createActive;
  // "step", "on", "off", "destroy", "destroy0.5"; "routine" starts a routine on the probe
  // that logs each resume, "system" adds a frame system that logs each call
  std::vector<const char*> steps;
  const char* expected;
};

TEST(Lifecycle, OrderTable) {
  const LifecycleCase cases[] = {
      {"active", true, {"step", "step"}, "p.Awake p.OnEnable p.Start p.Update p.LateUpdate p.Update p.LateUpdate"},
      {"inactive waits", false, {"step"}, ""},
      {"inactive then on", false, {"on", "step"}, "p.Awake p.OnEnable p.Start p.Update p.LateUpdate"},
      {"off stops updates", true, {"step", "off", "step"},
       "p.Awake p.OnEnable p.Start p.Update p.LateUpdate p.OnDisable"},
      {"off on", true, {"off", "on"}, "p.Awake p.OnEnable p.OnDisable p.OnEnable"},
      {"destroy at frame end", true, {"destroy", "step"},
       "p.Awake p.OnEnable p.Start p.Update p.LateUpdate p.OnDisable p.OnDestroy"},
      {"destroy inactive never awoken", false, {"destroy", "step"}, ""},
      {"delayed destroy", true, {"destroy0.5", "step", "step", "step"},
       "p.Awake p.OnEnable p.Start p.Update p.LateUpdate p.Update p.LateUpdate p.OnDisable p.OnDestroy"},
      // A frame: Start, Update, the routines, the frame systems (tweens), then LateUpdate.
      {"frame order", true, {"routine", "system", "step", "step"},
       "p.Awake p.OnEnable p.routine p.Start p.Update p.routine system p.LateUpdate p.Update p.routine system "
       "p.LateUpdate"},
  };
  for (const auto& c : cases) {
    engine::World world;
    // The previous case's world went out of scope after its calls were read, so anything logged in
    // between is dropped here.
    g_calls.clear();
    auto* obj = engine::GameObject::Create("o", nullptr, c.createActive);
    auto* probe = obj->AddComponent<Probe>();
    // The copy into a std::string makes the comparisons below compare text, not pointers.
    for (const std::string step : c.steps) {
      if (step == "routine") probe->StartCoroutine(probe->EveryFrame());
      if (step == "system") world.AddFrameSystem([] { g_calls.push_back("system"); });
      // Two steps of 0.25 add up to exactly 0.5, so the delayed destroy case expects two updates
      // and nothing more from its third step.
      if (step == "step") world.Step(0.25f);
      if (step == "on") obj->SetActive(true);
      if (step == "off") obj->SetActive(false);
      if (step == "destroy") engine::GameObject::Destroy(obj);
      if (step == "destroy0.5") engine::GameObject::Destroy(obj, 0.5f);
    }
    EXPECT_EQ(Calls(), c.expected) << c.name;
  }
}

TEST(Lifecycle, ParentSwitchReachesChildrenAndHierarchyFlag) {
  engine::World world;
  g_calls.clear();
  auto* root = engine::GameObject::Create("root", nullptr, false);
  auto* child = engine::GameObject::Create("child", root);
  // The tag can be set after adding because the inactive root holds Awake back; under an active
  // root Awake would already have logged "p".
  child->AddComponent<Probe>()->tag = "c";
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  root->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  root->SetActive(false);
  EXPECT_EQ(Calls(), "c.Awake c.OnEnable c.OnDisable");
}

// A window root switches each window off, on and off again during its own creation so that
// every window runs its creation work and starts hidden.
struct OffOnOff : engine::Component {
  void Awake() override {
    for (int i = 0; i < gameObject()->ChildCount(); ++i) {
      auto* w = gameObject()->Child(i);
      // Brings B, created on, to the same state as A, created off, so both log the same three
      // calls.
      w->SetActive(false);
      w->SetActive(true);
      w->SetActive(false);
    }
  }
};

TEST(Lifecycle, OffOnOffRegistersInactiveChildren) {
  engine::World world;
  g_calls.clear();
  // Starting inactive lets both children and their probes be in place before the root's Awake
  // loops over them.
  auto* root = engine::GameObject::Create("Canvas_Root", nullptr, false);
  auto* a = engine::GameObject::Create("A", root, false);
  auto* b = engine::GameObject::Create("B", root, true);
  a->AddComponent<Probe>()->tag = "a";
  b->AddComponent<Probe>()->tag = "b";
  root->AddComponent<OffOnOff>();
  root->SetActive(true);
  EXPECT_EQ(Calls(), "a.Awake a.OnEnable a.OnDisable b.Awake b.OnEnable b.OnDisable");
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  // Both windows ended switched off, so a frame brings no Start or Update.
  world.Step(0.1f);
  EXPECT_EQ(Calls(), "");
}

TEST(Lifecycle, SiblingsAndFind) {
  engine::World world;
  auto* root = engine::GameObject::Create("root");
  auto* first = engine::GameObject::Create("first", root);
  auto* second = engine::GameObject::Create("second", root);
  auto* deep = engine::GameObject::Create("target", first);
  engine::GameObject::Create("target", second);
  // Depth first in child order: the grandchild under the first child wins.
  EXPECT_EQ(root->FindChild("target"), deep);
  // The order changes from first, second to second, first, which gives first the index 1.
  first->SetAsLastSibling();
  EXPECT_EQ(root->Child(0), second);
  EXPECT_EQ(first->GetSiblingIndex(), 1);
  EXPECT_NE(first->GetInstanceID(), second->GetInstanceID());
  EXPECT_EQ(deep->Path(), "root/first/target");
}

TEST(Lifecycle, WeakReferenceEmptiesAfterDestroy) {
  engine::World world;
  auto* obj = engine::GameObject::Create("o");
  engine::Weak<engine::GameObject> ref = obj;
  engine::GameObject::Destroy(obj);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Step(0.1f);
  EXPECT_FALSE(ref);
}

}  // namespace
