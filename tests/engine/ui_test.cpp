// The UI toolkit: rich text, layout under a scaled window, the event system's routing and
// the controls' behaviour, driven through the world's input as a backend would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "engine/world.h"

using namespace engine;

namespace {

// A 540 x 960 window (half the reference size) with the UI installed, an event system and
// one canvas.
struct UiScene {
  World world;
  GameObject* root;    // canvases are its children, so their sibling order can change
  GameObject* canvas;
  // The reference size is 1080 x 1920, so the default window gives half a pixel per unit. The
  // window size is set before the UI is installed and the first canvas made.
  UiScene(int w = 540, int h = 960) {
    world.screenWidth = w;
    world.screenHeight = h;
    InstallUi(world);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    root = GameObject::Create("UI");
    canvas = MakeCanvas("Canvas", 0);
  }
  GameObject* MakeCanvas(const std::string& name, int order) {
    GameObject* c = GameObject::Create(name, root);
    c->AddComponent<RectTransform>();
    c->AddComponent<Canvas>()->sortingOrder = order;
    return c;
  }
  void Step() { world.Step(1 / 60.0f); }
  // Hands over one event without stepping the world, so a caller can put several into the same
  // frame.
  void Feed(InputEvent::Type type, Vec2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    world.input().Feed(e);
  }
  // Press and release fall into separate frames, so a control can be seen pressed in between.
  void Click(Vec2 at) {
    Feed(InputEvent::Type::PointerDown, at);
    Step();
    Feed(InputEvent::Type::PointerUp, at);
    Step();
  }
  // Press at `from`, move to `to` in `steps` frames, hold a frame, release.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    Feed(InputEvent::Type::PointerDown, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the division from being a whole-number one, which would give 0 until the
      // last step. At i == steps the pointer is exactly at `to`.
      Feed(InputEvent::Type::PointerMove, from + (to - from) * (static_cast<float>(i) / steps));
      Step();
    }
    Feed(InputEvent::Type::PointerUp, to);
    Step();
  }
};

// A child with a rectangle of `size` centred at `pos` (reference units from the parent's centre).
RectTransform* Box(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* obj = GameObject::Create(name, parent);
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchoredPosition = pos;
  // This is the plain size only while both anchors coincide. With the anchors apart it is added to
  // the span between them, so a negative value leaves margins.
  rt->sizeDelta = size;
  return rt;
}

// The image is what the pointer hits; a button whose image takes no hits is passed over. The
// listener keeps the pointer to the count, which must outlive the button.
Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
  RectTransform* rt = Box(parent, name, pos, size);
  rt->gameObject()->AddComponent<Image>();
  Button* b = rt->gameObject()->AddComponent<Button>();
  b->onClick.AddListener([clicks] { ++*clicks; });
  return b;
}

// Compares within a hundredth of a pixel. A failure is reported at these lines, so callers that
// loop over cases name the case with SCOPED_TRACE.
void ExpectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 0.01f);
  EXPECT_NEAR(r.y, want.y, 0.01f);
  EXPECT_NEAR(r.w, want.w, 0.01f);
  EXPECT_NEAR(r.h, want.h, 0.01f);
}

// The middle of the default window only; a scene built with another size needs its own point.
const Vec2 kCentre{270, 480};  // window pixels

}  // namespace

TEST(UiRichText, ColourTagsClosedUnclosedNestedAndMalformed) {
  const Color base{1, 1, 1, 1};
  const Color red = Color::Rgb255(255, 0, 0), green = Color::Rgb255(0, 255, 0);
  struct Case {
    std::string text;
    std::vector<TextSpan> want;
  };
  // The span lists must match exactly, so text that stays as written has to join the plain text
  // beside it: the unclosed outer tag and its "a" form one span. The two extra digits of the
  // eight-digit form are alpha, hex 80 being 128.
  const Case cases[] = {
      {"plain", {{"plain", base}}},
      {"a <color=#FF0000>red</color> b", {{"a ", base}, {"red", red}, {" b", base}}},
      {"<color=#FF000080>half</color>", {{"half", Color::Rgb255(255, 0, 0, 128)}}},
      {"<color=#FF0000>r<color=#00FF00>g</color>r</color>", {{"r", red}, {"g", green}, {"r", red}}},
      // Not closed: shown as written.
      {"<color=#FF0000>open", {{"<color=#FF0000>open", base}}},
      // The outer tag is not closed, the inner one is.
      {"<color=#FF0000>a<color=#00FF00>b</color>c", {{"<color=#FF0000>a", base}, {"b", green}, {"c", base}}},
      // Malformed colours and stray closing tags stay as written.
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base}}},
      {"<color=#F00>x</color>", {{"<color=#F00>x</color>", base}}},
      {"<color=red>x</color>", {{"<color=red>x</color>", base}}},
      {"x</color>", {{"x</color>", base}}},
      {"<color=#FF0000", {{"<color=#FF0000", base}}},
      // Korean text inside a tag, as the lobby writes its current word.
      {"<color=#00FF00>apple\r\n사과</color>", {{"apple\r\n사과", green}}},
  };
  for (const Case& c : cases) {
    const std::vector<TextSpan> got = ParseColorTags(c.text, base);
    // Stops the test on a wrong count, as the loop below indexes both lists by the same number.
    ASSERT_EQ(got.size(), c.want.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.want[i].text) << c.text;
      EXPECT_EQ(got[i].color, c.want[i].color) << c.text << " span " << i;
    }
  }
}

TEST(UiLayout, CornersWithAnchorsUnderAHalfSizeWindow) {
  UiScene ui;  // 540 x 960: half a pixel per reference unit
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect want;  // window pixels
  };
  // Offsets point up while window pixels count down. For "moved up", {100, 200} units are 50 and
  // 100 pixels, so the centre goes from (270, 480) to (320, 380) and the 100 x 50 box starts at
  // (270, 355). For the top-right corner, the right edge is 540 - 10 = 530, less a width of 50
  // gives 480.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {"moved up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 200}, {200, 100}, {270, 355, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 60}, {480, 20, 50, 30}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, {0, 885, 540, 75}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = Box(ui.canvas, c.what, c.pos, c.size);
    // The anchors change after the box was made, so ScreenRect has to work from the current
    // values.
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    SCOPED_TRACE(c.what);
    ExpectRect(rt->ScreenRect(), c.want);
  }
  // Scale applies about the pivot and carries down to children.
  RectTransform* parent = Box(ui.canvas, "Scaled", {0, 0}, {400, 400});
  // 400 units at scale 2 and half a pixel per unit make 400 pixels, so the parent's top-left
  // corner is at (70, 280).
  parent->gameObject()->transform.localScale = {2, 2, 1};
  RectTransform* child = Box(parent->gameObject(), "TopLeft", {0, 0}, {100, 100});
  // Anchors and pivot at the top-left pin that corner to the parent's. The 100-unit child takes
  // the parent's scale and is 100 pixels wide, so it ends at x 170 and y 380.
  child->anchorMin = child->anchorMax = child->pivot = {0, 1};
  Vec2 corners[4];
  child->GetWorldCorners(corners);  // bottom-left, top-left, top-right, bottom-right
  EXPECT_NEAR(corners[0].x, 70, 0.01f);
  EXPECT_NEAR(corners[0].y, 380, 0.01f);
  EXPECT_NEAR(corners[1].y, 280, 0.01f);
  EXPECT_NEAR(corners[2].x, 170, 0.01f);
  EXPECT_NEAR(corners[3].y, 380, 0.01f);
}

TEST(UiLayout, WideWindowKeepsTheReferenceLayoutVisible) {
  UiScene ui(1920, 1080);  // landscape: the height limits the scale
  // The smaller of 1920/1080 and 1080/1920 wins, here 0.5625, so that the whole reference area
  // fits.
  EXPECT_NEAR(UiScale(), 1080 / 1920.0f, 1e-5f);
  // The canvas takes up the spare width: 1920 / 0.5625 is about 3413 units instead of 1080.
  EXPECT_NEAR(CanvasSize().x, 1920 / UiScale(), 0.01f);
  RectTransform* full = Box(ui.canvas, "Background", {0, 0}, {0, 0});
  full->Stretch();
  ExpectRect(full->ScreenRect(), {0, 0, 1920, 1080});
  RectTransform* layout = Box(ui.canvas, "Layout", {0, 0}, {1080, 1920});  // centred reference area
  // 1080 units become 607.5 pixels, and half of that, 303.75, is taken from the middle at 960.
  ExpectRect(layout->ScreenRect(), {960 - 303.75f, 0, 607.5f, 1080});
}

TEST(UiEvents, ClickReachesTheTopmostInteractableTarget) {
  struct Case {
    const char* what;
    // Runs on a scene just built, after both buttons exist and before the click, and changes the
    // one thing the case is about.
    std::function<void(UiScene&, Button* low, Button* high)> setUp;
    int lowClicks, highClicks;
  };
  // Both buttons cover the clicked point. The rows tell two things apart: a control that is not
  // interactable still takes the hit, so neither button counts, while one that does not block or
  // takes no hits lets the click through to the low button.
  const Case cases[] = {
      {"the later sibling is on top", [](UiScene&, Button*, Button*) {}, 0, 1},
      {"a non-interactable group takes the hit and drops it",
       [](UiScene&, Button*, Button* high) { high->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
      {"a group that does not block lets the pointer through",
       [](UiScene&, Button*, Button* high) { high->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
      {"a canvas group on the canvas switches every control off",
       [](UiScene& ui, Button*, Button*) { ui.canvas->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
      {"the button's own flag", [](UiScene&, Button*, Button* high) { high->interactable = false; }, 0, 0},
      {"an image that takes no hits",
       [](UiScene&, Button*, Button* high) { high->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
      {"an inactive button", [](UiScene&, Button*, Button* high) { high->gameObject()->SetActive(false); }, 1, 0},
      {"a canvas sorted above, though first in the scene, takes the hit",
       [](UiScene& ui, Button*, Button*) {
         // Order 5 against 0 decides before sibling order does. The blocker, larger than the whole
         // canvas, has an image but no button, so the click ends there.
         GameObject* popup = ui.MakeCanvas("Popup", 5);
         popup->SetAsFirstSibling();
         Box(popup, "Blocker", {0, 0}, {2000, 3000})->gameObject()->AddComponent<Image>();
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A scene for each case, since the set-ups leave flags and groups behind.
    UiScene ui;
    int low = 0, high = 0;
    Button* lowButton = MakeButton(ui.canvas, "Button_Low", {0, 0}, {400, 400}, &low);
    Button* highButton = MakeButton(ui.canvas, "Button_High", {0, 0}, {200, 200}, &high);
    c.setUp(ui, lowButton, highButton);
    ui.Click(kCentre);
    EXPECT_EQ(low, c.lowClicks);
    EXPECT_EQ(high, c.highClicks);
  }
}

TEST(UiEvents, ReleaseAwayFromThePressGivesNoClickAndPressTints) {
  UiScene ui;
  int clicks = 0;
  Button* b = MakeButton(ui.canvas, "Button_Play", {0, 0}, {200, 200}, &clicks);
  ui.Feed(InputEvent::Type::PointerDown, kCentre);
  ui.Step();
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(b->GetComponent<Image>()->tint, b->pressedColor);
  // The button covers 220 to 320 by 430 to 530 pixels, so this release is well outside. The tint
  // must still return to normal, though the pointer came up elsewhere.
  ui.Feed(InputEvent::Type::PointerUp, {10, 10});
  ui.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->GetComponent<Image>()->tint, b->normalColor);
  // Press and release within one frame still clicks.
  ui.Feed(InputEvent::Type::PointerDown, kCentre);
  // Both events wait for the same step, so the press must not be lost when the release follows
  // before any frame has run.
  ui.Feed(InputEvent::Type::PointerUp, kCentre);
  ui.Step();
  EXPECT_EQ(clicks, 1);
}

TEST(UiEvents, PointerOverUi) {
  UiScene ui;
  RectTransform* panel = Box(ui.canvas, "Panel", {0, 0}, {200, 200});
  Image* image = panel->gameObject()->AddComponent<Image>();
  struct Case {
    const char* what;
    Vec2 at;
    std::function<void()> setUp;
    bool over;
  };
  // The cases share one panel and build on each other, so their order matters. The last turns
  // raycastTarget on again, which leaves the group as the only reason for a miss.
  const Case cases[] = {
      {"over the image", kCentre, [] {}, true},
      {"beside it", {20, 20}, [] {}, false},
      {"over an image that takes no hits", kCentre, [image] { image->raycastTarget = false; }, false},
      {"over an image whose group does not block", kCentre,
       [image, panel] {
         image->raycastTarget = true;
         panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       false},
  };
  for (const Case& c : cases) {
    c.setUp();
    // No step follows: the answer has to reflect the pointer position as soon as the event is fed.
    ui.Feed(InputEvent::Type::PointerMove, c.at);
    EXPECT_EQ(EventSystem::current->IsPointerOverGameObject(), c.over) << c.what;
  }
}

TEST(UiSlider, SetNotifiesAndSetWithoutNotifyDoesNot) {
  UiScene ui;
  RectTransform* rt = Box(ui.canvas, "Slider_Bgm", {0, 0}, {1000, 100});
  rt->gameObject()->AddComponent<Image>();
  RectTransform* fill = Box(rt->gameObject(), "Fill", {0, 0}, {0, 0});
  Slider* s = rt->gameObject()->AddComponent<Slider>();
  s->Fill = fill->gameObject();
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  struct Case {
    const char* what;
    bool notify;
    float set, value;
    size_t heardAfter;
  };
  // Each row starts from the value the row before it left, and heardAfter is the running total.
  // Setting 3 is clamped to 1 and heard as the second event; -1 goes to 0 silently.
  const Case cases[] = {
      {"set", true, 0.25f, 0.25f, 1},
      {"same value again: no event", true, 0.25f, 0.25f, 1},
      {"without notify", false, 0.75f, 0.75f, 1},
      {"above max is clamped", true, 3, 1, 2},
      {"below min without notify", false, -1, 0, 2},
  };
  for (const Case& c : cases) {
    if (c.notify) s->SetValue(c.set);
    else s->SetValueWithoutNotify(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.value) << c.what;
    EXPECT_EQ(heard.size(), c.heardAfter) << c.what;
    EXPECT_FLOAT_EQ(fill->anchorMax.x, c.value) << c.what;  // the fill follows either way
  }
  // The slider is 1000 units wide, 500 pixels around x 270, so its left edge is at pixel 20. With
  // the range now 0 to 10, three quarters of the way falls between two whole numbers.
  s->maxValue = 10;
  s->wholeNumbers = true;
  // Pressing at three quarters of the slider's width sets 7.5, rounded to 8.
  ui.Feed(InputEvent::Type::PointerDown, {20 + 0.75f * 500, kCentre.y});
  ui.Step();
  EXPECT_FLOAT_EQ(s->value(), 8);
  EXPECT_FLOAT_EQ(heard.back(), 8);
}

TEST(UiToggle, GroupKeepsOneOn) {
  UiScene ui;
  RectTransform* row = Box(ui.canvas, "Levels", {0, 0}, {1000, 200});
  // The toggles are never handed this group; being children of the row is enough to join it.
  row->gameObject()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    RectTransform* t = Box(row->gameObject(), "Toggle" + std::to_string(i), {-300.0f + 300 * i, 0}, {200, 200});
    t->gameObject()->AddComponent<Image>();
    toggles.push_back(t->gameObject()->AddComponent<Toggle>());
  }
  // Turned on before the listener is added, so the count below starts with the click.
  toggles[0]->SetIsOn(true);
  int offEvents = 0;
  // Adds 1 for an off event and 0 for an on event.
  toggles[0]->onValueChanged.AddListener([&](bool on) { offEvents += !on; });
  // The third toggle sits 300 units right of the centre, which is 150 pixels.
  ui.Click({270 + 150, kCentre.y});  // the third toggle
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  // The first toggle goes off by the group's doing, not by a click on it, and still tells its
  // listeners, once.
  EXPECT_EQ(offEvents, 1);
  // In a group a click can turn a toggle on but not off, so one stays chosen.
  ui.Click({270 + 150, kCentre.y});  // clicking the one that is on keeps it on
  EXPECT_TRUE(toggles[2]->isOn());
  ASSERT_EQ(row->GetComponent<ToggleGroup>()->ActiveToggles().size(), 1u);
  EXPECT_EQ(row->GetComponent<ToggleGroup>()->ActiveToggles()[0], toggles[2]);
}

TEST(UiScrollRect, DragEndsClampedElasticOrFree) {
  // Viewport 800 units tall, content 2000 tall, top-aligned: 1200 units to scroll.
  struct Case {
    const char* what;
    MovementType type;
    float dragPixels;      // downwards on screen: pulls the content down, past its top
    float duringMax, duringMin;  // content y right after the drag
    float end;             // content y a few seconds later
  };
  // Drags are in pixels and content positions in units, two units to a pixel: 200 pixels down give
  // -400 when nothing holds the content. Clamped stays at 0. Elastic lands between -50 and -399,
  // so it must move, but by less than the pointer did. At the far end, 800 pixels ask for 1600
  // units and stop at 1200.
  const Case cases[] = {
      {"clamped stops at the edge", MovementType::Clamped, 200, 0, 0, 0},
      {"elastic stretches, then springs back", MovementType::Elastic, 200, -50, -399, 0},
      {"unrestricted stays where dropped", MovementType::Unrestricted, 200, -400, -400, -400},
      {"inside the range all agree", MovementType::Elastic, -200, 400, 400, 400},
      {"clamped at the far end", MovementType::Clamped, -400, 800, 800, 800},
      {"clamped past the far end", MovementType::Clamped, -800, 1200, 1200, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiScene ui;
    RectTransform* view = Box(ui.canvas, "ScrollRect", {0, 0}, {600, 800});
    view->gameObject()->AddComponent<Image>();
    RectTransform* content = Box(view->gameObject(), "Content", {0, 0}, {0, 2000});
    // Anchored and pivoted at the top, the content has y 0 when its top meets the viewport's. A
    // larger y lifts it and shows rows further down.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    int clicks = 0;
    MakeButton(content->gameObject(), "Button_Row", {0, -200}, {600, 200}, &clicks);
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->Content = content;
    sr->horizontal = false;
    // Without inertia nothing carries on after the release, so any later movement is the elastic
    // spring alone.
    sr->inertia = false;
    sr->movementType = c.type;
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
    // The drag starts on the row's button: the scroll view takes it and the button gets no click.
    ui.Drag({270, 480}, {270, 480 + c.dragPixels});
    EXPECT_EQ(clicks, 0);
    // The two bounds enclose the position after the drag; where they are equal, the content must
    // have followed the pointer's whole travel.
    EXPECT_LE(content->anchoredPosition.y, c.duringMax + 1e-3f);
    EXPECT_GE(content->anchoredPosition.y, c.duringMin - 1e-3f);
    // 180 frames at 1/60 s are 3 s, time for the stretched content to spring back, and for the
    // other cases to show that they stay put.
    for (int i = 0; i < 180; ++i) ui.Step();
    EXPECT_NEAR(content->anchoredPosition.y, c.end, 0.5f);
  }
}

TEST(UiScrollRect, NormalizedPositionAndWheel) {
  UiScene ui;
  RectTransform* view = Box(ui.canvas, "ScrollRect", {0, 0}, {600, 800});
  view->gameObject()->AddComponent<Image>();
  RectTransform* content = Box(view->gameObject(), "Content", {0, 0}, {0, 2000});
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  auto* sr = view->gameObject()->AddComponent<ScrollRect>();
  sr->Content = content;
  // The position runs from 1 at the top to 0 at the bottom, so y is (1 - position) * 1200, the
  // 2000 units of content less the 800 in view. At 0.5 that gives 600.
  sr->SetVerticalNormalizedPosition(0);  // bottom
  EXPECT_NEAR(content->anchoredPosition.y, 1200, 1e-3f);
  sr->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.5f, 1e-4f);
  InputEvent wheel;
  wheel.type = InputEvent::Type::Wheel;
  wheel.wheel = 2;  // away from the user: towards the top
  // The wheel event is given no position of its own, so the pointer is first moved over the scroll
  // view.
  ui.Feed(InputEvent::Type::PointerMove, kCentre);
  ui.world.input().Feed(wheel);
  ui.Step();
  // Scrolling towards the top lowers y, by scrollSensitivity units for each wheel notch.
  EXPECT_NEAR(content->anchoredPosition.y, 600 - 2 * sr->scrollSensitivity, 1e-3f);
  // The content is drawn clipped to the viewport.
  content->gameObject()->AddComponent<Image>();
  DrawList list;
  ui.world.BuildDrawList(list);
  // Without this flag the test would pass if the content were not drawn at all, as the checks sit
  // inside the loop.
  bool sawContent = false;
  for (const DrawCmd& cmd : list.cmds)
    if (cmd.source == "UI/Canvas/ScrollRect/Content") {
      sawContent = true;
      EXPECT_TRUE(cmd.hasClip);
      // The clip is in window pixels, like ScreenRect.
      ExpectRect(cmd.clip, view->ScreenRect());
    }
  EXPECT_TRUE(sawContent);
}

TEST(UiInputField, TakesKoreanTextCompositionAndLimit) {
  UiScene ui;
  const auto* prefab = Resources::FromText("Test/InputField_Find", R"({
    "name": "InputField_Find",
    "components": [ {"type": "RectTransform", "sizeDelta": [800, 120]}, {"type": "Image"},
                    {"type": "InputField", "characterLimit": 4} ],
    "children": [ {"name": "Placeholder", "components": [ {"type": "RectTransform"}, {"type": "Text", "text": "검색"} ]},
                  {"name": "Text", "components": [ {"type": "RectTransform"}, {"type": "Text"} ]} ]
  })");
  GameObject* obj = Resources::Instantiate(prefab, ui.canvas);
  ASSERT_NE(obj, nullptr);
  auto* field = obj->GetComponent<InputField>();
  ASSERT_NE(field, nullptr);
  // The prefab's InputField entry does not say which child shows the text, so the field has to
  // find it itself.
  ASSERT_NE(field->TextComponent, nullptr);
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
  // Steps after each event, so every piece of text is handled in a frame of its own.
  auto feed = [&](InputEvent::Type type, const std::string& text) {
    InputEvent e;
    e.type = type;
    e.text = text;
    ui.world.input().Feed(e);
    ui.Step();
  };
  feed(InputEvent::Type::TextInput, "무시");  // not focused yet: ignored
  EXPECT_EQ(field->text(), "");
  ui.Click(kCentre);
  EXPECT_TRUE(field->isFocused());
  feed(InputEvent::Type::TextEditing, "하");  // being composed: shown, not committed
  EXPECT_EQ(field->text(), "");
  // Checks only that the shown text begins with the syllable, which leaves room for something
  // after it while the field is being edited.
  EXPECT_EQ(field->TextComponent->text.rfind("하", 0), 0u);
  // The placeholder hides as soon as composed text is shown, though the committed text is still
  // empty.
  EXPECT_FALSE(obj->FindChild("Placeholder")->activeSelf());
  feed(InputEvent::Type::TextInput, "한국");
  feed(InputEvent::Type::TextInput, "어사전");  // cut at four characters
  // Two characters plus three would be five, so the last is dropped. The limit counts characters,
  // not bytes: each of these takes three in UTF-8.
  EXPECT_EQ(field->text(), "한국어사");
  // A backspace arrives as text input and removes a whole character, not one byte.
  feed(InputEvent::Type::TextInput, "\b");
  EXPECT_EQ(field->text(), "한국어");
  // Neither the text sent before the focus nor the composed syllable raised an event, and the cut
  // text is reported as it was kept.
  EXPECT_EQ(changes, (std::vector<std::string>{"한국", "한국어사", "한국어"}));
  // The field covers 70 to 470 by 450 to 510 pixels, so this point lies outside it.
  ui.Click({10, 10});  // pressing elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"한국어"}));
  // With the edit over, the shown text equals the committed text exactly.
  EXPECT_EQ(field->TextComponent->text, "한국어");
}

TEST(UiDraw, CanvasesInOrderWithGroupAlphaSpansAndSources) {
  UiScene ui;
  GameObject* top = ui.MakeCanvas("Canvas_Top", 1);
  // Puts the upper canvas first among its siblings, so only the sorting order can make it draw
  // last.
  top->SetAsFirstSibling();
  RectTransform* back = Box(top, "Image_Back", {0, 0}, {100, 100});
  back->gameObject()->AddComponent<Image>()->color = {1, 0, 0, 1};
  RectTransform* label = Box(ui.canvas, "Text_Title", {0, 0}, {600, 100});
  // The group sits on the same object as the text, so its alpha has to apply to its own object.
  label->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Text* text = label->gameObject()->AddComponent<Text>();
  text->text = "3 <color=#B7FFA580>+ 1</color>";
  text->fontSize = 60;
  DrawList list;
  ui.world.BuildDrawList(list);
  // Only the image and the text draw something; canvases and the event system add no commands of
  // their own.
  ASSERT_EQ(list.cmds.size(), 2u);
  EXPECT_EQ(list.cmds[0].source, "UI/Canvas/Text_Title");  // sorting order 0 before 1
  EXPECT_EQ(list.cmds[1].source, "UI/Canvas_Top/Image_Back");
  const DrawCmd& t = list.cmds[0];
  EXPECT_FLOAT_EQ(t.fontSize, 30);  // half a pixel per unit
  ASSERT_EQ(t.spans.size(), 2u);
  EXPECT_FLOAT_EQ(t.spans[0].color.a, 0.5f);
  // The tag's alpha of hex 80, 128 of 255, is multiplied by the group's 0.5 and comes to about
  // 0.25. The colour itself stays as the tag gave it.
  EXPECT_NEAR(t.spans[1].color.a, 0.5f * 128 / 255, 1e-4f);
  EXPECT_EQ(t.spans[1].color.ToHexRgb(), "#B7FFA5");
}
