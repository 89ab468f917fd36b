// Tweens and animation states: clocks, loops, kill and complete, death with the target,
// counters, and named keyframe states from prefabs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Holds a world with the UI installed. Objects are created without naming a world, so a scene has
// to exist before a test makes any.
struct TweenScene {
  World world;
  TweenScene() { InstallUi(world); }
  void Run(float seconds, float dt = 0.1f) {
    // Adding a half before the cast rounds to the nearest step count; a quotient such as 5.9999
    // would otherwise lose a step. Run(0.6f) makes 6 steps.
    const int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i) world.Step(dt);
  }
};

}  // namespace

TEST(TweenEase, EndsAreFixedAndBackOvershoots) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack,
                 Ease::InOutBack, Ease::OutBounce}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5f) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5f) << static_cast<int>(e);
  }
  // OutBack passes the end value before it settles, so callers can get results above 1. The two
  // lines below tell the Out form, ahead of linear at half time, from the In form, which lags.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);
  EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
  // Left unset on purpose of the check: a successful EaseFromName has to write it.
  Ease e;
  EXPECT_TRUE(EaseFromName("InOutQuad", e));
  EXPECT_EQ(e, Ease::InOutQuad);
  EXPECT_FALSE(EaseFromName("Wobbly", e));
}

TEST(TweenTime, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeFinishes) {
  TweenScene s;
  GameObject* obj = GameObject::Create("Panel");
  auto* group = obj->AddComponent<CanvasGroup>();
  float real = 0;
  bool gameDone = false, realDone = false;
  // The fade runs on the default clock, which follows timeScale; the value tween below is switched
  // to real time.
  Tween::Fade(group, 0, 1).SetEase(Ease::Linear).OnComplete([&] { gameDone = true; });
  Tween::Value(obj, 0, 10, 1, [&](float v) { real = v; })
      .SetUpdate(TimeKind::Real)
      .SetEase(Ease::Linear)
      .OnComplete([&] { realDone = true; });
  s.world.timeScale = 0;
  s.Run(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // Five steps of 0.1 s are half of the 1 s tween from 0 to 10, hence 5.
  EXPECT_NEAR(real, 5, 1e-3f);
  // Six more steps bring the real clock to 1.1 s, so the end does not hang on how the steps add
  // up.
  s.Run(0.6f);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(gameDone);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  s.world.timeScale = 1;
  s.Run(0.5f);
  // The fade has seen only this half second of game time: it starts from 1 and stands at 0.5, with
  // nothing caught up from the pause.
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
  s.Run(0.5f);
  EXPECT_TRUE(gameDone);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(TweenLoops, YoyoAndRestart) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> want;  // the value after each 0.25 s, from 0.25 s on
  };
  // A cycle lasts 0.5 s, so each entry is half a cycle. Two yoyo loops go up and back and rest at
  // 0, two restart loops rest at 1, and a count of -1 never ends.
  const Case cases[] = {
      {LoopType::Yoyo, 2, {0.5f, 1, 0.5f, 0, 0, 0}},
      {LoopType::Restart, 2, {0.5f, 0, 0.5f, 1, 1, 1}},  // 0.5 s: the second cycle's start
      {LoopType::Yoyo, -1, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    TweenScene s;
    GameObject* obj = GameObject::Create("Logo");
    auto* group = obj->AddComponent<CanvasGroup>();
    // Fade is given only an end value and starts from the current alpha, so this must be set
    // before the tween runs.
    group->alpha = 0;
    int completed = 0;
    Tween t = Tween::Fade(group, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    for (size_t i = 0; i < c.want.size(); ++i) {
      // A single step of 0.25 s, which a float holds exactly, lands right on the cycle boundaries
      // where yoyo and restart differ.
      s.Run(0.25f, 0.25f);
      EXPECT_NEAR(group->alpha, c.want[i], 1e-4f) << "loops " << c.loops << " step " << i;
    }
    EXPECT_EQ(t.IsActive(), c.loops < 0);
    EXPECT_EQ(completed, c.loops < 0 ? 0 : 1);
  }
}

TEST(TweenKill, StopCompleteAndDeathWithTheTarget) {
  TweenScene s;
  GameObject* panel = GameObject::Create("Panel_Single");
  auto* rt = panel->AddComponent<RectTransform>();
  int done = 0;
  Tween move = Tween::MoveAnchoredX(rt, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  s.Run(0.5f);
  move.Kill();  // stops where it is, no callback
  s.Run(1);
  // Half of the way to 100 was covered before the kill, and the further second did not move it.
  EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(move.IsActive());

  Tween::MoveAnchoredX(rt, 0, 1).OnComplete([&] { ++done; });
  Tween::Scale(panel, 2, 1).SetDelay(5);   // not started yet: completes to its end value too
  // One tween was made on the RectTransform and the other on the object itself; both count as the
  // panel's. Only the move has a callback, so done rises by one.
  EXPECT_EQ(Tween::CompleteAll(panel), 2);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(panel->transform.localScale.x, 2);
  EXPECT_EQ(done, 1);

  // Destroying the target kills its tweens without their callbacks.
  GameObject* label = GameObject::Create("Text_Count");
  Tween counter = Tween::Counter(label, 0, 10, 1, [](int) {}).OnComplete([&] { ++done; });
  Tween::Delay(label, 0.5f, [&] { ++done; });
  // Short enough that neither the 1 s counter nor the 0.5 s delay has fired when the label is
  // destroyed.
  s.Run(0.1f);
  GameObject::Destroy(label);
  s.Run(1);
  EXPECT_FALSE(counter.IsActive());
  EXPECT_EQ(done, 1);
  // The delay has no handle here, so this count is what shows that it left with its target too.
  EXPECT_EQ(Tween::ActiveCount(), 0);
  counter.Complete();  // a dead handle ignores calls
  EXPECT_EQ(done, 1);
}

TEST(TweenCounter, CountsDownAfterItsDelayToTheEndValue) {
  TweenScene s;
  GameObject* obj = GameObject::Create("Canvas_Ready");
  std::vector<int> seen;
  bool done = false;
  // Delay and count take 1 s + 5 s = 6 s, and the two runs below cover 6.9 s.
  Tween::Counter(obj, 5, 0, 5, [&](int v) { seen.push_back(v); }).SetDelay(1).OnComplete([&] { done = true; });
  s.Run(0.9f);
  EXPECT_TRUE(seen.empty());  // still in its delay
  s.Run(6);
  EXPECT_TRUE(done);
  // Dozens of steps yield six calls, so the callback fires only when the whole number changes. The
  // start value 5 is reported as well, once the delay is over.
  EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST(TweenAnimator, StatesFromPrefabReachTheirLastKey) {
  TweenScene s;
  // Made before the prefab is loaded, so that messages from loading are caught too.
  LogCapture log;
  const auto* prefab = Resources::FromText("Test/Canvas_Popup", R"({
    "name": "Canvas_Popup",
    "components": [ {"type": "RectTransform", "anchoredPosition": [10, 20]},
                    {"type": "UiAnimator", "updateMode": "Real", "states": {
                       "Grow": {"duration": 1, "alpha": [[0, 0], [1, 1]], "scale": [[0, 0.5], [0.5, 2], [1, 1.5]],
                                "position": [[0, 0, 0], [1, 30, -40]]},
                       "Open": "UITransparentOpen"
                    }} ]
  })");
  GameObject* obj = Resources::Instantiate(prefab);
  ASSERT_NE(obj, nullptr);
  auto* anim = obj->GetComponent<UiAnimator>();
  ASSERT_NE(anim, nullptr);
  auto* rt = obj->GetComponent<RectTransform>();

  anim->Play("Grow", 0.25f);  // the pose shows at once
  // The prefab lists no CanvasGroup, yet the object has one once the state plays.
  EXPECT_NEAR(obj->GetComponent<CanvasGroup>()->alpha, 0.25f, 1e-4f);
  // Time 0.25 lies halfway between the keys at 0 (0.5) and 0.5 (2), so the scale is 0.5 + 0.5 *
  // 1.5 = 1.25.
  EXPECT_NEAR(obj->transform.localScale.x, 1.25f, 1e-4f);
  s.world.timeScale = 0;  // real-time animator: runs regardless
  s.Run(1);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(anim->CurrentState(), "Grow");
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1);
  EXPECT_FLOAT_EQ(obj->GetComponent<CanvasGroup>()->alpha, 1);
  EXPECT_FLOAT_EQ(obj->transform.localScale.x, 1.5f);
  // Position keys are offsets from the rest position: 10 + 30 = 40, and 20 - 40 = -20 below.
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 40);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -20);

  // A built-in state through its alias, and one by its own name.
  rt->anchoredPosition = {10, 20};  // states without a position track leave it alone
  // "Open" is the prefab's alias for UITransparentOpen; the other names are not in the prefab. The
  // time scale is still 0 here, so these states advance on real time alone.
  for (const char* name : {"Open", "UITransparentClose", "Success", "Fail", "Canvas_Coin_ComeIn"}) {
    anim->Play(name);
    EXPECT_TRUE(anim->IsPlaying()) << name;
    // One second must be enough for each state in the list to finish, or the check below fails.
    s.Run(1);
    EXPECT_FALSE(anim->IsPlaying()) << name;
    // Every built-in state ends at the rest position; all but the closing one fully shown.
    EXPECT_NEAR(rt->anchoredPosition.x, 10, 1e-3f) << name;
    EXPECT_NEAR(rt->anchoredPosition.y, 20, 1e-3f) << name;
    EXPECT_NEAR(obj->GetComponent<CanvasGroup>()->alpha, std::string(name) == "UITransparentClose" ? 0 : 1, 1e-4f) << name;
  }
  // An unknown name is reported in the log and does not stop the test.
  anim->Play("Nope");
  EXPECT_TRUE(log.Contains("no state 'Nope'"));
}

TEST(TweenAnimator, BadStatesAreReportedAndCrossFadeBlends) {
  TweenScene s;
  LogCapture log;
  const auto* prefab = Resources::FromText("Test/BadStates", R"({
    "name": "Bad",
    "components": [ {"type": "UiAnimator", "states": {"X": {"alpha": [[1, 0], [0, 1]]}}} ]
  })");
  GameObject* obj = Resources::Instantiate(prefab);
  ASSERT_NE(obj, nullptr);
  // The key times run from 1 to 0. The state is reported, but the object and its animator are
  // still made.
  EXPECT_TRUE(log.Contains("ascend"));
  auto* anim = obj->GetComponent<UiAnimator>();
  ASSERT_NE(anim, nullptr);
  // Added by hand, so that the blend can start from a known alpha of 0.
  auto* group = obj->AddComponent<CanvasGroup>();
  group->alpha = 0;
  anim->CrossFade("UITransparentClose", 1);  // from alpha 0 towards the close state's pose
  EXPECT_FLOAT_EQ(group->alpha, 0);
  s.Run(0.1f);
  // The close state begins visible, so blending towards it lifts alpha above 0 for a while, though
  // both the start and the end are 0. A plain jump to the end pose would not show this.
  EXPECT_GT(group->alpha, 0);
  s.Run(1);
  EXPECT_NEAR(group->alpha, 0, 1e-4f);  // the close state ends transparent
}
