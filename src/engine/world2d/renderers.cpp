/*
 * Turns sprites, text labels, polylines and particle bursts into draw commands in window pixels.
 * Each Draw method reads its component's fields, lets the WorldView convert world units to pixels,
 * and appends commands to the list, leaving the component unchanged. Sprite values are parsed from
 * JSON, while the Describe methods register fields by name. A burst holds its own state: Play
 * fills the particle list, Update ages and removes particles, and Draw shows those left.
 */
#include "engine/world2d/renderers.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/ui/rich_text.h"

namespace engine {
namespace {

Vec2 ScaleXY(const Component& c) {
  const Vec3 s = c.transform().LossyScale();
  return {s.x, s.y};
}
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// ---- Sprite ---------------------------------------------------------------------------------

bool ReadValue(const Json& v, Sprite& out, std::string& why) {
  if (!v.is_object()) return why = "expected a sprite {\"shape\": ..., \"cornerRadius\": ..., \"icon\": ...}", false;
  // Parsing goes into a local copy, so a failure leaves out untouched; a value that is not read
  // keeps its default.
  Sprite s;
  if (auto shape = ReadString(v, "shape")) {
    if (*shape == "rect") s.shape = SpriteShape::Rect;
    else if (*shape == "circle") s.shape = SpriteShape::Circle;
    else if (*shape == "icon") s.shape = SpriteShape::Icon;
    else return why = "unknown sprite shape \"" + *shape + "\"", false;
  }
  if (auto r = ReadNumber(v, "cornerRadius")) s.cornerRadius = static_cast<float>(*r);
  if (auto icon = ReadString(v, "icon")) {
    s.icon = IconFromName(*icon);
    // None is accepted only for the name "none"; for another name it means the icon is unknown.
    if (s.icon == IconKind::None && *icon != "none") return why = "unknown icon \"" + *icon + "\"", false;
  }
  out = s;
  return true;
}

void SpriteRenderer::Draw(const WorldView& view, DrawList& out) const {
  const Vec2 scale = ScaleXY(*this);
  const Vec2 centre = transform().Position().xy() + Mul(offset, scale);
  const Vec2 box = Mul(size, scale);
  // Leaving before Add matters, since Add already puts a command in the list.
  if (sprite.shape == SpriteShape::Icon && sprite.icon == IconKind::None) return;
  DrawCmd& cmd = out.Add(sprite.shape == SpriteShape::Rect     ? DrawKind::Rect
                         : sprite.shape == SpriteShape::Circle ? DrawKind::Circle
                                                               : DrawKind::Icon);
  cmd.rect = view.ToScreenRect(centre, box);
  cmd.color = color;
  cmd.icon = sprite.icon;
  // The smaller scale factor sets the rounding: radius 0.2 at scale (2, 1) and 100 pixels per unit
  // gives 20 pixels.
  cmd.cornerRadius = sprite.cornerRadius * std::min(std::fabs(scale.x), std::fabs(scale.y)) * view.pixelsPerUnit;
  cmd.strokeWidth = strokeWidth * view.pixelsPerUnit;
}

void SpriteRenderer::Describe(TypeInfo<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("offset", &SpriteRenderer::offset)
      .Field("strokeWidth", &SpriteRenderer::strokeWidth)
      .Field<int>("sortingOrder", &SpriteRenderer::sortingOrder);
}

// ---- WorldText ------------------------------------------------------------------------------

void WorldText::SetAlignH(const std::string& name) {
  if (name == "left") alignH = TextAlignH::Left;
  else if (name == "center") alignH = TextAlignH::Center;
  else if (name == "right") alignH = TextAlignH::Right;
  else Log::Warningf("WorldText: unknown horizontal alignment \"", name, "\"");
}

void WorldText::SetAlignV(const std::string& name) {
  if (name == "top") alignV = TextAlignV::Top;
  else if (name == "middle") alignV = TextAlignV::Middle;
  else if (name == "bottom") alignV = TextAlignV::Bottom;
  else Log::Warningf("WorldText: unknown vertical alignment \"", name, "\"");
}

void WorldText::Draw(const WorldView& view, DrawList& out) const {
  if (text.empty()) return;
  const Vec2 scale = ScaleXY(*this);
  DrawCmd& cmd = out.Add(DrawKind::Text);
  cmd.rect = view.ToScreenRect(transform().Position().xy() + Mul(offset, scale), Mul(size, scale));
  cmd.color = color;
  if (richText) cmd.spans = ParseColorTags(text, color);
  else cmd.spans.push_back({text, color});
  // Glyphs follow the vertical scale alone, so a larger x scale widens the box but not the font
  // size. Font size 36 with characterSize 0.01, scale 1 and 100 pixels per unit comes to 36
  // pixels.
  const float pixelsPerFontUnit = characterSize * std::fabs(scale.y) * view.pixelsPerUnit;
  cmd.fontSize = fontSize * pixelsPerFontUnit;
  // The minimum is capped at fontSize so that it cannot exceed the normal size: a minimum of 48
  // with size 36 becomes 36. Zero or less passes 0.
  cmd.minFontSize = minFontSize > 0 ? std::min(minFontSize, fontSize) * pixelsPerFontUnit : 0;
  cmd.alignH = alignH;
  cmd.alignV = alignV;
  cmd.wrap = wrap;
  cmd.bold = bold;
}

void WorldText::Describe(TypeInfo<WorldText>& t) {
  t.Field("text", &WorldText::text)
      .Field("fontSize", &WorldText::fontSize)
      .Field("characterSize", &WorldText::characterSize)
      .Field("color", &WorldText::color)
      .Field("size", &WorldText::size)
      .Field("offset", &WorldText::offset)
      .Setter("alignH", &WorldText::SetAlignH)
      .Setter("alignV", &WorldText::SetAlignV)
      .Field("wrap", &WorldText::wrap)
      .Field("minFontSize", &WorldText::minFontSize)
      .Field("bold", &WorldText::bold)
      .Field("richText", &WorldText::richText)
      .Field<int>("sortingOrder", &WorldText::sortingOrder);
}

// ---- LineRenderer ---------------------------------------------------------------------------

void LineRenderer::SetPositionCount(int count) {
  // A negative count would turn into a huge size in the cast below, so it becomes 0 and empties
  // the line.
  count = std::max(0, count);
  const Vec3 fill = positions_.empty() ? Vec3{} : positions_.back();
  positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 point) {
  if (index < 0 || index >= positionCount()) {
    // A component without an object is logged as '?' instead of reading a path through null.
    Log::Warningf("LineRenderer '", gameObject() ? gameObject()->Path() : std::string("?"), "': point ", index,
                  " is outside its ", positionCount(), " points");
    return;
  }
  positions_[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) { positions_ = points; }

void LineRenderer::Draw(const WorldView& view, DrawList& out) const {
  if (positions_.size() < 2) return;
  // Relative points take the object's position but not its scale or rotation.
  const Vec3 origin = useWorldSpace ? Vec3{} : transform().Position();
  DrawCmd& cmd = out.Add(DrawKind::Line);
  cmd.color = color;
  cmd.width = width * view.pixelsPerUnit;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  cmd.points.reserve(positions_.size());
  for (const Vec3& p : positions_) {
    const Vec2 s = view.ToScreen(p + origin);
    cmd.points.push_back(s);
    minX = std::min(minX, s.x), minY = std::min(minY, s.y);
    maxX = std::max(maxX, s.x), maxY = std::max(maxY, s.y);
  }
  cmd.rect = {minX, minY, maxX - minX, maxY - minY};
}

void LineRenderer::Describe(TypeInfo<LineRenderer>& t) {
  t.Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field<int>("sortingOrder", &LineRenderer::sortingOrder);
}

// ---- ParticleBurst --------------------------------------------------------------------------

void ParticleBurst::Play() {
  // The start position is read once, so particles already flying do not follow the object when it
  // moves.
  const Vec2 origin = transform().Position().xy();
  particles_.clear();
  // The clamp keeps a negative count from becoming a huge reservation; the loop then runs zero
  // times.
  particles_.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    const float angle = Random::Range(0.0f, 6.2831853f);
    const float speed = Random::Range(speedMin, speedMax);
    Particle p;
    p.pos = origin;
    p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
    // With lifetime 0.6 a particle lives 0.36 to 0.6 seconds. The floor of 1e-3 keeps the divisor
    // of age / life in Draw above zero.
    p.life = std::max(1e-3f, lifetime * Random::Range(0.6f, 1.0f));
    particles_.push_back(p);
  }
  // Set even when count is 0, so an empty burst still counts as over in Update.
  played_ = true;
}

void ParticleBurst::Awake() {
  if (playOnAwake) Play();
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    // The position moves with the old velocity before gravity changes it, so swapping these steps
    // would alter the path.
    p.pos = p.pos + p.vel * dt;
    p.vel.y += gravity * dt;
    p.age += dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  // Without played_, a burst waiting for a later Play would destroy its object at once, since its
  // list is empty too. The pending test avoids asking twice.
  if (played_ && particles_.empty() && destroyWhenDone && !gameObject()->IsDestroyPending())
    GameObject::Destroy(gameObject());
}

void ParticleBurst::Draw(const WorldView& view, DrawList& out) const {
  // Diameters follow the vertical scale; positions are already in world units and stay unscaled.
  const float scale = std::fabs(ScaleXY(*this).y);
  for (const Particle& p : particles_) {
    // t runs from 0 at birth to 1 at the end of life; halfway, the default sizes 0.2 and 0.04 give
    // a diameter of 0.12 before scaling.
    const float t = Clamp01(p.age / p.life);
    const float d = Lerp(startSize, endSize, t) * scale;
    DrawCmd& cmd = out.Add(DrawKind::Circle);
    cmd.rect = view.ToScreenRect(p.pos, {d, d});
    cmd.color = Color::Lerp(startColor, endColor, t);
  }
}

void ParticleBurst::Describe(TypeInfo<ParticleBurst>& t) {
  t.Field("count", &ParticleBurst::count)
      .Field("speedMin", &ParticleBurst::speedMin)
      .Field("speedMax", &ParticleBurst::speedMax)
      .Field("lifetime", &ParticleBurst::lifetime)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("startSize", &ParticleBurst::startSize)
      .Field("endSize", &ParticleBurst::endSize)
      .Field("startColor", &ParticleBurst::startColor)
      .Field("endColor", &ParticleBurst::endColor)
      .Field("playOnAwake", &ParticleBurst::playOnAwake)
      .Field("destroyWhenDone", &ParticleBurst::destroyWhenDone)
      .Field<int>("sortingOrder", &ParticleBurst::sortingOrder);
}

}  // namespace engine
