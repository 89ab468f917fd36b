/*
 * Small independent components that adjust UI at run time. Some act once in Awake, setting a
 * position by screen shape, a version label or a remembered scale. The others keep working: the
 * frame counter rewrites its label from a coroutine, the centre row places its children again
 * every LateUpdate, and the snapping scroller prepares its item tables in a coroutine before its
 * Update begins to use them.
 */
#include "ui/layout_helpers.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/world.h"

namespace {
// Height over width. A 1080 x 1920 screen gives about 1.78 and stays below it; 1080 x 2160 gives
// 2.0 and counts as tall.
constexpr float kTallRatio = 1.8f;

bool IsMobilePlatform() {
#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return true;
#else
  return false;
#endif
}

engine::RectTransform* OwnRect(const engine::Component& c) {
  auto* rt = c.GetComponent<engine::RectTransform>();
  if (!rt) engine::Log::Warningf(c.gameObject()->Path(), ": ", c.TypeName(), " needs a RectTransform");
  return rt;
}
}  // namespace

float ScreenAspectRatio() {
  // A width of 0 yields ratio 0 instead of a division by zero, so such a screen counts as not
  // tall.
  const float w = static_cast<float>(engine::Screen::width());
  return w > 0 ? static_cast<float>(engine::Screen::height()) / w : 0.0f;
}

void QorAutoBottomPos::Awake() {
  if (auto* rt = OwnRect(*this)) rt->anchoredPosition.y = ScreenAspectRatio() >= kTallRatio ? -900.0f : -720.0f;
}

void QorAutoTopPos::Describe(engine::TypeInfo<QorAutoTopPos>& t) { t.Field("_ForceUnder18", &QorAutoTopPos::_ForceUnder18); }

void QorAutoTopPos::Awake() {
  auto* rt = OwnRect(*this);
  if (!rt) return;
  // A screen that is not tall keeps the laid-out position unless _ForceUnder18 is set.
  if (ScreenAspectRatio() >= kTallRatio) rt->anchoredPosition.y = -160;
  else if (_ForceUnder18) rt->anchoredPosition.y = -60;
}

std::string QorAutoVersion::VersionText() {
  return "Glimmer Fen, Ver " + engine::Settings::String("app.version", "1.0.0");
}

void QorAutoVersion::Awake() {
  if (!Text_Version) Text_Version = GetComponent<engine::Text>();
  if (Text_Version) Text_Version->text = VersionText();
}

void ScaleCustomaize::Awake() { InitScaleValue = transform().localScale; }

void ScaleCustomaize::InitScale(engine::Vec3) { transform().localScale = InitScaleValue; }

// ---- QorFrameCounter -----------------------------------------------------------------------

void QorFrameCounter::Describe(engine::TypeInfo<QorFrameCounter>& t) {
  t.Field("bMobileAutoDisable", &QorFrameCounter::bMobileAutoDisable)
      .Field("bAutoStart", &QorFrameCounter::bAutoStart)
      .Field("interval", &QorFrameCounter::interval);
}

void QorFrameCounter::Awake() {
  // The first counter stays registered. A later one is disabled and destroys its object before it
  // looks up any label.
  if (inst_ && inst_ != this) {
    SetEnabled(false);
    engine::GameObject::Destroy(gameObject());
    return;
  }
  inst_ = this;
  auto label = [this](const char* name) -> engine::Text* {
    engine::GameObject* o = gameObject()->FindChild(name);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  };
  textFrame = label("TextFrameCount");
  textMsg = label("TextMsg");
}

void QorFrameCounter::OnDestroy() {
  // The check keeps a destroyed duplicate from clearing the registration of the counter that
  // stays.
  if (inst_ == this) inst_ = nullptr;
}

void QorFrameCounter::Start() {
  if (bMobileAutoDisable && IsMobilePlatform()) {
    gameObject()->SetActive(false);
    return;
  }
  if (bAutoStart) counter_ = StartCoroutine(Count(interval));
}

void QorFrameCounter::Update() {
  if (!engine::World::Current().input().BackKeyDown()) return;
  // The running loop is stopped first, so two loops never write the same label. The back key also
  // starts the count when bAutoStart is off.
  counter_.Stop();
  counter_ = StartCoroutine(Count(interval));
}

engine::Routine QorFrameCounter::Count(float seconds) {
  int64_t from = engine::Time::frameCount();
  for (;;) {
    co_await engine::WaitForSeconds(seconds);
    const int64_t now = engine::Time::frameCount();
    std::ostringstream out;
    // Frames passed divided by the requested interval, not by measured time: 30 frames over 0.5 s
    // show 60.
    out << static_cast<float>(now - from) / seconds;
    if (textFrame) textFrame->text = out.str();
    from = now;
  }
}

void QorFrameCounter::SetMsg(const std::string& msg) {
  if (textMsg) textMsg->text = msg;
}

void QorFrameCounter::AddMsg(const std::string& msg) {
  if (textMsg) textMsg->text += msg;
}

// ---- QorCenterRow ------------------------------------------------------------------------

void QorCenterRow::Describe(engine::TypeInfo<QorCenterRow>& t) { t.Field("spacing", &QorCenterRow::spacing); }

void QorCenterRow::LateUpdate() { Arrange(); }

// Lays the active children side by side around the row's centre; inactive ones and those without a
// RectTransform take no space. Widths 100 and 60 with spacing 20 total 180, so the left edge is
// -90 and, with pivots of 0.5, the children land at x -40 and 60.
void QorCenterRow::Arrange() {
  std::vector<engine::RectTransform*> shown;
  float total = 0;
  for (int i = 0; i < gameObject()->ChildCount(); ++i) {
    engine::GameObject* c = gameObject()->Child(i);
    auto* rt = c->activeSelf() ? c->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) continue;
    shown.push_back(rt);
    total += rt->sizeDelta.x;
  }
  // Also keeps size() - 1 below from wrapping around on an empty, unsigned count.
  if (shown.empty()) return;
  total += spacing * static_cast<float>(shown.size() - 1);
  float left = -total / 2;
  for (engine::RectTransform* rt : shown) {
    // Centre anchors: the anchored position is the offset of the pivot from the row's centre.
    rt->anchoredPosition.x = left + rt->sizeDelta.x * rt->pivot.x;
    left += rt->sizeDelta.x + spacing;
  }
}

// ---- SnapScrolling ---------------------------------------------------------------------------

void SnapScrolling::Describe(engine::TypeInfo<SnapScrolling>& t) {
  t.Field("snapSpeed", &SnapScrolling::snapSpeed).Field("expandSpeed", &SnapScrolling::expandSpeed);
}

// Eases from a to b with t clamped to 0..1, so a long frame cannot overshoot b. Update passes the
// current value as a, which makes t a per-frame share: 24 * dt at 0.02 s is 0.48 and covers about
// 47% of the remaining gap.
float SnapScrolling::SmoothStep(float a, float b, float t) {
  t = engine::Clamp01(t);
  t = t * t * (3 - 2 * t);
  return a + (b - a) * t;
}

void SnapScrolling::SetScrolling(bool value) {
  if (!isActiveAndEnabled()) return;
  isScrolling_ = value;
  if (value && sr) sr->inertia = true;
}

void SnapScrolling::Start() { StartCoroutine(Init()); }

engine::Routine SnapScrolling::Init() {
  for (engine::GameObject* p = gameObject()->parent(); p && !sr; p = p->parent()) sr = p->GetComponent<engine::ScrollRect>();
  contentRect = GetComponent<engine::RectTransform>();
  const size_t n = static_cast<size_t>(gameObject()->ChildCount());
  itemsRect.assign(n, nullptr);
  itemsInitLocalPos.assign(n, {});
  itemsScale.assign(n, {1, 1, 1});
  co_await engine::WaitForNextFrame();
  // The tables were sized before the one-frame wait, so a child count that changed meanwhile would
  // no longer match them; the scroller then stays off.
  if (!contentRect || !sr || n == 0 || static_cast<int>(n) != gameObject()->ChildCount()) {
    engine::Log::Warningf(gameObject()->Path(), ": SnapScrolling needs a content with items inside a scroll view");
    co_return;
  }
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* item = gameObject()->Child(static_cast<int>(i));
    itemsRect[i] = item->GetComponent<engine::RectTransform>();
    itemsScale[i] = item->transform.localScale;
  }
  const engine::Vec2 first = itemsRect[0] ? itemsRect[0]->anchoredPosition : engine::Vec2{};
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec2 p = itemsRect[i] ? itemsRect[i]->anchoredPosition : first;
    // The content x that brings an item to where the first one sits: an item 300 to the right of
    // the first gets -300. An item without a RectTransform gets 0.
    itemsInitLocalPos[i] = {first.x - p.x, first.y - p.y};
  }
  // Set last, since Update relies on sr, contentRect and non-empty tables without checking them
  // again.
  IsStarted = true;
}

void SnapScrolling::Update() {
  if (!IsStarted) return;
  // The scroll view reports no drag events here: follow its drag state instead.
  const bool dragging = sr->IsDragging();
  // Acts only on a change of drag state, so the end-of-range test below can clear isScrolling_
  // during a drag without the next frame setting it again.
  if (dragging != wasDragging_) SetScrolling(dragging);
  wasDragging_ = dragging;

  float x = contentRect->anchoredPosition.x;
  // Past either end of the snap range (the first item's snap x is the largest).
  const float hi = std::max(itemsInitLocalPos.front().x, itemsInitLocalPos.back().x);
  const float lo = std::min(itemsInitLocalPos.front().x, itemsInitLocalPos.back().x);
  if (x >= hi || x <= lo) {
    isScrolling_ = false;
    sr->inertia = false;
  }
  const float dt = engine::Time::deltaTime();
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < itemsRect.size(); ++i) {
    const float d = std::fabs(x - itemsInitLocalPos[i].x);
    // The strict comparison leaves the lower index as nearest when two items are equally far.
    if (d < best) {
      best = d;
      nearestIndex = static_cast<int>(i);
    }
    // Full size within 20 * expandSpeed of the snap point, then shrinking with distance down to
    // half. With expandSpeed 5 that radius is 100: a distance of 160 gives 0.625, and 200 or more
    // gives 0.5.
    const float s = d == 0 ? 1.0f : std::clamp(20 * expandSpeed / d, 0.5f, 1.0f);
    itemsScale[i].x = SmoothStep(itemsScale[i].x, s, 24 * dt);
    itemsScale[i].y = SmoothStep(itemsScale[i].y, s, 24 * dt);
    if (itemsRect[i]) {
      engine::Vec3& scale = itemsRect[i]->gameObject()->transform.localScale;
      scale.x = itemsScale[i].x;
      scale.y = itemsScale[i].y;
    }
  }
  const float v = std::fabs(sr->velocity.x);
  if (v < 1000 && !isScrolling_) sr->inertia = false;
  // While the content is dragged or still faster than 1000, the scroll view alone moves it; below
  // that it is eased towards the nearest item's snap x.
  if (v > 1000 || isScrolling_) return;
  x = SmoothStep(x, itemsInitLocalPos[nearestIndex].x, snapSpeed * dt);
  contentVector = {x, contentVector.y};
  contentRect->anchoredPosition = {x, contentVector.y};
}
