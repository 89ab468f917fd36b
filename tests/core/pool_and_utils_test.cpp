// One-instance rule, the object pool and the small utilities.
#include <gtest/gtest.h>

#include "core/multi_key_dictionary.h"
#include "core/pool.h"
#include "core/qor_util.h"
#include "core/singleton.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace {

// Counts how often the setup after the guard runs. The base Awake has to go first, because IsFirst
// is read straight after it, and a second instance returns before touching creationWork.
struct Manager : QOR::MonoSingletone<Manager> {
  int creationWork = 0;
  void Awake() override {
    MonoSingletone::Awake();
    if (!IsFirst) return;
    ++creationWork;
  }
};

TEST(MonoSingletone, SecondInstanceDestroysItselfAndLeavesTheFirst) {
  engine::World world;
  auto* first = engine::GameObject::Create("a")->AddComponent<Manager>();
  auto* dupObj = engine::GameObject::Create("b");
  auto* dup = dupObj->AddComponent<Manager>();
  EXPECT_EQ(Manager::inst(), first);
  EXPECT_EQ(dup->creationWork, 0);
  // A duplicate is already disabled when AddComponent returns, but its object is only checked for
  // removal after the next Step.
  EXPECT_FALSE(dup->enabled());
  world.Step(0.1f);
  EXPECT_EQ(world.FindRoot("b"), nullptr);
  EXPECT_EQ(Manager::inst(), first);
}

TEST(MonoSingletone, InstanceClearsWhenDestroyed) {
  {
    // The inner scope ends the world, and the manager with it, before inst() is read again.
    engine::World world;
    engine::GameObject::Create("a")->AddComponent<Manager>();
    EXPECT_NE(Manager::inst(), nullptr);
  }
  EXPECT_EQ(Manager::inst(), nullptr);
}

struct Item : engine::Component {};
// Pools copy their template, and only registered component types can be copied.
const bool kItemRegistered = (engine::ComponentRegistry::Register<Item>("TestPoolItem"), true);

TEST(PoolSystem, HandsOutOldestAndHoldsBackWhatCameBackThisFrame) {
  engine::World world;
  auto* parent = engine::GameObject::Create("pool");
  auto* tmpl = engine::GameObject::Create("tmpl");
  tmpl->AddComponent<Item>();
  QOR::PoolSystem<Item> pool(tmpl, parent, 3, false);
  EXPECT_EQ(pool.Count(), 3);
  // The pool's marker component sits on the copies, not on the template, which is merely switched
  // off.
  EXPECT_EQ(tmpl->GetComponent<QOR::MonoPoolItem>(), nullptr);
  EXPECT_FALSE(tmpl->activeSelf());
  // Moves on a frame, so that the same-frame hold tested below has no part in these three takes.
  world.Step(0.1f);
  Item* a = pool.Deque();
  Item* b = pool.Deque();
  Item* c = pool.Deque();
  ASSERT_TRUE(a && b && c);
  // With all three copies out, Deque returns null instead of growing the pool.
  EXPECT_EQ(pool.Deque(), nullptr);
  a->GetComponent<QOR::MonoPoolItem>()->BackToPool();
  a->GetComponent<QOR::MonoPoolItem>()->BackToPool();  // already waiting: no duplicate
  // Count includes an item that is still held back, so it reads 1 while Deque yields nothing until
  // the next Step.
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Deque(), nullptr);  // came back in this frame
  world.Step(0.1f);
  EXPECT_EQ(pool.Deque(), a);
}

TEST(PoolSystem, SwitchingOffReturnsWhenAutoComebackIsSet) {
  engine::World world;
  auto* parent = engine::GameObject::Create("pool");
  auto* tmpl = engine::GameObject::Create("tmpl");
  tmpl->AddComponent<Item>();
  QOR::PoolSystem<Item> pool(tmpl, parent, 2, true);
  world.Step(0.1f);
  Item* a = pool.Deque();
  a->gameObject()->SetActive(true);
  EXPECT_EQ(pool.Count(), 1);
  // No BackToPool call here: with the last constructor argument true, deactivating the object is
  // enough to raise the count from 1 to 2.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(pool.Count(), 2);
}

TEST(MultiKeyDictionary, ContainsKeyNeverAddsIndexingDoes) {
  MultiKeyDictionary<int, std::string, int> d;
  EXPECT_FALSE(d.ContainsKey(1, "x"));
  EXPECT_TRUE(d.empty());
  d[1]["x"] = 5;
  EXPECT_TRUE(d.ContainsKey(1, "x"));
  (void)d[2];
  // Reading d[2] adds an outer key with an empty inner map, and size() counts outer keys: 1 and 2.
  EXPECT_EQ(d.size(), 2u);
}

TEST(QorUtil, RainbowCycleAndCameraSize) {
  using QOR::QorUtil;
  EXPECT_EQ(QorUtil::_GetRainBowColor(10), QorUtil::Reinbow_Red);
  EXPECT_EQ(QorUtil::_GetRainBowColor(0), QorUtil::Reinbow_Red);
  EXPECT_EQ(QorUtil::_GetRainBowColor(7), QorUtil::Rainbow_White);
  EXPECT_EQ(QorUtil::_GetRainBowColor(8), engine::Color(0.7f, 0.2f, 0.0f, 1));
  // A C++ remainder keeps the sign of the dividend, so -1 stays -1 and does not wrap to the end of
  // the cycle.
  EXPECT_EQ(QorUtil::_GetRainBowColor(-1), QorUtil::Reinbow_Orange);
  EXPECT_EQ(QorUtil::_GetRainBowColor(-10), QorUtil::Reinbow_Red);  // remainder 0
  EXPECT_FLOAT_EQ(QorUtil::Get_CamOrthographicSize(1080, 1920, 9, 16, 8.2f), 8.2f);
  // The screen is taller than 9:16, so the size grows by 2400 / 1920 = 1.25, from 8.2 to 10.25.
  // The visible half width stays the same: 10.25 * 1080 / 2400 = 8.2 * 9 / 16 = 4.6125.
  EXPECT_FLOAT_EQ(QorUtil::Get_CamOrthographicSize(1080, 2400, 9, 16, 8.2f), 8.2f * 2400 / 1920);
}

TEST(TransfromEx, FindsGrandchildUnderFirstChildBeforeSecondChild) {
  engine::World world;
  auto* root = engine::GameObject::Create("root");
  auto* first = engine::GameObject::Create("first", root);
  auto* grand = engine::GameObject::Create("hit", first);
  engine::GameObject::Create("hit", root);
  auto found = QOR::TransfromEx::RecursiveFindChildOrDefault(
      root, [](engine::GameObject* g) { return g->name == "hit"; });
  // Both objects are named "hit". The search goes down through the first child before it looks at
  // the second, so the deeper one wins.
  EXPECT_EQ(found, grand);
  EXPECT_EQ(QOR::TransfromEx::RecursiveFindChildOrDefault(root, [](engine::GameObject* g) { return g == g->parent(); }),
            nullptr);
}

}  // namespace
