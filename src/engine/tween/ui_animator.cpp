/*
 * Plays named keyframe states on a UI object, driving its group alpha, scale and anchored
 * position. States come from JSON through ReadValue or from the built-in presets, and Play copies
 * the chosen one before running it. Each pose is relative to a rest pose, taken at the first Play
 * or CrossFade: scale multiplies it and position is added to it. Sample computes the pose for the
 * current time, Apply writes it, and Update repeats both each frame while a state plays or a
 * cross-fade is under way.
 */
#include "engine/tween/ui_animator.h"

#include <cmath>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine {
namespace {

AnimTrack Track(std::initializer_list<AnimTrack::Key> keys) { return AnimTrack{keys}; }
// Fills both axes with one number, which makes scale keys uniform; alpha is later read from x.
AnimTrack::Key K(float t, float v) { return {t, {v, v}}; }
AnimTrack::Key K(float t, float x, float y) { return {t, {x, y}}; }

// Key times are fractions of the eased progress, not seconds. Scale values are factors of the rest
// scale and positions are offsets from the rest position, so tracks ending at 1 and (0, 0) leave
// the object where it belongs.
std::vector<AnimState> MakePresets() {
  std::vector<AnimState> p;
  AnimState open{"UITransparentOpen", 0.25f, false, Ease::OutQuad, {}, {}, {}};
  open.alpha = Track({K(0, 0), K(1, 1)});
  open.scale = Track({K(0, 0.9f), K(1, 1)});
  p.push_back(open);

  AnimState close{"UITransparentClose", 0.2f, false, Ease::InQuad, {}, {}, {}};
  close.alpha = Track({K(0, 1), K(1, 0)});
  close.scale = Track({K(0, 1), K(1, 0.92f)});
  p.push_back(close);

  // Drops in from above, overshoots and settles.
  AnimState success{"Success", 0.7f, false, Ease::Linear, {}, {}, {}};
  success.alpha = Track({K(0, 0), K(0.25f, 1), K(1, 1)});
  // The ease is Linear, so key times match elapsed time: the lowest point, 30 below rest, comes at
  // 0.45 * 0.7 = 0.315 seconds.
  success.position = Track({K(0, 0, 600), K(0.45f, 0, -30), K(0.65f, 0, 12), K(0.82f, 0, -5), K(1, 0, 0)});
  success.scale = Track({K(0, 0.85f), K(0.45f, 1.04f), K(0.65f, 0.98f), K(1, 1)});
  p.push_back(success);

  // Fades in with a jolt and shakes sideways, the shake dying away.
  AnimState fail{"Fail", 0.6f, false, Ease::Linear, {}, {}, {}};
  fail.alpha = Track({K(0, 0), K(0.15f, 1), K(1, 1)});
  fail.scale = Track({K(0, 1.08f), K(0.15f, 1), K(1, 1)});
  fail.position = Track({K(0, 0, 0), K(0.15f, -40, 0), K(0.3f, 36, 0), K(0.45f, -28, 0), K(0.6f, 20, 0),
                         K(0.75f, -10, 0), K(0.9f, 5, 0), K(1, 0, 0)});
  p.push_back(fail);

  // The apple counter slides down into place, then pulses once as the count lands.
  AnimState coin{"Canvas_Coin_ComeIn", 0.5f, false, Ease::Linear, {}, {}, {}};
  coin.alpha = Track({K(0, 0), K(0.4f, 1), K(1, 1)});
  coin.position = Track({K(0, 0, 180), K(0.55f, 0, -14), K(0.8f, 0, 4), K(1, 0, 0)});
  coin.scale = Track({K(0, 1), K(0.55f, 1), K(0.75f, 1.15f), K(1, 1)});
  p.push_back(coin);
  return p;
}

// May leave `out` partly filled on failure; ReadValue discards the whole state in that case.
bool ReadTrack(const Json& v, bool pairOnly, AnimTrack& out, std::string& why) {
  if (!v.is_array()) return why = "a track is a list of [time, value...] keys", false;
  out.keys.clear();
  for (const Json& k : v) {
    if (!k.is_array() || k.size() < 2 || k.size() > (pairOnly ? 2u : 3u))
      return why = pairOnly ? "alpha keys are [time, value]" : "keys are [time, x, y] (scale also [time, s])", false;
    for (const Json& n : k)
      if (!n.is_number()) return why = "key entries must be numbers", false;
    const float t = k[0].get<float>();
    // Equal neighbouring times pass, which lets a track jump from one value to another.
    if (t < 0 || t > 1 || (!out.keys.empty() && t < out.keys.back().t))
      return why = "key times must ascend within 0..1", false;
    const float x = k[1].get<float>();
    // A key with a single value uses it for both axes.
    out.keys.push_back({t, {x, k.size() == 3 ? k[2].get<float>() : x}});
  }
  return true;
}

// Members that are absent keep the value `st` came in with, and an unknown member is an error, so
// a misspelt name does not go unnoticed.
bool ReadState(const Json& d, AnimState& st, std::string& why) {
  for (auto it = d.begin(); it != d.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "duration") {
      if (!v.is_number() || v.get<float>() < 0) return why = "duration must be a number >= 0", false;
      st.duration = v.get<float>();
    } else if (key == "loop") {
      if (!v.is_boolean()) return why = "loop must be true or false", false;
      st.loop = v.get<bool>();
    } else if (key == "ease") {
      if (!v.is_string() || !EaseFromName(v.get<std::string>(), st.ease)) return why = "unknown ease", false;
    } else if (key == "alpha") {
      if (!ReadTrack(v, true, st.alpha, why)) return false;
    } else if (key == "scale") {
      if (!ReadTrack(v, false, st.scale, why)) return false;
    } else if (key == "position") {
      if (!ReadTrack(v, false, st.position, why)) return false;
    } else {
      return why = "unknown state member '" + key + "'", false;
    }
  }
  return true;
}

}  // namespace

// Times outside the keys hold the first or last value, so an ease that overshoots 0..1 does not
// push a track beyond its end keys.
Vec2 AnimTrack::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().t) return keys.front().v;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Takes the first segment that reaches t. With keys at 0.5 of value 0 and then 1, t = 0.5
    // still gives 0 and anything later starts from 1.
    if (t <= b.t) {
      // Halfway example: between -30 at 0.45 and 12 at 0.65, t = 0.55 gives f = 0.5 and the value
      // -9.
      const float f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
      return a.v + (b.v - a.v) * f;
    }
  }
  return keys.back().v;
}

const AnimState* AnimStates::Find(const std::string& name) const {
  for (const AnimState& s : list)
    if (s.name == name) return &s;
  return nullptr;
}

bool ReadValue(const Json& v, AnimStates& out, std::string& why) {
  if (!v.is_object()) return why = "states must be an object of name: state", false;
  // Read into a local first, so `out` keeps its old states if any entry fails.
  AnimStates read;
  for (auto it = v.begin(); it != v.end(); ++it) {
    AnimState st;
    if (it.value().is_string()) {
      const AnimState* preset = FindPresetState(it.value().get<std::string>());
      if (!preset) return why = "state '" + it.key() + "': no built-in state '" + it.value().get<std::string>() + "'", false;
      st = *preset;
    } else if (!it.value().is_object()) {
      return why = "state '" + it.key() + "' must be an object or a built-in state's name", false;
    } else if (!ReadState(it.value(), st, why)) {
      why = "state '" + it.key() + "': " + why;
      return false;
    }
    // Set last because copying a preset brings the preset's own name along; the state must be
    // found under its JSON key.
    st.name = it.key();
    read.list.push_back(std::move(st));
  }
  out = std::move(read);
  return true;
}

const AnimState* FindPresetState(const std::string& name) {
  // Built on first use and not changed afterwards, so the returned pointers stay valid while the
  // program runs.
  static const std::vector<AnimState> presets = MakePresets();
  for (const AnimState& s : presets)
    if (s.name == name) return &s;
  return nullptr;
}

// ---- UiAnimator

const AnimState* UiAnimator::Lookup(const std::string& name) const {
  // The animator's own states come first, so one can replace a preset of the same name.
  if (const AnimState* s = states.Find(name)) return s;
  return FindPresetState(name);
}

// Takes whatever scale and position the object has at this moment, so a call in the middle of an
// animation would make that pose the new rest.
void UiAnimator::SetRestPose() {
  restTaken_ = true;
  restScale_ = gameObject()->transform.localScale;
  if (const auto* rt = GetComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
}

void UiAnimator::Play(const std::string& name, float normalizedTime) {
  const AnimState* st = Lookup(name);
  if (!st) {
    Log::Warningf(gameObject()->Path(), ": UiAnimator has no state '", name, "'");
    return;
  }
  // Must come before the first Apply, which would otherwise change the very values to be
  // remembered.
  if (!restTaken_) SetRestPose();
  // A copy, so later edits to `states` do not affect the state being played.
  current_ = *st;
  current_.name = name;
  hasState_ = playing_ = true;
  time_ = Clamp01(normalizedTime) * current_.duration;
  // Cancels a cross-fade still in progress; CrossFade therefore sets its own fade fields after
  // calling Play.
  fadeDuration_ = fadeTime_ = 0;
  playFrame_ = World::HasCurrent() ? World::Current().frameCount() : -1;
  const Pose pose = Sample();
  // Only properties with a track are written; the others keep what an earlier state or other code
  // gave them.
  Apply(pose, !current_.alpha.empty(), !current_.scale.empty(), !current_.position.empty());
  // Starting at the end, or a duration of 0, shows the final pose and counts as finished at once.
  if (!current_.loop && time_ >= current_.duration) playing_ = false;
}

void UiAnimator::CrossFade(const std::string& name, float duration) {
  if (!Lookup(name)) {
    Log::Warningf(gameObject()->Path(), ": UiAnimator has no state '", name, "'");
    return;
  }
  // Current() divides by the rest scale and subtracts the rest position, so these have to be known
  // first.
  if (!restTaken_) SetRestPose();
  // Captured before Play, which overwrites the object with the new state's first pose.
  const Pose from = Current();
  Play(name, 0);
  if (duration <= 0) return;
  fadeFrom_ = from;
  fadeDuration_ = duration;
  fadeTime_ = 0;
  // Puts the old pose back over the one Play has just applied, so the blend begins from what was
  // on screen.
  Apply(from, !current_.alpha.empty(), !current_.scale.empty(), !current_.position.empty());
}

// Leaves the object in its present pose; nothing returns to rest.
void UiAnimator::Stop() {
  playing_ = false;
  fadeDuration_ = fadeTime_ = 0;
}

bool UiAnimator::IsPlaying() const { return playing_; }

float UiAnimator::NormalizedTime() const {
  // Goes past 1 for a looping state, since its time keeps growing: 1.25 seconds into a 0.5 second
  // loop gives 2.5.
  return current_.duration > 0 ? time_ / current_.duration : (hasState_ ? 1.0f : 0.0f);
}

UiAnimator::Pose UiAnimator::Sample() const {
  float t = current_.duration > 0 ? time_ / current_.duration : 1;
  // A loop keeps just the fraction, so 2.5 becomes 0.5; other states hold their end.
  t = current_.loop ? t - std::floor(t) : Clamp01(t);
  const float e = Evaluate(current_.ease, t);
  Pose p;
  if (!current_.alpha.empty()) p.alpha = current_.alpha.Sample(e).x;
  if (!current_.scale.empty()) p.scale = current_.scale.Sample(e);
  if (!current_.position.empty()) p.offset = current_.position.Sample(e);
  return p;
}

// The inverse of Apply: a rest scale of 2 and a present scale of 1.8 give the factor 0.9, which
// Apply turns back into 1.8. An axis with a rest scale of 0 reports 1 to avoid dividing by zero.
UiAnimator::Pose UiAnimator::Current() const {
  Pose p;
  if (const auto* g = GetComponent<CanvasGroup>()) p.alpha = g->alpha;
  const Vec3 s = gameObject()->transform.localScale;
  p.scale = {restScale_.x != 0 ? s.x / restScale_.x : 1, restScale_.y != 0 ? s.y / restScale_.y : 1};
  if (const auto* rt = GetComponent<RectTransform>()) p.offset = rt->anchoredPosition - restPosition_;
  return p;
}

void UiAnimator::Apply(const Pose& pose, bool alpha, bool scale, bool position) {
  if (alpha) {
    auto* g = GetComponent<CanvasGroup>();
    // Alpha needs a group to act on, so an object without one gains it the first time an alpha
    // track is applied.
    if (!g) g = gameObject()->AddComponent<CanvasGroup>();
    g->alpha = Clamp01(pose.alpha);
  }
  if (scale) {
    Vec3& s = gameObject()->transform.localScale;
    // Computed from the rest scale rather than the present one, so repeated frames do not
    // compound; z stays at rest.
    s = {restScale_.x * pose.scale.x, restScale_.y * pose.scale.y, restScale_.z};
  }
  if (position)
    if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = restPosition_ + pose.offset;
}

void UiAnimator::Update() {
  // Tested apart from playing_, because a short state can end while a longer fade still has to
  // blend into its last pose.
  const bool fading = fadeTime_ < fadeDuration_;
  if (!playing_ && !fading) return;
  const World& world = World::Current();
  if (world.frameCount() == playFrame_) return;  // a state shows its first pose for a frame
  const float dt = updateMode == TimeKind::Real ? world.unscaledDeltaTime() : world.deltaTime();
  if (playing_) {
    time_ += dt;
    if (!current_.loop && time_ >= current_.duration) {
      // Stops exactly on the end, and the code below still applies that final pose in this frame.
      time_ = current_.duration;
      playing_ = false;
    }
  }
  Pose pose = Sample();
  if (fading) {
    fadeTime_ = std::min(fadeDuration_, fadeTime_ + dt);
    // The old pose's share shrinks as this grows: 0.05 seconds into a 0.2 second fade w is 0.25,
    // leaving 75% of the old pose. The new state runs on meanwhile, so the blend aims at a moving
    // pose.
    const float w = fadeTime_ / fadeDuration_;
    pose.alpha = Lerp(fadeFrom_.alpha, pose.alpha, w);
    pose.scale = fadeFrom_.scale + (pose.scale - fadeFrom_.scale) * w;
    pose.offset = fadeFrom_.offset + (pose.offset - fadeFrom_.offset) * w;
  }
  Apply(pose, !current_.alpha.empty(), !current_.scale.empty(), !current_.position.empty());
}

// An unknown name logs a warning and keeps the current mode.
void UiAnimator::SetUpdateMode(const std::string& name) {
  if (name == "Real") updateMode = TimeKind::Real;
  else if (name == "Game") updateMode = TimeKind::Game;
  else Log::Warningf("UiAnimator: unknown updateMode '", name, "' (Real, Game)");
}

void UiAnimator::Describe(TypeInfo<UiAnimator>& t) {
  t.Field("states", &UiAnimator::states).Setter("updateMode", &UiAnimator::SetUpdateMode);
}

}  // namespace engine
